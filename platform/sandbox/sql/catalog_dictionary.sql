-- The dictionary views the schema browser reads beyond the basic ones of
-- catalog.sql: all and object tables, partitioning, triggers, and the kinds
-- of object PostgreSQL has no counterpart for (clusters, database links, the
-- recycle bin), which list nothing until the sandbox keeps such objects.
-- Same scheme as catalog.sql: a base view "SYS"."x$" with OWNER$ and
-- VISIBLE$, from which the DBA_, ALL_ and USER_ forms are generated.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Oracle's HIGH_VALUE text of a partition from PostgreSQL's bound text.
-- PostgreSQL quotes numeric bounds; Oracle writes them bare.
CREATE OR REPLACE FUNCTION "SYS".ora_high_value(bound text, strategy "char", numeric_key boolean) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN numeric_key THEN regexp_replace(v, '''(-?[0-9]+(\.[0-9]+)?)''', '\1', 'g') ELSE v END
    FROM (SELECT CASE
      WHEN bound = 'DEFAULT' THEN CASE strategy WHEN 'r' THEN 'MAXVALUE' ELSE 'DEFAULT' END
      WHEN bound LIKE 'FOR VALUES WITH %' THEN NULL
      WHEN bound LIKE 'FOR VALUES FROM %' THEN substring(bound FROM ' TO \((.*)\)$')
      WHEN bound LIKE 'FOR VALUES IN %' THEN substring(bound FROM '^FOR VALUES IN \((.*)\)$')
    END AS v) b
$$;

-- Every key column of the partitioning is a number.
CREATE OR REPLACE FUNCTION "SYS".ora_numeric_key(rel oid, attrs int2vector) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = rel AND a.attnum = ANY (attrs::int2[])
                        AND a.atttypid NOT IN ('numeric'::regtype, 'int2'::regtype, 'int4'::regtype,
                                               'int8'::regtype, 'float4'::regtype, 'float8'::regtype))
$$;

CREATE OR REPLACE FUNCTION "SYS".ora_partitioning_type(strategy "char") RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE strategy WHEN 'r' THEN 'RANGE' WHEN 'l' THEN 'LIST' WHEN 'h' THEN 'HASH' ELSE 'NONE' END)::varchar
$$;

-- Relational and object tables alike; an object table is a typed table.
CREATE OR REPLACE VIEW "SYS"."ALL_TABLES$" AS
  SELECT t."OWNER", t."TABLE_NAME", t."TABLESPACE_NAME", t."CLUSTER_NAME", t."IOT_NAME", t."STATUS",
         t."PCT_FREE", t."PCT_USED", t."INI_TRANS", t."MAX_TRANS", t."INITIAL_EXTENT", t."NEXT_EXTENT",
         t."MIN_EXTENTS", t."MAX_EXTENTS", t."PCT_INCREASE", t."FREELISTS", t."FREELIST_GROUPS", t."LOGGING",
         t."BACKED_UP", t."NUM_ROWS", t."BLOCKS", t."EMPTY_BLOCKS", t."AVG_SPACE", t."CHAIN_CNT",
         t."AVG_ROW_LEN", t."AVG_SPACE_FREELIST_BLOCKS", t."NUM_FREELIST_BLOCKS", t."DEGREE", t."INSTANCES",
         t."CACHE", t."TABLE_LOCK", t."SAMPLE_SIZE", t."LAST_ANALYZED", t."PARTITIONED", t."IOT_TYPE",
         CASE WHEN c.reloftype <> 0 THEN 'SYSTEM GENERATED' END::varchar(16) AS "OBJECT_ID_TYPE",
         CASE WHEN c.reloftype <> 0 THEN tn.nspname END::varchar(128) AS "TABLE_TYPE_OWNER",
         CASE WHEN c.reloftype <> 0 THEN ty.typname END::varchar(128) AS "TABLE_TYPE",
         t."TEMPORARY", t."SECONDARY", t."NESTED", t."BUFFER_POOL", t."ROW_MOVEMENT", t."GLOBAL_STATS",
         t."USER_STATS", t."DURATION", t."SKIP_CORRUPT", t."MONITORING", t."CLUSTER_OWNER", t."DEPENDENCIES",
         t."COMPRESSION", t."COMPRESS_FOR", t."DROPPED", t."READ_ONLY",
         t."OWNER$", t."VISIBLE$", c.reloftype <> 0 AS "OBJECT$"
    FROM "SYS"."TABLES$" t
    JOIN pg_namespace n ON n.nspname = t."OWNER"
    JOIN pg_class c ON c.relnamespace = n.oid AND c.relname = t."TABLE_NAME"
    LEFT JOIN pg_type ty ON ty.oid = c.reloftype
    LEFT JOIN pg_namespace tn ON tn.oid = ty.typnamespace;

