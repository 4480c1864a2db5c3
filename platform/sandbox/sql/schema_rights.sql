-- Rights in other users' schemas. A DBA drops another user's table into
-- that user's recycle bin (DROP ANY TABLE), makes an index-organized table
-- there and brings a dropped one back: the rows it writes for that user's
-- objects carry that user as owner.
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
