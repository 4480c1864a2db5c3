-- SUM of NUMBERs stays in a NUMBER's range: a total of 1E126 or more is
-- ORA-01426, as a sum of two is (functions.sql). The check is on the
-- total, not each row, so SUM keeps the server's own running sum, and its
-- window form (SUM(x) OVER (...)) its inverse step for moving frames.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_sum_final(internal) RETURNS numeric '
                   'LANGUAGE c IMMUTABLE PARALLEL SAFE AS %L, %L', lib, 'ora_sum_final');
    CREATE OR REPLACE AGGREGATE "SYS".sum(numeric) (
      SFUNC = pg_catalog.numeric_avg_accum, STYPE = internal, SSPACE = 128, FINALFUNC = "SYS".ora_sum_final,
      COMBINEFUNC = pg_catalog.numeric_avg_combine, SERIALFUNC = pg_catalog.numeric_avg_serialize,
      DESERIALFUNC = pg_catalog.numeric_avg_deserialize,
      MSFUNC = pg_catalog.numeric_avg_accum, MINVFUNC = pg_catalog.numeric_accum_inv, MSTYPE = internal,
      MSSPACE = 128, MFINALFUNC = "SYS".ora_sum_final, PARALLEL = SAFE);
  ELSE
    -- Without the server module: a plain running sum, checked at the end.
    CREATE OR REPLACE AGGREGATE "SYS".sum(numeric) (
      SFUNC = pg_catalog.numeric_add, STYPE = numeric, FINALFUNC = "SYS".ora_number_range,
      COMBINEFUNC = pg_catalog.numeric_add, PARALLEL = SAFE);
  END IF;
END $$;
ALTER AGGREGATE "SYS".sum(numeric) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".sum(numeric) TO PUBLIC;
