-- ALTER TABLE ... ADD PARTITION, DROP PARTITION and SPLIT PARTITION on the
-- server's declarative partitions, with Oracle's rules: a range partition
-- is added above the last one, the values of a dropped range partition go
-- to the partition above it, a hash table's rows spread over one partition
-- more, a split partition's rows go to the two that replace it. The
-- functions run with the caller's rights (the server lets only the table's
-- owner change its partitions). Rows that move fire no trigger, as in
-- Oracle; the table's triggers, indexes and constraints reach the new
-- partitions as they reach every partition.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- The partitioned table `p_name` of schema `own`: ORA-00942 or ORA-14501
-- when there is none.
CREATE OR REPLACE FUNCTION "SYS".ora_partitioned_table(own text, p_name text) RETURNS regclass
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  rel oid;
  kind "char";
BEGIN
  SELECT c.oid, c.relkind INTO rel, kind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = own AND c.relname = p_name AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND NOT c.relispartition;
  IF rel IS NULL OR NOT has_table_privilege(rel, 'SELECT,INSERT,UPDATE,DELETE') THEN
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  IF kind <> 'p' THEN
    PERFORM "SYS".ora_error(14501, 'object is not partitioned');
  END IF;
  RETURN rel;
END $$;

-- The partitions of `rel` in Oracle's order: Oracle name, server bound, and
-- a range partition's bounds as the server writes them.
CREATE OR REPLACE FUNCTION "SYS".ora_partitions_of(rel regclass)
  RETURNS TABLE (part oid, name text, bound text, lo text, hi text, pos int)
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT c.oid, "SYS".ora_partition_name(c.oid, c.relname), b.bound,
         substring(b.bound FROM '^FOR VALUES FROM \((.*)\) TO \(.*\)$'), substring(b.bound FROM ' TO \((.*)\)$'),
         row_number() OVER (ORDER BY (SELECT n.pos FROM "SYS".sandbox_partition_names n WHERE n.part = c.oid)
                                     NULLS LAST, c.oid)::int
    FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid
    CROSS JOIN LATERAL (SELECT pg_get_expr(c.relpartbound, c.oid) AS bound) b
   WHERE i.inhparent = rel
$$;

-- The subpartitions of partition `part` as Oracle writes them
-- ([{bound}], no names); NULL for a partition without.
CREATE OR REPLACE FUNCTION "SYS".ora_subpartition_layout(part oid) RETURNS jsonb
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT jsonb_agg(CASE WHEN b.bound = 'DEFAULT' THEN jsonb_build_object('bound', 'DEFAULT')
                        WHEN b.bound LIKE 'FOR VALUES IN %' THEN
                          jsonb_build_object('bound', substring(b.bound FROM '^FOR VALUES IN \((.*)\)$'))
                        WHEN b.bound LIKE 'FOR VALUES FROM %' THEN
                          jsonb_build_object('bound', substring(b.bound FROM ' TO \((.*)\)$'))
                        ELSE '{}'::jsonb END ORDER BY c.oid)
    FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid
    CROSS JOIN LATERAL (SELECT pg_get_expr(c.relpartbound, c.oid) AS bound) b
   WHERE i.inhparent = part
$$;

-- Partition `p_name` of `rel` FOR `bound` (server form); returns its server
-- table. A composite table's partition gets the subpartitions `subs`
-- (Oracle's, [{name, bound}]), else those of the table's template, else
-- those `like` has (another partition of the table).
CREATE OR REPLACE FUNCTION "SYS".ora_make_partition(rel regclass, p_name text, bound text, subs jsonb, "like" oid)
  RETURNS oid
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = rel);
  relname text := "SYS".ora_partition_relname(own, p_name);
  part oid;
  sub_key text;
  sub_strat "char";
  sp jsonb;
  j int := 0;
  sprev text;
  srel text;
  sname text;
