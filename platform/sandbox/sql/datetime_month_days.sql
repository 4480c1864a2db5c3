-- A DATE or TIMESTAMP plus (or minus) an INTERVAL of years or months moves
-- the month and keeps the day: a day the target month lacks (29 February
-- plus one year, 31 January plus one month) is ORA-01839, where the
-- server's own operators step back to the month's last day. ADD_MONTHS
-- keeps its own month-end rule. The operators live in SYS, which sessions
-- search before pg_catalog, so SQL, PL/SQL, views and dynamic SQL all get
-- them.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";
-- (The operands are arguments so that the planner, which computes immutable
-- calls of constants ahead, raises this only for constants that fail.)
CREATE OR REPLACE FUNCTION "SYS".ora_month_day_invalid(d timestamp, i interval) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01839: date not valid for month specified' USING ERRCODE = '22008';
END $$;

-- The months of an interval moved to `d`, then its days and time; NULL
-- when the months land on a day the month lacks.
CREATE OR REPLACE FUNCTION "SYS".ora_plus_months(d timestamp, i interval) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN extract(month FROM i) = 0 AND extract(year FROM i) = 0
              OR extract(day FROM d OPERATOR(pg_catalog.+) make_interval(
                   years => extract(year FROM i)::int, months => extract(month FROM i)::int))
                 = extract(day FROM d)
            THEN d OPERATOR(pg_catalog.+) i END;

CREATE OR REPLACE FUNCTION "SYS".ora_datetime_add(d timestamp, i interval) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN d IS NULL OR i IS NULL THEN NULL
            ELSE coalesce("SYS".ora_plus_months(d, i), "SYS".ora_month_day_invalid(d, i)) END;
CREATE OR REPLACE FUNCTION "SYS".ora_datetime_add(i interval, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_datetime_add(d, i);
CREATE OR REPLACE FUNCTION "SYS".ora_datetime_sub(d timestamp, i interval) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_datetime_add(d, OPERATOR(pg_catalog.-) i);
-- A TIMESTAMP WITH TIME ZONE moves its wall-clock date at the session's zone.
CREATE OR REPLACE FUNCTION "SYS".ora_datetime_add(d timestamptz, i interval) RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN d IS NULL OR i IS NULL THEN NULL
            WHEN "SYS".ora_plus_months(d::timestamp, i) IS NULL THEN "SYS".ora_month_day_invalid(d::timestamp, i)::timestamptz
            ELSE d OPERATOR(pg_catalog.+) i END;
CREATE OR REPLACE FUNCTION "SYS".ora_datetime_add(i interval, d timestamptz) RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".ora_datetime_add(d, i);
CREATE OR REPLACE FUNCTION "SYS".ora_datetime_sub(d timestamptz, i interval) RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".ora_datetime_add(d, OPERATOR(pg_catalog.-) i);
SELECT "SYS".ensure_operator('+', 'timestamp', 'interval', '"SYS".ora_datetime_add(timestamp, interval)'),
       "SYS".ensure_operator('+', 'interval', 'timestamp', '"SYS".ora_datetime_add(interval, timestamp)'),
       "SYS".ensure_operator('-', 'timestamp', 'interval', '"SYS".ora_datetime_sub(timestamp, interval)'),
       "SYS".ensure_operator('+', 'timestamptz', 'interval', '"SYS".ora_datetime_add(timestamptz, interval)'),
       "SYS".ensure_operator('+', 'interval', 'timestamptz', '"SYS".ora_datetime_add(interval, timestamptz)'),
       "SYS".ensure_operator('-', 'timestamptz', 'interval', '"SYS".ora_datetime_sub(timestamptz, interval)');
GRANT EXECUTE ON FUNCTION "SYS".ora_month_day_invalid(timestamp, interval), "SYS".ora_plus_months(timestamp, interval),
  "SYS".ora_datetime_add(timestamp, interval), "SYS".ora_datetime_add(interval, timestamp),
  "SYS".ora_datetime_sub(timestamp, interval), "SYS".ora_datetime_add(timestamptz, interval),
  "SYS".ora_datetime_add(interval, timestamptz), "SYS".ora_datetime_sub(timestamptz, interval) TO PUBLIC;
RESET ROLE;
