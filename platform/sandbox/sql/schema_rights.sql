-- Rights in other users' schemas. A DBA drops another user's table into
-- that user's recycle bin (DROP ANY TABLE), makes an index-organized table
-- there and brings a dropped one back: the rows it writes for that user's
-- objects carry that user as owner. ANY privileges granted on their own
-- are kept as memberships the server module asks about.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['sandbox_kinds', 'sandbox_recyclebin'] LOOP
    EXECUTE format('DROP POLICY IF EXISTS write_own ON "SYS".%I', t);
    -- Only outside a unit running for another user: there the DBA's role
    -- counts for nothing, as the server module lends no right there either.
    EXECUTE format('CREATE POLICY write_own ON "SYS".%I USING (owner = current_user OR '
                   '(current_user = session_user AND "SYS".is_dba())) '
                   'WITH CHECK (owner = current_user OR (current_user = session_user AND "SYS".is_dba()))', t);
  END LOOP;
END $$;
RESET ROLE;

-- An ANY privilege the server module lends when granted on its own
-- (../ora_translate/any_privileges.c) is a membership of the role
-- "SYS$<privilege>", which grants nothing of itself; GRANT and REVOKE keep
-- it in step with sandbox_sys_privs. (PUBLIC can be no role's member: a
-- grant to PUBLIC stays listed only.)
DO $$
DECLARE
  p text;
BEGIN
  FOREACH p IN ARRAY ARRAY['CREATE ANY TABLE', 'SELECT ANY TABLE', 'INSERT ANY TABLE', 'UPDATE ANY TABLE',
                           'DELETE ANY TABLE'] LOOP
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYS$' || p) THEN
      EXECUTE format('CREATE ROLE %I NOLOGIN', 'SYS$' || p);
    END IF;
  END LOOP;
END $$;

SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".sys_priv_membership() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  g text := CASE WHEN TG_OP = 'DELETE' THEN OLD.grantee ELSE NEW.grantee END;
  marker text := 'SYS$' || CASE WHEN TG_OP = 'DELETE' THEN OLD.privilege ELSE NEW.privilege END;
BEGIN
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = marker)
     AND EXISTS (SELECT FROM pg_roles WHERE rolname = g AND NOT rolsuper) THEN
    EXECUTE format(CASE WHEN TG_OP = 'DELETE' THEN 'REVOKE %I FROM %I' ELSE 'GRANT %I TO %I' END, marker, g);
  END IF;
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS sys_priv_membership ON "SYS".sandbox_sys_privs;
CREATE TRIGGER sys_priv_membership AFTER INSERT OR DELETE ON "SYS".sandbox_sys_privs
  FOR EACH ROW EXECUTE FUNCTION "SYS".sys_priv_membership();
-- Grants made before.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT p.grantee, p.privilege FROM "SYS".sandbox_sys_privs p
            JOIN pg_roles m ON m.rolname = 'SYS$' || p.privilege
            JOIN pg_roles g ON g.rolname = p.grantee AND NOT g.rolsuper LOOP
    EXECUTE format('GRANT %I TO %I', 'SYS$' || r.privilege, r.grantee);
  END LOOP;
END $$;
RESET ROLE;
