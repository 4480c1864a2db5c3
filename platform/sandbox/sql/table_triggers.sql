-- ALTER TABLE t ENABLE | DISABLE ALL TRIGGERS: each trigger of the table
-- is switched as ALTER TRIGGER would switch it.
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TABLE_TRIGGERS"(p_owner text, p_table text, p_enabled boolean)
  RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  own text := coalesce(NULLIF(p_owner, ''), pg_catalog.current_schema());
  trg record;
  part record;
BEGIN
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = own AND c.relname = p_table AND c.relkind IN ('r', 'p', 'v', 'f')) THEN
    PERFORM "SYS".plsql$fail(942, 'table or view does not exist');
  END IF;
  FOR trg IN SELECT t."OWNER" AS owner, t."TRIGGER_NAME" AS name FROM "SYS"."ALL_TRIGGERS" t
              WHERE t."TABLE_OWNER" = own AND t."TABLE_NAME" = p_table LOOP
    IF "SYS".plsql$may_create(trg.owner) THEN
      PERFORM "SYS"."PLSQL$ENABLE_TRIGGER"(trg.owner, trg.name, p_enabled);
      CONTINUE;
    END IF;
    -- Another user's trigger on the table: the table's owner switches the
    -- table's triggers that run its function.
    PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', 'on', true);
    FOR part IN SELECT g.tgname, g.tgrelid FROM pg_catalog.pg_trigger g
                 WHERE g.tgfoid = (SELECT t.tgfoid FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid
                                    JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                                   WHERE n.nspname = own AND c.relname = p_table AND t.tgname = trg.name)
                   AND g.tgrelid = (SELECT c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
                                     WHERE n.nspname = own AND c.relname = p_table) LOOP
      EXECUTE pg_catalog.format('ALTER TABLE %s %s TRIGGER %I', part.tgrelid::regclass,
                                CASE WHEN p_enabled THEN 'ENABLE' ELSE 'DISABLE' END, part.tgname);
    END LOOP;
    PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', '', true);
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$TABLE_TRIGGERS"(text, text, boolean) TO PUBLIC;

RESET ROLE;
