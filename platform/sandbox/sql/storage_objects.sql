-- Segment attributes Oracle keeps for a table and its LOB columns that the
-- server has no place for: tablespace, PCTFREE, PCTUSED, INITRANS, MAXTRANS,
-- the STORAGE clause, LOGGING, CACHE, PARALLEL, MONITORING, and each LOB's
-- segment name, tablespace, CHUNK, PCTVERSION, CACHE and in-row storage.
-- The translator takes them out of CREATE TABLE and ALTER TABLE into a
-- comment (/*sandbox-storage:<hex of JSON>*/) that an event trigger reads;
-- an ALTER TABLE of nothing else calls ora_alter_storage. The catalog views
-- (TABLES$ in catalog.sql, LOBS$ and SEGMENTS$ in catalog_storage.sql) read
-- them back, with Oracle's defaults for what was never given.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Keys as in the catalog views, in lower case (pct_free, initial, ...);
-- "lobs" maps a column name to its own keys.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_storage (
  obj oid PRIMARY KEY,
  details jsonb NOT NULL DEFAULT '{}'
);
GRANT SELECT ON "SYS".sandbox_storage TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_tablespace_exists(ts text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT ts IN ('SYSTEM', 'SYSAUX', 'UNDOTBS1', 'TEMP', 'USERS')
$$;

-- Oracle's checks of the values a statement gives; raises its error.
CREATE OR REPLACE FUNCTION "SYS".ora_check_storage(d jsonb, old jsonb) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  ts text;
  free numeric := coalesce(d->>'pct_free', old->>'pct_free', '10')::numeric;
  used numeric := coalesce(d->>'pct_used', old->>'pct_used', '40')::numeric;
BEGIN
  FOR ts IN SELECT d->>'tablespace' UNION ALL SELECT l.value->>'tablespace' FROM jsonb_each(coalesce(d->'lobs', '{}')) l LOOP
    IF ts IS NOT NULL AND NOT "SYS".ora_tablespace_exists(ts) THEN
      PERFORM "SYS".ora_error(959, format('tablespace ''%s'' does not exist', ts));
    END IF;
  END LOOP;
  IF free > 99 OR used < 1 OR used > 99 THEN
    PERFORM "SYS".ora_error(2211, 'invalid value for PCTFREE or PCTUSED');
  END IF;
  IF free + used > 100 THEN
    PERFORM "SYS".ora_error(4000, 'the sum of PCTUSED and PCTFREE cannot exceed 100');
  END IF;
  IF (d->>'ini_trans')::numeric NOT BETWEEN 1 AND 255 THEN
    PERFORM "SYS".ora_error(2207, 'invalid INITRANS option value');
  END IF;
  IF (d->>'max_trans')::numeric NOT BETWEEN 1 AND 255 THEN
    PERFORM "SYS".ora_error(2209, 'invalid MAXTRANS option value');
  END IF;
  IF (d->>'min_extents')::numeric < 1 OR (d->>'max_extents')::numeric < 1 THEN
    PERFORM "SYS".ora_error(2226, 'invalid MAXEXTENTS value (max allowed: 2147483645)');
  END IF;
  IF EXISTS (SELECT FROM jsonb_each(coalesce(d->'lobs', '{}')) l
              WHERE (l.value->>'pctversion')::numeric > 100) THEN
    PERFORM "SYS".ora_error(22853, 'invalid LOB storage option specification');
  END IF;
END $$;

-- Merges `d` into what is kept for the table: given keys replace, LOB
-- columns merge key by key. Only who may alter the table writes.
CREATE OR REPLACE FUNCTION "SYS".ora_keep_storage(rel oid, d jsonb) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  owner_oid oid;
  old jsonb;
  lobs jsonb;
  col text;
  v jsonb;
BEGIN
  SELECT c.relowner INTO owner_oid FROM pg_class c WHERE c.oid = rel;
  IF owner_oid IS NULL THEN
    RETURN;
  END IF;
  IF NOT pg_has_role(session_user, owner_oid, 'USAGE') AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  SELECT s.details INTO old FROM "SYS".sandbox_storage s WHERE s.obj = rel;
  old := coalesce(old, '{}');
  PERFORM "SYS".ora_check_storage(d, old);
  lobs := coalesce(old->'lobs', '{}');
  FOR col, v IN SELECT * FROM jsonb_each(coalesce(d->'lobs', '{}')) LOOP
    lobs := jsonb_set(lobs, ARRAY[col], coalesce(lobs->col, '{}') || v);
  END LOOP;
  INSERT INTO "SYS".sandbox_storage (obj, details)
    VALUES (rel, (old || (d - 'lobs')) || jsonb_build_object('lobs', lobs))
    ON CONFLICT (obj) DO UPDATE SET details = excluded.details;
END $$;

-- ALTER TABLE [o.]t with storage clauses only.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_storage(p_owner text, p_name text, d jsonb,
                                                    p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel oid;
BEGIN
  SELECT c.oid INTO rel FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = coalesce(p_owner, p_schema) AND c.relname = p_name AND c.relkind IN ('r', 'p')
     AND NOT c.relispartition AND has_table_privilege(c.oid, 'SELECT,INSERT,UPDATE,DELETE');
  IF rel IS NULL THEN
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  PERFORM "SYS".ora_keep_storage(rel, d);
END $$;

-- Reads the storage comment of CREATE TABLE and ALTER TABLE.
CREATE OR REPLACE FUNCTION "SYS".remember_storage() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  hex text := substring(current_query() FROM '/\*sandbox-storage:([0-9a-f]*)\*/');
  d jsonb;
  rel oid;
BEGIN
  IF hex IS NULL THEN
    RETURN;
  END IF;
  d := convert_from(decode(hex, 'hex'), 'UTF8')::jsonb;
  FOR rel IN SELECT DISTINCT c.objid FROM pg_event_trigger_ddl_commands() c
               JOIN pg_class k ON k.oid = c.objid JOIN pg_namespace n ON n.oid = k.relnamespace
              WHERE c.command_tag IN ('CREATE TABLE', 'ALTER TABLE') AND k.relkind IN ('r', 'p')
                AND NOT k.relispartition AND k.relname = d->>'name'
                AND (d->>'owner' IS NULL OR n.nspname = d->>'owner') LOOP
    PERFORM "SYS".ora_keep_storage(rel, d - 'name' - 'owner');
  END LOOP;
END $$;

-- A dropped table's row goes with it.
CREATE OR REPLACE FUNCTION "SYS".forget_storage() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_storage s
   WHERE s.obj IN (SELECT o.objid FROM pg_event_trigger_dropped_objects() o WHERE o.object_type = 'table');
  -- So is a dropped LOB column's, or a new column of that name would get it.
  UPDATE "SYS".sandbox_storage s SET details = jsonb_set(s.details, '{lobs}', (s.details->'lobs') - o.address_names[3])
    FROM pg_event_trigger_dropped_objects() o
   WHERE o.object_type = 'table column' AND s.obj = o.objid AND s.details ? 'lobs';
END $$;

DROP EVENT TRIGGER IF EXISTS sandbox_storage;
DROP EVENT TRIGGER IF EXISTS sandbox_forget_storage;
RESET ROLE;
CREATE EVENT TRIGGER sandbox_storage ON ddl_command_end WHEN TAG IN ('CREATE TABLE', 'ALTER TABLE')
  EXECUTE FUNCTION "SYS".remember_storage();
CREATE EVENT TRIGGER sandbox_forget_storage ON sql_drop EXECUTE FUNCTION "SYS".forget_storage();
SET ROLE "SYS";

RESET ROLE;
