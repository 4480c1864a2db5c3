-- What a program tells of its session (DBMS_SESSION.SET_IDENTIFIER,
-- DBMS_APPLICATION_INFO) and DBMS_STATS's gathering of table statistics.
-- The session's values live in its memory ("SYS".session$info reads them):
-- no rollback takes them back, and V$SESSION and SYS_CONTEXT('USERENV', ...)
-- show them for the session itself.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE SCHEMA IF NOT EXISTS dbms_application_info AUTHORIZATION "SYS";
CREATE SCHEMA IF NOT EXISTS dbms_stats AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_application_info, dbms_stats TO PUBLIC;

SET ROLE "SYS";
-- Oracle keeps at most so many bytes of each and cuts off the rest.
CREATE OR REPLACE FUNCTION "SYS".session$set_info(p_item text, p_value text, p_bytes int) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v text := p_value;
BEGIN
  WHILE octet_length(v) > p_bytes LOOP
    v := left(v, -1);
  END LOOP;
  PERFORM "SYS".plsql$state_set('sys$session.' || p_item, '=' || coalesce(v, ''));
END $$;
GRANT EXECUTE ON FUNCTION "SYS".session$set_info(text, text, int) TO PUBLIC;

CREATE OR REPLACE FUNCTION dbms_session.set_identifier("CLIENT_ID" text) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".session$set_info('CLIENT_IDENTIFIER', "CLIENT_ID", 64) $$;
CREATE OR REPLACE FUNCTION dbms_session.clear_identifier() RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".session$set_info('CLIENT_IDENTIFIER', NULL, 64) $$;
GRANT EXECUTE ON FUNCTION dbms_session.set_identifier(text), dbms_session.clear_identifier() TO PUBLIC;

CREATE OR REPLACE FUNCTION dbms_application_info.set_module("MODULE_NAME" text, "ACTION_NAME" text) RETURNS void
LANGUAGE sql AS $$
  SELECT "SYS".session$set_info('MODULE', "MODULE_NAME", 48);
  SELECT "SYS".session$set_info('ACTION', "ACTION_NAME", 32)
$$;
CREATE OR REPLACE FUNCTION dbms_application_info.set_action("ACTION_NAME" text) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".session$set_info('ACTION', "ACTION_NAME", 32) $$;
CREATE OR REPLACE FUNCTION dbms_application_info.set_client_info("CLIENT_INFO" text) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".session$set_info('CLIENT_INFO', "CLIENT_INFO", 64) $$;
CREATE OR REPLACE PROCEDURE dbms_application_info.read_module(OUT "MODULE_NAME" varchar, OUT "ACTION_NAME" varchar)
LANGUAGE plpgsql AS $$
BEGIN
  "MODULE_NAME" := "SYS".sys_context('USERENV', 'MODULE');
  "ACTION_NAME" := "SYS".session$info('ACTION');
END $$;
CREATE OR REPLACE PROCEDURE dbms_application_info.read_client_info(OUT "CLIENT_INFO" varchar)
LANGUAGE plpgsql AS $$
BEGIN
  "CLIENT_INFO" := "SYS".session$info('CLIENT_INFO');
END $$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_application_info TO PUBLIC;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA dbms_application_info TO PUBLIC;