CREATE OR REPLACE VIEW "SYS"."OBJECT_TABLES$" AS
  SELECT * FROM "SYS"."ALL_TABLES$" WHERE "OBJECT$";

-- Partitioned tables: a partition that is itself partitioned makes the table
-- composite, its strategy the subpartitioning.
CREATE OR REPLACE VIEW "SYS"."ORA_PARTITIONED$" AS
  SELECT r.owner, r.oid, r.name, r.visible, p.partstrat, p.partnatts, p.partattrs,
         sub.partstrat AS substrat, sub.partnatts AS subnatts, sub.partattrs AS subattrs
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_partitioned_table p ON p.partrelid = r.oid
    LEFT JOIN LATERAL (SELECT sp.* FROM pg_inherits i JOIN pg_partitioned_table sp ON sp.partrelid = i.inhrelid
                        WHERE i.inhparent = r.oid ORDER BY i.inhrelid LIMIT 1) sub ON true
   WHERE r.object_type = 'TABLE';

CREATE OR REPLACE VIEW "SYS"."PART_TABLES$" AS
  SELECT p.owner::varchar(128) AS "OWNER", p.name::varchar(128) AS "TABLE_NAME",
         "SYS".ora_partitioning_type(p.partstrat)::varchar(9) AS "PARTITIONING_TYPE",
         "SYS".ora_partitioning_type(p.substrat)::varchar(9) AS "SUBPARTITIONING_TYPE",
         (SELECT count(*) FROM pg_inherits i WHERE i.inhparent = p.oid)::numeric AS "PARTITION_COUNT",
         0::numeric AS "DEF_SUBPARTITION_COUNT", p.partnatts::numeric AS "PARTITIONING_KEY_COUNT",
         coalesce(p.subnatts, 0)::numeric AS "SUBPARTITIONING_KEY_COUNT", 'VALID'::varchar(8) AS "STATUS",
         'USERS'::varchar(30) AS "DEF_TABLESPACE_NAME", 10::numeric AS "DEF_PCT_FREE",
         40::numeric AS "DEF_PCT_USED", 1::numeric AS "DEF_INI_TRANS", 255::numeric AS "DEF_MAX_TRANS",
         'DEFAULT'::varchar(40) AS "DEF_INITIAL_EXTENT", 'DEFAULT'::varchar(40) AS "DEF_NEXT_EXTENT",
         'DEFAULT'::varchar(40) AS "DEF_MIN_EXTENTS", 'DEFAULT'::varchar(40) AS "DEF_MAX_EXTENTS",
         'DEFAULT'::varchar(40) AS "DEF_MAX_SIZE", 'DEFAULT'::varchar(40) AS "DEF_PCT_INCREASE",
         NULL::numeric AS "DEF_FREELISTS", NULL::numeric AS "DEF_FREELIST_GROUPS",
         'NONE'::varchar(7) AS "DEF_LOGGING", 'NONE'::varchar(8) AS "DEF_COMPRESSION",
         'DEFAULT'::varchar(7) AS "DEF_BUFFER_POOL", NULL::varchar(128) AS "REF_PTN_CONSTRAINT_NAME",
         NULL::varchar(1000) AS "INTERVAL",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p;

