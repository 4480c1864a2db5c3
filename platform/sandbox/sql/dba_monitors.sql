-- What the DBA monitors read: the dynamic performance views over the
-- server's own statistics, the data files and free space of the
-- tablespaces, and ALTER SYSTEM KILL / DISCONNECT SESSION. Figures the
-- server does not keep per session are NULL, never made up (README).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";

-- ALTER SYSTEM KILL SESSION 'sid,serial#' / DISCONNECT SESSION: the server
-- process of that session ends; its client sees the connection lost on its
-- next call. The caller needs ALTER SYSTEM (a DBA), the serial number must
-- match the session's (a reused process id is another session), and a
-- session cannot end itself.
CREATE OR REPLACE FUNCTION "SYS".ora_session_to_end(spec text) RETURNS int
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  parts text[] := regexp_match(spec, '^\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*@?\d+\s*)?$');
  target int;
  found boolean;
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF parts IS NULL OR length(parts[1]) > 9 OR length(parts[2]) > 9 THEN
    PERFORM "SYS".ora_error(26, 'missing or invalid session ID');
  END IF;
  target := parts[1]::int;
  SELECT true INTO found FROM "SYS"."V$SESSION" s
   WHERE s."SID" = target AND s."SERIAL#" = parts[2]::numeric;
  IF found IS NULL THEN
    PERFORM "SYS".ora_error(30, 'User session ID does not exist.');
  END IF;
  IF target = pg_backend_pid() THEN
    PERFORM "SYS".ora_error(27, 'cannot kill current session');
  END IF;
  RETURN target;
END $$;
REVOKE ALL ON FUNCTION "SYS".ora_session_to_end(text) FROM PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_terminate_session(target int) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  -- Waits until the process is gone, so that V$SESSION no longer lists it.
  IF NOT pg_terminate_backend(target, 5000) THEN
    PERFORM "SYS".ora_error(31, 'session marked for kill');
  END IF;
