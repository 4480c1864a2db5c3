-- EXPLAIN PLAN and DBMS_XPLAN.DISPLAY: the server's own plan of a statement
-- (EXPLAIN (FORMAT JSON, VERBOSE)) written into a plan table as Oracle's
-- operations and options, and read back as DBMS_XPLAN's text. The translator
-- turns EXPLAIN PLAN [SET STATEMENT_ID = '...'] [INTO t] FOR stmt into a call
-- of "SYS".ora_explain_plan with stmt already translated.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE SCHEMA IF NOT EXISTS dbms_xplan AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_xplan TO PUBLIC;
SET ROLE "SYS";

-- A plan expression as Oracle prints predicates: without the server's casts
-- and with Oracle's operator words.
CREATE OR REPLACE FUNCTION "SYS".plan$expression(p text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, "SYS" AS $$
  SELECT nullif(
    regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace(coalesce(p, ''),
      'OPERATOR\("SYS"\.([^)]+)\)', '\1', 'g'),
      '::("[^"]+"|[a-z_0-9]+)(\.("[^"]+"|[a-z_0-9]+))?( varying| precision| without time zone| with time zone)?(\([0-9, ]+\))?(\[\])?',
      '', 'g'),
      ' !~~ ', ' NOT LIKE ', 'g'), ' ~~ ', ' LIKE ', 'g'),
      '\$([0-9]+)', ':\1', 'g'),
    '')
$$;

