-- SQL trace: ALTER SESSION SET SQL_TRACE, DBMS_SESSION.SET_SQL_TRACE,
-- DBMS_SYSTEM.SET_SQL_TRACE_IN_SESSION and DBMS_MONITOR.SESSION_TRACE_ENABLE /
-- _DISABLE. Starting a trace notes the server's statement statistics
-- (pg_stat_statements) of the session's user; stopping it writes the
-- difference as a trace file in Oracle's layout into USER_DUMP_DEST (the
-- cluster's folder), one file per session: <db>_ora_<sid>.trc. The tkprof
-- stand-in (platform/tkprof) reads these files.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

-- The statistics of every user's statements are readable to SYS's functions.
GRANT pg_read_all_stats TO "SYS";

CREATE SCHEMA IF NOT EXISTS dbms_system AUTHORIZATION "SYS";
CREATE SCHEMA IF NOT EXISTS dbms_monitor AUTHORIZATION "SYS";
CREATE SCHEMA IF NOT EXISTS dbms_session AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_monitor, dbms_session TO PUBLIC;
-- DBMS_SYSTEM is a DBA's package.
GRANT USAGE ON SCHEMA dbms_system TO "DBA";

-- The folder trace files go to: beside the cluster's data folder.
CREATE OR REPLACE FUNCTION "SYS".trace$dump_dest() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT regexp_replace(current_setting('data_directory'), '/[^/]+/?$', '')
$$;
-- USER_DUMP_DEST in V$PARAMETER shows it.
GRANT EXECUTE ON FUNCTION "SYS".trace$dump_dest() TO PUBLIC;

-- Writes the trace file of one session: the name is made here from the
-- session number alone, so no caller chooses where the server writes.
CREATE OR REPLACE FUNCTION "SYS".trace$write(p_sid int, p_lines text[]) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  path text := "SYS".trace$dump_dest() || '/' || current_database() || '_ora_' || p_sid::text || '.trc';
BEGIN
  -- Lines hold no line breaks, and the control characters CSV would act on
  -- are delimiter and quote here, so every line is written as it is.
  EXECUTE format('COPY (SELECT l FROM unnest(%L::text[]) WITH ORDINALITY AS u(l, o) ORDER BY o) TO %L '
                 'WITH (FORMAT csv, DELIMITER %L, QUOTE %L)', p_lines, path, E'\x01', E'\x02');
  RETURN path;
