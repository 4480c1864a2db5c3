-- Materialized views and their logs. A materialized view is a real table of
-- its name (the container, with the row identity and a guard against DML
-- unless it was made FOR UPDATE) filled from the query the view was created
-- with; sandbox_mviews keeps that query, Oracle's text of it, and the refresh
-- options. A refresh empties the container and runs the query again, whatever
-- its kind: a FAST refresh gives what a complete one gives, but is refused
-- where Oracle refuses it (no log on a master, or a query that is not simple).
-- ON COMMIT views are refreshed by a deferred trigger on each master table.
-- START WITH and NEXT are kept and shown; nothing runs on that schedule.
--
-- A log is a real table MLOG$_<master> with the master's recorded columns
-- and Oracle's bookkeeping columns; sandbox_mview_logs says what it records.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_mviews (
  owner name NOT NULL,
  mview_name name NOT NULL,
  query text NOT NULL,            -- as the user wrote it
  server_query text NOT NULL,     -- as the server runs it, names seen from the owner's schema
  masters oid[] NOT NULL DEFAULT '{}',
  complex boolean NOT NULL DEFAULT false,
  build_mode text NOT NULL DEFAULT 'IMMEDIATE',
  refresh_method text NOT NULL DEFAULT 'FORCE',   -- FORCE, COMPLETE, FAST, NEVER
  refresh_mode text NOT NULL DEFAULT 'DEMAND',    -- DEMAND, COMMIT, NEVER
  with_kind text NOT NULL DEFAULT 'PRIMARY KEY',  -- PRIMARY KEY, ROWID
  start_with timestamp(0),
  next text,
  updatable boolean NOT NULL DEFAULT false,
  rewrite_enabled boolean NOT NULL DEFAULT false,
  master_rollback_seg text,
  use_no_index boolean NOT NULL DEFAULT false,
  last_refresh_type text NOT NULL DEFAULT 'NA',
  last_refresh_date timestamp(0),
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  PRIMARY KEY (owner, mview_name)
);

CREATE TABLE IF NOT EXISTS "SYS".sandbox_mview_logs (
  log_owner name NOT NULL,
  master name NOT NULL,
  log_table name NOT NULL,
  rowids boolean NOT NULL DEFAULT false,
  primary_key boolean NOT NULL DEFAULT false,
  object_id boolean NOT NULL DEFAULT false,
  sequence boolean NOT NULL DEFAULT false,
  filter_columns text[] NOT NULL DEFAULT '{}',
  include_new_values boolean NOT NULL DEFAULT false,
  PRIMARY KEY (log_owner, master)
);

