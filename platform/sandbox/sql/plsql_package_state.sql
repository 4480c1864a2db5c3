-- Instantiations of PL/SQL packages (package_instances.c in the server
-- module): a package compiled again after this session started it discards
-- the session's package state with ORA-04068 at its next use, and
-- DBMS_SESSION.RESET_PACKAGE / MODIFY_PACKAGE_STATE start every package
-- afresh after the call. Without the module a package starts once per
-- session and keeps its state.
SET client_min_messages = warning;
RESET ROLE;
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$package_ready(text, text, text, text) RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_package_ready');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$package_current(text, text, text) RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_package_current');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$package_stateful(text) RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_package_stateful');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$package_forget(text, text) RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_package_forget');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$package_reset() RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_package_reset');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$package_ready(text, text, text, text) RETURNS boolean
    LANGUAGE plpgsql VOLATILE AS $f$
    DECLARE
      mark text := CASE WHEN $4 = 'R' THEN pg_catalog.statement_timestamp()::text ELSE 'y' END;
    BEGIN
      IF "SYS".plsql$state_get($1) = mark THEN
        RETURN true;
      END IF;
      PERFORM "SYS".plsql$state_set($1, mark);
      RETURN false;
    END $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$package_current(text, text, text) RETURNS boolean
    LANGUAGE sql VOLATILE AS $f$ SELECT "SYS".plsql$state_get($1) = 'y' $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$package_stateful(text) RETURNS void
    LANGUAGE sql VOLATILE AS $f$ SELECT NULL::void $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$package_forget(text, text) RETURNS void
    LANGUAGE sql VOLATILE AS $f$ SELECT NULL::void $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$package_reset() RETURNS void
    LANGUAGE sql VOLATILE AS $f$ SELECT NULL::void $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$package_ready(text, text, text, text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$package_current(text, text, text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$package_stateful(text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$package_forget(text, text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$package_reset() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$package_ready(text, text, text, text), "SYS".plsql$package_stateful(text),
  "SYS".plsql$package_current(text, text, text),
  "SYS".plsql$package_forget(text, text), "SYS".plsql$package_reset() TO PUBLIC;

-- DBMS_SESSION.RESET_PACKAGE and MODIFY_PACKAGE_STATE: every package of the
-- session starts afresh (its variables initialised again, its cursors
-- closed) once the client's call that asked for it has ended.
CREATE OR REPLACE FUNCTION dbms_session.free_all_resources() RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT 1 $$;
CREATE OR REPLACE FUNCTION dbms_session.reinitialize() RETURNS integer
LANGUAGE sql IMMUTABLE AS $$ SELECT 2 $$;
CREATE OR REPLACE FUNCTION dbms_session.reset_package() RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".plsql$package_reset() $$;
CREATE OR REPLACE FUNCTION dbms_session.modify_package_state(action_flags numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF action_flags IS NULL OR action_flags NOT IN (1, 2) THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'P0001';
  END IF;
  PERFORM "SYS".plsql$package_reset();
END $$;
ALTER FUNCTION dbms_session.free_all_resources() OWNER TO "SYS";
ALTER FUNCTION dbms_session.reinitialize() OWNER TO "SYS";
ALTER FUNCTION dbms_session.reset_package() OWNER TO "SYS";
ALTER FUNCTION dbms_session.modify_package_state(numeric) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION dbms_session.free_all_resources(), dbms_session.reinitialize(),
  dbms_session.reset_package(), dbms_session.modify_package_state(numeric) TO PUBLIC;