BEGIN
  SELECT pg_get_partkeydef(pt.partrelid), pt.partstrat INTO sub_key, sub_strat
    FROM pg_partitioned_table pt WHERE pt.partrelid = "like";
  EXECUTE format('CREATE TABLE %I.%I PARTITION OF %s %s%s', own, relname, rel, bound,
                 CASE WHEN sub_key IS NOT NULL THEN ' PARTITION BY ' || sub_key ELSE '' END);
  part := format('%I.%I', own, relname)::regclass;
  INSERT INTO "SYS".sandbox_partition_names (part, owner, name) VALUES (part, own, p_name);
  IF sub_key IS NULL THEN
    RETURN part;
  END IF;
  subs := coalesce(subs,
    (SELECT jsonb_agg(CASE WHEN tp ? 'name' THEN tp || jsonb_build_object('name', p_name || '_' || (tp->>'name'))
                           ELSE tp END ORDER BY n)
       FROM "SYS".sandbox_kinds k CROSS JOIN LATERAL jsonb_array_elements(k.details->'template') WITH ORDINALITY AS x(tp, n)
      WHERE k.obj = rel),
    "SYS".ora_subpartition_layout("like"));
  FOR sp IN SELECT * FROM jsonb_array_elements(subs) LOOP
    j := j + 1;
    sname := coalesce(sp->>'name', 'SYS_SUBP' || nextval('"SYS".sandbox_partition_seq'));
    srel := "SYS".ora_partition_relname(own, sname);
    EXECUTE format('CREATE TABLE %I.%I PARTITION OF %s %s', own, srel, part::regclass, CASE sub_strat
      WHEN 'r' THEN format('FOR VALUES FROM (%s) TO (%s)', coalesce(sprev, 'MINVALUE'), sp->>'bound')
      WHEN 'l' THEN CASE WHEN upper(sp->>'bound') = 'DEFAULT' THEN 'DEFAULT' ELSE format('FOR VALUES IN (%s)', sp->>'bound') END
      ELSE format('FOR VALUES WITH (MODULUS %s, REMAINDER %s)', jsonb_array_length(subs), j - 1) END);
    sprev := sp->>'bound';
    INSERT INTO "SYS".sandbox_partition_names (part, owner, name)
      VALUES (format('%I.%I', own, srel)::regclass, own, sname);
  END LOOP;
  RETURN part;
END $$;

-- Partition `part` leaves `rel` with its rows, under a name of its own, so
-- that new partitions may take its name and its rows.
CREATE OR REPLACE FUNCTION "SYS".ora_partition_set_aside(rel regclass, part oid) RETURNS regclass
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  EXECUTE format('ALTER TABLE %s RENAME TO %I', part::regclass, 'ORA$PART$' || part);
  EXECUTE format('ALTER TABLE %s DETACH PARTITION %s', rel, part::regclass);
  DELETE FROM "SYS".sandbox_partition_names n WHERE n.part = ora_partition_set_aside.part;
  RETURN part::regclass;
END $$;

-- The rows of `src` go into `rel` through its partitioning, and `src` goes.
-- The rows only move: none of the table's triggers fires.
CREATE OR REPLACE FUNCTION "SYS".ora_partition_refill(rel regclass, src regclass) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  cols text;
  names name[];
  modes text[];
  k int;
BEGIN
  SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO cols
    FROM pg_attribute a WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = '';
  SELECT coalesce(array_agg(tgname), '{}'), coalesce(array_agg(tgenabled::text), '{}') INTO names, modes
    FROM pg_trigger WHERE tgrelid = rel AND NOT tgisinternal AND tgenabled <> 'D';
  FOR k IN 1 .. cardinality(names) LOOP
    EXECUTE format('ALTER TABLE %s DISABLE TRIGGER %I', rel, names[k]);
  END LOOP;
  EXECUTE format('INSERT INTO %s (%s) OVERRIDING SYSTEM VALUE SELECT %s FROM %s', rel, cols, cols, src);
  FOR k IN 1 .. cardinality(names) LOOP
    EXECUTE format('ALTER TABLE %s ENABLE %s TRIGGER %I', rel,
                   CASE modes[k] WHEN 'A' THEN 'ALWAYS' WHEN 'R' THEN 'REPLICA' ELSE '' END, names[k]);
  END LOOP;
  EXECUTE format('DROP TABLE %s', src);
END $$;

-- The partition names of `p_names` that `rel` has already, or ORA-14013.
CREATE OR REPLACE FUNCTION "SYS".ora_new_partition_names(rel regclass, p_names text[], p_free text DEFAULT NULL)
  RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF (SELECT count(DISTINCT x) <> count(x) FROM unnest(p_names) x)
     OR EXISTS (SELECT FROM "SYS".ora_partitions_of(rel) o
                 WHERE o.name = ANY (p_names) AND o.name IS DISTINCT FROM p_free) THEN
    PERFORM "SYS".ora_error(14013, 'duplicate partition name');
  END IF;