CREATE OR REPLACE VIEW "SYS"."PART_KEY_COLUMNS$" AS
  SELECT p.owner::varchar(128) AS "OWNER", p.name::varchar(128) AS "NAME", 'TABLE'::char(5) AS "OBJECT_TYPE",
         a.attname::varchar(4000) AS "COLUMN_NAME", k.n::numeric AS "COLUMN_POSITION",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p
    CROSS JOIN LATERAL unnest(p.partattrs::int2[]) WITH ORDINALITY AS k(attnum, n)
    JOIN pg_attribute a ON a.attrelid = p.oid AND a.attnum = k.attnum;

CREATE OR REPLACE VIEW "SYS"."SUBPART_KEY_COLUMNS$" AS
  SELECT p.owner::varchar(128) AS "OWNER", p.name::varchar(128) AS "NAME", 'TABLE'::char(5) AS "OBJECT_TYPE",
         a.attname::varchar(4000) AS "COLUMN_NAME", k.n::numeric AS "COLUMN_POSITION",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p
    CROSS JOIN LATERAL unnest(p.subattrs::int2[]) WITH ORDINALITY AS k(attnum, n)
    JOIN pg_attribute a ON a.attrelid = p.oid AND a.attnum = k.attnum
   WHERE p.substrat IS NOT NULL;

-- Segment values are the sandbox's fixed defaults, as for tables. Positions
-- follow creation order, which for range partitions is bound order.
CREATE OR REPLACE VIEW "SYS"."TAB_PARTITIONS$" AS
  SELECT p.owner::varchar(128) AS "TABLE_OWNER", p.name::varchar(128) AS "TABLE_NAME",
         CASE WHEN c.relkind = 'p' THEN 'YES' ELSE 'NO' END::varchar(3) AS "COMPOSITE",
         c.relname::varchar(128) AS "PARTITION_NAME",
         (SELECT count(*) FROM pg_inherits s WHERE s.inhparent = c.oid)::numeric AS "SUBPARTITION_COUNT",
         "SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))::text AS "HIGH_VALUE",
         coalesce(length("SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))), 0)::numeric
           AS "HIGH_VALUE_LENGTH",
         row_number() OVER (PARTITION BY p.oid ORDER BY c.oid)::numeric AS "PARTITION_POSITION",
         'USERS'::varchar(30) AS "TABLESPACE_NAME", 10::numeric AS "PCT_FREE", 40::numeric AS "PCT_USED",
         1::numeric AS "INI_TRANS", 255::numeric AS "MAX_TRANS", 65536::numeric AS "INITIAL_EXTENT",
         1048576::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENT", 2147483645::numeric AS "MAX_EXTENT",
         NULL::numeric AS "MAX_SIZE", NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", 'YES'::varchar(7) AS "LOGGING",
         'DISABLED'::varchar(8) AS "COMPRESSION", NULL::varchar(12) AS "COMPRESS_FOR",
         CASE WHEN c.reltuples >= 0 THEN c.reltuples END::numeric AS "NUM_ROWS", c.relpages::numeric AS "BLOCKS",
         NULL::oracle.date AS "LAST_ANALYZED", 'DEFAULT'::varchar(7) AS "BUFFER_POOL",
         'NO'::varchar(3) AS "GLOBAL_STATS", 'NO'::varchar(3) AS "USER_STATS",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p JOIN pg_inherits i ON i.inhparent = p.oid
    JOIN pg_class c ON c.oid = i.inhrelid;

CREATE OR REPLACE VIEW "SYS"."TAB_SUBPARTITIONS$" AS
  SELECT p.owner::varchar(128) AS "TABLE_OWNER", p.name::varchar(128) AS "TABLE_NAME",
         pc.relname::varchar(128) AS "PARTITION_NAME", c.relname::varchar(128) AS "SUBPARTITION_NAME",
         "SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), sp.partstrat,
                               "SYS".ora_numeric_key(pc.oid, sp.partattrs))::text AS "HIGH_VALUE",
         coalesce(length("SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), sp.partstrat,
                               "SYS".ora_numeric_key(pc.oid, sp.partattrs))), 0)::numeric
           AS "HIGH_VALUE_LENGTH",
         row_number() OVER (PARTITION BY pc.oid ORDER BY c.oid)::numeric AS "SUBPARTITION_POSITION",
         'USERS'::varchar(30) AS "TABLESPACE_NAME", 10::numeric AS "PCT_FREE", 40::numeric AS "PCT_USED",
         1::numeric AS "INI_TRANS", 255::numeric AS "MAX_TRANS", 65536::numeric AS "INITIAL_EXTENT",
         1048576::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENT", 2147483645::numeric AS "MAX_EXTENT",
         NULL::numeric AS "MAX_SIZE", NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", 'YES'::varchar(3) AS "LOGGING",
         'DISABLED'::varchar(8) AS "COMPRESSION", 'DEFAULT'::varchar(7) AS "BUFFER_POOL",
         'NO'::varchar(3) AS "GLOBAL_STATS", 'NO'::varchar(3) AS "USER_STATS",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p JOIN pg_inherits i ON i.inhparent = p.oid
    JOIN pg_class pc ON pc.oid = i.inhrelid
    JOIN pg_partitioned_table sp ON sp.partrelid = pc.oid
    JOIN pg_inherits si ON si.inhparent = pc.oid
    JOIN pg_class c ON c.oid = si.inhrelid;

