-- The dictionary views the schema browser reads beyond the basic ones of
-- catalog.sql: all and object tables, partitioning, triggers, privileges,
-- and the kinds of object PostgreSQL has no counterpart for (clusters,
-- external tables, database links, directories, libraries, the recycle bin),
-- kept by catalog_objects.sql.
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
         CASE WHEN t."OFTYPE$" <> 0 THEN 'SYSTEM GENERATED' END::varchar(16) AS "OBJECT_ID_TYPE",
         CASE WHEN t."OFTYPE$" <> 0 THEN tn.nspname END::varchar(128) AS "TABLE_TYPE_OWNER",
         CASE WHEN t."OFTYPE$" <> 0 THEN ty.typname END::varchar(128) AS "TABLE_TYPE",
         t."TEMPORARY", t."SECONDARY", t."NESTED", t."BUFFER_POOL", t."ROW_MOVEMENT", t."GLOBAL_STATS",
         t."USER_STATS", t."DURATION", t."SKIP_CORRUPT", t."MONITORING", t."CLUSTER_OWNER", t."DEPENDENCIES",
         t."COMPRESSION", t."COMPRESS_FOR", t."DROPPED", t."READ_ONLY",
         t."OWNER$", t."VISIBLE$", t."OFTYPE$" <> 0 AS "OBJECT$"
    FROM "SYS"."TABLES$" t
    LEFT JOIN pg_type ty ON ty.oid = t."OFTYPE$"
    LEFT JOIN pg_namespace tn ON tn.oid = ty.typnamespace;

CREATE OR REPLACE VIEW "SYS"."OBJECT_TABLES$" AS
  SELECT * FROM "SYS"."ALL_TABLES$" WHERE "OBJECT$";

-- ALL_TABLES and its DBA_/USER_ forms hold the relational tables only: an
-- object table is in ALL_OBJECT_TABLES and ALL_ALL_TABLES, as on Oracle.
DO $$
DECLARE
  cols text;
  user_cols text;
BEGIN
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO cols
    FROM pg_attribute WHERE attrelid = '"SYS"."TABLES$"'::regclass AND attnum > 0 AND attname NOT LIKE '%$';
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO user_cols
    FROM pg_attribute WHERE attrelid = '"SYS"."TABLES$"'::regclass AND attnum > 0 AND attname NOT LIKE '%$'
     AND attname <> 'OWNER';
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."DBA_TABLES" AS SELECT %s FROM "SYS"."TABLES$" '
                 'WHERE "OFTYPE$" = 0', cols);
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."ALL_TABLES" AS SELECT %s FROM "SYS"."TABLES$" '
                 'WHERE "VISIBLE$" AND "OFTYPE$" = 0', cols);
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."USER_TABLES" AS SELECT %s FROM "SYS"."TABLES$" '
                 'WHERE "OWNER$" = current_user AND "OFTYPE$" = 0', user_cols);
END $$;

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
         coalesce(jsonb_array_length(k.details->'template'), 0)::numeric AS "DEF_SUBPARTITION_COUNT", p.partnatts::numeric AS "PARTITIONING_KEY_COUNT",
         coalesce(p.subnatts, 0)::numeric AS "SUBPARTITIONING_KEY_COUNT", 'VALID'::varchar(8) AS "STATUS",
         'USERS'::varchar(30) AS "DEF_TABLESPACE_NAME", 10::numeric AS "DEF_PCT_FREE",
         40::numeric AS "DEF_PCT_USED", 1::numeric AS "DEF_INI_TRANS", 255::numeric AS "DEF_MAX_TRANS",
         'DEFAULT'::varchar(40) AS "DEF_INITIAL_EXTENT", 'DEFAULT'::varchar(40) AS "DEF_NEXT_EXTENT",
         'DEFAULT'::varchar(40) AS "DEF_MIN_EXTENTS", 'DEFAULT'::varchar(40) AS "DEF_MAX_EXTENTS",
         'DEFAULT'::varchar(40) AS "DEF_MAX_SIZE", 'DEFAULT'::varchar(40) AS "DEF_PCT_INCREASE",
         NULL::numeric AS "DEF_FREELISTS", NULL::numeric AS "DEF_FREELIST_GROUPS",
         'NONE'::varchar(7) AS "DEF_LOGGING", 'NONE'::varchar(8) AS "DEF_COMPRESSION",
         'DEFAULT'::varchar(7) AS "DEF_BUFFER_POOL", NULL::varchar(128) AS "REF_PTN_CONSTRAINT_NAME",
         (k.details->>'interval')::varchar(1000) AS "INTERVAL",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p LEFT JOIN "SYS".sandbox_kinds k ON k.obj = p.oid;

