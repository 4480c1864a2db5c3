-- The LOB columns of tables (DBA_/ALL_/USER_LOBS) and the segments of
-- tables, indexes and LOBs (DBA_/USER_SEGMENTS), with the storage kept by
-- storage_objects.sql and Oracle's defaults for what was never given.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- An unnamed LOB segment and its index get Oracle's system names, made of
-- the table's object number and the column's position.
CREATE OR REPLACE VIEW "SYS"."LOBS$" AS
  SELECT t."OWNER", t."TABLE_NAME", a.attname::varchar(4000) AS "COLUMN_NAME",
         coalesce(l.v->>'segment_name',
                  'SYS_LOB' || lpad(t."OID$"::text, 10, '0') || 'C' || lpad(a.attnum::text, 5, '0') || '$$')::varchar(128)
           AS "SEGMENT_NAME",
         coalesce(l.v->>'tablespace', t."TABLESPACE_NAME", 'USERS')::varchar(30) AS "TABLESPACE_NAME",
         ('SYS_IL' || lpad(t."OID$"::text, 10, '0') || 'C' || lpad(a.attnum::text, 5, '0') || '$$')::varchar(128)
           AS "INDEX_NAME",
         coalesce((l.v->>'chunk')::numeric, 8192) AS "CHUNK",
         coalesce((l.v->>'pctversion')::numeric, 10) AS "PCTVERSION",
         NULL::numeric AS "RETENTION", NULL::numeric AS "FREEPOOLS",
         coalesce(l.v->>'cache', 'NO')::varchar(10) AS "CACHE",
         coalesce(l.v->>'logging', t."LOGGING", 'YES')::varchar(7) AS "LOGGING",
         'NONE'::varchar(4) AS "ENCRYPT", 'NONE'::varchar(6) AS "COMPRESSION",
         'NONE'::varchar(15) AS "DEDUPLICATION",
         coalesce(l.v->>'in_row', 'YES')::varchar(3) AS "IN_ROW",
         'NOT APPLICABLE'::varchar(15) AS "FORMAT", 'NO'::varchar(3) AS "PARTITIONED",
         'NO'::varchar(3) AS "SECUREFILE",
         t."OWNER$", t."VISIBLE$", coalesce(l.v, '{}') AS "STORAGE$"
    FROM "SYS"."TABLES$" t
    JOIN pg_attribute a ON a.attrelid = t."OID$" AND a.attnum > 0 AND NOT a.attisdropped
    LEFT JOIN LATERAL (SELECT s.details->'lobs'->(a.attname::text) AS v FROM "SYS".sandbox_storage s
                        WHERE s.obj = t."OID$") l ON true
   WHERE "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('CLOB', 'BLOB', 'NCLOB');

-- (The outer casts keep the declared lengths a UNION would lose.)
CREATE OR REPLACE VIEW "SYS"."SEGMENTS$" AS
  SELECT g."OWNER", g."SEGMENT_NAME", g."PARTITION_NAME"::varchar(128) AS "PARTITION_NAME",
         g."SEGMENT_TYPE"::varchar(18) AS "SEGMENT_TYPE", g."TABLESPACE_NAME", g."BYTES", g."BLOCKS", g."EXTENTS",
         g."INITIAL_EXTENT", g."NEXT_EXTENT", g."MIN_EXTENTS", g."MAX_EXTENTS", g."PCT_INCREASE", g."FREELISTS",
         g."FREELIST_GROUPS", g."BUFFER_POOL"::varchar(7) AS "BUFFER_POOL", g."OWNER$", g."VISIBLE$"
    FROM (
  SELECT t."OWNER"::varchar(128) AS "OWNER", t."TABLE_NAME"::varchar(128) AS "SEGMENT_NAME",
         NULL::varchar(128) AS "PARTITION_NAME", 'TABLE'::varchar(18) AS "SEGMENT_TYPE",
         t."TABLESPACE_NAME"::varchar(30) AS "TABLESPACE_NAME",
         -- What the server really allocated, at least the initial extent.
         greatest(pg_table_size(t."OID$"), 65536)::numeric AS "BYTES",
         ceil(greatest(pg_table_size(t."OID$"), 65536) / 8192.0)::numeric AS "BLOCKS",
         1::numeric AS "EXTENTS", t."INITIAL_EXTENT", t."NEXT_EXTENT", t."MIN_EXTENTS", t."MAX_EXTENTS",
         t."PCT_INCREASE", t."FREELISTS", t."FREELIST_GROUPS", t."BUFFER_POOL"::varchar(7) AS "BUFFER_POOL",
         t."OWNER$", t."VISIBLE$"
    FROM "SYS"."TABLES$" t
   WHERE t."TABLESPACE_NAME" IS NOT NULL
  UNION ALL
  SELECT l."OWNER", l."SEGMENT_NAME", NULL, 'LOBSEGMENT', l."TABLESPACE_NAME", 65536, 8, 1,
         coalesce((l."STORAGE$"->>'initial')::numeric, 65536), coalesce((l."STORAGE$"->>'next')::numeric, 1048576),
         coalesce((l."STORAGE$"->>'min_extents')::numeric, 1),
         coalesce((l."STORAGE$"->>'max_extents')::numeric, 2147483645), (l."STORAGE$"->>'pct_increase')::numeric,
         coalesce((l."STORAGE$"->>'freelists')::numeric, 1), coalesce((l."STORAGE$"->>'freelist_groups')::numeric, 1),
         coalesce(l."STORAGE$"->>'buffer_pool', 'DEFAULT'), l."OWNER$", l."VISIBLE$"
    FROM "SYS"."LOBS$" l
  UNION ALL
  SELECT i."OWNER", i."INDEX_NAME", NULL, 'INDEX', i."TABLESPACE_NAME", x.bytes, ceil(x.bytes / 8192.0), 1,
         i."INITIAL_EXTENT",
         i."NEXT_EXTENT", i."MIN_EXTENTS", i."MAX_EXTENTS", i."PCT_INCREASE", i."FREELISTS", i."FREELIST_GROUPS",
         i."BUFFER_POOL", i."OWNER$", i."VISIBLE$"
    FROM "SYS"."INDEXES$" i
    CROSS JOIN LATERAL (SELECT greatest(coalesce(pg_relation_size(to_regclass(format('%I.%I', i."OWNER", i."INDEX_NAME"))),
                                                 0), 65536)::numeric AS bytes) x
   WHERE i."TABLESPACE_NAME" IS NOT NULL
  UNION ALL
  SELECT l."OWNER", l."INDEX_NAME", NULL, 'LOBINDEX', l."TABLESPACE_NAME", 65536, 8, 1, 65536, 1048576, 1,
         2147483645, NULL, 1, 1, 'DEFAULT', l."OWNER$", l."VISIBLE$"
    FROM "SYS"."LOBS$" l) g;

DO $$
BEGIN
  PERFORM "SYS".ora_publish_views('LOBS', 'OWNER');
  PERFORM "SYS".ora_publish_views('SEGMENTS', 'OWNER');
  -- Oracle has no ALL_SEGMENTS.
  DROP VIEW "SYS"."ALL_SEGMENTS";
END $$;

RESET ROLE;
