-- Java sources. They are stored and listed as
-- Oracle lists them (ALL_OBJECTS, ALL_SOURCE, VALID once created); the
-- sandbox has no Java machine, so nothing in them ever runs.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- CREATE [OR REPLACE] [AND COMPILE] JAVA SOURCE NAMED owner.name AS text.
CREATE OR REPLACE FUNCTION "SYS"."JAVA$CREATE"(p_owner text, p_name text, p_source text, p_replace boolean)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  old record;
BEGIN
  SELECT * INTO old FROM "SYS".plsql$unit(p_owner, p_name, 'JAVA SOURCE');
  IF FOUND AND NOT p_replace THEN
    PERFORM "SYS".plsql$fail(955, 'name is already used by an existing object');
  END IF;
  PERFORM "SYS".plsql$store(p_owner, p_name, 'JAVA SOURCE', p_source, '{}'::text[], '[]'::jsonb,
                            '{}'::jsonb, '{}'::oid[], '{}'::oid[], '[]'::jsonb, '[]'::jsonb, '[]'::jsonb);
  RETURN 0;
END $$;

-- ALTER JAVA SOURCE owner.name COMPILE: stored again as it is.
CREATE OR REPLACE FUNCTION "SYS"."JAVA$COMPILE"(p_owner text, p_name text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  old record;
BEGIN
  SELECT * INTO old FROM "SYS".plsql$unit(p_owner, p_name, 'JAVA SOURCE');
  IF NOT FOUND THEN
    PERFORM "SYS".plsql$fail(4043, pg_catalog.format('object %s does not exist', p_name));
  END IF;
  RETURN "SYS"."JAVA$CREATE"(p_owner, p_name, old.source, true);
END $$;

GRANT EXECUTE ON FUNCTION "SYS"."JAVA$CREATE"(text, text, text, boolean), "SYS"."JAVA$COMPILE"(text, text) TO PUBLIC;
