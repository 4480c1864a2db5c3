-- LOG(m, n) of NUMBERs is a NUMBER of 20 base-100 digits, as LN's is: the
-- server's own reads the scale of its arguments, so LOG(2, 8.5) kept about
-- 17 digits where Oracle gives 40.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".log(m numeric, n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_number_digits(pg_catalog.log(round(m, 45), round(n, 45)));
GRANT EXECUTE ON FUNCTION "SYS".log(numeric, numeric) TO PUBLIC;
RESET ROLE;