-- The subpartitions a composite table's new partitions get.
CREATE OR REPLACE VIEW "SYS"."SUBPARTITION_TEMPLATES$" AS
  SELECT p.owner::varchar(128) AS "USER_NAME", p.name::varchar(128) AS "TABLE_NAME",
         (x.tp->>'name')::varchar(132) AS "SUBPARTITION_NAME", x.n::numeric AS "SUBPARTITION_POSITION",
         NULL::varchar(30) AS "TABLESPACE_NAME", (x.tp->>'bound')::text AS "HIGH_BOUND",
         p.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_PARTITIONED$" p JOIN "SYS".sandbox_kinds k ON k.obj = p.oid
    CROSS JOIN LATERAL jsonb_array_elements(k.details->'template') WITH ORDINALITY AS x(tp, n);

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
-- follow creation order, which for range partitions is bound order, but
-- for the places a SPLIT PARTITION gave (partition_ddl.sql).
CREATE OR REPLACE VIEW "SYS"."TAB_PARTITIONS$" AS
  SELECT p.owner::varchar(128) AS "TABLE_OWNER", p.name::varchar(128) AS "TABLE_NAME",
         CASE WHEN c.relkind = 'p' THEN 'YES' ELSE 'NO' END::varchar(3) AS "COMPOSITE",
         "SYS".ora_partition_name(c.oid, c.relname)::varchar(128) AS "PARTITION_NAME",
         (SELECT count(*) FROM pg_inherits s WHERE s.inhparent = c.oid)::numeric AS "SUBPARTITION_COUNT",
         "SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))::text AS "HIGH_VALUE",
         coalesce(length("SYS".ora_high_value(pg_get_expr(c.relpartbound, c.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))), 0)::numeric
           AS "HIGH_VALUE_LENGTH",
         row_number() OVER (PARTITION BY p.oid
                            ORDER BY (SELECT n.pos FROM "SYS".sandbox_partition_names n WHERE n.part = c.oid) NULLS LAST,
                                     c.oid)::numeric AS "PARTITION_POSITION",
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
         "SYS".ora_partition_name(pc.oid, pc.relname)::varchar(128) AS "PARTITION_NAME",
         "SYS".ora_partition_name(c.oid, c.relname)::varchar(128) AS "SUBPARTITION_NAME",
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

