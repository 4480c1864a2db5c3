-- What Oracle keeps that PostgreSQL has no place for: the recycle bin,
-- clusters, index-organized and external tables, bitmap indexes, database
-- links, directories and libraries. Installed before catalog.sql, whose
-- views (and those of catalog_dictionary.sql) read these tables.
--
-- Tables and indexes of such kinds are real server tables; a row in
-- sandbox_kinds says what Oracle kind they are. The translator writes the
-- Oracle clauses the server does not know into a comment of the CREATE
-- statement (/*sandbox-kind:<hex of JSON>*/), which an event trigger reads.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Rows a user writes only for objects of their own schema: the statements
-- that fill them run with the user's rights.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_kinds (
  obj oid PRIMARY KEY,
  owner name NOT NULL DEFAULT current_user,
  kind text NOT NULL,          -- CLUSTER, CLUSTERED, IOT, EXTERNAL, BITMAP
  details jsonb NOT NULL DEFAULT '{}'
);

-- A dropped table, its partitions, indexes, constraints and triggers under
-- their BIN$ names. Rows are matched with the server catalog by oid, owner
-- and name, so a row whose object is gone (or was never the user's) shows
-- nothing.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_recyclebin (
  obj oid NOT NULL,
  kind text NOT NULL,          -- TABLE, TABLE PARTITION, INDEX, TRIGGER, CONSTRAINT
  owner name NOT NULL DEFAULT current_user,
  object_name name NOT NULL,
  original_name name NOT NULL,
  base_obj oid NOT NULL,
  droptime timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  dropscn bigint NOT NULL DEFAULT txid_current(),
  PRIMARY KEY (owner, object_name)
);

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['sandbox_kinds', 'sandbox_recyclebin'] LOOP
    EXECUTE format('ALTER TABLE "SYS".%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('DROP POLICY IF EXISTS read_all ON "SYS".%I', t);
    EXECUTE format('DROP POLICY IF EXISTS write_own ON "SYS".%I', t);
    EXECUTE format('CREATE POLICY read_all ON "SYS".%I FOR SELECT USING (true)', t);
    EXECUTE format('CREATE POLICY write_own ON "SYS".%I USING (owner = current_user) '
                   'WITH CHECK (owner = current_user)', t);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON "SYS".%I TO PUBLIC', t);
  END LOOP;
END $$;

-- Database links, directories and libraries: definitions only, written
-- through the functions below. A link's password is not kept: the sandbox
-- never connects through a link.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_db_links (
  owner name NOT NULL,
  db_link varchar(128) NOT NULL,
  username varchar(128),
  host varchar(2000),
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  PRIMARY KEY (owner, db_link)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_directories (
  directory_name name PRIMARY KEY,
  directory_path varchar(4000) NOT NULL,
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_libraries (
  owner name NOT NULL,
  library_name name NOT NULL,
  file_spec varchar(2000),
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  PRIMARY KEY (owner, library_name)
);
GRANT SELECT ON "SYS".sandbox_db_links, "SYS".sandbox_directories, "SYS".sandbox_libraries TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".ora_error(code int, message text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'ORA-%: %', lpad(code::text, 5, '0'), message USING ERRCODE = 'P0001';
END $$;

-- Oracle's recycle-bin name: BIN$, 24 characters of base64, $0.
CREATE OR REPLACE FUNCTION "SYS".ora_bin_name() RETURNS text
LANGUAGE sql VOLATILE AS $$
  SELECT 'BIN$' || encode(decode(md5(random()::text || clock_timestamp()::text), 'hex'), 'base64') || '$0'
$$;

-- The table owner.name that DROP, FLASHBACK and PURGE act on (a heap or
-- partitioned table, not a partition).
CREATE OR REPLACE FUNCTION "SYS".ora_table_oid(own text, tab text) RETURNS oid
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = own AND c.relname = tab AND c.relkind IN ('r', 'p') AND NOT c.relispartition
$$;

-- A constraint or index over the ROWID column belongs to the sandbox, not
-- to the user's table.
CREATE OR REPLACE FUNCTION "SYS".ora_on_rowid(rel oid, cols int2[]) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = rel AND a.attnum = ANY (cols)
                    AND a.atttypid = '"SYS"."ROWID"'::regtype)
$$;

-- The statement functions below take the caller's schema from a default
-- argument, which is evaluated before their own search_path applies.

-- DROP TABLE: into the recycle bin, unless PURGE is given or the table is
-- temporary or a cluster's key table. Runs with the caller's rights.
CREATE OR REPLACE FUNCTION "SYS".ora_drop_table(p_owner text, p_name text, p_cascade boolean, p_purge boolean,
                                                 p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  rel oid := "SYS".ora_table_oid(coalesce(p_owner, p_schema), p_name);
  bin text;
  newname text;
  r record;
  s record;
BEGIN
  -- The views on the table stay, INVALID until a table of its name is back.
  IF rel IS NOT NULL THEN
    PERFORM "SYS".ora_keep_views_of(rel, NULL);
  END IF;
  IF rel IS NULL OR p_purge OR (SELECT relpersistence = 't' FROM pg_class WHERE oid = rel)
     OR EXISTS (SELECT FROM "SYS".sandbox_kinds k WHERE k.obj = rel AND (k.kind = 'CLUSTER' OR k.details ? 'duration')) THEN
    -- Its triggers go with it; the routines of some take its rows.
    FOR r IN SELECT t."OWNER" AS owner, t."TRIGGER_NAME" AS name FROM "SYS"."ALL_TRIGGERS" t
              WHERE rel IS NOT NULL AND t."TABLE_OWNER" = own AND t."TABLE_NAME" = p_name LOOP
      IF "SYS".plsql$may_create(r.owner) THEN
        PERFORM "SYS"."PLSQL$DROP"(r.owner, r.name, 'TRIGGER');
      ELSE
        PERFORM "SYS".plsql$drop_table_trigger(rel, r.owner, r.name);
      END IF;
    END LOOP;
    EXECUTE format('DROP TABLE %I.%I%s', own, p_name, CASE WHEN p_cascade THEN ' CASCADE' ELSE '' END);
    RETURN;
  END IF;
  IF EXISTS (SELECT FROM pg_constraint k WHERE k.confrelid = rel AND k.conrelid <> rel AND k.contype = 'f') THEN
    IF NOT p_cascade THEN
      PERFORM "SYS".ora_error(2449, 'unique/primary keys in table referenced by foreign keys');
    END IF;
    -- CASCADE CONSTRAINTS drops the other tables' foreign keys; they do not go to the bin.
    FOR r IN SELECT k.conname, k.conrelid FROM pg_constraint k
              WHERE k.confrelid = rel AND k.conrelid <> rel AND k.contype = 'f' LOOP
      EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', r.conrelid::regclass, r.conname);
    END LOOP;
  END IF;
  -- Its own foreign keys to other tables are lost, as the bin keeps no
  -- references: a parent table can be dropped after its children.
  FOR r IN SELECT k.conname FROM pg_constraint k
            WHERE k.conrelid = rel AND k.confrelid <> rel AND k.contype = 'f' LOOP
    EXECUTE format('ALTER TABLE %I.%I DROP CONSTRAINT %I', own, p_name, r.conname);
  END LOOP;
  bin := "SYS".ora_bin_name();
  INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
    VALUES (rel, 'TABLE', own, bin, p_name, rel);
  EXECUTE format('ALTER TABLE %I.%I RENAME TO %I', own, p_name, bin);
  FOR r IN SELECT t.relid, c.relname FROM pg_partition_tree(rel) t JOIN pg_class c ON c.oid = t.relid
            WHERE t.relid <> rel LOOP
    newname := "SYS".ora_bin_name();
    INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
      VALUES (r.relid, 'TABLE PARTITION', own, newname, r.relname, rel);
    EXECUTE format('ALTER TABLE %s RENAME TO %I', r.relid::regclass, newname);
  END LOOP;
  -- Keys rename their index with them.
  FOR r IN SELECT k.oid, k.conname, k.contype, k.conindid FROM pg_constraint k
            WHERE k.conrelid = rel AND k.contype IN ('p', 'u', 'f', 'c')
              AND NOT "SYS".ora_on_rowid(rel, k.conkey)
              -- the checks that carry a column's length semantics are no
              -- constraints to Oracle and stay hidden by their names
              AND k.conname NOT LIKE 'SYS$B$%' AND k.conname NOT LIKE 'SYS$C$%'
              AND k.conname NOT LIKE 'SYS$N$%' LOOP
    newname := "SYS".ora_bin_name();
    IF r.contype IN ('p', 'u') THEN
      INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
        SELECT r.conindid, 'INDEX', own, newname, c.relname, rel FROM pg_class c WHERE c.oid = r.conindid;
    ELSE
      INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
        VALUES (r.oid, 'CONSTRAINT', own, newname, r.conname, rel);
    END IF;
    EXECUTE format('ALTER TABLE %I.%I RENAME CONSTRAINT %I TO %I', own, bin, r.conname, newname);
  END LOOP;
  FOR r IN SELECT x.indexrelid, c.relname FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid
            WHERE x.indrelid = rel AND NOT "SYS".ora_on_rowid(rel, x.indkey::int2[])
              AND NOT EXISTS (SELECT FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.conrelid = rel) LOOP
    newname := "SYS".ora_bin_name();
    INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
      VALUES (r.indexrelid, 'INDEX', own, newname, r.relname, rel);
    EXECUTE format('ALTER INDEX %s RENAME TO %I', r.indexrelid::regclass, newname);
  END LOOP;
  FOR r IN SELECT g.oid, g.tgname,
                  coalesce((SELECT t."OWNER" FROM "SYS"."ALL_TRIGGERS" t WHERE t."TABLE_OWNER" = own
                               AND t."TABLE_NAME" = bin AND t."TRIGGER_NAME" = g.tgname), own) AS trg_owner
             FROM pg_trigger g WHERE g.tgrelid = rel AND NOT g.tgisinternal
              AND g.tgname NOT LIKE '$UPD$%' AND g.tgname NOT LIKE '%$FOLLOWS$%' LOOP
    newname := "SYS".ora_bin_name();
    INSERT INTO "SYS".sandbox_recyclebin (obj, kind, owner, object_name, original_name, base_obj)
      VALUES (r.oid, 'TRIGGER', own, newname, r.tgname, rel);
    EXECUTE format('ALTER TRIGGER %I ON %I.%I RENAME TO %I', r.tgname, own, bin, newname);
    -- A compound trigger's sections go along under its new name: compiled
    -- again after FLASHBACK, it replaces them instead of firing beside them.
    FOR s IN SELECT g.tgname FROM pg_trigger g
              WHERE g.tgrelid = rel AND g.tgparentid = 0
                AND left(g.tgname, length('$UPD$CMP$' || r.tgname || '$')) = '$UPD$CMP$' || r.tgname || '$' LOOP
      EXECUTE format('ALTER TRIGGER %I ON %I.%I RENAME TO %I', s.tgname, own, bin,
                     '$UPD$CMP$' || newname || substr(s.tgname, length('$UPD$CMP$' || r.tgname) + 1));
    END LOOP;
    PERFORM "SYS".plsql$rename_trigger(r.trg_owner, r.tgname, newname);
  END LOOP;
END $$;

-- The bin's table entry that a name given to FLASHBACK or PURGE means: its
-- BIN$ name, or the original name (the latest drop for FLASHBACK, the
-- oldest for PURGE).
CREATE OR REPLACE FUNCTION "SYS".ora_bin_entry(own text, p_name text, p_kind text, latest boolean)
RETURNS "SYS".sandbox_recyclebin LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT b.* FROM "SYS".sandbox_recyclebin b
    JOIN pg_class c ON c.oid = b.obj AND c.relname = b.object_name
    JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = b.owner
   WHERE b.owner = own AND b.kind = p_kind AND (b.object_name = p_name OR b.original_name = p_name)
   ORDER BY b.object_name = p_name DESC,
            CASE WHEN latest THEN b.dropscn END DESC, CASE WHEN NOT latest THEN b.dropscn END ASC
   LIMIT 1
$$;

-- FLASHBACK TABLE t TO BEFORE DROP [RENAME TO x]: the table (with its rows
-- and partitions) gets its name back; as in Oracle, its indexes, constraints
-- and triggers keep their BIN$ names.
CREATE OR REPLACE FUNCTION "SYS".ora_flashback_table(p_owner text, p_name text, p_rename text,
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  b "SYS".sandbox_recyclebin := "SYS".ora_bin_entry(coalesce(p_owner, p_schema), p_name, 'TABLE', true);
  target text;
  r record;
BEGIN
  IF b.obj IS NULL THEN
    PERFORM "SYS".ora_error(38305, 'object not in RECYCLE BIN');
  END IF;
  target := coalesce(p_rename, b.original_name);
  IF EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE n.nspname = own AND c.relname = target) THEN
    PERFORM "SYS".ora_error(38312, 'original name is used by an existing object');
  END IF;
  EXECUTE format('ALTER TABLE %I.%I RENAME TO %I', own, b.object_name, target);
  FOR r IN SELECT e.obj, e.original_name FROM "SYS".sandbox_recyclebin e
            WHERE e.base_obj = b.obj AND e.owner = own AND e.kind = 'TABLE PARTITION' LOOP
    IF NOT EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                    WHERE n.nspname = own AND c.relname = r.original_name) THEN
      EXECUTE format('ALTER TABLE %s RENAME TO %I', r.obj::regclass, r.original_name);
    END IF;
  END LOOP;
  DELETE FROM "SYS".sandbox_recyclebin e WHERE e.base_obj = b.obj AND e.owner = own;
END $$;

-- PURGE TABLE t | INDEX i | RECYCLEBIN, with the caller's rights.
CREATE OR REPLACE FUNCTION "SYS".ora_purge(p_kind text, p_owner text, p_name text,
                                            p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  b "SYS".sandbox_recyclebin;
BEGIN
  IF p_kind = 'RECYCLEBIN' THEN
    FOR b IN SELECT e.* FROM "SYS".sandbox_recyclebin e
               JOIN pg_class c ON c.oid = e.obj AND c.relname = e.object_name
               JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = e.owner
              WHERE e.owner = current_user AND e.kind = 'TABLE' ORDER BY e.dropscn LOOP
      EXECUTE format('DROP TABLE %I.%I CASCADE', b.owner, b.object_name);
    END LOOP;
    RETURN;
  END IF;
  b := "SYS".ora_bin_entry(own, p_name, p_kind, false);
  IF b.obj IS NULL THEN
    PERFORM "SYS".ora_error(38307, 'object not in RECYCLE BIN');
  END IF;
  IF p_kind = 'TABLE' THEN
    EXECUTE format('DROP TABLE %I.%I CASCADE', own, b.object_name);
  ELSIF EXISTS (SELECT FROM pg_constraint k WHERE k.conindid = b.obj AND k.contype IN ('p', 'u')) THEN
    PERFORM "SYS".ora_error(38302, 'invalid PURGE option');
  ELSE
    EXECUTE format('DROP INDEX %I.%I', own, b.object_name);
  END IF;
END $$;

-- PURGE DBA_RECYCLEBIN: every user's bin, for a DBA. Only objects that the
-- server catalog confirms as BIN$ tables of their owner are dropped.
CREATE OR REPLACE FUNCTION "SYS".ora_purge_dba_recyclebin() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  b record;
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  FOR b IN SELECT e.owner, e.object_name FROM "SYS".sandbox_recyclebin e
             JOIN pg_class c ON c.oid = e.obj AND c.relname = e.object_name
             JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = e.owner
            WHERE e.kind = 'TABLE' AND e.object_name LIKE 'BIN$%' ORDER BY e.dropscn LOOP
    EXECUTE format('DROP TABLE %I.%I CASCADE', b.owner, b.object_name);
  END LOOP;
END $$;
REVOKE ALL ON FUNCTION "SYS".ora_purge_dba_recyclebin() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_purge_dba_recyclebin() TO "DBA";

-- Rows about objects that are gone go with them. (A dropped column comes
-- under its table's oid, objsubid its number: the table keeps its kind.)
CREATE OR REPLACE FUNCTION "SYS".forget_dropped_objects() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_kinds k USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = k.obj AND d.classid = 'pg_class'::regclass AND d.objsubid = 0;
  DELETE FROM "SYS".sandbox_recyclebin b USING pg_event_trigger_dropped_objects() d
   WHERE d.objid = b.base_obj AND d.classid = 'pg_class'::regclass;
  -- A dropped user's links and libraries go with the schema.
  DELETE FROM "SYS".sandbox_db_links l USING pg_event_trigger_dropped_objects() d
   WHERE d.object_type = 'schema' AND d.object_name = l.owner;
  DELETE FROM "SYS".sandbox_libraries l USING pg_event_trigger_dropped_objects() d
   WHERE d.object_type = 'schema' AND d.object_name = l.owner;
END $$;

-- The next prime at or above n: Oracle rounds a hash cluster's HASHKEYS so.
CREATE OR REPLACE FUNCTION "SYS".ora_next_prime(n numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p numeric := greatest(n, 2);
  d numeric;
  prime boolean;
BEGIN
  LOOP
    prime := true;
    d := 2;
    WHILE d * d <= p LOOP
      IF p % d = 0 THEN
        prime := false;
        EXIT;
      END IF;
      d := d + 1;
    END LOOP;
    IF prime THEN
      RETURN p;
    END IF;
    p := p + 1;
  END LOOP;
END $$;

-- Names of the hash partitions Oracle names itself (SYS_Pn).
CREATE SEQUENCE IF NOT EXISTS "SYS".sandbox_partition_seq;
GRANT USAGE ON SEQUENCE "SYS".sandbox_partition_seq TO PUBLIC;

-- Global temporary tables. The definition is a permanent table; each row
-- belongs to the session (ON COMMIT PRESERVE ROWS, duration SYS$SESSION) or
-- the transaction (ON COMMIT DELETE ROWS, SYS$TRANSACTION) that inserted it,
-- and row security shows every session only its own. The owner is written
-- into the first 12 characters of the row's ROWID (9 bytes in base64):
--   SYS$SESSION:     1, the server process id (3 bytes), its start in ms (5)
--   SYS$TRANSACTION: 2, the transaction id (8 bytes)
-- so a commit ends the visibility of transaction rows without any work at
-- commit time. Rows of ended sessions and transactions stay invisible until
-- a later insert into the table removes them (ora_gtt_cleanup).
CREATE OR REPLACE FUNCTION "SYS".ora_gtt_code(duration text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN duration = 'SYS$SESSION' THEN
           encode('\x01'::bytea || substr(int4send(pg_backend_pid()), 2, 3)
                  || substr(int8send((SELECT (extract(epoch FROM a.backend_start) * 1000)::bigint
                                        FROM pg_stat_get_activity(pg_backend_pid()) a)), 4, 5), 'base64')
         ELSE encode('\x02'::bytea || int8send(pg_current_xact_id_if_assigned()::text::bigint), 'base64') END
$$;
-- A new row's ROWID: the owner's code, then 6 characters of the row
-- identity sequence (the table's unique index on ROWID keeps them apart).
CREATE OR REPLACE FUNCTION "SYS".ora_gtt_rowid(duration text) RETURNS varchar
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  IF duration <> 'SYS$SESSION' THEN
    PERFORM pg_current_xact_id();  -- the transaction's id is its rows' owner
  END IF;
  RETURN "SYS".ora_gtt_code(duration) || right("SYS".new_rowid(), 6);
END $$;
-- Whether a row's session or transaction has ended.
CREATE OR REPLACE FUNCTION "SYS".ora_gtt_ended(rid text) RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  b bytea := decode(left(rid, 12), 'base64');
  pid int;
  started bigint;
BEGIN
  IF get_byte(b, 0) = 2 THEN
    RETURN pg_xact_status(('x' || encode(substr(b, 2, 8), 'hex'))::bit(64)::bigint::text::xid8)
             IS DISTINCT FROM 'in progress';
  END IF;
  pid := ('x' || encode(substr(b, 2, 3), 'hex'))::bit(24)::int;
  started := ('x' || encode(substr(b, 5, 5), 'hex'))::bit(40)::bigint;
  RETURN NOT EXISTS (SELECT FROM pg_stat_get_activity(pid) a
                      WHERE (extract(epoch FROM a.backend_start) * 1000)::bigint % 1099511627776 = started);
END $$;
-- Once per transaction and table, before an insert: rows of ended sessions
-- and transactions go, when the inserting user may delete from the table.
-- Row security lets the DELETE see them only while sandbox.gtt_cleanup is on.
CREATE OR REPLACE FUNCTION "SYS".ora_gtt_cleanup() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  done text := 'sandbox.gtt_cleaned_' || TG_RELID;
BEGIN
  IF coalesce(current_setting(done, true), '') <> '' OR NOT has_table_privilege(TG_RELID, 'DELETE') THEN
    RETURN NULL;
  END IF;
  PERFORM set_config(done, 'y', true);
  PERFORM set_config('sandbox.gtt_cleanup', 'on', true);
  EXECUTE format('DELETE FROM %s WHERE "SYS".ora_gtt_ended("ROWID")', TG_RELID::regclass);
  PERFORM set_config('sandbox.gtt_cleanup', '', true);
  RETURN NULL;
END $$;
-- Makes table `rel` a global temporary table of `duration`.
CREATE OR REPLACE FUNCTION "SYS".ora_make_gtt(rel oid, duration text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  EXECUTE format('ALTER TABLE %s ALTER COLUMN "ROWID" SET DEFAULT "SYS".ora_gtt_rowid(%L)', rel::regclass, duration);
  EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY', rel::regclass);
  EXECUTE format('DROP POLICY IF EXISTS "GTT$ROWS" ON %s', rel::regclass);
  EXECUTE format('CREATE POLICY "GTT$ROWS" ON %s USING (left("ROWID", 12) = (SELECT "SYS".ora_gtt_code(%L)) '
                 'OR ((SELECT current_setting(''sandbox.gtt_cleanup'', true)) = ''on'' AND "SYS".ora_gtt_ended("ROWID"))) '
                 'WITH CHECK (left("ROWID", 12) = "SYS".ora_gtt_code(%L))', rel::regclass, duration, duration);
  EXECUTE format('CREATE OR REPLACE TRIGGER "GTT$CLEANUP" BEFORE INSERT ON %s FOR EACH STATEMENT '
                 'EXECUTE FUNCTION "SYS".ora_gtt_cleanup()', rel::regclass);
END $$;

-- Reads the kind comment of CREATE TABLE / CREATE INDEX. Runs with the
-- caller's rights: partitions are created as the caller, and the rows it
-- writes pass the owner check of sandbox_kinds.
CREATE OR REPLACE FUNCTION "SYS".remember_kind() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  hex text := substring(current_query() FROM '/\*sandbox-kind:([0-9a-f]*)\*/');
  d jsonb;
  cmd record;
  own text;
  rel text;
  p jsonb;
  sp jsonb;
  prev text;
  bound text;
  i int;
  clu oid;
BEGIN
  IF hex IS NULL THEN
    RETURN;
  END IF;
  d := convert_from(decode(hex, 'hex'), 'UTF8')::jsonb;
  FOR cmd IN SELECT c.objid, c.object_type, n.nspname, k.relname, k.relkind
               FROM pg_event_trigger_ddl_commands() c JOIN pg_class k ON k.oid = c.objid
               JOIN pg_namespace n ON n.oid = k.relnamespace
              WHERE c.command_tag IN ('CREATE TABLE', 'CREATE INDEX') AND NOT k.relispartition
                AND k.relkind IN ('r', 'p', 'i', 'I')
                AND (k.relkind IN ('i', 'I')) = (d->>'kind' = 'BITMAP')
                AND k.relname = d->>'name' LOOP
    own := cmd.nspname;
    rel := format('%I.%I', own, cmd.relname);
    IF d->>'kind' = 'IOT' AND NOT EXISTS (SELECT FROM pg_constraint k WHERE k.conrelid = cmd.objid AND k.contype = 'p') THEN
      PERFORM "SYS".ora_error(25175, 'no PRIMARY KEY constraint found');
    END IF;
    IF d->>'kind' = 'IOT' AND d ? 'compress' THEN
      -- COMPRESS compresses a prefix of the key: by default every key
      -- column but the last.
      SELECT cardinality(k.conkey) INTO i FROM pg_constraint k WHERE k.conrelid = cmd.objid AND k.contype = 'p';
      IF i < 2 THEN
        PERFORM "SYS".ora_error(25193, 'cannot use COMPRESS option for a single column key');
      END IF;
      IF coalesce((d->>'compress')::int, i - 1) NOT BETWEEN 1 AND i - 1 THEN
        PERFORM "SYS".ora_error(25194, 'invalid COMPRESS prefix length value');
      END IF;
      d := jsonb_set(d, '{compress}', to_jsonb(coalesce((d->>'compress')::int, i - 1)));
    END IF;
    IF d->>'kind' = 'CLUSTERED' THEN
      SELECT k.obj INTO clu FROM "SYS".sandbox_kinds k JOIN pg_class c ON c.oid = k.obj
        JOIN pg_namespace n ON n.oid = c.relnamespace
       WHERE k.kind = 'CLUSTER' AND c.relname = d->>'cluster' AND n.nspname = coalesce(d->>'cluster_owner', own);
      IF clu IS NULL THEN
        PERFORM "SYS".ora_error(943, 'cluster does not exist');
      END IF;
      IF jsonb_array_length(d->'columns') <> (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = clu
           AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid <> '"SYS"."ROWID"'::regtype) THEN
        PERFORM "SYS".ora_error(1753, 'column definition incompatible with clustered column definition');
      END IF;
      d := d || jsonb_build_object('cluster_oid', clu);
    END IF;
    IF d ? 'duration' THEN
      PERFORM "SYS".ora_make_gtt(cmd.objid, d->>'duration');
    END IF;
    IF d->>'kind' IS DISTINCT FROM 'PARTITIONED' OR d ? 'interval' OR d ? 'template' THEN
      INSERT INTO "SYS".sandbox_kinds (obj, owner, kind, details) VALUES (cmd.objid, own, d->>'kind', d - 'partitions')
        ON CONFLICT (obj) DO UPDATE SET kind = excluded.kind, details = excluded.details;
    END IF;
    -- Oracle's partition list: one server partition each, in order.
    i := 0;
    prev := NULL;
    FOR p IN SELECT * FROM jsonb_array_elements(coalesce(d->'partitions', '[]')) LOOP
      i := i + 1;
      bound := CASE d->>'method'
        WHEN 'RANGE' THEN format('FOR VALUES FROM (%s) TO (%s)',
                                 coalesce(prev, (SELECT string_agg('MINVALUE', ', ')
                                                   FROM generate_series(1, (d->>'keys')::int))), p->>'bound')
        WHEN 'LIST' THEN CASE WHEN upper(p->>'bound') = 'DEFAULT' THEN 'DEFAULT'
                              ELSE format('FOR VALUES IN (%s)', p->>'bound') END
        ELSE format('FOR VALUES WITH (MODULUS %s, REMAINDER %s)', d->>'count', i - 1) END;
      prev := p->>'bound';
      IF NOT p ? 'name' THEN
        p := p || jsonb_build_object('name', 'SYS_P' || nextval('"SYS".sandbox_partition_seq'));
      END IF;
      -- The subpartition template, for a partition without subpartitions of its own.
      IF d ? 'template' AND NOT p ? 'subpartitions' THEN
        p := p || jsonb_build_object('subpartitions',
               (SELECT jsonb_agg(CASE WHEN tp ? 'name' THEN tp || jsonb_build_object('name', (p->>'name') || '_' || (tp->>'name'))
                                      ELSE tp END ORDER BY n)
                  FROM jsonb_array_elements(d->'template') WITH ORDINALITY AS x(tp, n)));
      END IF;
      -- A name unique within its table only (partition_names.sql).
      p := p || jsonb_build_object('relname', "SYS".ora_partition_relname(own, p->>'name'));
      EXECUTE format('CREATE TABLE %I.%I PARTITION OF %s %s%s', own, p->>'relname', rel, bound,
                     CASE WHEN p ? 'subpartitions' THEN format(' PARTITION BY %s (%s)', d->>'submethod', d->>'subkeys')
                          ELSE '' END);
      INSERT INTO "SYS".sandbox_partition_names (part, owner, name)
        VALUES (format('%I.%I', own, p->>'relname')::regclass, own, p->>'name');
      IF p ? 'subpartitions' THEN
        DECLARE
          j int := 0;
          sprev text := NULL;
          sbound text;
        BEGIN
          FOR sp IN SELECT * FROM jsonb_array_elements(p->'subpartitions') LOOP
            j := j + 1;
            sbound := CASE d->>'submethod'
              WHEN 'RANGE' THEN format('FOR VALUES FROM (%s) TO (%s)', coalesce(sprev, 'MINVALUE'), sp->>'bound')
              WHEN 'LIST' THEN CASE WHEN upper(sp->>'bound') = 'DEFAULT' THEN 'DEFAULT'
                                    ELSE format('FOR VALUES IN (%s)', sp->>'bound') END
              ELSE format('FOR VALUES WITH (MODULUS %s, REMAINDER %s)', jsonb_array_length(p->'subpartitions'), j - 1) END;
            sprev := sp->>'bound';
            IF NOT sp ? 'name' THEN
              sp := sp || jsonb_build_object('name', 'SYS_SUBP' || nextval('"SYS".sandbox_partition_seq'));
            END IF;
            sp := sp || jsonb_build_object('relname', "SYS".ora_partition_relname(own, sp->>'name'));
            EXECUTE format('CREATE TABLE %I.%I PARTITION OF %I.%I %s', own, sp->>'relname', own, p->>'relname',
                           sbound);
            INSERT INTO "SYS".sandbox_partition_names (part, owner, name)
              VALUES (format('%I.%I', own, sp->>'relname')::regclass, own, sp->>'name');
          END LOOP;
        END;
      END IF;
    END LOOP;
  END LOOP;
END $$;

DROP EVENT TRIGGER IF EXISTS sandbox_kinds;
DROP EVENT TRIGGER IF EXISTS sandbox_forget_dropped;
RESET ROLE;
CREATE EVENT TRIGGER sandbox_kinds ON ddl_command_end WHEN TAG IN ('CREATE TABLE', 'CREATE INDEX')
  EXECUTE FUNCTION "SYS".remember_kind();
CREATE EVENT TRIGGER sandbox_forget_dropped ON sql_drop EXECUTE FUNCTION "SYS".forget_dropped_objects();
SET ROLE "SYS";

-- CREATE [PUBLIC] DATABASE LINK: owned by the session's user, or PUBLIC
-- (a DBA's).
CREATE OR REPLACE FUNCTION "SYS".create_db_link(pub boolean, link text, username text, host text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  own text := CASE WHEN pub THEN 'PUBLIC' ELSE session_user END;
BEGIN
  IF pub AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF EXISTS (SELECT FROM "SYS".sandbox_db_links l WHERE l.owner = own AND l.db_link = link) THEN
    PERFORM "SYS".ora_error(2011, 'duplicate database link name');
  END IF;
  INSERT INTO "SYS".sandbox_db_links (owner, db_link, username, host) VALUES (own, link, username, host);
END $$;
CREATE OR REPLACE FUNCTION "SYS".drop_db_link(pub boolean, link text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF pub AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  DELETE FROM "SYS".sandbox_db_links l
   WHERE l.owner = CASE WHEN pub THEN 'PUBLIC' ELSE session_user END AND l.db_link = link;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(2024, 'database link not found');
  END IF;
END $$;

-- Directories belong to SYS and are a DBA's to make; the path is kept, the
-- sandbox never opens it.
CREATE OR REPLACE FUNCTION "SYS".create_directory(dir text, path text, replace boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF NOT replace AND EXISTS (SELECT FROM "SYS".sandbox_directories d WHERE d.directory_name = dir) THEN
    PERFORM "SYS".ora_error(955, 'name is already used by an existing object');
  END IF;
  INSERT INTO "SYS".sandbox_directories (directory_name, directory_path) VALUES (dir, path)
    ON CONFLICT (directory_name) DO UPDATE SET directory_path = excluded.directory_path;
END $$;
CREATE OR REPLACE FUNCTION "SYS".drop_directory(dir text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  DELETE FROM "SYS".sandbox_directories d WHERE d.directory_name = dir;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(4043, format('object %s does not exist', dir));
  END IF;
END $$;

-- Libraries: the user's own (or a schema a DBA names).
CREATE OR REPLACE FUNCTION "SYS".create_library(own text, lib text, spec text, replace boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  o text := coalesce(own, session_user);
BEGIN
  IF o <> session_user AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_users u WHERE u.username = o) THEN
    PERFORM "SYS".ora_error(1918, format('user ''%s'' does not exist', o));
  END IF;
  IF NOT replace AND EXISTS (SELECT FROM "SYS".sandbox_libraries l WHERE l.owner = o AND l.library_name = lib) THEN
    PERFORM "SYS".ora_error(955, 'name is already used by an existing object');
  END IF;
  INSERT INTO "SYS".sandbox_libraries (owner, library_name, file_spec) VALUES (o, lib, spec)
    ON CONFLICT (owner, library_name) DO UPDATE SET file_spec = excluded.file_spec;
END $$;
CREATE OR REPLACE FUNCTION "SYS".drop_library(own text, lib text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  o text := coalesce(own, session_user);
BEGIN
  IF o <> session_user AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  DELETE FROM "SYS".sandbox_libraries l WHERE l.owner = o AND l.library_name = lib;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(4043, format('object %s does not exist', lib));
  END IF;
END $$;

-- COMMENT ON TABLE names views too in Oracle.
CREATE OR REPLACE FUNCTION "SYS".ora_comment_on_table(p_owner text, p_name text, p_text text,
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  kind "char";
BEGIN
  SELECT c.relkind INTO kind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname = own AND c.relname = p_name;
  EXECUTE format('COMMENT ON %s %I.%I IS %L',
                 CASE kind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'TABLE' END,
                 own, p_name, p_text);
END $$;

-- CREATE [UNIQUE] INDEX i ON CLUSTER c: an index of the cluster's key
-- columns, on the table that holds them under the cluster's name (so the
-- dictionary shows it with TABLE_TYPE CLUSTER), which is also the schema it
-- goes to. Runs with the caller's rights.
CREATE OR REPLACE FUNCTION "SYS".ora_create_cluster_index(p_owner text, p_name text, p_cluster_owner text,
                                                           p_cluster text, p_unique boolean,
                                                           p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  clu oid;
  cols text;
BEGIN
  SELECT k.obj INTO clu FROM "SYS".sandbox_kinds k JOIN pg_class c ON c.oid = k.obj
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE k.kind = 'CLUSTER' AND c.relname = p_cluster AND n.nspname = coalesce(p_cluster_owner, p_schema);
  IF clu IS NULL THEN
    PERFORM "SYS".ora_error(943, 'cluster does not exist');
  END IF;
  IF EXISTS (SELECT FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = clu
                AND NOT "SYS".ora_on_rowid(clu, x.indkey::int2[])) THEN
    PERFORM "SYS".ora_error(2033, 'a cluster index for this cluster already exists');
  END IF;
  SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum) INTO cols FROM pg_attribute a
   WHERE a.attrelid = clu AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid <> '"SYS"."ROWID"'::regtype;
  EXECUTE format('CREATE %sINDEX %I ON %s (%s)', CASE WHEN p_unique THEN 'UNIQUE ' ELSE '' END,
                 p_name, clu::regclass, cols);
END $$;

-- DROP CLUSTER c [INCLUDING TABLES [CASCADE CONSTRAINTS]]: Oracle refuses a
-- cluster that still holds tables unless they go with it.
-- ALTER CLUSTER: SIZE, PARALLEL and CACHE into the cluster's record. A hash
-- cluster keeps the SIZE it was made with.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_cluster(p_owner text, p_name text, opts jsonb,
                                                    p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  k record;
BEGIN
  SELECT s.* INTO k FROM "SYS".sandbox_kinds s JOIN pg_class c ON c.oid = s.obj
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE s.kind = 'CLUSTER' AND c.relname = p_name AND n.nspname = own;
  IF k.obj IS NULL THEN
    PERFORM "SYS".ora_error(943, 'cluster does not exist');
  END IF;
  IF opts ? 'size' AND k.details ? 'hashkeys' THEN
    PERFORM "SYS".ora_error(2466, 'The SIZE and INITRANS options cannot be altered for HASH CLUSTERS.');
  END IF;
  UPDATE "SYS".sandbox_kinds SET details = details || opts WHERE obj = k.obj;
END $$;

CREATE OR REPLACE FUNCTION "SYS".ora_drop_cluster(p_owner text, p_name text, including boolean, p_cascade boolean,
                                                   p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  clu oid;
  r record;
BEGIN
  SELECT k.obj INTO clu FROM "SYS".sandbox_kinds k JOIN pg_class c ON c.oid = k.obj
    JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE k.kind = 'CLUSTER' AND c.relname = p_name AND n.nspname = own;
  IF clu IS NULL THEN
    PERFORM "SYS".ora_error(943, 'cluster does not exist');
  END IF;
  FOR r IN SELECT k.obj FROM "SYS".sandbox_kinds k JOIN pg_class c ON c.oid = k.obj
            WHERE k.kind = 'CLUSTERED' AND (k.details->>'cluster_oid')::oid = clu LOOP
    IF NOT including THEN
      PERFORM "SYS".ora_error(951, 'cluster not empty');
    END IF;
    EXECUTE format('DROP TABLE %s%s', r.obj::regclass, CASE WHEN p_cascade THEN ' CASCADE' ELSE '' END);
  END LOOP;
  EXECUTE format('DROP TABLE %I.%I', own, p_name);
END $$;
RESET ROLE;