END $$;

-- ALTER TABLE t ADD PARTITION ...: `p_parts` as written ([{name, form,
-- bound, subpartitions}], form LESS for VALUES LESS THAN, IN for VALUES).
CREATE OR REPLACE FUNCTION "SYS".ora_add_partitions(p_owner text, p_table text, p_parts jsonb,
                                                     p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel regclass := "SYS".ora_partitioned_table(coalesce(p_owner, p_schema), p_table);
  strat "char" := (SELECT partstrat FROM pg_partitioned_table WHERE partrelid = rel);
  p jsonb;
  name text;
  last record;
  first oid := (SELECT o.part FROM "SYS".ora_partitions_of(rel) o ORDER BY o.pos LIMIT 1);
  olds oid[];
  old oid;
  names text[];
  asides regclass[] := '{}';
  k int;
  e_msg text;
BEGIN
  PERFORM "SYS".ora_new_partition_names(rel, ARRAY(SELECT x->>'name' FROM jsonb_array_elements(p_parts) x
                                                    WHERE x ? 'name'));
  -- The table keeps its columns: what uses it stays valid.
  PERFORM set_config('vz_plsql.trigger_switch', 'on', true);
  FOR p IN SELECT * FROM jsonb_array_elements(p_parts) LOOP
    name := coalesce(p->>'name', 'SYS_P' || nextval('"SYS".sandbox_partition_seq'));
    IF strat = 'r' THEN
      IF p->>'form' IS DISTINCT FROM 'LESS' THEN
        PERFORM "SYS".ora_error(14311, 'Expecting VALUES LESS THAN or AT clause');
      END IF;
      -- Above the last partition: the one whose upper bound none starts at.
      SELECT * INTO last FROM "SYS".ora_partitions_of(rel) o
       WHERE NOT EXISTS (SELECT FROM "SYS".ora_partitions_of(rel) x WHERE x.lo = o.hi);
      IF last.hi ~ '^MAXVALUE' THEN
        PERFORM "SYS".ora_error(14074, 'partition bound must collate higher than that of the last partition');
      END IF;
      BEGIN
        PERFORM "SYS".ora_make_partition(rel, name, format('FOR VALUES FROM (%s) TO (%s)', last.hi, p->>'bound'),
                                         p->'subpartitions', first);
      EXCEPTION WHEN invalid_object_definition OR invalid_parameter_value OR datatype_mismatch THEN
        PERFORM "SYS".ora_error(14074, 'partition bound must collate higher than that of the last partition');
      END;
    ELSIF strat = 'l' THEN
      IF p->>'form' = 'LESS' THEN
        PERFORM "SYS".ora_error(14310, 'VALUES LESS THAN or AT clause cannot be used with List partitioned tables');
      ELSIF p->>'form' IS NULL THEN
        PERFORM "SYS".ora_error(905, 'missing keyword');
      END IF;
      IF EXISTS (SELECT FROM "SYS".ora_partitions_of(rel) o WHERE o.bound = 'DEFAULT') THEN
        PERFORM "SYS".ora_error(14323, 'cannot add partition when DEFAULT partition exists');
      END IF;
      BEGIN
        PERFORM "SYS".ora_make_partition(rel, name, CASE WHEN upper(p->>'bound') = 'DEFAULT' THEN 'DEFAULT'
                                                         ELSE format('FOR VALUES IN (%s)', p->>'bound') END,
                                         p->'subpartitions', first);
      EXCEPTION WHEN invalid_object_definition THEN
        GET STACKED DIAGNOSTICS e_msg = MESSAGE_TEXT;
        PERFORM "SYS".ora_error(14312, format('Value %s already exists in partition %s', p->>'bound',
          coalesce((SELECT o.name FROM "SYS".ora_partitions_of(rel) o JOIN pg_class c ON c.oid = o.part
                     WHERE strpos(e_msg, format('would overlap partition "%s"', c.relname)) > 0 LIMIT 1), '')));
      END;
    ELSE
      IF p->>'form' IS NOT NULL THEN
        PERFORM "SYS".ora_error(922, 'missing or invalid option');
      END IF;
      -- The server's hash partitions take their modulus from their number:
      -- the rows spread anew over one partition more, the others keeping
      -- their names.
      olds := ARRAY(SELECT o.part FROM "SYS".ora_partitions_of(rel) o ORDER BY o.pos);
      names := ARRAY(SELECT o.name FROM "SYS".ora_partitions_of(rel) o ORDER BY o.pos) || name;
      FOREACH old IN ARRAY olds LOOP
        asides := asides || "SYS".ora_partition_set_aside(rel, old);
      END LOOP;
      FOR k IN 1 .. cardinality(names) LOOP
        PERFORM "SYS".ora_make_partition(rel, names[k],
                                         format('FOR VALUES WITH (MODULUS %s, REMAINDER %s)', cardinality(names), k - 1),
                                         CASE WHEN k = cardinality(names) THEN p->'subpartitions' END, asides[1]);
      END LOOP;
      FOR k IN 1 .. cardinality(asides) LOOP
        PERFORM "SYS".ora_partition_refill(rel, asides[k]);
      END LOOP;
    END IF;
  END LOOP;
  -- the table's unvalidated foreign keys reach the new partitions too
  PERFORM "SYS".partition_fks_follow(rel);
  PERFORM set_config('vz_plsql.trigger_switch', '', true);
END $$;

-- ALTER TABLE t DROP PARTITION p [, ...]: the partitions go with their rows.
CREATE OR REPLACE FUNCTION "SYS".ora_drop_partitions(p_owner text, p_table text, p_names text[],
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel regclass := "SYS".ora_partitioned_table(coalesce(p_owner, p_schema), p_table);
  strat "char" := (SELECT partstrat FROM pg_partitioned_table WHERE partrelid = rel);
  dropped text;
  o record;
  nxt record;
BEGIN
  IF strat = 'h' THEN
    PERFORM "SYS".ora_error(14255, 'table is not partitioned by Range, List, Composite Range or Composite List method');
  END IF;
  FOREACH dropped IN ARRAY p_names LOOP
    IF NOT EXISTS (SELECT FROM "SYS".ora_partitions_of(rel) x WHERE x.name = dropped) THEN
      PERFORM "SYS".ora_error(2149, 'Specified partition does not exist');
    END IF;
  END LOOP;
  IF NOT EXISTS (SELECT FROM "SYS".ora_partitions_of(rel) x WHERE x.name <> ALL (p_names)) THEN
    PERFORM "SYS".ora_error(14083, 'cannot drop the only partition of a partitioned table');
  END IF;
  PERFORM set_config('vz_plsql.trigger_switch', 'on', true);
  FOREACH dropped IN ARRAY p_names LOOP
    SELECT * INTO o FROM "SYS".ora_partitions_of(rel) x WHERE x.name = dropped;
    SELECT * INTO nxt FROM "SYS".ora_partitions_of(rel) x WHERE strat = 'r' AND x.lo = o.hi;
    EXECUTE format('DROP TABLE %s', o.part::regclass);
    -- The range it had is the next partition's now.
    IF nxt.part IS NOT NULL THEN
      EXECUTE format('ALTER TABLE %s DETACH PARTITION %s', rel, nxt.part::regclass);
      EXECUTE format('ALTER TABLE %s ATTACH PARTITION %s FOR VALUES FROM (%s) TO (%s)', rel, nxt.part::regclass,
                     o.lo, nxt.hi);
    END IF;
  END LOOP;
  PERFORM set_config('vz_plsql.trigger_switch', '', true);
END $$;

-- ALTER TABLE t SPLIT PARTITION p AT (b) | VALUES (v, ...) [INTO (PARTITION
-- a, PARTITION b)]: p_form AT or IN as written; `p_into` the two names
-- (NULL for a name Oracle gives).
CREATE OR REPLACE FUNCTION "SYS".ora_split_partition(p_owner text, p_table text, p_name text, p_form text,
                                                      p_bound text, p_into text[],
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel regclass := "SYS".ora_partitioned_table(coalesce(p_owner, p_schema), p_table);
  strat "char" := (SELECT partstrat FROM pg_partitioned_table WHERE partrelid = rel);
  o record;
  names text[];
  bounds text[];
  key_type text;
  vals text;
  bad text;
  rest text;
  aside regclass;
  made oid[] := '{}';
  k int;
BEGIN
  IF strat = 'h' THEN
    PERFORM "SYS".ora_error(14255, 'table is not partitioned by Range, List, Composite Range or Composite List method');
  END IF;
  SELECT * INTO o FROM "SYS".ora_partitions_of(rel) x WHERE x.name = p_name;
  IF o.part IS NULL THEN
    PERFORM "SYS".ora_error(2149, 'Specified partition does not exist');
  END IF;
  names := ARRAY[coalesce(p_into[1], 'SYS_P' || nextval('"SYS".sandbox_partition_seq')),
                 coalesce(p_into[2], 'SYS_P' || nextval('"SYS".sandbox_partition_seq'))];
  PERFORM "SYS".ora_new_partition_names(rel, names, p_name);
  IF strat = 'r' THEN
    IF p_form IS DISTINCT FROM 'AT' THEN
      PERFORM "SYS".ora_error(14311, 'Expecting VALUES LESS THAN or AT clause');
    END IF;
    bounds := ARRAY[format('FOR VALUES FROM (%s) TO (%s)', o.lo, p_bound),
                    format('FOR VALUES FROM (%s) TO (%s)', p_bound, o.hi)];
  ELSE
    IF p_form IS DISTINCT FROM 'IN' THEN
      PERFORM "SYS".ora_error(14310, 'VALUES LESS THAN or AT clause cannot be used with List partitioned tables');
    END IF;
    SELECT format_type(a.atttypid, a.atttypmod) INTO key_type
      FROM pg_partitioned_table pt JOIN pg_attribute a ON a.attrelid = pt.partrelid AND a.attnum = pt.partattrs[0]
     WHERE pt.partrelid = rel;
    -- The values named go to the first, the partition's others to the
    -- second; the DEFAULT partition's second half is DEFAULT.
    IF o.bound = 'DEFAULT' THEN
      bounds := ARRAY[format('FOR VALUES IN (%s)', p_bound), 'DEFAULT'];
    ELSE
      vals := substring(o.bound FROM '^FOR VALUES IN \((.*)\)$');
      EXECUTE format('SELECT min(v::text) FROM unnest(ARRAY[%s]::%s[]) v WHERE v <> ALL (ARRAY[%s]::%s[])',
                     p_bound, key_type, vals, key_type) INTO bad;
      IF bad IS NOT NULL THEN
        PERFORM "SYS".ora_error(14313, format('Value %s is not in partition %s', bad, p_name));
      END IF;
      EXECUTE format('SELECT string_agg(quote_literal(v::text), '', '') FROM unnest(ARRAY[%s]::%s[]) v '
                     'WHERE v <> ALL (ARRAY[%s]::%s[])', vals, key_type, p_bound, key_type) INTO rest;
      IF rest IS NULL THEN
        PERFORM "SYS".ora_error(14314, 'resulting List partition(s) must contain atleast 1 value');
      END IF;
      bounds := ARRAY[format('FOR VALUES IN (%s)', p_bound), format('FOR VALUES IN (%s)', rest)];
    END IF;
  END IF;
  PERFORM set_config('vz_plsql.trigger_switch', 'on', true);
  aside := "SYS".ora_partition_set_aside(rel, o.part);
  FOR k IN 1 .. 2 LOOP
    BEGIN
      made := made || "SYS".ora_make_partition(rel, names[k], bounds[k], NULL, aside);
    EXCEPTION WHEN invalid_object_definition OR invalid_parameter_value OR datatype_mismatch THEN
      IF strat = 'r' THEN
        PERFORM "SYS".ora_error(14080, 'partition cannot be split along the specified high bound');
      END IF;
      PERFORM "SYS".ora_error(14313, format('Value %s is not in partition %s', p_bound, p_name));
    END;
  END LOOP;
  PERFORM "SYS".ora_partition_refill(rel, aside);
  -- The two take the split partition's place.
  UPDATE "SYS".sandbox_partition_names n SET pos = x.pos
    FROM (SELECT v.part, CASE WHEN v.part = made[1] THEN o.pos WHEN v.part = made[2] THEN o.pos + 1
                              WHEN v.pos >= o.pos THEN v.pos + 2 ELSE v.pos END AS pos
            FROM "SYS".ora_partitions_of(rel) v) x
   WHERE n.part = x.part;
  -- (after the rows moved: an unvalidated key checks new rows only)
  PERFORM "SYS".partition_fks_follow(rel);
  PERFORM set_config('vz_plsql.trigger_switch', '', true);
END $$;

RESET ROLE;
