-- Moments given with a zone of their own: FROM_TZ, TO_TIMESTAMP_TZ and
-- SYS_EXTRACT_UTC. The server's timestamptz keeps the moment but no zone,
-- so what matters is that the moment is read at the zone given (an
-- offset east of UTC is positive, as Oracle writes it; the server reads a
-- '+02:00' zone name with POSIX's opposite sign, an interval with ours).

-- The moment a wall-clock time stands for at an offset ('+02:00', '-8:00')
-- or a region ('Europe/Berlin', 'UTC').
CREATE OR REPLACE FUNCTION "SYS".ora_time_at_zone(ts timestamp, zone text) RETURNS timestamptz
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
BEGIN
  IF ts IS NULL OR zone IS NULL THEN
    RETURN NULL;
  END IF;
  m := regexp_match(zone, '^\s*([+-]?)\s*([0-9]{1,2}):([0-9]{1,2})\s*$');
  IF m IS NOT NULL THEN
    IF m[2]::int > 15 THEN
      PERFORM "SYS".ora_raise(1874, 'time zone hour must be between -15 and 15');
    END IF;
    IF m[3]::int > 59 THEN
      PERFORM "SYS".ora_raise(1875, 'time zone minute must be between 0 and 59');
    END IF;
    RETURN timezone(make_interval(hours => m[2]::int, mins => m[3]::int) * CASE WHEN m[1] = '-' THEN -1 ELSE 1 END, ts);
  END IF;
  -- POSIX zones ('UTC+2', 'EST5EDT') would be read with the opposite sign:
  -- Oracle knows regions only.
  IF zone ~ '^\s*[A-Za-z]+\s*[+-]?[0-9]' OR zone !~ '^\s*[A-Za-z][A-Za-z0-9_/+-]*\s*$' THEN
    PERFORM "SYS".ora_raise(1882, 'timezone region not found');
  END IF;
  BEGIN
    RETURN timezone(trim(zone), ts);
  EXCEPTION WHEN invalid_parameter_value THEN
    PERFORM "SYS".ora_raise(1882, 'timezone region not found');
  END;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."FROM_TZ"(ts timestamp, zone text) RETURNS timestamptz
LANGUAGE sql STABLE RETURN "SYS".ora_time_at_zone(ts, zone);

-- The UTC wall-clock time of a moment; a TIMESTAMP without a zone stands at
-- the session's.
CREATE OR REPLACE FUNCTION "SYS"."SYS_EXTRACT_UTC"(t timestamptz) RETURNS timestamp
LANGUAGE sql STABLE RETURN timezone('UTC', t);

-- The years to add to a year read under RR as two digits (0-99): within
-- 50 years of this one, as TO_DATE reads them.
CREATE OR REPLACE FUNCTION "SYS".ora_rr_years(y int, fmt text) RETURNS int
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  cur int := extract(year FROM localtimestamp)::int;
BEGIN
  -- The server reads the year 00 as 1 BC (its year -1); the year after it
  -- is 1 AD, so the years to add are the same as for a year 0.
  IF y = -1 AND fmt ~* 'RR' THEN
    y := 0;
  END IF;
  IF y IS NULL OR y < 0 OR y >= 100 OR fmt !~* 'RR' THEN
    RETURN 0;
  END IF;
  IF cur % 100 < 50 THEN
    RETURN cur / 100 * 100 - CASE WHEN y < 50 THEN 0 ELSE 100 END;
  END IF;
  RETURN cur / 100 * 100 + CASE WHEN y < 50 THEN 100 ELSE 0 END;
END $$;

-- TO_TIMESTAMP with an RR model: the server would read '24' as the year 24.
CREATE OR REPLACE FUNCTION "SYS".to_timestamp(str text, fmt text) RETURNS timestamp
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  t timestamp := to_timestamp(str, "SYS".pg_format(fmt))::timestamp;
BEGIN
  RETURN t + make_interval(years => "SYS".ora_rr_years(extract(year FROM t)::int, fmt));
END $$;

-- TO_TIMESTAMP_TZ(char [, model]): TZH:TZM read as an offset east of UTC,
-- TZR as one as well (the server reads no region names here); a string
-- without a zone stands at the session's. RR years as TO_DATE reads them.
CREATE OR REPLACE FUNCTION "SYS"."TO_TIMESTAMP_TZ"(str text, fmt text) RETURNS timestamptz
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  t timestamptz;
BEGIN
  IF str IS NULL OR str = '' THEN
    RETURN NULL;
  END IF;
  fmt := regexp_replace(fmt, 'TZR', 'TZH:TZM', 'gi');
  t := to_timestamp(str, "SYS".pg_format(fmt));
  RETURN t + make_interval(years => "SYS".ora_rr_years(extract(year FROM t)::int, fmt));
END $$;
CREATE OR REPLACE FUNCTION "SYS"."TO_TIMESTAMP_TZ"(str text) RETURNS timestamptz
LANGUAGE sql STABLE
RETURN "SYS"."TO_TIMESTAMP_TZ"(str, coalesce(nullif(current_setting('sandbox.nls_timestamp_tz_format', true), ''),
                                              'DD-MON-RR HH.MI.SSXFF AM TZR'));

GRANT EXECUTE ON FUNCTION "SYS".ora_rr_years(int, text), "SYS".ora_time_at_zone(timestamp, text), "SYS"."FROM_TZ"(timestamp, text),
  "SYS"."SYS_EXTRACT_UTC"(timestamptz), "SYS"."TO_TIMESTAMP_TZ"(text, text), "SYS"."TO_TIMESTAMP_TZ"(text) TO PUBLIC;