-- Partitioned indexes belong to index-organized tables here, which the
-- sandbox does not keep yet: these list nothing.
CREATE OR REPLACE VIEW "SYS"."PART_INDEXES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "INDEX_NAME", NULL::varchar(128) AS "TABLE_NAME",
         NULL::varchar(9) AS "PARTITIONING_TYPE", NULL::varchar(9) AS "SUBPARTITIONING_TYPE",
         NULL::numeric AS "PARTITION_COUNT", NULL::numeric AS "DEF_SUBPARTITION_COUNT",
         NULL::numeric AS "PARTITIONING_KEY_COUNT", NULL::numeric AS "SUBPARTITIONING_KEY_COUNT",
         NULL::varchar(6) AS "LOCALITY", NULL::varchar(7) AS "ALIGNMENT",
         NULL::varchar(30) AS "DEF_TABLESPACE_NAME", NULL::numeric AS "DEF_PCT_FREE",
         NULL::numeric AS "DEF_INI_TRANS", NULL::numeric AS "DEF_MAX_TRANS",
         NULL::varchar(40) AS "DEF_INITIAL_EXTENT", NULL::varchar(40) AS "DEF_NEXT_EXTENT",
         NULL::varchar(40) AS "DEF_MIN_EXTENTS", NULL::varchar(40) AS "DEF_MAX_EXTENTS",
         NULL::varchar(40) AS "DEF_PCT_INCREASE", NULL::numeric AS "DEF_FREELISTS",
         NULL::numeric AS "DEF_FREELIST_GROUPS", NULL::varchar(7) AS "DEF_LOGGING",
         NULL::varchar(7) AS "DEF_BUFFER_POOL", NULL::varchar(1000) AS "DEF_PARAMETERS",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."IND_PARTITIONS$" AS
  SELECT NULL::varchar(128) AS "INDEX_OWNER", NULL::varchar(128) AS "INDEX_NAME",
         NULL::varchar(3) AS "COMPOSITE", NULL::varchar(128) AS "PARTITION_NAME",
         NULL::numeric AS "SUBPARTITION_COUNT", NULL::text AS "HIGH_VALUE", NULL::numeric AS "HIGH_VALUE_LENGTH",
         NULL::numeric AS "PARTITION_POSITION", NULL::varchar(8) AS "STATUS", NULL::varchar(30) AS "TABLESPACE_NAME",
         NULL::numeric AS "PCT_FREE", NULL::numeric AS "INI_TRANS", NULL::numeric AS "MAX_TRANS",
         NULL::numeric AS "INITIAL_EXTENT", NULL::numeric AS "NEXT_EXTENT", NULL::numeric AS "MIN_EXTENT",
         NULL::numeric AS "MAX_EXTENT", NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", NULL::varchar(7) AS "LOGGING", NULL::varchar(8) AS "COMPRESSION",
         NULL::varchar(7) AS "BUFFER_POOL", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

