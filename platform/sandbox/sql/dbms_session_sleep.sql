-- DBMS_SESSION.SLEEP (the successor of DBMS_LOCK.SLEEP): the server's
-- sleep, so a cancel ends it at once.
CREATE OR REPLACE FUNCTION dbms_session.sleep(seconds numeric) RETURNS void
LANGUAGE sql VOLATILE AS $$ SELECT pg_catalog.pg_sleep(seconds::float8) $$;
ALTER FUNCTION dbms_session.sleep(numeric) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION dbms_session.sleep(numeric) TO PUBLIC;
