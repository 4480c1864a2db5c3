-- A string that PL/SQL turns into a DATE (a DATE variable, constant or
-- local routine's parameter given text) is read in NLS_DATE_FORMAT, with
-- RR's two-digit years, as TO_DATE without a model reads it; the server's
-- own date input would read '15-MAR-65' as 2065, and '2024-05-05' under
-- DD-MON-RR, which Oracle refuses. The client sends its DATE values typed,
-- never as text for this reading.
CREATE OR REPLACE FUNCTION "SYS".ora_as_date(s text) RETURNS oracle.date
LANGUAGE sql STABLE SET search_path = pg_catalog
RETURN "SYS".to_date(s, current_setting('orafce.nls_date_format'));
-- The personality's own explicit casts (text::oracle.date) read the texts it
-- wrote itself, in the server's ISO form (a package variable's state, an
-- autonomous call's out values, DBMS_SQL's values), whatever the session's
-- format: such a text is taken when the format cannot read it.
CREATE OR REPLACE FUNCTION "SYS".ora_as_date_or_iso(s text) RETURNS oracle.date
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
GRANT EXECUTE ON FUNCTION "SYS".ora_as_date(text), "SYS".ora_as_date_or_iso(text), "SYS".ora_as_date(timestamp), "SYS".ora_as_date(timestamptz),
  "SYS".ora_as_date(date) TO PUBLIC;

-- Text that becomes a DATE by assignment (SELECT or FETCH INTO a DATE
-- variable, a VARCHAR2 value stored into a DATE column, a DATE function's
-- RETURN of text) is read the same way; an explicit cast (the
-- personality's own, and CAST of a value that is not a literal) takes the
-- ISO form as well. A DATE is
-- timestamp(0) to the server, the only timestamp with modifier 0 there is
-- (Oracle's TIMESTAMP keeps fractions); every other timestamp keeps the
-- server's own reading, which the personality's ISO texts rely on.
CREATE OR REPLACE FUNCTION "SYS".ora_text_timestamp(s text, typmod integer, explicit boolean) RETURNS timestamp
LANGUAGE sql STABLE STRICT PARALLEL SAFE
RETURN CASE WHEN typmod = 0 AND explicit THEN "SYS".ora_as_date_or_iso(s)::timestamp
            WHEN typmod = 0 THEN "SYS".ora_as_date(s)::timestamp
            ELSE pg_catalog.timestamp_in(s::cstring, 'timestamp'::regtype, typmod) END;
CREATE OR REPLACE FUNCTION "SYS".ora_text_timestamp(s bpchar, typmod integer, explicit boolean) RETURNS timestamp
LANGUAGE sql STABLE STRICT PARALLEL SAFE
RETURN "SYS".ora_text_timestamp(s::text, typmod, explicit);
GRANT EXECUTE ON FUNCTION "SYS".ora_text_timestamp(text, integer, boolean),
  "SYS".ora_text_timestamp(bpchar, integer, boolean) TO PUBLIC;
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['text', 'varchar', 'bpchar'] LOOP
    IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = t::regtype AND casttarget = 'timestamp'::regtype) THEN
      EXECUTE format('CREATE CAST (%s AS timestamp) WITH FUNCTION "SYS".ora_text_timestamp(%s, integer, boolean) '
                     'AS ASSIGNMENT', t, CASE t WHEN 'bpchar' THEN 'bpchar' ELSE 'text' END);
    END IF;
  END LOOP;
END $$;

-- ALTER SESSION SET NLS_DATE_FORMAT. The server reads a literal given to a
-- DATE before it is read again in the format (date_literals.c): the order
-- of its own date input follows the format's, so that '12/31/65' under
-- MM/DD/RR gets that far.
CREATE OR REPLACE FUNCTION "SYS".ora_set_date_format(fmt text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  u text := upper(coalesce(fmt, ''));
  d int := strpos(u, 'DD');
  m int := coalesce(nullif(least(nullif(strpos(u, 'MM'), 0), nullif(strpos(u, 'MON'), 0)), 0), 0);
  y int := coalesce(least(nullif(strpos(u, 'YY'), 0), nullif(strpos(u, 'RR'), 0)), 0);
BEGIN
  PERFORM set_config('DateStyle', CASE WHEN y > 0 AND (d = 0 OR y < d) AND (m = 0 OR y < m) THEN 'ISO, YMD'
                                       WHEN m > 0 AND d > 0 AND m < d THEN 'ISO, MDY'
                                       ELSE 'ISO, DMY' END, false);
  RETURN set_config('orafce.nls_date_format', fmt, false);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_set_date_format(text) TO PUBLIC;

-- A TIMESTAMP turned into text without a model (TO_CHAR(t), ||, a VARCHAR2
-- target) is written in NLS_TIMESTAMP_FORMAT; the server module
-- (date_literals.c) calls these in place of the DATE forms where the value
-- is a TIMESTAMP(n), which the server's types alone do not tell from a DATE.
CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_text(t timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_char(t, coalesce(nullif(current_setting('sandbox.nls_timestamp_format', true), ''),
                                 'DD-MON-RR HH.MI.SSXFF AM'));
CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_concat(text, timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_timestamp_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_concat(timestamp, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_timestamp_text($1), $2), '');
GRANT EXECUTE ON FUNCTION "SYS".ora_timestamp_text(timestamp), "SYS".ora_timestamp_concat(text, timestamp),
  "SYS".ora_timestamp_concat(timestamp, text) TO PUBLIC;
