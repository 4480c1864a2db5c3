-- Object privileges on the objects the server has no object for:
-- directories (READ, WRITE, EXECUTE; GRANT ... ON DIRECTORY d) and queues
-- (ENQUEUE, DEQUEUE; DBMS_AQADM.GRANT_QUEUE_PRIVILEGE). Installed before
-- catalog_dictionary.sql, whose views read them.
SET client_min_messages = warning;
SET ROLE "SYS";
SET search_path = pg_catalog, public;

-- A grantee is kept by its role's oid (0 for PUBLIC): a user dropped and
-- made again under the same name holds none of the old grants.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_named_privs (
  kind text NOT NULL,                   -- DIRECTORY, QUEUE
  owner name NOT NULL,                  -- SYS for a directory
  object_name name NOT NULL,
  grantee oid NOT NULL,
  grantor name NOT NULL,
  privilege text NOT NULL,
  grantable boolean NOT NULL DEFAULT false,
  PRIMARY KEY (kind, owner, object_name, grantee, privilege)
);
-- A user reads the rows ALL_TAB_PRIVS shows it: those it made or received
-- (also through PUBLIC or a role) and those on its objects; a DBA all. The
-- functions below that check or change grants act as SYS and see every row.
REVOKE ALL ON "SYS".sandbox_named_privs FROM PUBLIC;
GRANT SELECT ON "SYS".sandbox_named_privs TO PUBLIC;
ALTER TABLE "SYS".sandbox_named_privs ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS read_seen ON "SYS".sandbox_named_privs;
CREATE POLICY read_seen ON "SYS".sandbox_named_privs FOR SELECT
  USING (grantee = 0 OR current_user IN (owner, grantor) OR pg_has_role(current_user, grantee, 'MEMBER')
         OR "SYS".is_dba());

-- The grants that reach the session's user: its own, PUBLIC's and its roles'.
CREATE OR REPLACE FUNCTION "SYS".named_privilege_held(p_kind text, p_owner text, p_name text,
                                                       p_privilege text DEFAULT NULL,
                                                       p_grantable boolean DEFAULT false) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM "SYS".sandbox_named_privs p
                  WHERE p.kind = p_kind AND p.owner = p_owner AND p.object_name = p_name
                    AND (p_privilege IS NULL OR p.privilege = p_privilege) AND (p.grantable OR NOT p_grantable)
                    AND (p.grantee = 0 OR pg_has_role(session_user, p.grantee, 'MEMBER')))
$$;

-- The grants as the *_TAB_PRIVS views list them, those the caller may see.
CREATE OR REPLACE FUNCTION "SYS".named_privileges() RETURNS TABLE (grantee text, owner text, table_name text,
                                                                   grantor text, privilege text, grantable text)
LANGUAGE sql STABLE SECURITY INVOKER SET search_path = pg_catalog AS $$
  SELECT CASE WHEN p.grantee = 0 THEN 'PUBLIC' ELSE r.rolname::text END, p.owner::text, p.object_name::text,
         p.grantor::text, p.privilege, CASE WHEN p.grantable THEN 'YES' ELSE 'NO' END
    FROM "SYS".sandbox_named_privs p LEFT JOIN pg_roles r ON r.oid = p.grantee
   WHERE p.grantee = 0 OR r.oid IS NOT NULL
$$;

-- GRANT / REVOKE of `privs` on one such object to or from `grantees`. The
-- caller has checked that the object exists and expanded ALL (`p_all`:
-- REVOKE ALL takes what there is of them). A grantor needs the object (its
-- owner), DBA or the grant option.
CREATE OR REPLACE FUNCTION "SYS".named_object_grant(p_grant boolean, p_kind text, p_owner text, p_name text,
                                                     privs text[], grantees text[], p_grantable boolean,
                                                     p_all boolean DEFAULT false)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  g text;
  priv text;
  role_oid oid;
  n int;
  taken int;