-- Partitioned indexes are the server's partitioned indexes: LOCAL, one
-- index partition per table partition, named and bounded as it is.
CREATE OR REPLACE VIEW "SYS"."PART_INDEXES$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "INDEX_NAME", p.name::varchar(128) AS "TABLE_NAME",
         "SYS".ora_partitioning_type(p.partstrat)::varchar(9) AS "PARTITIONING_TYPE",
         "SYS".ora_partitioning_type(p.substrat)::varchar(9) AS "SUBPARTITIONING_TYPE",
         (SELECT count(*) FROM pg_inherits i WHERE i.inhparent = r.oid)::numeric AS "PARTITION_COUNT",
         0::numeric AS "DEF_SUBPARTITION_COUNT", p.partnatts::numeric AS "PARTITIONING_KEY_COUNT",
         coalesce(p.subnatts, 0)::numeric AS "SUBPARTITIONING_KEY_COUNT", 'LOCAL'::varchar(6) AS "LOCALITY",
         CASE WHEN (x.indkey::int2[])[0:p.partnatts - 1] = p.partattrs::int2[] THEN 'PREFIXED' ELSE 'NON_PREFIXED' END
           ::varchar(12) AS "ALIGNMENT",
         'USERS'::varchar(30) AS "DEF_TABLESPACE_NAME", 10::numeric AS "DEF_PCT_FREE",
         2::numeric AS "DEF_INI_TRANS", 255::numeric AS "DEF_MAX_TRANS",
         'DEFAULT'::varchar(40) AS "DEF_INITIAL_EXTENT", 'DEFAULT'::varchar(40) AS "DEF_NEXT_EXTENT",
         'DEFAULT'::varchar(40) AS "DEF_MIN_EXTENTS", 'DEFAULT'::varchar(40) AS "DEF_MAX_EXTENTS",
         'DEFAULT'::varchar(40) AS "DEF_PCT_INCREASE", NULL::numeric AS "DEF_FREELISTS",
         NULL::numeric AS "DEF_FREELIST_GROUPS", 'NONE'::varchar(7) AS "DEF_LOGGING",
         'DEFAULT'::varchar(7) AS "DEF_BUFFER_POOL", NULL::varchar(1000) AS "DEF_PARAMETERS",
         r.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_index x ON x.indexrelid = r.oid
    JOIN "SYS"."ORA_PARTITIONED$" p ON p.oid = x.indrelid
   WHERE r.relkind = 'I';

CREATE OR REPLACE VIEW "SYS"."IND_PARTITIONS$" AS
  SELECT r.owner::varchar(128) AS "INDEX_OWNER", r.name::varchar(128) AS "INDEX_NAME",
         CASE WHEN pc.relkind = 'p' THEN 'YES' ELSE 'NO' END::varchar(3) AS "COMPOSITE",
         "SYS".ora_partition_name(pc.oid, pc.relname)::varchar(128) AS "PARTITION_NAME",
         (SELECT count(*) FROM pg_inherits s WHERE s.inhparent = ci.oid)::numeric AS "SUBPARTITION_COUNT",
         "SYS".ora_high_value(pg_get_expr(pc.relpartbound, pc.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))::text AS "HIGH_VALUE",
         coalesce(length("SYS".ora_high_value(pg_get_expr(pc.relpartbound, pc.oid), p.partstrat,
                               "SYS".ora_numeric_key(p.oid, p.partattrs))), 0)::numeric AS "HIGH_VALUE_LENGTH",
         row_number() OVER (PARTITION BY r.oid
                            ORDER BY (SELECT n.pos FROM "SYS".sandbox_partition_names n WHERE n.part = pc.oid) NULLS LAST,
                                     pc.oid)::numeric AS "PARTITION_POSITION",
         'USABLE'::varchar(8) AS "STATUS", 'USERS'::varchar(30) AS "TABLESPACE_NAME", 10::numeric AS "PCT_FREE",
         2::numeric AS "INI_TRANS", 255::numeric AS "MAX_TRANS", 65536::numeric AS "INITIAL_EXTENT",
         1048576::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENT", 2147483645::numeric AS "MAX_EXTENT",
         NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS", NULL::numeric AS "FREELIST_GROUPS",
         'YES'::varchar(7) AS "LOGGING", 'DISABLED'::varchar(8) AS "COMPRESSION",
         'DEFAULT'::varchar(7) AS "BUFFER_POOL",
         r.owner AS "OWNER$", p.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_index x ON x.indexrelid = r.oid
    JOIN "SYS"."ORA_PARTITIONED$" p ON p.oid = x.indrelid
    JOIN pg_inherits i ON i.inhparent = r.oid
    JOIN pg_class ci ON ci.oid = i.inhrelid
    JOIN pg_index cx ON cx.indexrelid = ci.oid
    JOIN pg_class pc ON pc.oid = cx.indrelid
   WHERE r.relkind = 'I';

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
   WHERE NOT g.tgisinternal AND g.tgname NOT LIKE '$UPD$%'
     AND g.tgfoid <> '"SYS".ora_gtt_cleanup()'::regprocedure;

