-- Drops the users earlier test runs created: every Oracle user but the
-- accounts the sandbox ships with.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
DO $$
DECLARE
  u text;
BEGIN
  FOR u IN SELECT username FROM "SYS".sandbox_users
            WHERE username NOT IN ('SYS', 'SYSTEM', 'SCOTT') LOOP
    PERFORM "SYS".drop_user(u, true);
  END LOOP;
  UPDATE "SYS".sandbox_users SET expired = false WHERE username IN ('SYSTEM', 'SCOTT');
END $$;
