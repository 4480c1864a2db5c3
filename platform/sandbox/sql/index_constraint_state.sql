-- What Oracle keeps about indexes, constraints and statistics that the server
-- has no place for: reverse keys, key compression and the parallel degree of
-- an index, disabled constraints and deferrable check constraints, and the
-- statistics ANALYZE gathers. Installed before catalog.sql, whose views read
-- these tables. The functions run with the caller's rights, so they act only
-- on what the caller may change.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_index_options (
  obj oid PRIMARY KEY,
  owner name NOT NULL DEFAULT current_user,
  reverse boolean NOT NULL DEFAULT false,
  compress int,                         -- prefix length; NULL when not compressed
  degree text NOT NULL DEFAULT '1'      -- '1', 'DEFAULT' or a number
);

-- One row per analyzed table, cluster or index; DELETE STATISTICS removes it.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_statistics (
  obj oid PRIMARY KEY,
  owner name NOT NULL,
  analyzed timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  sample_size numeric,
  num_rows numeric, blocks numeric, empty_blocks numeric, avg_space numeric, chain_cnt numeric,
  avg_row_len numeric,
  blevel numeric, leaf_blocks numeric, distinct_keys numeric, clustering_factor numeric,
  avg_leaf_blocks_per_key numeric, avg_data_blocks_per_key numeric
);

-- A disabled constraint is no server constraint: its definition waits here
-- until it is enabled. An enabled check constraint has a row only when it is
-- deferrable, which the server does not allow for checks.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_constraint_states (
  tab oid NOT NULL,
  name name NOT NULL,
  owner name NOT NULL,
  contype "char" NOT NULL,              -- p, u, f, c
  enabled boolean NOT NULL,
  definition text,                      -- the server's text of a disabled one
  search_condition text,                -- Oracle's text of a check
  columns text[] NOT NULL DEFAULT '{}',
  r_owner name, r_constraint name, delete_rule text,
  is_deferrable boolean NOT NULL DEFAULT false,
  is_deferred boolean NOT NULL DEFAULT false,
  PRIMARY KEY (tab, name)
);

