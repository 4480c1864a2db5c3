-- "SYS"."ORA$TRANSLATE"(text): the translator inside the server, for the
-- SQL that PL/SQL builds at run time (EXECUTE IMMEDIATE, DBMS_SQL, job
-- texts). The module is loaded by the absolute path the install hands over
-- in the psql variable translate_lib; without one the function says so.
SET client_min_messages = warning;
RESET ROLE;
SELECT set_config('sandbox.translate_lib', :'translate_lib', false) IS NULL AS unused \gset
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE"(text) RETURNS text '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_translate');
    -- Every statement of one Oracle statement (a block's temporary
    -- procedure, then its call), for job texts.
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_SCRIPT"(text) RETURNS text[] '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_translate_script');
    -- A block run dynamically: its number of placeholders, then its
    -- temporary procedure's setup and last its CALL.
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_BLOCK"(text) RETURNS text[] '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_translate_block');
    -- The same for a call that may end the transaction the procedure is
    -- made in: the procedure hands its placeholders back in the session.
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_ENDING_BLOCK"(text) RETURNS text[] '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_translate_ending_block');
    -- A stored unit's kept source translated again for ALTER ... COMPILE
    -- (create text, owner, the unit's name): jsonb text with its ddl, errors
    -- and arguments.
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_UNIT"(text, text, text) RETURNS text '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_translate_unit');
  ELSE
    -- Without the translator a unit compiles again from what its CREATE handed over.
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_UNIT"(text, text, text) RETURNS text LANGUAGE sql AS $f$
      SELECT NULL::text
    $f$;
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_BLOCK"(text) RETURNS text[] LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: the server-side translator is not installed in this server' USING ERRCODE = 'P0001';
    END $f$;
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_ENDING_BLOCK"(text) RETURNS text[] LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: the server-side translator is not installed in this server' USING ERRCODE = 'P0001';
    END $f$;
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE"(text) RETURNS text LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: the server-side translator is not installed in this server' USING ERRCODE = 'P0001';
    END $f$;
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE_SCRIPT"(text) RETURNS text[] LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: the server-side translator is not installed in this server' USING ERRCODE = 'P0001';
    END $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS"."ORA$TRANSLATE"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE"(text) TO PUBLIC;
ALTER FUNCTION "SYS"."ORA$TRANSLATE_SCRIPT"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE_SCRIPT"(text) TO PUBLIC;
ALTER FUNCTION "SYS"."ORA$TRANSLATE_UNIT"(text, text, text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE_UNIT"(text, text, text) TO PUBLIC;
ALTER FUNCTION "SYS"."ORA$TRANSLATE_BLOCK"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE_BLOCK"(text) TO PUBLIC;
ALTER FUNCTION "SYS"."ORA$TRANSLATE_ENDING_BLOCK"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE_ENDING_BLOCK"(text) TO PUBLIC;

-- Whether a dynamic statement is a PL/SQL block (its first word, after
-- comments, is BEGIN or DECLARE, or it starts with a label).
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$IS_BLOCK"(statement text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT statement ~* '^(\s|--[^\n]*(\n|$)|/\*([^*]|\*+[^*/])*\*+/)*(<<|(BEGIN|DECLARE)([^A-Za-z0-9_$#]|$))'
$$;

-- The server type a block's parameter takes for a bound value: numbers
-- are NUMBER, a literal without a type is text.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$BIND_TYPE"(t regtype) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN t IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype) THEN 'numeric'
              WHEN t = 'unknown'::regtype THEN 'text'
              ELSE format_type(t, NULL) END
$$;

-- EXECUTE IMMEDIATE of a PL/SQL block with the types of its USING
-- arguments: makes the block's temporary procedure and answers the CALL
-- that runs it (the caller binds the arguments by position and takes the
-- placeholders' values back, as the procedure hands them back in the
-- session: it may commit or roll back, and a ROLLBACK takes it away). A
-- block with more placeholders than arguments, or fewer, fails as Oracle's
-- does.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$BLOCK"(statement text, types text[]) RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  script text[] := "SYS"."ORA$TRANSLATE_ENDING_BLOCK"(statement);
  binds integer := script[1]::integer;
  n integer := pg_catalog.cardinality(script);
  given integer := coalesce(pg_catalog.cardinality(types), 0);
  stmt text;
  k integer;
BEGIN
  IF binds < 0 THEN
    -- The block does not compile: its one statement raises why.
    EXECUTE script[n];
  ELSIF given > binds THEN
    RAISE EXCEPTION 'ORA-01006: bind variable does not exist' USING ERRCODE = 'P0001';
  ELSIF given < binds THEN
    RAISE EXCEPTION 'ORA-01008: not all variables bound' USING ERRCODE = 'P0001';
  END IF;
  FOR i IN 2 .. n LOOP
    stmt := script[i];
    FOR k IN 1 .. given LOOP
      stmt := pg_catalog.replace(stmt, '$TYPE' || k || '$', types[k]);
    END LOOP;
    IF i = n THEN
      RETURN stmt;
    END IF;
    EXECUTE stmt;
  END LOOP;
  RETURN NULL;
END $$;
ALTER FUNCTION "SYS"."PLSQL$BLOCK"(text, text[]) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$IS_BLOCK"(text), "SYS"."PLSQL$BIND_TYPE"(regtype),
  "SYS"."PLSQL$BLOCK"(text, text[]) TO PUBLIC;

-- Package state of translated PL/SQL lives in the session's memory through
-- the same module, so a rollback leaves it as Oracle's does; without the
-- module it falls back to session settings, which follow the transaction.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$state_get(text) RETURNS text '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_state_get');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$state_set(text, text) RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_state_set');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$state_get(text) RETURNS text LANGUAGE sql VOLATILE AS $f$
      SELECT nullif(current_setting($1, true), '')
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$state_set(text, text) RETURNS void LANGUAGE sql VOLATILE AS $f$
      SELECT NULL::void FROM set_config($1, coalesce($2, ''), false)
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$state_get(text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$state_set(text, text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$state_get(text), "SYS".plsql$state_set(text, text) TO PUBLIC;

-- Open cursors outlive COMMIT and ROLLBACK as Oracle's do (cursor_hold.c):
-- translated PL/SQL holds them before it ends a transaction and marks
-- package cursors when it opens them. Without the module cursors close with
-- the transaction, as the server's do.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$hold_cursors() RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_hold_cursors');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$keep_cursor(text) RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_keep_cursor');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$hold_cursors() RETURNS void LANGUAGE sql VOLATILE AS $f$ SELECT NULL::void $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$keep_cursor(text) RETURNS void LANGUAGE sql VOLATILE AS $f$ SELECT NULL::void $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$hold_cursors() OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$keep_cursor(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$hold_cursors(), "SYS".plsql$keep_cursor(text) TO PUBLIC;

-- "SYS"."PLSQL$AUTONOMOUS"(call): runs the CALL of an autonomous unit's body
-- in a session of its own (the module's background worker, logged in as the
-- caller's current role) and hands back its OUT values as texts.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."PLSQL$AUTONOMOUS"(text) RETURNS text[] '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_autonomous_call');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS"."PLSQL$AUTONOMOUS"(text) RETURNS text[] LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: autonomous transactions need the server module, which is not installed'
        USING ERRCODE = 'P0001';
    END $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS"."PLSQL$AUTONOMOUS"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$AUTONOMOUS"(text) TO PUBLIC;

-- Planning a statement as the role that ran it (V$SQL_PLAN, sql_plan.sql);
-- without the module no plan can be made safely, so there is none.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_plan_as(oid, text, text) RETURNS text '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_plan_as');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_plan_as(oid, text, text) RETURNS text LANGUAGE sql AS $f$
      SELECT NULL::text
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".ora_plan_as(oid, text, text) OWNER TO "SYS";
REVOKE ALL ON FUNCTION "SYS".ora_plan_as(oid, text, text) FROM PUBLIC;

-- ALTER SYSTEM DISCONNECT SESSION ... POST_TRANSACTION asks the session to
-- end after its transaction (post_transaction.c); without the module it
-- cannot be asked (false) and ends at once.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_disconnect_after_transaction(int) RETURNS boolean '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_disconnect_after_transaction');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_disconnect_after_transaction(int) RETURNS boolean LANGUAGE sql AS $f$
      SELECT false
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".ora_disconnect_after_transaction(int) OWNER TO "SYS";
REVOKE ALL ON FUNCTION "SYS".ora_disconnect_after_transaction(int) FROM PUBLIC;

-- The length coercions of VARCHAR2(n) and CHAR(n) that refuse a value too
-- long only by its trailing blanks (char_fit.c; char_values.sql makes them
-- the server's); without the module they are the server's own, which cut.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_varchar_fit(varchar, integer, boolean) RETURNS varchar '
                   'LANGUAGE c STRICT IMMUTABLE PARALLEL SAFE SUPPORT pg_catalog.varchar_support AS %L, %L',
                   lib, 'ora_varchar_fit');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_bpchar_fit(bpchar, integer, boolean) RETURNS bpchar '
                   'LANGUAGE c STRICT IMMUTABLE PARALLEL SAFE AS %L, %L', lib, 'ora_bpchar_fit');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_varchar_fit(varchar, integer, boolean) RETURNS varchar
      LANGUAGE internal STRICT IMMUTABLE PARALLEL SAFE SUPPORT pg_catalog.varchar_support AS 'varchar';
    CREATE OR REPLACE FUNCTION "SYS".ora_bpchar_fit(bpchar, integer, boolean) RETURNS bpchar
      LANGUAGE internal STRICT IMMUTABLE PARALLEL SAFE AS 'bpchar';
  END IF;