-- Database links are definitions only (see catalog_objects.sql).
CREATE OR REPLACE VIEW "SYS"."DB_LINKS$" AS
  SELECT l.owner::varchar(128) AS "OWNER", l.db_link::varchar(128) AS "DB_LINK",
         l.username::varchar(128) AS "USERNAME", l.host::varchar(2000) AS "HOST", l.created::oracle.date AS "CREATED",
         l.owner::text AS "OWNER$", l.owner IN (current_user, 'PUBLIC') OR "SYS".is_dba() AS "VISIBLE$"
    FROM "SYS".sandbox_db_links l;

-- A cluster is a server table of its key columns; its tables are their own
-- server tables.
CREATE OR REPLACE VIEW "SYS"."CLUSTERS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "CLUSTER_NAME",
         'USERS'::varchar(30) AS "TABLESPACE_NAME", 10::numeric AS "PCT_FREE", 40::numeric AS "PCT_USED",
         (r.kind_details->>'size')::numeric AS "KEY_SIZE", 2::numeric AS "INI_TRANS", 255::numeric AS "MAX_TRANS",
         65536::numeric AS "INITIAL_EXTENT", 1048576::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENTS",
         2147483645::numeric AS "MAX_EXTENTS", NULL::numeric AS "PCT_INCREASE", NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", NULL::numeric AS "AVG_BLOCKS_PER_KEY",
         CASE WHEN r.kind_details ? 'hashkeys' THEN 'HASH' ELSE 'INDEX' END::varchar(5) AS "CLUSTER_TYPE",
         CASE WHEN NOT r.kind_details ? 'hashkeys' THEN NULL
              WHEN NOT r.kind_details ? 'hash' THEN 'DEFAULT2'
              WHEN EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = r.oid AND a.attnum > 0
                             AND a.attname = upper(btrim(r.kind_details->>'hash'))) THEN 'COLUMN'
              ELSE 'HASH EXPRESSION' END::varchar(15) AS "FUNCTION",
         CASE WHEN r.kind_details ? 'hashkeys' THEN "SYS".ora_next_prime((r.kind_details->>'hashkeys')::numeric)
              ELSE 0 END::numeric AS "HASHKEYS",
         coalesce(r.kind_details->>'degree', '1')::varchar(10) AS "DEGREE", '1'::varchar(10) AS "INSTANCES",
         CASE WHEN (r.kind_details->>'cache')::boolean THEN 'Y' ELSE 'N' END::varchar(5) AS "CACHE",
         'DEFAULT'::varchar(7) AS "BUFFER_POOL",
         CASE WHEN (r.kind_details->>'single')::boolean THEN 'Y' ELSE 'N' END::varchar(5) AS "SINGLE_TABLE",
         'DISABLED'::varchar(8) AS "DEPENDENCIES",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r WHERE r.object_type = 'CLUSTER';

-- The n-th column named in a table's CLUSTER clause is stored in the
-- cluster's n-th key column.
CREATE OR REPLACE VIEW "SYS"."CLU_COLUMNS$" AS
  SELECT c.owner::varchar(128) AS "OWNER", c.name::varchar(128) AS "CLUSTER_NAME",
         k.attname::varchar(128) AS "CLU_COLUMN_NAME", t.name::varchar(128) AS "TABLE_NAME",
         tc.col::varchar(4000) AS "TAB_COLUMN_NAME",
         t.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" t
    JOIN "SYS"."ORA_RELATIONS$" c ON c.oid = (t.kind_details->>'cluster_oid')::oid
    CROSS JOIN LATERAL jsonb_array_elements_text(t.kind_details->'columns') WITH ORDINALITY AS tc(col, n)
    CROSS JOIN LATERAL (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0
                           AND NOT a.attisdropped AND a.atttypid <> '"SYS"."ROWID"'::regtype
                         ORDER BY a.attnum OFFSET tc.n - 1 LIMIT 1) k
   WHERE t.kind = 'CLUSTERED';

CREATE OR REPLACE VIEW "SYS"."CLUSTER_HASH_EXPRESSIONS$" AS
  SELECT c."OWNER", c."CLUSTER_NAME", r.kind_details->>'hash' AS "HASH_EXPRESSION",
         c."OWNER$", c."VISIBLE$"
    FROM "SYS"."CLUSTERS$" c JOIN "SYS"."ORA_RELATIONS$" r ON r.owner = c."OWNER$" AND r.name = c."CLUSTER_NAME"
   WHERE c."FUNCTION" = 'HASH EXPRESSION';

