-- EXECUTE ANY PROCEDURE and SELECT ANY SEQUENCE; CREATE ANY VIEW, CREATE
-- ANY SEQUENCE, CREATE ANY INDEX and ALTER ANY TABLE granted on their own,
-- which the server module lends per statement (any_privileges.c) to the
-- members of their "SYS$<privilege>" roles.
--
-- The server checks the right to call a routine or to take a sequence's
-- next value deep inside the call, where the server module cannot lend it
-- per statement as it lends the table privileges (schema_rights.sql). So
-- every routine and sequence in a user's schema carries a grant to the role
-- "SYS$EXECUTE ANY PROCEDURE" or "SYS$SELECT ANY SEQUENCE", and a user holds
-- the privilege by being a member of that role: granted on its own (the
-- trigger on sandbox_sys_privs keeps the membership), or through DBA, which
-- holds both in Oracle. These roles grant nothing else, and the catalog's
-- lists of object privileges leave their grants out.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;

DO $$
DECLARE
  p text;
BEGIN
  FOREACH p IN ARRAY ARRAY['EXECUTE ANY PROCEDURE', 'SELECT ANY SEQUENCE', 'CREATE ANY VIEW',
                           'CREATE ANY SEQUENCE', 'CREATE ANY INDEX', 'ALTER ANY TABLE'] LOOP
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYS$' || p) THEN
      EXECUTE format('CREATE ROLE %I NOLOGIN', 'SYS$' || p);
    END IF;
  END LOOP;
END $$;
GRANT "SYS$EXECUTE ANY PROCEDURE", "SYS$SELECT ANY SEQUENCE" TO "DBA";

-- Grants made before these roles were there.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT p.grantee, p.privilege FROM "SYS".sandbox_sys_privs p
            JOIN pg_roles m ON m.rolname = 'SYS$' || p.privilege
            JOIN pg_roles g ON g.rolname = p.grantee AND NOT g.rolsuper
            WHERE NOT pg_has_role(g.oid, m.oid, 'MEMBER') LOOP
    EXECUTE format('GRANT %I TO %I', 'SYS$' || r.privilege, r.grantee);
  END LOOP;
END $$;

-- The grant a routine or sequence of a user's schema carries for the ANY
-- privilege that reaches it. Run as the owner of what was made (a DBA's DDL
-- in another user's schema runs as that user), who needs no other right;
-- what the personality itself makes for another owner is left alone.
CREATE OR REPLACE FUNCTION "SYS".any_privilege_grant(p_class oid, p_obj oid, p_schema text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF p_schema IS NULL OR p_schema IN ('SYS', 'PUBLIC') OR NOT "SYS".is_oracle_user(p_schema) THEN
    RETURN;
  END IF;
  IF p_class = 'pg_proc'::regclass THEN
    IF pg_has_role(current_user, (SELECT p.proowner FROM pg_proc p WHERE p.oid = p_obj), 'USAGE') THEN
      EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO %I', p_obj::regprocedure, 'SYS$EXECUTE ANY PROCEDURE');
    END IF;
  ELSIF p_class = 'pg_class'::regclass
        AND (SELECT c.relkind = 'S' AND pg_has_role(current_user, c.relowner, 'USAGE')
               FROM pg_class c WHERE c.oid = p_obj) THEN
    EXECUTE format('GRANT SELECT, USAGE ON SEQUENCE %s TO %I', p_obj::regclass, 'SYS$SELECT ANY SEQUENCE');
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS".any_privilege_grants() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT classid, objid, schema_name FROM pg_event_trigger_ddl_commands()
            WHERE schema_name IS DISTINCT FROM 'pg_temp' AND NOT starts_with(schema_name, 'pg_temp') LOOP
    PERFORM "SYS".any_privilege_grant(c.classid, c.objid, c.schema_name);
  END LOOP;
END $$;
ALTER FUNCTION "SYS".any_privilege_grant(oid, oid, text) OWNER TO "SYS";
ALTER FUNCTION "SYS".any_privilege_grants() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".any_privilege_grant(oid, oid, text) TO PUBLIC;

DROP EVENT TRIGGER IF EXISTS sandbox_any_privilege_grants;
CREATE EVENT TRIGGER sandbox_any_privilege_grants ON ddl_command_end
  WHEN TAG IN ('CREATE FUNCTION', 'CREATE PROCEDURE', 'CREATE SEQUENCE')
  EXECUTE FUNCTION "SYS".any_privilege_grants();

-- Routines and sequences made before.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT 'pg_proc'::regclass AS classid, p.oid, n.nspname FROM pg_proc p
             JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE p.prokind IN ('f', 'p') AND "SYS".is_oracle_user(n.nspname)
           UNION ALL
           SELECT 'pg_class'::regclass, c.oid, n.nspname FROM pg_class c
             JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind = 'S' AND "SYS".is_oracle_user(n.nspname) LOOP
    PERFORM "SYS".any_privilege_grant(r.classid, r.oid, r.nspname);
  END LOOP;
END $$;

-- SELECT on a sequence gives NEXTVAL too (../ora_translate/sequence_rights.c
-- grants the server's USAGE with it): so for the grants made before.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT c.oid, a.grantee, a.is_grantable FROM pg_class c
             JOIN pg_namespace n ON n.oid = c.relnamespace
             CROSS JOIN LATERAL aclexplode(c.relacl) a
            WHERE c.relkind = 'S' AND "SYS".is_oracle_user(n.nspname) AND a.privilege_type = 'SELECT'
              AND a.grantee <> c.relowner
              AND NOT EXISTS (SELECT FROM aclexplode(c.relacl) u
                               WHERE u.grantee = a.grantee AND u.privilege_type = 'USAGE') LOOP
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %s%s', r.oid::regclass,
                   CASE WHEN r.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(r.grantee)) END,
                   CASE WHEN r.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
END $$;
