-- Arguments of calls to stored units take the parameter's type as PL/SQL
-- converts it implicitly: a NUMBER or DATE given to a VARCHAR2 parameter
-- becomes the text TO_CHAR without a model makes, a string given to a
-- NUMBER parameter is read as Oracle reads numbers, a NUMBER given to a
-- PLS_INTEGER parameter is rounded. The translator wraps each argument of a
-- call whose parameters it knows in the helper of the parameter's type.
--
-- Each helper takes every type that converts; any other value (a record, a
-- BOOLEAN, a DATE given to a NUMBER) is handed on unchanged, so the server
-- finds no routine for the call and the caller gets PLS-00306 naming the
-- routine it called, as Oracle refuses it.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- A string that does not read as a number fails as the server's own input
-- does (22P02, "invalid input syntax for type numeric"), which a PL/SQL
-- statement reports as ORA-06502 and a SQL statement as ORA-01722.
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(s text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF s IS NULL OR btrim(s) = '' THEN
    RETURN NULL;
  END IF;
  IF s ~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$' THEN
    RETURN btrim(s)::numeric;
  END IF;
  RAISE EXCEPTION 'invalid input syntax for type numeric: "%"', s USING ERRCODE = '22P02';
END $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n int4) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n int8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n int2) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n float8) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(n float4) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_number(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- PLS_INTEGER, BINARY_INTEGER and their subtypes: rounded to the nearest
-- integer (halves away from zero); beyond 32 bits ORA-01426.
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(s text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".plsql$arg_number(s)::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n numeric) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n int4) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n int8) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n int2) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n float8) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(n float4) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::numeric::integer $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_pls_integer(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- VARCHAR2 and CHAR: numbers and dates as TO_CHAR writes them without a
-- model (dates in NLS_DATE_FORMAT); a CHAR value keeps its blanks.
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT s $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(s bpchar) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.textin(pg_catalog.bpcharout(s)) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(n) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n int4) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(n::numeric) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n int8) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(n::numeric) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n int2) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(n::numeric) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n float8) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS"."PLSQL$TEXT"(n) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(n float4) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS"."PLSQL$TEXT"(n::float8) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(d) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(d timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".to_char(d::timestamp) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_text(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- DATE: a string in NLS_DATE_FORMAT (RR years), as an assignment reads it.
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(s text) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_as_date(s) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(s bpchar) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_as_date(s::text) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_as_date(d) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(d timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_as_date(d) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(d date) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_as_date(d) $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_date(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- BINARY_DOUBLE and BINARY_FLOAT: numbers as they are, strings read as
-- numbers are.
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(s text) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".plsql$arg_number(s)::float8 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(n float8) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(n numeric) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float8 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(n int4) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float8 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(n int8) RETURNS float8
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float8 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_double(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(s text) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".plsql$arg_number(s)::float4 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(n float4) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(n float8) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float4 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(n numeric) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float4 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(n int4) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float4 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(n int8) RETURNS float4
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::float4 $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$arg_binary_float(v anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid FROM pg_proc p
            WHERE p.pronamespace = '"SYS"'::regnamespace
              AND p.proname IN ('plsql$arg_number', 'plsql$arg_pls_integer', 'plsql$arg_text', 'plsql$arg_date',
                                'plsql$arg_binary_double', 'plsql$arg_binary_float') LOOP
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO PUBLIC', f);
  END LOOP;
END $$;

RESET ROLE;
