-- When each object was created and last changed by DDL, which the server
-- does not record. Event triggers keep one row per object (relations,
-- routines, types, triggers), keyed by its oid, so the dictionary reads the
-- times with one index look-up per object. Objects made before these
-- triggers existed have no row and show their schema's creation time.
-- Installed before catalog.sql, whose views read the table.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_object_times (
  obj oid PRIMARY KEY,
  created timestamp(0),                 -- NULL: made before the row was kept
  last_ddl timestamp(0) NOT NULL,
  spec_time timestamp(0) NOT NULL       -- the specification's last change
);
GRANT SELECT ON "SYS".sandbox_object_times TO PUBLIC;
-- An index's table and name: an index the server makes anew in place of
-- another (ALTER TABLE giving a column a new type) is the same index to Oracle.
ALTER TABLE "SYS".sandbox_object_times ADD COLUMN IF NOT EXISTS index_rel oid,
  ADD COLUMN IF NOT EXISTS index_name text;

-- Definer's rights: users may not write the times themselves. A CREATE
-- that replaces an object (CREATE OR REPLACE VIEW or TYPE) keeps its
-- creation time, as Oracle does.
CREATE OR REPLACE FUNCTION "SYS".note_object_ddl() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  -- the statement's moment in whole seconds, as SYSDATE has it
  moment timestamp(0) := statement_timestamp()::timestamp(0);
  -- set by ora_view_make_way when it drops a view to make it anew
  replaced text := nullif(current_setting('sandbox.replaced_view_created', true), '');
  -- set by CREATE OR REPLACE TYPE before it drops the type it makes anew
  replaced_type text := nullif(current_setting('sandbox.replaced_type_created', true), '');
  ix record;
BEGIN
  IF replaced IS NOT NULL THEN
    IF NOT EXISTS (SELECT FROM pg_event_trigger_ddl_commands() c WHERE c.command_tag = 'CREATE VIEW') THEN
      replaced := NULL;  -- the DROP before it
    ELSE
      PERFORM set_config('sandbox.replaced_view_created', '', true);
    END IF;
  END IF;
  IF replaced_type IS NOT NULL THEN
    IF NOT EXISTS (SELECT FROM pg_event_trigger_ddl_commands() c
                    WHERE c.command_tag IN ('CREATE TYPE', 'CREATE DOMAIN')) THEN
      replaced_type := NULL;  -- the DROP before it
    ELSE
      PERFORM set_config('sandbox.replaced_type_created', '', true);
    END IF;
  END IF;
  INSERT INTO "SYS".sandbox_object_times AS t (obj, created, last_ddl, spec_time)
  SELECT c.objid, CASE WHEN bool_or(c.command_tag = 'CREATE VIEW') AND replaced IS NOT NULL THEN replaced::timestamp(0)
                       WHEN bool_or(c.command_tag IN ('CREATE TYPE', 'CREATE DOMAIN')) AND replaced_type IS NOT NULL
                         THEN replaced_type::timestamp(0)
                       WHEN bool_or(c.command_tag LIKE 'CREATE %') THEN moment END, moment, moment
    FROM pg_event_trigger_ddl_commands() c
   WHERE c.classid IN ('pg_class'::regclass, 'pg_proc'::regclass, 'pg_type'::regclass, 'pg_trigger'::regclass)
     AND c.objid <> 0 AND c.schema_name IS DISTINCT FROM 'pg_temp'
   GROUP BY c.objid
  ON CONFLICT (obj) DO UPDATE SET last_ddl = excluded.last_ddl, spec_time = excluded.spec_time,
    -- DDL that the server runs on a new object before its CREATE ends (an
    -- external table's or a temporary table's own set-up, run by other
    -- event triggers) came first and knew of no creation: the CREATE's
    -- moment is the object's.
    created = CASE WHEN t.created IS NULL AND t.last_ddl = excluded.last_ddl THEN excluded.created
                   ELSE t.created END;
  -- The indexes of the relations the statement named. One it made on its
  -- way (the key ALTER TABLE adds, one ENABLE makes again), which the server
  -- reports under its table alone, is made now; one it made anew in place
  -- of an old one keeps the old one's times.
  FOR ix IN
    SELECT DISTINCT x.indexrelid AS obj, x.indrelid AS rel, i.relname::text AS name,
           age(i.xmin) <= 0 AS made_now  -- by this transaction
      FROM pg_event_trigger_ddl_commands() c
      JOIN pg_index x ON x.indrelid = c.objid OR x.indexrelid = c.objid
      JOIN pg_class i ON i.oid = x.indexrelid
     WHERE c.classid = 'pg_class'::regclass AND c.objid <> 0 AND c.schema_name IS DISTINCT FROM 'pg_temp'
  LOOP
    UPDATE "SYS".sandbox_object_times t SET index_rel = ix.rel, index_name = ix.name WHERE t.obj = ix.obj;
    CONTINUE WHEN FOUND OR NOT ix.made_now;
    UPDATE "SYS".sandbox_object_times t SET obj = ix.obj
     WHERE t.obj = (SELECT o.obj FROM "SYS".sandbox_object_times o
                     WHERE o.index_rel = ix.rel AND o.index_name = ix.name
                       AND NOT EXISTS (SELECT FROM pg_class g WHERE g.oid = o.obj)
                     ORDER BY o.created LIMIT 1);
    CONTINUE WHEN FOUND;
    INSERT INTO "SYS".sandbox_object_times (obj, created, last_ddl, spec_time, index_rel, index_name)
    VALUES (ix.obj, moment, moment, moment, ix.rel, ix.name);
  END LOOP;