-- External tables: the definition is kept; the table itself reads no file.
CREATE OR REPLACE VIEW "SYS"."EXTERNAL_TABLES$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "TABLE_NAME", 'SYS'::char(3) AS "TYPE_OWNER",
         coalesce(r.kind_details->>'type', 'ORACLE_LOADER')::varchar(128) AS "TYPE_NAME",
         'SYS'::char(3) AS "DEFAULT_DIRECTORY_OWNER",
         (r.kind_details->>'directory')::varchar(128) AS "DEFAULT_DIRECTORY_NAME",
         coalesce(r.kind_details->>'reject_limit', '0')::varchar(40) AS "REJECT_LIMIT",
         'CLOB'::varchar(7) AS "ACCESS_TYPE", (r.kind_details->>'access_parameters')::text AS "ACCESS_PARAMETERS",
         'ALL'::varchar(10) AS "PROPERTY",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    -- From the few kind rows to their relations: a filter on r.kind would
    -- look up the kind of every relation first.
    FROM "SYS".sandbox_kinds k JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = k.obj
   WHERE k.kind = 'EXTERNAL';

CREATE OR REPLACE VIEW "SYS"."EXTERNAL_LOCATIONS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "TABLE_NAME",
         l.loc->>'location' AS "LOCATION", 'SYS'::char(3) AS "DIRECTORY_OWNER",
         coalesce(l.loc->>'directory', r.kind_details->>'directory')::varchar(128) AS "DIRECTORY_NAME",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS".sandbox_kinds k JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = k.obj
    CROSS JOIN LATERAL jsonb_array_elements(k.details->'locations') AS l(loc)
   WHERE k.kind = 'EXTERNAL';

CREATE OR REPLACE VIEW "SYS"."DIRECTORIES$" AS
  SELECT 'SYS'::varchar(128) AS "OWNER", d.directory_name::varchar(128) AS "DIRECTORY_NAME",
         d.directory_path::varchar(4000) AS "DIRECTORY_PATH", 'SYS'::text AS "OWNER$",
         -- A user sees the directories it holds a privilege on.
         "SYS".is_dba() OR "SYS".named_privilege_held('DIRECTORY', 'SYS', d.directory_name) AS "VISIBLE$"
    FROM "SYS".sandbox_directories d;

CREATE OR REPLACE VIEW "SYS"."LIBRARIES$" AS
  SELECT l.owner::varchar(128) AS "OWNER", l.library_name::varchar(128) AS "LIBRARY_NAME",
         l.file_spec::varchar(2000) AS "FILE_SPEC", 'Y'::varchar(1) AS "DYNAMIC", 'VALID'::varchar(7) AS "STATUS",
         l.owner::text AS "OWNER$", l.owner = current_user OR "SYS".is_dba() AS "VISIBLE$"
    FROM "SYS".sandbox_libraries l;

-- Materialized views are the server's; logs and queues are not kept.
CREATE OR REPLACE VIEW "SYS"."MVIEWS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "MVIEW_NAME",
         r.name::varchar(128) AS "CONTAINER_NAME", pg_get_viewdef(r.oid)::text AS "QUERY",
         length(pg_get_viewdef(r.oid))::numeric AS "QUERY_LEN", 'N'::varchar(1) AS "UPDATABLE",
         NULL::varchar(128) AS "UPDATE_LOG", NULL::varchar(128) AS "MASTER_ROLLBACK_SEG",
         NULL::varchar(128) AS "MASTER_LINK", 'N'::varchar(1) AS "REWRITE_ENABLED",
         'NONE'::varchar(9) AS "REWRITE_CAPABILITY", 'DEMAND'::varchar(6) AS "REFRESH_MODE",
         'COMPLETE'::varchar(8) AS "REFRESH_METHOD", 'IMMEDIATE'::varchar(9) AS "BUILD_MODE",
         'NO'::varchar(18) AS "FAST_REFRESHABLE", 'COMPLETE'::varchar(8) AS "LAST_REFRESH_TYPE",
         NULL::oracle.date AS "LAST_REFRESH_DATE", 'UNKNOWN'::varchar(19) AS "STALENESS",
         'NA'::varchar(19) AS "AFTER_FAST_REFRESH", 'VALID'::varchar(19) AS "COMPILE_STATE",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r WHERE r.relkind = 'm';

