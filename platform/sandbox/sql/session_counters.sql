-- Per-session I/O and CPU figures. Every session runs in a server process
-- of its own, as a dedicated server does, and the kernel counts that
-- process's disk reads and writes and its CPU time (/proc/<pid>/io and
-- /proc/<pid>/stat): V$SESS_IO and V$SESSTAT give those counters. Figures
-- nothing counts per session stay NULL (dba_monitors.sql, README).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";

-- The counters of the server process of the client session `target` of
-- this database; no row for any other process. Bytes as the kernel counts
-- them; CPU (user and system) in hundredths of a second, the kernel's
-- clock ticks for /proc (USER_HZ, 100 on Linux).
CREATE OR REPLACE FUNCTION "SYS".session_process_figures(target int)
  RETURNS TABLE (read_bytes numeric, write_bytes numeric, cpu_centiseconds numeric)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  io text;
  stat text;
  fields text[];
BEGIN
  IF NOT EXISTS (SELECT FROM pg_stat_activity a
                  WHERE a.pid = target AND a.backend_type = 'client backend' AND a.datname = current_database()) THEN
    RETURN;
  END IF;
  BEGIN
    io := pg_read_file('/proc/' || target || '/io', 0, 4096, true);
  EXCEPTION WHEN OTHERS THEN
    io := NULL;  -- the kernel may keep a process's I/O to itself
  END;
  BEGIN
    stat := pg_read_file('/proc/' || target || '/stat', 0, 4096, true);
  EXCEPTION WHEN OTHERS THEN
    stat := NULL;
  END;
  read_bytes := substring(io FROM '(?:^|\n)read_bytes:\s*(\d+)')::numeric;
  write_bytes := substring(io FROM '(?:^|\n)write_bytes:\s*(\d+)')::numeric;
  -- The fields after the program name, which may hold blanks and
  -- parentheses itself: state is the first, utime the 12th, stime the 13th.
  fields := regexp_split_to_array(btrim(substring(stat FROM '\)([^)]*)$')), '\s+');
  IF coalesce(array_length(fields, 1), 0) >= 13 AND fields[12] ~ '^\d+$' AND fields[13] ~ '^\d+$' THEN
    cpu_centiseconds := fields[12]::numeric + fields[13]::numeric;
  END IF;
  RETURN NEXT;
END $$;
REVOKE ALL ON FUNCTION "SYS".session_process_figures(int) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".session_process_figures(int) TO "DBA";

-- Blocks read from disk, in blocks of the database's block size.
CREATE OR REPLACE VIEW "SYS"."V$SESS_IO" AS
  SELECT s."SID", NULL::numeric AS "BLOCK_GETS", NULL::numeric AS "CONSISTENT_GETS",
         floor(f.read_bytes / current_setting('block_size')::numeric)::numeric AS "PHYSICAL_READS",
         NULL::numeric AS "BLOCK_CHANGES", NULL::numeric AS "CONSISTENT_CHANGES",
         NULL::numeric AS "OPTIMIZED_PHYSICAL_READS"
    FROM "SYS"."V$SESSION" s
    LEFT JOIN LATERAL "SYS".session_process_figures(s."SID"::int) f ON true;

-- Known per session: that it is logged on, when it connected and when it
-- last did something (seconds since 1970, as Oracle gives them), the CPU
-- its process used and the blocks it read from disk; the rest NULL.
CREATE OR REPLACE VIEW "SYS"."V$SESSTAT" AS
  SELECT s."SID", n."STATISTIC#",
         CASE n."STATISTIC#"
           WHEN 1 THEN 1
           WHEN 9 THEN f.cpu_centiseconds
           WHEN 10 THEN extract(epoch FROM s."LOGON_TIME"::timestamp)::numeric(20)
           WHEN 11 THEN extract(epoch FROM clock_timestamp()
                                - make_interval(secs => s."LAST_CALL_ET"::double precision))::numeric(20)
           WHEN 13 THEN floor(f.read_bytes / current_setting('block_size')::numeric)
         END::numeric AS "VALUE"
    FROM "SYS"."V$SESSION" s
    LEFT JOIN LATERAL "SYS".session_process_figures(s."SID"::int) f ON true
    CROSS JOIN "SYS"."V$STATNAME" n;
RESET ROLE;
