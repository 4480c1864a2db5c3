-- NUMTODSINTERVAL, NUMTOYMINTERVAL, TO_DSINTERVAL and TO_YMINTERVAL: an
-- amount of a unit, or a text, made an interval. The server keeps one
-- interval type; sql/interval_text.sql writes it in Oracle's form.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".numtodsinterval(n numeric, unit text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  -- The unit is read in any case, blanks around it ignored.
  per numeric := CASE upper(btrim(unit)) WHEN 'DAY' THEN 86400 WHEN 'HOUR' THEN 3600 WHEN 'MINUTE' THEN 60
                                          WHEN 'SECOND' THEN 1 END;
BEGIN
  IF per IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ORA-01760: illegal argument for function';
  END IF;
  RETURN make_interval(secs => (n * per)::double precision);
END $$;
-- The server's own oracle.numtodsinterval(double precision, text) takes
-- other units ('WEEK'); this one of the same arguments stands before it.
CREATE OR REPLACE FUNCTION "SYS".numtodsinterval(n double precision, unit text) RETURNS interval
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN "SYS".numtodsinterval(n::numeric, unit);
CREATE OR REPLACE FUNCTION "SYS".numtoyminterval(n numeric, unit text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  per numeric := CASE upper(btrim(unit)) WHEN 'YEAR' THEN 12 WHEN 'MONTH' THEN 1 END;
BEGIN
  IF per IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ORA-01760: illegal argument for function';
  END IF;
  RETURN make_interval(months => trunc(n * per)::integer);
END $$;
-- 'D HH:MI:SS[.fraction]' or the ISO form ('P1DT2H'); a year-to-month
-- text ('Y-M' or 'P1Y2M').
CREATE OR REPLACE FUNCTION "SYS".to_dsinterval(v text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  r interval;
BEGIN
  IF btrim(v) !~ '^([+-]?[0-9]+ +[0-9]+:[0-9]+:[0-9]+(\.[0-9]*)?|[+-]?P([0-9]+D)?(T([0-9]+H)?([0-9]+M)?([0-9]+(\.[0-9]*)?S)?)?)$' THEN
    RAISE EXCEPTION USING ERRCODE = '22007', MESSAGE = 'ORA-01867: the interval is invalid';
  END IF;
  r := CASE WHEN btrim(v) LIKE '-%' THEN -(ltrim(btrim(v), '-')::interval) ELSE ltrim(btrim(v), '+')::interval END;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION "SYS".to_yminterval(v text) RETURNS interval
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
BEGIN
  IF btrim(v) !~ '^([+-]?[0-9]+-[0-9]+|[+-]?P([0-9]+Y)?([0-9]+M)?)$' THEN
    RAISE EXCEPTION USING ERRCODE = '22007', MESSAGE = 'ORA-01867: the interval is invalid';
  END IF;
  RETURN CASE WHEN btrim(v) LIKE '-%' THEN -(ltrim(btrim(v), '-')::interval) ELSE ltrim(btrim(v), '+')::interval END;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".numtodsinterval(numeric, text), "SYS".numtodsinterval(double precision, text),
  "SYS".numtoyminterval(numeric, text),
  "SYS".to_dsinterval(text), "SYS".to_yminterval(text) TO PUBLIC;
RESET ROLE;