-- DBMS_STATS names an object as Oracle's dictionary does: in capitals,
-- unless the name is written in double quotes.
CREATE OR REPLACE FUNCTION "SYS".stats$name(p_name text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_name ~ '^".*"$' THEN substr(p_name, 2, length(p_name) - 2) ELSE upper(p_name) END
$$;
GRANT EXECUTE ON FUNCTION "SYS".stats$name(text) TO PUBLIC;

-- One table (and its indexes, as CASCADE's default does): ANALYZE on the
-- server, then NUM_ROWS, BLOCKS, AVG_ROW_LEN, SAMPLE_SIZE and LAST_ANALYZED
-- as ANALYZE TABLE ... COMPUTE STATISTICS keeps them.
CREATE OR REPLACE FUNCTION "SYS".stats$gather_table(p_owner text, p_table text, p_percent numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  own text := coalesce("SYS".stats$name(p_owner), current_user);
  tab text := "SYS".stats$name(p_table);
BEGIN
  IF NOT EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = own AND c.relname = tab AND c.relkind IN ('r', 'p'))
     OR (own <> current_user AND NOT "SYS".is_dba()) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = format('ORA-20000: Unable to analyze TABLE "%s"."%s", insufficient privileges or does not exist',
                       own, tab);
  END IF;
  PERFORM "SYS".analyze_object('TABLE', own, tab, 'COMPUTE',
                               CASE WHEN p_percent > 0 AND p_percent < 100 THEN p_percent END, true, NULL, NULL);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".stats$gather_table(text, text, numeric) TO PUBLIC;

-- Parameters have the capital names PL/SQL's named notation gives them,
-- except cascade: the translator leaves that word as it is.
-- Oracle's constant for "let the package choose the sample": all rows here.
CREATE OR REPLACE FUNCTION dbms_stats.auto_sample_size() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 0::numeric $$;
CREATE OR REPLACE FUNCTION dbms_stats.auto_degree() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 32768::numeric $$;
CREATE OR REPLACE FUNCTION dbms_stats.auto_cascade() RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::boolean $$;
CREATE OR REPLACE FUNCTION dbms_stats.auto_invalidate() RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::boolean $$;

CREATE OR REPLACE FUNCTION dbms_stats.gather_table_stats("OWNNAME" text, "TABNAME" text,
    "PARTNAME" text DEFAULT NULL, "ESTIMATE_PERCENT" numeric DEFAULT NULL, "BLOCK_SAMPLE" boolean DEFAULT false,
    "METHOD_OPT" text DEFAULT NULL, "DEGREE" numeric DEFAULT NULL, "GRANULARITY" text DEFAULT NULL,
    cascade boolean DEFAULT NULL, "STATTAB" text DEFAULT NULL, "STATID" text DEFAULT NULL,
    "STATOWN" text DEFAULT NULL, "NO_INVALIDATE" boolean DEFAULT NULL, "STATTYPE" text DEFAULT 'DATA',
    "FORCE" boolean DEFAULT false) RETURNS void
LANGUAGE sql AS $$ SELECT "SYS".stats$gather_table("OWNNAME", "TABNAME", "ESTIMATE_PERCENT") $$;

CREATE OR REPLACE FUNCTION dbms_stats.gather_schema_stats("OWNNAME" text, "ESTIMATE_PERCENT" numeric DEFAULT NULL,
    "BLOCK_SAMPLE" boolean DEFAULT false, "METHOD_OPT" text DEFAULT NULL, "DEGREE" numeric DEFAULT NULL,
    "GRANULARITY" text DEFAULT NULL, cascade boolean DEFAULT NULL, "STATTAB" text DEFAULT NULL,
    "STATID" text DEFAULT NULL, "OPTIONS" text DEFAULT 'GATHER', "STATOWN" text DEFAULT NULL,
    "NO_INVALIDATE" boolean DEFAULT NULL, "GATHER_TEMP" boolean DEFAULT false, "GATHER_FIXED" boolean DEFAULT false,
    "STATTYPE" text DEFAULT 'DATA', "FORCE" boolean DEFAULT false) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  own text := coalesce("SYS".stats$name("OWNNAME"), current_user);
  t record;
BEGIN
  IF own <> current_user AND NOT "SYS".is_dba() THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = format('ORA-20000: Insufficient privileges to analyze an object in Schema "%s"', own);
  END IF;
  FOR t IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname = own AND c.relkind IN ('r', 'p') AND NOT c.relispartition
              AND NOT EXISTS (SELECT FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                                 AND d.deptype = 'e')
            ORDER BY c.relname LOOP
    PERFORM "SYS".stats$gather_table(own, '"' || t.relname || '"', "ESTIMATE_PERCENT");
  END LOOP;
END $$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_stats TO PUBLIC;
RESET ROLE;
