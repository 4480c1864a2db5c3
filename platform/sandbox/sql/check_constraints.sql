-- A check constraint's condition as the user wrote it, and its DEFERRABLE /
-- INITIALLY DEFERRED, which the server refuses on a check: the translator
-- takes both off CREATE TABLE and ALTER TABLE and appends them in a comment
-- (/*sandbox-checks:<hex of a JSON list>*/, one item per CHECK in the
-- statement's order: name, text, deferrable, deferred), which this trigger
-- keeps in sandbox_constraint_states. It fires before the trigger that gives
-- unnamed constraints Oracle's names (event triggers fire in name order), so
-- a new unnamed check still has the server's name (t_check, t_a_check1);
-- the renaming carries the row along. Runs as whoever made the DDL, who owns
-- the table.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".remember_check_texts() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  hex text := substring(current_query() FROM '/\*sandbox-checks:([0-9a-f]*)\*/');
  items jsonb;
  rel record;
  it record;
  cname name;
BEGIN
  -- The renaming's own ALTER TABLE statements come back here with the same
  -- statement text: their checks were matched already.
  IF hex IS NULL OR current_setting('sandbox.naming_constraints', true) = 'on' THEN
    RETURN;
  END IF;
  items := convert_from(decode(hex, 'hex'), 'UTF8')::jsonb;
  FOR rel IN SELECT DISTINCT r.oid, r.relname, n.nspname
               FROM pg_event_trigger_ddl_commands() d
               JOIN pg_class r ON r.oid = CASE WHEN d.classid = 'pg_constraint'::regclass
                                               THEN (SELECT x.conrelid FROM pg_constraint x WHERE x.oid = d.objid)
                                               ELSE d.objid END
               JOIN pg_namespace n ON n.oid = r.relnamespace
              WHERE d.classid IN ('pg_class'::regclass, 'pg_constraint'::regclass) AND r.relkind IN ('r', 'p') LOOP
    -- Unnamed checks pair with the constraints that still have the server's
    -- names, both in the order they were written (and created).
    FOR it IN
      WITH written AS (
        SELECT i.value AS v, i.value->>'name' AS name,
               row_number() OVER (PARTITION BY i.value ? 'name' ORDER BY i.n) AS k
          FROM jsonb_array_elements(items) WITH ORDINALITY AS i(value, n)),
      unnamed AS (
        SELECT k.conname, row_number() OVER (ORDER BY k.oid) AS k
          FROM pg_constraint k
         WHERE k.conrelid = rel.oid AND k.contype = 'c' AND starts_with(k.conname, left(rel.relname, 16))
           AND k.conname ~ '_check[0-9]*$')
      SELECT coalesce(w.name, u.conname) AS conname, w.v
        FROM written w LEFT JOIN unnamed u ON w.name IS NULL AND u.k = w.k
    LOOP
      SELECT k.conname INTO cname FROM pg_constraint k
       WHERE k.conrelid = rel.oid AND k.conname = it.conname AND k.contype = 'c';
      CONTINUE WHEN cname IS NULL;
      INSERT INTO "SYS".sandbox_constraint_states AS s (tab, name, owner, contype, enabled, search_condition,
                                                       is_deferrable, is_deferred)
      VALUES (rel.oid, cname, rel.nspname, 'c', true, it.v->>'text', (it.v->>'deferrable')::boolean,
              (it.v->>'deferred')::boolean)
      -- (ALTER TABLE ADD CONSTRAINT with states sets the flags itself)
      ON CONFLICT (tab, name) DO UPDATE SET search_condition = excluded.search_condition;
    END LOOP;
  END LOOP;
END $$;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_check_texts;
CREATE EVENT TRIGGER sandbox_check_texts ON ddl_command_end WHEN TAG IN ('CREATE TABLE', 'ALTER TABLE')
  EXECUTE FUNCTION "SYS".remember_check_texts();
SET ROLE "SYS";