DO $fn$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['sandbox_mviews', 'sandbox_mview_logs'] LOOP
    EXECUTE format('ALTER TABLE "SYS".%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('DROP POLICY IF EXISTS read_all ON "SYS".%I', t);
    EXECUTE format('DROP POLICY IF EXISTS write_own ON "SYS".%I', t);
    EXECUTE format('CREATE POLICY read_all ON "SYS".%I FOR SELECT USING (true)', t);
    EXECUTE format('CREATE POLICY write_own ON "SYS".%I USING (%I = current_user OR "SYS".is_dba()) '
                   'WITH CHECK (%I = current_user OR "SYS".is_dba())', t,
                   CASE t WHEN 'sandbox_mviews' THEN 'owner' ELSE 'log_owner' END,
                   CASE t WHEN 'sandbox_mviews' THEN 'owner' ELSE 'log_owner' END);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON "SYS".%I TO PUBLIC', t);
  END LOOP;
END $fn$;

-- Oracle lists a materialized view twice in ALL_OBJECTS: as the table that
-- holds its rows (the server's own relation) and as the view itself.
CREATE OR REPLACE VIEW "SYS"."ORA_MVIEW_OBJECTS$" AS
  SELECT m.owner::varchar(128) AS "OWNER", m.mview_name::varchar(128) AS "OBJECT_NAME",
         NULL::varchar(128) AS "SUBOBJECT_NAME", 0::numeric AS "OBJECT_ID", NULL::numeric AS "DATA_OBJECT_ID",
         'MATERIALIZED VIEW'::varchar(23) AS "OBJECT_TYPE", m.created::oracle.date AS "CREATED",
         m.created::oracle.date AS "LAST_DDL_TIME",
         to_char(m.created, 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS "TIMESTAMP", 'VALID'::varchar(7) AS "STATUS",
         'N'::varchar(1) AS "TEMPORARY", 'N'::varchar(1) AS "GENERATED", 'N'::varchar(1) AS "SECONDARY",
         19::numeric AS "NAMESPACE", NULL::varchar(30) AS "EDITION_NAME", m.owner::text AS "OWNER$",
         m.owner = current_user OR "SYS".is_dba()
           OR coalesce(has_table_privilege(to_regclass(format('%I.%I', m.owner, m.mview_name)), 'SELECT'), false)
           AS "VISIBLE$"
    FROM "SYS".sandbox_mviews m;

-- Runs `statement` with the owner's schema first on the search path, as the
-- view's query was written from there.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_run_as_owner(p_owner text, statement text) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
  old_path text := current_setting('search_path');
BEGIN
  PERFORM set_config('search_path', format('%I, %s', p_owner, old_path), true);
  BEGIN
    EXECUTE statement;
  EXCEPTION WHEN OTHERS THEN
    PERFORM set_config('search_path', old_path, true);
    RAISE;
  END;
  PERFORM set_config('search_path', old_path, true);
END $fn$;

-- The container accepts DML only from a refresh, unless the view is FOR UPDATE.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_guard() RETURNS trigger
LANGUAGE plpgsql AS $fn$
BEGIN
  IF coalesce(current_setting('vz.mview_refresh', true), '') <> 'on' THEN
    PERFORM "SYS".ora_error(1732, 'data manipulation operation not legal on this view');
  END IF;
  RETURN NULL;
END $fn$;

-- The masters a query reads: the relations a probe view over it depends on.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_masters(p_owner text, p_server_query text) RETURNS oid[]
LANGUAGE plpgsql AS $fn$
DECLARE
  found oid[];
BEGIN
  IF to_regclass('pg_temp.vz_mview_probe') IS NOT NULL THEN
    DROP VIEW pg_temp.vz_mview_probe;
  END IF;
  PERFORM "SYS".ora_mview_run_as_owner(p_owner, 'CREATE TEMP VIEW vz_mview_probe AS ' || p_server_query);
  SELECT coalesce(array_agg(DISTINCT d.refobjid ORDER BY d.refobjid), '{}') INTO found
    FROM pg_depend d JOIN pg_rewrite w ON w.oid = d.objid JOIN pg_class c ON c.oid = d.refobjid
   WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
     AND w.ev_class = 'pg_temp.vz_mview_probe'::regclass AND d.refobjid <> w.ev_class
     AND c.relkind IN ('r', 'p', 'v', 'm', 'f');
  DROP VIEW pg_temp.vz_mview_probe;
  RETURN found;
END $fn$;

CREATE OR REPLACE FUNCTION "SYS".ora_mview_has_log(rel oid) RETURNS boolean
LANGUAGE sql STABLE AS $fn$
  SELECT EXISTS (SELECT FROM "SYS".sandbox_mview_logs l JOIN pg_namespace n ON n.nspname = l.log_owner
                   JOIN pg_class c ON c.relnamespace = n.oid AND c.relname = l.master WHERE c.oid = rel)
$fn$;

-- The first master without a log, as "OWNER"."TABLE"; NULL when every one has one.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_master_without_log(masters oid[]) RETURNS text
LANGUAGE sql STABLE AS $fn$
  SELECT format('"%s"."%s"', n.nspname, c.relname) FROM unnest(masters) m(rel)
    JOIN pg_class c ON c.oid = m.rel JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE NOT "SYS".ora_mview_has_log(m.rel) ORDER BY c.relname LIMIT 1
$fn$;

-- REFRESH FAST as a view is made or altered: every master needs a log, and
-- the query must be simple.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_check_fast(masters oid[], complex boolean) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
  missing text := "SYS".ora_mview_master_without_log(masters);
BEGIN
  IF missing IS NOT NULL THEN
    PERFORM "SYS".ora_error(23413, format('table %s does not have a materialized view log', missing));
  END IF;
  IF complex THEN
    PERFORM "SYS".ora_error(12015, 'cannot create a fast refresh materialized view from a complex query');
  END IF;
END $fn$;

CREATE OR REPLACE FUNCTION "SYS".ora_mview_oid(p_owner text, p_name text) RETURNS oid
LANGUAGE sql STABLE AS $fn$
  SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = p_owner AND c.relname = p_name AND c.relkind = 'r'
$fn$;

-- One refresh. p_kind: 'C' complete, 'F' fast, '?' force, NULL the view's own
-- method; 'I' the first filling of a view built immediately, whatever its method.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_refresh_one(p_owner text, p_name text, p_kind text) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
  m "SYS".sandbox_mviews;
  kind text := upper(p_kind);
  cols text;
  fast_ok boolean;
BEGIN
  SELECT * INTO m FROM "SYS".sandbox_mviews v WHERE v.owner = p_owner AND v.mview_name = p_name;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(12003, format('materialized view "%s"."%s" does not exist', p_owner, p_name));
  END IF;
  IF kind = 'I' THEN
    kind := 'C';
  ELSIF m.refresh_method = 'NEVER' THEN
    PERFORM "SYS".ora_error(23538, format('cannot explicitly refresh a NEVER REFRESH materialized view ("%s")', p_name));
  END IF;
  IF kind IS NULL OR kind = '' THEN
    kind := CASE m.refresh_method WHEN 'FAST' THEN 'F' WHEN 'COMPLETE' THEN 'C' ELSE '?' END;
  ELSIF kind IN ('A', 'P') THEN
    kind := 'C';
  ELSIF kind NOT IN ('C', 'F', '?') THEN
    PERFORM "SYS".ora_error(6502, format('PL/SQL: numeric or value error: invalid refresh method ''%s''', p_kind));
  END IF;
  fast_ok := NOT m.complex AND "SYS".ora_mview_master_without_log(m.masters) IS NULL;
  IF kind = 'F' AND NOT fast_ok THEN
    PERFORM "SYS".ora_error(12004, format('REFRESH FAST cannot be used for materialized view "%s"."%s"', p_owner, p_name));
  END IF;
  IF kind = '?' THEN
    kind := CASE WHEN fast_ok THEN 'F' ELSE 'C' END;
  END IF;
  SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum) INTO cols
    FROM pg_attribute a WHERE a.attrelid = "SYS".ora_mview_oid(p_owner, p_name)
     AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'ROWID';
  PERFORM set_config('vz.mview_refresh', 'on', true);
  BEGIN
    EXECUTE format('DELETE FROM %I.%I', p_owner, p_name);
    PERFORM "SYS".ora_mview_run_as_owner(p_owner,
      format('INSERT INTO %I.%I (%s) SELECT %s FROM (%s) q', p_owner, p_name, cols, cols, m.server_query));
  EXCEPTION WHEN OTHERS THEN
    PERFORM set_config('vz.mview_refresh', 'off', true);
    RAISE;
  END;
  PERFORM set_config('vz.mview_refresh', 'off', true);
  UPDATE "SYS".sandbox_mviews v
     SET last_refresh_type = CASE kind WHEN 'F' THEN 'FAST' ELSE 'COMPLETE' END,
         last_refresh_date = localtimestamp(0)
   WHERE v.owner = p_owner AND v.mview_name = p_name;
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_mview_refresh_one(text, text, text) TO PUBLIC;

-- ON COMMIT: once per transaction and view, when the commit runs the
-- deferred triggers of its masters.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_on_commit() RETURNS trigger
LANGUAGE plpgsql AS $fn$
DECLARE
  flag text := format('vz.mview_commit_%s', md5(TG_ARGV[0] || '.' || TG_ARGV[1]));
BEGIN
  IF coalesce(current_setting(flag, true), '') = txid_current()::text THEN
    RETURN NULL;
  END IF;
  PERFORM set_config(flag, txid_current()::text, true);
  PERFORM "SYS".ora_mview_refresh_one(TG_ARGV[0], TG_ARGV[1], 'C');
  RETURN NULL;
END $fn$;

-- The commit triggers of a view on its masters: made for ON COMMIT, dropped otherwise.
CREATE OR REPLACE FUNCTION "SYS".ora_mview_commit_triggers(p_owner text, p_name text, make boolean) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
  m "SYS".sandbox_mviews;
  rel oid;
  trg text := '$UPD$MV$' || "SYS".ora_mview_oid(p_owner, p_name);
BEGIN
  SELECT * INTO m FROM "SYS".sandbox_mviews v WHERE v.owner = p_owner AND v.mview_name = p_name;
  FOREACH rel IN ARRAY m.masters LOOP
    CONTINUE WHEN NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = rel AND c.relkind IN ('r', 'p'));
    IF EXISTS (SELECT FROM pg_trigger g WHERE g.tgrelid = rel AND g.tgname = trg) THEN
      EXECUTE format('DROP TRIGGER %I ON %s', trg, rel::regclass);
    END IF;
    IF make THEN
      EXECUTE format('CREATE CONSTRAINT TRIGGER %I AFTER INSERT OR UPDATE OR DELETE ON %s '
                     'DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "SYS".ora_mview_on_commit(%L, %L)',
                     trg, rel::regclass, p_owner, p_name);
    END IF;
  END LOOP;
END $fn$;

-- CREATE MATERIALIZED VIEW. d: build, method, mode, with, start_with (a
-- server expression), next, updatable, rewrite, master_rbs, use_no_index,
-- complex; storage: what the segment clauses gave, or NULL.
CREATE OR REPLACE FUNCTION "SYS".ora_create_mview(p_owner text, p_name text, d jsonb, p_query text,
                                                  p_server_query text, p_storage jsonb,
                                                  p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
  masters oid[];
  rel oid;
  start_at timestamp(0);
BEGIN
  IF EXISTS (SELECT FROM "SYS".sandbox_mviews v WHERE v.owner = own AND v.mview_name = p_name)
     OR EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                 WHERE n.nspname = own AND c.relname = p_name) THEN
    PERFORM "SYS".ora_error(955, 'name is already used by an existing object');
  END IF;
  masters := "SYS".ora_mview_masters(own, p_server_query);
  IF d->>'method' = 'FAST' THEN
    PERFORM "SYS".ora_mview_check_fast(masters, coalesce((d->>'complex')::boolean, false));
  END IF;
  IF d->>'start_with' IS NOT NULL THEN
    EXECUTE format('SELECT (%s)::timestamp(0)', d->>'start_with') INTO start_at;
  END IF;
  PERFORM "SYS".ora_mview_run_as_owner(own, format('CREATE TABLE %I.%I AS SELECT * FROM (%s) q WITH NO DATA',
                                                   own, p_name, p_server_query));
  -- A query of a whole table brings the master's row identity along: the
  -- view's rows have their own.
  IF EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = "SYS".ora_mview_oid(own, p_name)
                AND a.attname = 'ROWID' AND NOT a.attisdropped) THEN
    EXECUTE format('ALTER TABLE %I.%I DROP COLUMN "ROWID"', own, p_name);
  END IF;
  EXECUTE format('ALTER TABLE %I.%I ADD COLUMN "ROWID" "SYS"."ROWID" UNIQUE', own, p_name);
  rel := "SYS".ora_mview_oid(own, p_name);
  IF p_storage IS NOT NULL THEN
    PERFORM "SYS".ora_keep_storage(rel, p_storage);
  END IF;
  INSERT INTO "SYS".sandbox_mviews (owner, mview_name, query, server_query, masters, complex, build_mode,
                                    refresh_method, refresh_mode, with_kind, start_with, next, updatable,
                                    rewrite_enabled, master_rollback_seg, use_no_index)
    VALUES (own, p_name, p_query, p_server_query, masters, coalesce((d->>'complex')::boolean, false),
            coalesce(d->>'build', 'IMMEDIATE'), coalesce(d->>'method', 'FORCE'), coalesce(d->>'mode', 'DEMAND'),
            coalesce(d->>'with', 'PRIMARY KEY'), start_at, d->>'next',
            coalesce((d->>'updatable')::boolean, false), coalesce((d->>'rewrite')::boolean, false),
            d->>'master_rbs', coalesce((d->>'use_no_index')::boolean, false));
  IF NOT coalesce((d->>'updatable')::boolean, false) THEN
    EXECUTE format('CREATE TRIGGER "$UPD$MV$GUARD" BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON %I.%I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION "SYS".ora_mview_guard()', own, p_name);
  END IF;
  IF coalesce(d->>'build', 'IMMEDIATE') = 'IMMEDIATE' THEN
    PERFORM "SYS".ora_mview_refresh_one(own, p_name, 'I');
  END IF;
  IF d->>'mode' = 'COMMIT' THEN
    PERFORM "SYS".ora_mview_commit_triggers(own, p_name, true);
  END IF;
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_create_mview(text, text, jsonb, text, text, jsonb, text) TO PUBLIC;

