-- DBMS_SQL: cursors numbered per session, whose statement is Oracle SQL or
-- PL/SQL translated in the server as EXECUTE IMMEDIATE's is. A cursor's
-- state (statement, binds, defines, the row fetched) lives in the session's
-- memory (plsql$state_get/set), so a rollback leaves it as Oracle's does;
-- binds are kept as texts with their server types and become the
-- statement's typed parameters in the server module (dynamic_cursor.c).
-- The routines that run the user's statements have no search_path of their
-- own: the statements name the caller's objects.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".dbms_sql$check(text) RETURNS text '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_sql_check');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".dbms_sql$open(text, text, oid[], text[]) RETURNS text '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_sql_open');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".dbms_sql$error_position() RETURNS integer '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_sql_error_position');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".dbms_sql$fetch(text) RETURNS text[] '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_sql_fetch');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".dbms_sql$exec(text, oid[], text[]) RETURNS text[] '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_sql_exec');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".dbms_sql$check(text) RETURNS text LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: DBMS_SQL needs the server module, which is not installed' USING ERRCODE = 'P0001';
    END $f$;
    CREATE OR REPLACE FUNCTION "SYS".dbms_sql$error_position() RETURNS integer LANGUAGE sql AS $f$ SELECT 0 $f$;
    CREATE OR REPLACE FUNCTION "SYS".dbms_sql$open(text, text, oid[], text[]) RETURNS text LANGUAGE sql AS $f$
      SELECT "SYS".dbms_sql$check('')
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".dbms_sql$fetch(text) RETURNS text[] LANGUAGE sql AS $f$
      SELECT ARRAY["SYS".dbms_sql$check('')]
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".dbms_sql$exec(text, oid[], text[]) RETURNS text[] LANGUAGE sql AS $f$
      SELECT ARRAY["SYS".dbms_sql$check('')]
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".dbms_sql$check(text) OWNER TO "SYS";
ALTER FUNCTION "SYS".dbms_sql$open(text, text, oid[], text[]) OWNER TO "SYS";
ALTER FUNCTION "SYS".dbms_sql$error_position() OWNER TO "SYS";
ALTER FUNCTION "SYS".dbms_sql$fetch(text) OWNER TO "SYS";
ALTER FUNCTION "SYS".dbms_sql$exec(text, oid[], text[]) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".dbms_sql$check(text), "SYS".dbms_sql$open(text, text, oid[], text[]),
  "SYS".dbms_sql$fetch(text), "SYS".dbms_sql$exec(text, oid[], text[]) TO PUBLIC;

SET ROLE "SYS";

-- The placeholders of an Oracle statement, one per occurrence in the order
-- written (names upper-case, without the colon), outside literals, quoted
-- names and comments; `receives` marks those after a DML statement's
-- RETURNING ... INTO, which receive values rather than give them.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$placeholders(statement text, OUT names text[], OUT receives boolean[])
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  i integer := 1;
  n integer := length(statement);
  c text;
  masked text := '';
  starts integer[] := '{}';
  k integer;
  name text;
  into_at integer;
