-- Constraints created without a name get Oracle's kind of generated name
-- (SYS_C00010001) as they are made, so errors (ORA-00001, ORA-02290,
-- ORA-02291, ...), the catalog and a primary key's index all show it; the
-- server would call them t_pkey, t_c_key, t_c_check, t_c_fkey.
SET ROLE "SYS";
CREATE SEQUENCE IF NOT EXISTS "SYS".sandbox_constraint_names START 10001;
GRANT USAGE ON SEQUENCE "SYS".sandbox_constraint_names TO PUBLIC;

-- Runs as whoever made the DDL, who owns the table (the server lets no one
-- else add its constraints). Renaming is an ALTER TABLE too, which must not
-- start a second round of renames while this one walks its list.
CREATE OR REPLACE FUNCTION "SYS".name_generated_constraints() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  c record;
  oracle_name text;
BEGIN
  IF current_setting('sandbox.naming_constraints', true) = 'on' THEN
    RETURN;
  END IF;
  PERFORM set_config('sandbox.naming_constraints', 'on', true);
  FOR c IN
    SELECT DISTINCT k.conrelid, k.conname, k.contype, k.conindid, r.reloftype <> 0 AS typed
      FROM pg_event_trigger_ddl_commands() d
      JOIN pg_constraint k
        ON k.conrelid = CASE WHEN d.classid = 'pg_constraint'::regclass
                             THEN (SELECT x.conrelid FROM pg_constraint x WHERE x.oid = d.objid)
                             ELSE d.objid END
      JOIN pg_class r ON r.oid = k.conrelid
      JOIN pg_namespace n ON n.oid = r.relnamespace
     WHERE d.classid IN ('pg_class'::regclass, 'pg_constraint'::regclass)
       AND k.contype IN ('p', 'u', 'c', 'f')
       AND n.nspname NOT IN ('SYS', 'oracle', 'public', 'information_schema') AND n.nspname !~ '^pg_'
       -- The server's own names: the table's name, the columns', a kind in lower case.
       AND starts_with(k.conname, left(r.relname, 16))
       AND k.conname ~ '_(pkey|key|check|fkey)[0-9]*$'
  LOOP
    oracle_name := 'SYS_C' || lpad(nextval('"SYS".sandbox_constraint_names')::text, 8, '0');
    IF NOT c.typed THEN
      EXECUTE format('ALTER TABLE %s RENAME CONSTRAINT %I TO %I', c.conrelid::regclass, c.conname, oracle_name);
    ELSIF c.contype IN ('p', 'u') THEN
      -- An object table (a typed table) renames no constraint of its own;
      -- its key's index takes the constraint's name along.
      EXECUTE format('ALTER INDEX %s RENAME TO %I', c.conindid::regclass, oracle_name);
    ELSE
      EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I, ADD CONSTRAINT %I %s', c.conrelid::regclass, c.conname,
                     oracle_name, (SELECT pg_get_constraintdef(k.oid) FROM pg_constraint k
                                    WHERE k.conrelid = c.conrelid AND k.conname = c.conname));
    END IF;
    -- what the sandbox keeps of it (check_constraints.sql) goes along
    UPDATE "SYS".sandbox_constraint_states s SET name = oracle_name WHERE s.tab = c.conrelid AND s.name = c.conname;
  END LOOP;
  PERFORM set_config('sandbox.naming_constraints', 'off', true);
EXCEPTION WHEN OTHERS THEN
  PERFORM set_config('sandbox.naming_constraints', 'off', true);
  RAISE;
END $$;
RESET ROLE;

DROP EVENT TRIGGER IF EXISTS sandbox_constraint_names;
CREATE EVENT TRIGGER sandbox_constraint_names ON ddl_command_end WHEN TAG IN ('CREATE TABLE', 'ALTER TABLE')
  EXECUTE FUNCTION "SYS".name_generated_constraints();