-- The join options of a join node.
CREATE OR REPLACE FUNCTION "SYS".plan$join_options(join_type text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, "SYS" AS $$
  SELECT CASE join_type WHEN 'Left' THEN 'OUTER' WHEN 'Right' THEN 'OUTER' WHEN 'Full' THEN 'FULL OUTER'
                        WHEN 'Semi' THEN 'SEMI' WHEN 'Anti' THEN 'ANTI' END
$$;

-- How an index is read for an index condition: UNIQUE SCAN when a unique
-- index is matched by equality on all its key columns, RANGE SCAN for any
-- other condition, FULL SCAN without one (an index read for its order).
CREATE OR REPLACE FUNCTION "SYS".plan$index_options(node jsonb) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, "SYS" AS $$
DECLARE
  cond text := node->>'Index Cond';
  uniq boolean;
  keys int;
  equalities int;
  opt text;
BEGIN
  IF cond IS NULL THEN
    opt := 'FULL SCAN';
  ELSE
    SELECT i.indisunique, i.indnkeyatts INTO uniq, keys
      FROM pg_index i
     WHERE i.indexrelid = to_regclass(format('%I.%I', node->>'Schema', node->>'Index Name'));
    equalities := (length(cond) - length(replace(cond, ' = ', ''))) / 3;
    IF coalesce(uniq, false) AND equalities >= keys AND cond !~ '(<|>|~~| ANY |IS NULL)' THEN
      opt := 'UNIQUE SCAN';
    ELSE
      opt := 'RANGE SCAN';
    END IF;
  END IF;
  IF node->>'Scan Direction' = 'Backward' THEN
    opt := opt || ' DESCENDING';
  END IF;
  RETURN opt;
END $$;

CREATE OR REPLACE FUNCTION "SYS".plan$index_type(node jsonb) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog, "SYS" AS $$
  SELECT CASE WHEN i.indisunique THEN 'INDEX (UNIQUE)' ELSE 'INDEX' END
    FROM pg_index i
   WHERE i.indexrelid = to_regclass(format('%I.%I', node->>'Schema', node->>'Index Name'))
$$;

-- One plan row as a JSON object.
CREATE OR REPLACE FUNCTION "SYS".plan$row(id int, parent_id int, depth int, node jsonb, operation text,
    options text, object_owner text, object_name text, object_type text, access_predicates text,
    filter_predicates text) RETURNS jsonb
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, "SYS" AS $$
  SELECT jsonb_build_object(
    'id', id, 'parent_id', parent_id, 'depth', depth, 'operation', operation, 'options', options,
    'object_owner', object_owner, 'object_name', object_name, 'object_type', object_type,
    'cost', ceil((node->>'Total Cost')::numeric), 'cardinality', ceil((node->>'Plan Rows')::numeric),
    'bytes', ceil((node->>'Plan Rows')::numeric * (node->>'Plan Width')::numeric),
    'access_predicates', "SYS".plan$expression(access_predicates),
    'filter_predicates', "SYS".plan$expression(filter_predicates),
    'projection', "SYS".plan$expression((SELECT string_agg(o, ', ')
                                           FROM jsonb_array_elements_text(node->'Output') o)))
$$;

-- Appends the rows of a server plan node and its children to `acc` (ids
-- count on from its length), under `parent_id`. `parent` says what the
-- parent does with this node's rows: 'MergeJoin' sorts for a join, 'Sorting'
-- takes its input sorted itself (so a Sort under it has no row of its own),
-- 'SetOp' reads its branches itself.
CREATE OR REPLACE FUNCTION "SYS".plan$walk(node jsonb, parent_id int, depth int, parent text, acc jsonb)
RETURNS jsonb
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, "SYS" AS $$
DECLARE
  t text := node->>'Node Type';
  kids jsonb := coalesce(node->'Plans', '[]'::jsonb);
  first_kid text := kids->0->>'Node Type';
  op text;
  opt text;
  owner text := node->>'Schema';
  obj text;
  otype text;
  acc_pred text;
  flt text := node->>'Filter';
  through boolean := false;
  pass text := '';      -- what this node tells its children
  my_id int;
  child jsonb;
  grouped boolean := node->'Output' = node->'Group Key';
BEGIN
  CASE t
  WHEN 'Seq Scan' THEN
    IF upper(node->>'Relation Name') = 'DUAL' THEN
      op := 'FAST DUAL'; owner := NULL;
    ELSE
      op := 'TABLE ACCESS'; opt := 'FULL'; obj := node->>'Relation Name'; otype := 'TABLE';
    END IF;
  WHEN 'Sample Scan' THEN
    op := 'TABLE ACCESS'; opt := 'SAMPLE'; obj := node->>'Relation Name'; otype := 'TABLE';
  WHEN 'Tid Scan', 'Tid Range Scan' THEN
    op := 'TABLE ACCESS'; opt := 'BY USER ROWID'; obj := node->>'Relation Name'; otype := 'TABLE';
  WHEN 'Index Scan' THEN
    op := 'TABLE ACCESS'; opt := 'BY INDEX ROWID'; obj := node->>'Relation Name'; otype := 'TABLE';
  WHEN 'Index Only Scan' THEN
    op := 'INDEX'; opt := "SYS".plan$index_options(node); obj := node->>'Index Name';
    otype := "SYS".plan$index_type(node); acc_pred := node->>'Index Cond';
  WHEN 'Bitmap Heap Scan' THEN
    op := 'TABLE ACCESS'; opt := 'BY INDEX ROWID BATCHED'; obj := node->>'Relation Name'; otype := 'TABLE';
  WHEN 'Bitmap Index Scan' THEN
    op := 'INDEX'; opt := 'RANGE SCAN'; obj := node->>'Index Name'; acc_pred := node->>'Index Cond';
    SELECT CASE WHEN i.indisunique THEN 'INDEX (UNIQUE)' ELSE 'INDEX' END, n.nspname INTO otype, owner
      FROM pg_class c JOIN pg_index i ON i.indexrelid = c.oid JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relname = node->>'Index Name' AND c.relkind = 'i'
     ORDER BY n.nspname = ANY (current_schemas(false)) DESC LIMIT 1;
  WHEN 'BitmapAnd' THEN op := 'BITMAP AND';
  WHEN 'BitmapOr' THEN op := 'BITMAP OR';
  WHEN 'Nested Loop' THEN
    op := 'NESTED LOOPS'; opt := "SYS".plan$join_options(node->>'Join Type'); flt := node->>'Join Filter';
  WHEN 'Hash Join' THEN
    op := 'HASH JOIN'; opt := "SYS".plan$join_options(node->>'Join Type');
    acc_pred := node->>'Hash Cond'; flt := node->>'Join Filter';
  WHEN 'Merge Join' THEN
    op := 'MERGE JOIN'; opt := "SYS".plan$join_options(node->>'Join Type');
    acc_pred := node->>'Merge Cond'; flt := node->>'Join Filter'; pass := 'MergeJoin';
  WHEN 'Hash', 'Memoize', 'Gather', 'Gather Merge' THEN
    through := true;
  WHEN 'Sort', 'Incremental Sort' THEN
    IF parent = 'MergeJoin' THEN
      op := 'SORT'; opt := 'JOIN';
      acc_pred := (SELECT string_agg(k, ', ') FROM jsonb_array_elements_text(node->'Sort Key') k);
    ELSIF parent IN ('Sorting', 'SetOp') THEN
      through := true; pass := parent;
    ELSE
      op := 'SORT'; opt := CASE WHEN parent = 'Limit' THEN 'ORDER BY STOPKEY' ELSE 'ORDER BY' END;
    END IF;
  WHEN 'Aggregate' THEN
    CASE node->>'Strategy'
    WHEN 'Plain' THEN op := 'SORT'; opt := 'AGGREGATE';
    WHEN 'Sorted' THEN
      op := 'SORT'; opt := CASE WHEN grouped THEN 'UNIQUE' ELSE 'GROUP BY' END;
      IF first_kid IN ('Sort', 'Incremental Sort') THEN pass := 'Sorting'; ELSE opt := opt || ' NOSORT'; END IF;
    ELSE op := 'HASH'; opt := CASE WHEN grouped THEN 'UNIQUE' ELSE 'GROUP BY' END;
    END CASE;
  WHEN 'Group' THEN
    op := 'SORT'; opt := 'GROUP BY';
    IF first_kid IN ('Sort', 'Incremental Sort') THEN pass := 'Sorting'; ELSE opt := opt || ' NOSORT'; END IF;
  WHEN 'Unique' THEN
    op := 'SORT'; opt := 'UNIQUE';
    IF first_kid IN ('Sort', 'Incremental Sort') THEN pass := 'Sorting'; ELSE opt := opt || ' NOSORT'; END IF;
  WHEN 'WindowAgg' THEN
    op := 'WINDOW';
    IF first_kid IN ('Sort', 'Incremental Sort') THEN opt := 'SORT'; pass := 'Sorting'; ELSE opt := 'BUFFER'; END IF;
  WHEN 'Limit' THEN op := 'COUNT'; opt := 'STOPKEY'; pass := 'Limit';
  WHEN 'Append', 'Merge Append' THEN
    IF parent = 'SetOp' THEN through := true; ELSE op := 'UNION-ALL'; END IF;
  WHEN 'SetOp' THEN
    op := CASE WHEN node->>'Command' LIKE 'Except%' THEN 'MINUS' ELSE 'INTERSECTION' END; pass := 'SetOp';
  WHEN 'Recursive Union' THEN op := 'UNION ALL (RECURSIVE WITH)'; opt := 'BREADTH FIRST';
  WHEN 'WorkTable Scan' THEN op := 'RECURSIVE WITH PUMP';
  WHEN 'Subquery Scan' THEN
    IF node->>'Alias' LIKE '*SELECT*%' THEN
      through := true;
    ELSE
      op := 'VIEW'; obj := upper(node->>'Alias');
    END IF;
  WHEN 'CTE Scan' THEN op := 'VIEW'; obj := upper(node->>'CTE Name');
  WHEN 'Function Scan', 'Table Function Scan' THEN
    op := 'COLLECTION ITERATOR'; opt := 'PICKLER FETCH'; obj := upper(node->>'Function Name');
  WHEN 'ProjectSet' THEN op := 'COLLECTION ITERATOR';
  WHEN 'Values Scan' THEN op := 'FAST DUAL';
  WHEN 'Result' THEN
    IF jsonb_array_length(kids) = 0 THEN
      IF parent = 'Insert' THEN
        RETURN acc;  -- the VALUES of an INSERT have no row of their own
      END IF;
      op := 'FAST DUAL'; flt := node->>'One-Time Filter';
    ELSIF node ? 'One-Time Filter' OR node ? 'Filter' THEN
      op := 'FILTER'; flt := coalesce(node->>'One-Time Filter', node->>'Filter');
    ELSE
      through := true;
    END IF;
  WHEN 'Materialize' THEN op := 'BUFFER'; opt := 'SORT';
  WHEN 'LockRows' THEN op := 'FOR UPDATE';
  WHEN 'ModifyTable' THEN
    op := CASE node->>'Operation' WHEN 'Insert' THEN 'LOAD TABLE CONVENTIONAL' ELSE upper(node->>'Operation') END;
    obj := node->>'Relation Name';
    pass := node->>'Operation';
  WHEN 'Foreign Scan' THEN op := 'REMOTE'; obj := node->>'Relation Name';
  ELSE
    op := upper(t);
  END CASE;

  IF through THEN
    FOR child IN SELECT * FROM jsonb_array_elements(kids) LOOP
      acc := "SYS".plan$walk(child, parent_id, depth, pass, acc);
    END LOOP;
    RETURN acc;
  END IF;

  IF obj IS NULL THEN
    owner := NULL;
  END IF;
  my_id := jsonb_array_length(acc) + 1;
  acc := acc || jsonb_build_array("SYS".plan$row(my_id, parent_id, depth, node, op, opt, owner, obj, otype,
                                                 acc_pred, flt));
  IF t = 'Index Scan' THEN
    -- The index the rows are found through, under the table access.
    acc := acc || jsonb_build_array("SYS".plan$row(my_id + 1, my_id, depth + 1, node, 'INDEX',
        "SYS".plan$index_options(node), owner, node->>'Index Name', "SYS".plan$index_type(node),
        node->>'Index Cond', NULL) || jsonb_build_object('bytes', NULL));
  END IF;
  FOR child IN SELECT * FROM jsonb_array_elements(kids) LOOP
    acc := "SYS".plan$walk(child, my_id, depth + 1, pass, acc);
  END LOOP;
  RETURN acc;
END $$;

-- The rows of a plan as EXPLAIN (FORMAT JSON, VERBOSE) gives it, the
-- statement row (id 0) first.
CREATE OR REPLACE FUNCTION "SYS".plan$rows_of(plan json) RETURNS jsonb
LANGUAGE plpgsql STABLE AS $$
DECLARE
  top jsonb := (plan::jsonb)->0->'Plan';
  kind text := 'SELECT';
BEGIN
  IF top->>'Node Type' = 'ModifyTable' THEN
    kind := pg_catalog.upper(top->>'Operation');
  END IF;
  RETURN pg_catalog.jsonb_build_array("SYS".plan$row(0, NULL, 0, top, kind || ' STATEMENT', NULL, NULL, NULL, NULL, NULL,
                                         NULL) || pg_catalog.jsonb_build_object('optimizer', 'ALL_ROWS'))
         || "SYS".plan$walk(top, 0, 1, '', '[]'::jsonb);
END $$;

-- The rows of a statement's plan, the statement row (id 0) first.
CREATE OR REPLACE FUNCTION "SYS".plan$rows(p_sql text, p_params int) RETURNS jsonb
LANGUAGE plpgsql AS $$
DECLARE
  plan json;
  saved text;
  name text := 'ora$explain$' || pg_catalog.pg_backend_pid();
BEGIN
  IF coalesce(p_params, 0) > 0 THEN
    -- Bind variables have no values yet: the plan is the one the server
    -- would use for any value.
    EXECUTE pg_catalog.format('PREPARE %I AS %s', name, p_sql);
    saved := pg_catalog.current_setting('plan_cache_mode');
    PERFORM pg_catalog.set_config('plan_cache_mode', 'force_generic_plan', true);
    BEGIN
      EXECUTE pg_catalog.format('EXPLAIN (FORMAT JSON, VERBOSE) EXECUTE %I(%s)', name,
                     pg_catalog.array_to_string(pg_catalog.array_fill('NULL'::text, ARRAY[p_params]), ',')) INTO plan;
    EXCEPTION WHEN OTHERS THEN
      PERFORM pg_catalog.set_config('plan_cache_mode', saved, true);
      EXECUTE pg_catalog.format('DEALLOCATE %I', name);
      RAISE;
    END;
    PERFORM pg_catalog.set_config('plan_cache_mode', saved, true);
    EXECUTE pg_catalog.format('DEALLOCATE %I', name);
  ELSE
    EXECUTE 'EXPLAIN (FORMAT JSON, VERBOSE) ' || p_sql INTO plan;
  END IF;
  RETURN "SYS".plan$rows_of(plan);
END $$;

-- EXPLAIN PLAN: the plan rows go into the columns of Oracle's plan table that
-- the target table has (a table made with fewer columns gets what fits).
CREATE OR REPLACE FUNCTION "SYS".ora_explain_plan(p_statement_id text, p_table text, p_sql text, p_params int)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  target regclass := pg_catalog.to_regclass(p_table);
  rows jsonb;
  cols text := '';
  vals text := '';
  c record;
  expr text;
BEGIN
  IF target IS NULL THEN
    PERFORM "SYS".ora_raise(942, 'table or view does not exist');
  END IF;
  rows := "SYS".plan$rows(p_sql, p_params);
  FOR c IN SELECT a.attname::text AS name, pg_catalog.format_type(a.atttypid, a.atttypmod) AS type
             FROM pg_attribute a
            WHERE a.attrelid = target AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum LOOP
    expr := CASE c.name
      WHEN 'STATEMENT_ID' THEN '$1'
      WHEN 'TIMESTAMP' THEN 'localtimestamp(0)'
      WHEN 'POSITION' THEN
        'CASE WHEN r.id = 0 THEN (r.v->>''cost'')::numeric ELSE pg_catalog.row_number() OVER (PARTITION BY r.v->''parent_id'' ORDER BY r.id) END'
      WHEN 'TIME' THEN NULL
      WHEN 'PLAN_ID' THEN NULL
      ELSE CASE WHEN pg_catalog.lower(c.name) IN ('id', 'parent_id', 'depth', 'operation', 'options', 'object_owner',
                                        'object_name', 'object_type', 'optimizer', 'cost', 'cardinality',
                                        'bytes', 'access_predicates', 'filter_predicates', 'projection')
                THEN pg_catalog.format('r.v->>%L', pg_catalog.lower(c.name)) END
    END;
    CONTINUE WHEN expr IS NULL;
    cols := cols || CASE WHEN cols = '' THEN '' ELSE ', ' END || pg_catalog.quote_ident(c.name);
    vals := vals || CASE WHEN vals = '' THEN '' ELSE ', ' END || pg_catalog.format('CAST(%s AS %s)', expr, c.type);
  END LOOP;
  EXECUTE pg_catalog.format('INSERT INTO %s (%s) SELECT %s FROM (SELECT v, (v->>''id'')::int AS id '
                 'FROM pg_catalog.jsonb_array_elements($2) v) r ORDER BY r.id', target, cols, vals)
    USING p_statement_id, rows;
END $$;

-- ------------------------------------------------------------- DBMS_XPLAN

-- A table name as a caller writes it (OWNER.TABLE, names in upper case
-- unless quoted) as the server names it.
CREATE OR REPLACE FUNCTION "SYS".plan$table(p text) RETURNS regclass
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.to_regclass(pg_catalog.string_agg(pg_catalog.quote_ident(
             CASE WHEN part LIKE '"%"' THEN pg_catalog.replace(pg_catalog.regexp_replace(part, '^"(.*)"$', '\1'), '""', '"')
                  ELSE pg_catalog.upper(part) END), '.' ORDER BY n))
    FROM pg_catalog.regexp_split_to_table(pg_catalog.btrim(coalesce(p, 'PLAN_TABLE')), '\.(?=(?:[^"]*"[^"]*")*[^"]*$)')
         WITH ORDINALITY AS s(part, n)
$$;

-- A plan figure in DBMS_XPLAN's five characters: up to five digits as they
-- are; a larger figure divided by `unit` (1000 for rows and cost, 1024 for
-- bytes) until at most four digits are left, the rest dropped, with K, M, G,
-- T, P or E for the number of divisions (614656 rows: 614K; 10000000 bytes:
-- 9765K). Cutting the digits instead would show another number.
CREATE OR REPLACE FUNCTION "SYS".plan$figure(n numeric, unit int) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  v numeric := trunc(n);
  k int := 0;
BEGIN
  IF n IS NULL THEN
    RETURN '';
  END IF;
  IF abs(v) < 100000 THEN
    RETURN v::text;
  END IF;
  WHILE abs(v) >= 10000 AND k < 6 LOOP
    v := trunc(v / unit);
    k := k + 1;
  END LOOP;
  RETURN v::text || substr('KMGTPE', k, 1);
END $$;

-- DISPLAY(table, statement id, format): the plan as a table of text lines in
-- the layout of Oracle's DBMS_XPLAN. Formats BASIC (id, operation, name),
-- TYPICAL and SERIAL (with rows, bytes, cost and the predicates) and ALL
-- (also the column projection). No statement id: the plan explained last.
CREATE OR REPLACE FUNCTION "SYS".plan$display(target regclass, table_name text, statement_id text, format text)
RETURNS TABLE ("PLAN_TABLE_OUTPUT" text)
LANGUAGE plpgsql SET search_path = pg_catalog, "SYS" AS $$
DECLARE
  fmt text := upper(coalesce(nullif(btrim(format), ''), 'TYPICAL'));
  sid text := statement_id;
  rows jsonb;
  r jsonb;
  depth int[] := '{}';
  d int;
  lines text[] := '{}';
  ops text[] := '{}';
  wid int := 9;
  wname int := 4;
  basic boolean;
  hdr text;
  sep text;
  preds text[] := '{}';
  proj text[] := '{}';
  i int;
BEGIN
  IF target IS NULL THEN
    PERFORM "SYS".ora_raise(942, 'table or view does not exist');
  END IF;
  basic := fmt LIKE 'BASIC%';
  IF sid IS NULL THEN
    EXECUTE format('SELECT p."STATEMENT_ID" FROM %s p WHERE p."ID" = 0 ORDER BY p."TIMESTAMP" DESC NULLS LAST, '
                   'p.ctid DESC LIMIT 1', target) INTO sid;
  END IF;
  EXECUTE format('SELECT jsonb_agg(to_jsonb(p) ORDER BY p."ID") FROM %s p WHERE p."STATEMENT_ID" IS NOT DISTINCT FROM $1',
                 target) USING sid INTO rows;
  IF rows IS NULL THEN
    IF statement_id IS NULL THEN
      "PLAN_TABLE_OUTPUT" := format('Error: cannot fetch last explain plan from %s', upper(coalesce(table_name, 'PLAN_TABLE')));
    ELSE
      "PLAN_TABLE_OUTPUT" := format('Error: cannot fetch plan for statement_id ''%s''', statement_id);
    END IF;
    RETURN NEXT;
    RETURN;
  END IF;
  FOR r IN SELECT * FROM jsonb_array_elements(rows) LOOP
    d := CASE WHEN (r->>'ID')::int = 0 THEN 0 ELSE coalesce(depth[(r->>'PARENT_ID')::int + 1], 0) + 1 END;
    depth[(r->>'ID')::int + 1] := d;
    ops := ops || (repeat(' ', d) || (r->>'OPERATION') || coalesce(' ' || (r->>'OPTIONS'), ''));
    wid := greatest(wid, length(ops[array_length(ops, 1)]));
    wname := greatest(wname, length(coalesce(r->>'OBJECT_NAME', '')));
    IF coalesce(r->>'ACCESS_PREDICATES', r->>'FILTER_PREDICATES') IS NOT NULL THEN
      preds := preds || format('%s - %s', lpad(r->>'ID', 3),
          coalesce('access(' || (r->>'ACCESS_PREDICATES') || ')', 'filter(' || (r->>'FILTER_PREDICATES') || ')'));
      IF r->>'ACCESS_PREDICATES' IS NOT NULL AND r->>'FILTER_PREDICATES' IS NOT NULL THEN
        preds := preds || ('      filter(' || (r->>'FILTER_PREDICATES') || ')');
      END IF;
    END IF;
    IF r->>'PROJECTION' IS NOT NULL THEN
      proj := proj || format('%s - %s', lpad(r->>'ID', 3), r->>'PROJECTION');
    END IF;
  END LOOP;
  hdr := format('| Id  | %s | %s |', rpad('Operation', wid), rpad('Name', wname));
  IF NOT basic THEN
    hdr := hdr || ' Rows  | Bytes | Cost  |';
  END IF;
  sep := repeat('-', length(hdr));
  lines := ARRAY[format('Plan hash value: %s', abs(hashtext(array_to_string(ops, '|')))), '', sep, hdr, sep];
  i := 0;
  FOR r IN SELECT * FROM jsonb_array_elements(rows) LOOP
    i := i + 1;
    lines := lines || (format('|%s%s | %s | %s |',
        CASE WHEN NOT basic AND coalesce(r->>'ACCESS_PREDICATES', r->>'FILTER_PREDICATES') IS NOT NULL
             THEN '*' ELSE ' ' END,
        lpad(r->>'ID', 3), rpad(ops[i], wid), rpad(coalesce(r->>'OBJECT_NAME', ''), wname))
      || CASE WHEN basic THEN '' ELSE format(' %s | %s | %s |',
             lpad("SYS".plan$figure((r->>'CARDINALITY')::numeric, 1000), 5),
             lpad("SYS".plan$figure((r->>'BYTES')::numeric, 1024), 5),
             lpad("SYS".plan$figure((r->>'COST')::numeric, 1000), 5)) END);
  END LOOP;
  lines := lines || sep;
  IF NOT basic AND array_length(preds, 1) > 0 THEN
    lines := lines || ARRAY['', 'Predicate Information (identified by operation id):',
                            '---------------------------------------------------', ''] || preds;
  END IF;
  IF fmt LIKE 'ALL%' AND array_length(proj, 1) > 0 THEN
    lines := lines || ARRAY['', 'Column Projection Information (identified by operation id):',
                            '-----------------------------------------------------------', ''] || proj;
  END IF;
  FOREACH "PLAN_TABLE_OUTPUT" IN ARRAY lines LOOP
    RETURN NEXT;
  END LOOP;
END $$;

-- The table name is resolved as the caller's statements resolve it.
CREATE OR REPLACE FUNCTION dbms_xplan.display(table_name text DEFAULT 'PLAN_TABLE', statement_id text DEFAULT NULL,
    format text DEFAULT 'TYPICAL', filter_preds text DEFAULT NULL)
RETURNS TABLE ("PLAN_TABLE_OUTPUT" text)
LANGUAGE sql AS $$
  SELECT * FROM "SYS".plan$display("SYS".plan$table(table_name), table_name, statement_id, format)
$$;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_xplan TO PUBLIC;

RESET ROLE;