-- Object privileges Oracle has and the server does not (ALTER and INDEX on a
-- table); the server's own privileges stay in its ACLs.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_object_privs (
  obj oid NOT NULL,
  owner name NOT NULL,                  -- the object's owner
  grantee name NOT NULL,
  grantor name NOT NULL DEFAULT current_user,
  privilege text NOT NULL,
  grantable boolean NOT NULL DEFAULT false,
  PRIMARY KEY (obj, grantee, privilege)
);

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['sandbox_index_options', 'sandbox_statistics', 'sandbox_constraint_states',
                           'sandbox_object_privs'] LOOP
    EXECUTE format('ALTER TABLE "SYS".%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('DROP POLICY IF EXISTS read_all ON "SYS".%I', t);
    EXECUTE format('DROP POLICY IF EXISTS write_own ON "SYS".%I', t);
    EXECUTE format('CREATE POLICY read_all ON "SYS".%I FOR SELECT USING (true)', t);
    EXECUTE format('CREATE POLICY write_own ON "SYS".%I USING (owner = current_user OR "SYS".is_dba()) '
                   'WITH CHECK (owner = current_user OR "SYS".is_dba())', t);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON "SYS".%I TO PUBLIC', t);
  END LOOP;
END $$;

-- The relation of an Oracle name, or an Oracle error.
CREATE OR REPLACE FUNCTION "SYS".ora_relation(p_owner text, p_name text, p_index boolean) RETURNS oid
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  r oid;
BEGIN
  SELECT c.oid INTO r FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = coalesce(p_owner, current_user) AND c.relname = p_name
     AND (c.relkind IN ('i', 'I')) = p_index AND c.relkind IN ('r', 'p', 'i', 'I');
  IF r IS NULL THEN
    IF p_index THEN
      PERFORM "SYS".ora_error(1418, 'specified index does not exist');
    END IF;
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  RETURN r;
END $$;

-- The prefix length of COMPRESS [n] on an index (NULL n: Oracle's default,
-- every key column but the last of a unique key); Oracle's errors for one
-- that does not fit the key.
CREATE OR REPLACE FUNCTION "SYS".ora_compress_prefix(p_index oid, p_requested int) RETURNS int
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  keys int;
  uniq boolean;
  prefix int;
BEGIN
  SELECT x.indnkeyatts, x.indisunique INTO keys, uniq FROM pg_index x WHERE x.indexrelid = p_index;
  IF uniq AND keys = 1 THEN
    PERFORM "SYS".ora_error(25193, 'cannot use COMPRESS option for a single column key');
  END IF;
  prefix := coalesce(p_requested, CASE WHEN uniq THEN keys - 1 ELSE keys END);
  IF prefix < 1 OR prefix > keys OR (uniq AND prefix >= keys) THEN
    PERFORM "SYS".ora_error(25194, 'invalid COMPRESS prefix length value');
  END IF;
  RETURN prefix;
END $$;

-- CREATE INDEX ... REVERSE / COMPRESS [n] / PARALLEL [n]: the translator puts
-- the clauses into a comment of the statement.
CREATE OR REPLACE FUNCTION "SYS".remember_index_options() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  hex text := substring(current_query() FROM '/\*sandbox-index:([0-9a-f]*)\*/');
  d jsonb;
  cmd record;
  prefix int;
BEGIN
  IF hex IS NULL THEN
    RETURN;
  END IF;
  d := convert_from(decode(hex, 'hex'), 'UTF8')::jsonb;
  FOR cmd IN SELECT c.objid, n.nspname
               FROM pg_event_trigger_ddl_commands() c JOIN pg_class k ON k.oid = c.objid
               JOIN pg_namespace n ON n.oid = k.relnamespace
              WHERE c.command_tag = 'CREATE INDEX' AND k.relname = d->>'name' LOOP
    prefix := CASE WHEN d ? 'compress' THEN "SYS".ora_compress_prefix(cmd.objid, (d->>'compress')::int) END;
    INSERT INTO "SYS".sandbox_index_options (obj, owner, reverse, compress, degree)
    VALUES (cmd.objid, cmd.nspname, coalesce((d->>'reverse')::boolean, false), prefix, coalesce(d->>'degree', '1'))
    ON CONFLICT (obj) DO UPDATE SET reverse = excluded.reverse, compress = excluded.compress,
                                    degree = excluded.degree;
    IF (d->>'statistics')::boolean THEN
      PERFORM "SYS".gather_statistics(cmd.objid, NULL);
    END IF;
  END LOOP;
END $$;

-- What a dropped object leaves in the tables above goes with it.
CREATE OR REPLACE FUNCTION "SYS".forget_index_constraint_state() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  -- (a dropped column comes under its table's oid: the table's statistics stay)
  DELETE FROM "SYS".sandbox_index_options o USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = o.obj AND d.objsubid = 0;
  DELETE FROM "SYS".sandbox_statistics s USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = s.obj AND d.objsubid = 0;
  DELETE FROM "SYS".sandbox_constraint_states s USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = s.tab AND d.object_type = 'table';
  -- A dropped server constraint's text and flags; a disabled one is no
  -- server constraint and keeps its row.
  DELETE FROM "SYS".sandbox_constraint_states s USING pg_event_trigger_dropped_objects() d
   WHERE d.object_type = 'table constraint' AND s.enabled AND s.name = d.address_names[3]
     AND s.tab = to_regclass(format('%I.%I', d.address_names[1], d.address_names[2]));
  DELETE FROM "SYS".sandbox_object_privs p USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = p.obj AND d.object_type = 'table';
END $$;

-- Statistics of one table or index from the server's own (ANALYZE has just
-- run): row count, blocks, row length, and for an index its keys. A sample
-- (rows or percent) limits SAMPLE_SIZE as Oracle reports it.
CREATE OR REPLACE FUNCTION "SYS".gather_statistics(p_obj oid, p_sample numeric, p_percent boolean DEFAULT false)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  k record;
  x record;
  rows_n numeric;
  keys_n numeric;
  width numeric;
  pages numeric;
  tab_pages numeric;
  cols text;
  key_present text;
  leaf numeric;