-- Row and statement triggers on tables and views. The body is the source of
-- the trigger function.
CREATE OR REPLACE VIEW "SYS"."TRIGGERS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", g.tgname::varchar(128) AS "TRIGGER_NAME",
         (CASE WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF'
               ELSE CASE WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END
                    || CASE WHEN g.tgtype & 1 <> 0 THEN ' EACH ROW' ELSE ' STATEMENT' END END)::varchar(16)
           AS "TRIGGER_TYPE",
         e.events::varchar(227) AS "TRIGGERING_EVENT", r.owner::varchar(128) AS "TABLE_OWNER",
         CASE WHEN r.object_type = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END::varchar(16) AS "BASE_OBJECT_TYPE",
         r.name::varchar(128) AS "TABLE_NAME", NULL::varchar(4000) AS "COLUMN_NAME",
         'REFERENCING NEW AS NEW OLD AS OLD'::varchar(128) AS "REFERENCING_NAMES",
         substring(pg_get_triggerdef(g.oid) FROM ' WHEN \((.*)\) EXECUTE ')::varchar(4000) AS "WHEN_CLAUSE",
         CASE WHEN g.tgenabled = 'D' THEN 'DISABLED' ELSE 'ENABLED' END::varchar(8) AS "STATUS",
         (g.tgname || E'\n' || CASE WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF'
                                     WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END
          || ' ' || e.events || ' ON ' || r.name || E'\n'
          || CASE WHEN g.tgtype & 1 <> 0 THEN E'FOR EACH ROW\n' ELSE '' END)::varchar(4000) AS "DESCRIPTION",
         'PL/SQL     '::varchar(11) AS "ACTION_TYPE", f.prosrc::text AS "TRIGGER_BODY",
         'NO'::varchar(7) AS "CROSSEDITION", 'NO'::varchar(3) AS "BEFORE_STATEMENT",
         'NO'::varchar(3) AS "BEFORE_ROW", 'NO'::varchar(3) AS "AFTER_ROW", 'NO'::varchar(3) AS "AFTER_STATEMENT",
         'NO'::varchar(3) AS "INSTEAD_OF_ROW", 'YES'::varchar(3) AS "FIRE_ONCE",
         'NO'::varchar(3) AS "APPLY_SERVER_ONLY",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM pg_trigger g JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = g.tgrelid
    JOIN pg_proc f ON f.oid = g.tgfoid
    CROSS JOIN LATERAL (SELECT concat_ws(' OR ', CASE WHEN g.tgtype & 4 <> 0 THEN 'INSERT' END,
                                         CASE WHEN g.tgtype & 16 <> 0 THEN 'UPDATE' END,
                                         CASE WHEN g.tgtype & 8 <> 0 THEN 'DELETE' END) AS events) e
   WHERE NOT g.tgisinternal;

