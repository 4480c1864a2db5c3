-- Partition names. Oracle's partition and subpartition names are unique
-- within their table only; each is a server table, whose name is unique
-- within the schema. A partition's server table takes the Oracle name when
-- the schema has no relation of that name yet, another name otherwise; the
-- Oracle name is kept here either way, and the catalog views and the
-- partition-extended names (t PARTITION (p)) go by it. Installed before
-- catalog_dictionary.sql, whose views read it.
SET client_min_messages = warning;
SET ROLE "SYS";
SET search_path = pg_catalog, public;

CREATE TABLE IF NOT EXISTS "SYS".sandbox_partition_names (
  part oid PRIMARY KEY,                 -- the partition's server table
  owner name NOT NULL DEFAULT current_user,
  name name NOT NULL                    -- its Oracle name
);
-- Oracle lists a table's partitions in creation order, but the two halves
-- of a split partition take its place (PARTITION_POSITION): once a table's
-- partitions were placed so (partition_ddl.sql), each has its place here.
ALTER TABLE "SYS".sandbox_partition_names ADD COLUMN IF NOT EXISTS pos int;
ALTER TABLE "SYS".sandbox_partition_names ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS read_all ON "SYS".sandbox_partition_names;
DROP POLICY IF EXISTS write_own ON "SYS".sandbox_partition_names;
CREATE POLICY read_all ON "SYS".sandbox_partition_names FOR SELECT USING (true);
CREATE POLICY write_own ON "SYS".sandbox_partition_names USING (owner = current_user OR "SYS".is_dba())
  WITH CHECK (owner = current_user OR "SYS".is_dba());
GRANT SELECT, INSERT, UPDATE, DELETE ON "SYS".sandbox_partition_names TO PUBLIC;

-- The server name for a new partition `name` in schema `own`.
CREATE OR REPLACE FUNCTION "SYS".ora_partition_relname(own text, name text) RETURNS text
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                                WHERE n.nspname = own AND c.relname = name)
              THEN name
              ELSE left(name, 40) || '$' || nextval('"SYS".sandbox_partition_seq') END
$$;

-- The Oracle name of a partition's server table.
CREATE OR REPLACE FUNCTION "SYS".ora_partition_name(part oid, relname name) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT p.name FROM "SYS".sandbox_partition_names p WHERE p.part = $1), $2)::text
$$;

-- The server table of partition (or, `sub`, subpartition) `part` of the
-- table the server name `tab` reaches ("T", "OWNER"."T"), as server SQL;
-- NULL when there is none.
-- (The caller's search path finds `tab`, as it would in the statement.)
CREATE OR REPLACE FUNCTION "SYS".ora_partition_relation(tab text, part text, sub boolean) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.format('%I.%I', n.nspname, c.relname)
    FROM pg_catalog.pg_partition_tree(pg_catalog.to_regclass(tab)) t
    JOIN pg_catalog.pg_class c ON c.oid = t.relid
    JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
   WHERE t.level = CASE WHEN sub THEN 2 ELSE 1 END AND "SYS".ora_partition_name(c.oid, c.relname) = part
   LIMIT 1
$$;
GRANT EXECUTE ON FUNCTION "SYS".ora_partition_relname(text, text), "SYS".ora_partition_name(oid, name),
  "SYS".ora_partition_relation(text, text, boolean) TO PUBLIC;

-- A dropped partition's name goes with it.
CREATE OR REPLACE FUNCTION "SYS".forget_partition_names() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_partition_names p USING pg_event_trigger_dropped_objects() d
   WHERE d.classid = 'pg_class'::regclass AND d.objsubid = 0 AND p.part = d.objid;
END $$;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_forget_partition_names;
CREATE EVENT TRIGGER sandbox_forget_partition_names ON sql_drop
  EXECUTE FUNCTION "SYS".forget_partition_names();