CREATE OR REPLACE VIEW "SYS"."MVIEW_LOGS$" AS
  SELECT NULL::varchar(128) AS "LOG_OWNER", NULL::varchar(128) AS "MASTER", NULL::varchar(128) AS "LOG_TABLE",
         NULL::varchar(128) AS "LOG_TRIGGER", NULL::varchar(3) AS "ROWIDS", NULL::varchar(3) AS "PRIMARY_KEY",
         NULL::varchar(3) AS "OBJECT_ID", NULL::varchar(3) AS "FILTER_COLUMNS", NULL::varchar(3) AS "SEQUENCE",
         NULL::varchar(3) AS "INCLUDE_NEW_VALUES", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."QUEUES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "NAME", NULL::varchar(128) AS "QUEUE_TABLE",
         NULL::numeric AS "QID", NULL::varchar(20) AS "QUEUE_TYPE", NULL::numeric AS "MAX_RETRIES",
         NULL::numeric AS "RETRY_DELAY", NULL::varchar(7) AS "ENQUEUE_ENABLED", NULL::varchar(7) AS "DEQUEUE_ENABLED",
         NULL::varchar(40) AS "RETENTION", NULL::varchar(50) AS "USER_COMMENT", NULL::varchar(256) AS "NETWORK_NAME",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