-- Kinds the sandbox does not keep yet: the views exist with Oracle's
-- columns and list nothing.
CREATE OR REPLACE VIEW "SYS"."DB_LINKS$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "DB_LINK", NULL::varchar(128) AS "USERNAME",
         NULL::varchar(2000) AS "HOST", NULL::oracle.date AS "CREATED", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."CLUSTERS$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "CLUSTER_NAME",
         NULL::varchar(30) AS "TABLESPACE_NAME", NULL::numeric AS "PCT_FREE", NULL::numeric AS "PCT_USED",
         NULL::numeric AS "KEY_SIZE", NULL::numeric AS "INI_TRANS", NULL::numeric AS "MAX_TRANS",
         NULL::numeric AS "INITIAL_EXTENT", NULL::numeric AS "NEXT_EXTENT", NULL::numeric AS "MIN_EXTENTS",
         NULL::numeric AS "MAX_EXTENTS", NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", NULL::numeric AS "AVG_BLOCKS_PER_KEY",
         NULL::varchar(5) AS "CLUSTER_TYPE", NULL::varchar(15) AS "FUNCTION", NULL::numeric AS "HASHKEYS",
         NULL::varchar(10) AS "DEGREE", NULL::varchar(10) AS "INSTANCES", NULL::varchar(5) AS "CACHE",
         NULL::varchar(7) AS "BUFFER_POOL", NULL::varchar(5) AS "SINGLE_TABLE", NULL::varchar(8) AS "DEPENDENCIES",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."CLU_COLUMNS$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "CLUSTER_NAME",
         NULL::varchar(128) AS "CLU_COLUMN_NAME", NULL::varchar(128) AS "TABLE_NAME",
         NULL::varchar(4000) AS "TAB_COLUMN_NAME", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."CLUSTER_HASH_EXPRESSIONS$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "CLUSTER_NAME",
         NULL::text AS "HASH_EXPRESSION", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

-- DROP TABLE drops at once here, so the bin is always empty.
CREATE OR REPLACE VIEW "SYS"."RECYCLEBIN$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "OBJECT_NAME",
         NULL::varchar(128) AS "ORIGINAL_NAME", NULL::varchar(9) AS "OPERATION", NULL::varchar(25) AS "TYPE",
         NULL::varchar(30) AS "TS_NAME", NULL::varchar(19) AS "CREATETIME", NULL::varchar(19) AS "DROPTIME",
         NULL::numeric AS "DROPSCN", NULL::varchar(128) AS "PARTITION_NAME", NULL::varchar(3) AS "CAN_UNDROP",
         NULL::varchar(3) AS "CAN_PURGE", NULL::numeric AS "RELATED", NULL::numeric AS "BASE_OBJECT",
         NULL::numeric AS "PURGE_OBJECT", NULL::numeric AS "SPACE", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['ALL_TABLES', 'OBJECT_TABLES', 'PART_TABLES', 'PART_KEY_COLUMNS',
      'SUBPART_KEY_COLUMNS', 'TAB_PARTITIONS', 'TAB_SUBPARTITIONS', 'PART_INDEXES', 'IND_PARTITIONS',
      'TRIGGERS', 'DB_LINKS', 'CLUSTERS', 'CLU_COLUMNS', 'CLUSTER_HASH_EXPRESSIONS', 'RECYCLEBIN'] LOOP
    PERFORM "SYS".ora_publish_views(base, CASE WHEN base IN ('TAB_PARTITIONS', 'TAB_SUBPARTITIONS')
                                               THEN 'TABLE_OWNER'
                                               WHEN base = 'IND_PARTITIONS' THEN 'INDEX_OWNER'
                                               ELSE 'OWNER' END);
  END LOOP;
  -- The user's bin is RECYCLEBIN as well; the bin has no ALL_ form.
  DROP VIEW "SYS"."ALL_RECYCLEBIN";
  CREATE VIEW "SYS"."RECYCLEBIN" AS SELECT * FROM "SYS"."USER_RECYCLEBIN";
  GRANT SELECT ON "SYS"."RECYCLEBIN" TO PUBLIC;
END $$;

RESET ROLE;
