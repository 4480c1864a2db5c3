-- Server helpers for the statement rewrites of the translator (query blocks,
-- transactions, DDL): installed after personality.sql.

-- Raises an Oracle error from inside a statement, e.g. when a rewritten query
-- finds what Oracle refuses at run time. Volatile, so the planner never skips it.
CREATE OR REPLACE FUNCTION "SYS".ora_raise(code int, message text) RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-%: %', lpad(code::text, 5, '0'), message USING ERRCODE = 'P0001';
END $$;

-- CHAR(n) values keep their blanks under SUBSTR as they do under || (see
-- personality.sql): the server's text conversion of bpchar drops them.
CREATE OR REPLACE FUNCTION "SYS".substr(str bpchar, start numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".substr(concat(str), start) $$;
CREATE OR REPLACE FUNCTION "SYS".substr(str bpchar, start numeric, len numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".substr(concat(str), start, len) $$;

-- INTEGER, INT and SMALLINT are NUMBER(38) to Oracle, but its dictionary
-- shows them with no precision: a domain of their own keeps them apart from
-- a written NUMBER(38).
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                  WHERE n.nspname = 'SYS' AND t.typname = 'INTEGER') THEN
    CREATE DOMAIN "SYS"."INTEGER" AS numeric(38,0);
  END IF;
END $$;

-- The row identity stays the last column, so that a positional INSERT still
-- fills the columns the user sees after ALTER TABLE ... ADD: the column is
-- rebuilt at the end with the same values. Where a view depends on it the
-- table stays as it is (positional INSERTs then fail instead of going astray).
CREATE OR REPLACE FUNCTION "SYS".keep_rowid_last() RETURNS event_trigger
LANGUAGE plpgsql AS $$
DECLARE
  cmd record;
  last_col int;
  rid int;
  duration text;
  names name[];
  modes text[];
  k int;
  switch text;
  was_unique boolean;
BEGIN
  FOR cmd IN SELECT objid FROM pg_event_trigger_ddl_commands()
              WHERE command_tag = 'ALTER TABLE' AND object_type = 'table' LOOP
    SELECT max(attnum), max(attnum) FILTER (WHERE attname = 'ROWID' AND atttypid = '"SYS"."ROWID"'::regtype)
      INTO last_col, rid
      FROM pg_attribute WHERE attrelid = cmd.objid AND attnum > 0 AND NOT attisdropped;
    IF rid IS NOT NULL AND rid < last_col THEN
      -- A partitioned table's row identity has no unique index of its own
      -- (the server builds one only over the partition key): it is rebuilt
      -- as it was.
      SELECT EXISTS (SELECT FROM pg_index i WHERE i.indrelid = cmd.objid AND i.indisunique AND i.indnatts = 1
                                             AND i.indkey[0] = rid)
        INTO was_unique;
      BEGIN
        EXECUTE format('ALTER TABLE %s RENAME COLUMN "ROWID" TO "ROWID$OLD"', cmd.objid::regclass);
        -- A global temporary table's row security reads the ROWID: it is
        -- set aside while every session's rows move (catalog_objects.sql).
        SELECT k.details->>'duration' INTO duration FROM "SYS".sandbox_kinds k WHERE k.obj = cmd.objid;
        IF duration IS NOT NULL THEN
          EXECUTE format('DROP POLICY IF EXISTS "GTT$ROWS" ON %s', cmd.objid::regclass);
          EXECUTE format('ALTER TABLE %s NO FORCE ROW LEVEL SECURITY, DISABLE ROW LEVEL SECURITY',
                         cmd.objid::regclass);
        END IF;
        EXECUTE format('ALTER TABLE %s ADD COLUMN "ROWID" "SYS"."ROWID"', cmd.objid::regclass);
        -- Moving the values changes no row: the table's own triggers stay
        -- out of it (they would fire as for an UPDATE of every row), and
        -- switching them is no change their units depend on.
        switch := coalesce(current_setting('vz_plsql.trigger_switch', true), '');
        PERFORM set_config('vz_plsql.trigger_switch', 'on', true);
        SELECT coalesce(array_agg(tgname), '{}'), coalesce(array_agg(tgenabled::text), '{}') INTO names, modes
          FROM pg_trigger WHERE tgrelid = cmd.objid AND NOT tgisinternal AND tgenabled <> 'D';
        FOR k IN 1 .. cardinality(names) LOOP
          EXECUTE format('ALTER TABLE %s DISABLE TRIGGER %I', cmd.objid::regclass, names[k]);
        END LOOP;
        EXECUTE format('UPDATE %s SET "ROWID" = "ROWID$OLD"', cmd.objid::regclass);
        FOR k IN 1 .. cardinality(names) LOOP
          EXECUTE format('ALTER TABLE %s ENABLE %s TRIGGER %I', cmd.objid::regclass,
                         CASE modes[k] WHEN 'A' THEN 'ALWAYS' WHEN 'R' THEN 'REPLICA' ELSE '' END, names[k]);
        END LOOP;
        PERFORM set_config('vz_plsql.trigger_switch', switch, true);
        EXECUTE format('ALTER TABLE %s DROP COLUMN "ROWID$OLD"', cmd.objid::regclass);
        IF was_unique THEN
          EXECUTE format('ALTER TABLE %s ADD UNIQUE ("ROWID")', cmd.objid::regclass);
        END IF;
        IF duration IS NOT NULL THEN
          PERFORM "SYS".ora_make_gtt(cmd.objid, duration);
        END IF;
      EXCEPTION WHEN dependent_objects_still_exist THEN
        NULL;
      END;
    END IF;
  END LOOP;
END $$;
DROP EVENT TRIGGER IF EXISTS sandbox_keep_rowid_last;
CREATE EVENT TRIGGER sandbox_keep_rowid_last ON ddl_command_end WHEN TAG IN ('ALTER TABLE')
  EXECUTE FUNCTION "SYS".keep_rowid_last();

-- VARCHAR2(n [BYTE]) and CHAR(n [BYTE]) hold n bytes of the database character
-- set (AL32UTF8): the column's hidden check calls this when a value has more.
CREATE OR REPLACE FUNCTION "SYS".ora_value_too_large(v text, max_bytes int, col text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v IS NULL OR octet_length(v) <= max_bytes THEN
    RETURN true;
  END IF;
  RAISE EXCEPTION 'ORA-12899: value too large for column % (actual: %, maximum: %)',
    col, octet_length(v), max_bytes USING ERRCODE = '22001';
END $$;

-- Whether a character column counts in characters (CHAR) or bytes (BYTE, the
-- default); N for an NCHAR (a server char(n) with its mark).
-- (Its body is bound at creation: the dictionary calls it per column, and a
-- SET clause would cost a configuration change on every call.)
CREATE OR REPLACE FUNCTION "SYS".ora_char_used(rel oid, col int) RETURNS text
LANGUAGE sql STABLE
RETURN coalesce((SELECT min(substr(k.conname, 5, 1)) FROM pg_catalog.pg_constraint k
                  WHERE k.conrelid = rel AND k.contype = 'c' AND k.conkey = ARRAY[col::int2]
                    AND (k.conname LIKE 'SYS$C$%' OR k.conname LIKE 'SYS$N$%')), 'B');

-- Dropping a column that a view uses leaves the view INVALID, as in Oracle,
-- instead of being refused: the view becomes a stand-in with the same
-- columns that runs its saved query on each use. While the query fails for
-- a missing column or table the view is ORA-04063; once it runs again the
-- view is VALID. Queries are saved fully qualified (search_path pg_catalog),
-- so they mean the same for every reader.
SET ROLE "SYS";
CREATE TABLE IF NOT EXISTS "SYS".sandbox_invalid_views (
  view_oid oid PRIMARY KEY,
  owner text NOT NULL,
  name text NOT NULL,
  query text NOT NULL,
  valid boolean NOT NULL DEFAULT false);
GRANT SELECT ON "SYS".sandbox_invalid_views TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_keep_view(v oid, q text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  owner_role oid;
BEGIN
  SELECT relowner INTO owner_role FROM pg_class WHERE oid = v AND relkind = 'v';
  IF owner_role IS NULL OR NOT pg_has_role(session_user, owner_role, 'USAGE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  INSERT INTO "SYS".sandbox_invalid_views
    SELECT v, n.nspname, c.relname, q, false FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.oid = v
  ON CONFLICT (view_oid) DO UPDATE SET query = excluded.query, valid = false;
END $$;

-- Marks the stand-ins whose query uses the table as INVALID again (the
-- column they need may be the one dropped now).
CREATE OR REPLACE FUNCTION "SYS".ora_invalidate_views(tab oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = tab), 'USAGE') THEN
    RETURN;
  END IF;
  UPDATE "SYS".sandbox_invalid_views SET valid = false
   WHERE valid AND position(tab::regclass::text IN query) > 0;
END $$;

CREATE OR REPLACE FUNCTION "SYS".ora_view_valid(v oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  UPDATE "SYS".sandbox_invalid_views SET valid = true WHERE view_oid = v AND NOT valid;
EXCEPTION WHEN OTHERS THEN
  NULL;  -- a read-only transaction: the view still ran
END $$;

-- It keeps the reader's search_path: the saved query is qualified, but the
-- units it calls find their tables by it.
CREATE OR REPLACE FUNCTION "SYS".ora_view_rows(v oid) RETURNS SETOF record
LANGUAGE plpgsql AS $$
DECLARE
  kept record;
BEGIN
  SELECT * INTO kept FROM "SYS".sandbox_invalid_views WHERE view_oid OPERATOR(pg_catalog.=) v;
  BEGIN
    RETURN QUERY EXECUTE kept.query;
  EXCEPTION WHEN undefined_column OR undefined_table OR undefined_function OR datatype_mismatch THEN
    RAISE EXCEPTION 'ORA-04063: view "%.%" has errors', kept.owner, kept.name USING ERRCODE = 'P0001';
  END;
  PERFORM "SYS".ora_view_valid(v);
END $$;

-- View `v` becomes a stand-in with the same columns that runs its saved query.
CREATE OR REPLACE FUNCTION "SYS".ora_view_standin(v oid) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  col_defs text;
  col_casts text;
  query text;
  path text := pg_catalog.current_setting('search_path');
BEGIN
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog', true);
  SELECT string_agg(format('%I %s', attname, format_type(atttypid, atttypmod)), ', ' ORDER BY attnum),
         string_agg(format('%I::%s', attname, format_type(atttypid, atttypmod)), ', ' ORDER BY attnum)
    INTO col_defs, col_casts
    FROM pg_attribute WHERE attrelid = v AND attnum > 0 AND NOT attisdropped;
  query := format('SELECT %s FROM (%s) q', col_casts, rtrim(pg_get_viewdef(v), '; ' || chr(10)));
  PERFORM "SYS".ora_keep_view(v, query);
  -- The stand-in is no new view of the user's (forget_invalid_views).
  PERFORM set_config('vz.view_standin', 'y', true);
  EXECUTE format('CREATE OR REPLACE VIEW %s AS SELECT * FROM "SYS".ora_view_rows(%s) AS q(%s)',
                 v::regclass, v, col_defs);
  PERFORM set_config('vz.view_standin', '', true);
  -- Callers go on resolving names as before (a compile in progress).
  PERFORM set_config('search_path', path, true);
END $$;

-- The views that read the columns `cols` of table `rel` (every column when
-- NULL) become stand-ins that run their saved query, so the column or the
-- table can go while the views stay, INVALID, as Oracle keeps them.
CREATE OR REPLACE FUNCTION "SYS".ora_keep_views_of(rel oid, cols text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT DISTINCT c.oid, n.nspname, c.relname
             FROM pg_depend d JOIN pg_rewrite w ON w.oid = d.objid
             JOIN pg_class c ON c.oid = w.ev_class JOIN pg_namespace n ON n.oid = c.relnamespace
             LEFT JOIN pg_attribute a ON a.attrelid = rel AND a.attnum = d.refobjsubid
            WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
              AND d.refobjid = rel AND (cols IS NULL OR a.attname = ANY (cols)) AND c.oid <> rel
              AND c.relkind = 'v'
              -- a dropped table leaves other users' views as they are
              AND (cols IS NOT NULL OR pg_has_role(session_user, c.relowner, 'USAGE'))
  LOOP
    PERFORM "SYS".ora_view_standin(v.oid);
  END LOOP;
  PERFORM "SYS".ora_invalidate_views(rel);
END $$;

-- The user's views that call the routine `fn` become such stand-ins, so the
-- routine can be dropped (or made again with other parameters) while they
-- stay, INVALID until it is back.
CREATE OR REPLACE FUNCTION "SYS".ora_keep_views_of_routine(fn oid) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT DISTINCT c.oid
             FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_rewrite w ON w.oid = d.objid
             JOIN pg_catalog.pg_class c ON c.oid = w.ev_class
            WHERE d.classid = 'pg_catalog.pg_rewrite'::regclass AND d.refclassid = 'pg_catalog.pg_proc'::regclass
              AND d.refobjid = fn AND c.relkind = 'v' AND pg_catalog.pg_has_role(session_user, c.relowner, 'USAGE')
  LOOP
    PERFORM "SYS".ora_view_standin(v.oid);
  END LOOP;
END $$;

-- ALTER TABLE ... DROP COLUMN for the translator: the user's own rights.
CREATE OR REPLACE FUNCTION "SYS".ora_drop_columns(tab text, cols text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  rel oid := tab::regclass;
BEGIN
  PERFORM "SYS".ora_keep_views_of(rel, cols);
  EXECUTE format('ALTER TABLE %s %s', rel::regclass,
                 (SELECT string_agg(format('DROP COLUMN %I', c), ', ') FROM unnest(cols) c));
END $$;

-- A view made or dropped by the user is no stand-in any more.
CREATE OR REPLACE FUNCTION "SYS".forget_invalid_views() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_EVENT = 'sql_drop' THEN
    DELETE FROM "SYS".sandbox_invalid_views
     WHERE view_oid IN (SELECT objid FROM pg_event_trigger_dropped_objects() WHERE object_type = 'view');
  ELSIF current_query() NOT LIKE '%ora_drop_columns%' AND current_query() NOT LIKE '%ora_drop_table%'
        AND coalesce(current_setting('vz.view_standin', true), '') <> 'y' THEN
    DELETE FROM "SYS".sandbox_invalid_views
     WHERE view_oid IN (SELECT objid FROM pg_event_trigger_ddl_commands() WHERE object_type = 'view');
  END IF;
END $$;
RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_invalid_views_made;
CREATE EVENT TRIGGER sandbox_invalid_views_made ON ddl_command_end WHEN TAG IN ('CREATE VIEW')
  EXECUTE FUNCTION "SYS".forget_invalid_views();
DROP EVENT TRIGGER IF EXISTS sandbox_invalid_views_dropped;
CREATE EVENT TRIGGER sandbox_invalid_views_dropped ON sql_drop WHEN TAG IN ('DROP VIEW', 'DROP TABLE', 'DROP SCHEMA', 'DROP OWNED')
  EXECUTE FUNCTION "SYS".forget_invalid_views();

