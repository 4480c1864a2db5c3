-- DBMS_UTILITY's stacks at the user's own lines. Units are padded so that a
-- PL/pgSQL line is the unit's line; what is left is naming the frames as
-- Oracle does: "SCOTT.PKG" for a package member, the trigger's name for a
-- trigger function, "anonymous block" for a block the client runs as a
-- temporary procedure.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

-- The stored unit that made a server routine (a local subprogram's routine
-- belongs to its unit). The routine's name is public in the server's
-- catalog already; this tells no more than which unit it is part of.
CREATE OR REPLACE FUNCTION "SYS".plsql$unit_of_routine(p_routine oid, OUT name text, OUT kind text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT u.name, lower(u.type) FROM "SYS".plsql_units u
   WHERE u.owner = (SELECT s.nspname FROM pg_proc p JOIN pg_namespace s ON s.oid = p.pronamespace
                     WHERE p.oid = p_routine)
     AND p_routine = ANY (u.routines) AND u.type IN ('PROCEDURE', 'FUNCTION')
   LIMIT 1
$$;

-- The PL/pgSQL frames of a server context, innermost first.
CREATE OR REPLACE FUNCTION "SYS".plsql$frames(p_context text)
RETURNS TABLE (n int, owner text, unit text, kind text, line int, handle text)
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
  parts text[];
  fn oid;
  nspname text;
  proname text;
  prokind "char";
  stored text;
  stored_kind text;
  i int := 0;
  after_rows_host boolean := false;
BEGIN
  -- "line 5 at assignment"; "line 2 during statement block local variable
  -- initialization" for a declaration's default.
  FOR m IN SELECT regexp_match(l, '^PL/pgSQL function (.*) line ([0-9]+) (?:at|during) ')
             FROM regexp_split_to_table(coalesce(p_context, ''), E'\n') AS l LOOP
    CONTINUE WHEN m IS NULL;
    -- AFTER row triggers run from whichever trigger of the table fires next
    -- (trigger_after_rows.sql): that one is no caller of theirs.
    IF m[1] ~ '^("SYS"\.)?"?plsql\$after_rows"?\(' THEN
      after_rows_host := true;
      CONTINUE;
    ELSIF after_rows_host THEN
      after_rows_host := false;
      CONTINUE;
    END IF;
    -- A routine that hands a call on (a synonym's, other_schema.unit's)
    -- is no frame of Oracle's.
    CONTINUE WHEN m[1] LIKE '"SYS"."plsql$hand_on"(%' OR m[1] LIKE '"PUBLIC".%';
    -- The name is printed as the caller's search path sees it, which is
    -- not this function's: a name without schema is the caller's own or a
    -- temporary one.
    parts := regexp_match(m[1], '^(?:("(?:[^"]|"")*"|[^."(]+)\.)?("(?:[^"]|"")*"|[^."(]+)\(');
    fn := NULL;
    nspname := NULL;
    IF parts IS NOT NULL THEN
      SELECT p.oid, s.nspname, p.proname, p.prokind INTO fn, nspname, proname, prokind
        FROM pg_proc p JOIN pg_namespace s ON s.oid = p.pronamespace
       WHERE p.proname = replace(trim(BOTH '"' FROM parts[2]), '""', '"')
         AND (parts[1] IS NULL OR s.nspname = replace(trim(BOTH '"' FROM parts[1]), '""', '"'))
       ORDER BY s.nspname = current_user DESC, s.nspname LIKE 'pg\_temp\_%' DESC
       LIMIT 1;
    END IF;
    i := i + 1;
    n := i;
    line := m[2]::int;
    handle := lpad(to_hex(coalesce(fn, 0)::bigint), 8, '0');
    IF coalesce(nspname, parts[1]) LIKE 'pg\_temp\_%' THEN
      owner := NULL; unit := NULL; kind := 'anonymous block';
    ELSIF nspname IS NULL THEN
      owner := parts[1]; unit := coalesce(parts[2], m[1]); kind := 'function';
    ELSIF nspname LIKE 'pg\_temp\_%' THEN
      owner := NULL; unit := NULL; kind := 'anonymous block';
    ELSIF proname LIKE '%$TRG' THEN
      owner := nspname; unit := left(proname, -4); kind := 'trigger';
    ELSIF strpos(proname, '$CMP.') > 0 THEN
      -- a subprogram of a compound trigger's declarations
      owner := nspname; unit := left(proname, strpos(proname, '$CMP.') - 1); kind := 'trigger';
    ELSIF strpos(proname, '.') > 0 THEN
      owner := nspname; unit := split_part(proname, '.', 1); kind := 'package body';
    ELSE
      -- A local subprogram's routine ("P$LOCAL") belongs to its unit; the
      -- unit's own name may hold '$' too.
      SELECT r.name, r.kind INTO stored, stored_kind FROM "SYS".plsql$unit_of_routine(fn) r;
      owner := nspname; unit := coalesce(stored, proname);
      kind := coalesce(stored_kind, CASE WHEN prokind = 'p' THEN 'procedure' ELSE 'function' END);
    END IF;
    RETURN NEXT;
  END LOOP;
END $$;

-- ORA-06512 lines for a server context, innermost first, as Oracle's error
-- stack and FORMAT_ERROR_BACKTRACE write them. `skip_outer` leaves out that
-- many outermost frames (those above the handler that asks).
CREATE OR REPLACE FUNCTION "SYS".plsql$format_backtrace(p_context text, p_skip_outer int DEFAULT 0) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(string_agg(CASE WHEN f.kind = 'anonymous block' THEN format('ORA-06512: at line %s', f.line)
                                  WHEN f.owner IS NULL THEN format('ORA-06512: at "%s", line %s', f.unit, f.line)
                                  ELSE format('ORA-06512: at "%s.%s", line %s', f.owner, f.unit, f.line) END
                             || chr(10), '' ORDER BY f.n), '')
    FROM "SYS".plsql$frames(p_context) f
   WHERE f.n <= (SELECT count(*) FROM "SYS".plsql$frames(p_context)) - greatest(p_skip_outer, 0)
     -- The personality's own routines that raised it (a check before a
     -- call) are no frames of Oracle's.
     AND f.owner IS DISTINCT FROM 'SYS'