END $$;
REVOKE ALL ON FUNCTION "SYS".trace$write(int, text[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".trace$write(int, text[]) TO "SYS";

SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".trace$sessions (
  sid int PRIMARY KEY,
  userid oid NOT NULL,
  started timestamptz NOT NULL DEFAULT clock_timestamp()
);
CREATE TABLE IF NOT EXISTS "SYS".trace$baseline (
  sid int NOT NULL,
  queryid bigint NOT NULL,
  calls bigint, total_exec_time float8, rows bigint,
  shared_blks_hit bigint, shared_blks_read bigint, shared_blks_dirtied bigint
);

-- The statements of the session's user as the server counts them now.
CREATE OR REPLACE FUNCTION "SYS".trace$counters(p_userid oid)
RETURNS TABLE (queryid bigint, query text, calls bigint, total_exec_time float8, rows bigint,
               shared_blks_hit bigint, shared_blks_read bigint, shared_blks_dirtied bigint)
LANGUAGE sql STABLE SET search_path = pg_catalog, public AS $$
  SELECT s.queryid, s.query, s.calls, s.total_exec_time, s.rows, s.shared_blks_hit, s.shared_blks_read,
         s.shared_blks_dirtied
    FROM public.pg_stat_statements(true) s
   WHERE s.userid = p_userid AND s.dbid = (SELECT oid FROM pg_database WHERE datname = current_database())
     AND s.toplevel
$$;

-- Oracle's command type of a statement's Oracle text; 0 for the kinds the
-- trace leaves out.
CREATE OR REPLACE FUNCTION "SYS".trace$command(q text) RETURNS int
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE upper(substring(regexp_replace(q, '^(\s|/\*([^*]|\*+[^*/])*\*+/|--[^\n]*)*', '') FROM '^[A-Za-z]+'))
    WHEN 'SELECT' THEN 3 WHEN 'WITH' THEN 3 WHEN 'INSERT' THEN 2 WHEN 'UPDATE' THEN 6
    WHEN 'DELETE' THEN 7 WHEN 'MERGE' THEN 189 WHEN 'CALL' THEN 170 WHEN 'BEGIN' THEN 47 WHEN 'DECLARE' THEN 47
    ELSE 0 END
$$;

CREATE OR REPLACE FUNCTION "SYS".trace$start(p_sid int) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  uid oid := (SELECT usesysid FROM pg_stat_activity WHERE pid = p_sid);
BEGIN
  PERFORM "SYS".trace$allowed(p_sid);
  IF uid IS NULL THEN
    PERFORM "SYS".ora_raise(30, 'User session ID does not exist.');
  END IF;
  DELETE FROM "SYS".trace$baseline WHERE sid = p_sid;
  DELETE FROM "SYS".trace$sessions WHERE sid = p_sid;
  INSERT INTO "SYS".trace$sessions (sid, userid) VALUES (p_sid, uid);
  INSERT INTO "SYS".trace$baseline
    SELECT p_sid, c.queryid, c.calls, c.total_exec_time, c.rows, c.shared_blks_hit, c.shared_blks_read,
           c.shared_blks_dirtied
      FROM "SYS".trace$counters(uid) c;
END $$;

-- Whether the caller may trace that session: its own, or any for a DBA.
CREATE OR REPLACE FUNCTION "SYS".trace$allowed(p_sid int) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF p_sid <> pg_backend_pid() AND NOT pg_has_role(session_user, 'DBA', 'MEMBER') THEN
    PERFORM "SYS".ora_raise(1031, 'insufficient privileges');
  END IF;
END $$;

-- Ends the trace of a session: the lines of its trace file without the
-- plans, and the statements to plan: {"lines": [...], "plans": [{"cursor",
-- "query"}], "user": name}; null when the session was not traced.
CREATE OR REPLACE FUNCTION "SYS".trace$collect(p_sid int) RETURNS jsonb
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  s record;
  q record;
  lines text[];
  plans jsonb := '[]';
  cursor_no int := 0;
  k int;
  n bigint;
  us bigint;
  cmd int;
  dep int;
  tim bigint := (extract(epoch FROM clock_timestamp()) * 1000000)::bigint;
  uname text;
BEGIN
  PERFORM "SYS".trace$allowed(p_sid);
  SELECT * INTO s FROM "SYS".trace$sessions WHERE sid = p_sid;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  uname := (SELECT rolname FROM pg_roles WHERE oid = s.userid);
  lines := ARRAY[
    format('Trace file %s/%s_ora_%s.trc', "SYS".trace$dump_dest(), current_database(), p_sid),
    'Oracle Database (sandbox server ' || current_setting('server_version') || ')',
    format('*** SESSION ID:(%s.%s) %s', p_sid, 1, to_char(s.started, 'YYYY-MM-DD HH24:MI:SS.US')),
    format('*** USER:(%s) %s', s.userid, uname),
    ''];
  -- A query the client reads through a cursor is a DECLARE (its execute)
  -- and the FETCHes from that cursor (its fetches).
  FOR q IN
    WITH d AS (
      -- The server's text runs (and is planned); the trace shows the Oracle
      -- text our client layer sends after it.
      SELECT c.queryid, "SYS".sql_server_text(c.query) AS query, "SYS".sql_client_text(c.query) AS oracle,
             c.calls - coalesce(b.calls, 0) AS calls,
             ((c.total_exec_time - coalesce(b.total_exec_time, 0)) * 1000)::bigint AS us,
             c.rows - coalesce(b.rows, 0) AS rows,
             c.shared_blks_hit - coalesce(b.shared_blks_hit, 0) AS hit,
             c.shared_blks_read - coalesce(b.shared_blks_read, 0) AS rd,
             c.shared_blks_dirtied - coalesce(b.shared_blks_dirtied, 0) AS dirtied
        FROM "SYS".trace$counters(s.userid) c
        LEFT JOIN "SYS".trace$baseline b ON b.sid = p_sid AND b.queryid = c.queryid
       WHERE c.calls > coalesce(b.calls, 0)),
    fetches AS (
      SELECT m[1] AS cursor_name, sum(d.calls)::bigint AS calls, sum(d.us)::bigint AS us, sum(d.rows)::bigint AS rows,
             sum(d.hit)::bigint AS hit, sum(d.rd)::bigint AS rd, sum(d.dirtied)::bigint AS dirtied
        FROM d, regexp_match(d.query, '^FETCH FORWARD [0-9]+ FROM (\S+)$') AS m
       WHERE m IS NOT NULL GROUP BY 1),
    declared AS (
      SELECT d.*, m[1] AS cursor_name, m[2] AS inner_query
        FROM d, regexp_match(d.query, '^DECLARE (\S+) NO SCROLL CURSOR (?:WITH HOLD )?FOR (.*)$', 's') AS m
       WHERE m IS NOT NULL)
    SELECT x.queryid, x.inner_query AS query, x.oracle, x.calls, x.us, 0::bigint AS rows, x.hit, x.rd, x.dirtied,
           coalesce(f.calls, 0) AS fcalls, coalesce(f.us, 0) AS fus, coalesce(f.rows, 0) AS frows,
           coalesce(f.hit, 0) AS fhit, coalesce(f.rd, 0) AS frd, coalesce(f.dirtied, 0) AS fdirtied
      FROM declared x LEFT JOIN fetches f USING (cursor_name)
    UNION ALL
    SELECT d.queryid, d.query, d.oracle, d.calls, d.us, d.rows, d.hit, d.rd, d.dirtied,
           CASE WHEN "SYS".trace$command(d.oracle) = 3 THEN d.calls ELSE 0 END, 0, d.rows, 0, 0, 0
      FROM d WHERE d.query !~ '^(DECLARE|FETCH) '
    ORDER BY 1
  LOOP
    -- A statement without an Oracle text is the client layer's own: the
    -- steps around a user's statement and its questions to the server's
    -- catalog, which Oracle's client libraries answer without SQL. Texts
    -- that may hold a password carry none either, and stay out.
    CONTINUE WHEN q.oracle IS NULL;
    cmd := "SYS".trace$command(q.oracle);
    CONTINUE WHEN cmd = 0 OR q.query ~* '(dbms_(system|monitor|session)\.|trace\$|ora_sql_trace)';
    -- Parsed by the session's user, as everything the client sent for it.
    dep := 0;
    cursor_no := cursor_no + 1;
    lines := lines || ARRAY['=====================',
      format('PARSING IN CURSOR #%s len=%s dep=%s uid=%s oct=%s lid=%s tim=%s hv=%s ad=%L sqlid=%L',
             cursor_no, length(q.oracle), dep, s.userid, cmd, s.userid, tim,
             abs(q.queryid % 4294967296), lpad(to_hex(abs(q.queryid)), 16, '0'),
             lpad(to_hex(abs(q.queryid)), 13, '0'))]
      || string_to_array(replace(q.oracle, E'\r', ''), E'\n') || 'END OF STMT'::text;
    -- The server counts per statement, not per call: the calls share the
    -- totals, the last one taking what does not divide evenly.
    FOR k IN 1 .. q.calls LOOP
      n := CASE WHEN k = q.calls THEN 1 ELSE 0 END;
      lines := lines || format('PARSE #%s:c=0,e=0,p=0,cr=0,cu=0,mis=%s,r=0,dep=%s,og=1,plh=0,tim=%s',
                               cursor_no, CASE WHEN k = 1 THEN 1 ELSE 0 END, dep, tim);
      lines := lines || format('EXEC #%s:c=%s,e=%s,p=%s,cr=%s,cu=%s,mis=0,r=%s,dep=%s,og=1,plh=0,tim=%s', cursor_no,
        q.us / q.calls + n * (q.us % q.calls), q.us / q.calls + n * (q.us % q.calls),
        q.rd / q.calls + n * (q.rd % q.calls), q.hit / q.calls + n * (q.hit % q.calls),
        q.dirtied / q.calls + n * (q.dirtied % q.calls),
        CASE WHEN cmd = 3 THEN 0 ELSE q.rows / q.calls + n * (q.rows % q.calls) END, dep, tim);
    END LOOP;
    FOR k IN 1 .. q.fcalls LOOP
      n := CASE WHEN k = q.fcalls THEN 1 ELSE 0 END;
      lines := lines || format('FETCH #%s:c=%s,e=%s,p=%s,cr=%s,cu=%s,mis=0,r=%s,dep=%s,og=1,plh=0,tim=%s', cursor_no,
        q.fus / q.fcalls + n * (q.fus % q.fcalls), q.fus / q.fcalls + n * (q.fus % q.fcalls),
        q.frd / q.fcalls + n * (q.frd % q.fcalls), q.fhit / q.fcalls + n * (q.fhit % q.fcalls),
        q.fdirtied / q.fcalls + n * (q.fdirtied % q.fcalls), q.frows / q.fcalls + n * (q.frows % q.fcalls),
        dep, tim);
    END LOOP;
    lines := lines || format('CLOSE #%s:c=0,e=0,dep=%s,type=0,tim=%s', cursor_no, dep, tim);
    -- PL/SQL blocks and calls have no row source plan.
    IF cmd IN (2, 3, 6, 7, 189) THEN
      plans := plans || jsonb_build_array(jsonb_build_object('cursor', cursor_no, 'query', q.query));
    END IF;
  END LOOP;
  DELETE FROM "SYS".trace$baseline WHERE sid = p_sid;
  DELETE FROM "SYS".trace$sessions WHERE sid = p_sid;
  RETURN jsonb_build_object('lines', to_jsonb(lines), 'plans', plans, 'user', uname);
END $$;

CREATE OR REPLACE FUNCTION "SYS".trace$save(p_sid int, p_lines text[]) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".trace$allowed(p_sid);
  -- The session's MAX_DUMP_FILE_SIZE (dbms_system.sql) bounds the file.
  RETURN "SYS".trace$write(p_sid, "SYS".trace$limit(p_sid, p_lines));
END $$;

-- Stops a trace and writes its file. The row source plans are the server's
-- plans of the statements now, with estimated rows (the server keeps no
-- actual rows per statement), planned with the caller's rights and the
-- traced user's names.
CREATE OR REPLACE FUNCTION "SYS".trace$stop(p_sid int) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  c jsonb := "SYS".trace$collect(p_sid);
  lines text[];
  p jsonb;
  r jsonb;
  plan jsonb;
  params int;
  saved text := pg_catalog.current_setting('search_path');
BEGIN
  IF c IS NULL THEN
    RETURN;
  END IF;
  lines := ARRAY(SELECT pg_catalog.jsonb_array_elements_text(c->'lines'));
  PERFORM pg_catalog.set_config('search_path',
      pg_catalog.format('%I, "PUBLIC", "SYS", oracle, pg_catalog, public', c->>'user'), true);
  FOR p IN SELECT * FROM pg_catalog.jsonb_array_elements(c->'plans') LOOP
    BEGIN
      params := coalesce((SELECT max(m[1]::int) FROM pg_catalog.regexp_matches(p->>'query', '\$([0-9]+)', 'g') AS m), 0);
      plan := "SYS".plan$rows(p->>'query', params);
      FOR r IN SELECT * FROM pg_catalog.jsonb_array_elements(plan) LOOP
        CONTINUE WHEN (r->>'id')::int = 0;
        lines := lines || pg_catalog.format(
          'STAT #%s id=%s cnt=%s pid=%s pos=1 obj=0 op=%L',
          p->>'cursor', r->>'id', coalesce(r->>'cardinality', '0'), r->>'parent_id',
          pg_catalog.concat_ws(' ', r->>'operation', r->>'options', r->>'object_name') ||
          pg_catalog.format(' (cr=0 pr=0 pw=0 time=0 us cost=%s size=%s card=%s)', coalesce(r->>'cost', '0'),
                            coalesce(r->>'bytes', '0'), coalesce(r->>'cardinality', '0')));
      END LOOP;
    EXCEPTION WHEN OTHERS THEN
      NULL;  -- a statement that cannot be planned now (a dropped table, no right) has no plan lines
    END;
  END LOOP;
  PERFORM pg_catalog.set_config('search_path', saved, true);
  PERFORM "SYS".trace$save(p_sid, lines);
END $$;

-- ALTER SESSION SET SQL_TRACE = TRUE | FALSE, for the session itself.
CREATE OR REPLACE FUNCTION "SYS".ora_sql_trace(p_on boolean) RETURNS void
LANGUAGE sql AS $$
  SELECT CASE WHEN p_on THEN "SYS".trace$start(pg_backend_pid()) ELSE "SYS".trace$stop(pg_backend_pid()) END
$$;
GRANT EXECUTE ON FUNCTION "SYS".ora_sql_trace(boolean) TO PUBLIC;

CREATE OR REPLACE FUNCTION dbms_session.set_sql_trace(sql_trace boolean) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".ora_sql_trace(sql_trace) $$;

-- Another session, by V$SESSION's SID and SERIAL#.
CREATE OR REPLACE FUNCTION dbms_system.set_sql_trace_in_session(sid numeric, serial numeric, sql_trace boolean)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- A DBA, and the session with that serial number (not a later one that
  -- took over the number).
  PERFORM "SYS".session$target(sid, serial);
  IF sql_trace THEN
    PERFORM "SYS".trace$start(sid::int);
  ELSE
    PERFORM "SYS".trace$stop(sid::int);
  END IF;
END $$;
REVOKE ALL ON FUNCTION dbms_system.set_sql_trace_in_session(numeric, numeric, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbms_system.set_sql_trace_in_session(numeric, numeric, boolean) TO "DBA";

CREATE OR REPLACE FUNCTION dbms_monitor.session_trace_enable(session_id numeric DEFAULT NULL,
    serial_num numeric DEFAULT NULL, waits boolean DEFAULT true, binds boolean DEFAULT false,
    plan_stat text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- Another session than the caller's own needs a DBA (trace$allowed).
  PERFORM "SYS".trace$start(coalesce(session_id::int, pg_backend_pid()));
END $$;

CREATE OR REPLACE FUNCTION dbms_monitor.session_trace_disable(session_id numeric DEFAULT NULL,
    serial_num numeric DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".trace$stop(coalesce(session_id::int, pg_backend_pid()));
END $$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_monitor, dbms_session TO PUBLIC;
-- Reached only through the functions above.
REVOKE ALL ON FUNCTION "SYS".trace$counters(oid) FROM PUBLIC;

-- V$PARAMETER shows USER_DUMP_DEST and SQL_TRACE (dba_monitors.sql).

RESET ROLE;
