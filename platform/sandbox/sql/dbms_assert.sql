-- DBMS_ASSERT as Oracle checks names: the library's version follows the
-- server's rules (names quoted only when needed and folded to lower case,
-- names starting with a digit taken as simple), which would let a caller
-- build SQL from a string Oracle refuses. The functions stay in the
-- library's schema, so calls already translated keep finding them.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

-- Each is looked up on its own: an earlier install replaced some of them
-- already, and the library's others must still be let go of.
DO $$
DECLARE
  name text;
  f regprocedure;
BEGIN
  FOREACH name IN ARRAY ARRAY['dbms_assert.enquote_name(varchar)', 'dbms_assert.enquote_name(varchar, boolean)',
                              'dbms_assert.enquote_literal(varchar)']
  LOOP
    f := to_regprocedure(name);
    IF f IS NOT NULL AND EXISTS (SELECT 1 FROM pg_depend
                                  WHERE classid = 'pg_proc'::regclass AND objid = f AND deptype = 'e') THEN
      EXECUTE format('ALTER EXTENSION orafce DROP FUNCTION %s', f);
    END IF;
  END LOOP;
END $$;
DROP FUNCTION IF EXISTS dbms_assert.enquote_name(varchar);
DROP FUNCTION IF EXISTS dbms_assert.enquote_name(varchar, boolean);
DROP FUNCTION IF EXISTS dbms_assert.enquote_literal(varchar);

-- A simple SQL name: a letter then letters, digits, _ $ #; or a quoted name
-- whose own double quotes are doubled. Blanks around it do not count.
CREATE OR REPLACE FUNCTION dbms_assert.simple_sql_name(str varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
  IF str IS NULL OR btrim(str) !~ '^([[:alpha:]][[:alnum:]_$#]*|"([^"]|"")+")$' THEN
    RAISE EXCEPTION 'ORA-44003: invalid SQL name' USING ERRCODE = 'P0001';
  END IF;
  RETURN str;
END $$;

-- Simple names joined by dots, perhaps with @ and a database link's name.
CREATE OR REPLACE FUNCTION dbms_assert.qualified_sql_name(str varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  simple constant text := '([[:alpha:]][[:alnum:]_$#]*|"([^"]|"")+")';
  dotted constant text := simple || '(\.' || simple || ')*';
BEGIN
  IF str IS NULL OR btrim(str) !~ ('^' || dotted || '(@' || dotted || ')?$') THEN
    RAISE EXCEPTION 'ORA-44004: invalid qualified SQL name' USING ERRCODE = 'P0001';
  END IF;
  RETURN str;
END $$;

-- An existing user, named exactly as the catalog keeps it.
CREATE OR REPLACE FUNCTION dbms_assert.schema_name(str varchar) RETURNS varchar
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF str IS NULL OR NOT EXISTS (SELECT 1 FROM "SYS"."ALL_USERS" u WHERE u."USERNAME" = str) THEN
    RAISE EXCEPTION 'ORA-44001: invalid schema' USING ERRCODE = 'P0001';
  END IF;
  RETURN str;
END $$;

-- An existing object the caller can see, its name read as SQL reads it:
-- plain parts in capitals, quoted ones as written.
CREATE OR REPLACE FUNCTION dbms_assert.sql_object_name(str varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  parts text[];
  p text;
  names text[] := '{}';
BEGIN
  IF str IS NOT NULL
     AND pg_catalog.btrim(str) OPERATOR(pg_catalog.~) '^("([^"]|"")+"|[^."]+)(\.("([^"]|"")+"|[^."]+))?$' THEN
    parts := ARRAY(SELECT (pg_catalog.regexp_matches(pg_catalog.btrim(str), '("(?:[^"]|"")+"|[^.]+)(?:\.|$)', 'g'))[1]);
    FOREACH p IN ARRAY parts LOOP
      names := names || CASE WHEN p LIKE '"%"' THEN pg_catalog.replace(pg_catalog.substr(p, 2, pg_catalog.length(p) OPERATOR(pg_catalog.-) 2), '""', '"')
                             ELSE pg_catalog.upper(pg_catalog.btrim(p)) END;
    END LOOP;
    IF pg_catalog.cardinality(names) = 1 AND EXISTS (
         SELECT 1 FROM "SYS"."ALL_OBJECTS" o
         WHERE o."OBJECT_NAME" = names[1] AND (o."OWNER" = pg_catalog.current_schema() OR o."OWNER" = 'PUBLIC')) THEN
      RETURN str;
    END IF;
    IF pg_catalog.cardinality(names) = 2 AND EXISTS (
         SELECT 1 FROM "SYS"."ALL_OBJECTS" o WHERE o."OWNER" = names[1] AND o."OBJECT_NAME" = names[2]) THEN
      RETURN str;
    END IF;
  END IF;
  RAISE EXCEPTION 'ORA-44002: invalid object name' USING ERRCODE = 'P0001';
END $$;

-- The name in double quotes, in capitals unless told otherwise; one already
-- quoted stays as it is. A double quote inside must be doubled.
CREATE FUNCTION dbms_assert.enquote_name(str varchar, capitalize boolean DEFAULT true) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  inner_text text := str;
BEGIN
  IF str IS NULL THEN
    RETURN '""';
  END IF;
  IF length(str) >= 2 AND str LIKE '"%"' THEN
    inner_text := substr(str, 2, length(str) - 2);
  ELSIF capitalize THEN
    inner_text := upper(str);
  END IF;
  IF replace(inner_text, '""', '') LIKE '%"%' THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'P0001';
  END IF;
  RETURN '"' || inner_text || '"';
END $$;

-- The text in single quotes; one already quoted stays as it is. A single
-- quote inside must be doubled: the library's version doubled a lone one,
-- so a caller's check passed text Oracle refuses.
CREATE FUNCTION dbms_assert.enquote_literal(str varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  inner_text text := str;
BEGIN
  IF str IS NULL THEN
    RETURN '''''';
  END IF;
  IF length(str) >= 2 AND str LIKE '''%''' THEN
    inner_text := substr(str, 2, length(str) - 2);
  END IF;
  IF replace(inner_text, '''''', '') LIKE '%''%' THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'P0001';
  END IF;
  RETURN '''' || inner_text || '''';
END $$;

GRANT USAGE ON SCHEMA dbms_assert TO PUBLIC;
GRANT EXECUTE ON FUNCTION dbms_assert.simple_sql_name(varchar), dbms_assert.qualified_sql_name(varchar),
  dbms_assert.schema_name(varchar), dbms_assert.sql_object_name(varchar),
  dbms_assert.enquote_name(varchar, boolean), dbms_assert.enquote_literal(varchar) TO PUBLIC;
