-- A DATE minus a TIMESTAMP is an INTERVAL DAY TO SECOND, but the server's
-- first analysis of a statement types it as a number of days (see
-- ../ora_translate/date_differences.c, which analyses such a statement
-- again). These operators let that first analysis pass where the difference
-- meets an INTERVAL (`d - t > INTERVAL '1' HOUR`, `d - t + INTERVAL ...`);
-- the second one uses the interval's own. A real number beside an INTERVAL
-- still fails, when the statement runs.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_number_not_interval(n numeric, i interval) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected INTERVAL DAY TO SECOND got NUMBER' USING ERRCODE = '42804';
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_number_not_interval(i interval, n numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_not_interval(n, i);
CREATE OR REPLACE FUNCTION "SYS".ora_number_plus_interval(n numeric, i interval) RETURNS interval
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN CASE WHEN "SYS".ora_number_not_interval(n, i) THEN i END;
CREATE OR REPLACE FUNCTION "SYS".ora_number_plus_interval(i interval, n numeric) RETURNS interval
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN CASE WHEN "SYS".ora_number_not_interval(n, i) THEN i END;
GRANT EXECUTE ON FUNCTION "SYS".ora_number_not_interval(numeric, interval), "SYS".ora_number_not_interval(interval, numeric),
  "SYS".ora_number_plus_interval(numeric, interval), "SYS".ora_number_plus_interval(interval, numeric) TO PUBLIC;
DO $$
DECLARE
  op text;
BEGIN
  FOREACH op IN ARRAY ARRAY['<', '<=', '>', '>=', '=', '<>'] LOOP
    PERFORM "SYS".ensure_operator(op, 'numeric', 'interval', '"SYS".ora_number_not_interval(numeric, interval)'),
            "SYS".ensure_operator(op, 'interval', 'numeric', '"SYS".ora_number_not_interval(interval, numeric)');
  END LOOP;
  FOREACH op IN ARRAY ARRAY['+', '-'] LOOP
    PERFORM "SYS".ensure_operator(op, 'numeric', 'interval', '"SYS".ora_number_plus_interval(numeric, interval)'),
            "SYS".ensure_operator(op, 'interval', 'numeric', '"SYS".ora_number_plus_interval(interval, numeric)');
  END LOOP;
END $$;
RESET ROLE;