END $$;

-- A dropped column is reported under its table's oid (objsubid its number):
-- the table stays, and so do its times. (ADD COLUMN drops one too: the row
-- identity moves to the end, structure.sql.)
CREATE OR REPLACE FUNCTION "SYS".forget_object_times() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_object_times t USING pg_event_trigger_dropped_objects() d
   WHERE t.obj = d.objid AND d.objsubid = 0
     AND d.classid IN ('pg_class'::regclass, 'pg_proc'::regclass, 'pg_type'::regclass, 'pg_trigger'::regclass);
END $$;
REVOKE EXECUTE ON FUNCTION "SYS".note_object_ddl(), "SYS".forget_object_times() FROM PUBLIC;

-- DDL the sandbox carries out without the server's (an external table's
-- location, an index-organized table's options) changes its object all
-- the same: its owner's statement moves LAST_DDL_TIME.
CREATE OR REPLACE FUNCTION "SYS".note_object_altered(p_obj oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  moment timestamp(0) := statement_timestamp()::timestamp(0);
BEGIN
  IF NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = p_obj AND pg_has_role(current_user, c.relowner, 'MEMBER')) THEN
    RETURN;
  END IF;
  INSERT INTO "SYS".sandbox_object_times AS t (obj, created, last_ddl, spec_time)
  VALUES (p_obj, NULL, moment, moment)
  ON CONFLICT (obj) DO UPDATE SET last_ddl = excluded.last_ddl, spec_time = excluded.spec_time;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".note_object_altered(oid) TO PUBLIC;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_object_times;
CREATE EVENT TRIGGER sandbox_object_times ON ddl_command_end EXECUTE FUNCTION "SYS".note_object_ddl();
DROP EVENT TRIGGER IF EXISTS sandbox_object_times_drop;
CREATE EVENT TRIGGER sandbox_object_times_drop ON sql_drop EXECUTE FUNCTION "SYS".forget_object_times();
SET ROLE "SYS";

-- Synonyms that are no view (of a procedure, function or package, of
-- nothing yet, public ones) have no server object: their row keeps their
-- times. A synonym made before these columns existed shows its schema's.
ALTER TABLE "SYS".sandbox_synonyms ADD COLUMN IF NOT EXISTS created timestamp(0),
  ADD COLUMN IF NOT EXISTS last_ddl timestamp(0);
ALTER TABLE "SYS".sandbox_synonyms ALTER COLUMN created SET DEFAULT statement_timestamp()::timestamp(0),
  ALTER COLUMN last_ddl SET DEFAULT statement_timestamp()::timestamp(0);
-- CREATE OR REPLACE of a synonym for another target changes it, not its
-- creation (a unit's routines following their unit change neither).
CREATE OR REPLACE FUNCTION "SYS".synonym_ddl_time() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF (NEW.table_owner, NEW.table_name, NEW.db_link) IS DISTINCT FROM (OLD.table_owner, OLD.table_name, OLD.db_link) THEN
    NEW.last_ddl := statement_timestamp()::timestamp(0);
  END IF;
  NEW.created := OLD.created;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS synonym_ddl_time ON "SYS".sandbox_synonyms;
CREATE TRIGGER synonym_ddl_time BEFORE UPDATE ON "SYS".sandbox_synonyms
  FOR EACH ROW EXECUTE FUNCTION "SYS".synonym_ddl_time();