BEGIN
  names := '{}';
  receives := '{}';
  WHILE i <= n LOOP
    c := substr(statement, i, 1);
    IF c IN ('''', '"') THEN
      k := strpos(substr(statement, i + 1), c);
      k := CASE WHEN k = 0 THEN n + 1 ELSE i + k END;
      masked := masked || repeat(' ', k - i + 1);
      i := k + 1;
    ELSIF c = '-' AND substr(statement, i + 1, 1) = '-' THEN
      k := strpos(substr(statement, i), chr(10));
      k := CASE WHEN k = 0 THEN n ELSE i + k - 1 END;
      masked := masked || repeat(' ', k - i + 1);
      i := k + 1;
    ELSIF c = '/' AND substr(statement, i + 1, 1) = '*' THEN
      k := strpos(substr(statement, i + 2), '*/');
      k := CASE WHEN k = 0 THEN n ELSE i + k + 2 END;
      masked := masked || repeat(' ', k - i + 1);
      i := k + 1;
    ELSIF c = ':' AND substr(statement, i + 1, 1) ~ '[A-Za-z0-9_"]' THEN
      IF substr(statement, i + 1, 1) = '"' THEN
        k := strpos(substr(statement, i + 2), '"');
        name := substr(statement, i + 2, greatest(k - 1, 0));
        k := i + 1 + k;
      ELSE
        name := substring(substr(statement, i + 1) FROM '^[A-Za-z0-9_$#]+');
        k := i + length(name);
        name := upper(name);
      END IF;
      names := names || name;
      starts := starts || i;
      masked := masked || repeat(' ', k - i + 1);
      i := k + 1;
    ELSE
      masked := masked || c;
      i := i + 1;
    END IF;
  END LOOP;
  into_at := NULL;
  IF masked ~* '^\s*(INSERT|UPDATE|DELETE|MERGE)\M' THEN
    k := length(masked) - length(substring(masked FROM '(?i)^.*\m(RETURNING|RETURN)\M'));
    IF k < length(masked) THEN
      into_at := strpos(upper(substr(masked, length(masked) - k + 1)), 'INTO');
      IF into_at > 0 THEN
        into_at := into_at + length(masked) - k;
      ELSE
        into_at := NULL;
      END IF;
    END IF;
  END IF;
  FOR j IN 1 .. coalesce(array_length(starts, 1), 0) LOOP
    receives := receives || (into_at IS NOT NULL AND starts[j] > into_at);
  END LOOP;
END $$;

-- What kind of statement a cursor holds: QUERY, DML (also CALL, LOCK and
-- transaction control: they run at EXECUTE), BLOCK or DDL (runs at PARSE).
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$kind(statement text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN "SYS"."PLSQL$IS_BLOCK"(statement) THEN 'BLOCK'
    WHEN w IN ('SELECT', 'WITH', '(') THEN 'QUERY'
    WHEN w IN ('INSERT', 'UPDATE', 'DELETE', 'MERGE', 'CALL', 'LOCK', 'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'SET',
               'EXPLAIN') THEN 'DML'
    ELSE 'DDL' END
  FROM (SELECT upper(substring(statement FROM
          '^(?:\s|--[^\n]*(?:\n|$)|/\*(?:[^*]|\*+[^*/])*\*+/)*(\(|[A-Za-z]+)')) AS w) s
$$;

-- A number that is not an open cursor is ORA-29471, and as Oracle does,
-- DBMS_SQL then refuses the session every further call.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$deny_if_denied() RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  IF "SYS".plsql$state_get('DBMS_SQL$DENIED') IS NOT NULL THEN
    RAISE EXCEPTION 'ORA-29471: DBMS_SQL access denied' USING ERRCODE = 'P0001';
  END IF;
END $$;

-- The state of an open cursor.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$get(c numeric) RETURNS jsonb
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  s text;
BEGIN
  PERFORM "SYS".dbms_sql$deny_if_denied();
  s := CASE WHEN c IS NULL THEN NULL ELSE "SYS".plsql$state_get(pg_catalog.concat('DBMS_SQL$', c)) END;
  IF s IS NULL THEN
    PERFORM "SYS".plsql$state_set('DBMS_SQL$DENIED', 'Y');
    RAISE EXCEPTION 'ORA-29471: DBMS_SQL access denied' USING ERRCODE = 'P0001';
  END IF;
  RETURN s::jsonb;
END $$;

CREATE OR REPLACE FUNCTION "SYS".dbms_sql$put(c numeric, state jsonb) RETURNS void
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  SELECT "SYS".plsql$state_set(pg_catalog.concat('DBMS_SQL$', c), state::text)
$$;

-- The server types of a cursor's binds and their values as texts, one per
-- placeholder (those RETURNING fills are left out); an unbound one is
-- ORA-01008.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$bound(state jsonb, names text[], OUT types oid[], OUT vals text[])
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  b jsonb;
BEGIN
  types := '{}';
  vals := '{}';
  FOR j IN 1 .. coalesce(array_length(names, 1), 0) LOOP
    b := state -> 'binds' -> names[j];
    IF b IS NULL THEN
      RAISE EXCEPTION 'ORA-01008: not all variables bound' USING ERRCODE = 'P0001';
    END IF;
    types := types || (b ->> 't')::oid;
    vals := vals || (b ->> 'v');
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.NATIVE"() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 1 $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.V6"() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 0 $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.V7"() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 2 $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.OPEN_CURSOR"(security_level numeric DEFAULT NULL) RETURNS integer
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  c integer;
BEGIN
  PERFORM "SYS".dbms_sql$deny_if_denied();
  IF security_level IS NOT NULL AND security_level NOT IN (0, 1, 2) THEN
    RAISE EXCEPTION 'ORA-29474: DBMS_SQL.OPEN_CURSOR failed. security_level of % is outside the valid range of 0 to 2',
      security_level USING ERRCODE = 'P0001';
  END IF;
  -- Oracle's numbers are large and not in order; a session's own are
  -- never reused while it lasts.
  c := coalesce("SYS".plsql$state_get('DBMS_SQL$NEXT')::integer, 0) + 1;
  PERFORM "SYS".plsql$state_set('DBMS_SQL$NEXT', c::text);
  c := c + 100000000 + (pg_backend_pid() % 1000) * 100000;
  PERFORM "SYS".dbms_sql$put(c, '{"binds": {}, "defines": {}}'::jsonb);
  RETURN c;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.IS_OPEN"(c numeric) RETURNS boolean
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  SELECT c IS NOT NULL AND "SYS".plsql$state_get(pg_catalog.concat('DBMS_SQL$', c)) IS NOT NULL
$$;

-- The server portal of a cursor's open query.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$portal(c numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.concat('DBMS_SQL$', c) $$;

CREATE OR REPLACE FUNCTION "SYS".dbms_sql$close_portal(c numeric) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  IF EXISTS (SELECT FROM pg_cursors WHERE name = "SYS".dbms_sql$portal(c)) THEN
    EXECUTE format('CLOSE %I', "SYS".dbms_sql$portal(c));
  END IF;
END $$;

-- Where in the Oracle text the server's error at `pos` of its translation
-- stands, counted from 0 as LAST_ERROR_POSITION counts: the word there
-- found in the Oracle text, else the same offset.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$oracle_position(oracle text, server text, pos integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  word text;
  at integer;
BEGIN
  IF pos IS NULL OR pos < 1 THEN
    RETURN 0;
  END IF;
  word := substring(substr(server, pos) FROM '^"?([A-Za-z0-9_$#]+)');
  at := CASE WHEN word IS NULL THEN 0
             ELSE regexp_instr(oracle, '(?<![A-Za-z0-9_$#])' || regexp_replace(word, '([$#])', '\\\1', 'g')
                               || '(?![A-Za-z0-9_$#])', 1, 1, 0, 'i') END;
  IF at = 0 THEN
    RETURN least(pos - 1, length(oracle));
  END IF;
  RETURN at - 1;
END $$;

-- PARSE: a DDL statement runs now, as Oracle's does; any other is checked
-- (ORA-00942, ORA-00904, syntax) and its placeholders are noted. Parsing
-- again forgets the binds, defines and rows of the statement before.
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.PARSE"(c numeric, statement text, language_flag numeric)
LANGUAGE plpgsql AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  kind text;
  translated text;
  cols text;
  ph record;
  stmt text;
  script text[];
BEGIN
  PERFORM "SYS".dbms_sql$close_portal(c);
  PERFORM "SYS".plsql$state_set('DBMS_SQL$ERROR_POSITION', '0');
  IF statement IS NULL OR btrim(statement) = '' THEN
    RAISE EXCEPTION 'ORA-00900: invalid SQL statement' USING ERRCODE = 'P0001';
  END IF;
  kind := "SYS".dbms_sql$kind(statement);
  ph := "SYS".dbms_sql$placeholders(statement);
  state := jsonb_build_object('binds', '{}'::jsonb, 'defines', '{}'::jsonb, 'kind', kind, 'sql', statement,
                              'names', to_jsonb(ph.names), 'returning', to_jsonb(ph.receives));
  IF kind = 'DDL' THEN
    -- Oracle's PARSE of DDL commits before and after it. Here it does where
    -- the caller runs so that it may commit (it commits for another reason
    -- too); elsewhere the DDL stays in the caller's transaction.
    IF "SYS".plsql$may_end_transaction() THEN
      PERFORM "SYS".plsql$hold_cursors();
      COMMIT;
    END IF;
    FOREACH stmt IN ARRAY "SYS"."ORA$TRANSLATE_SCRIPT"(statement) LOOP
      EXECUTE stmt;
    END LOOP;
    IF "SYS".plsql$may_end_transaction() THEN
      PERFORM "SYS".plsql$hold_cursors();
      COMMIT;
    END IF;
  ELSIF kind = 'BLOCK' THEN
    -- A block that does not compile fails here, as Oracle compiles it at
    -- PARSE; its temporary procedure is made at EXECUTE, with the binds' types.
    script := "SYS"."ORA$TRANSLATE_BLOCK"(statement);
    IF script[1]::integer < 0 THEN
      EXECUTE script[pg_catalog.cardinality(script)];
    END IF;
  ELSE
    translated := "SYS"."ORA$TRANSLATE"(regexp_replace(statement, ';\s*$', ''));
    state := state || jsonb_build_object('text', translated);
    IF kind = 'QUERY' OR statement ~* '^\s*(INSERT|UPDATE|DELETE|MERGE)\M' THEN
      BEGIN
        cols := "SYS".dbms_sql$check(translated);
        IF kind = 'QUERY' THEN
          state := state || jsonb_build_object('cols', cols::jsonb);
        END IF;
      EXCEPTION WHEN SQLSTATE '42P18' OR SQLSTATE '42804' OR SQLSTATE '42725' THEN
        -- A placeholder whose type only its bind tells: described at EXECUTE.
        NULL;
      WHEN OTHERS THEN
        PERFORM "SYS".plsql$state_set('DBMS_SQL$ERROR_POSITION',
          "SYS".dbms_sql$oracle_position(statement, translated, "SYS".dbms_sql$error_position())::text);
        RAISE;
      END;
    END IF;
  END IF;
  PERFORM "SYS".dbms_sql$put(c, state);
END $$;

-- PARSE with a statement in pieces (VARCHAR2S / VARCHAR2A: the elements
-- lb .. ub, with a line feed after each when lfflg).
DO $do$
BEGIN
  IF to_regtype('"SYS"."DBMS_SQL.VARCHAR2S"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_SQL.VARCHAR2S" AS (k integer[], v varchar(256)[]);
    CREATE TYPE "SYS"."DBMS_SQL.VARCHAR2A" AS (k integer[], v varchar(32767)[]);
  END IF;
END $do$;
GRANT USAGE ON TYPE "SYS"."DBMS_SQL.VARCHAR2S", "SYS"."DBMS_SQL.VARCHAR2A" TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".dbms_sql$joined(k integer[], v text[], lb numeric, ub numeric, lfflg boolean)
RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(string_agg(coalesce(v[i], '') || CASE WHEN lfflg THEN chr(10) ELSE '' END, '' ORDER BY k[i]), '')
    FROM generate_subscripts(k, 1) AS g(i)
   WHERE k[i] BETWEEN lb AND ub
$$;

DO $do$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['"SYS"."DBMS_SQL.VARCHAR2S"', '"SYS"."DBMS_SQL.VARCHAR2A"'] LOOP
    EXECUTE format($f$
      CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.PARSE"(c numeric, statement %s, lb numeric, ub numeric,
                                                         lfflg boolean, language_flag numeric)
      LANGUAGE plpgsql AS $p$
      BEGIN
        CALL "SYS"."DBMS_SQL.PARSE"(c, "SYS".dbms_sql$joined(statement.k, statement.v::text[], lb, ub, lfflg),
                                    language_flag);
      END $p$$f$, t);
  END LOOP;
END $do$;

-- BIND_VARIABLE: by name, with or without the colon; a name the statement
-- does not have is ORA-01006.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$bind(c numeric, name text, value text, type oid) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  key text := CASE WHEN btrim(name) ~ '^:?"' THEN btrim(btrim(name), ':"')
                   ELSE upper(ltrim(btrim(name), ':')) END;
BEGIN
  IF state -> 'names' IS NULL OR NOT (state -> 'names') ? key THEN
    RAISE EXCEPTION 'ORA-01006: bind variable does not exist' USING ERRCODE = 'P0001';
  END IF;
  state := jsonb_set(state, ARRAY['binds', key], jsonb_build_object('t', type, 'v', value));
  PERFORM "SYS".dbms_sql$put(c, state);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.BIND_VARIABLE"(c numeric, name text, value numeric)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$bind(c, name, value::text, 'numeric'::regtype) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.BIND_VARIABLE"(c numeric, name text, value text,
                                                           out_value_size numeric DEFAULT NULL)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$bind(c, name, value, 'text'::regtype) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.BIND_VARIABLE"(c numeric, name text, value oracle.date)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$bind(c, name, value::text, 'oracle.date'::regtype) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.BIND_VARIABLE"(c numeric, name text, value timestamp)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$bind(c, name, value::text, 'timestamp'::regtype) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.BIND_VARIABLE_CHAR"(c numeric, name text, value text,
                                                                out_value_size numeric DEFAULT NULL)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$bind(c, name, value, 'bpchar'::regtype) $$;

-- The family of a server type as DBMS_SQL tells its columns and variables
-- apart (DEFINE_COLUMN against COLUMN_VALUE, a bind against VARIABLE_VALUE).
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$family(type oid) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN t.typcategory = 'N' THEN 'NUMBER'
    WHEN t.typcategory = 'D' OR b.typname = 'date' AND b.typnamespace = 'oracle'::regnamespace THEN 'DATE'
    WHEN t.typcategory = 'S' THEN 'VARCHAR2'
    ELSE format_type(t.oid, NULL) END
  FROM pg_type t LEFT JOIN pg_type b ON b.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END
  WHERE t.oid = type
$$;

CREATE OR REPLACE FUNCTION "SYS".dbms_sql$define(c numeric, pos numeric, family text, size numeric) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
BEGIN
  IF state ->> 'kind' IS DISTINCT FROM 'QUERY' OR pos < 1
     OR (state ? 'cols' AND pos > jsonb_array_length(state -> 'cols')) THEN
    RAISE EXCEPTION 'ORA-01007: variable not in select list' USING ERRCODE = 'P0001';
  END IF;
  state := jsonb_set(state, ARRAY['defines', pos::integer::text], jsonb_build_object('f', family, 'size', size));
  PERFORM "SYS".dbms_sql$put(c, state);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DEFINE_COLUMN"(c numeric, "position" numeric, "column" numeric)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$define(c, "position", 'NUMBER', NULL) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DEFINE_COLUMN"(c numeric, "position" numeric, "column" text,
                                                           column_size numeric DEFAULT NULL)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$define(c, "position", 'VARCHAR2', column_size) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DEFINE_COLUMN"(c numeric, "position" numeric, "column" oracle.date)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$define(c, "position", 'DATE', NULL) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DEFINE_COLUMN"(c numeric, "position" numeric, "column" timestamp)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$define(c, "position", 'DATE', NULL) $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DEFINE_COLUMN_CHAR"(c numeric, "position" numeric, "column" text,
                                                                column_size numeric)
LANGUAGE sql AS $$ SELECT "SYS".dbms_sql$define(c, "position", 'VARCHAR2', column_size) $$;

-- EXECUTE: a query opens (0), DML runs (rows processed; RETURNING fills its
-- binds), a block runs as its temporary procedure (its binds come back),
-- DDL ran at PARSE.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.EXECUTE"(c numeric) RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  kind text := state ->> 'kind';
  names text[];
  outs boolean[];
  ins text[] := '{}';
  b record;
  answer text[];
  script text[];
  stmt text;
  n integer;
  k integer;
BEGIN
  IF kind IS NULL THEN
    RAISE EXCEPTION 'ORA-01003: no statement parsed' USING ERRCODE = 'P0001';
  END IF;
  SELECT pg_catalog.array_agg(x ORDER BY o) INTO names
    FROM pg_catalog.jsonb_array_elements_text(state -> 'names') WITH ORDINALITY AS e(x, o);
  SELECT pg_catalog.array_agg(x::boolean ORDER BY o) INTO outs
    FROM pg_catalog.jsonb_array_elements_text(state -> 'returning') WITH ORDINALITY AS e(x, o);
  PERFORM "SYS".plsql$state_set('DBMS_SQL$ROW_COUNT', '0');
  IF kind = 'DDL' THEN
    RETURN 0;
  ELSIF kind = 'QUERY' THEN
    b := "SYS".dbms_sql$bound(state, names);
    PERFORM "SYS".dbms_sql$close_portal(c);
    state := state || jsonb_build_object(
      'cols', "SYS".dbms_sql$open("SYS".dbms_sql$portal(c), state ->> 'text', b.types, b.vals)::jsonb,
      'open', true, 'done', false, 'fetched', 0, 'row', NULL);
    -- Open across the client's COMMIT, as Oracle's cursors stay.
    PERFORM "SYS".plsql$keep_cursor("SYS".dbms_sql$portal(c));
    PERFORM "SYS".dbms_sql$put(c, state);
    RETURN 0;
  ELSIF kind = 'DML' THEN
    FOR j IN 1 .. coalesce(pg_catalog.array_length(names, 1), 0) LOOP
      IF NOT outs[j] THEN
        ins := ins || names[j];
      END IF;
    END LOOP;
    b := "SYS".dbms_sql$bound(state, ins);
    answer := "SYS".dbms_sql$exec(state ->> 'text', b.types, b.vals);
    -- The RETURNING list's values go to the binds after INTO, in order.
    k := 1;
    FOR j IN 1 .. coalesce(pg_catalog.array_length(names, 1), 0) LOOP
      IF outs[j] THEN
        k := k + 1;
        state := jsonb_set(state, ARRAY['binds', names[j]],
                           jsonb_build_object('t', coalesce((state -> 'binds' -> names[j] ->> 't')::oid, 'text'::regtype),
                                              'v', answer[k]));
      END IF;
    END LOOP;
    PERFORM "SYS".dbms_sql$put(c, state);
    PERFORM "SYS".plsql$state_set('DBMS_SQL$ROW_COUNT', answer[1]);
    RETURN answer[1]::integer;
  END IF;
  -- A block: its temporary procedure takes the distinct placeholders in the
  -- order they first appear and hands them all back.
  SELECT pg_catalog.array_agg(x ORDER BY o) INTO names
    FROM (SELECT x, min(o) AS o FROM pg_catalog.unnest(names) WITH ORDINALITY AS e(x, o) GROUP BY x) d;
  b := "SYS".dbms_sql$bound(state, names);
  script := "SYS"."ORA$TRANSLATE_BLOCK"(state ->> 'sql');
  n := pg_catalog.cardinality(script);
  IF script[1]::integer < 0 THEN
    EXECUTE script[n];
  END IF;
  FOR i IN 2 .. n LOOP
    stmt := script[i];
    FOR j IN 1 .. coalesce(pg_catalog.array_length(names, 1), 0) LOOP
      stmt := pg_catalog.replace(stmt, pg_catalog.concat('$TYPE', j, '$'), "SYS"."PLSQL$BIND_TYPE"(b.types[j]::regtype));
    END LOOP;
    IF i < n THEN
      EXECUTE stmt;
    ELSE
      answer := "SYS".dbms_sql$exec(stmt, b.types, b.vals);
    END IF;
  END LOOP;
  FOR j IN 1 .. coalesce(pg_catalog.array_length(names, 1), 0) LOOP
    state := jsonb_set(state, ARRAY['binds', names[j], 'v'], coalesce(to_jsonb(answer[j + 1]), 'null'::jsonb));
  END LOOP;
  PERFORM "SYS".dbms_sql$put(c, state);
  RETURN 1;
END $$;

-- FETCH_ROWS: the next row (1) or none left (0); fetching on after that, or
-- from a cursor whose query was not executed, is ORA-01002.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.FETCH_ROWS"(c numeric) RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  r text[];
  fetched integer;
BEGIN
  IF state ->> 'kind' IS DISTINCT FROM 'QUERY' OR NOT coalesce((state ->> 'open')::boolean, false)
     OR (state ->> 'done')::boolean THEN
    RAISE EXCEPTION 'ORA-01002: fetch out of sequence' USING ERRCODE = 'P0001';
  END IF;
  r := "SYS".dbms_sql$fetch("SYS".dbms_sql$portal(c));
  fetched := (state ->> 'fetched')::integer + CASE WHEN r IS NULL THEN 0 ELSE 1 END;
  state := state || jsonb_build_object('row', to_jsonb(r), 'done', r IS NULL, 'fetched', fetched);
  PERFORM "SYS".dbms_sql$put(c, state);
  PERFORM "SYS".plsql$state_set('DBMS_SQL$ROW_COUNT', fetched::text);
  RETURN CASE WHEN r IS NULL THEN 0 ELSE 1 END;
END $$;

-- EXECUTE_AND_FETCH: with exact, a query that gives no row is NO_DATA_FOUND
-- and one that gives more than one TOO_MANY_ROWS; the first row stays
-- available either way.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.EXECUTE_AND_FETCH"(c numeric, exact boolean DEFAULT false) RETURNS integer
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  got integer;
  state jsonb;
BEGIN
  PERFORM "SYS"."DBMS_SQL.EXECUTE"(c);
  got := "SYS"."DBMS_SQL.FETCH_ROWS"(c);
  IF exact THEN
    IF got = 0 THEN
      RAISE EXCEPTION 'ORA-01403: no data found' USING ERRCODE = 'P0002';
    END IF;
    state := "SYS".dbms_sql$get(c);
    IF "SYS".dbms_sql$fetch("SYS".dbms_sql$portal(c)) IS NOT NULL THEN
      PERFORM "SYS".dbms_sql$put(c, state || jsonb_build_object('fetched', 2));
      PERFORM "SYS".plsql$state_set('DBMS_SQL$ROW_COUNT', '2');
      RAISE EXCEPTION 'ORA-01422: exact fetch returns more than requested number of rows' USING ERRCODE = 'P0003';
    END IF;
    PERFORM "SYS".dbms_sql$put(c, state || jsonb_build_object('done', true));
  END IF;
  RETURN got;
END $$;

-- The text of a cursor's value as a variable of the given family takes it:
-- numbers and dates to text as Oracle's implicit conversion writes them.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$as_text(value text, type oid) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF value IS NULL THEN
    RETURN NULL;
  END IF;
  CASE "SYS".dbms_sql$family(type)
    WHEN 'NUMBER' THEN RETURN "SYS".to_char(value::numeric);
    WHEN 'DATE' THEN RETURN "SYS".to_char(value::oracle.date);
    ELSE RETURN value;
  END CASE;
END $$;

-- The value of column pos of the row fetched, checked against its define.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$column(c numeric, pos numeric, family text, OUT value text, OUT type oid)
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  d jsonb;
BEGIN
  d := state -> 'defines' -> (pos::integer::text);
  IF d IS NULL THEN
    RAISE EXCEPTION 'ORA-01007: variable not in select list' USING ERRCODE = 'P0001';
  END IF;
  IF d ->> 'f' <> family THEN
    RAISE EXCEPTION 'ORA-06562: type of out argument must match type of column or bind variable' USING ERRCODE = 'P0001';
  END IF;
  IF state -> 'row' IS NULL OR jsonb_typeof(state -> 'row') = 'null' THEN
    RAISE EXCEPTION 'ORA-01002: fetch out of sequence' USING ERRCODE = 'P0001';
  END IF;
  value := state -> 'row' ->> (pos::integer - 1);
  type := (state -> 'cols' -> (pos::integer - 1) ->> 'type')::oid;
  IF family = 'VARCHAR2' THEN
    value := "SYS".dbms_sql$as_text(value, type);
    IF d ->> 'size' IS NOT NULL AND length(value) > (d ->> 'size')::numeric THEN
      RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: character string buffer too small'
        USING ERRCODE = 'P0001';
    END IF;
  END IF;
END $$;

-- The value of a bind as the statement left it (a block's OUT placeholder,
-- RETURNING's target) or as bound.
CREATE OR REPLACE FUNCTION "SYS".dbms_sql$variable(c numeric, name text, family text) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  key text := CASE WHEN btrim(name) ~ '^:?"' THEN btrim(btrim(name), ':"')
                   ELSE upper(ltrim(btrim(name), ':')) END;
  b jsonb := state -> 'binds' -> key;
BEGIN
  IF b IS NULL THEN
    RAISE EXCEPTION 'ORA-01006: bind variable does not exist' USING ERRCODE = 'P0001';
  END IF;
  IF "SYS".dbms_sql$family((b ->> 't')::oid) <> family THEN
    RAISE EXCEPTION 'ORA-06562: type of out argument must match type of column or bind variable' USING ERRCODE = 'P0001';
  END IF;
  RETURN b ->> 'v';
END $$;

-- COLUMN_VALUE, VARIABLE_VALUE and CLOSE_CURSOR write into the caller's
-- variable, which the server takes only when the parameter has the
-- variable's own type: one overload per type PL/SQL variables have here.
DO $do$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['numeric', '"SYS"."INTEGER"', 'integer', 'bigint', 'float8', 'text', 'varchar', 'bpchar',
                           'oracle.date', 'timestamp'] LOOP
    EXECUTE format($f$
      CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.COLUMN_VALUE"(c numeric, "position" numeric, INOUT value %1$s)
      LANGUAGE plpgsql AS $p$
      BEGIN
        value := ("SYS".dbms_sql$column(c, "position", "SYS".dbms_sql$family(%2$L::regtype))).value::%1$s;
      END $p$$f$, t, t);
    EXECUTE format($f$
      CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.VARIABLE_VALUE"(c numeric, name text, INOUT value %1$s)
      LANGUAGE plpgsql AS $p$
      BEGIN
        value := "SYS".dbms_sql$variable(c, name, "SYS".dbms_sql$family(%2$L::regtype))::%1$s;
      END $p$$f$, t, t);
  END LOOP;
  FOREACH t IN ARRAY ARRAY['numeric', '"SYS"."INTEGER"', 'integer', 'bigint'] LOOP
    EXECUTE format($f$
      CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.CLOSE_CURSOR"(INOUT c %s)
      LANGUAGE plpgsql AS $p$
      BEGIN
        PERFORM "SYS".dbms_sql$get(c);
        PERFORM "SYS".dbms_sql$close_portal(c);
        PERFORM "SYS".plsql$state_set(pg_catalog.concat('DBMS_SQL$', c), NULL);
        c := NULL;
      END $p$$f$, t);
  END LOOP;
END $do$;

-- DESCRIBE_COLUMNS: the columns of a parsed query, as Oracle's type codes
-- (1 VARCHAR2, 2 NUMBER, 12 DATE, 96 CHAR, 112 CLOB, 180 TIMESTAMP, ...)
-- with their lengths, precision and scale. The server does not say from a
-- query whether a column may be NULL: COL_NULL_OK is TRUE.
DO $do$
BEGIN
  IF to_regtype('"SYS"."DBMS_SQL.DESC_REC"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_SQL.DESC_REC" AS ("COL_TYPE" integer, "COL_MAX_LEN" integer, "COL_NAME" varchar(32),
      "COL_NAME_LEN" integer, "COL_SCHEMA_NAME" varchar(32), "COL_SCHEMA_NAME_LEN" integer, "COL_PRECISION" integer,
      "COL_SCALE" integer, "COL_CHARSETID" integer, "COL_CHARSETFORM" integer, "COL_NULL_OK" boolean);
    CREATE TYPE "SYS"."DBMS_SQL.DESC_TAB" AS (k integer[], v "SYS"."DBMS_SQL.DESC_REC"[]);
  END IF;
END $do$;
GRANT USAGE ON TYPE "SYS"."DBMS_SQL.DESC_REC", "SYS"."DBMS_SQL.DESC_TAB" TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".dbms_sql$describe(c numeric) RETURNS "SYS"."DBMS_SQL.DESC_TAB"
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
  col jsonb;
  t oid;
  m integer;
  base text;
  code integer;
  len integer;
  prec integer;
  scale integer;
  k integer[] := '{}';
  v "SYS"."DBMS_SQL.DESC_REC"[] := '{}';
BEGIN
  IF state ->> 'kind' IS DISTINCT FROM 'QUERY' THEN
    RAISE EXCEPTION 'ORA-00900: invalid SQL statement' USING ERRCODE = 'P0001';
  END IF;
  FOR col IN SELECT x FROM jsonb_array_elements(coalesce(state -> 'cols', '[]')) AS e(x) LOOP
    t := (col ->> 'type')::oid;
    m := (col ->> 'typmod')::integer;
    base := format_type(t, NULL);
    prec := 0;
    scale := 0;
    len := 0;
    IF base = 'oracle.date' OR base = 'date' THEN
      code := 12; len := 7;
    ELSIF base LIKE 'timestamp%' THEN
      code := 180; len := 11; scale := CASE WHEN m >= 0 THEN m ELSE 6 END;
    ELSIF "SYS".dbms_sql$family(t) = 'NUMBER' THEN
      code := 2; len := 22;
      IF base IN ('integer', 'bigint', 'smallint') THEN
        prec := 38;
      ELSIF m >= 4 THEN
        prec := ((m - 4) >> 16) & 65535; scale := (m - 4) & 65535;
      END IF;
    ELSIF base = 'character' THEN
      code := 96; len := greatest(m - 4, 1);
    ELSIF base = 'text' THEN
      code := 112; len := 4000;
    ELSIF base = 'bytea' THEN
      code := 113; len := 4000;
    ELSE
      code := 1; len := CASE WHEN m >= 4 THEN m - 4 ELSE 4000 END;
    END IF;
    v := v || ROW(code, len, col ->> 'name', length(col ->> 'name'), '', 0, prec, scale,
                  CASE WHEN code IN (1, 96, 112) THEN 873 ELSE 0 END, CASE WHEN code IN (1, 96, 112) THEN 1 ELSE 0 END,
                  true)::"SYS"."DBMS_SQL.DESC_REC";
  END LOOP;
  k := (SELECT coalesce(array_agg(i ORDER BY i), '{}') FROM generate_subscripts(v, 1) AS g(i));
  RETURN ROW(k, v)::"SYS"."DBMS_SQL.DESC_TAB";
END $$;

DO $do$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['numeric', '"SYS"."INTEGER"', 'integer', 'bigint'] LOOP
    EXECUTE format($f$
      CREATE OR REPLACE PROCEDURE "SYS"."DBMS_SQL.DESCRIBE_COLUMNS"(c numeric, INOUT col_cnt %s,
                                                                    INOUT desc_t "SYS"."DBMS_SQL.DESC_TAB")
      LANGUAGE plpgsql AS $p$
      BEGIN
        desc_t := "SYS".dbms_sql$describe(c);
        col_cnt := coalesce(pg_catalog.cardinality(desc_t.k), 0);
      END $p$$f$, t);
  END LOOP;
END $do$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.LAST_ROW_COUNT"() RETURNS integer
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  SELECT coalesce("SYS".plsql$state_get('DBMS_SQL$ROW_COUNT')::integer, 0)
$$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.LAST_ERROR_POSITION"() RETURNS integer
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  SELECT coalesce("SYS".plsql$state_get('DBMS_SQL$ERROR_POSITION')::integer, 0)
$$;

-- TO_REFCURSOR: an executed query's cursor handed over as a REF CURSOR;
-- the DBMS_SQL number is no longer open.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_SQL.TO_REFCURSOR"(c numeric) RETURNS refcursor
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  state jsonb := "SYS".dbms_sql$get(c);
BEGIN
  IF state ->> 'kind' IS DISTINCT FROM 'QUERY' OR NOT coalesce((state ->> 'open')::boolean, false)
     OR (state ->> 'fetched')::integer > 0 THEN
    PERFORM "SYS".plsql$state_set('DBMS_SQL$DENIED', 'Y');
    RAISE EXCEPTION 'ORA-29471: DBMS_SQL access denied' USING ERRCODE = 'P0001';
  END IF;
  PERFORM "SYS".plsql$state_set(pg_catalog.concat('DBMS_SQL$', c), NULL);
  RETURN "SYS".dbms_sql$portal(c);
END $$;

-- The package is everyone's, as Oracle's public synonym makes it.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT p.oid::regprocedure AS sig, p.prokind FROM pg_proc p
            WHERE p.pronamespace = '"SYS"'::regnamespace
              AND (p.proname LIKE 'DBMS\_SQL.%' OR p.proname LIKE 'dbms\_sql$%') LOOP
    EXECUTE format('GRANT EXECUTE ON %s %s TO PUBLIC', CASE WHEN r.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, r.sig);
  END LOOP;
END $$;
RESET ROLE;
