-- SYSDATE, SYSTIMESTAMP, CURRENT_DATE, CURRENT_TIMESTAMP and LOCALTIMESTAMP
-- as SQL has them: the moment the statement began, also for a statement a
-- PL/SQL unit runs and inside a transaction (the server's current_timestamp
-- is the transaction's start). "SYS".ora_statement_time() is that moment
-- (statement_time.c); without the server module, the moment the client's
-- statement came. The translator writes each as a call named after the
-- word (a column default then shows the word again, "SYS".ora_expr);
-- PL/SQL's own expressions give these functions the clock instead.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_statement_time() RETURNS timestamptz '
                   'LANGUAGE c STABLE PARALLEL RESTRICTED AS %L, %L', lib, 'ora_statement_time');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_statement_time() RETURNS timestamptz
      LANGUAGE sql STABLE PARALLEL SAFE RETURN statement_timestamp();
  END IF;
END $$;
ALTER FUNCTION "SYS".ora_statement_time() OWNER TO "SYS";
SET ROLE "SYS";

-- SYSDATE at a moment, as orafce's has it: in its time zone, whole seconds.
CREATE OR REPLACE FUNCTION "SYS".ora_sysdate_at(t timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE
RETURN (timezone(coalesce(nullif(current_setting('orafce.timezone', true), ''), 'GMT'), t))::timestamp(0)::oracle.date;

CREATE OR REPLACE FUNCTION "SYS"."SYSDATE"() RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL RESTRICTED RETURN "SYS".ora_sysdate_at("SYS".ora_statement_time());
CREATE OR REPLACE FUNCTION "SYS"."SYSTIMESTAMP"() RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL RESTRICTED RETURN "SYS".ora_statement_time();
CREATE OR REPLACE FUNCTION "SYS"."CURRENT_TIMESTAMP"() RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL RESTRICTED RETURN "SYS".ora_statement_time();
-- the session's wall-clock time
CREATE OR REPLACE FUNCTION "SYS"."LOCALTIMESTAMP"() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL RESTRICTED RETURN "SYS".ora_statement_time()::timestamp;
CREATE OR REPLACE FUNCTION "SYS"."CURRENT_DATE"() RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL RESTRICTED RETURN "SYS".ora_statement_time()::timestamp(0)::oracle.date;

GRANT EXECUTE ON FUNCTION "SYS".ora_statement_time(), "SYS".ora_sysdate_at(timestamptz), "SYS"."SYSDATE"(),
  "SYS"."SYSTIMESTAMP"(), "SYS"."CURRENT_TIMESTAMP"(), "SYS"."LOCALTIMESTAMP"(), "SYS"."CURRENT_DATE"() TO PUBLIC;
RESET ROLE;
