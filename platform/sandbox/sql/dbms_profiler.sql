-- SYS.DBMS_PROFILER on plpgsql_check's profiler.
--
-- plpgsql_check counts every PL/pgSQL statement (executions, own time in
-- milliseconds) in counters that are cumulative and shared by all sessions.
-- START_PROFILER therefore takes a snapshot of the counters of the routines
-- that belong to PL/SQL units and switches the session's profiler on;
-- FLUSH_DATA and STOP_PROFILER write the difference since the start into
-- the caller's PLSQL_PROFILER_RUNS, _UNITS and _DATA tables (times in
-- nanoseconds), one unit per PL/SQL unit: the translation keeps the unit's
-- lines, so the members of a package body fall into one unit. The client's
-- anonymous blocks (temporary procedures) are the unit "<anonymous>".
--
-- What is not Oracle's: another session running the same units at the same
-- time adds its counts to the run (the counters are shared); MIN_TIME and
-- MAX_TIME stay NULL (the counters keep no per-run extremes); a unit's
-- TOTAL_TIME is filled with the sum of its lines, and the run's
-- RUN_TOTAL_TIME with the sum of all its lines.
--
-- Rights: the run's rows go into the caller's own tables with the caller's
-- rights; only the session's snapshot lives in SYS, written by SECURITY
-- DEFINER helpers that act on the calling session alone.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".profiler$sessions (
  pid int NOT NULL,
  backend_start timestamptz NOT NULL,
  runid numeric NOT NULL,
  run_owner text NOT NULL,
  started timestamptz NOT NULL,
  PRIMARY KEY (pid)
);
CREATE TABLE IF NOT EXISTS "SYS".profiler$base (
  pid int NOT NULL,
  funcoid oid NOT NULL,
  stmtid int NOT NULL,
  exec_stmts bigint NOT NULL,
  total_time float8 NOT NULL,
  PRIMARY KEY (pid, funcoid, stmtid)
);
REVOKE ALL ON "SYS".profiler$sessions, "SYS".profiler$base FROM PUBLIC;

-- The calling session's start, so a later session with the same process
-- number never takes over a run it did not start.
CREATE OR REPLACE FUNCTION "SYS".profiler$backend_start() RETURNS timestamptz
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid())
$$;

-- The PL/pgSQL routines a run may count and the unit each belongs to.
CREATE OR REPLACE FUNCTION "SYS".profiler$routines()
RETURNS TABLE (funcoid oid, unit_type text, unit_owner text, unit_name text, unit_timestamp timestamp)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT r.oid, u.type, u.owner, u.name, u.last_ddl_time::timestamp(0)::timestamp  -- as ALL_OBJECTS.TIMESTAMP
    FROM "SYS".plsql_units u, unnest(u.routines) AS r(oid)
    JOIN pg_proc p ON p.oid = r.oid
   WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'plpgsql')
  UNION ALL
  SELECT p.oid, 'ANONYMOUS BLOCK', '<anonymous>', '<anonymous>', NULL::timestamp
    FROM pg_proc p
   WHERE p.pronamespace = pg_my_temp_schema() AND p.proname LIKE 'ANON$%'
$$;

-- The counters of those routines now, statement by statement.
CREATE OR REPLACE FUNCTION "SYS".profiler$counters()
RETURNS TABLE (funcoid oid, stmtid int, lineno int, exec_stmts bigint, total_time float8)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT f.funcoid, s.stmtid, s.lineno, coalesce(s.exec_stmts, 0), coalesce(s.total_time, 0)
    FROM (SELECT DISTINCT r.funcoid FROM "SYS".profiler$routines() r
            JOIN plpgsql_profiler_functions_all() a ON a.funcoid = r.funcoid) f,
         LATERAL plpgsql_profiler_function_statements_tb(f.funcoid) s
   WHERE s.lineno > 0
$$;

