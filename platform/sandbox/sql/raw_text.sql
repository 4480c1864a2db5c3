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
RESET ROLE;
