-- A DATE minus a TIMESTAMP is an INTERVAL DAY TO SECOND, but the server's
-- first analysis of a statement types it as a number of days (see
-- ../ora_translate/date_differences.c, which analyses such a statement
-- again). These operators let that first analysis pass where the difference
-- meets an INTERVAL (`d - t > INTERVAL '1' HOUR`, `d - t + INTERVAL ...`);
-- the second one uses the interval's own. A real number beside an INTERVAL
-- is refused as the statement is analysed (interval_operands.c); these
-- bodies refuse it when run, for a server without that module.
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
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-30081: invalid data type for datetime/interval arithmetic' USING ERRCODE = '42804';
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_number_plus_interval(i interval, n numeric) RETURNS interval
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_plus_interval(n, i);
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
-- EXTRACT(DAY FROM d - t) as well: the server turns EXTRACT into
-- pg_catalog.extract, which has no form for the first analysis's number of
-- days. One that stays a NUMBER after the second analysis (a DATE − DATE)
-- is ORA-30076 as the statement is analysed (interval_operands.c); this
-- body is the same refusal for a server without that module.
CREATE OR REPLACE FUNCTION pg_catalog.extract(field text, n numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-30076: invalid extract field for extract source' USING ERRCODE = '42804';
END $$;
