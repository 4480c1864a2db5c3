-- A TIMESTAMP written as text without a model (TO_CHAR(t), a VARCHAR2
-- variable or column given one, CAST AS VARCHAR2) takes NLS_TIMESTAMP_FORMAT
-- with FF as many digits as the value's type keeps (TIMESTAMP(3): three;
-- TO_TIMESTAMP's result, a TIMESTAMP(9): nine). The server module
-- (timestamp_text.c, date_literals.c) passes the digits, which the server's
-- types alone do not tell.
CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_text(t timestamp, digits integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_char(t, regexp_replace(coalesce(nullif(current_setting('sandbox.nls_timestamp_format', true), ''),
                                                'DD-MON-RR HH.MI.SSXFF AM'),
                                       'FF(?![1-9])', 'FF' || least(greatest(digits, 1), 9), 'gi'));
GRANT EXECUTE ON FUNCTION "SYS".ora_timestamp_text(timestamp, integer) TO PUBLIC;

-- TO_TIMESTAMP(char) without a model reads NLS_TIMESTAMP_FORMAT.
CREATE OR REPLACE FUNCTION "SYS".to_timestamp(str text) RETURNS timestamp
LANGUAGE sql STABLE
RETURN "SYS".to_timestamp(str, coalesce(nullif(current_setting('sandbox.nls_timestamp_format', true), ''),
                                        'DD-MON-RR HH.MI.SSXFF AM'));
GRANT EXECUTE ON FUNCTION "SYS".to_timestamp(text) TO PUBLIC;

-- TIMESTAMP WITH TIME ZONE (SYSTIMESTAMP, such columns and variables) the
-- same way in NLS_TIMESTAMP_TZ_FORMAT (default DD-MON-RR HH.MI.SSXFF AM TZR):
-- TO_CHAR without a model, ||, a VARCHAR2 given one. The server keeps no
-- region, so TZR is the offset (Oracle writes an offset there too when the
-- value was given one).
CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_tz_text(t timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_char(t, regexp_replace(coalesce(nullif(current_setting('sandbox.nls_timestamp_tz_format', true), ''),
                                                'DD-MON-RR HH.MI.SSXFF AM TZR'), 'TZR', 'TZH:TZM', 'gi'));
CREATE OR REPLACE FUNCTION "SYS".to_char(t timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".ora_timestamp_tz_text(t);
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, timestamptz) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_timestamp_tz_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(timestamptz, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_timestamp_tz_text($1), $2), '');
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v timestamptz) RETURNS text
LANGUAGE sql STABLE RETURN "SYS".ora_timestamp_tz_text(v);
GRANT EXECUTE ON FUNCTION "SYS".ora_timestamp_tz_text(timestamptz), "SYS".to_char(timestamptz),
  "SYS"."PLSQL$TEXT"(timestamptz),
  "SYS".ora_concat(text, timestamptz), "SYS".ora_concat(timestamptz, text) TO PUBLIC;
SELECT "SYS".ensure_operator('||', 'text', 'timestamptz', '"SYS".ora_concat(text, timestamptz)'),
       "SYS".ensure_operator('||', 'timestamptz', 'text', '"SYS".ora_concat(timestamptz, text)');

SET client_min_messages = warning;
RESET ROLE;
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'timestamptz'::regtype AND casttarget = 'varchar'::regtype) THEN
    CREATE CAST (timestamptz AS varchar) WITH FUNCTION "SYS".to_char(timestamptz) AS ASSIGNMENT;
  END IF;
END $$;
UPDATE pg_catalog.pg_cast SET castfunc = '"SYS".ora_timestamp_cast(timestamp)'::regprocedure
 WHERE castsource = 'timestamp'::regtype AND casttarget = 'varchar'::regtype;
RESET client_min_messages;
