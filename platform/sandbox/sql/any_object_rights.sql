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
  FOREACH p IN ARRAY ARRAY['EXECUTE ANY PROCEDURE', 'SELECT ANY SEQUENCE', 'EXECUTE ANY TYPE', 'CREATE ANY VIEW',
                           'CREATE ANY SEQUENCE', 'CREATE ANY INDEX', 'ALTER ANY TABLE'] LOOP
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYS$' || p) THEN
      EXECUTE format('CREATE ROLE %I NOLOGIN', 'SYS$' || p);
    END IF;
  END LOOP;
END $$;
GRANT "SYS$EXECUTE ANY PROCEDURE", "SYS$SELECT ANY SEQUENCE", "SYS$EXECUTE ANY TYPE" TO "DBA";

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

-- Every user's new routines and sequences carry the grant through the
-- user's default privileges, which the server applies as it makes them
-- (a DBA's DDL in another user's schema runs as that user): nothing is
-- added to the work of making one, nor of an anonymous block.
DROP EVENT TRIGGER IF EXISTS sandbox_any_privilege_grants;
DROP FUNCTION IF EXISTS "SYS".any_privilege_grants();
DROP FUNCTION IF EXISTS "SYS".any_privilege_grant(oid, oid, text);
CREATE OR REPLACE FUNCTION "SYS".any_privilege_defaults(p_user text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF p_user <> 'SYS' AND "SYS".is_oracle_user(p_user) THEN
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT EXECUTE ON FUNCTIONS TO %I',
                   p_user, 'SYS$EXECUTE ANY PROCEDURE');
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT SELECT, USAGE ON SEQUENCES TO %I',
                   p_user, 'SYS$SELECT ANY SEQUENCE');
    -- The server lets PUBLIC call every new routine and use every new type;
    -- in Oracle a type, procedure, function or package is its owner's until
    -- granted (sequences are already). Only the routines and types the user
    -- makes: the personality's own, which every user calls, are SYS's.
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC', p_user);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE USAGE ON TYPES FROM PUBLIC', p_user);
    EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I GRANT USAGE ON TYPES TO %I',
                   p_user, 'SYS$EXECUTE ANY TYPE');
  END IF;
END $$;
REVOKE ALL ON FUNCTION "SYS".any_privilege_defaults(text) FROM PUBLIC;
-- For the users CREATE USER makes (a trigger function cannot be called on
-- its own; it only ever names the user just made).
CREATE OR REPLACE FUNCTION "SYS".any_privilege_new_user() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".any_privilege_defaults(NEW.username);
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS any_privilege_new_user ON "SYS".sandbox_users;
CREATE TRIGGER any_privilege_new_user AFTER INSERT OR UPDATE OF created ON "SYS".sandbox_users
  FOR EACH ROW EXECUTE FUNCTION "SYS".any_privilege_new_user();

-- The users, routines and sequences there were before.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT u.username FROM "SYS".sandbox_users u LOOP
    PERFORM "SYS".any_privilege_defaults(r.username);
  END LOOP;
  FOR r IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE p.prokind IN ('f', 'p') AND n.nspname <> 'SYS' AND "SYS".is_oracle_user(n.nspname) LOOP
    EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO %I', r.oid::regprocedure, 'SYS$EXECUTE ANY PROCEDURE');
  END LOOP;
  FOR r IN SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind = 'S' AND n.nspname <> 'SYS' AND "SYS".is_oracle_user(n.nspname) LOOP
    EXECUTE format('GRANT SELECT, USAGE ON SEQUENCE %s TO %I', r.oid::regclass, 'SYS$SELECT ANY SEQUENCE');
  END LOOP;
END $$;

-- Types made before their owners' defaults said otherwise (their ACL still
-- the server's default, PUBLIC's use) become their owners', and so do their
-- constructors, which the server let PUBLIC call; a user granted EXECUTE
-- on such a type (its constructors) or on a package keeps its use.
DO $$
DECLARE
  r record;
  f record;
  g record;
BEGIN
  FOR r IN SELECT t.oid, t.typnamespace, t.typname, t.typowner FROM pg_type t
             JOIN pg_namespace n ON n.oid = t.typnamespace
             LEFT JOIN pg_class c ON c.oid = t.typrelid
            WHERE t.typacl IS NULL AND n.nspname <> 'SYS' AND "SYS".is_oracle_user(n.nspname)
              AND (t.typtype = 'd' OR (t.typtype = 'c' AND c.relkind = 'c')) LOOP
    EXECUTE format('REVOKE USAGE ON TYPE %s FROM PUBLIC', r.oid::regtype);
    EXECUTE format('GRANT USAGE ON TYPE %s TO %I', r.oid::regtype, 'SYS$EXECUTE ANY TYPE');
    -- (and a package's types, its grantees': plsql$grant_execute)
    FOR g IN SELECT DISTINCT a.grantee FROM pg_proc p CROSS JOIN LATERAL aclexplode(p.proacl) a
              WHERE strpos(r.typname, '.') > 0 AND p.pronamespace = r.typnamespace
                AND starts_with(p.proname, split_part(r.typname, '.', 1) || '.')
                AND a.grantee NOT IN (0, r.typowner) AND NOT starts_with(pg_get_userbyid(a.grantee), 'SYS$') LOOP
      EXECUTE format('GRANT USAGE ON TYPE %s TO %I', r.oid::regtype, pg_get_userbyid(g.grantee));
    END LOOP;
    FOR f IN SELECT p.oid, p.proacl FROM pg_proc p
              WHERE p.prorettype = r.oid AND p.pronamespace = r.typnamespace AND p.proname = r.typname LOOP
      EXECUTE format('REVOKE EXECUTE ON ROUTINE %s FROM PUBLIC', f.oid::regprocedure);
      EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO %I', f.oid::regprocedure, 'SYS$EXECUTE ANY TYPE');
      FOR g IN SELECT DISTINCT a.grantee FROM aclexplode(f.proacl) a
                WHERE a.grantee NOT IN (0, r.typowner) AND NOT starts_with(pg_get_userbyid(a.grantee), 'SYS$') LOOP
        EXECUTE format('GRANT USAGE ON TYPE %s TO %I', r.oid::regtype, pg_get_userbyid(g.grantee));
      END LOOP;
    END LOOP;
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