BEGIN
  SELECT c.oid, c.relkind, c.relpages, n.nspname, c.relname INTO k
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = p_obj;
  IF k.relkind IN ('i', 'I') THEN
    SELECT i.indrelid, t.relpages AS tab_pages, tn.nspname, t.relname INTO x
      FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace tn ON tn.oid = t.relnamespace
     WHERE i.indexrelid = p_obj;
    SELECT string_agg(pg_get_indexdef(p_obj, g, true), ', ' ORDER BY g),
           string_agg(pg_get_indexdef(p_obj, g, true) || ' IS NOT NULL', ' OR ' ORDER BY g)
      INTO cols, key_present
      FROM generate_series(1, (SELECT indnkeyatts FROM pg_index WHERE indexrelid = p_obj)) g;
    -- Oracle's B-tree holds no entry for a row whose key is all NULL.
    EXECUTE format('SELECT count(*), count(DISTINCT (%s, 0)) FROM %I.%I WHERE %s', cols, x.nspname, x.relname,
                   key_present) INTO rows_n, keys_n;
    leaf := greatest(k.relpages - 1, CASE WHEN rows_n > 0 THEN 1 ELSE 0 END);
    tab_pages := greatest(x.tab_pages, CASE WHEN rows_n > 0 THEN 1 ELSE 0 END);
    INSERT INTO "SYS".sandbox_statistics AS s (obj, owner, sample_size, num_rows, blevel, leaf_blocks, distinct_keys,
                                               clustering_factor, avg_leaf_blocks_per_key, avg_data_blocks_per_key)
    VALUES (p_obj, k.nspname, rows_n, rows_n, CASE WHEN leaf > 1 THEN 1 ELSE 0 END, leaf, keys_n, tab_pages,
            CASE WHEN keys_n > 0 THEN greatest(1, floor(leaf / keys_n)) ELSE 0 END,
            CASE WHEN keys_n > 0 THEN greatest(1, floor(tab_pages / keys_n)) ELSE 0 END)
    ON CONFLICT (obj) DO UPDATE SET analyzed = localtimestamp(0), sample_size = excluded.sample_size,
      num_rows = excluded.num_rows, blevel = excluded.blevel, leaf_blocks = excluded.leaf_blocks,
      distinct_keys = excluded.distinct_keys, clustering_factor = excluded.clustering_factor,
      avg_leaf_blocks_per_key = excluded.avg_leaf_blocks_per_key,
      avg_data_blocks_per_key = excluded.avg_data_blocks_per_key;
    RETURN;
  END IF;
  EXECUTE format('SELECT count(*) FROM %I.%I', k.nspname, k.relname) INTO rows_n;
  SELECT c.relpages INTO pages FROM pg_class c WHERE c.oid = p_obj;
  pages := greatest(pages, CASE WHEN rows_n > 0 THEN 1 ELSE 0 END);
  SELECT round(sum(s.avg_width) + count(*)) INTO width FROM pg_stats s
   WHERE s.schemaname = k.nspname AND s.tablename = k.relname AND s.attname <> 'ROWID';
  INSERT INTO "SYS".sandbox_statistics AS s (obj, owner, sample_size, num_rows, blocks, empty_blocks, avg_space,
                                             chain_cnt, avg_row_len)
  VALUES (p_obj, k.nspname,
          CASE WHEN p_sample IS NULL THEN rows_n WHEN p_percent THEN least(rows_n, ceil(rows_n * p_sample / 100))
               ELSE least(rows_n, p_sample) END,
          rows_n, pages, 0,
          CASE WHEN pages > 0 THEN greatest(0, round((pages * 8192 - rows_n * coalesce(width, 0)) / pages)) ELSE 0 END,
          0, coalesce(width, 0))
  ON CONFLICT (obj) DO UPDATE SET analyzed = localtimestamp(0), sample_size = excluded.sample_size,
    num_rows = excluded.num_rows, blocks = excluded.blocks, empty_blocks = excluded.empty_blocks,
    avg_space = excluded.avg_space, chain_cnt = excluded.chain_cnt, avg_row_len = excluded.avg_row_len;
END $$;

