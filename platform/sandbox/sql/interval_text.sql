-- An INTERVAL written as text (TO_CHAR, ||, DBMS_OUTPUT, a VARCHAR2 given
-- one) in Oracle's form: +01-02 for a year-to-month value, +01
-- 02:03:04.000000 for a day-to-second one. The server keeps one interval
-- type; a value with months and no days or time is a year-to-month one.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_interval_text(v interval) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  m numeric := extract(year FROM v) * 12 + extract(month FROM v);
  s numeric := extract(day FROM v) * 86400 + extract(hour FROM v) * 3600 + extract(minute FROM v) * 60
               + extract(second FROM v);
  us numeric;
BEGIN
  IF m <> 0 AND s = 0 THEN
    -- at least two digits of years or days: lpad would cut 150 to 15
    RETURN CASE WHEN m < 0 THEN '-' ELSE '+' END || to_char(div(abs(m), 12), 'FM9999999900') || '-'
           || lpad(mod(abs(m), 12)::text, 2, '0');
  END IF;
  -- Months beside days or time: counted as the server counts them, 30 days.
  us := round(abs(s + m * 30 * 86400) * 1000000);
  RETURN CASE WHEN s + m * 30 * 86400 < 0 THEN '-' ELSE '+' END
         || to_char(div(us, 86400000000), 'FM9999999900') || ' '
         || lpad(div(mod(us, 86400000000), 3600000000)::text, 2, '0') || ':'
         || lpad(div(mod(us, 3600000000), 60000000)::text, 2, '0') || ':'
         || lpad(div(mod(us, 60000000), 1000000)::text, 2, '0') || '.'
         || lpad(mod(us, 1000000)::text, 6, '0');
END $$;
CREATE OR REPLACE FUNCTION "SYS".to_char(v interval) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_interval_text(v);
-- Oracle takes a model for an interval and uses none.
CREATE OR REPLACE FUNCTION "SYS".to_char(v interval, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_interval_text(v);
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v interval) RETURNS text
LANGUAGE sql IMMUTABLE RETURN "SYS".ora_interval_text(v);
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, interval) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_interval_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(interval, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_interval_text($1), $2), '');
GRANT EXECUTE ON FUNCTION "SYS".ora_interval_text(interval), "SYS".to_char(interval),
  "SYS".to_char(interval, text), "SYS"."PLSQL$TEXT"(interval),
  "SYS".ora_concat(text, interval), "SYS".ora_concat(interval, text) TO PUBLIC;
SELECT "SYS".ensure_operator('||', 'text', 'interval', '"SYS".ora_concat(text, interval)'),
       "SYS".ensure_operator('||', 'interval', 'text', '"SYS".ora_concat(interval, text)');

SET client_min_messages = warning;
RESET ROLE;
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'interval'::regtype AND casttarget = 'varchar'::regtype) THEN
    CREATE CAST (interval AS varchar) WITH FUNCTION "SYS".to_char(interval) AS ASSIGNMENT;
  END IF;
END $$;
RESET client_min_messages;
