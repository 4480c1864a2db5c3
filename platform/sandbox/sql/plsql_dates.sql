-- A string that PL/SQL turns into a DATE (a DATE variable, constant or
-- local routine's parameter given text) is read in NLS_DATE_FORMAT, with
-- RR's two-digit years, as TO_DATE without a model reads it; the server's
-- own date input would read '15-MAR-65' as 2065. A text that the format
-- cannot read but the server's ISO form can ('2020-01-05 10:00:00', as
-- dates travel from the client) is still taken.
CREATE OR REPLACE FUNCTION "SYS".ora_as_date(s text) RETURNS oracle.date
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF s IS NULL OR s = '' THEN RETURN NULL; END IF;
  BEGIN
    RETURN "SYS".to_date(s, current_setting('orafce.nls_date_format'));
  EXCEPTION WHEN OTHERS THEN
    IF s ~ '^\s*\d{4}-\d{1,2}-\d{1,2}([ T]\d{1,2}:\d{1,2}(:\d{1,2}(\.\d*)?)?)?\s*$' THEN
      RETURN date_trunc('second', s::timestamp)::oracle.date;
    END IF;
    RAISE;
  END;
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_as_date(d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE AS $$ SELECT d::oracle.date $$;
CREATE OR REPLACE FUNCTION "SYS".ora_as_date(d timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE AS $$ SELECT d::oracle.date $$;
CREATE OR REPLACE FUNCTION "SYS".ora_as_date(d date) RETURNS oracle.date
LANGUAGE sql IMMUTABLE AS $$ SELECT d::oracle.date $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_as_date(text), "SYS".ora_as_date(timestamp), "SYS".ora_as_date(timestamptz),
  "SYS".ora_as_date(date) TO PUBLIC;
