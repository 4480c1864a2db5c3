-- A table made by CREATE TABLE ... AS SELECT has a ROWID like every other
-- table: its rows are new rows, each with an identity of its own, in a last
-- column as CREATE TABLE gives it. The copies of other tables' row
-- identities its query brought along (a `*` expands to a table's ROWID
-- column too; the server module names them ROWID$n, see
-- ../ora_translate/ctas_rowids.c) are dropped. The translator carries the
-- clauses the server takes no query with in the statement's kind comment
-- (schema_objects.cpp): a global temporary table becomes one here, and a
-- partitioned one is made partitioned over the rows its query gave.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".ora_ctas_rowids() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  hex text := substring(current_query() FROM '/\*sandbox-kind:([0-9a-f]*)\*/');
  d jsonb := CASE WHEN hex IS NOT NULL THEN convert_from(decode(hex, 'hex'), 'UTF8')::jsonb END;
  cmd record;
  col record;
  rel text;
  kept text;
  duration text;
  -- Which of its columns keep the NOT NULL of the column each is selected
  -- from, by position ("1,3:NAME"; ../ora_translate/ctas_rowids.c).
  not_null text := current_setting('sandbox.ctas_not_null', true);
BEGIN
  FOR cmd IN SELECT c.objid, n.nspname, k.relname
               FROM pg_event_trigger_ddl_commands() c JOIN pg_class k ON k.oid = c.objid
               JOIN pg_namespace n ON n.oid = k.relnamespace
              WHERE c.command_tag = 'CREATE TABLE AS' AND k.relkind = 'r' AND k.relpersistence <> 't' LOOP
    rel := format('%I.%I', cmd.nspname, cmd.relname);
    FOR col IN SELECT a.attname FROM pg_attribute a
                WHERE a.attrelid = cmd.objid AND a.attnum > 0 AND NOT a.attisdropped
                  AND a.atttypid = '"SYS"."ROWID"'::regtype AND a.attname ~ '^ROWID(\$[0-9]+)?$' LOOP
      EXECUTE format('ALTER TABLE %s DROP COLUMN %I', rel, col.attname);
    END LOOP;
    IF not_null LIKE '%:%' AND substr(not_null, strpos(not_null, ':') + 1) = cmd.relname THEN
      FOR col IN SELECT a.attname
                   FROM (SELECT attname, row_number() OVER (ORDER BY attnum) AS n FROM pg_attribute
                          WHERE attrelid = cmd.objid AND attnum > 0 AND NOT attisdropped) a
                  WHERE a.n = ANY (string_to_array(split_part(not_null, ':', 1), ',')::int[]) LOOP
        EXECUTE format('ALTER TABLE %s ALTER COLUMN %I SET NOT NULL', rel, col.attname);
      END LOOP;
    END IF;
    IF d->>'name' IS DISTINCT FROM cmd.relname THEN
      d := NULL;
    END IF;
    duration := d->>'duration';
    IF duration IS NOT NULL THEN
      -- The rows are the creating session's (ON COMMIT PRESERVE ROWS) or
      -- its transaction's, which the statement's commit ends.
      EXECUTE format('ALTER TABLE %s ADD COLUMN "ROWID" "SYS"."ROWID" DEFAULT "SYS".ora_gtt_rowid(%L) UNIQUE',
                     rel, duration);
      PERFORM "SYS".ora_make_gtt(cmd.objid, duration);
      INSERT INTO "SYS".sandbox_kinds (obj, owner, kind, details)
        VALUES (cmd.objid, cmd.nspname, d->>'kind', d - 'partitions')
        ON CONFLICT (obj) DO UPDATE SET kind = excluded.kind, details = excluded.details;
    ELSIF d ? 'partition_by' THEN
      -- The server partitions no table its query makes: the rows move into
      -- a partitioned table of the same columns, whose partitions the kind
      -- comment names (remember_kind, catalog_objects.sql). A partitioned
      -- table's row identity is not unique on its own (PartitionedRowid).
      EXECUTE format('ALTER TABLE %s ADD COLUMN "ROWID" "SYS"."ROWID"', rel);
      kept := 'CTAS$' || cmd.objid;
      EXECUTE format('ALTER TABLE %s RENAME TO %I', rel, kept);
      EXECUTE format('CREATE TABLE %s (LIKE %I.%I INCLUDING DEFAULTS) PARTITION BY %s', rel, cmd.nspname, kept,
                     d->>'partition_by');
      EXECUTE format('INSERT INTO %s SELECT * FROM %I.%I', rel, cmd.nspname, kept);
      EXECUTE format('DROP TABLE %I.%I', cmd.nspname, kept);
    ELSE
      EXECUTE format('ALTER TABLE %s ADD COLUMN "ROWID" "SYS"."ROWID" UNIQUE', rel);
    END IF;
  END LOOP;
END $$;
RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_ctas_rowids;
CREATE EVENT TRIGGER sandbox_ctas_rowids ON ddl_command_end WHEN TAG IN ('CREATE TABLE AS')
  EXECUTE FUNCTION "SYS".ora_ctas_rowids();
RESET search_path;
RESET client_min_messages;
