-- SYS.DBMS_DEBUG on pldebugger.
--
-- The target session: INITIALIZE hands out the debug id (kept with the
-- session's process, start time and login), DEBUG_ON / DEBUG_OFF switch the
-- hook that anonymous blocks compiled under PLSQL_DEBUG = TRUE call first
-- ("SYS"."DBMS_DEBUG$HOOK"(source)). When debugging is on, the hook calls
-- "SYS"."DBMS_DEBUG$STOP", where a global breakpoint for the target's
-- process stops it: that is the start of a run (reason 2).
--
-- The debug session: ATTACH_SESSION opens a connection of its own to the
-- server (dblink, as the bootstrap superuser over the private socket), where
-- pldebugger's proxy calls run. Every proxy call that waits for the target
-- is sent asynchronously and polled, so no call of the debug session waits
-- longer than its timeout (SET_TIMEOUT); a call that timed out leaves its
-- wait pending and the next call picks it up.
--
-- What pldebugger gives, and how it is mapped:
-- * breakpoint and step results name the line after the true one; the
--   stack names the true line, so every stop is read from the stack;
-- * steps stop at every server statement: a step is repeated while the
--   frame and line stay the same, and frames that are not the user's (the
--   personality's own routines) are stepped out of;
-- * step out is emulated by stepping until the user's stack is shorter;
-- * the end of a run (reason 25) is seen when the target is no longer
--   running a statement while a step or continue is pending, or when the
--   target dropped the debugger connection (an exception);
-- * records, %ROWTYPE values, package variables and frames other than the
--   top one are not readable: GET_VALUE answers "not available"; frames are
--   never selected on the target (pldbg_select_frame crashed the server).
--
-- Rights: the proxy calls need a superuser; they live in the schema
-- vz_debug, which no login may use, and run only from the SECURITY
-- DEFINER members here. A login attaches only to a target of the same login
-- (a DBA to any), and only while that target's process still runs.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE SCHEMA IF NOT EXISTS vz_debug;
REVOKE ALL ON SCHEMA vz_debug FROM PUBLIC;

-- Runs `stmt` (a format with one %s) for each routine.
CREATE OR REPLACE FUNCTION vz_debug.each_routine(stmt text, routines regprocedure[]) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  f regprocedure;
BEGIN
  FOREACH f IN ARRAY coalesce(routines, '{}') LOOP
    EXECUTE format(stmt, f);
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION vz_debug.package_routines() RETURNS regprocedure[]
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT array_agg(p.oid::regprocedure) FROM pg_proc p
   WHERE p.pronamespace = '"SYS"'::regnamespace AND p.proname LIKE 'DBMS_DEBUG.%'
$$;

-- pldebugger's own functions would let any login attach to any waiting
-- target; only the members below may call them.
SELECT vz_debug.each_routine('REVOKE ALL ON FUNCTION %s FROM PUBLIC',
  ARRAY(SELECT p.oid::regprocedure FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid AND d.deptype = 'e'
          JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'pldbgapi'));

-- The package is made anew: routines whose parameters changed would stay
-- beside the new ones as overloads.
SELECT vz_debug.each_routine('DROP ROUTINE %s', vz_debug.package_routines());

SET ROLE "SYS";

-- Record and table types, as the translator names a package's types.
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.RUNTIME_INFO" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.BACKTRACE_TABLE" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.PROGRAM_INFO" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.BREAKPOINT_TABLE" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.BREAKPOINT_INFO" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.INDEX_TABLE" CASCADE;
DROP TYPE IF EXISTS "SYS"."DBMS_DEBUG.VC2_TABLE" CASCADE;
CREATE TYPE "SYS"."DBMS_DEBUG.PROGRAM_INFO" AS ("NAMESPACE" integer, "NAME" varchar(30), "OWNER" varchar(30),
  "DBLINK" varchar(30), "LINE#" integer, "LIBUNITTYPE" integer, "ENTRYPOINTNAME" varchar(30));
CREATE TYPE "SYS"."DBMS_DEBUG.RUNTIME_INFO" AS ("LINE#" integer, "TERMINATED" integer, "BREAKPOINT" integer,
  "STACKDEPTH" integer, "INTERPRETERDEPTH" integer, "REASON" integer, "PROGRAM" "SYS"."DBMS_DEBUG.PROGRAM_INFO",
  "OER" integer);
CREATE TYPE "SYS"."DBMS_DEBUG.BREAKPOINT_INFO" AS ("NAME" varchar(30), "OWNER" varchar(30), "DBLINK" varchar(30),
  "LINE#" integer, "LIBUNITTYPE" integer, "STATUS" integer);
CREATE TYPE "SYS"."DBMS_DEBUG.INDEX_TABLE" AS (k integer[], v integer[]);
CREATE TYPE "SYS"."DBMS_DEBUG.BACKTRACE_TABLE" AS (k integer[], v "SYS"."DBMS_DEBUG.PROGRAM_INFO"[]);
CREATE TYPE "SYS"."DBMS_DEBUG.BREAKPOINT_TABLE" AS (k integer[], v "SYS"."DBMS_DEBUG.BREAKPOINT_INFO"[]);
CREATE TYPE "SYS"."DBMS_DEBUG.VC2_TABLE" AS (k integer[], v varchar(90)[]);
DROP DOMAIN IF EXISTS "SYS"."DBMS_DEBUG.VC2COLL";
-- SYS.DBMS_DEBUG_VC2COLL, a table of VARCHAR2(1000) (blocks name it as the
-- package's type).
CREATE DOMAIN "SYS"."DBMS_DEBUG.VC2COLL" AS varchar(1000)[];
GRANT USAGE ON TYPE "SYS"."DBMS_DEBUG.PROGRAM_INFO", "SYS"."DBMS_DEBUG.RUNTIME_INFO",
  "SYS"."DBMS_DEBUG.BREAKPOINT_INFO", "SYS"."DBMS_DEBUG.INDEX_TABLE", "SYS"."DBMS_DEBUG.BACKTRACE_TABLE",
  "SYS"."DBMS_DEBUG.BREAKPOINT_TABLE", "SYS"."DBMS_DEBUG.VC2_TABLE", "SYS"."DBMS_DEBUG.VC2COLL" TO PUBLIC;

-- The package's constants (Oracle's values).
DO $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT * FROM (VALUES
    ('SUCCESS', 0), ('ERROR_BOGUS_FRAME', 1), ('ERROR_NO_DEBUG_INFO', 2), ('ERROR_NO_SUCH_OBJECT', 3),
    ('ERROR_UNKNOWN_TYPE', 4), ('ERROR_ILLEGAL_VALUE', 5), ('ERROR_ILLEGAL_NULL', 6),
    ('ERROR_VALUE_MALFORMED', 7), ('ERROR_OTHER', 8), ('ERROR_NAME_INCOMPLETE', 11),
    ('ERROR_ILLEGAL_LINE', 12), ('ERROR_NO_SUCH_BREAKPT', 13), ('ERROR_IDLE_BREAKPT', 14),
    ('ERROR_STALE_BREAKPT', 15), ('ERROR_BAD_HANDLE', 16), ('ERROR_UNIMPLEMENTED', 17),
    ('ERROR_INDEXED_TABLE', 18), ('ERROR_ILLEGAL_INDEX', 19), ('ERROR_DEFERRED', 27),
    ('ERROR_EXCEPTION', 28), ('ERROR_COMMUNICATION', 29), ('ERROR_TIMEOUT', 31), ('ERROR_NULLVALUE', 32),
    ('ERROR_NULLCOLLECTION', 40),
    ('REASON_NONE', 0), ('REASON_INTERPRETER_STARTING', 2), ('REASON_BREAKPOINT', 3), ('REASON_ENTER', 6),
    ('REASON_RETURN', 7), ('REASON_FINISH', 8), ('REASON_LINE', 9), ('REASON_INTERRUPT', 10),
    ('REASON_EXCEPTION', 11), ('REASON_EXIT', 15), ('REASON_HANDLER', 16), ('REASON_TIMEOUT', 17),
    ('REASON_INSTANTIATE', 20), ('REASON_ABORT', 21), ('REASON_KNL_EXIT', 25),
    ('BREAK_EXCEPTION', 2), ('BREAK_ANY_CALL', 12), ('BREAK_RETURN', 16), ('BREAK_NEXT_LINE', 32),
    ('BREAK_ANY_RETURN', 512), ('BREAK_HANDLER', 2048), ('ABORT_EXECUTION', 8192),
    ('INFO_GETSTACKDEPTH', 2), ('INFO_GETBREAKPOINT', 4), ('INFO_GETLINEINFO', 8), ('INFO_GETOERINFO', 32),
    ('NAMESPACE_CURSOR', 0), ('NAMESPACE_PKGSPEC_OR_TOPLEVEL', 1), ('NAMESPACE_PKG_BODY', 2),
    ('NAMESPACE_TRIGGER', 3), ('NAMESPACE_NONE', 255),
    ('LIBUNITTYPE_CURSOR', 0), ('LIBUNITTYPE_PROCEDURE', 7), ('LIBUNITTYPE_FUNCTION', 8),
    ('LIBUNITTYPE_PACKAGE', 9), ('LIBUNITTYPE_PACKAGE_BODY', 11), ('LIBUNITTYPE_TRIGGER', 12),
    ('LIBUNITTYPE_UNKNOWN', -1),
    ('BREAKPOINT_STATUS_UNUSED', 0), ('BREAKPOINT_STATUS_ACTIVE', 1), ('BREAKPOINT_STATUS_DISABLED', 4),
    ('BREAKPOINT_STATUS_REMOTE', 8)) AS v(name, value) LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I() RETURNS integer LANGUAGE sql IMMUTABLE AS %L',
                   'DBMS_DEBUG.' || c.name, 'SELECT ' || c.value);
    EXECUTE format('GRANT EXECUTE ON FUNCTION "SYS".%I() TO PUBLIC', 'DBMS_DEBUG.' || c.name);
  END LOOP;