-- ANALYZE {TABLE | INDEX | CLUSTER} name, with p_action one of COMPUTE,
-- ESTIMATE, DELETE, VALIDATE, LIST. Analyzing a table also analyzes its
-- indexes, as on Oracle. Rows never chain on this server (long rows move to
-- a side table of their own), so LIST CHAINED ROWS only checks its table.
CREATE OR REPLACE FUNCTION "SYS".analyze_object(p_kind text, p_owner text, p_name text, p_action text,
                                                p_sample numeric, p_percent boolean,
                                                p_into_owner text, p_into text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r oid := "SYS".ora_relation(p_owner, p_name, p_kind = 'INDEX');
  tab oid := r;
  i oid;
BEGIN
  IF p_kind = 'CLUSTER' AND NOT EXISTS (SELECT FROM "SYS".sandbox_kinds k WHERE k.obj = r AND k.kind = 'CLUSTER') THEN
    PERFORM "SYS".ora_error(943, 'cluster does not exist');
  END IF;
  IF coalesce(p_owner, current_user) <> current_user AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF p_kind = 'INDEX' THEN
    SELECT x.indrelid INTO tab FROM pg_index x WHERE x.indexrelid = r;
  END IF;
  IF p_action = 'LIST' THEN
    BEGIN
      EXECUTE format('SELECT FROM %I.%I WHERE false', coalesce(p_into_owner, current_user),
                     coalesce(p_into, 'CHAINED_ROWS'));
    EXCEPTION WHEN undefined_table OR invalid_schema_name THEN
      PERFORM "SYS".ora_error(942, 'table or view does not exist');
    END;
    RETURN;
  END IF;
  IF p_action = 'VALIDATE' THEN
    RETURN;
  END IF;
  IF p_action = 'DELETE' THEN
    DELETE FROM "SYS".sandbox_statistics s
     WHERE s.obj = r OR (p_kind <> 'INDEX' AND s.obj IN (SELECT x.indexrelid FROM pg_index x WHERE x.indrelid = r));
    RETURN;
  END IF;
  EXECUTE format('ANALYZE %s', tab::regclass);
  PERFORM "SYS".gather_statistics(r, p_sample, p_percent);
  IF p_kind <> 'INDEX' THEN
    FOR i IN SELECT x.indexrelid FROM pg_index x WHERE x.indrelid = r LOOP
      PERFORM "SYS".gather_statistics(i, NULL);
    END LOOP;
  END IF;
END $$;

-- ALTER INDEX name REBUILD [options]: the server builds the index anew; the
-- options Oracle keeps are updated.
CREATE OR REPLACE FUNCTION "SYS".rebuild_index(p_owner text, p_name text, p_options jsonb) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r oid := "SYS".ora_relation(p_owner, p_name, true);
BEGIN
  EXECUTE format('REINDEX INDEX %s', r::regclass);
  INSERT INTO "SYS".sandbox_index_options (obj, owner)
  SELECT r, n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = r
  ON CONFLICT (obj) DO NOTHING;
  IF p_options ? 'reverse' THEN
    UPDATE "SYS".sandbox_index_options SET reverse = (p_options->>'reverse')::boolean WHERE obj = r;
  END IF;
  IF p_options ? 'degree' THEN
    UPDATE "SYS".sandbox_index_options SET degree = p_options->>'degree' WHERE obj = r;
  END IF;
  IF p_options ? 'nocompress' THEN
    UPDATE "SYS".sandbox_index_options SET compress = NULL WHERE obj = r;
  ELSIF p_options ? 'compress' THEN
    UPDATE "SYS".sandbox_index_options SET compress = "SYS".ora_compress_prefix(r, (p_options->>'compress')::int)
     WHERE obj = r;
  END IF;
  IF (p_options->>'statistics')::boolean THEN
    PERFORM "SYS".gather_statistics(r, NULL);
  END IF;
END $$;

-- The rows that keep a constraint from being validated go into the
-- exceptions table (ROW_ID, OWNER, TABLE_NAME, CONSTRAINT); the answer is
-- the constraint's Oracle error, which the statement ends with while those
-- rows stay, as on Oracle.
CREATE OR REPLACE FUNCTION "SYS".constraint_violated(p_tab oid, p_name text, p_type "char", p_definition text,
                                                     p_exc_owner text, p_exc text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text;
  tname text;
  cond text;
  cols text;
BEGIN
  SELECT n.nspname, c.relname INTO own, tname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = p_tab;
  IF p_exc IS NOT NULL THEN
    IF p_type = 'c' THEN
      cond := substring(p_definition FROM '^CHECK \((.*)\)( NOT VALID)?$');
      EXECUTE format('INSERT INTO %I.%I SELECT t."ROWID", %L, %L, %L FROM %s t WHERE NOT (%s)',
                     coalesce(p_exc_owner, current_user), p_exc, own, tname, p_name, p_tab::regclass, cond);
    ELSIF p_type IN ('p', 'u') THEN
      cols := substring(p_definition FROM '(?i)^(?:PRIMARY KEY|UNIQUE) \((.*?)\)');
      EXECUTE format('INSERT INTO %I.%I SELECT t."ROWID", %L, %L, %L FROM %s t '
                     'WHERE (%s) IN (SELECT %s FROM %s GROUP BY %s HAVING count(*) > 1)%s',
                     coalesce(p_exc_owner, current_user), p_exc, own, tname, p_name, p_tab::regclass, cols, cols,
                     p_tab::regclass, cols,
                     CASE WHEN p_type = 'p' THEN format(' OR (%s) IS NULL', cols) ELSE '' END);
    END IF;
  END IF;
  RETURN CASE p_type
    WHEN 'c' THEN format('ORA-02293: cannot validate (%s.%s) - check constraint violated', own, p_name)
    WHEN 'p' THEN format('ORA-02437: cannot validate (%s.%s) - primary key violated', own, p_name)
    WHEN 'u' THEN format('ORA-02299: cannot validate (%s.%s) - duplicate keys found', own, p_name)
    ELSE format('ORA-02298: cannot validate (%s.%s) - parent keys not found', own, p_name) END;
END $$;

-- Creates the server constraint of a definition, validating it unless told
-- not to; a failed validation reports through constraint_violated.
CREATE OR REPLACE FUNCTION "SYS".create_server_constraint(p_tab oid, p_name text, p_type "char", p_definition text,
                                                          p_validate boolean, p_exc_owner text, p_exc text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  def text := regexp_replace(p_definition, ' NOT VALID$', '');
BEGIN
  BEGIN
    EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I %s%s', p_tab::regclass, p_name, def,
                   CASE WHEN NOT p_validate AND p_type IN ('c', 'f') THEN ' NOT VALID' ELSE '' END);
  EXCEPTION WHEN check_violation OR unique_violation OR foreign_key_violation OR not_null_violation THEN
    RETURN "SYS".constraint_violated(p_tab, p_name, p_type, def, p_exc_owner, p_exc);
  END;
  RETURN NULL;
END $$;

-- Keeps a server constraint as disabled: its definition is saved and the
-- server constraint dropped.
CREATE OR REPLACE FUNCTION "SYS".disable_server_constraint(p_tab oid, p_name text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  k record;
BEGIN
  SELECT c.oid, c.contype, c.condeferrable, c.condeferred, pg_get_constraintdef(c.oid) AS def, n.nspname,
         c.confrelid, c.confdeltype, c.conindid,
         ARRAY(SELECT a.attname::text FROM unnest(c.conkey) WITH ORDINALITY u(attnum, i)
                 JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = u.attnum ORDER BY u.i) AS cols
    INTO k FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace
   WHERE c.conrelid = p_tab AND c.conname = p_name;
  IF k.oid IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO "SYS".sandbox_constraint_states AS s (tab, name, owner, contype, enabled, definition, search_condition,
                                                   columns, r_owner, r_constraint, delete_rule, is_deferrable, is_deferred)
  SELECT p_tab, p_name, k.nspname, k.contype, false, k.def,
         CASE WHEN k.contype = 'c' THEN coalesce(s0.search_condition,
           "SYS".ora_expr(regexp_replace(regexp_replace(k.def, ' NOT VALID$', ''), '^CHECK \(\((.*)\)\)$', '\1'))) END,
         k.cols,
         (SELECT rn.nspname FROM pg_class rc JOIN pg_namespace rn ON rn.oid = rc.relnamespace WHERE rc.oid = k.confrelid),
         (SELECT f.conname FROM pg_constraint f WHERE k.contype = 'f' AND f.conindid = k.conindid
             AND f.contype IN ('p', 'u') LIMIT 1),
         CASE WHEN k.contype = 'f' THEN CASE k.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL'
              ELSE 'NO ACTION' END END,
         k.condeferrable OR coalesce(s0.is_deferrable, false), k.condeferred OR coalesce(s0.is_deferred, false)
    FROM (SELECT 1) one LEFT JOIN "SYS".sandbox_constraint_states s0 ON s0.tab = p_tab AND s0.name = p_name
  ON CONFLICT (tab, name) DO UPDATE SET enabled = false, definition = excluded.definition,
    search_condition = excluded.search_condition, columns = excluded.columns, r_owner = excluded.r_owner,
    r_constraint = excluded.r_constraint, delete_rule = excluded.delete_rule;
  EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', p_tab::regclass, p_name);
END $$;

-- ALTER TABLE t ADD CONSTRAINT name ... with Oracle's state clauses:
-- p_ddl is the server's ALTER TABLE of the plain constraint.
CREATE OR REPLACE FUNCTION "SYS".add_constraint(p_owner text, p_table text, p_name text, p_ddl text,
                                                p_enable boolean, p_validate boolean, p_deferrable boolean,
                                                p_deferred boolean, p_exc_owner text, p_exc text) RETURNS text
-- The session's search path stays: p_ddl names the table as the user wrote it.
LANGUAGE plpgsql AS $$
DECLARE
  v_tab oid := "SYS".ora_relation(p_owner, p_table, false);
  k record;
BEGIN
  -- A partitioned table takes no unvalidated foreign key (partition_foreign_keys.sql).
  IF p_ddl ~* '\mFOREIGN\s+KEY\M' AND (SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid = v_tab) = 'p' THEN
    IF NOT (p_enable AND p_validate) THEN
      RETURN "SYS".partition_fk_unvalidated(v_tab, p_name, p_ddl, p_enable);
    END IF;
    BEGIN
      EXECUTE p_ddl;
    EXCEPTION WHEN foreign_key_violation THEN
      RETURN "SYS".constraint_violated(v_tab, p_name, 'f', NULL, p_exc_owner, p_exc);
    END;
    RETURN NULL;
  END IF;
  -- Created without checking the rows first, so that a failed check can
  -- still list them; validated below.
  BEGIN
    EXECUTE p_ddl || CASE WHEN p_ddl ~* '(CHECK|REFERENCES)' THEN ' NOT VALID' ELSE '' END;
  EXCEPTION WHEN unique_violation OR not_null_violation THEN
    IF p_enable THEN
      RETURN "SYS".constraint_violated(v_tab, p_name, CASE WHEN p_ddl ~* 'PRIMARY KEY' THEN 'p' ELSE 'u' END,
                                        substring(p_ddl FROM '(?i)((PRIMARY KEY|UNIQUE) \(.*?\))'),
                                        p_exc_owner, p_exc);
    END IF;
  END;
  SELECT c.oid, c.contype, pg_get_constraintdef(c.oid) AS def INTO k FROM pg_constraint c
   WHERE c.conrelid = v_tab AND c.conname = p_name;
  IF k.oid IS NULL THEN
    -- A key over duplicate rows, added disabled: kept from its own text.
    INSERT INTO "SYS".sandbox_constraint_states (tab, name, owner, contype, enabled, definition, columns)
    VALUES (v_tab, p_name, coalesce(p_owner, current_user),
            CASE WHEN p_ddl ~* 'PRIMARY KEY' THEN 'p' ELSE 'u' END, false,
            substring(p_ddl FROM '(?i)((PRIMARY KEY|UNIQUE) \(.*?\))'),
            ARRAY(SELECT btrim(c, E' \n\r\t') FROM regexp_split_to_table(
                    replace(substring(p_ddl FROM '(?i)(?:PRIMARY KEY|UNIQUE) \((.*?)\)'), '"', ''), ',') AS c));
    RETURN NULL;
  END IF;
  IF p_deferrable AND k.contype = 'c' THEN
    INSERT INTO "SYS".sandbox_constraint_states AS s (tab, name, owner, contype, enabled, is_deferrable, is_deferred)
    VALUES (v_tab, p_name, coalesce(p_owner, current_user), 'c', true, true, p_deferred)
    -- the row that keeps the condition's text (check_constraints.sql)
    ON CONFLICT (tab, name) DO UPDATE SET is_deferrable = true, is_deferred = p_deferred;
  END IF;
  IF NOT p_enable THEN
    PERFORM "SYS".disable_server_constraint(v_tab, p_name);
  ELSIF p_validate AND k.contype IN ('c', 'f') THEN
    BEGIN
      EXECUTE format('ALTER TABLE %s VALIDATE CONSTRAINT %I', v_tab::regclass, p_name);
    EXCEPTION WHEN check_violation OR foreign_key_violation THEN
      -- Oracle adds no constraint it cannot validate.
      EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', v_tab::regclass, p_name);
      DELETE FROM "SYS".sandbox_constraint_states s WHERE s.tab = v_tab AND s.name = p_name;
      RETURN "SYS".constraint_violated(v_tab, p_name, k.contype, k.def, p_exc_owner, p_exc);
    END;
  END IF;
  RETURN NULL;
END $$;

-- ALTER TABLE t {ENABLE | DISABLE} [VALIDATE | NOVALIDATE] CONSTRAINT name
-- [EXCEPTIONS INTO e]; p_name NULL with p_type 'p' names the primary key.
-- p_enable NULL keeps the status (MODIFY CONSTRAINT c VALIDATE).
-- p_validate NULL is Oracle's default: VALIDATE for ENABLE, NOVALIDATE for
-- DISABLE.
CREATE OR REPLACE FUNCTION "SYS".constraint_state(p_owner text, p_table text, p_name text, p_type text,
                                                  p_enable boolean, p_validate boolean,
                                                  p_exc_owner text, p_exc text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_tab oid := "SYS".ora_relation(p_owner, p_table, false);
  cname text := p_name;
  failure text;
  server record;
  saved record;
BEGIN
  IF cname IS NULL THEN
    SELECT c.conname INTO cname FROM pg_constraint c WHERE c.conrelid = v_tab AND c.contype = 'p';
    IF cname IS NULL THEN
      SELECT s.name INTO cname FROM "SYS".sandbox_constraint_states s WHERE s.tab = v_tab AND s.contype = 'p';
    END IF;
    IF cname IS NULL THEN
      PERFORM "SYS".ora_error(2431, 'cannot disable constraint - no such constraint');
    END IF;
  END IF;
  SELECT c.oid, c.contype, c.convalidated, pg_get_constraintdef(c.oid) AS def INTO server
    FROM pg_constraint c WHERE c.conrelid = v_tab AND c.conname = cname;
  SELECT * INTO saved FROM "SYS".sandbox_constraint_states s WHERE s.tab = v_tab AND s.name = cname;
  -- MODIFY CONSTRAINT c [NO]VALIDATE keeps its status
  p_enable := coalesce(p_enable, server.oid IS NOT NULL OR coalesce(saved.enabled, false));
  -- a partitioned table's foreign key that is not validated (partition_foreign_keys.sql)
  IF server.oid IS NULL AND saved.tab IS NOT NULL THEN
    failure := "SYS".partition_fk_state(v_tab, cname, p_enable, p_validate, p_exc_owner, p_exc);
    IF failure IS NOT NULL THEN
      RETURN nullif(failure, '');
    END IF;
  END IF;
  IF server.oid IS NULL AND (saved.tab IS NULL OR saved.enabled) THEN
    PERFORM "SYS".ora_error(2431, format('cannot %s constraint (%s) - no such constraint',
                                         CASE WHEN p_enable THEN 'enable' ELSE 'disable' END, cname));
  END IF;
  IF NOT p_enable THEN
    PERFORM "SYS".disable_server_constraint(v_tab, cname);
    RETURN NULL;
  END IF;
  IF server.oid IS NULL THEN
    failure := "SYS".create_server_constraint(v_tab, cname, saved.contype, saved.definition,
                                              coalesce(p_validate, true), p_exc_owner, p_exc);
    IF failure IS NOT NULL THEN
      RETURN failure;
    END IF;
    IF saved.contype = 'c' AND (saved.is_deferrable OR saved.search_condition IS NOT NULL) THEN
      UPDATE "SYS".sandbox_constraint_states s SET enabled = true, definition = NULL WHERE s.tab = v_tab AND s.name = cname;
    ELSE
      DELETE FROM "SYS".sandbox_constraint_states s WHERE s.tab = v_tab AND s.name = cname;
    END IF;
  ELSIF coalesce(p_validate, true) AND NOT server.convalidated THEN
    BEGIN
      EXECUTE format('ALTER TABLE %s VALIDATE CONSTRAINT %I', v_tab::regclass, cname);
    EXCEPTION WHEN check_violation OR foreign_key_violation THEN
      RETURN "SYS".constraint_violated(v_tab, cname, server.contype, server.def, p_exc_owner, p_exc);
    END;
  END IF;
  RETURN NULL;
END $$;

-- The table, view or sequence a synonym's view stands for (following a
-- synonym of a synonym); any other relation itself. A grant on a synonym is
-- one on its object, as in Oracle.
CREATE OR REPLACE FUNCTION "SYS".ora_synonym_object(p_rel oid) RETURNS oid
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  r oid := p_rel;
  nxt oid;
BEGIN
  FOR k IN 1 .. 16 LOOP
    SELECT to_regclass(format('%I.%I', coalesce(y.table_owner, n.nspname), y.table_name)) INTO nxt
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
      JOIN "SYS".sandbox_synonyms y ON y.owner = n.nspname AND y.synonym_name = c.relname
     WHERE c.oid = r AND c.relkind = 'v' AND y.table_name <> '' AND to_jsonb(y) ->> 'db_link' IS NULL;
    EXIT WHEN nxt IS NULL;
    r := nxt;
  END LOOP;
  RETURN r;
END $$;

-- GRANT / REVOKE of ALTER or INDEX on a table, with p_server the server's
-- statement for the other privileges of the same statement (or NULL).
CREATE OR REPLACE FUNCTION "SYS".oracle_object_privileges(p_grant boolean, p_owner text, p_name text,
                                                         p_privileges text[], p_grantees text[],
                                                         p_grantable boolean, p_server text) RETURNS void
-- The session's search path stays: p_server names the table as the user wrote it.
LANGUAGE plpgsql AS $$
DECLARE
  -- ALTER is a sequence's privilege too (INDEX is not); a synonym (the
  -- schema's own, else a public one) stands for its object.
  r oid := "SYS".ora_synonym_object(
             (SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
               WHERE n.nspname IN (coalesce(p_owner, current_user), CASE WHEN p_owner IS NULL THEN 'PUBLIC' END)
                 AND c.relname = p_name AND c.relkind IN ('r', 'p', 'v', 'S')
               ORDER BY n.nspname = 'PUBLIC' LIMIT 1));
  own text;
  v_grantee text;
BEGIN
  IF r IS NULL OR (SELECT c.relkind FROM pg_class c WHERE c.oid = r) NOT IN ('r', 'p', 'S') THEN
    r := "SYS".ora_relation(p_owner, p_name, false);  -- or Oracle's error
  END IF;
  IF 'INDEX' = ANY (p_privileges) AND (SELECT c.relkind FROM pg_class c WHERE c.oid = r) = 'S' THEN
    PERFORM "SYS".ora_error(2205, 'only SELECT and ALTER privileges are valid for sequences');
  END IF;
  SELECT n.nspname INTO own FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = r;
  -- Only the owner (or a DBA in its name) grants these, so only it revokes them.
  IF own <> current_user AND NOT "SYS".is_dba() THEN
    IF NOT p_grant THEN
      PERFORM "SYS".ora_error(1927, 'cannot REVOKE privileges you did not grant');
    END IF;
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  FOREACH v_grantee IN ARRAY p_grantees LOOP
    IF v_grantee <> 'PUBLIC' AND NOT EXISTS (SELECT FROM pg_roles WHERE rolname = v_grantee) THEN
      PERFORM "SYS".ora_error(1917, format('user or role ''%s'' does not exist', v_grantee));
    END IF;
    -- A privilege nobody granted is not taken back in silence.
    IF NOT p_grant AND EXISTS (SELECT FROM unnest(p_privileges) v(privilege)
                                WHERE NOT EXISTS (SELECT FROM "SYS".sandbox_object_privs o
                                                   WHERE o.obj = r AND o.grantee = v_grantee
                                                     AND o.privilege = v.privilege)) THEN
      PERFORM "SYS".ora_error(1927, 'cannot REVOKE privileges you did not grant');
    END IF;
  END LOOP;
  IF p_server IS NOT NULL THEN
    EXECUTE p_server;
  END IF;
  IF p_grant THEN
    INSERT INTO "SYS".sandbox_object_privs AS o (obj, owner, grantee, privilege, grantable)
    SELECT r, own, e.grantee, v.privilege, p_grantable
      FROM unnest(p_grantees) AS e(grantee), unnest(p_privileges) AS v(privilege)
    ON CONFLICT (obj, grantee, privilege) DO UPDATE SET grantable = o.grantable OR excluded.grantable;
  ELSE
    DELETE FROM "SYS".sandbox_object_privs o
     WHERE o.obj = r AND o.grantee = ANY (p_grantees) AND o.privilege = ANY (p_privileges);
  END IF;
END $$;

DROP EVENT TRIGGER IF EXISTS sandbox_index_options;
DROP EVENT TRIGGER IF EXISTS sandbox_forget_index_constraint_state;
RESET ROLE;
CREATE EVENT TRIGGER sandbox_index_options ON ddl_command_end WHEN TAG IN ('CREATE INDEX')
  EXECUTE FUNCTION "SYS".remember_index_options();
CREATE EVENT TRIGGER sandbox_forget_index_constraint_state ON sql_drop
  EXECUTE FUNCTION "SYS".forget_index_constraint_state();