END $$;
REVOKE ALL ON FUNCTION "SYS".ora_terminate_session(int) FROM PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_end_session(spec text, kill boolean) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".ora_terminate_session("SYS".ora_session_to_end(spec));
END $$;
REVOKE ALL ON FUNCTION "SYS".ora_end_session(text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_end_session(text, boolean) TO PUBLIC;

-- Whether the client session `target` is in a transaction now.
CREATE OR REPLACE FUNCTION "SYS".ora_session_in_transaction(target int) RETURNS boolean
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT pg_stat_clear_snapshot();
  SELECT EXISTS (SELECT FROM pg_stat_activity a WHERE a.pid = target AND a.xact_start IS NOT NULL)
$$;
REVOKE ALL ON FUNCTION "SYS".ora_session_in_transaction(int) FROM PUBLIC;

-- DISCONNECT SESSION ... POST_TRANSACTION: a session in a transaction ends
-- when the transaction ends (the server module's part); one without ends
-- at once, as with IMMEDIATE.
CREATE OR REPLACE FUNCTION "SYS".ora_end_session_after_transaction(spec text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  target int := "SYS".ora_session_to_end(spec);
BEGIN
  IF "SYS".ora_session_in_transaction(target) AND "SYS".ora_disconnect_after_transaction(target)
     -- Its transaction may have ended before it was asked.
     AND "SYS".ora_session_in_transaction(target) THEN
    RETURN;
  END IF;
  PERFORM "SYS".ora_terminate_session(target);
END $$;
REVOKE ALL ON FUNCTION "SYS".ora_end_session_after_transaction(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_end_session_after_transaction(text) TO PUBLIC;

-- Server processes: every backend of the instance, the client sessions of
-- this database with the address V$SESSION.PADDR names.
CREATE OR REPLACE FUNCTION "SYS".server_processes()
  RETURNS TABLE (pid int, backend_type text, usename name, application_name text, client_addr inet,
                 backend_start timestamptz, datname name)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  SELECT a.pid, a.backend_type, a.usename, a.application_name, a.client_addr, a.backend_start, a.datname
    FROM pg_stat_activity a
   WHERE a.backend_type <> 'client backend' OR a.datname = current_database()
$$;
REVOKE ALL ON FUNCTION "SYS".server_processes() FROM PUBLIC;

CREATE OR REPLACE VIEW "SYS"."V$PROCESS" AS
  SELECT lpad(to_hex(p.pid), 16, '0')::varchar(16) AS "ADDR", p.pid::numeric AS "PID",
         p.pid::varchar(24) AS "SPID", 'postgres'::varchar(15) AS "USERNAME", 1::numeric AS "SERIAL#",
         NULL::varchar(30) AS "TERMINAL",
         CASE WHEN p.backend_type = 'client backend'
              THEN 'postgres (' || coalesce("SYS".client_program(p.application_name), '') || ')'
              ELSE 'postgres (' || p.backend_type || ')' END::varchar(48) AS "PROGRAM",
         NULL::varchar(255) AS "TRACEID", NULL::varchar(513) AS "TRACEFILE",
         CASE WHEN p.backend_type <> 'client backend' THEN '1' END::varchar(1) AS "BACKGROUND",
         NULL::varchar(16) AS "LATCHWAIT", NULL::varchar(16) AS "LATCHSPIN",
         NULL::numeric AS "PGA_USED_MEM", NULL::numeric AS "PGA_ALLOC_MEM", NULL::numeric AS "PGA_FREEABLE_MEM",
         NULL::numeric AS "PGA_MAX_MEM"
    FROM "SYS".server_processes() p;

CREATE OR REPLACE VIEW "SYS"."V$SESSION_WAIT" AS
  SELECT s."SID", s."SEQ#", s."EVENT", s."P1TEXT", s."P1", s."P1RAW", s."P2TEXT", s."P2", s."P2RAW",
         s."P3TEXT", s."P3", s."P3RAW", s."WAIT_CLASS_ID", s."WAIT_CLASS#", s."WAIT_CLASS", s."WAIT_TIME",
         s."SECONDS_IN_WAIT", s."STATE"
    FROM "SYS"."V$SESSION" s;

-- The server counts no waits per session: only the wait a session is in now
-- is known, so the totals are NULL.
CREATE OR REPLACE VIEW "SYS"."V$SESSION_EVENT" AS
  SELECT s."SID", s."EVENT", NULL::numeric AS "TOTAL_WAITS", NULL::numeric AS "TOTAL_TIMEOUTS",
         NULL::numeric AS "TIME_WAITED", NULL::numeric AS "AVERAGE_WAIT", NULL::numeric AS "MAX_WAIT",
         NULL::numeric AS "TIME_WAITED_MICRO", 0::numeric AS "EVENT_ID", s."WAIT_CLASS_ID", s."WAIT_CLASS#",
         s."WAIT_CLASS"
    FROM "SYS"."V$SESSION" s WHERE s."WAIT_CLASS" <> 'Idle';

-- PostgreSQL 15 keeps no block counts per session.
CREATE OR REPLACE VIEW "SYS"."V$SESS_IO" AS
  SELECT s."SID", NULL::numeric AS "BLOCK_GETS", NULL::numeric AS "CONSISTENT_GETS",
         NULL::numeric AS "PHYSICAL_READS", NULL::numeric AS "BLOCK_CHANGES", NULL::numeric AS "CONSISTENT_CHANGES",
         NULL::numeric AS "OPTIMIZED_PHYSICAL_READS"
    FROM "SYS"."V$SESSION" s;

CREATE OR REPLACE VIEW "SYS"."V$STATNAME" AS
  SELECT v.n::numeric AS "STATISTIC#", v.name::varchar(64) AS "NAME", v.class::numeric AS "CLASS",
         v.n::numeric AS "STAT_ID"
    FROM (VALUES (0, 'logons cumulative', 1), (1, 'logons current', 1), (2, 'opened cursors cumulative', 1),
                 (3, 'opened cursors current', 1), (4, 'user commits', 1), (5, 'user rollbacks', 1),
                 (6, 'user calls', 1), (7, 'recursive calls', 1), (8, 'session logical reads', 1),
                 (9, 'CPU used by this session', 1), (10, 'session connect time', 1),
                 (11, 'process last non-idle time', 128), (12, 'session pga memory', 1),
                 (13, 'physical reads', 8), (14, 'db block gets', 8), (15, 'consistent gets', 8),
                 (16, 'db block changes', 8), (17, 'redo size', 2), (18, 'sorts (memory)', 64),
                 (19, 'sorts (disk)', 64), (20, 'sorts (rows)', 64), (21, 'execute count', 64),
                 (22, 'parse count (total)', 64), (23, 'bytes sent via SQL*Net to client', 1),
                 (24, 'bytes received via SQL*Net from client', 1)) AS v(n, name, class);

-- Known per session: that it is logged on, when it connected and when it last
-- did something (seconds since 1970, as Oracle gives them); the rest NULL.
CREATE OR REPLACE VIEW "SYS"."V$SESSTAT" AS
  SELECT s."SID", n."STATISTIC#",
         CASE n."STATISTIC#"
           WHEN 1 THEN 1
           WHEN 10 THEN extract(epoch FROM s."LOGON_TIME"::timestamp)::numeric(20)
           WHEN 11 THEN extract(epoch FROM clock_timestamp()
                                - make_interval(secs => s."LAST_CALL_ET"::double precision))::numeric(20)
         END::numeric AS "VALUE"
    FROM "SYS"."V$SESSION" s CROSS JOIN "SYS"."V$STATNAME" n;

-- Statements of the cursor cache (pg_stat_statements), one child cursor per
-- parsing user. Texts that may hold a password are left out.
CREATE OR REPLACE FUNCTION "SYS".sql_statements()
  RETURNS TABLE (userid oid, queryid bigint, query text, calls bigint, plans bigint, total_time double precision,
                 rows bigint, blks_hit bigint, blks_read bigint, blks_dirtied bigint, blks_written bigint)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  WITH done AS (
    SELECT s.userid, s.queryid, s.query, s.calls, s.plans, s.total_exec_time, s.rows, s.shared_blks_hit,
           s.shared_blks_read, s.shared_blks_dirtied, s.shared_blks_written
      FROM public.pg_stat_statements(true) s
     WHERE s.dbid = (SELECT oid FROM pg_database WHERE datname = current_database()) AND s.toplevel
       AND s.queryid IS NOT NULL
       -- Dropping a user ends its cursors.
       AND EXISTS (SELECT FROM pg_roles r WHERE r.oid = s.userid)
       -- The client layer's own steps around a user's statement (its
       -- transaction start, savepoints, the cursor it fetches from) are
       -- no statements of the user.
       AND s.query !~ '^(FETCH FORWARD [0-9]+ FROM vz_c[0-9]+|CLOSE vz_c[0-9]+|(RELEASE |ROLLBACK TO )?SAVEPOINT vz_[a-z]+|BEGIN)$')
  -- A query the client layer reads through a cursor of its own is the
  -- statement the user ran without the cursor's declaration.
  SELECT d.userid, d.queryid,
         regexp_replace(d.query, '^DECLARE vz_c[0-9]+ NO SCROLL CURSOR (WITH HOLD )?FOR ', ''), d.calls, d.plans,
         d.total_exec_time, d.rows, d.shared_blks_hit, d.shared_blks_read, d.shared_blks_dirtied,
         d.shared_blks_written
    FROM done d
   WHERE d.query !~* '(password|identified|ora_account|set_password|create_user)'
  UNION ALL
  -- A statement still running its first execution is in the cache already,
  -- with no completed execution yet.
  SELECT DISTINCT ON (a.query_id) a.usesysid, a.query_id,
         regexp_replace(a.query, '^DECLARE vz_c[0-9]+ NO SCROLL CURSOR (WITH HOLD )?FOR ', ''), 0::bigint, 0::bigint,
         0::float8, 0::bigint,
         0::bigint, 0::bigint, 0::bigint, 0::bigint
    FROM pg_stat_activity a
   WHERE a.datname = current_database() AND a.backend_type = 'client backend' AND a.state = 'active'
     AND a.query_id IS NOT NULL AND NOT EXISTS (SELECT FROM done d WHERE d.queryid = a.query_id)
     AND a.query !~* '(password|identified|ora_account|set_password|create_user)'
$$;
REVOKE ALL ON FUNCTION "SYS".sql_statements() FROM PUBLIC;

-- The Oracle text the client layer sends after the server's text of a
-- statement it runs for its caller; NULL when the text carries none (the
-- layer's own steps, other clients).
CREATE OR REPLACE FUNCTION "SYS".sql_client_text(query text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace((regexp_match(query, '\n/\*vz:([^*/]*)\*/\s*$'))[1], '%2A', '*'), '%2F', '/'),
                 '%25', '%') $$;

-- That Oracle text; the server's text of other clients' statements, and of
-- a running one whose text the server cut short.
CREATE OR REPLACE FUNCTION "SYS".sql_oracle_text(query text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce("SYS".sql_client_text(query), regexp_replace(query, '\n/\*vz:[^*/]*$', '')) $$;

-- The server's text alone, without the Oracle text the client layer adds.
CREATE OR REPLACE FUNCTION "SYS".sql_server_text(query text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT regexp_replace(query, '\n/\*vz:[^*/]*\*/\s*$', '') $$;

CREATE OR REPLACE FUNCTION "SYS".sql_command_type(query text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE upper(substring(regexp_replace(query, '^(\s|/\*([^*]|\*+[^*/])*\*+/|--[^\n]*)*', '') FROM '^[A-Za-z]+'))
    WHEN 'SELECT' THEN 3 WHEN 'WITH' THEN 3 WHEN 'INSERT' THEN 2 WHEN 'UPDATE' THEN 6 WHEN 'DELETE' THEN 7
    WHEN 'CALL' THEN 47 WHEN 'DO' THEN 47 WHEN 'CREATE' THEN 1 WHEN 'ALTER' THEN 15 WHEN 'DROP' THEN 12
    WHEN 'MERGE' THEN 189 WHEN 'BEGIN' THEN 47 WHEN 'DECLARE' THEN 47 ELSE 0 END::numeric $$;

CREATE OR REPLACE VIEW "SYS"."V$SQL" AS
  SELECT left(s.oracle_text, 1000)::varchar(1000) AS "SQL_TEXT", s.oracle_text AS "SQL_FULLTEXT",
         "SYS".sql_id(s.queryid) AS "SQL_ID", NULL::numeric AS "SHARABLE_MEM", NULL::numeric AS "PERSISTENT_MEM",
         NULL::numeric AS "RUNTIME_MEM", NULL::numeric AS "SORTS", 1::numeric AS "LOADED_VERSIONS",
         NULL::numeric AS "OPEN_VERSIONS", NULL::numeric AS "USERS_OPENING", NULL::numeric AS "FETCHES",
         s.calls::numeric AS "EXECUTIONS", NULL::numeric AS "USERS_EXECUTING", 1::numeric AS "LOADS",
         NULL::varchar(19) AS "FIRST_LOAD_TIME", 0::numeric AS "INVALIDATIONS",
         s.plans::numeric AS "PARSE_CALLS", s.blks_read::numeric AS "DISK_READS",
         (s.blks_hit + s.blks_read)::numeric AS "BUFFER_GETS", s.rows::numeric AS "ROWS_PROCESSED",
         "SYS".sql_command_type(s.oracle_text) AS "COMMAND_TYPE", 'ALL_ROWS'::varchar(10) AS "OPTIMIZER_MODE",
         NULL::numeric AS "OPTIMIZER_COST", s.userid::bigint::numeric AS "PARSING_USER_ID",
         s.userid::bigint::numeric AS "PARSING_SCHEMA_ID", r.rolname::varchar(30) AS "PARSING_SCHEMA_NAME",
         0::numeric AS "KEPT_VERSIONS", "SYS".sql_address(s.queryid) AS "ADDRESS",
         NULL::varchar(16) AS "TYPE_CHK_HEAP", "SYS".sql_hash_value(s.queryid) AS "HASH_VALUE",
         "SYS".sql_hash_value(s.queryid) AS "OLD_HASH_VALUE", NULL::numeric AS "PLAN_HASH_VALUE",
         (row_number() OVER (PARTITION BY s.queryid ORDER BY s.userid) - 1)::numeric AS "CHILD_NUMBER",
         NULL::varchar(64) AS "MODULE", NULL::numeric AS "MODULE_HASH", NULL::varchar(64) AS "ACTION",
         NULL::numeric AS "ACTION_HASH", 0::numeric AS "SERIALIZABLE_ABORTS", NULL::varchar(64) AS "OUTLINE_CATEGORY",
         'N'::varchar(1) AS "IS_OBSOLETE", NULL::varchar(19) AS "LAST_LOAD_TIME", NULL::numeric AS "OUTLINE_SID",
         NULL::numeric AS "CPU_TIME", round(s.total_time * 1000)::numeric AS "ELAPSED_TIME",
         upper(current_database())::varchar(64) AS "SERVICE"
    FROM (SELECT t.*, "SYS".sql_oracle_text(t.query) AS oracle_text FROM "SYS".sql_statements() t) s
    LEFT JOIN pg_roles r ON r.oid = s.userid;

CREATE OR REPLACE VIEW "SYS"."V$SQLAREA" AS
  SELECT min(v."SQL_TEXT")::varchar(1000) AS "SQL_TEXT", min(v."SQL_FULLTEXT") AS "SQL_FULLTEXT", v."SQL_ID",
         count(*)::numeric AS "VERSION_COUNT", sum(v."EXECUTIONS") AS "EXECUTIONS",
         sum(v."PARSE_CALLS") AS "PARSE_CALLS", sum(v."DISK_READS") AS "DISK_READS",
         sum(v."BUFFER_GETS") AS "BUFFER_GETS", sum(v."ROWS_PROCESSED") AS "ROWS_PROCESSED",
         min(v."COMMAND_TYPE") AS "COMMAND_TYPE", min(v."PARSING_USER_ID") AS "PARSING_USER_ID",
         min(v."PARSING_SCHEMA_ID") AS "PARSING_SCHEMA_ID", min(v."PARSING_SCHEMA_NAME")::varchar(30) AS "PARSING_SCHEMA_NAME",
         v."ADDRESS", v."HASH_VALUE", sum(v."ELAPSED_TIME") AS "ELAPSED_TIME", NULL::numeric AS "CPU_TIME"
    FROM "SYS"."V$SQL" v GROUP BY v."SQL_ID", v."ADDRESS", v."HASH_VALUE";

-- The text in pieces of 64 characters, line feeds kept.
CREATE OR REPLACE VIEW "SYS"."V$SQLTEXT_WITH_NEWLINES" AS
  SELECT a."ADDRESS", a."HASH_VALUE", a."SQL_ID", a."COMMAND_TYPE", p.n::numeric AS "PIECE",
         substr(a."SQL_FULLTEXT", p.n * 64 + 1, 64)::varchar(64) AS "SQL_TEXT"
    FROM "SYS"."V$SQLAREA" a
   CROSS JOIN LATERAL generate_series(0, greatest(length(a."SQL_FULLTEXT") - 1, 0) / 64) AS p(n);

-- Open cursors: the server keeps a session's prepared statements private,
-- so what is known of another session is the statement it runs or ran last.
CREATE OR REPLACE VIEW "SYS"."V$OPEN_CURSOR" AS
  SELECT s."SADDR", s."SID", s."USERNAME"::varchar(30) AS "USER_NAME",
         coalesce(s."SQL_ADDRESS", s."PREV_SQL_ADDR") AS "ADDRESS",
         CASE WHEN s."SQL_HASH_VALUE" <> 0 THEN s."SQL_HASH_VALUE" ELSE s."PREV_HASH_VALUE" END AS "HASH_VALUE",
         coalesce(s."SQL_ID", s."PREV_SQL_ID") AS "SQL_ID", left(a."SQL_TEXT", 60)::varchar(60) AS "SQL_TEXT"
    FROM "SYS"."V$SESSION" s
    JOIN "SYS"."V$SQLAREA" a ON a."SQL_ID" = coalesce(s."SQL_ID", s."PREV_SQL_ID");

-- Locks of the client sessions of this database: TM locks on relations
-- (ID1 the object id), TX locks on transactions (ID1 the transaction id).
CREATE OR REPLACE FUNCTION "SYS".session_locks()
  RETURNS TABLE (pid int, locktype text, relation oid, nspname name, relname name, relkind "char",
                 transactionid xid, mode text, granted boolean, waitstart timestamptz, xact_start timestamptz,
                 blocks boolean)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  SELECT l.pid, l.locktype, l.relation, n.nspname, c.relname, c.relkind, l.transactionid, l.mode, l.granted,
         l.waitstart, a.xact_start,
         l.granted AND EXISTS (SELECT FROM pg_locks w
                                WHERE NOT w.granted AND w.pid <> l.pid AND w.locktype = l.locktype
                                  AND w.relation IS NOT DISTINCT FROM l.relation
                                  AND w.transactionid IS NOT DISTINCT FROM l.transactionid
                                  AND l.pid = ANY (pg_blocking_pids(w.pid)))
    FROM pg_locks l
    JOIN pg_stat_activity a ON a.pid = l.pid AND a.backend_type = 'client backend'
                           AND a.datname = current_database()
    LEFT JOIN pg_class c ON c.oid = l.relation
    LEFT JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE (l.locktype = 'relation' AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())
          AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'SYS') AND n.nspname NOT LIKE 'pg\_%'
          -- Oracle locks tables, not their indexes.
          AND c.relkind IN ('r', 'p', 'v', 'm', 'S'))
      OR l.locktype = 'transactionid'
$$;
REVOKE ALL ON FUNCTION "SYS".session_locks() FROM PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_lock_mode(mode text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE mode WHEN 'AccessShareLock' THEN 2 WHEN 'RowShareLock' THEN 2 WHEN 'RowExclusiveLock' THEN 3
    WHEN 'ShareUpdateExclusiveLock' THEN 4 WHEN 'ShareLock' THEN 4 WHEN 'ShareRowExclusiveLock' THEN 5
    WHEN 'ExclusiveLock' THEN 6 WHEN 'AccessExclusiveLock' THEN 6 ELSE 1 END::numeric $$;

CREATE OR REPLACE VIEW "SYS"."V$LOCK" AS
  SELECT lpad(to_hex(l.pid), 16, '0')::varchar(16) AS "ADDR", lpad(to_hex(l.pid), 16, '0')::varchar(16) AS "KADDR",
         l.pid::numeric AS "SID", CASE WHEN l.locktype = 'relation' THEN 'TM' ELSE 'TX' END::varchar(2) AS "TYPE",
         CASE WHEN l.locktype = 'relation' THEN l.relation::bigint ELSE l.transactionid::text::bigint END::numeric
           AS "ID1",
         -- Oracle's wrap number of the undo slot; the server has none.
         CASE WHEN l.locktype = 'relation' THEN 0 ELSE 1 END::numeric AS "ID2",
         CASE WHEN l.granted THEN "SYS".ora_lock_mode(l.mode) ELSE 0 END AS "LMODE",
         -- Waiting for a row another transaction changed is Oracle's TX request in mode 6.
         CASE WHEN l.granted THEN 0 WHEN l.locktype = 'transactionid' THEN 6 ELSE "SYS".ora_lock_mode(l.mode) END
           AS "REQUEST",
         -- The clock, not this session's transaction start (now()).
         extract(epoch FROM clock_timestamp() - coalesce(l.waitstart, l.xact_start, clock_timestamp()))::numeric(10)
           AS "CTIME",
         CASE WHEN l.blocks THEN 1 ELSE 0 END::numeric AS "BLOCK"
    FROM "SYS".session_locks() l;

CREATE OR REPLACE VIEW "SYS"."V$ACCESS" AS
  SELECT DISTINCT l.pid::numeric AS "SID", l.nspname::varchar(64) AS "OWNER", l.relname::varchar(1000) AS "OBJECT",
         CASE l.relkind WHEN 'r' THEN 'TABLE' WHEN 'p' THEN 'TABLE' WHEN 'i' THEN 'INDEX' WHEN 'v' THEN 'VIEW'
              WHEN 'S' THEN 'SEQUENCE' WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'NON-EXISTENT' END::varchar(24) AS "TYPE"
    FROM "SYS".session_locks() l WHERE l.locktype = 'relation' AND l.relname IS NOT NULL;

-- Long operations the server reports progress of: CREATE INDEX, VACUUM,
-- ANALYZE, COPY and CLUSTER.
CREATE OR REPLACE FUNCTION "SYS".session_progress()
  RETURNS TABLE (pid int, opname text, relid oid, sofar bigint, totalwork bigint, units text,
                 query_start timestamptz, query_id bigint)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  SELECT p.pid, o.opname, p.relid, o.sofar, o.totalwork, o.units, a.query_start, a.query_id
    FROM (SELECT pid, relid, 'Index Build' AS opname, blocks_done AS sofar, blocks_total AS totalwork,
                 'Blocks' AS units FROM pg_stat_progress_create_index
          UNION ALL
          SELECT pid, relid, 'Vacuum', heap_blks_scanned, heap_blks_total, 'Blocks' FROM pg_stat_progress_vacuum
          UNION ALL
          SELECT pid, relid, 'Gather Table''s Statistics', sample_blks_scanned, sample_blks_total, 'Blocks'
            FROM pg_stat_progress_analyze
          UNION ALL
          SELECT pid, relid, 'Copy', bytes_processed, bytes_total, 'Bytes' FROM pg_stat_progress_copy
          UNION ALL
          SELECT pid, relid, 'Table Reorganize', heap_blks_scanned, heap_blks_total, 'Blocks'
            FROM pg_stat_progress_cluster) p
    JOIN LATERAL (SELECT p.opname, p.sofar, p.totalwork, p.units) o ON true
    JOIN pg_stat_activity a ON a.pid = p.pid AND a.datname = current_database()
$$;
REVOKE ALL ON FUNCTION "SYS".session_progress() FROM PUBLIC;

CREATE OR REPLACE VIEW "SYS"."V$SESSION_LONGOPS" AS
  SELECT p.pid::numeric AS "SID", s."SERIAL#", p.opname::varchar(64) AS "OPNAME",
         (n.nspname || '.' || c.relname)::varchar(64) AS "TARGET", NULL::varchar(32) AS "TARGET_DESC",
         p.sofar::numeric AS "SOFAR", p.totalwork::numeric AS "TOTALWORK", p.units::varchar(32) AS "UNITS",
         p.query_start::oracle.date AS "START_TIME", clock_timestamp()::oracle.date AS "LAST_UPDATE_TIME",
         NULL::oracle.date AS "TIMESTAMP",
         CASE WHEN p.sofar > 0 AND p.totalwork > p.sofar
              THEN round(extract(epoch FROM clock_timestamp() - p.query_start) * (p.totalwork - p.sofar) / p.sofar)
              END::numeric
           AS "TIME_REMAINING",
         round(extract(epoch FROM clock_timestamp() - p.query_start))::numeric AS "ELAPSED_SECONDS",
         0::numeric AS "CONTEXT",
         (p.opname || ': ' || coalesce(n.nspname || '.' || c.relname, '') || ': ' || p.sofar || ' out of '
           || p.totalwork || ' ' || p.units || ' done')::varchar(512) AS "MESSAGE",
         s."USERNAME", "SYS".sql_address(p.query_id) AS "SQL_ADDRESS",
         coalesce("SYS".sql_hash_value(p.query_id), 0) AS "SQL_HASH_VALUE", "SYS".sql_id(p.query_id) AS "SQL_ID",
         p.pid::numeric AS "QCSID"
    FROM "SYS".session_progress() p
    LEFT JOIN "SYS"."V$SESSION" s ON s."SID" = p.pid
    LEFT JOIN pg_class c ON c.oid = p.relid LEFT JOIN pg_namespace n ON n.oid = c.relnamespace;

-- The server's settings under Oracle's names, where the server has them.
CREATE OR REPLACE FUNCTION "SYS".ora_parameters()
  RETURNS TABLE (num int, name text, type int, value text, isdefault boolean, description text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT v.num, v.name, v.type, v.value, v.isdefault, v.description
    FROM (VALUES
      (1, 'processes', 3, current_setting('max_connections'), false, 'user processes'),
      (2, 'sessions', 3, current_setting('max_connections'), false, 'user and system sessions'),
      (3, 'db_block_size', 3, current_setting('block_size'), true, 'Size of database block in bytes'),
      (4, 'db_cache_size', 6, (SELECT (s.setting::bigint * 8192)::text FROM pg_settings s
                                WHERE s.name = 'shared_buffers'), false, 'Size of DEFAULT buffer pool'),
      (5, 'db_name', 2, current_database(), false, 'database name specified in CREATE DATABASE'),
      (6, 'instance_name', 2, current_database(), false, 'instance name supported by the instance'),
      (7, 'service_names', 2, upper(current_database()), false, 'service names supported by the instance'),
      (8, 'compatible', 2, '11.2.0.4.0', false, 'Database will be completely compatible with this software version'),
      (9, 'timed_statistics', 1, 'TRUE', true, 'maintain internal timing statistics'),
      (10, 'timed_os_statistics', 3, '0', true, 'internal os statistic gathering interval in seconds'),
      (11, 'max_dump_file_size', 2, 'unlimited', true, 'Maximum size (in bytes) of dump file'),
      (12, 'open_cursors', 3, '300', false, 'max # cursors per session'),
      (13, 'db_domain', 2, NULL, true, 'directory part of global database name stored with CREATE DATABASE'),
      (14, 'nls_language', 2, 'AMERICAN', true, 'NLS language name'),
      (15, 'nls_territory', 2, 'AMERICA', true, 'NLS territory name'),
      (16, 'log_archive_start', 1, CASE WHEN current_setting('archive_mode') = 'off' THEN 'FALSE' ELSE 'TRUE' END,
       true, 'start archival process on SGA initialization'),
      (17, 'job_queue_processes', 3, '1', false, 'maximum number of job queue slave processes'),
      (18, 'sort_area_size', 3, (SELECT (s.setting::bigint * 1024)::text FROM pg_settings s WHERE s.name = 'work_mem'),
       false, 'size of in-memory sort work area'),
      (19, 'optimizer_mode', 2, 'ALL_ROWS', true, 'optimizer mode'),
      (20, 'undo_management', 2, 'AUTO', true, 'instance runs in SMU mode if TRUE, else in RBU mode'),
      (21, 'undo_tablespace', 2, 'UNDOTBS1', false, 'use/switch undo tablespace'),
      (22, 'user_dump_dest', 2, "SYS".trace$dump_dest(), false, 'User process dump directory'),
      (23, 'sql_trace', 1, CASE WHEN EXISTS (SELECT 1 FROM "SYS".trace$sessions t WHERE t.sid = pg_backend_pid())
                                THEN 'TRUE' ELSE 'FALSE' END, true, 'enable SQL trace')
    ) AS v(num, name, type, value, isdefault, description)
$$;

CREATE OR REPLACE VIEW "SYS"."V$PARAMETER" AS
  SELECT p.num::numeric AS "NUM", p.name::varchar(80) AS "NAME", p.type::numeric AS "TYPE",
         p.value::varchar(4000) AS "VALUE", p.value::varchar(4000) AS "DISPLAY_VALUE",
         CASE WHEN p.isdefault THEN 'TRUE' ELSE 'FALSE' END::varchar(9) AS "ISDEFAULT",
         'FALSE'::varchar(5) AS "ISSES_MODIFIABLE", 'FALSE'::varchar(9) AS "ISSYS_MODIFIABLE",
         'FALSE'::varchar(5) AS "ISINSTANCE_MODIFIABLE", 'FALSE'::varchar(10) AS "ISMODIFIED",
         'FALSE'::varchar(5) AS "ISADJUSTED", 'FALSE'::varchar(5) AS "ISDEPRECATED",
         p.description::varchar(255) AS "DESCRIPTION", NULL::varchar(255) AS "UPDATE_COMMENT",
         abs(hashtext(p.name))::numeric AS "HASH"
    FROM "SYS".ora_parameters() p;

CREATE OR REPLACE FUNCTION "SYS".ora_instance()
  RETURNS TABLE (system_identifier bigint, started timestamptz, archiving boolean, recovering boolean)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT (SELECT c.system_identifier FROM pg_control_system() c), pg_postmaster_start_time(),
         current_setting('archive_mode') <> 'off', pg_is_in_recovery()
$$;

CREATE OR REPLACE VIEW "SYS"."V$DATABASE" AS
  SELECT ((i.system_identifier % 4294967296 + 4294967296) % 4294967296)::numeric AS "DBID",
         upper(current_database())::varchar(9) AS "NAME", NULL::oracle.date AS "CREATED",
         CASE WHEN i.archiving THEN 'ARCHIVELOG' ELSE 'NOARCHIVELOG' END::varchar(12) AS "LOG_MODE",
         CASE WHEN i.recovering THEN 'READ ONLY' ELSE 'READ WRITE' END::varchar(20) AS "OPEN_MODE",
         CASE WHEN i.recovering THEN 'PHYSICAL STANDBY' ELSE 'PRIMARY' END::varchar(16) AS "DATABASE_ROLE",
         'Linux x86 64-bit'::varchar(101) AS "PLATFORM_NAME", 'NO'::varchar(3) AS "FORCE_LOGGING",
         'NO'::varchar(8) AS "FLASHBACK_ON", upper(current_database())::varchar(30) AS "DB_UNIQUE_NAME"
    FROM "SYS".ora_instance() i;

CREATE OR REPLACE VIEW "SYS"."V$INSTANCE" AS
  SELECT 1::numeric AS "INSTANCE_NUMBER", current_database()::varchar(16) AS "INSTANCE_NAME",
         coalesce(host(inet_server_addr()), 'localhost')::varchar(64) AS "HOST_NAME",
         '11.2.0.4.0'::varchar(17) AS "VERSION", i.started::oracle.date AS "STARTUP_TIME",
         CASE WHEN i.recovering THEN 'MOUNTED' ELSE 'OPEN' END::varchar(12) AS "STATUS",
         'NO'::varchar(3) AS "PARALLEL", 1::numeric AS "THREAD#",
         CASE WHEN i.archiving THEN 'STARTED' ELSE 'STOPPED' END::varchar(7) AS "ARCHIVER",
         'ALLOWED'::varchar(10) AS "LOGINS", 'NO'::varchar(3) AS "SHUTDOWN_PENDING",
         'ACTIVE'::varchar(17) AS "DATABASE_STATUS", 'PRIMARY_INSTANCE'::varchar(18) AS "INSTANCE_ROLE",
         'NORMAL'::varchar(9) AS "ACTIVE_STATE", 'NO'::varchar(3) AS "BLOCKED"
    FROM "SYS".ora_instance() i;

-- Data files: a tablespace is as large as what its segments take, grown in
-- steps of 8 MB as an autoextending file grows; its free space is the rest
-- of the last step. TEMP has temp files, not data files. SYSTEM holds the
-- dictionary: the server's catalog and the personality.
CREATE OR REPLACE FUNCTION "SYS".tablespace_used()
  RETURNS TABLE (tablespace_name text, bytes numeric)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT t.name, coalesce(u.bytes, 0)
    FROM (VALUES ('SYSTEM'), ('SYSAUX'), ('UNDOTBS1'), ('USERS')) AS t(name)
    LEFT JOIN (SELECT s."TABLESPACE_NAME"::text AS ts, sum(s."BYTES") AS bytes
                 FROM "SYS"."DBA_SEGMENTS" s GROUP BY 1
               UNION ALL
               SELECT 'SYSTEM', sum(pg_total_relation_size(c.oid))::numeric
                 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                WHERE c.relkind IN ('r', 'm', 't') AND n.nspname IN ('pg_catalog', 'SYS', 'information_schema')) u
      ON u.ts = t.name
$$;

CREATE OR REPLACE VIEW "SYS"."DATA_FILES$" AS
  SELECT f.file_id, f.name, sum(u.bytes) AS used,
         (floor(sum(u.bytes) / 8388608) + 1) * 8388608 AS bytes
    FROM (VALUES (1, 'SYSTEM'), (2, 'SYSAUX'), (3, 'UNDOTBS1'), (4, 'USERS')) AS f(file_id, name)
    JOIN "SYS".tablespace_used() u ON u.tablespace_name = f.name
   GROUP BY f.file_id, f.name;

CREATE OR REPLACE VIEW "SYS"."DBA_DATA_FILES" AS
  SELECT ('/u01/app/oracle/oradata/' || upper(current_database()) || '/' || lower(f.name) || '01.dbf')::varchar(513)
           AS "FILE_NAME",
         f.file_id::numeric AS "FILE_ID", f.name::varchar(30) AS "TABLESPACE_NAME", f.bytes::numeric AS "BYTES",
         div(f.bytes, 8192) AS "BLOCKS", 'AVAILABLE'::varchar(9) AS "STATUS", f.file_id::numeric AS "RELATIVE_FNO",
         'YES'::varchar(3) AS "AUTOEXTENSIBLE", 34359721984::numeric AS "MAXBYTES", 4194302::numeric AS "MAXBLOCKS",
         1024::numeric AS "INCREMENT_BY", (f.bytes - 65536)::numeric AS "USER_BYTES",
         (div(f.bytes, 8192) - 8) AS "USER_BLOCKS", 'ONLINE'::varchar(7) AS "ONLINE_STATUS"
    FROM "SYS"."DATA_FILES$" f;

CREATE OR REPLACE VIEW "SYS"."DBA_FREE_SPACE" AS
  SELECT f.name::varchar(30) AS "TABLESPACE_NAME", f.file_id::numeric AS "FILE_ID",
         (ceil(f.used / 8192) + 8)::numeric AS "BLOCK_ID", (f.bytes - 65536 - ceil(f.used / 8192) * 8192)::numeric AS "BYTES",
         (div(f.bytes, 8192) - 8 - ceil(f.used / 8192)) AS "BLOCKS", f.file_id::numeric AS "RELATIVE_FNO"
    FROM "SYS"."DATA_FILES$" f
   WHERE f.bytes - 65536 - ceil(f.used / 8192) * 8192 > 0;

GRANT SELECT ON "SYS"."V$PROCESS", "SYS"."V$SESSION_WAIT", "SYS"."V$SESSION_EVENT", "SYS"."V$SESS_IO",
  "SYS"."V$STATNAME", "SYS"."V$SESSTAT", "SYS"."V$SQL", "SYS"."V$SQLAREA", "SYS"."V$SQLTEXT_WITH_NEWLINES",
  "SYS"."V$OPEN_CURSOR", "SYS"."V$LOCK", "SYS"."V$ACCESS", "SYS"."V$SESSION_LONGOPS", "SYS"."V$PARAMETER",
  "SYS"."V$DATABASE", "SYS"."V$INSTANCE", "SYS"."DBA_DATA_FILES", "SYS"."DBA_FREE_SPACE" TO "DBA";
RESET ROLE;
SET ROLE "SYS";
-- The views run these as their reader: DBAs only.
REVOKE ALL ON FUNCTION "SYS".ora_instance(), "SYS".tablespace_used() FROM PUBLIC;
-- V$PARAMETER stays readable to all, as the trace tools of every user read
-- USER_DUMP_DEST and SQL_TRACE there; it holds no secret.
GRANT EXECUTE ON FUNCTION "SYS".ora_parameters() TO PUBLIC;
GRANT SELECT ON "SYS"."V$PARAMETER" TO PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".server_processes(), "SYS".sql_statements(), "SYS".session_locks(),
  "SYS".session_progress(), "SYS".ora_parameters(), "SYS".ora_instance(), "SYS".tablespace_used() TO "DBA";
RESET ROLE;
