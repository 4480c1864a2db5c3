-- DBMS_SYSTEM's calls on another session, by V$SESSION's SID and SERIAL#:
-- SET_EV with event 10046 starts (level above 0) or stops (level 0) the SQL
-- trace of sql_trace.sql; SET_BOOL_PARAM_IN_SESSION and
-- SET_INT_PARAM_IN_SESSION keep the session's trace parameters. Of those the
-- server acts on MAX_DUMP_FILE_SIZE: the session's trace file stops at that
-- many operating-system blocks of 512 bytes, with Oracle's line saying so.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Parameters set for a session from outside; a session is its SID and the
-- serial number it had, so a reused process id does not inherit them.
CREATE TABLE IF NOT EXISTS "SYS".session$params (
  sid int NOT NULL,
  serial numeric NOT NULL,
  name text NOT NULL,
  value text,
  PRIMARY KEY (sid, name)
);

-- The session's current serial number, as V$SESSION shows it; NULL when no
-- such session is connected.
CREATE OR REPLACE FUNCTION "SYS".session$serial(p_sid int) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT (extract(epoch FROM a.backend_start)::bigint % 65536)::numeric
    FROM pg_stat_activity a
   WHERE a.pid = p_sid AND a.backend_type = 'client backend' AND a.datname = current_database()
$$;
REVOKE ALL ON FUNCTION "SYS".session$serial(int) FROM PUBLIC;

-- A DBA, and a session that is there with that serial number.
CREATE OR REPLACE FUNCTION "SYS".session$target(p_sid numeric, p_serial numeric) RETURNS int
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_raise(1031, 'insufficient privileges');
  END IF;
  IF p_sid IS NULL OR p_serial IS NULL OR p_sid <> trunc(p_sid) OR abs(p_sid) > 2147483647
     OR "SYS".session$serial(p_sid::int) IS DISTINCT FROM p_serial THEN
    PERFORM "SYS".ora_raise(30, 'User session ID does not exist.');
  END IF;
  RETURN p_sid::int;
END $$;
REVOKE ALL ON FUNCTION "SYS".session$target(numeric, numeric) FROM PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".session$set_param(p_sid numeric, p_serial numeric, p_name text, p_value text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  target int := "SYS".session$target(p_sid, p_serial);
BEGIN
  -- Sessions that have ended leave nothing behind.
  DELETE FROM "SYS".session$params p
   WHERE "SYS".session$serial(p.sid) IS DISTINCT FROM p.serial;
  INSERT INTO "SYS".session$params (sid, serial, name, value)
  VALUES (target, p_serial, lower(p_name), p_value)
  ON CONFLICT (sid, name) DO UPDATE SET serial = excluded.serial, value = excluded.value;
END $$;
REVOKE ALL ON FUNCTION "SYS".session$set_param(numeric, numeric, text, text) FROM PUBLIC;
-- The package's functions run as their caller, a DBA (both check it).
GRANT EXECUTE ON FUNCTION "SYS".session$target(numeric, numeric),
  "SYS".session$set_param(numeric, numeric, text, text) TO "DBA";

-- Oracle accepts these two for its trace; any other name is an error here
-- rather than a setting silently kept for nothing.
CREATE OR REPLACE FUNCTION dbms_system.set_bool_param_in_session(sid numeric, serial numeric, parnam text,
    bval boolean) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF lower(parnam) NOT IN ('timed_statistics', 'sql_trace') THEN
    PERFORM "SYS".ora_raise(2248, 'invalid option for ALTER SESSION');
  END IF;
  IF lower(parnam) = 'sql_trace' THEN
    PERFORM dbms_system.set_sql_trace_in_session(sid, serial, bval);
  ELSE
    PERFORM "SYS".session$set_param(sid, serial, parnam, CASE WHEN bval THEN 'TRUE' ELSE 'FALSE' END);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION dbms_system.set_int_param_in_session(sid numeric, serial numeric, parnam text,
    intval numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF lower(parnam) NOT IN ('timed_os_statistics', 'max_dump_file_size') THEN
    PERFORM "SYS".ora_raise(2248, 'invalid option for ALTER SESSION');
  END IF;
  IF intval IS NULL OR intval < 0 THEN
    PERFORM "SYS".ora_raise(2017, 'integer value required');
  END IF;
  PERFORM "SYS".session$set_param(sid, serial, parnam, trunc(intval)::text);
END $$;

-- Event 10046 is the SQL trace; levels 4, 8 and 12 add binds and waits,
-- which the server's statistics cannot give, so every level traces alike.
CREATE OR REPLACE FUNCTION dbms_system.set_ev(si numeric, se numeric, ev numeric, le numeric, nm text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  target int := "SYS".session$target(si, se);
BEGIN
  IF ev IS DISTINCT FROM 10046 THEN
    PERFORM "SYS".ora_raise(2194, 'event specification syntax error (the sandbox knows event 10046 only)');
  END IF;
  IF le > 0 THEN
    PERFORM "SYS".trace$start(target);
  ELSE
    PERFORM "SYS".trace$stop(target);
  END IF;
END $$;

REVOKE ALL ON FUNCTION dbms_system.set_bool_param_in_session(numeric, numeric, text, boolean),
  dbms_system.set_int_param_in_session(numeric, numeric, text, numeric),
  dbms_system.set_ev(numeric, numeric, numeric, numeric, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbms_system.set_bool_param_in_session(numeric, numeric, text, boolean),
  dbms_system.set_int_param_in_session(numeric, numeric, text, numeric),
  dbms_system.set_ev(numeric, numeric, numeric, numeric, text) TO "DBA";

-- The lines of a session's trace file cut to its MAX_DUMP_FILE_SIZE (blocks
-- of 512 bytes, each line with its line feed): what does not fit is dropped
-- and Oracle's notice ends the file. Without a limit the lines stay whole.
CREATE OR REPLACE FUNCTION "SYS".trace$limit(p_sid int, p_lines text[]) RETURNS text[]
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  -- A later session on the same process id does not inherit the limit.
  blocks numeric := (SELECT p.value::numeric FROM "SYS".session$params p
                      WHERE p.sid = p_sid AND p.name = 'max_dump_file_size'
                        AND p.serial = "SYS".session$serial(p_sid));
  budget numeric;
  used numeric := 0;
  kept text[] := '{}';
  l text;
BEGIN
  -- 2147483647 blocks is how a client asks for no limit.
  IF blocks IS NULL OR blocks >= 2147483647 THEN
    RETURN p_lines;
  END IF;
  budget := blocks * 512;
  FOREACH l IN ARRAY p_lines LOOP
    EXIT WHEN used + octet_length(l) + 1 > budget;
    used := used + octet_length(l) + 1;
    kept := kept || l;
  END LOOP;
  IF cardinality(kept) < cardinality(p_lines) THEN
    kept := kept || format('*** DUMP FILE SIZE IS LIMITED TO %s BYTES ***', budget);
  END IF;
  RETURN kept;
END $$;
REVOKE ALL ON FUNCTION "SYS".trace$limit(int, text[]) FROM PUBLIC;

RESET ROLE;
