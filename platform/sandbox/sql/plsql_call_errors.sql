-- Errors that leave a called unit for a caller that handles them
-- (plsql_call_errors.cpp): the unit hands the error back as the session's
-- pending error ('vz.plsql_pending': state, message, detail, schema, table,
-- column, constraint, context) and returns; the caller's guard takes it.
SET ROLE "SYS";

-- What an error kept of earlier errors: the detail of an application error
-- raised with keep_errors, or NULL.
CREATE OR REPLACE FUNCTION "SYS".plsql$kept_of(message text, detail text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN message ~ '^ORA-20[0-9]{3}: ' AND detail LIKE 'ORA-%' THEN detail END
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$kept_of(text, text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".plsql$take_pending() RETURNS text[]
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  pending text := current_setting('vz.plsql_pending', true);
BEGIN
  PERFORM set_config('vz.plsql_pending', '', false);
  RETURN nullif(pending, '')::text[];
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$take_pending() TO PUBLIC;

-- RAISE_APPLICATION_ERROR(n, message, TRUE) in a handler: the stack the new
-- error keeps below its own lines (the handled error, its ORA-06512 lines
-- and what that error kept in turn); '' when it keeps nothing (a RAISE
-- option may not be NULL). The text travels as the error's detail.
CREATE OR REPLACE FUNCTION "SYS".plsql$kept_errors(keep boolean, handled text, handled_detail text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN keep THEN rtrim(coalesce(handled, '') || chr(10) ||
                                   coalesce(current_setting('vz_plsql.error_backtrace', true), '') ||
                                   coalesce("SYS".plsql$kept_of(handled, handled_detail), ''), chr(10))
              ELSE '' END
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$kept_errors(boolean, text, text) TO PUBLIC;

-- A handler that calls a unit hands it what its error keeps, so that
-- RAISE_APPLICATION_ERROR(n, message, TRUE) in the unit (outside a handler
-- of its own) keeps it too. The mark names the statement the client runs:
-- a value left behind by a call that failed is not read by a later one
-- (a guard that takes the failure undoes the setting anyway). Returns the
-- value before, which the caller puts back when the unit returns.
CREATE OR REPLACE FUNCTION "SYS".plsql$keep_for_call(kept text) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  previous text := coalesce(current_setting('vz_plsql.kept', true), '');
BEGIN
  PERFORM set_config('vz_plsql.kept', statement_timestamp()::text || chr(1) || coalesce(kept, ''), false);
  RETURN previous;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$keep_for_call(text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".plsql$kept_by_caller(keep boolean) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN keep AND split_part(coalesce(current_setting('vz_plsql.kept', true), ''), chr(1), 1) =
                            statement_timestamp()::text
              THEN split_part(current_setting('vz_plsql.kept', true), chr(1), 2) ELSE '' END
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$kept_by_caller(boolean) TO PUBLIC;

RESET ROLE;