END $$;
ALTER FUNCTION "SYS".ora_varchar_fit(varchar, integer, boolean) OWNER TO "SYS";
ALTER FUNCTION "SYS".ora_bpchar_fit(bpchar, integer, boolean) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".ora_varchar_fit(varchar, integer, boolean),
  "SYS".ora_bpchar_fit(bpchar, integer, boolean) TO PUBLIC;

-- The cast of a timestamp to VARCHAR2, which writes a TIMESTAMP in its own
-- format, not the DATE's (timestamp_text.c; plsql_timestamp_text.sql makes
-- it the server's); without the module every one is written as a DATE.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_cast(timestamp) RETURNS varchar '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_timestamp_cast');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_timestamp_cast(t timestamp) RETURNS varchar
      LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".to_char(t);
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_timestamp_cast(timestamp) TO PUBLIC;

-- Every session loads the module, so that V$SESSION names the statement a
-- user ran rather than the client layer's bookkeeping around it
-- (session_statement.c).
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('ALTER DATABASE %I SET session_preload_libraries = %L', current_database(), lib);
  ELSE
    EXECUTE format('ALTER DATABASE %I RESET session_preload_libraries', current_database());
  END IF;
END $$;

-- Checks that PL/SQL's hot paths make: a NUMBER's range after every sum,
-- difference and product (number_range.c), and the subscripts of nested
-- tables and VARRAYs (collection_subscripts.c). Without the module they
-- stay the SQL ones of functions.sql, plsql_value_errors.sql and
-- plsql_collections.sql, which cost several times the work they check.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_number_range(x numeric) RETURNS numeric '
                   'LANGUAGE c STRICT IMMUTABLE PARALLEL SAFE AS %L, %L', lib, 'ora_number_range');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_text_number(s text) RETURNS numeric '
                   'LANGUAGE c STRICT IMMUTABLE PARALLEL SAFE AS %L, %L', lib, 'ora_text_number');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."plsql$at"(arr anyarray, i numeric) RETURNS integer '
                   'LANGUAGE c STABLE AS %L, %L', lib, 'ora_plsql_at');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."plsql$at_nt"(arr anyarray, i numeric, holes integer[]) '
                   'RETURNS integer LANGUAGE c STABLE AS %L, %L', lib, 'ora_plsql_at_nt');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."plsql$at_varray"(arr anyarray, lim integer, i numeric) '
                   'RETURNS integer LANGUAGE c STABLE AS %L, %L', lib, 'ora_plsql_at_varray');
  END IF;