BEGIN
  FOREACH priv IN ARRAY privs LOOP
    IF p_owner <> session_user AND NOT "SYS".is_dba()
       AND NOT "SYS".named_privilege_held(p_kind, p_owner, p_name, priv, true) THEN
      PERFORM "SYS".ora_error(1031, 'insufficient privileges');
    END IF;
  END LOOP;
  FOREACH g IN ARRAY grantees LOOP
    IF g = 'PUBLIC' THEN
      role_oid := 0;
    ELSE
      SELECT r.oid INTO role_oid FROM pg_roles r WHERE r.rolname = g
         AND ("SYS".is_oracle_user(g) OR g IN ('SYS', 'SYSTEM')
              OR EXISTS (SELECT FROM "SYS"."DBA_ROLES" x WHERE x."ROLE" = g));
      IF role_oid IS NULL THEN
        PERFORM "SYS".ora_error(1917, format('user or role ''%s'' does not exist', g));
      END IF;
    END IF;
    taken := 0;
    FOREACH priv IN ARRAY privs LOOP
      IF p_grant THEN
        INSERT INTO "SYS".sandbox_named_privs (kind, owner, object_name, grantee, grantor, privilege, grantable)
          VALUES (p_kind, p_owner, p_name, role_oid, session_user, priv, p_grantable)
          ON CONFLICT (kind, owner, object_name, grantee, privilege)
          DO UPDATE SET grantable = "SYS".sandbox_named_privs.grantable OR excluded.grantable;
      ELSE
        -- A DBA revokes whoever granted; others what they granted.
        DELETE FROM "SYS".sandbox_named_privs p
         WHERE p.kind = p_kind AND p.owner = p_owner AND p.object_name = p_name AND p.grantee = role_oid
           AND p.privilege = priv AND (p.grantor = session_user OR "SYS".is_dba());
        GET DIAGNOSTICS n = ROW_COUNT;
        taken := taken + n;
        IF n = 0 AND NOT p_all THEN
          PERFORM "SYS".ora_error(1927, 'cannot REVOKE privileges you did not grant');
        END IF;
      END IF;
    END LOOP;
    IF NOT p_grant AND taken = 0 THEN
      PERFORM "SYS".ora_error(1927, 'cannot REVOKE privileges you did not grant');
    END IF;
  END LOOP;
END $$;

-- GRANT / REVOKE ... ON DIRECTORY d.
CREATE OR REPLACE FUNCTION "SYS".directory_grant(p_grant boolean, dir text, privs text[], grantees text[],
                                                  p_grantable boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  expanded text[] := '{}';
  priv text;
BEGIN
  -- Oracle does not tell a directory the user may not see from a missing one.
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_directories d WHERE d.directory_name = dir)
     OR NOT ("SYS".is_dba() OR "SYS".named_privilege_held('DIRECTORY', 'SYS', dir)) THEN
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  FOREACH priv IN ARRAY privs LOOP
    IF priv IN ('ALL', 'ALL PRIVILEGES') THEN
      expanded := expanded || ARRAY['READ', 'WRITE', 'EXECUTE'];
    ELSIF priv IN ('READ', 'WRITE', 'EXECUTE') THEN
      expanded := expanded || priv;
    ELSE
      PERFORM "SYS".ora_error(22928, 'invalid privilege on directories');
    END IF;
  END LOOP;
  PERFORM "SYS".named_object_grant(p_grant, 'DIRECTORY', 'SYS', dir,
                                   ARRAY(SELECT DISTINCT x FROM unnest(expanded) AS x), grantees, p_grantable,
                                   privs && ARRAY['ALL', 'ALL PRIVILEGES']);
END $$;
REVOKE ALL ON FUNCTION "SYS".named_object_grant(boolean, text, text, text, text[], text[], boolean, boolean)
  FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".directory_grant(boolean, text, text[], text[], boolean),
  "SYS".named_privilege_held(text, text, text, text, boolean), "SYS".named_privileges() TO PUBLIC;

-- A dropped directory takes its grants with it.
CREATE OR REPLACE FUNCTION "SYS".forget_directory_grants() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_named_privs p WHERE p.kind = 'DIRECTORY' AND p.object_name = old.directory_name;
  RETURN old;
END $$;
DROP TRIGGER IF EXISTS sandbox_forget_directory_grants ON "SYS".sandbox_directories;
CREATE TRIGGER sandbox_forget_directory_grants AFTER DELETE ON "SYS".sandbox_directories
  FOR EACH ROW EXECUTE FUNCTION "SYS".forget_directory_grants();

RESET ROLE;
