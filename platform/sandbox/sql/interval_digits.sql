-- An INTERVAL DAY(n) TO SECOND(n) written with n digits of days and of
-- fractions: the difference of two TIMESTAMPs is one of nine digits
-- (+000000001 02:03:04.500000000); the server module
-- (../ora_translate/datetime_results.c) hands such values here where they
-- become text. The server keeps microseconds, so digits past six are 0.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_interval_text(v interval, digits integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  m numeric := extract(year FROM v) * 12 + extract(month FROM v);
  s numeric := extract(day FROM v) * 86400 + extract(hour FROM v) * 3600 + extract(minute FROM v) * 60
               + extract(second FROM v) + m * 30 * 86400;
  us numeric := round(abs(s) * 1000000);
  n integer := least(greatest(digits, 1), 9);
BEGIN
  RETURN CASE WHEN s < 0 THEN '-' ELSE '+' END
         || lpad(div(us, 86400000000)::text, n, '0') || ' '
         || lpad(div(mod(us, 86400000000), 3600000000)::text, 2, '0') || ':'
         || lpad(div(mod(us, 3600000000), 60000000)::text, 2, '0') || ':'
         || lpad(div(mod(us, 60000000), 1000000)::text, 2, '0') || '.'
         || left(lpad(mod(us, 1000000)::text, 6, '0') || '000', n);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_interval_text(interval, integer) TO PUBLIC;
RESET ROLE;
