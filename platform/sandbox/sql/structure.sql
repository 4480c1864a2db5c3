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
BEGIN
  FOR cmd IN SELECT objid FROM pg_event_trigger_ddl_commands()
              WHERE command_tag = 'ALTER TABLE' AND object_type = 'table' LOOP
    SELECT max(attnum), max(attnum) FILTER (WHERE attname = 'ROWID' AND atttypid = '"SYS"."ROWID"'::regtype)
      INTO last_col, rid
      FROM pg_attribute WHERE attrelid = cmd.objid AND attnum > 0 AND NOT attisdropped;
    IF rid IS NOT NULL AND rid < last_col THEN
      BEGIN
        EXECUTE format('ALTER TABLE %s RENAME COLUMN "ROWID" TO "ROWID$OLD"', cmd.objid::regclass);
        EXECUTE format('ALTER TABLE %s ADD COLUMN "ROWID" "SYS"."ROWID"', cmd.objid::regclass);
        EXECUTE format('UPDATE %s SET "ROWID" = "ROWID$OLD"', cmd.objid::regclass);
        EXECUTE format('ALTER TABLE %s DROP COLUMN "ROWID$OLD"', cmd.objid::regclass);
        EXECUTE format('ALTER TABLE %s ADD UNIQUE ("ROWID")', cmd.objid::regclass);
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

-- Whether a character column counts in characters (CHAR) or bytes (BYTE, the default).
CREATE OR REPLACE FUNCTION "SYS".ora_char_used(rel oid, col int) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN EXISTS (SELECT FROM pg_constraint k WHERE k.conrelid = rel AND k.contype = 'c'
                             AND k.conkey = ARRAY[col::int2] AND k.conname LIKE 'SYS$C$%') THEN 'C' ELSE 'B' END
$$;
