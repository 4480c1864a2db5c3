-- CREATE OR REPLACE TRIGGER that names another table than the trigger's
-- earlier form moves the trigger there, as Oracle does: the server's
-- triggers of that earlier form (its own, a compound trigger's sections,
-- the helpers of an AFTER row trigger and FOLLOWS copies, all running the
-- unit's function) go from every other table.
SET ROLE "SYS";

-- Before trigger function p_fn ('"OWNER"."NAME$TRG"()') goes on p_table.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_moved(p_fn text, p_table text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  fn regprocedure := pg_catalog.to_regprocedure(p_fn);
  rel regclass := pg_catalog.to_regclass(p_table);
  g record;
BEGIN
  IF fn IS NULL THEN
    RETURN;
  END IF;
  -- (the copies on a partitioned table's partitions are no other tables':
  -- they go with the table's own)
  FOR g IN SELECT t.tgname, t.tgrelid FROM pg_catalog.pg_trigger t
            WHERE t.tgfoid = fn AND t.tgrelid IS DISTINCT FROM rel AND t.tgparentid = 0 LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('DROP TRIGGER %I ON %s', g.tgname, g.tgrelid::regclass));
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_moved(text, text) TO PUBLIC;

RESET ROLE;
