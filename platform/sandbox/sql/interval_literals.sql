-- An interval literal's leading field has at most its precision's digits
-- (2 when none is written): INTERVAL '123' DAY is ORA-01873 where INTERVAL
-- '123' DAY(3) is 123 days. The translator wraps each literal in this check
-- (../interval_literals.cpp); a literal is a constant, so the check runs
-- when the statement is planned.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_interval_lead(i interval, field text, digits integer) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  lead numeric := abs(CASE field
    WHEN 'YEAR' THEN extract(year FROM i)
    WHEN 'MONTH' THEN extract(year FROM i) * 12 + extract(month FROM i)
    WHEN 'DAY' THEN extract(day FROM i)
    WHEN 'HOUR' THEN extract(day FROM i) * 24 + extract(hour FROM i)
    WHEN 'MINUTE' THEN (extract(day FROM i) * 24 + extract(hour FROM i)) * 60 + extract(minute FROM i)
    ELSE trunc(extract(epoch FROM i)) END);
BEGIN
  IF lead >= 10::numeric ^ digits THEN
    RAISE EXCEPTION 'ORA-01873: the leading precision of the interval is too small' USING ERRCODE = '22015';
  END IF;
  RETURN i;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_interval_lead(interval, text, integer) TO PUBLIC;
RESET ROLE;