END $$;

-- What every call of a unit checks first, remembered in the session
-- (call_checks.c): whether the unit is INVALID (PLSQL$VALIDATE_CALL) and
-- whether its name is a server function (PLSQL$IS_FUNCTION). A change of
-- the units' or synonyms' tables makes every session forget the answers.
-- Without the module the checks are the PL/pgSQL ones of plsql_runtime.sql,
-- asked each time.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
  t text;
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."PLSQL$IS_FUNCTION"(name text) RETURNS boolean '
                   'LANGUAGE c STRICT STABLE AS %L, %L', lib, 'ora_is_function');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_CALL"(parts text[]) RETURNS void '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_validate_call');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$units_changed() RETURNS trigger '
                   'LANGUAGE c AS %L, %L', lib, 'ora_units_changed');
    FOREACH t IN ARRAY ARRAY['plsql_units', 'sandbox_synonyms'] LOOP
      IF to_regclass(format('"SYS".%I', t)) IS NOT NULL THEN
        EXECUTE format('CREATE OR REPLACE TRIGGER plsql_call_checks AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE '
                       'ON "SYS".%I FOR EACH STATEMENT EXECUTE FUNCTION "SYS".plsql$units_changed()', t);
      END IF;
    END LOOP;
  ELSE
    FOREACH t IN ARRAY ARRAY['plsql_units', 'sandbox_synonyms'] LOOP
      IF to_regclass(format('"SYS".%I', t)) IS NOT NULL THEN
        EXECUTE format('DROP TRIGGER IF EXISTS plsql_call_checks ON "SYS".%I', t);
      END IF;
    END LOOP;
    DROP FUNCTION IF EXISTS "SYS".plsql$units_changed();
    IF EXISTS (SELECT FROM pg_proc p JOIN pg_language l ON l.oid = p.prolang
                WHERE p.oid = to_regprocedure('"SYS"."PLSQL$IS_FUNCTION"(text)') AND l.lanname = 'c') THEN
      CREATE OR REPLACE FUNCTION "SYS"."PLSQL$IS_FUNCTION"(name text) RETURNS boolean
      LANGUAGE plpgsql STABLE AS $f$ BEGIN RETURN "SYS".plsql$is_function_now(name); END $f$;
      ALTER FUNCTION "SYS"."PLSQL$IS_FUNCTION"(text) OWNER TO "SYS";
    END IF;
    IF EXISTS (SELECT FROM pg_proc p JOIN pg_language l ON l.oid = p.prolang
                WHERE p.oid = to_regprocedure('"SYS"."PLSQL$VALIDATE_CALL"(text[])') AND l.lanname = 'c') THEN
      CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_CALL"(parts text[]) RETURNS void
      LANGUAGE plpgsql AS $f$ BEGIN PERFORM "SYS".plsql$validate_call_now(parts); END $f$;
      ALTER FUNCTION "SYS"."PLSQL$VALIDATE_CALL"(text[]) OWNER TO "SYS";
    END IF;
  END IF;
END $$;
-- Of a join view's column, whether it maps to a key-preserved table (and
-- for column 0 whether the view has exactly one), for
-- USER_UPDATABLE_COLUMNS (join_view_dml.c); NULL for any other relation,
-- and for every one without the module, which alone changes join views.
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_join_view_column(oid, integer) RETURNS integer '
                   'LANGUAGE c STRICT STABLE AS %L, %L', lib, 'join_view_column');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_join_view_column(oid, integer) RETURNS integer LANGUAGE sql AS $f$
      SELECT NULL::integer
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".ora_join_view_column(oid, integer) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".ora_join_view_column(oid, integer) TO PUBLIC;
