-- INTERVAL DAY(p) TO SECOND(s) and INTERVAL YEAR(p) TO MONTH, as a column,
-- variable, parameter, attribute or CAST declares them (p 2 and s 6 unless
-- written), are domains of these names: the server's interval keeps no
-- leading precision. A value with more leading digits than p is
-- ORA-01873 wherever it is stored; the seconds are rounded to s digits (the
-- server keeps six). The dictionary reads the type's name as DATA_TYPE.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_interval_fits(i interval, year_month boolean, digits integer) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
BEGIN
  -- whole years of a year-to-month value; whole days of a day-to-second
  -- one, its hours counted into days as Oracle normalises them
  IF abs(CASE WHEN year_month THEN trunc((extract(year FROM i) * 12 + extract(month FROM i)) / 12)
              ELSE trunc(extract(epoch FROM i) / 86400) END) >= 10::numeric ^ digits THEN
    RAISE EXCEPTION 'ORA-01873: the leading precision of the interval is too small' USING ERRCODE = '22015';
  END IF;
  RETURN true;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_interval_fits(interval, boolean, integer) TO PUBLIC;
DO $$
DECLARE
  p int;
  s int;
  name text;
BEGIN
  FOR p IN 0..9 LOOP
    name := format('INTERVAL YEAR(%s) TO MONTH', p);
    IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                    WHERE n.nspname = 'SYS' AND t.typname = name) THEN
      EXECUTE format('CREATE DOMAIN "SYS".%I AS interval year to month CHECK ("SYS".ora_interval_fits(VALUE, true, %s))',
                     name, p);
    END IF;
    FOR s IN 0..9 LOOP
      name := format('INTERVAL DAY(%s) TO SECOND(%s)', p, s);
      IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                      WHERE n.nspname = 'SYS' AND t.typname = name) THEN
        EXECUTE format('CREATE DOMAIN "SYS".%I AS interval day to second(%s) '
                       'CHECK ("SYS".ora_interval_fits(VALUE, false, %s))', name, least(s, 6), p);
      END IF;
    END LOOP;
  END LOOP;
END $$;

-- TIMESTAMP(n) WITH LOCAL TIME ZONE keeps a moment and shows it at the
-- session's zone, as the server's timestamptz does; the domain's name is
-- what tells it from a TIMESTAMP WITH TIME ZONE in the dictionary and in a
-- table's DDL (the server keeps six digits of the seconds).
DO $$
DECLARE
  name text;
BEGIN
  FOR p IN 0..9 LOOP
    name := format('TIMESTAMP(%s) WITH LOCAL TIME ZONE', p);
    IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                    WHERE n.nspname = 'SYS' AND t.typname = name) THEN
      EXECUTE format('CREATE DOMAIN "SYS".%I AS timestamp(%s) with time zone', name, least(p, 6));
    END IF;
  END LOOP;
END $$;

RESET ROLE;
