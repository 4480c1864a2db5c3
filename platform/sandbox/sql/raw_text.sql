-- A RAW where text is wanted (||, DBMS_OUTPUT.PUT_LINE) is its hex digits,
-- as RAWTOHEX writes them: HEXTORAW('FF') || 'x' is 'FFx'. The server would
-- join the bytes and show them as \xff.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_raw_text(r bytea) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN upper(encode(r, 'hex'));
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bytea, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_raw_text($1), $2), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, bytea) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_raw_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bytea, bytea) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_raw_text($1), "SYS".ora_raw_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v bytea) RETURNS text
LANGUAGE sql IMMUTABLE RETURN "SYS".ora_raw_text(v);
GRANT EXECUTE ON FUNCTION "SYS".ora_raw_text(bytea), "SYS".ora_concat(bytea, text), "SYS".ora_concat(text, bytea),
  "SYS".ora_concat(bytea, bytea), "SYS"."PLSQL$TEXT"(bytea) TO PUBLIC;
SELECT "SYS".ensure_operator('||', 'bytea', 'text', '"SYS".ora_concat(bytea, text)'),
       "SYS".ensure_operator('||', 'text', 'bytea', '"SYS".ora_concat(text, bytea)'),
       "SYS".ensure_operator('||', 'bytea', 'bytea', '"SYS".ora_concat(bytea, bytea)');
-- A RAW stored into a VARCHAR2 (a PL/SQL variable, a bound string) is its
-- hex digits too, and a VARCHAR2 stored into a RAW is read from them, as
-- HEXTORAW reads it (the server kept the characters' bytes: '0102' became
-- the four bytes 30 31 30 32).
CREATE OR REPLACE FUNCTION "SYS".ora_raw_varchar(r bytea) RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN "SYS".ora_raw_text(r);
CREATE OR REPLACE FUNCTION "SYS".ora_varchar_raw(c varchar) RETURNS bytea
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN "SYS".ora_raw_bind(c);
GRANT EXECUTE ON FUNCTION "SYS".ora_raw_varchar(bytea), "SYS".ora_varchar_raw(varchar) TO PUBLIC;
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'bytea'::regtype AND casttarget = 'varchar'::regtype) THEN
    CREATE CAST (bytea AS varchar) WITH FUNCTION "SYS".ora_raw_varchar(bytea) AS ASSIGNMENT;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'varchar'::regtype AND casttarget = 'bytea'::regtype) THEN
    CREATE CAST (varchar AS bytea) WITH FUNCTION "SYS".ora_varchar_raw(varchar) AS ASSIGNMENT;
  END IF;
  -- (a literal in PL/SQL is text)
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'text'::regtype AND casttarget = 'bytea'::regtype) THEN
    CREATE CAST (text AS bytea) WITH FUNCTION "SYS".ora_raw_bind(text) AS ASSIGNMENT;
  END IF;
END $$;
RESET ROLE;