END $$;

-- A target's debug id names its server process and the time that process
-- started (so a later process with the same number is not taken for it);
-- it needs no table, whose row the target's open transaction would hide.
DROP TABLE IF EXISTS "SYS".dbms_debug$targets;
CREATE OR REPLACE FUNCTION "SYS".dbms_debug$id(pid int, started timestamptz) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(lpad(to_hex(pid), 8, '0') || lpad(to_hex((extract(epoch FROM started) * 1000000)::bigint), 16, '0'))
$$;

-- The target's side of the start: a global breakpoint of the debug session
-- stops the target's process here. The source is the block's text, which
-- the debug session reads from this frame (SHOW_SOURCE).
DROP FUNCTION IF EXISTS "SYS"."DBMS_DEBUG$STOP"(oid, text);
DROP FUNCTION IF EXISTS "SYS"."DBMS_DEBUG$HOOK"(text);
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG$STOP"(block oid, src text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  RETURN;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."DBMS_DEBUG$STOP"(oid, text) TO PUBLIC;

-- The target's end of its connection with the debug session sends each
-- piece of a message at once (see quiet_call.c): without the module it
-- does nothing.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG$NODELAY"() RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_debug_nodelay');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG$NODELAY"() RETURNS void LANGUAGE sql AS $f$ SELECT $f$;
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."DBMS_DEBUG$NODELAY"() TO PUBLIC;

-- Called by a block compiled under PLSQL_DEBUG = TRUE before it runs, with
-- the block's procedure and text. The connection is made at the stop when
-- it is the session's first; one kept from an earlier run is set before.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG$HOOK"(block oid, src text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF "SYS".plsql$state_get('dbms_debug.on') = 'y' THEN
    PERFORM "SYS"."DBMS_DEBUG$NODELAY"();
    PERFORM "SYS"."DBMS_DEBUG$STOP"(block, src);
    PERFORM "SYS"."DBMS_DEBUG$NODELAY"();
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."DBMS_DEBUG$HOOK"(oid, text) TO PUBLIC;

RESET ROLE;

-- ------------------------------------------------------------ target side

-- A debug id of the caller's choosing is not kept: the id is always the
-- session's own.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.INITIALIZE"("DEBUG_SESSION_ID" varchar DEFAULT NULL,
                                                         "DIAGNOSTICS" numeric DEFAULT 0) RETURNS varchar
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT "SYS".dbms_debug$id(a.pid, a.backend_start) FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()
$$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.DEBUG_ON"("NO_CLIENT_SIDE_PLSQL_ENGINE" boolean DEFAULT true,
                                                         "IMMEDIATE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".plsql$state_set('dbms_debug.on', 'y');
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.DEBUG_OFF"()
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".plsql$state_set('dbms_debug.on', '');
END $$;

-- ------------------------------------------------- the debug session's state
-- Kept in the session's memory (not undone by a rollback: the proxy
-- connection it describes is not either).

CREATE OR REPLACE FUNCTION vz_debug.get(k text) RETURNS text
LANGUAGE sql AS $$ SELECT nullif("SYS".plsql$state_get('dbms_debug.' || k), '') $$;
CREATE OR REPLACE FUNCTION vz_debug.put(k text, v text) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".plsql$state_set('dbms_debug.' || k, coalesce(v, '')) $$;

-- Runs on the proxy connection: a proxy call with the signals that the
-- server sends to any backend held back (pldebugger's proxy takes any
-- interruption of its reading the target for a broken connection). Without
-- the module the call runs as it is.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION vz_debug.quiet(q text) RETURNS text '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_quiet_call');
  ELSE
    CREATE OR REPLACE FUNCTION vz_debug.quiet(q text) RETURNS text LANGUAGE plpgsql VOLATILE AS $f$
    DECLARE
      r text;
    BEGIN
      EXECUTE q INTO r;
      RETURN r;
    END $f$;
  END IF;
END $$;
REVOKE ALL ON FUNCTION vz_debug.quiet(text) FROM PUBLIC;

