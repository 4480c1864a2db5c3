-- Errors that leave a called unit for a caller that handles them
-- (plsql_call_errors.cpp): the unit hands the error back as the session's
-- pending error ('vz.plsql_pending': state, message, detail, schema, table,
-- column, constraint, context) and returns; the caller's guard takes it.
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".plsql$take_pending() RETURNS text[]
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  pending text := current_setting('vz.plsql_pending', true);
BEGIN
  PERFORM set_config('vz.plsql_pending', '', false);
  RETURN nullif(pending, '')::text[];
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$take_pending() TO PUBLIC;

RESET ROLE;