$$;

-- An exception handler of translated PL/SQL hands over what it caught, so
-- that FORMAT_ERROR_BACKTRACE and FORMAT_ERROR_STACK can tell it later in
-- the handler. The frames above the handler are not part of the backtrace.
CREATE OR REPLACE FUNCTION "SYS".plsql$remember_error(p_message text, p_context text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  here text;
  outer_frames int;
BEGIN
  GET DIAGNOSTICS here = PG_CONTEXT;
  -- This function and the handler's own frame are not above the handler.
  outer_frames := (SELECT count(*) FROM "SYS".plsql$frames(here)) - 2;
  PERFORM set_config('vz_plsql.error_stack', coalesce(p_message, '') || chr(10), false);
  PERFORM set_config('vz_plsql.error_backtrace', "SYS".plsql$format_backtrace(p_context, outer_frames), false);
END $$;

-- The same for an error that may have kept earlier ones (keep_errors):
-- FORMAT_ERROR_STACK lists them below it.
CREATE OR REPLACE FUNCTION "SYS".plsql$remember_error(p_message text, p_context text, p_detail text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  here text;
BEGIN
  -- Not through the other one: its frame count would see this one too.
  GET DIAGNOSTICS here = PG_CONTEXT;
  PERFORM set_config('vz_plsql.error_stack', coalesce(p_message, '') || chr(10) ||
                     coalesce("SYS".plsql$kept_of(p_message, p_detail) || chr(10), ''), false);
  PERFORM set_config('vz_plsql.error_backtrace', "SYS".plsql$format_backtrace(p_context,
                     (SELECT count(*) FROM "SYS".plsql$frames(here))::int - 2), false);
END $$;

CREATE OR REPLACE FUNCTION dbms_utility.format_error_backtrace() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('vz_plsql.error_backtrace', true), '') $$;

CREATE OR REPLACE FUNCTION dbms_utility.format_error_stack() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('vz_plsql.error_stack', true), '') $$;

-- Oracle's layout: a header, then handle, line and object per frame,
-- innermost first; the function's own frame is left out.
CREATE OR REPLACE FUNCTION dbms_utility.format_call_stack() RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  here text;
BEGIN
  GET DIAGNOSTICS here = PG_CONTEXT;
  RETURN E'----- PL/SQL Call Stack -----\n  object      line  object\n  handle    number  name\n'
      || coalesce((SELECT string_agg(format('%s%10s  %s', '0x' || f.handle, f.line,
                                            CASE WHEN f.kind = 'anonymous block' THEN f.kind
                                                 WHEN f.owner IS NULL THEN f.kind || ' ' || f.unit
                                                 ELSE f.kind || ' ' || f.owner || '.' || f.unit END) || chr(10),
                                     '' ORDER BY f.n)
                     FROM "SYS".plsql$frames(here) f WHERE f.n > 1), '');
END $$;

ALTER FUNCTION "SYS".plsql$unit_of_routine(oid) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$frames(text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$format_backtrace(text, int) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$remember_error(text, text) OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$remember_error(text, text, text) OWNER TO "SYS";
ALTER FUNCTION dbms_utility.format_error_backtrace() OWNER TO "SYS";
ALTER FUNCTION dbms_utility.format_error_stack() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION dbms_utility.format_error_backtrace(), dbms_utility.format_error_stack(),
  dbms_utility.format_call_stack(), "SYS".plsql$format_backtrace(text, int), "SYS".plsql$remember_error(text, text),
  "SYS".plsql$remember_error(text, text, text) TO PUBLIC;