-- A proxy call that answers at once: its one value as text.
CREATE OR REPLACE FUNCTION vz_debug.px(q text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r text;
BEGIN
  SELECT x INTO r FROM vz_loopback.dblink('vz_dbms_debug', format('SELECT vz_debug.quiet(%L)', q)) AS t(x text);
  RETURN r;
END $$;

CREATE OR REPLACE FUNCTION vz_debug.send(q text, kind text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM vz_loopback.dblink_send_query('vz_dbms_debug', format('SELECT vz_debug.quiet(%L)', q));
  PERFORM vz_debug.put('pending', kind);
  -- The target moves on: the stack read at its stop is no longer its.
  PERFORM vz_debug.put('stack', NULL);
END $$;

-- The pending call's answer: NULL while it runs; 'ok:<text>' or 'error:<message>'.
CREATE OR REPLACE FUNCTION vz_debug.poll() RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r text;
  answer text;
BEGIN
  IF vz_loopback.dblink_is_busy('vz_dbms_debug') = 1 THEN
    RETURN NULL;
  END IF;
  BEGIN
    SELECT x INTO r FROM vz_loopback.dblink_get_result('vz_dbms_debug') AS t(x text);
    answer := 'ok:' || coalesce(r, '');
  EXCEPTION WHEN OTHERS OR query_canceled THEN
    answer := 'error:' || SQLERRM;
  END;
  -- The end of the answer; the connection takes the next call.
  BEGIN
    PERFORM * FROM vz_loopback.dblink_get_result('vz_dbms_debug', false) AS t(x text);
  EXCEPTION WHEN OTHERS OR query_canceled THEN
    NULL;
  END;
  PERFORM vz_debug.put('pending', NULL);
  RETURN answer;
END $$;

CREATE OR REPLACE FUNCTION vz_debug.handle() RETURNS int
LANGUAGE sql AS $$ SELECT vz_debug.get('handle')::int $$;

-- Frames of the target's stack, top first, with what each is to the user.
-- Read once per stop (each reading is a question to the target, and a stop
-- that only tests a breakpoint's condition asks it several times); kept
-- until the target is sent on (vz_debug.send).
CREATE OR REPLACE FUNCTION vz_debug.frames()
RETURNS TABLE (level int, func oid, line int, kind text, owner text, name text, utype text, member text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  kept text := vz_debug.get('stack');
  rows jsonb := '[]';
  s jsonb;
  f jsonb;
  u record;
BEGIN
  IF kept IS NOT NULL AND vz_debug.get('pending') IS NULL THEN
    RETURN QUERY SELECT * FROM jsonb_to_recordset(kept::jsonb)
      AS x(level int, func oid, line int, kind text, owner text, name text, utype text, member text);
    RETURN;
  END IF;
  s := vz_debug.px(format('SELECT json_agg(s ORDER BY s.level)::text FROM pldbg_get_stack(%s) s', vz_debug.handle()))::jsonb;
  FOR f IN SELECT * FROM jsonb_array_elements(coalesce(s, '[]')) LOOP
    level := (f->>'level')::int;
    func := (f->>'func')::oid;
    line := (f->>'linenumber')::int;
    owner := NULL; name := NULL; utype := NULL; member := NULL;
    IF func = '"SYS"."DBMS_DEBUG$STOP"(oid, text)'::regprocedure THEN
      kind := 'start';
    ELSIF f->>'targetname' LIKE '%ANON$%' THEN
      kind := 'anonymous';
    ELSE
      SELECT un.owner, un.name, un.type INTO u FROM "SYS".plsql_units un WHERE func = ANY (un.routines) LIMIT 1;
      IF FOUND THEN
        kind := 'unit';
        owner := u.owner; name := u.name; utype := u.type;
        SELECT CASE WHEN position('.' IN p.proname) > 0 THEN split_part(p.proname, '.', 2) END
          INTO member FROM pg_proc p WHERE p.oid = func;
        -- A package's entry, which each member runs first, is none of the user's.
        IF member = '$INIT' THEN
          kind := 'internal';
        END IF;
      ELSE
        kind := 'internal';
      END IF;
    END IF;
    rows := rows || jsonb_build_object('level', level, 'func', func, 'line', line, 'kind', kind, 'owner', owner,
                                       'name', name, 'utype', utype, 'member', member);
    RETURN NEXT;
  END LOOP;
  IF vz_debug.get('pending') IS NULL THEN
    PERFORM vz_debug.put('stack', rows::text);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION vz_debug.program(utype text, name text, owner text, line int, member text)
RETURNS "SYS"."DBMS_DEBUG.PROGRAM_INFO"
LANGUAGE sql AS $$
  SELECT ROW(CASE WHEN utype IS NULL THEN 0 WHEN utype IN ('PACKAGE BODY', 'TYPE BODY') THEN 2
                  WHEN utype = 'TRIGGER' THEN 3 ELSE 1 END,
             name, owner, NULL, line,
             CASE utype WHEN 'PROCEDURE' THEN 7 WHEN 'FUNCTION' THEN 8 WHEN 'PACKAGE BODY' THEN 11
                        WHEN 'TRIGGER' THEN 12 WHEN 'TYPE BODY' THEN 11 ELSE 0 END,
             member)::"SYS"."DBMS_DEBUG.PROGRAM_INFO"
$$;

-- A global breakpoint of the target's process (line NULL: the routine's
-- entry); one that is there already stays.
CREATE OR REPLACE FUNCTION vz_debug.set_global(func text, line text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM vz_debug.px(format('SELECT pldbg_set_global_breakpoint(%s, %s, %s, %s)::text', vz_debug.handle(), func,
                             coalesce(line, 'NULL'), vz_debug.get('target')));
EXCEPTION WHEN OTHERS THEN
  IF SQLERRM NOT LIKE '%already waiting for that breakpoint%' THEN
    RAISE;
  END IF;
END $$;

-- The line of a routine's first statement, where pldebugger looks for a
-- breakpoint of the routine's entry instead of one of the line.
-- NULL when the routine cannot be read here (another session's block not
-- yet committed).
CREATE OR REPLACE FUNCTION vz_debug.first_line(func oid) RETURNS int
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  l int;
BEGIN
  SELECT s.lineno INTO l FROM plpgsql_profiler_function_statements_tb(func) s
   WHERE s.parent_stmtid = (SELECT min(t.stmtid) FROM plpgsql_profiler_function_statements_tb(func) t)
   ORDER BY s.stmtid LIMIT 1;
  RETURN l;
EXCEPTION WHEN OTHERS THEN
  RETURN NULL;
END $$;

-- Puts the breakpoints the user asked for onto the stopped target and takes
-- off those deleted or disabled since. They are the target's own
-- (pldebugger's local breakpoints): the target looks them up in its own
-- memory and, unlike global ones, they can be taken back, so a breakpoint
-- deleted in a loop costs the loop nothing afterwards. A breakpoint lies
-- on the routines of its unit (their lines are the unit's), and on a
-- routine's entry only where that is the breakpoint's line: an entry
-- breakpoint stops every call of the routine.
CREATE OR REPLACE FUNCTION vz_debug.apply_breakpoints() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  bps jsonb := coalesce(vz_debug.get('bps')::jsonb, '{}');
  have text[] := coalesce(vz_debug.get('local')::text[], '{}');
  want text[];
  k text;
  -- What the target holds follows from the list and the units' code alone:
  -- a Continue with neither changed has nothing to put on or take off.
  applied text := "SYS".plsql$ddl_generation_now()::text || ':' || bps::text;
BEGIN
  IF vz_debug.get('applied') IS NOT DISTINCT FROM applied THEN
    RETURN;
  END IF;
  SELECT coalesce(array_agg(DISTINCT x), '{}') INTO want FROM (
    SELECT o || ':' || (b.value->>'line') AS x
      FROM jsonb_each(bps) b, jsonb_array_elements_text(b.value->'oids') o
     WHERE (b.value->>'status')::int = 1
    UNION
    SELECT o || ':-1'
      FROM jsonb_each(bps) b, jsonb_array_elements_text(b.value->'oids') o
     WHERE (b.value->>'status')::int = 1 AND vz_debug.first_line(o::oid) = (b.value->>'line')::int) s;
  FOREACH k IN ARRAY have LOOP
    IF NOT k = ANY (want) THEN
      PERFORM vz_debug.px(format('SELECT pldbg_drop_breakpoint(%s, %s, %s)::text', vz_debug.handle(),
                                 split_part(k, ':', 1), split_part(k, ':', 2)));
    END IF;
  END LOOP;
  FOREACH k IN ARRAY want LOOP
    IF NOT k = ANY (have) THEN
      PERFORM vz_debug.px(format('SELECT pldbg_set_breakpoint(%s, %s, %s)::text', vz_debug.handle(),
                                 split_part(k, ':', 1), split_part(k, ':', 2)));
    END IF;
  END LOOP;
  PERFORM vz_debug.put('local', want::text);
  PERFORM vz_debug.put('applied', applied);
END $$;

CREATE OR REPLACE FUNCTION vz_debug.target_active() RETURNS boolean
LANGUAGE sql SET search_path = pg_catalog AS $$
  -- The activity the session read last is kept to the end of its
  -- transaction: read it anew.
  SELECT pg_stat_clear_snapshot();
  SELECT coalesce((SELECT a.state = 'active' FROM pg_stat_activity a WHERE a.pid = vz_debug.get('target')::int), false)
$$;

-- Whether the routine's line ends the transaction (COMMIT or ROLLBACK, DDL's
-- commits among them).
CREATE OR REPLACE FUNCTION vz_debug.ends_transaction(f oid, l int) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT split_part(p.prosrc, E'\n', l) ~* '\m(COMMIT|ROLLBACK)\M' FROM pg_proc p WHERE p.oid = f),
                  false)
$$;

CREATE OR REPLACE FUNCTION vz_debug.at_breakpoint(o text, n text, l int) RETURNS boolean
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM jsonb_each(coalesce(vz_debug.get('bps')::jsonb, '{}')) b
                  WHERE (b.value->>'status')::int = 1 AND b.value->>'owner' IS NOT DISTINCT FROM o
                    AND b.value->>'name' IS NOT DISTINCT FROM n AND (b.value->>'line')::int = l)
$$;

-- What the top frame's variables hold, as one text: a step that comes back
-- to its line with nothing changed is still on that line (another server
-- statement of it); with something changed it is the line's next pass.
CREATE OR REPLACE FUNCTION vz_debug.values_seen() RETURNS text
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT vz_debug.px(format(
    'SELECT string_agg(v.name || ''='' || coalesce(v.value, ''''), chr(1) ORDER BY v.name, v.linenumber) FROM pldbg_get_variables(%s) v',
    vz_debug.handle()))
$$;

-- Drives the target until it stops where the user sees it, its run ends,
-- or the time is up. Answers 'start', 'stop', 'end', 'timeout' or 'idle'.
-- `cmd` is the command that set the target going (step_over, step_into,
-- continue, out), NULL when only waiting.
CREATE OR REPLACE FUNCTION vz_debug.advance(cmd text, from_level int, from_line int, from_depth int)
RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  deadline timestamptz := clock_timestamp() + make_interval(secs => coalesce(vz_debug.get('timeout')::int, 3600));
  -- A stop a moment away (the next pass of a loop) is seen at once; a
  -- longer wait is looked at less often.
  spin timestamptz := clock_timestamp() + interval '2 milliseconds';
  quick timestamptz := clock_timestamp() + interval '50 milliseconds';
  kind text;
  answer text;
  top record;
  depth int;
  steps int := 0;
BEGIN
  LOOP
    kind := vz_debug.get('pending');
    IF kind IS NULL THEN
      RETURN 'idle';
    END IF;
    answer := vz_debug.poll();
    IF answer IS NULL THEN
      -- Only once the block runs: before, the target is idle between the
      -- start and the block's call.
      IF kind = 'run' AND vz_debug.get('inrun') = 'y' AND NOT vz_debug.target_active() THEN
        -- The run ended while the target went on: the call stays pending
        -- and answers at the target's next statement.
        PERFORM vz_debug.put('pending', 'stale');
        PERFORM vz_debug.put('stopped', NULL);
        RETURN 'end';
      END IF;
      IF clock_timestamp() > deadline THEN
        RETURN 'timeout';
      END IF;
      IF clock_timestamp() >= spin THEN
        PERFORM pg_sleep(CASE WHEN clock_timestamp() < quick THEN 0.001 ELSE 0.01 END);
      END IF;
      CONTINUE;
    END IF;
    IF answer LIKE 'error:%' THEN
      -- The target dropped the connection (an exception ended its run):
      -- wait for it to come back at its next start.
      PERFORM vz_debug.put('stopped', NULL);
      PERFORM vz_debug.send(format('SELECT pldbg_wait_for_target(%s)::text', vz_debug.handle()), 'target');
      IF kind IN ('run', 'stale') THEN
        RETURN CASE WHEN kind = 'run' THEN 'end' ELSE 'idle' END;
      END IF;
      CONTINUE;
    END IF;
    IF kind = 'target' THEN
      PERFORM vz_debug.send(format('SELECT pldbg_wait_for_breakpoint(%s)::text', vz_debug.handle()), 'bp');
      CONTINUE;
    END IF;
    -- Stopped: where?
    SELECT * INTO top FROM vz_debug.frames() f ORDER BY f.level LIMIT 1;
    SELECT count(*) INTO depth FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit');
    IF depth > 0 THEN
      PERFORM vz_debug.put('inrun', 'y');
    END IF;
    steps := steps + 1;
    IF steps > 10000 THEN
      RETURN 'timeout';
    END IF;
    IF top.kind = 'start' THEN
      IF kind = 'run' AND cmd IS NOT NULL THEN
        -- A new run started while the last one was being stepped.
        NULL;
      END IF;
      PERFORM vz_debug.put('stopped', 'start');
      PERFORM vz_debug.put('inrun', NULL);
      PERFORM vz_debug.put('source', vz_debug.variable('src')->>'value');
      PERFORM vz_debug.put('block', vz_debug.variable('block')->>'value');
      PERFORM vz_debug.apply_breakpoints();
      RETURN 'start';
    END IF;
    IF top.kind = 'internal' OR kind = 'stale' OR (kind = 'bp' AND cmd IS NULL AND top.kind <> 'start') THEN
      IF depth > 0 AND kind <> 'stale' AND top.kind = 'internal' THEN
        -- The personality's own routines: out of them, back to the user's.
        PERFORM vz_debug.send(format('SELECT pldbg_step_over(%s)::text', vz_debug.handle()), 'run');
      ELSIF depth > 0 AND kind <> 'stale' THEN
        PERFORM vz_debug.put('stopped', 'y');
        RETURN 'stop';
      ELSE
        PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
      END IF;
      CONTINUE;
    END IF;
    -- A frame of the user's: the block runs.
    PERFORM vz_debug.put('inrun', 'y');
    IF cmd IN ('step_over', 'step_into') AND top.level = from_level AND top.line = from_line AND depth = from_depth
       AND vz_debug.values_seen() IS NOT DISTINCT FROM vz_debug.get('step_values') THEN
      -- Another statement of the same line: a step goes by lines.
      PERFORM vz_debug.send(format('SELECT pldbg_%s(%s)::text', cmd, vz_debug.handle()), 'run');
      CONTINUE;
    END IF;
    IF cmd = 'step_over' AND depth > from_depth AND NOT vz_debug.at_breakpoint(top.owner, top.name, top.line) THEN
      -- Inside a call the step passes over: the calling frame still steps,
      -- so the target stops again at its next line.
      PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
      CONTINUE;
    END IF;
    IF cmd = 'continue' AND vz_debug.get('same_pass') = 'y' AND top.level = from_level AND top.line = from_line
       AND depth = from_depth AND vz_debug.values_seen() IS NOT DISTINCT FROM vz_debug.get('step_values') THEN
      -- A COMMIT or ROLLBACK stops again at the server statements of its
      -- line that follow it once it has ended the transaction: the same
      -- pass of its line, not a new hit (a loop's next pass has changed a
      -- value).
      PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
      CONTINUE;
    END IF;
    IF cmd = 'continue' AND NOT vz_debug.at_breakpoint(top.owner, top.name, top.line) THEN
      -- Stops of deleted or disabled breakpoints and of a block's entry.
      PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
      CONTINUE;
    END IF;
    IF cmd = 'out' AND depth >= from_depth THEN
      PERFORM vz_debug.send(format('SELECT pldbg_step_over(%s)::text', vz_debug.handle()), 'run');
      CONTINUE;
    END IF;
    PERFORM vz_debug.put('stopped', 'y');
    RETURN 'stop';
  END LOOP;
END $$;

-- The runtime_info of where the target stands, with `reason`.
CREATE OR REPLACE FUNCTION vz_debug.runtime(reason int) RETURNS "SYS"."DBMS_DEBUG.RUNTIME_INFO"
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  r "SYS"."DBMS_DEBUG.RUNTIME_INFO";
  top record;
  bps jsonb;
  k text;
  b jsonb;
BEGIN
  r."REASON" := reason;
  r."TERMINATED" := CASE WHEN reason = 25 THEN 1 ELSE 0 END;
  r."INTERPRETERDEPTH" := 1;
  r."STACKDEPTH" := 0;
  r."BREAKPOINT" := 0;
  r."LINE#" := 0;
  r."PROGRAM" := ROW(0, NULL, NULL, NULL, 0, 0, NULL)::"SYS"."DBMS_DEBUG.PROGRAM_INFO";
  IF vz_debug.get('stopped') = 'y' THEN
    SELECT * INTO top FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit') ORDER BY f.level LIMIT 1;
    SELECT count(*) INTO r."STACKDEPTH" FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit');
    IF top.level IS NOT NULL THEN
      r."LINE#" := top.line;
      r."PROGRAM" := vz_debug.program(top.utype, top.name, top.owner, top.line, top.member);
      bps := coalesce(vz_debug.get('bps')::jsonb, '{}');
      FOR k, b IN SELECT * FROM jsonb_each(bps) LOOP
        IF (b->>'status')::int = 1 AND b->>'owner' IS NOT DISTINCT FROM top.owner
           AND b->>'name' IS NOT DISTINCT FROM top.name AND (b->>'line')::int = top.line THEN
          r."BREAKPOINT" := k::int;
          IF reason <> 2 THEN
            r."REASON" := 3;
          END IF;
        END IF;
      END LOOP;
    END IF;
  END IF;
  RETURN r;
END $$;

-- What SYNCHRONIZE and CONTINUE answer for the state `advance` reached.
CREATE OR REPLACE FUNCTION vz_debug.report(state text, reason int, OUT run_info "SYS"."DBMS_DEBUG.RUNTIME_INFO",
                                           OUT ret integer)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  CASE state
    WHEN 'detached' THEN run_info := vz_debug.runtime(0); ret := 29;  -- error_communication
    WHEN 'timeout', 'idle' THEN run_info := vz_debug.runtime(17); ret := 31;  -- error_timeout
    ELSE
      run_info := vz_debug.runtime(CASE state WHEN 'start' THEN 2 WHEN 'end' THEN 25 ELSE reason END);
      ret := 0;
  END CASE;
END $$;

-- ------------------------------------------------- the debug session's calls

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.ATTACH_SESSION"("DEBUG_SESSION_ID" varchar,
                                                               "DIAGNOSTICS" numeric DEFAULT 0)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  t record;
  h int;
BEGIN
  PERFORM pg_stat_clear_snapshot();
  SELECT a.pid, a.usename::text AS login INTO t FROM pg_stat_activity a
   WHERE a.backend_type = 'client backend' AND "DEBUG_SESSION_ID" ~* '^[0-9a-f]{24}$'
     AND a.pid = ('x' || lpad(substr("DEBUG_SESSION_ID", 1, 8), 16, '0'))::bit(64)::bigint
     AND "SYS".dbms_debug$id(a.pid, a.backend_start) = upper("DEBUG_SESSION_ID");
  IF NOT FOUND THEN
    PERFORM "SYS".ora_raise(20000, 'no debug target with this id');
  END IF;
  IF t.login <> session_user AND NOT pg_has_role(session_user, 'DBA', 'MEMBER') THEN
    PERFORM "SYS".ora_raise(1031, 'insufficient privileges');
  END IF;
  IF t.pid = pg_backend_pid() THEN
    PERFORM "SYS".ora_raise(20000, 'a session cannot debug itself');
  END IF;
  IF 'vz_dbms_debug' = ANY (coalesce(vz_loopback.dblink_get_connections(), '{}')) THEN
    CALL "SYS"."DBMS_DEBUG.DETACH_SESSION"();
  END IF;
  -- The proxy counts nothing: the session's statistics timer (armed while
  -- table counts wait to be sent) is never armed, which matters where the
  -- module that holds back signals around proxy calls is missing.
  PERFORM vz_loopback.dblink_connect('vz_dbms_debug',
    format('host=%s port=%s dbname=%s user=%s application_name=vz_dbms_debug options=-ctrack_counts=off',
           split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
           current_database(), current_user));
  h := vz_debug.px('SELECT pldbg_create_listener()::text')::int;
  PERFORM vz_debug.put('handle', h::text);
  PERFORM vz_debug.put('target', t.pid::text);
  PERFORM vz_debug.put('stopped', NULL);
  PERFORM vz_debug.put('bps', '{}');
  PERFORM vz_debug.put('local', NULL);
  PERFORM vz_debug.put('applied', NULL);
  PERFORM vz_debug.put('stack', NULL);
  PERFORM vz_debug.put('next_bp', '1');
  PERFORM vz_debug.put('source', NULL);
  PERFORM vz_debug.px(format('SELECT pldbg_set_global_breakpoint(%s, %s, NULL, %s)::text', h,
                             '"SYS"."DBMS_DEBUG$STOP"(oid, text)'::regprocedure::oid, t.pid));
  PERFORM vz_debug.send(format('SELECT pldbg_wait_for_target(%s)::text', h), 'target');
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.SET_TIMEOUT"("TIMEOUT" numeric) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM vz_debug.put('timeout', greatest(coalesce("TIMEOUT", 3600), 0)::int::text);
  RETURN "TIMEOUT";
END $$;

CREATE OR REPLACE FUNCTION vz_debug.attached() RETURNS boolean
LANGUAGE sql AS $$
  SELECT vz_debug.get('handle') IS NOT NULL
     AND 'vz_dbms_debug' = ANY (coalesce(vz_loopback.dblink_get_connections(), '{}'))
$$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.SYNCHRONIZE"(INOUT "RUN_INFO" "SYS"."DBMS_DEBUG.RUNTIME_INFO",
                                                          "INFO_REQUESTED" numeric DEFAULT NULL,
                                                          OUT "RETURN$" integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  state text;
  r record;
BEGIN
  IF NOT vz_debug.attached() THEN
    state := 'detached';
  ELSIF vz_debug.get('stopped') IS NOT NULL THEN
    state := CASE vz_debug.get('stopped') WHEN 'start' THEN 'start' ELSE 'stop' END;
  ELSE
    state := vz_debug.advance(NULL, NULL, NULL, NULL);
  END IF;
  r := vz_debug.report(state, 3);
  "RUN_INFO" := r.run_info;
  "RETURN$" := r.ret;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.CONTINUE"(INOUT "RUN_INFO" "SYS"."DBMS_DEBUG.RUNTIME_INFO",
                                                       "BREAKFLAGS" numeric, "INFO_REQUESTED" numeric DEFAULT NULL,
                                                       OUT "RETURN$" integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  stopped text := vz_debug.get('stopped');
  flags int := coalesce("BREAKFLAGS", 0)::int;
  cmd text;
  top record;
  depth int;
  state text;
  reason int;
  first_line int;
  anon oid;
  n int;
  l int;
  r record;
BEGIN
  IF NOT vz_debug.attached() OR stopped IS NULL THEN
    -- Not stopped: a wait that timed out earlier goes on.
    state := CASE WHEN vz_debug.attached() THEN vz_debug.advance(NULL, NULL, NULL, NULL) ELSE 'detached' END;
    r := vz_debug.report(state, 3);
    "RUN_INFO" := r.run_info;
    "RETURN$" := r.ret;
    RETURN;
  END IF;
  PERFORM vz_debug.apply_breakpoints();
  IF flags & 8192 <> 0 THEN
    cmd := 'abort';
  ELSIF flags & 32 <> 0 THEN
    cmd := 'step_over';
  ELSIF flags & 12 <> 0 THEN
    cmd := 'step_into';
  ELSIF flags & (512 | 16) <> 0 THEN
    cmd := 'out';
  ELSE
    cmd := 'continue';
  END IF;
  IF cmd = 'abort' THEN
    -- pldbg_abort_target leaves the proxy without a call that waits for the
    -- target's next stop, so the next run would go unseen. A cancel of the
    -- target's statement, then a continue, ends the run as any end does:
    -- the continue stays pending and answers at the next run's start.
    PERFORM vz_debug.px(format('SELECT pg_cancel_backend(%s)::text', vz_debug.get('target')));
    PERFORM vz_debug.put('stopped', NULL);
    PERFORM vz_debug.put('inrun', 'y');
    PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
    state := vz_debug.advance('continue', NULL, NULL, NULL);
    reason := 25;
  ELSIF stopped = 'start' THEN
    -- Out of the start: a step stops at the block's first statement, where
    -- a breakpoint on the procedure's entry stops it (pldebugger looks for
    -- breakpoints when a routine is entered).
    anon := vz_debug.get('block')::oid;
    IF anon IS NOT NULL THEN
      PERFORM vz_debug.set_global(anon::text, NULL);
    END IF;
    PERFORM vz_debug.put('stopped', NULL);
    PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
    state := vz_debug.advance(CASE WHEN cmd IN ('step_over', 'step_into') THEN 'first' ELSE 'continue' END,
                              NULL, NULL, NULL);
    reason := CASE WHEN cmd = 'continue' THEN 3 ELSE 9 END;
  ELSE
    SELECT * INTO top FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit') ORDER BY f.level LIMIT 1;
    SELECT count(*) INTO depth FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit');
    PERFORM vz_debug.put('same_pass', NULL);
    IF cmd IN ('step_over', 'step_into') THEN
      PERFORM vz_debug.put('step_values', vz_debug.values_seen());
    ELSIF cmd = 'continue' AND vz_debug.ends_transaction(top.func, top.line) THEN
      PERFORM vz_debug.put('step_values', vz_debug.values_seen());
      PERFORM vz_debug.put('same_pass', 'y');
    END IF;
    PERFORM vz_debug.put('stopped', NULL);
    PERFORM vz_debug.send(format('SELECT pldbg_%s(%s)::text', CASE cmd WHEN 'out' THEN 'step_over' ELSE cmd END,
                                 vz_debug.handle()), 'run');
    state := vz_debug.advance(cmd, top.level, top.line, depth);
    reason := CASE WHEN cmd = 'continue' THEN 3 ELSE 9 END;
    IF state = 'stop' AND cmd = 'step_into' THEN
      SELECT count(*) INTO n FROM vz_debug.frames() f WHERE f.kind IN ('anonymous', 'unit');
      IF n > depth THEN
        reason := 6;  -- reason_enter
      END IF;
    END IF;
  END IF;
  r := vz_debug.report(CASE WHEN state = 'idle' THEN 'end' ELSE state END, reason);
  "RUN_INFO" := r.run_info;
  "RETURN$" := r.ret;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.TARGET_PROGRAM_RUNNING"() RETURNS boolean
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT vz_debug.attached() AND vz_debug.get('stopped') IS NOT NULL
$$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.PROBE_VERSION"(OUT "MAJOR" integer, OUT "MINOR" integer)
LANGUAGE plpgsql AS $$
BEGIN
  "MAJOR" := 2;
  "MINOR" := 4;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.GET_RUNTIME_INFO"("INFO_REQUESTED" numeric,
                                                               INOUT "RUN_INFO" "SYS"."DBMS_DEBUG.RUNTIME_INFO",
                                                               OUT "RETURN$" integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT vz_debug.attached() THEN
    "RUN_INFO" := vz_debug.runtime(0);
    "RETURN$" := 29;
    RETURN;
  END IF;
  "RUN_INFO" := vz_debug.runtime(CASE vz_debug.get('stopped') WHEN 'start' THEN 2 WHEN 'y' THEN 9 ELSE 0 END);
  "RETURN$" := 0;
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.PRINT_BACKTRACE"(OUT "BACKTRACE" "SYS"."DBMS_DEBUG.BACKTRACE_TABLE")
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  ks integer[] := '{}';
  vs "SYS"."DBMS_DEBUG.PROGRAM_INFO"[] := '{}';
  f record;
  i int := 0;
BEGIN
  IF vz_debug.attached() AND vz_debug.get('stopped') = 'y' THEN
    -- Oracle's order: the outermost frame first, the current one last.
    FOR f IN SELECT * FROM vz_debug.frames() x WHERE x.kind IN ('anonymous', 'unit') ORDER BY x.level DESC LOOP
      i := i + 1;
      ks := ks || i;
      vs := vs || vz_debug.program(f.utype, f.name, f.owner, f.line, f.member);
    END LOOP;
  END IF;
  "BACKTRACE" := ROW(ks, vs)::"SYS"."DBMS_DEBUG.BACKTRACE_TABLE";
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.SHOW_SOURCE"("FIRST_LINE" numeric, "LAST_LINE" numeric,
                                                           OUT "SOURCE" "SYS"."DBMS_DEBUG.VC2_TABLE")
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  lines text[] := string_to_array(vz_debug.get('source'), E'\n');
  first int := greatest("FIRST_LINE"::int, 1);
  ks integer[] := '{}';
  vs varchar(90)[] := '{}';
  l int;
BEGIN
  FOR l IN first .. least("LAST_LINE"::int, coalesce(array_length(lines, 1), 0)) LOOP
    ks := ks || (l - first + 1);
    vs := vs || left(lines[l], 90)::varchar(90);
  END LOOP;
  "SOURCE" := ROW(ks, vs)::"SYS"."DBMS_DEBUG.VC2_TABLE";
END $$;

-- The server routines of a unit, as a breakpoint names it.
CREATE OR REPLACE FUNCTION vz_debug.unit_routines(p "SYS"."DBMS_DEBUG.PROGRAM_INFO", OUT routines oid[],
                                                  OUT unit_type text, OUT lines int)
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT u.routines, u.type,
         (SELECT max(s.line) FROM "SYS".plsql_source s WHERE (s.owner, s.name, s.type) = (u.owner, u.name, u.type))
           - coalesce((u.settings->>'body_line')::int, 1) + 1  -- a trigger's lines start at its block
    FROM "SYS".plsql_units u
   WHERE u.owner = coalesce(p."OWNER", session_user) AND u.name = p."NAME"
     AND u.type = ANY (CASE p."NAMESPACE" WHEN 2 THEN ARRAY['PACKAGE BODY', 'TYPE BODY'] WHEN 3 THEN ARRAY['TRIGGER']
                       ELSE ARRAY['PROCEDURE', 'FUNCTION'] END)
   ORDER BY u.type LIMIT 1
$$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.SET_BREAKPOINT"("PROGRAM" "SYS"."DBMS_DEBUG.PROGRAM_INFO",
                                                             "LINE#" numeric, INOUT "BREAKPOINT#" integer,
                                                             "FUZZY" numeric DEFAULT 0,
                                                             "ITERATIONS" numeric DEFAULT 0, OUT "RETURN$" integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  u record;
  n int;
BEGIN
  IF NOT vz_debug.attached() THEN
    "RETURN$" := 29;
    RETURN;
  END IF;
  IF "PROGRAM"."NAME" IS NULL AND coalesce("PROGRAM"."NAMESPACE", 0) = 0 THEN
    -- No name in the cursor namespace: the anonymous block being run.
    SELECT ARRAY[vz_debug.get('block')::oid] AS routines, NULL::text AS unit_type,
           array_length(string_to_array(vz_debug.get('source'), E'\n'), 1) AS lines
      INTO u WHERE vz_debug.get('stopped') IS NOT NULL AND vz_debug.get('block') IS NOT NULL;
  ELSE
    SELECT * INTO u FROM vz_debug.unit_routines("PROGRAM");
  END IF;
  IF NOT FOUND OR u.routines IS NULL OR cardinality(u.routines) = 0 THEN
    "RETURN$" := 16;  -- error_bad_handle
    RETURN;
  END IF;
  IF "LINE#" IS NULL OR "LINE#" < 1 OR "LINE#" > coalesce(u.lines, 0) THEN
    "RETURN$" := 12;  -- error_illegal_line
    RETURN;
  END IF;
  n := vz_debug.get('next_bp')::int;
  PERFORM vz_debug.put('next_bp', (n + 1)::text);
  PERFORM vz_debug.put('bps', jsonb_set(coalesce(vz_debug.get('bps')::jsonb, '{}'), ARRAY[n::text],
    jsonb_build_object('owner', CASE WHEN u.unit_type IS NOT NULL THEN coalesce("PROGRAM"."OWNER", session_user) END,
                       'name', "PROGRAM"."NAME",
                       'line', "LINE#"::int, 'status', 1, 'applied', false, 'oids', to_jsonb(u.routines),
                       'libunittype', CASE WHEN u.unit_type IS NULL THEN 0 WHEN u.unit_type = 'PROCEDURE' THEN 7
                                      WHEN u.unit_type = 'FUNCTION' THEN 8 WHEN u.unit_type = 'TRIGGER' THEN 12
                                      ELSE 11 END))::text);
  -- A target not stopped takes it at its next stop (every run stops at its
  -- start).
  IF vz_debug.get('stopped') IS NOT NULL THEN
    PERFORM vz_debug.apply_breakpoints();
  END IF;
  "BREAKPOINT#" := n;
  "RETURN$" := 0;
END $$;

CREATE OR REPLACE FUNCTION vz_debug.set_status(n integer, status integer) RETURNS integer
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  bps jsonb := coalesce(vz_debug.get('bps')::jsonb, '{}');
BEGIN
  IF n IS NULL OR NOT bps ? n::text OR (bps->n::text->>'status')::int = 0 THEN
    RETURN 13;  -- error_no_such_breakpt
  END IF;
  IF status = 1 AND (bps->n::text->>'status')::int = 1 THEN
    RETURN 0;
  END IF;
  PERFORM vz_debug.put('bps', jsonb_set(bps, ARRAY[n::text, 'status'], to_jsonb(status))::text);
  IF vz_debug.get('stopped') IS NOT NULL THEN
    PERFORM vz_debug.apply_breakpoints();
  END IF;
  RETURN 0;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.DELETE_BREAKPOINT"("BREAKPOINT" numeric) RETURNS integer
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$ SELECT vz_debug.set_status("BREAKPOINT"::int, 0) $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.DISABLE_BREAKPOINT"("BREAKPOINT" numeric) RETURNS integer
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$ SELECT vz_debug.set_status("BREAKPOINT"::int, 4) $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.ENABLE_BREAKPOINT"("BREAKPOINT" numeric) RETURNS integer
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$ SELECT vz_debug.set_status("BREAKPOINT"::int, 1) $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.SHOW_BREAKPOINTS"(OUT "LISTING" "SYS"."DBMS_DEBUG.BREAKPOINT_TABLE")
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  ks integer[] := '{}';
  vs "SYS"."DBMS_DEBUG.BREAKPOINT_INFO"[] := '{}';
  k text;
  b jsonb;
BEGIN
  FOR k, b IN SELECT * FROM jsonb_each(coalesce(vz_debug.get('bps')::jsonb, '{}')) ORDER BY 1::int LOOP
    IF (b->>'status')::int <> 0 THEN
      ks := ks || k::int;
      vs := vs || ROW(b->>'name', b->>'owner', NULL, (b->>'line')::int, (b->>'libunittype')::int,
                      (b->>'status')::int)::"SYS"."DBMS_DEBUG.BREAKPOINT_INFO";
    END IF;
  END LOOP;
  "LISTING" := ROW(ks, vs)::"SYS"."DBMS_DEBUG.BREAKPOINT_TABLE";
END $$;

-- A variable of the top frame as pldebugger lists it; NULL when none.
-- pldebugger lists every variable of the routine, each with the line that
-- declares it: of a name declared more than once (the index of two FOR
-- loops), the one in scope is the last declared up to the line stopped at;
-- one declared further down is not yet there.
CREATE OR REPLACE FUNCTION vz_debug.variable(n text) RETURNS jsonb
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT vz_debug.px(format(
    'SELECT row_to_json(v)::text FROM pldbg_get_variables(%s) v WHERE upper(v.name) = upper(%L) '
    'ORDER BY v.linenumber <= %s DESC, v.linenumber DESC LIMIT 1',
    vz_debug.handle(), n,
    coalesce((SELECT f.line FROM vz_debug.frames() f ORDER BY f.level LIMIT 1), 2147483647)))::jsonb
$$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.GET_VALUE"("VARIABLE_NAME" varchar, "FRAME#" numeric,
                                                        INOUT "SCALAR_VALUE" varchar,
                                                        "FORMAT" varchar DEFAULT NULL, OUT "RETURN$" integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v jsonb;
  t record;
  val text;
BEGIN
  "SCALAR_VALUE" := NULL;
  IF NOT vz_debug.attached() OR vz_debug.get('stopped') IS DISTINCT FROM 'y' THEN
    "RETURN$" := 16;  -- error_bad_handle: no program stopped
    RETURN;
  END IF;
  IF coalesce("FRAME#", 0) <> 0 THEN
    -- Frames below the top one cannot be read here.
    "RETURN$" := 17;  -- error_unimplemented
    RETURN;
  END IF;
  IF (SELECT f.kind FROM vz_debug.frames() f ORDER BY f.level LIMIT 1) NOT IN ('anonymous', 'unit') THEN
    "RETURN$" := 17;
    RETURN;
  END IF;
  v := vz_debug.variable("VARIABLE_NAME");
  IF v IS NULL THEN
    "RETURN$" := 3;  -- error_no_such_object
    RETURN;
  END IF;
  SELECT typtype, typcategory, typname INTO t FROM pg_type WHERE oid = (v->>'dtype')::oid;
  IF t.typtype IN ('c', 'p') OR t.typcategory = 'A' THEN
    -- Records, %ROWTYPE values and collections: not available.
    "RETURN$" := 17;
    RETURN;
  END IF;
  val := v->>'value';
  IF val IS NULL OR val = 'NULL' AND t.typcategory <> 'S' THEN
    "RETURN$" := 32;  -- error_nullvalue
    RETURN;
  END IF;
  IF t.typcategory = 'N' AND val ~ '^-?[0-9]*\.[0-9]*$' THEN
    val := rtrim(rtrim(val, '0'), '.');
    IF val = '' OR val = '-' THEN val := '0'; END IF;
    IF val LIKE '0.%' THEN val := substr(val, 2); ELSIF val LIKE '-0.%' THEN val := '-' || substr(val, 3); END IF;
  ELSIF t.typcategory = 'B' THEN
    val := CASE WHEN val IN ('t', 'true') THEN 'TRUE' ELSE 'FALSE' END;
  END IF;
  "SCALAR_VALUE" := val;
  "RETURN$" := 0;
END $$;

-- Package variables live in the session's memory, where pldebugger does not
-- see them: not available.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.GET_VALUE"("VARIABLE_NAME" varchar,
                                                        "HANDLE" "SYS"."DBMS_DEBUG.PROGRAM_INFO",
                                                        INOUT "SCALAR_VALUE" varchar,
                                                        "FORMAT" varchar DEFAULT NULL, OUT "RETURN$" integer)
LANGUAGE plpgsql AS $$
BEGIN
  "SCALAR_VALUE" := NULL;
  "RETURN$" := 17;  -- error_unimplemented
END $$;

-- Collections are not readable through pldebugger: no indexes.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.GET_INDEXES"("VARNAME" varchar, "FRAME#" numeric,
                                                          "HANDLE" "SYS"."DBMS_DEBUG.PROGRAM_INFO",
                                                          INOUT "ENTRIES" "SYS"."DBMS_DEBUG.INDEX_TABLE",
                                                          OUT "RETURN$" integer)
LANGUAGE plpgsql AS $$
BEGIN
  "ENTRIES" := ROW('{}', '{}')::"SYS"."DBMS_DEBUG.INDEX_TABLE";
  "RETURN$" := 17;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_DEBUG.SET_VALUE"("FRAME#" numeric, "ASSIGNMENT_STATEMENT" varchar)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  m text[];
  v jsonb;
  rhs text;
  val text;
  t record;
BEGIN
  IF NOT vz_debug.attached() OR vz_debug.get('stopped') IS DISTINCT FROM 'y' THEN
    RETURN 16;
  END IF;
  IF coalesce("FRAME#", 0) <> 0 THEN
    RETURN 17;
  END IF;
  m := regexp_match("ASSIGNMENT_STATEMENT", '^\s*("[^"]+"|[A-Za-z][A-Za-z0-9_$#]*)\s*:=\s*(.*?)\s*;?\s*$');
  IF m IS NULL THEN
    RETURN 7;  -- error_value_malformed
  END IF;
  v := vz_debug.variable(trim(both '"' FROM m[1]));
  IF v IS NULL THEN
    RETURN 3;
  END IF;
  SELECT typtype, typcategory INTO t FROM pg_type WHERE oid = (v->>'dtype')::oid;
  IF t.typtype IN ('c', 'p') OR t.typcategory = 'A' THEN
    RETURN 17;
  END IF;
  -- Only a literal goes to the target: the value is evaluated there, in the
  -- rights of the code being debugged.
  rhs := m[2];
  IF rhs ~* '^null$' THEN
    val := 'NULL';
  ELSIF rhs ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
    val := quote_literal(rhs);
  ELSIF rhs ~ '^''([^'']|'''')*''$' THEN
    val := quote_literal(replace(substr(rhs, 2, length(rhs) - 2), '''''', ''''));
  ELSIF rhs ~* '^(true|false)$' THEN
    val := quote_literal(lower(rhs));
  ELSE
    RETURN 7;
  END IF;
  IF vz_debug.px(format('SELECT pldbg_deposit_value(%s, %L, %s, %L)::text', vz_debug.handle(), v->>'name',
                        coalesce((v->>'linenumber')::int, 0), val)) = 'true' THEN
    RETURN 0;
  END IF;
  RETURN 5;  -- error_illegal_value
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.DETACH_SESSION"()
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  pending text := vz_debug.get('pending');
  answer text;
BEGIN
  IF 'vz_dbms_debug' = ANY (coalesce(vz_loopback.dblink_get_connections(), '{}')) THEN
    BEGIN
      IF pending IN ('run', 'bp') THEN
        -- A target that runs holds the breakpoints put on it: left without
        -- its debugger, the next one it reached would have it wait for a
        -- debugger for ever, deaf to a cancel and to the server's stop. It
        -- gets a moment to reach its next stop, where they come off; one
        -- that does not is cancelled, and its run ends as by a cancel.
        FOR n IN 1 .. 200 LOOP
          answer := vz_debug.poll();
          EXIT WHEN answer IS NOT NULL;
          PERFORM pg_sleep(0.01);
        END LOOP;
        IF answer LIKE 'ok:%' THEN
          PERFORM vz_debug.put('stopped', 'y');
          pending := NULL;
        ELSIF answer IS NOT NULL THEN
          -- The target dropped the connection: its run has ended.
          pending := NULL;
        ELSE
          PERFORM pg_cancel_backend(vz_debug.get('target')::int);
        END IF;
      END IF;
      IF pending IS NULL AND vz_debug.get('stopped') IS NOT NULL THEN
        -- The target goes on without the debugger, and without breakpoints
        -- of its own that would wait for one.
        PERFORM vz_debug.put('bps', '{}');
        PERFORM vz_debug.apply_breakpoints();
        PERFORM vz_debug.send(format('SELECT pldbg_continue(%s)::text', vz_debug.handle()), 'run');
        PERFORM pg_sleep(0.05);
        pending := 'run';
      END IF;
      IF pending IS NOT NULL THEN
        -- The proxy's wait ends with the cancel; closing the connection
        -- then ends the proxy and its breakpoints.
        PERFORM vz_loopback.dblink_cancel_query('vz_dbms_debug');
        FOR n IN 1 .. 500 LOOP
          EXIT WHEN vz_debug.poll() IS NOT NULL;
          PERFORM pg_sleep(0.01);
        END LOOP;
      END IF;
    EXCEPTION WHEN OTHERS OR query_canceled THEN
      NULL;
    END;
    PERFORM vz_loopback.dblink_disconnect('vz_dbms_debug');
  END IF;
  PERFORM vz_debug.put('handle', NULL);
  PERFORM vz_debug.put('pending', NULL);
  PERFORM vz_debug.put('stopped', NULL);
  PERFORM vz_debug.put('bps', NULL);
  PERFORM vz_debug.put('local', NULL);
  PERFORM vz_debug.put('applied', NULL);
  PERFORM vz_debug.put('stack', NULL);
  PERFORM vz_debug.put('target', NULL);
END $$;

-- EXECUTE as the debugger uses it: DBMS_OUTPUT's next line from the target,
-- read while the target waits at the start of a run (the start's frame
-- takes the value). Other code is not run in the target.
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_DEBUG.EXECUTE"("WHAT" varchar, "FRAME#" numeric, "BIND_RESULTS" numeric,
                                                       INOUT "RESULTS" "SYS"."DBMS_DEBUG.VC2COLL", INOUT "ERRM" varchar)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  got text;
BEGIN
  "RESULTS" := '{}';
  IF NOT vz_debug.attached() OR vz_debug.get('stopped') IS DISTINCT FROM 'start'
     OR "WHAT" !~* 'DBMS_OUTPUT\s*\.\s*GET_LINE' THEN
    "ERRM" := 'ORA-06550: not available in this debugger';
    RETURN;
  END IF;
  IF vz_debug.px(format('SELECT pldbg_deposit_value(%s, %L, 0, %L)::text', vz_debug.handle(), 'src',
                        '(SELECT coalesce(g.status, 1)::text || chr(10) || coalesce(g.line, '''') FROM dbms_output.get_line() g)'))
     IS DISTINCT FROM 'true' THEN
    "ERRM" := 'ORA-06550: the target did not answer';
    RETURN;
  END IF;
  got := vz_debug.variable('src')->>'value';
  -- A block that hands the line back in pieces (SUBSTR(line, k, 250) in a
  -- loop) gets it so, a line of up to 32767 bytes included; otherwise the
  -- whole line is the second element, as GET_LINE gave it (an element holds
  -- 1000 bytes, so a longer line fails there as it would on the server).
  IF "WHAT" ~* 'SUBSTR\s*\(\s*line\s*,\s*k\s*,\s*250\s*\)' THEN
    "RESULTS" := ARRAY[split_part(got, E'\n', 1)] ||
      CASE WHEN split_part(got, E'\n', 1) = '0' THEN
        coalesce((SELECT array_agg(substr(l, i, 250) ORDER BY i)
                    FROM (SELECT substr(got, position(E'\n' IN got) + 1) AS l) s,
                         generate_series(1, length(l), 250) AS i), '{}') END;
  ELSE
    "RESULTS" := ARRAY[split_part(got, E'\n', 1),
                      CASE WHEN split_part(got, E'\n', 1) = '0' THEN nullif(substr(got, position(E'\n' IN got) + 1), '') END];
  END IF;
  "ERRM" := NULL;
END $$;

SELECT vz_debug.each_routine('GRANT EXECUTE ON ROUTINE %s TO PUBLIC', vz_debug.package_routines());