CREATE OR REPLACE FUNCTION "SYS".profiler$begin(p_runid numeric, p_owner text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".profiler$base WHERE pid = pg_backend_pid();
  DELETE FROM "SYS".profiler$sessions WHERE pid = pg_backend_pid();
  INSERT INTO "SYS".profiler$sessions
    VALUES (pg_backend_pid(), "SYS".profiler$backend_start(), p_runid, p_owner, clock_timestamp());
  INSERT INTO "SYS".profiler$base
    SELECT pg_backend_pid(), c.funcoid, c.stmtid, c.exec_stmts, c.total_time FROM "SYS".profiler$counters() c;
END $$;

CREATE OR REPLACE FUNCTION "SYS".profiler$end() RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
  DELETE FROM "SYS".profiler$base WHERE pid = pg_backend_pid();
  DELETE FROM "SYS".profiler$sessions WHERE pid = pg_backend_pid();
$$;

-- The session's run, or no row when it profiles nothing.
CREATE OR REPLACE FUNCTION "SYS".profiler$run(OUT runid numeric, OUT run_owner text, OUT started timestamptz)
RETURNS SETOF record
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT s.runid, s.run_owner, s.started FROM "SYS".profiler$sessions s
   WHERE s.pid = pg_backend_pid() AND s.backend_start = "SYS".profiler$backend_start()
$$;

-- What ran since the start, line by line per unit: executions of the line
-- (its most executed statement) and its statements' own time in
-- nanoseconds. Units without any execution since the start are left out.
CREATE OR REPLACE FUNCTION "SYS".profiler$lines()
RETURNS TABLE (unit_type text, unit_owner text, unit_name text, unit_timestamp timestamp,
               line int, total_occur bigint, total_time numeric)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  WITH now_ AS (SELECT * FROM "SYS".profiler$counters()),
  diff AS (
    SELECT n.funcoid, n.lineno,
           greatest(n.exec_stmts - coalesce(b.exec_stmts, 0), 0) AS execs,
           greatest(n.total_time - coalesce(b.total_time, 0), 0) AS ms
      FROM now_ n
      LEFT JOIN "SYS".profiler$base b
        ON b.pid = pg_backend_pid() AND b.funcoid = n.funcoid AND b.stmtid = n.stmtid),
  lines AS (
    SELECT r.unit_type, r.unit_owner, r.unit_name, r.unit_timestamp, d.lineno,
           max(d.execs) AS occur, round(sum(d.ms)::numeric * 1000000) AS ns
      FROM diff d JOIN "SYS".profiler$routines() r ON r.funcoid = d.funcoid
     GROUP BY 1, 2, 3, 4, 5)
  SELECT l.* FROM lines l
   WHERE EXISTS (SELECT FROM "SYS".profiler$run())
     AND EXISTS (SELECT FROM lines x WHERE x.unit_type = l.unit_type AND x.unit_owner = l.unit_owner
                   AND x.unit_name = l.unit_name AND x.occur > 0)
$$;

REVOKE ALL ON FUNCTION "SYS".profiler$routines(), "SYS".profiler$counters() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".profiler$begin(numeric, text), "SYS".profiler$end(), "SYS".profiler$run(),
  "SYS".profiler$lines(), "SYS".profiler$backend_start() TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".profiler$fail(what text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'ORA-06528: Error executing PL/SQL profiler'
    USING ERRCODE = 'P0001', DETAIL = what;
END $$;

-- Writes the run's data so far into the caller's tables: the rows of the
-- run are replaced, each flush carrying the totals since the start.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_PROFILER.FLUSH_DATA"() RETURNS numeric
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  run record;
  unit record;
  n int := 0;
BEGIN
  SELECT * INTO run FROM "SYS".profiler$run();
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  BEGIN
    EXECUTE format('DELETE FROM %I."PLSQL_PROFILER_DATA" WHERE "RUNID" = $1', run.run_owner) USING run.runid;
    EXECUTE format('DELETE FROM %I."PLSQL_PROFILER_UNITS" WHERE "RUNID" = $1', run.run_owner) USING run.runid;
    FOR unit IN
      SELECT l.unit_type, l.unit_owner, l.unit_name, l.unit_timestamp, sum(l.total_time) AS total_time
        FROM "SYS".profiler$lines() l
       GROUP BY 1, 2, 3, 4
       ORDER BY l.unit_type = 'ANONYMOUS BLOCK' DESC, 2, 3, 1 LOOP
      n := n + 1;
      EXECUTE format('INSERT INTO %I."PLSQL_PROFILER_UNITS" ("RUNID", "UNIT_NUMBER", "UNIT_TYPE", "UNIT_OWNER", '
                     '"UNIT_NAME", "UNIT_TIMESTAMP", "TOTAL_TIME") VALUES ($1, $2, $3, $4, $5, $6, $7)', run.run_owner)
        USING run.runid, n, unit.unit_type, unit.unit_owner, unit.unit_name, unit.unit_timestamp, unit.total_time;
      EXECUTE format('INSERT INTO %I."PLSQL_PROFILER_DATA" ("RUNID", "UNIT_NUMBER", "LINE#", "TOTAL_OCCUR", '
                     '"TOTAL_TIME") SELECT $1, $2, l.line, l.total_occur, l.total_time '
                     'FROM "SYS".profiler$lines() l WHERE l.unit_type = $3 AND l.unit_owner = $4 AND l.unit_name = $5',
                     run.run_owner)
        USING run.runid, n, unit.unit_type, unit.unit_owner, unit.unit_name;
    END LOOP;
    -- The run's time is the time its code took, the sum of its lines: the
    -- clock since the start would also count the profiler's own snapshot
    -- and bookkeeping, many times what the code took.
    EXECUTE format('UPDATE %I."PLSQL_PROFILER_RUNS" SET "RUN_TOTAL_TIME" = '
                   '(SELECT coalesce(sum("TOTAL_TIME"), 0) FROM %I."PLSQL_PROFILER_DATA" WHERE "RUNID" = $1) '
                   'WHERE "RUNID" = $1', run.run_owner, run.run_owner)
      USING run.runid;
  EXCEPTION WHEN undefined_table OR undefined_column OR insufficient_privilege THEN
    PERFORM "SYS".profiler$fail(SQLERRM);
  END;
  RETURN 0;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_PROFILER.START_PROFILER"(
    "RUN_COMMENT" text DEFAULT NULL, "RUN_COMMENT1" text DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := current_user;
  run numeric;
BEGIN
  -- A second start ends the run before it, as its data would otherwise be
  -- counted twice.
  IF EXISTS (SELECT FROM "SYS".profiler$run()) THEN
    PERFORM "SYS"."DBMS_PROFILER.STOP_PROFILER"();
  END IF;
  BEGIN
    run := nextval(format('%I."PLSQL_PROFILER_RUNNUMBER"', own)::regclass);
    EXECUTE format('INSERT INTO %I."PLSQL_PROFILER_RUNS" ("RUNID", "RUN_OWNER", "RUN_DATE", "RUN_COMMENT", '
                   '"RUN_TOTAL_TIME", "RUN_COMMENT1") VALUES ($1, $2, $3, $4, 0, $5)', own)
      USING run, own, localtimestamp(0),
            coalesce("RUN_COMMENT", to_char(localtimestamp(0), 'DD-MON-RR')), "RUN_COMMENT1";
  EXCEPTION WHEN undefined_table OR undefined_column OR insufficient_privilege THEN
    PERFORM "SYS".profiler$fail(SQLERRM);
  END;
  PERFORM "SYS".profiler$begin(run, own);
  PERFORM set_config('plpgsql_check.profiler', 'on', false);
  RETURN 0;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_PROFILER.STOP_PROFILER"() RETURNS numeric
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS".profiler$run()) THEN
    RETURN 0;
  END IF;
  PERFORM set_config('plpgsql_check.profiler', 'off', false);
  PERFORM "SYS"."DBMS_PROFILER.FLUSH_DATA"();
  PERFORM "SYS".profiler$end();
  RETURN 0;
END $$;

-- Pausing switches the session's counting off; the run goes on.
CREATE OR REPLACE FUNCTION "SYS".profiler$switch(p_on boolean) RETURNS numeric
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF EXISTS (SELECT FROM "SYS".profiler$run()) THEN
    PERFORM set_config('plpgsql_check.profiler', CASE WHEN p_on THEN 'on' ELSE 'off' END, false);
  END IF;
  RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_PROFILER.PAUSE_PROFILER"() RETURNS numeric
LANGUAGE sql AS $$ SELECT "SYS".profiler$switch(false) $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_PROFILER.RESUME_PROFILER"() RETURNS numeric
LANGUAGE sql AS $$ SELECT "SYS".profiler$switch(true) $$;

GRANT EXECUTE ON FUNCTION "SYS"."DBMS_PROFILER.START_PROFILER"(text, text), "SYS"."DBMS_PROFILER.STOP_PROFILER"(),
  "SYS"."DBMS_PROFILER.FLUSH_DATA"(), "SYS"."DBMS_PROFILER.PAUSE_PROFILER"(),
  "SYS"."DBMS_PROFILER.RESUME_PROFILER"(), "SYS".profiler$switch(boolean) TO PUBLIC;
RESET ROLE;