-- The recycle bin: what the server catalog still holds under the BIN$ names.
CREATE OR REPLACE VIEW "SYS"."RECYCLEBIN$" AS
  SELECT b.owner::varchar(128) AS "OWNER", b.object_name::varchar(128) AS "OBJECT_NAME",
         CASE WHEN b.kind = 'TABLE PARTITION' THEN base.original_name ELSE b.original_name END::varchar(128)
           AS "ORIGINAL_NAME",
         'DROP'::varchar(9) AS "OPERATION", b.kind::varchar(25) AS "TYPE",
         CASE WHEN b.kind <> 'TRIGGER' THEN 'USERS' END::varchar(30) AS "TS_NAME",
         to_char(s.created, 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS "CREATETIME",
         to_char(b.droptime, 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS "DROPTIME", b.dropscn::numeric AS "DROPSCN",
         CASE WHEN b.kind = 'TABLE PARTITION' THEN b.original_name END::varchar(128) AS "PARTITION_NAME",
         CASE WHEN b.kind = 'TABLE' THEN 'YES' ELSE 'NO' END::varchar(3) AS "CAN_UNDROP",
         CASE WHEN b.kind IN ('TABLE', 'INDEX') THEN 'YES' ELSE 'NO' END::varchar(3) AS "CAN_PURGE",
         b.base_obj::bigint::numeric AS "RELATED", b.base_obj::bigint::numeric AS "BASE_OBJECT",
         CASE WHEN b.kind IN ('TABLE', 'INDEX', 'TABLE PARTITION') THEN b.obj ELSE b.base_obj END::bigint::numeric
           AS "PURGE_OBJECT",
         coalesce(c.relpages, 0)::numeric AS "SPACE",
         b.owner::text AS "OWNER$", b.owner = current_user OR "SYS".is_dba() AS "VISIBLE$"
    FROM "SYS".sandbox_recyclebin b
    JOIN "SYS"."ORA_SCHEMAS$" s ON s.owner = b.owner
    JOIN "SYS".sandbox_recyclebin base ON base.obj = b.base_obj AND base.kind = 'TABLE' AND base.owner = b.owner
    LEFT JOIN pg_class c ON c.oid = b.obj AND b.kind <> 'TRIGGER'
    LEFT JOIN pg_trigger g ON g.oid = b.obj AND b.kind = 'TRIGGER'
   WHERE b.kind <> 'CONSTRAINT'
     AND (c.relname = b.object_name AND c.relnamespace = s.nsp OR g.tgname = b.object_name);

-- Object privileges from the server's ACLs, without the owner's own. The
-- stored PL/SQL units (plsql_catalog.sql) replace this view with one that
-- lists a unit's and a type's grants once.
CREATE OR REPLACE VIEW "SYS"."ORA_TAB_PRIVS$" AS
  SELECT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE ge.rolname END::varchar(128) AS grantee,
         o.owner::varchar(128) AS owner, o.name::varchar(128) AS table_name,
         gr.rolname::varchar(128) AS grantor, a.privilege_type::varchar(40) AS privilege,
         CASE WHEN a.is_grantable THEN 'YES' ELSE 'NO' END::varchar(3) AS grantable
    FROM (SELECT r.owner, r.name, c.relacl AS acl FROM "SYS"."ORA_RELATIONS$" r JOIN pg_class c ON c.oid = r.oid
           WHERE c.relacl IS NOT NULL AND r.relkind <> 'i'
          UNION ALL
          SELECT s.owner, p.proname, p.proacl FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
           WHERE p.proacl IS NOT NULL AND s.owner <> 'SYS'
             AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')) o
    CROSS JOIN LATERAL aclexplode(o.acl) a
    LEFT JOIN pg_roles ge ON ge.oid = a.grantee
    JOIN pg_roles gr ON gr.oid = a.grantor
   WHERE a.privilege_type IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'REFERENCES', 'EXECUTE')
     AND (a.grantee = 0 OR ge.rolname <> o.owner)
     -- what an ANY privilege reaches (any_object_rights.sql) is no grant of the owner's
     AND NOT coalesce(starts_with(ge.rolname, 'SYS$'), false)
  UNION ALL
  -- ALTER and INDEX, which the sandbox keeps itself.
  SELECT p.grantee::varchar(128), r.owner::varchar(128), r.name::varchar(128), p.grantor::varchar(128),
         p.privilege::varchar(40), CASE WHEN p.grantable THEN 'YES' ELSE 'NO' END::varchar(3)
    FROM "SYS".sandbox_object_privs p JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = p.obj
  UNION ALL
  -- Directories' and queues' (named_object_grants.sql).
  SELECT n.grantee::varchar(128), n.owner::varchar(128), n.table_name::varchar(128), n.grantor::varchar(128),
         n.privilege::varchar(40), n.grantable::varchar(3)
    FROM "SYS".named_privileges() n;

CREATE OR REPLACE VIEW "SYS"."DBA_TAB_PRIVS" AS
  SELECT p.grantee AS "GRANTEE", p.owner AS "OWNER", p.table_name AS "TABLE_NAME", p.grantor AS "GRANTOR",
         p.privilege AS "PRIVILEGE", p.grantable AS "GRANTABLE", 'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$" p;
-- Grants the user made, received (also through PUBLIC or a role) or that
-- are on the user's objects.
CREATE OR REPLACE VIEW "SYS"."ALL_TAB_PRIVS" AS
  SELECT p.grantor AS "GRANTOR", p.grantee AS "GRANTEE", p.owner AS "TABLE_SCHEMA", p.table_name AS "TABLE_NAME",
         p.privilege AS "PRIVILEGE", p.grantable AS "GRANTABLE", 'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$" p
   WHERE current_user IN (p.grantor, p.grantee, p.owner) OR p.grantee = 'PUBLIC'
      OR (p.grantee IN ('CONNECT', 'RESOURCE', 'DBA') AND pg_has_role(current_user, p.grantee, 'MEMBER'));
CREATE OR REPLACE VIEW "SYS"."USER_TAB_PRIVS" AS
  SELECT p.grantee AS "GRANTEE", p.owner AS "OWNER", p.table_name AS "TABLE_NAME", p.grantor AS "GRANTOR",
         p.privilege AS "PRIVILEGE", p.grantable AS "GRANTABLE", 'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$" p WHERE current_user IN (p.grantor, p.grantee, p.owner);

-- Roles and the system privileges they carry (none are granted to users
-- directly: the sandbox accepts such grants and ignores them).
CREATE OR REPLACE VIEW "SYS"."DBA_ROLE_PRIVS" AS
  SELECT m.rolname::varchar(128) AS "GRANTEE", r.rolname::varchar(128) AS "GRANTED_ROLE",
         CASE WHEN a.admin_option THEN 'YES' ELSE 'NO' END::varchar(3) AS "ADMIN_OPTION",
         'YES'::varchar(3) AS "DEFAULT_ROLE"
    FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member
   WHERE r.rolname IN ('CONNECT', 'RESOURCE', 'DBA')
     AND (m.rolname IN ('CONNECT', 'RESOURCE', 'DBA')
          OR EXISTS (SELECT FROM "SYS".sandbox_users u WHERE u.username = m.rolname));
CREATE OR REPLACE VIEW "SYS"."USER_ROLE_PRIVS" AS
  SELECT p."GRANTEE" AS "USERNAME", p."GRANTED_ROLE", p."ADMIN_OPTION", p."DEFAULT_ROLE",
         'NO'::varchar(3) AS "OS_GRANTED"
    FROM "SYS"."DBA_ROLE_PRIVS" p WHERE p."GRANTEE" = current_user;
-- System privileges: see catalog_accounts.sql, which keeps the grants.

-- The debugger's view of stored units: none carries debug information.
CREATE OR REPLACE VIEW "SYS"."ALL_PROBE_OBJECTS" AS
  SELECT o."OWNER", o."OBJECT_NAME", o."OBJECT_ID", o."OBJECT_TYPE", o."STATUS", 'F'::varchar(1) AS "DEBUGINFO"
    FROM "SYS"."ALL_OBJECTS" o
   WHERE o."OBJECT_TYPE" IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'TYPE', 'TYPE BODY');

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['ALL_TABLES', 'OBJECT_TABLES', 'PART_TABLES', 'PART_KEY_COLUMNS',
      'SUBPART_KEY_COLUMNS', 'TAB_PARTITIONS', 'TAB_SUBPARTITIONS', 'PART_INDEXES', 'IND_PARTITIONS',
      'TRIGGERS', 'DB_LINKS', 'CLUSTERS', 'CLU_COLUMNS', 'CLUSTER_HASH_EXPRESSIONS', 'RECYCLEBIN',
      'EXTERNAL_TABLES', 'EXTERNAL_LOCATIONS', 'DIRECTORIES', 'LIBRARIES', 'MVIEWS', 'MVIEW_LOGS', 'QUEUES',
      'SUBPARTITION_TEMPLATES'] LOOP
    PERFORM "SYS".ora_publish_views(base, CASE WHEN base IN ('TAB_PARTITIONS', 'TAB_SUBPARTITIONS')
                                               THEN 'TABLE_OWNER'
                                               WHEN base = 'IND_PARTITIONS' THEN 'INDEX_OWNER'
                                               WHEN base = 'MVIEW_LOGS' THEN 'LOG_OWNER'
                                               WHEN base = 'SUBPARTITION_TEMPLATES' THEN 'USER_NAME'
                                               ELSE 'OWNER' END);
  END LOOP;
  -- Directories belong to SYS: Oracle has no USER_ form.
  DROP VIEW "SYS"."USER_DIRECTORIES";
  GRANT SELECT ON "SYS"."ALL_TAB_PRIVS", "SYS"."USER_TAB_PRIVS", "SYS"."USER_ROLE_PRIVS",
    "SYS"."ALL_PROBE_OBJECTS" TO PUBLIC;
  GRANT SELECT ON "SYS"."DBA_TAB_PRIVS", "SYS"."DBA_ROLE_PRIVS" TO "DBA";
  -- The user's bin is RECYCLEBIN as well; the bin has no ALL_ form.
  DROP VIEW "SYS"."ALL_RECYCLEBIN";
  CREATE VIEW "SYS"."RECYCLEBIN" AS SELECT * FROM "SYS"."USER_RECYCLEBIN";
  GRANT SELECT ON "SYS"."RECYCLEBIN" TO PUBLIC;
END $$;

RESET ROLE;