-- ALTER MATERIALIZED VIEW: d holds only what the statement gave.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_mview(p_owner text, p_name text, d jsonb, p_storage jsonb,
                                                 p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
  m "SYS".sandbox_mviews;
  start_at timestamp(0);
BEGIN
  SELECT * INTO m FROM "SYS".sandbox_mviews v WHERE v.owner = own AND v.mview_name = p_name;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(12003, format('materialized view "%s"."%s" does not exist', own, p_name));
  END IF;
  IF d->>'method' = 'FAST' THEN
    PERFORM "SYS".ora_mview_check_fast(m.masters, m.complex);
  END IF;
  IF d ? 'start_with' THEN
    EXECUTE format('SELECT (%s)::timestamp(0)', d->>'start_with') INTO start_at;
  END IF;
  IF p_storage IS NOT NULL THEN
    PERFORM "SYS".ora_keep_storage("SYS".ora_mview_oid(own, p_name), p_storage);
  END IF;
  UPDATE "SYS".sandbox_mviews v
     SET refresh_method = coalesce(d->>'method', CASE WHEN v.refresh_method = 'NEVER' AND d ? 'mode' THEN 'FORCE'
                                                      ELSE v.refresh_method END),
         refresh_mode = coalesce(d->>'mode', CASE WHEN v.refresh_mode = 'NEVER' AND d ? 'method' THEN 'DEMAND'
                                                  ELSE v.refresh_mode END),
         with_kind = coalesce(d->>'with', v.with_kind),
         start_with = CASE WHEN d ? 'start_with' THEN start_at ELSE v.start_with END,
         next = CASE WHEN d ? 'next' THEN d->>'next' ELSE v.next END,
         rewrite_enabled = coalesce((d->>'rewrite')::boolean, v.rewrite_enabled),
         master_rollback_seg = coalesce(d->>'master_rbs', v.master_rollback_seg)
   WHERE v.owner = own AND v.mview_name = p_name
  RETURNING * INTO m;
  PERFORM "SYS".ora_mview_commit_triggers(own, p_name, m.refresh_mode = 'COMMIT');
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_alter_mview(text, text, jsonb, jsonb, text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_drop_mview(p_owner text, p_name text, preserve boolean,
                                                p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_mviews v WHERE v.owner = own AND v.mview_name = p_name) THEN
    PERFORM "SYS".ora_error(12003, format('materialized view "%s"."%s" does not exist', own, p_name));
  END IF;
  PERFORM "SYS".ora_mview_commit_triggers(own, p_name, false);
  DELETE FROM "SYS".sandbox_mviews v WHERE v.owner = own AND v.mview_name = p_name;
  IF preserve THEN
    EXECUTE format('DROP TRIGGER IF EXISTS "$UPD$MV$GUARD" ON %I.%I', own, p_name);
  ELSE
    EXECUTE format('DROP TABLE %I.%I', own, p_name);
  END IF;
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_drop_mview(text, text, boolean, text) TO PUBLIC;

-- DBMS_MVIEW.REFRESH and its older name: every view of the comma-separated
-- list, with the method letter at the same place in `method` (F fast,
-- C or A complete, ? force; none: the view's own method).
CREATE OR REPLACE FUNCTION "SYS".ora_mview_refresh_list(list text, method text) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
  item text;
  parts text[];
  own text;
  nm text;
  i int := 0;
BEGIN
  IF list IS NULL OR btrim(list) = '' THEN
    PERFORM "SYS".ora_error(12003, 'materialized view "" does not exist');
  END IF;
  FOREACH item IN ARRAY regexp_split_to_array(list, ',') LOOP
    i := i + 1;
    parts := regexp_match(btrim(item), '^(?:("(?:[^"]|"")+"|[^".]+)\.)?("(?:[^"]|"")+"|[^".]+)$');
    IF parts IS NULL THEN
      PERFORM "SYS".ora_error(12003, format('materialized view "%s" does not exist', btrim(item)));
    END IF;
    own := CASE WHEN parts[1] IS NULL THEN current_schema()
                WHEN left(parts[1], 1) = '"' THEN replace(substr(parts[1], 2, length(parts[1]) - 2), '""', '"')
                ELSE upper(btrim(parts[1])) END;
    nm := CASE WHEN left(parts[2], 1) = '"' THEN replace(substr(parts[2], 2, length(parts[2]) - 2), '""', '"')
               ELSE upper(btrim(parts[2])) END;
    PERFORM "SYS".ora_mview_refresh_one(own, nm, nullif(substr(coalesce(method, ''), i, 1), ''));
  END LOOP;
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_mview_refresh_list(text, text) TO PUBLIC;

CREATE SCHEMA IF NOT EXISTS dbms_mview AUTHORIZATION "SYS";
CREATE SCHEMA IF NOT EXISTS dbms_snapshot AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_mview, dbms_snapshot TO PUBLIC;
DO $fn$
DECLARE
  pkg text;
BEGIN
  FOREACH pkg IN ARRAY ARRAY['dbms_mview', 'dbms_snapshot'] LOOP
    -- Parameters by their Oracle names, as named notation writes them.
    EXECUTE format('DROP FUNCTION IF EXISTS %I.refresh(text, text, text, boolean, boolean, numeric, numeric, '
                   'numeric, boolean, boolean)', pkg);
    EXECUTE format($f$
      CREATE FUNCTION %I.refresh("LIST" text, "METHOD" text DEFAULT NULL, "ROLLBACK_SEG" text DEFAULT NULL,
                                 "PUSH_DEFERRED_RPC" boolean DEFAULT true,
                                 "REFRESH_AFTER_ERRORS" boolean DEFAULT false,
                                 "PURGE_OPTION" numeric DEFAULT 1, "PARALLELISM" numeric DEFAULT 0,
                                 "HEAP_SIZE" numeric DEFAULT 0, "ATOMIC_REFRESH" boolean DEFAULT true,
                                 "NESTED" boolean DEFAULT false)
      RETURNS void LANGUAGE sql AS 'SELECT "SYS".ora_mview_refresh_list("LIST", "METHOD")'$f$, pkg);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %I.refresh(text, text, text, boolean, boolean, numeric, numeric, '
                   'numeric, boolean, boolean) TO PUBLIC', pkg);
  END LOOP;
END $fn$;

-- CREATE MATERIALIZED VIEW LOG ON master. d: rowid, primary_key, object_id,
-- sequence (booleans), columns (array), new_values.
CREATE OR REPLACE FUNCTION "SYS".ora_create_mview_log(p_owner text, p_master text, d jsonb, p_storage jsonb,
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
  master oid := "SYS".ora_table_oid(coalesce(p_owner, p_schema), p_master);
  log_name text := 'MLOG$_' || left(p_master, 20);
  pk boolean := coalesce((d->>'primary_key')::boolean, false);
  cols text[];
  pk_cols text[];
  col text;
  select_list text;
BEGIN
  IF master IS NULL THEN
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  IF EXISTS (SELECT FROM "SYS".sandbox_mview_logs l WHERE l.log_owner = own AND l.master = p_master) THEN
    PERFORM "SYS".ora_error(12000, format('a materialized view log already exists on table ''%s''', p_master));
  END IF;
  -- Without ROWID and OBJECT ID the log records the primary key.
  IF NOT coalesce((d->>'rowid')::boolean, false) AND NOT coalesce((d->>'object_id')::boolean, false) THEN
    pk := true;
  END IF;
  SELECT coalesce(array_agg(a.attname::text ORDER BY array_position(k.conkey, a.attnum)), '{}') INTO pk_cols
    FROM pg_constraint k JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
   WHERE k.conrelid = master AND k.contype = 'p';
  IF pk AND cardinality(pk_cols) = 0 THEN
    PERFORM "SYS".ora_error(12014, format('table ''%s'' does not contain a primary key constraint', p_master));
  END IF;
  cols := ARRAY(SELECT jsonb_array_elements_text(coalesce(d->'columns', '[]')));
  FOREACH col IN ARRAY cols LOOP
    IF NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = master AND a.attname = col AND NOT a.attisdropped) THEN
      PERFORM "SYS".ora_error(904, format('"%s": invalid identifier', col));
    END IF;
    IF col = ANY (pk_cols) THEN
      PERFORM "SYS".ora_error(12026, format('invalid filter column detected'));
    END IF;
  END LOOP;
  SELECT string_agg(format('%I', c), ', ') INTO select_list
    FROM (SELECT DISTINCT unnest(CASE WHEN pk THEN pk_cols ELSE '{}' END || cols) AS c) x;
  EXECUTE format('CREATE TABLE %I.%I AS SELECT %s FROM %I.%I WITH NO DATA', own, log_name,
                 coalesce(select_list || ', ', '') || 'NULL::varchar(255) AS "M_ROW$$"', own, p_master);
  IF NOT coalesce((d->>'rowid')::boolean, false) THEN
    EXECUTE format('ALTER TABLE %I.%I DROP COLUMN "M_ROW$$"', own, log_name);
  END IF;
  -- (the row identity every table made by a query gets, ctas_rowids.sql,
  -- comes again after the log's own columns)
  EXECUTE format('ALTER TABLE %I.%I DROP COLUMN IF EXISTS "ROWID"', own, log_name);
  IF coalesce((d->>'sequence')::boolean, false) THEN
    EXECUTE format('ALTER TABLE %I.%I ADD COLUMN "SEQUENCE$$" numeric', own, log_name);
  END IF;
  EXECUTE format('ALTER TABLE %I.%I ADD COLUMN "SNAPTIME$$" oracle.date, ADD COLUMN "DMLTYPE$$" varchar(1), '
                 'ADD COLUMN "OLD_NEW$$" varchar(1), ADD COLUMN "CHANGE_VECTOR$$" bytea, ADD COLUMN "XID$$" numeric, '
                 'ADD COLUMN "ROWID" "SYS"."ROWID" UNIQUE', own, log_name);
  IF p_storage IS NOT NULL THEN
    PERFORM "SYS".ora_keep_storage("SYS".ora_table_oid(own, log_name), p_storage);
  END IF;
  INSERT INTO "SYS".sandbox_mview_logs (log_owner, master, log_table, rowids, primary_key, object_id, sequence,
                                        filter_columns, include_new_values)
    VALUES (own, p_master, log_name, coalesce((d->>'rowid')::boolean, false), pk,
            coalesce((d->>'object_id')::boolean, false), coalesce((d->>'sequence')::boolean, false), cols,
            coalesce((d->>'new_values')::boolean, false));
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_create_mview_log(text, text, jsonb, jsonb, text) TO PUBLIC;

-- ALTER MATERIALIZED VIEW LOG ON master ADD ...: what the log records only grows.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_mview_log(p_owner text, p_master text, d jsonb, p_storage jsonb,
                                                     p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
  master oid := "SYS".ora_table_oid(coalesce(p_owner, p_schema), p_master);
  l "SYS".sandbox_mview_logs;
  col text;
  pk_cols text[];
BEGIN
  SELECT * INTO l FROM "SYS".sandbox_mview_logs x WHERE x.log_owner = own AND x.master = p_master;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(12002, format('there is no materialized view log on table "%s"."%s"', own, p_master));
  END IF;
  SELECT coalesce(array_agg(a.attname::text), '{}') INTO pk_cols
    FROM pg_constraint k JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
   WHERE k.conrelid = master AND k.contype = 'p';
  IF coalesce((d->>'primary_key')::boolean, false) AND NOT l.primary_key THEN
    IF cardinality(pk_cols) = 0 THEN
      PERFORM "SYS".ora_error(12014, format('table ''%s'' does not contain a primary key constraint', p_master));
    END IF;
    FOREACH col IN ARRAY pk_cols LOOP
      IF NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = "SYS".ora_table_oid(own, l.log_table)
                        AND a.attname = col AND NOT a.attisdropped) THEN
        EXECUTE format('ALTER TABLE %I.%I ADD COLUMN %I %s', own, l.log_table, col,
                       (SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a
                         WHERE a.attrelid = master AND a.attname = col));
      END IF;
    END LOOP;
  END IF;
  IF coalesce((d->>'rowid')::boolean, false) AND NOT l.rowids THEN
    EXECUTE format('ALTER TABLE %I.%I ADD COLUMN "M_ROW$$" varchar(255)', own, l.log_table);
  END IF;
  IF coalesce((d->>'sequence')::boolean, false) AND NOT l.sequence THEN
    EXECUTE format('ALTER TABLE %I.%I ADD COLUMN "SEQUENCE$$" numeric', own, l.log_table);
  END IF;
  FOR col IN SELECT jsonb_array_elements_text(coalesce(d->'columns', '[]')) LOOP
    IF NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = master AND a.attname = col AND NOT a.attisdropped) THEN
      PERFORM "SYS".ora_error(904, format('"%s": invalid identifier', col));
    END IF;
    IF col = ANY (l.filter_columns) THEN
      PERFORM "SYS".ora_error(12027, 'duplicate filter column');
    END IF;
    IF col = ANY (pk_cols) THEN
      PERFORM "SYS".ora_error(12026, 'invalid filter column detected');
    END IF;
    EXECUTE format('ALTER TABLE %I.%I ADD COLUMN %I %s', own, l.log_table, col,
                   (SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a
                     WHERE a.attrelid = master AND a.attname = col));
    l.filter_columns := l.filter_columns || col;
  END LOOP;
  IF p_storage IS NOT NULL THEN
    PERFORM "SYS".ora_keep_storage("SYS".ora_table_oid(own, l.log_table), p_storage);
  END IF;
  UPDATE "SYS".sandbox_mview_logs x
     SET rowids = x.rowids OR coalesce((d->>'rowid')::boolean, false),
         primary_key = x.primary_key OR coalesce((d->>'primary_key')::boolean, false),
         object_id = x.object_id OR coalesce((d->>'object_id')::boolean, false),
         sequence = x.sequence OR coalesce((d->>'sequence')::boolean, false),
         filter_columns = l.filter_columns,
         include_new_values = coalesce((d->>'new_values')::boolean, x.include_new_values)
   WHERE x.log_owner = own AND x.master = p_master;
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_alter_mview_log(text, text, jsonb, jsonb, text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_drop_mview_log(p_owner text, p_master text,
                                                    p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  own text := coalesce(p_owner, p_schema);
  l "SYS".sandbox_mview_logs;
BEGIN
  SELECT * INTO l FROM "SYS".sandbox_mview_logs x WHERE x.log_owner = own AND x.master = p_master;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(12002, format('there is no materialized view log on table "%s"."%s"', own, p_master));
  END IF;
  DELETE FROM "SYS".sandbox_mview_logs x WHERE x.log_owner = own AND x.master = p_master;
  EXECUTE format('DROP TABLE IF EXISTS %I.%I', own, l.log_table);
END $fn$;
GRANT EXECUTE ON FUNCTION "SYS".ora_drop_mview_log(text, text, text) TO PUBLIC;

-- Dropping the container or a master drops what describes them.
CREATE OR REPLACE FUNCTION "SYS".forget_mviews() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $fn$
BEGIN
  DELETE FROM "SYS".sandbox_mviews v USING pg_event_trigger_dropped_objects() o
   WHERE o.object_type = 'table' AND v.owner = o.schema_name AND v.mview_name = o.object_name;
  DELETE FROM "SYS".sandbox_mview_logs l USING pg_event_trigger_dropped_objects() o
   WHERE o.object_type = 'table' AND l.log_owner = o.schema_name
     AND (l.master = o.object_name OR l.log_table = o.object_name);
END $fn$;
DROP EVENT TRIGGER IF EXISTS sandbox_forget_mviews;
RESET ROLE;
CREATE EVENT TRIGGER sandbox_forget_mviews ON sql_drop EXECUTE FUNCTION "SYS".forget_mviews();
SET ROLE "SYS";

DROP VIEW IF EXISTS "SYS"."DBA_MVIEWS", "SYS"."ALL_MVIEWS", "SYS"."USER_MVIEWS", "SYS"."MVIEWS$";
CREATE VIEW "SYS"."MVIEWS$" AS
  SELECT v.owner::varchar(128) AS "OWNER", v.mview_name::varchar(128) AS "MVIEW_NAME",
         v.mview_name::varchar(128) AS "CONTAINER_NAME", v.query::text AS "QUERY",
         length(v.query)::numeric AS "QUERY_LEN", CASE WHEN v.updatable THEN 'Y' ELSE 'N' END::varchar(1) AS "UPDATABLE",
         CASE WHEN v.updatable THEN 'USLOG$_' || v.mview_name END::varchar(128) AS "UPDATE_LOG",
         v.master_rollback_seg::varchar(128) AS "MASTER_ROLLBACK_SEG", NULL::varchar(128) AS "MASTER_LINK",
         CASE WHEN v.rewrite_enabled THEN 'Y' ELSE 'N' END::varchar(1) AS "REWRITE_ENABLED",
         CASE WHEN v.complex THEN 'GENERAL' ELSE 'TEXTMATCH' END::varchar(9) AS "REWRITE_CAPABILITY",
         v.refresh_mode::varchar(6) AS "REFRESH_MODE", v.refresh_method::varchar(8) AS "REFRESH_METHOD",
         v.build_mode::varchar(9) AS "BUILD_MODE",
         CASE WHEN v.complex THEN 'NO' ELSE 'DML' END::varchar(18) AS "FAST_REFRESHABLE",
         v.last_refresh_type::varchar(8) AS "LAST_REFRESH_TYPE", v.last_refresh_date::oracle.date AS "LAST_REFRESH_DATE",
         CASE WHEN v.last_refresh_date IS NULL THEN 'UNUSABLE' ELSE 'FRESH' END::varchar(19) AS "STALENESS",
         'NA'::varchar(19) AS "AFTER_FAST_REFRESH", 'N'::varchar(1) AS "UNKNOWN_PREBUILT",
         'N'::varchar(1) AS "UNKNOWN_PLSQL_FUNC", 'N'::varchar(1) AS "UNKNOWN_EXTERNAL_TABLE",
         'N'::varchar(1) AS "UNKNOWN_CONSIDER_FRESH", 'N'::varchar(1) AS "UNKNOWN_IMPORT",
         'N'::varchar(1) AS "UNKNOWN_TRUSTED_FD", 'VALID'::varchar(19) AS "COMPILE_STATE",
         CASE WHEN v.use_no_index THEN 'Y' ELSE 'N' END::varchar(1) AS "USE_NO_INDEX",
         v.owner::text AS "OWNER$", v.owner = current_user OR "SYS".is_dba()
           OR has_table_privilege(c.oid, 'SELECT') AS "VISIBLE$"
    FROM "SYS".sandbox_mviews v JOIN pg_namespace n ON n.nspname = v.owner
    JOIN pg_class c ON c.relnamespace = n.oid AND c.relname = v.mview_name;

CREATE OR REPLACE VIEW "SYS"."SNAPSHOTS$" AS
  SELECT m."OWNER", m."MVIEW_NAME"::varchar(128) AS "NAME", m."MVIEW_NAME"::varchar(128) AS "TABLE_NAME",
         NULL::varchar(128) AS "MASTER_VIEW", mo.nspname::varchar(128) AS "MASTER_OWNER",
         mc.relname::varchar(128) AS "MASTER", NULL::varchar(128) AS "MASTER_LINK",
         CASE WHEN v.complex THEN 'NO' ELSE 'YES' END::varchar(3) AS "CAN_USE_LOG", m."UPDATABLE"::varchar(3),
         CASE WHEN v.complex THEN 'COMPLEX' ELSE v.with_kind END::varchar(12) AS "REFRESH_METHOD",
         v.last_refresh_date::oracle.date AS "LAST_REFRESH", 0::numeric AS "ERROR",
         'REGENERATE'::varchar(10) AS "FR_OPERATIONS", 'REGENERATE'::varchar(10) AS "CR_OPERATIONS",
         v.refresh_method::varchar(8) AS "TYPE", v.next::varchar(200) AS "NEXT",
         v.start_with::oracle.date AS "START_WITH", NULL::numeric AS "REFRESH_GROUP",
         NULL::varchar(19) AS "UPDATE_TRIG", m."UPDATE_LOG", v.query::text AS "QUERY",
         v.master_rollback_seg::varchar(128) AS "MASTER_ROLLBACK_SEG",
         CASE WHEN v.last_refresh_date IS NULL THEN 'UNUSABLE' ELSE 'VALID' END::varchar(7) AS "STATUS",
         v.refresh_mode::varchar(8) AS "REFRESH_MODE", 'NO'::varchar(3) AS "PREBUILT",
         m."OWNER$", m."VISIBLE$"
    FROM "SYS"."MVIEWS$" m JOIN "SYS".sandbox_mviews v ON v.owner = m."OWNER" AND v.mview_name = m."MVIEW_NAME"
    LEFT JOIN pg_class mc ON mc.oid = v.masters[1] LEFT JOIN pg_namespace mo ON mo.oid = mc.relnamespace;

DROP VIEW IF EXISTS "SYS"."DBA_MVIEW_LOGS", "SYS"."ALL_MVIEW_LOGS", "SYS"."USER_MVIEW_LOGS", "SYS"."MVIEW_LOGS$";
CREATE VIEW "SYS"."MVIEW_LOGS$" AS
  SELECT l.log_owner::varchar(128) AS "LOG_OWNER", l.master::varchar(128) AS "MASTER",
         l.log_table::varchar(128) AS "LOG_TABLE", NULL::varchar(128) AS "LOG_TRIGGER",
         CASE WHEN l.rowids THEN 'YES' ELSE 'NO' END::varchar(3) AS "ROWIDS",
         CASE WHEN l.primary_key THEN 'YES' ELSE 'NO' END::varchar(3) AS "PRIMARY_KEY",
         CASE WHEN l.object_id THEN 'YES' ELSE 'NO' END::varchar(3) AS "OBJECT_ID",
         CASE WHEN cardinality(l.filter_columns) > 0 THEN 'YES' ELSE 'NO' END::varchar(3) AS "FILTER_COLUMNS",
         CASE WHEN l.sequence THEN 'YES' ELSE 'NO' END::varchar(3) AS "SEQUENCE",
         CASE WHEN l.include_new_values THEN 'YES' ELSE 'NO' END::varchar(3) AS "INCLUDE_NEW_VALUES",
         l.log_owner::text AS "OWNER$", l.log_owner = current_user OR "SYS".is_dba() AS "VISIBLE$"
    FROM "SYS".sandbox_mview_logs l;

SELECT "SYS".ora_publish_views('MVIEWS', 'OWNER');
SELECT "SYS".ora_publish_views('SNAPSHOTS', 'OWNER');
SELECT "SYS".ora_publish_views('MVIEW_LOGS', 'LOG_OWNER');

-- Oracle keeps no rollback segments under automatic undo but one: the system's.
CREATE OR REPLACE VIEW "SYS"."DBA_ROLLBACK_SEGS" AS
  SELECT 'SYSTEM'::varchar(30) AS "SEGMENT_NAME", 'SYS'::varchar(6) AS "OWNER",
         'SYSTEM'::varchar(30) AS "TABLESPACE_NAME", 0::numeric AS "SEGMENT_ID", 1::numeric AS "FILE_ID",
         'ONLINE'::varchar(16) AS "STATUS";
GRANT SELECT ON "SYS"."DBA_ROLLBACK_SEGS" TO "DBA";
RESET ROLE;
