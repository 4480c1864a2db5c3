-- A block EXECUTE IMMEDIATE runs, written as a literal in a statement with
-- handlers: whether it may commit decides whether it runs outside the
-- statement's guard (the server commits in no subtransaction). The block
-- is made as its run makes it (once per session and text); one that does
-- not compile, or has placeholders (their types come with the USING
-- values), runs in the guard, where its error reaches the handlers.
SET client_min_messages = warning;
RESET ROLE;

CREATE OR REPLACE FUNCTION "SYS".plsql$block_may_commit(statement text) RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  run text;
BEGIN
  run := "SYS"."PLSQL$BLOCK"(statement, NULL);
  RETURN "SYS".plsql$may_commit_unit(pg_catalog.substring(run, '^CALL (pg_temp\."[^"]+")'));
EXCEPTION WHEN OTHERS THEN
  RETURN false;
END $$;
ALTER FUNCTION "SYS".plsql$block_may_commit(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$block_may_commit(text) TO PUBLIC;
