-- CEIL, FLOOR, ROUND, TRUNC and SIGN of an integer (a literal such as 2, a
-- PLS_INTEGER) are NUMBERs in Oracle; the server's nearest forms take and
-- give double precision, which loses digits past 15 and which ||
-- did not join to an integer (`1 || CEIL(2)`). Functions Oracle has only
-- for NUMBER that the server has only in double precision (COS, SIN, ...)
-- join with || too.
SET ROLE "SYS";

DO $$
DECLARE
  f text;
  t text;
BEGIN
  FOREACH f IN ARRAY ARRAY['ceil', 'floor', 'round', 'trunc', 'sign'] LOOP
    FOREACH t IN ARRAY ARRAY['integer', 'bigint'] LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n %s) RETURNS numeric LANGUAGE sql IMMUTABLE '
                     'PARALLEL SAFE RETURN pg_catalog.%I(n::numeric)', f, t, f);
      EXECUTE format('GRANT EXECUTE ON FUNCTION "SYS".%I(%s) TO PUBLIC', f, t);
    END LOOP;
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION "SYS".ora_concat(double precision, double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_concat($1::numeric, $2::numeric);
GRANT EXECUTE ON FUNCTION "SYS".ora_concat(double precision, double precision) TO PUBLIC;
SELECT "SYS".ensure_operator('||', 'double precision', 'double precision',
                             '"SYS".ora_concat(float8, float8)');

RESET ROLE;
