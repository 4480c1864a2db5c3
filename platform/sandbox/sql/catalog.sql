-- Oracle's data dictionary over PostgreSQL's catalog. Each ALL_x view is
-- built from a base view "SYS"."x$" that has every row and a VISIBLE$ flag;
-- the DBA_, ALL_ and USER_ forms are generated from it at the end, so the
-- three always agree. Everything reads the live catalog: DDL shows at once.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- A reinstall replaces every view: their columns may have changed.
DO $$
DECLARE
  v text;
BEGIN
  FOR v IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname = 'SYS' AND c.relkind = 'v' LOOP
    EXECUTE format('DROP VIEW IF EXISTS "SYS".%I CASCADE', v);
  END LOOP;
END $$;

-- Schemas that are Oracle users (SYS keeps its own helpers in lower case).
CREATE OR REPLACE VIEW "SYS"."ORA_SCHEMAS$" AS
  SELECT n.oid AS nsp, n.nspname::text AS owner, u.user_id, u.created, n.nspname
    FROM pg_namespace n JOIN "SYS".sandbox_users u ON u.username = n.nspname;

CREATE OR REPLACE FUNCTION "SYS".ora_name_visible(owner text, name text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT owner <> 'SYS' OR (name = upper(name) AND right(name, 1) <> '$') $$;

-- Oracle type description of a column: name, length, precision, scale.
-- The dictionary calls these for every column it lists, so they are written
-- to be inlined into the views' queries: bodies parsed at creation (RETURN,
-- no SET clause, so no per-call set-up) and free of sub-queries. The rare
-- types that need a look-up in pg_type (RAW(n) domains, object and collection
-- types) go to the helpers below, called only for them.
CREATE OR REPLACE FUNCTION "SYS".ora_type_name_by_typname(t oid, m int) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN (SELECT typname FROM pg_type WHERE oid = t) ~ '^RAW\([0-9]+\)$' THEN 'RAW'
    -- INTERVAL DAY(p) TO SECOND(s), INTERVAL YEAR(p) TO MONTH (interval_precisions.sql)
    WHEN (SELECT typname FROM pg_type WHERE oid = t) ~ '^INTERVAL (DAY|YEAR)\(' THEN (SELECT typname FROM pg_type WHERE oid = t)
    WHEN (SELECT typname FROM pg_type WHERE oid = t) ~ '^TIMESTAMP\(\d\) WITH LOCAL TIME ZONE$'
      THEN (SELECT typname FROM pg_type WHERE oid = t)
    -- Object and collection types go by their own name.
    WHEN (SELECT y.typtype = 'c' OR (y.typtype = 'd' AND b.typcategory = 'A') FROM pg_type y
            LEFT JOIN pg_type b ON b.oid = y.typbasetype WHERE y.oid = t) THEN (SELECT typname FROM pg_type WHERE oid = t)
    ELSE upper(format_type(t, NULL)) END
$$;
CREATE OR REPLACE FUNCTION "SYS".ora_type_length_by_typname(t oid) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN typname ~ '^RAW\([0-9]+\)$' THEN substring(typname FROM '[0-9]+')::numeric
              WHEN typname ~ '^INTERVAL YEAR\(' THEN 5
              WHEN typname ~ '^INTERVAL DAY\(' OR typname ~ '^TIMESTAMP\(\d\) WITH LOCAL TIME ZONE$' THEN 11
              ELSE 0 END
    FROM pg_type WHERE oid = t
$$;
CREATE OR REPLACE FUNCTION "SYS".ora_type_name(t oid, m int) RETURNS text
LANGUAGE sql STABLE
RETURN CASE
    WHEN t = 'numeric'::regtype OR t IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, '"SYS"."INTEGER"'::regtype) THEN 'NUMBER'
    WHEN t = 'varchar'::regtype OR t = 'oracle.varchar2'::regtype THEN 'VARCHAR2'
    WHEN t = 'oracle.nvarchar2'::regtype THEN 'NVARCHAR2'
    WHEN t = 'bpchar'::regtype THEN 'CHAR'
    WHEN t = 'text'::regtype THEN 'CLOB'
    WHEN t = '"SYS"."NCLOB"'::regtype THEN 'NCLOB'
    WHEN t = '"SYS"."LONG"'::regtype THEN 'LONG'
    WHEN t = 'bytea'::regtype THEN 'BLOB'
    WHEN t = '"SYS"."RAW"'::regtype THEN 'RAW'
    WHEN t = '"SYS"."LONG RAW"'::regtype THEN 'LONG RAW'
    WHEN t = '"SYS"."FLOAT"'::regtype THEN 'FLOAT'
    WHEN t = '"SYS"."ROWID"'::regtype THEN 'ROWID'
    WHEN t = 'oracle.date'::regtype THEN 'DATE'
    WHEN t = 'date'::regtype THEN 'DATE'
    WHEN t = 'timestamp'::regtype THEN 'TIMESTAMP(' || CASE WHEN m < 0 THEN 6 ELSE m END || ')'
    WHEN t = 'timestamptz'::regtype THEN 'TIMESTAMP(' || CASE WHEN m < 0 THEN 6 ELSE m END || ') WITH TIME ZONE'
    WHEN t = 'float8'::regtype THEN 'BINARY_DOUBLE'
    WHEN t = 'float4'::regtype THEN 'BINARY_FLOAT'
    -- the typmod's field range 6 is YEAR TO MONTH; its low half the fraction digits
    WHEN t = 'interval'::regtype AND m >= 0 AND ((m >> 16) & 32767) = 6 THEN 'INTERVAL YEAR(2) TO MONTH'
    WHEN t = 'interval'::regtype THEN
      'INTERVAL DAY(2) TO SECOND(' || CASE WHEN m < 0 OR (m & 65535) = 65535 THEN 6 ELSE m & 65535 END || ')'
    WHEN t = 'bool'::regtype THEN 'BOOLEAN'
    ELSE "SYS".ora_type_name_by_typname(t, m) END;
CREATE OR REPLACE FUNCTION "SYS".ora_type_length(t oid, m int) RETURNS numeric
LANGUAGE sql STABLE
RETURN CASE
    WHEN t IN ('numeric'::regtype, 'int2'::regtype, 'int4'::regtype, 'int8'::regtype, '"SYS"."FLOAT"'::regtype,
               '"SYS"."INTEGER"'::regtype) THEN 22
    WHEN t IN ('varchar'::regtype, 'bpchar'::regtype, 'oracle.varchar2'::regtype, 'oracle.nvarchar2'::regtype)
      THEN CASE WHEN m < 0 THEN 4000 ELSE m - 4 END
    WHEN t IN ('text'::regtype, 'bytea'::regtype, '"SYS"."NCLOB"'::regtype) THEN 4000
    WHEN t IN ('"SYS"."LONG"'::regtype, '"SYS"."LONG RAW"'::regtype) THEN 0
    WHEN t = '"SYS"."RAW"'::regtype THEN 2000
    WHEN t = '"SYS"."ROWID"'::regtype THEN 10
    WHEN t IN ('oracle.date'::regtype, 'date'::regtype) THEN 7
    WHEN t = 'timestamp'::regtype THEN 11
    WHEN t = 'timestamptz'::regtype THEN 13
    WHEN t = 'float8'::regtype THEN 8
    WHEN t = 'float4'::regtype THEN 4
    WHEN t = 'interval'::regtype THEN CASE WHEN m >= 0 AND ((m >> 16) & 32767) = 6 THEN 5 ELSE 11 END
    WHEN t = 'bool'::regtype THEN 0
    ELSE "SYS".ora_type_length_by_typname(t) END;
-- The length in bytes of a table column: a character column that counts
-- characters takes up to 4 bytes each (AL32UTF8), NVARCHAR2 2 (AL16UTF16).
-- `char_used` is the column's length semantics (ora_char_used).
CREATE OR REPLACE FUNCTION "SYS".ora_byte_length_of(t oid, m int, char_used text) RETURNS numeric
LANGUAGE sql STABLE
RETURN CASE
    WHEN t = 'oracle.nvarchar2'::regtype AND m >= 4 THEN least(2 * (m - 4), 4000)
    WHEN t = 'bpchar'::regtype AND m >= 4 AND char_used = 'N' THEN least(2 * (m - 4), 2000)
    WHEN t IN ('varchar'::regtype, 'bpchar'::regtype) AND m >= 4 AND char_used = 'C'
      THEN least(4 * (m - 4), CASE WHEN t = 'bpchar'::regtype THEN 2000 ELSE 4000 END)
    ELSE "SYS".ora_type_length(t, m) END;
CREATE OR REPLACE FUNCTION "SYS".ora_byte_length(t oid, m int, rel oid, col int) RETURNS numeric
LANGUAGE sql STABLE
RETURN "SYS".ora_byte_length_of(t, m, CASE WHEN t IN ('varchar'::regtype, 'bpchar'::regtype) AND m >= 4
                                            THEN "SYS".ora_char_used(rel, col) END);
-- The Oracle type of a table column: an NCHAR is a server char(n) with its mark.
CREATE OR REPLACE FUNCTION "SYS".ora_column_type_name(t oid, m int, rel oid, col int) RETURNS text
LANGUAGE sql STABLE
RETURN CASE WHEN t = 'bpchar'::regtype AND m >= 4 AND "SYS".ora_char_used(rel, col) = 'N' THEN 'NCHAR'
            ELSE "SYS".ora_type_name(t, m) END;
-- The leading or fraction digits an interval type's name gives, or the
-- fraction digits of a TIMESTAMP(n) WITH LOCAL TIME ZONE (NULL for
-- other types); the names never change.
CREATE OR REPLACE FUNCTION "SYS".ora_interval_digits(t oid, lead boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN lead THEN substring(typname FROM '^INTERVAL (?:DAY|YEAR)\((\d)\)')::numeric
              WHEN typname ~ '^INTERVAL YEAR\(' THEN 0
              WHEN typname ~ '^TIMESTAMP\(' THEN substring(typname FROM '^TIMESTAMP\((\d)\) WITH LOCAL TIME ZONE$')::numeric
              ELSE substring(typname FROM '^INTERVAL DAY\(\d\) TO SECOND\((\d)\)$')::numeric END
    FROM pg_type WHERE oid = t
$$;
CREATE OR REPLACE FUNCTION "SYS".ora_type_precision(t oid, m int) RETURNS numeric
LANGUAGE sql IMMUTABLE
RETURN CASE
    WHEN t = 'numeric'::regtype AND m >= 4 THEN ((m - 4) >> 16) & 65535
    WHEN t = '"SYS"."FLOAT"'::regtype THEN 126
    WHEN t = 'interval'::regtype THEN 2
    WHEN t >= 16384 AND t <> 'oracle.date'::regtype THEN "SYS".ora_interval_digits(t, true)
    ELSE NULL END;
CREATE OR REPLACE FUNCTION "SYS".ora_type_scale(t oid, m int) RETURNS numeric
LANGUAGE sql IMMUTABLE
RETURN CASE
    WHEN t = 'numeric'::regtype AND m >= 4 THEN
      CASE WHEN ((m - 4) & 2047) > 1023 THEN ((m - 4) & 2047) - 2048 ELSE (m - 4) & 2047 END
    WHEN t IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, '"SYS"."INTEGER"'::regtype) THEN 0
    WHEN t = 'timestamp'::regtype OR t = 'timestamptz'::regtype THEN CASE WHEN m < 0 THEN 6 ELSE m END
    WHEN t = 'interval'::regtype THEN
      CASE WHEN m >= 0 AND ((m >> 16) & 32767) = 6 THEN 0 WHEN m < 0 OR (m & 65535) = 65535 THEN 6 ELSE m & 65535 END
    WHEN t >= 16384 AND t <> 'oracle.date'::regtype THEN "SYS".ora_interval_digits(t, false)
    ELSE NULL END;
-- Column facts for the client's describe: the Oracle type of a table column.
CREATE OR REPLACE FUNCTION "SYS".ora_column_type(rel oid, col int,
    OUT data_type text, OUT data_length numeric, OUT data_precision numeric,
    OUT data_scale numeric, OUT nullable boolean, OUT is_rowid boolean)
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum),
         "SYS".ora_byte_length(a.atttypid, a.atttypmod, a.attrelid, a.attnum),
         "SYS".ora_type_precision(a.atttypid, a.atttypmod), "SYS".ora_type_scale(a.atttypid, a.atttypmod),
         NOT a.attnotnull, a.atttypid = '"SYS"."ROWID"'::regtype
    FROM pg_attribute a WHERE a.attrelid = rel AND a.attnum = col
$$;

-- A server expression (column default, check condition) as Oracle would
-- show it: without the casts the server adds, nor the reading in the date
-- format that a DATE column's default string is wrapped in; SYSDATE and its
-- kin as their words (statement_time.sql), with a precision given.
CREATE OR REPLACE FUNCTION "SYS".ora_expr(e text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(replace(replace(replace(
    regexp_replace(regexp_replace(regexp_replace(
    regexp_replace(regexp_replace(e,
      '\((?:"SYS"\.)?"(CURRENT_TIMESTAMP|LOCALTIMESTAMP)"\(\)\)::timestamp\(([0-9])\) with(?:out)? time zone', '\1(\2)', 'g'),
      '(?:"SYS"\.)?"(SYSDATE|SYSTIMESTAMP|CURRENT_DATE|CURRENT_TIMESTAMP|LOCALTIMESTAMP)"\(\)', '\1', 'g'),
      '(?:"SYS"\.)?ora_as_date\((''(?:[^'']|'''')*'')(?:::text)?\)', '\1', 'g'),
      '::(character varying|text|numeric|integer|bigint|smallint|oracle\.date|bpchar|character|regclass|'
      'timestamp(\([0-9]\))? without time zone|double precision|"SYS"\."[A-Z ]+")(\([0-9, ]+\))?', '', 'g'),
      -- a name's or number's own parentheses, not a call's
      '(?<![A-Za-z0-9_$#"])\(([0-9.]+|"[^"]+")\)', '\1', 'g'),
    'oracle.sysdate()', 'SYSDATE'), 'sysdate()', 'SYSDATE'), 'CURRENT_USER', 'USER'), '"SYS".ora_user()', 'USER'), 'ora_user()', 'USER'), 'OPERATOR("SYS".||)', '||')
$$;

-- An expression as Oracle keeps an index's: names and words outside quotes
-- and string literals in upper case (UPPER("NAME")).
CREATE OR REPLACE FUNCTION "SYS".ora_upper_words(e text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT string_agg(CASE WHEN left(m[1], 1) IN ('"', '''') THEN m[1] ELSE upper(m[1]) END, '' ORDER BY n)
    FROM regexp_matches(e, '("(?:[^"]|"")*"|''(?:[^'']|'''')*''|[^"'']+)', 'g') WITH ORDINALITY AS x(m, n)
$$;

CREATE OR REPLACE VIEW "SYS"."DUAL" AS SELECT 'X'::varchar(1) AS "DUMMY";

-- Relations as Oracle sees them.
CREATE OR REPLACE VIEW "SYS"."ORA_RELATIONS$" AS
  -- owner_name and rel_name keep the server's name type, so that a filter on
  -- them (the dictionary's OWNER and TABLE_NAME) is an index look-up.
  SELECT s.owner, c.oid, c.relname::text AS name, c.relkind, s.created, s.nspname AS owner_name,
         c.relname AS rel_name,
         CASE WHEN c.relkind = 'r' AND EXISTS (SELECT FROM "SYS".sandbox_kinds k
                                                WHERE k.obj = c.oid AND k.kind = 'CLUSTER') THEN 'CLUSTER'
              WHEN c.relkind IN ('r', 'p') THEN 'TABLE'
              WHEN c.relkind = 'v' AND EXISTS (SELECT FROM "SYS".sandbox_synonyms y
                                               WHERE y.owner = s.owner AND y.synonym_name = c.relname) THEN 'SYNONYM'
              WHEN c.relkind IN ('v', 'm') THEN 'VIEW'
              WHEN c.relkind = 'S' THEN 'SEQUENCE'
              WHEN c.relkind IN ('i', 'I') THEN 'INDEX' END AS object_type,
         -- a global temporary table is a permanent one with a duration
         (c.relpersistence = 't' OR coalesce((SELECT k.details ? 'duration' FROM "SYS".sandbox_kinds k
                                              WHERE k.obj = c.oid), false)) AS temporary,
         -- is_dba() as an init plan: once per statement, not once per row
         -- (a SECURITY DEFINER function is never inlined).
         (s.owner = current_user OR (SELECT "SYS".is_dba())
          OR has_table_privilege(c.oid, 'SELECT,INSERT,UPDATE,DELETE')) AS visible,
         -- The Oracle kind of a table or index the server keeps as a plain one
         -- (catalog_objects.sql).
         -- (sub-queries rather than a join: fewer relations for the planner
         -- in the dictionary's many-view joins)
         (SELECT k.kind FROM "SYS".sandbox_kinds k WHERE k.obj = c.oid) AS kind,
         (SELECT k.details FROM "SYS".sandbox_kinds k WHERE k.obj = c.oid) AS kind_details,
         -- What the table views need of pg_class, so that they need not join
         -- it again by oid: the planner underestimates this view's rows and
         -- would join the two by a nested loop over the whole catalog.
         c.reltuples, c.relpages, c.reloftype
    FROM pg_class c JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = c.relnamespace
   WHERE c.relkind IN ('r', 'p', 'v', 'm', 'S', 'i', 'I') AND "SYS".ora_name_visible(s.owner, c.relname)
     AND NOT c.relispartition
     AND NOT (c.relkind IN ('i', 'I') AND EXISTS (SELECT FROM pg_index x JOIN pg_attribute a
              ON a.attrelid = x.indrelid AND a.attnum = ANY (x.indkey)
              WHERE x.indexrelid = c.oid AND a.atttypid = '"SYS"."ROWID"'::regtype));

CREATE OR REPLACE VIEW "SYS"."USERS$" AS
  SELECT s.owner::varchar(128) AS "USERNAME", s.user_id::numeric AS "USER_ID",
         CASE WHEN u.expired THEN 'EXPIRED' ELSE 'OPEN' END::varchar(32) AS "ACCOUNT_STATUS",
         NULL::oracle.date AS "LOCK_DATE", NULL::oracle.date AS "EXPIRY_DATE",
         'USERS'::varchar(30) AS "DEFAULT_TABLESPACE", 'TEMP'::varchar(30) AS "TEMPORARY_TABLESPACE",
         s.created::oracle.date AS "CREATED", 'DEFAULT'::varchar(30) AS "PROFILE",
         s.owner AS "OWNER$", true AS "VISIBLE$"
    FROM "SYS"."ORA_SCHEMAS$" s JOIN "SYS".sandbox_users u ON u.username = s.owner;

-- Database links, directories and libraries, which are no server objects,
-- and triggers, which are no relations.
CREATE OR REPLACE VIEW "SYS"."ORA_KIND_OBJECTS$" AS
  SELECT o.owner::varchar(128) AS "OWNER", o.name::varchar(128) AS "OBJECT_NAME",
         NULL::varchar(128) AS "SUBOBJECT_NAME", 0::numeric AS "OBJECT_ID", NULL::numeric AS "DATA_OBJECT_ID",
         o.type::varchar(23) AS "OBJECT_TYPE", o.created::oracle.date AS "CREATED",
         o.last_ddl::oracle.date AS "LAST_DDL_TIME",
         to_char(o.spec_time, 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS "TIMESTAMP", 'VALID'::varchar(7) AS "STATUS",
         'N'::varchar(1) AS "TEMPORARY", 'N'::varchar(1) AS "GENERATED", 'N'::varchar(1) AS "SECONDARY",
         o.namespace::numeric AS "NAMESPACE", NULL::varchar(30) AS "EDITION_NAME",
         o.owner::text AS "OWNER$", o.visible AS "VISIBLE$"
    FROM (SELECT l.owner, l.db_link AS name, 'DATABASE LINK' AS type, l.created, l.created AS last_ddl,
                 l.created AS spec_time, 2 AS namespace,
                 l.owner IN (current_user, 'PUBLIC') OR "SYS".is_dba() AS visible
            FROM "SYS".sandbox_db_links l
          UNION ALL
          SELECT 'SYS', d.directory_name, 'DIRECTORY', d.created, d.created, d.created, 9, "SYS".is_dba()
            FROM "SYS".sandbox_directories d
          UNION ALL
          SELECT b.owner, b.library_name, 'LIBRARY', b.created, b.created, b.created, 1,
                 b.owner = current_user OR "SYS".is_dba()
            FROM "SYS".sandbox_libraries b
          UNION ALL
          SELECT r.owner, g.tgname, 'TRIGGER',
                 coalesce((SELECT ot.created FROM "SYS".sandbox_object_times ot WHERE ot.obj = g.oid),
                          r.created::timestamp(0)),
                 coalesce((SELECT ot.last_ddl FROM "SYS".sandbox_object_times ot WHERE ot.obj = g.oid),
                          r.created::timestamp(0)),
                 coalesce((SELECT ot.spec_time FROM "SYS".sandbox_object_times ot WHERE ot.obj = g.oid),
                          r.created::timestamp(0)), 3, r.visible
            FROM pg_trigger g JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = g.tgrelid
            JOIN pg_proc f ON f.oid = g.tgfoid
           -- a PL/SQL trigger is listed as the unit it is, with its status
           -- (and the helpers of its UPDATING('col') are not objects)
           WHERE NOT g.tgisinternal AND f.proname <> g.tgname || '$TRG' AND g.tgname NOT LIKE '$UPD$%'
             AND g.tgname NOT LIKE '%$FOLLOWS$%'  -- a follower's place (trigger_ordering.sql)
             -- a global temporary table's own upkeep is no trigger of the user's
             AND g.tgfoid <> '"SYS".ora_gtt_cleanup()'::regprocedure) o;

-- Routines and object types as the server has them.
CREATE OR REPLACE VIEW "SYS"."ORA_SERVER_CODE$" AS
  SELECT s.owner::varchar(128) AS owner, p.proname::varchar(128) AS name, NULL::varchar(128) AS subobject,
         p.oid::bigint::numeric AS object_id, NULL::numeric AS data_object_id,
         CASE WHEN p.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END::varchar(23) AS object_type,
         coalesce((SELECT ot.created FROM "SYS".sandbox_object_times ot WHERE ot.obj = p.oid),
                  s.created::timestamp(0))::oracle.date AS created,
         coalesce((SELECT ot.last_ddl FROM "SYS".sandbox_object_times ot WHERE ot.obj = p.oid),
                  s.created::timestamp(0))::oracle.date AS last_ddl_time,
         to_char(coalesce((SELECT ot.spec_time FROM "SYS".sandbox_object_times ot WHERE ot.obj = p.oid),
                          s.created::timestamp(0)), 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS timestamp,
         'VALID'::varchar(7) AS status,
         'N'::varchar(1) AS temporary, 'N'::varchar(1) AS generated, 'N'::varchar(1) AS secondary,
         1::numeric AS namespace, NULL::varchar(30) AS edition_name,
         s.owner AS owner$, s.owner = current_user OR has_function_privilege(p.oid, 'EXECUTE') AS visible$
    FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
   WHERE s.owner <> 'SYS' AND p.prokind IN ('f', 'p')
     -- what the personality makes in a user's schema for its own use (the
     -- routines that stand for a synonym of a unit) is SYS's, no object of
     -- the user's
     AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
     -- a type's constructor is part of the type, no routine of its own
     AND NOT EXISTS (SELECT FROM pg_type y WHERE y.oid = p.prorettype AND y.typname = p.proname
                       AND y.typnamespace = p.pronamespace)
  UNION ALL
  -- object types, and collection types (a domain over an array)
  SELECT s.owner, t.typname, NULL, t.oid::bigint::numeric, NULL, 'TYPE',
         coalesce((SELECT ot.created FROM "SYS".sandbox_object_times ot WHERE ot.obj = t.oid),
                  s.created::timestamp(0))::oracle.date,
         coalesce((SELECT ot.last_ddl FROM "SYS".sandbox_object_times ot WHERE ot.obj = t.oid),
                  s.created::timestamp(0))::oracle.date,
         to_char(coalesce((SELECT ot.spec_time FROM "SYS".sandbox_object_times ot WHERE ot.obj = t.oid),
                  s.created::timestamp(0)), 'YYYY-MM-DD:HH24:MI:SS'),
         'VALID', 'N', 'N', 'N', 1, NULL,
         s.owner, s.owner = current_user OR "SYS".is_dba() OR has_type_privilege(t.oid, 'USAGE')
    FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
    LEFT JOIN pg_class c ON c.oid = t.typrelid
    LEFT JOIN pg_type b ON b.oid = t.typbasetype
   WHERE s.owner <> 'SYS'
     AND ((t.typtype = 'c' AND c.relkind = 'c') OR (t.typtype = 'd' AND b.typcategory = 'A'));

-- The stored PL/SQL units replace this view with one that shows them as
-- units with their own status.
CREATE OR REPLACE VIEW "SYS"."ORA_CODE_OBJECTS$" AS SELECT * FROM "SYS"."ORA_SERVER_CODE$";

-- Materialized views are tables to the server; catalog_mviews.sql replaces
-- this view with one that lists each as the object Oracle also shows.
CREATE OR REPLACE VIEW "SYS"."ORA_MVIEW_OBJECTS$" AS
  SELECT * FROM "SYS"."ORA_KIND_OBJECTS$" WHERE false;

-- A UNION keeps a column's declared length only where every branch declares
-- the same one (and a DATE only where every branch has one); the outer casts
-- give clients (a column's display width, DESCRIBE) the types and lengths the
-- first branch declares.
CREATE OR REPLACE VIEW "SYS"."OBJECTS$" AS
  SELECT o."OWNER"::varchar(128) AS "OWNER", o."OBJECT_NAME"::varchar(128) AS "OBJECT_NAME",
         o."SUBOBJECT_NAME"::varchar(128) AS "SUBOBJECT_NAME", o."OBJECT_ID",
         o."DATA_OBJECT_ID", o."OBJECT_TYPE"::varchar(23) AS "OBJECT_TYPE", o."CREATED"::oracle.date AS "CREATED",
         o."LAST_DDL_TIME"::oracle.date AS "LAST_DDL_TIME",
         o."TIMESTAMP"::varchar(19) AS "TIMESTAMP", o."STATUS"::varchar(7) AS "STATUS",
         o."TEMPORARY"::varchar(1) AS "TEMPORARY", o."GENERATED"::varchar(1) AS "GENERATED",
         o."SECONDARY"::varchar(1) AS "SECONDARY", o."NAMESPACE", o."EDITION_NAME"::varchar(30) AS "EDITION_NAME",
         o."OWNER$", o."VISIBLE$"
    FROM (
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "OBJECT_NAME",
         NULL::varchar(128) AS "SUBOBJECT_NAME", r.oid::bigint::numeric AS "OBJECT_ID",
         CASE WHEN r.relkind IN ('r', 'i') THEN r.oid::bigint::numeric END AS "DATA_OBJECT_ID",
         r.object_type::varchar(23) AS "OBJECT_TYPE",
         -- (sub-queries rather than a join: a look-up for each row the
         -- query keeps, never a scan of every object's times)
         coalesce((SELECT ot.created FROM "SYS".sandbox_object_times ot WHERE ot.obj = r.oid),
                  r.created::timestamp(0))::oracle.date AS "CREATED",
         coalesce((SELECT ot.last_ddl FROM "SYS".sandbox_object_times ot WHERE ot.obj = r.oid),
                  r.created::timestamp(0))::oracle.date AS "LAST_DDL_TIME",
         to_char(coalesce((SELECT ot.spec_time FROM "SYS".sandbox_object_times ot WHERE ot.obj = r.oid),
                          r.created::timestamp(0)), 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS "TIMESTAMP",
         CASE WHEN EXISTS (SELECT FROM "SYS".sandbox_invalid_views i WHERE i.view_oid = r.oid AND NOT i.valid)
              THEN 'INVALID' ELSE 'VALID' END::varchar(7) AS "STATUS",
         CASE WHEN r.temporary THEN 'Y' ELSE 'N' END::varchar(1) AS "TEMPORARY",
         'N'::varchar(1) AS "GENERATED", 'N'::varchar(1) AS "SECONDARY",
         CASE WHEN r.relkind = 'i' THEN 4 ELSE 1 END::numeric AS "NAMESPACE", NULL::varchar(30) AS "EDITION_NAME",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r
  UNION ALL
  SELECT * FROM "SYS"."ORA_CODE_OBJECTS$"
  UNION ALL
  -- A private synonym of a table is its view, listed above; one of a
  -- PL/SQL unit (or of nothing yet) has no view.
  SELECT y.owner, y.synonym_name, NULL, 0, NULL, 'SYNONYM',
         coalesce(y.created, ys.created::timestamp(0))::oracle.date,
         coalesce(y.last_ddl, ys.created::timestamp(0))::oracle.date,
         to_char(coalesce(y.last_ddl, ys.created::timestamp(0)), 'YYYY-MM-DD:HH24:MI:SS'),
         'VALID', 'N', 'N', 'N', 1, NULL,
         y.owner, y.owner = 'PUBLIC' OR y.owner = current_user OR (SELECT "SYS".is_dba())
    FROM "SYS".sandbox_synonyms y LEFT JOIN "SYS"."ORA_SCHEMAS$" ys ON ys.owner = y.owner
   WHERE y.owner = 'PUBLIC' OR to_regclass(format('%I.%I', y.owner, y.synonym_name)) IS NULL
  UNION ALL
  SELECT * FROM "SYS"."ORA_KIND_OBJECTS$"
  UNION ALL
  SELECT * FROM "SYS"."ORA_MVIEW_OBJECTS$") o;

CREATE OR REPLACE VIEW "SYS"."TABLES$" AS
  -- An index-organized, external or partitioned table has no segment of its
  -- own (a partitioned table's defaults are in PART_TABLES). Segment values
  -- a statement gave are kept in sandbox_storage (storage_objects.sql).
  SELECT r.owner_name AS "OWNER", r.rel_name AS "TABLE_NAME",
         CASE WHEN r.temporary OR (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce(sto.d->>'tablespace', 'USERS') END::varchar(30)
           AS "TABLESPACE_NAME",
         CASE WHEN r.kind = 'CLUSTERED' THEN r.kind_details->>'cluster' END::varchar(30) AS "CLUSTER_NAME",
         NULL::varchar(30) AS "IOT_NAME", 'VALID'::varchar(8) AS "STATUS",
         CASE WHEN r.relkind = 'p' THEN NULL WHEN r.kind IN ('IOT', 'EXTERNAL') THEN 0 ELSE coalesce((sto.d->>'pct_free')::numeric, 10) END::numeric AS "PCT_FREE",
         CASE WHEN r.relkind = 'p' THEN NULL WHEN r.kind IN ('IOT', 'EXTERNAL') THEN 0 ELSE coalesce((sto.d->>'pct_used')::numeric, 40) END::numeric AS "PCT_USED",
         CASE WHEN r.relkind = 'p' THEN NULL WHEN r.kind IN ('IOT', 'EXTERNAL') THEN 0 ELSE coalesce((sto.d->>'ini_trans')::numeric, 1) END::numeric AS "INI_TRANS",
         CASE WHEN r.relkind = 'p' THEN NULL WHEN r.kind IN ('IOT', 'EXTERNAL') THEN 0 ELSE coalesce((sto.d->>'max_trans')::numeric, 255) END::numeric AS "MAX_TRANS",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'initial')::numeric, 65536) END::numeric AS "INITIAL_EXTENT",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'next')::numeric, 1048576) END::numeric AS "NEXT_EXTENT",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'min_extents')::numeric, 1) END::numeric AS "MIN_EXTENTS",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'max_extents')::numeric, 2147483645) END::numeric AS "MAX_EXTENTS",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE (sto.d->>'pct_increase')::numeric END
           AS "PCT_INCREASE",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'freelists')::numeric, 1) END::numeric AS "FREELISTS",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce((sto.d->>'freelist_groups')::numeric, 1) END::numeric AS "FREELIST_GROUPS",
         CASE WHEN (r.kind IN ('IOT', 'EXTERNAL') OR r.relkind = 'p') THEN NULL ELSE coalesce(sto.d->>'logging', 'YES') END::varchar(3) AS "LOGGING",
         'N'::varchar(1) AS "BACKED_UP",
         -- Statistics are what the last ANALYZE left (sandbox_statistics).
         st.num_rows AS "NUM_ROWS", st.blocks AS "BLOCKS",
         st.empty_blocks AS "EMPTY_BLOCKS", st.avg_space AS "AVG_SPACE", st.chain_cnt AS "CHAIN_CNT",
         st.avg_row_len AS "AVG_ROW_LEN", 0::numeric AS "AVG_SPACE_FREELIST_BLOCKS", 0::numeric AS "NUM_FREELIST_BLOCKS",
         coalesce(sto.d->>'degree', '1')::varchar(10) AS "DEGREE", '1'::varchar(10) AS "INSTANCES", coalesce(sto.d->>'cache', 'N')::varchar(5) AS "CACHE",
         'ENABLED'::varchar(8) AS "TABLE_LOCK", st.sample_size AS "SAMPLE_SIZE",
         st.analyzed::oracle.date AS "LAST_ANALYZED",
         CASE WHEN r.relkind = 'p' THEN 'YES' ELSE 'NO' END::varchar(3) AS "PARTITIONED",
         CASE WHEN r.kind = 'IOT' THEN 'IOT' END::varchar(12) AS "IOT_TYPE",
         CASE WHEN r.temporary THEN 'Y' ELSE 'N' END::varchar(1) AS "TEMPORARY",
         'N'::varchar(1) AS "SECONDARY", 'NO'::varchar(3) AS "NESTED", coalesce(sto.d->>'buffer_pool', 'DEFAULT')::varchar(7) AS "BUFFER_POOL",
         'DISABLED'::varchar(8) AS "ROW_MOVEMENT", 'NO'::varchar(3) AS "GLOBAL_STATS", 'NO'::varchar(3) AS "USER_STATS",
         CASE WHEN r.temporary THEN coalesce(r.kind_details->>'duration', 'SYS$TRANSACTION') END::varchar(15)
           AS "DURATION",
         'DISABLED'::varchar(8) AS "SKIP_CORRUPT", coalesce(sto.d->>'monitoring', 'NO')::varchar(3) AS "MONITORING",
         CASE WHEN r.kind = 'CLUSTERED' THEN coalesce(r.kind_details->>'cluster_owner', r.owner) END::varchar(30)
           AS "CLUSTER_OWNER", 'DISABLED'::varchar(8) AS "DEPENDENCIES",
         'DISABLED'::varchar(8) AS "COMPRESSION", NULL::varchar(12) AS "COMPRESS_FOR", 'NO'::varchar(3) AS "DROPPED",
         'NO'::varchar(3) AS "READ_ONLY",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$", r.oid AS "OID$", r.reloftype AS "OFTYPE$"
    FROM "SYS"."ORA_RELATIONS$" r LEFT JOIN "SYS".sandbox_statistics st ON st.obj = r.oid
    LEFT JOIN LATERAL (SELECT k.details AS d FROM "SYS".sandbox_storage k WHERE k.obj = r.oid) sto ON true
   WHERE r.object_type = 'TABLE' AND r.name NOT LIKE 'BIN$%';  -- tables in the recycle bin

CREATE OR REPLACE VIEW "SYS"."COLUMNS$" AS
  SELECT r.owner_name AS "OWNER", r.rel_name AS "TABLE_NAME",
         a.attname::varchar(128) AS "COLUMN_NAME",
         "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum)::varchar(106) AS "DATA_TYPE",
         NULL::varchar(3) AS "DATA_TYPE_MOD", NULL::varchar(128) AS "DATA_TYPE_OWNER",
         "SYS".ora_byte_length(a.atttypid, a.atttypmod, a.attrelid, a.attnum) AS "DATA_LENGTH",
         "SYS".ora_type_precision(a.atttypid, a.atttypmod) AS "DATA_PRECISION",
         "SYS".ora_type_scale(a.atttypid, a.atttypmod) AS "DATA_SCALE",
         CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END::varchar(1) AS "NULLABLE",
         (SELECT count(*) FROM pg_attribute b WHERE b.attrelid = a.attrelid AND b.attnum > 0
             AND b.attnum <= a.attnum AND NOT b.attisdropped
             AND b.atttypid <> '"SYS"."ROWID"'::regtype)::numeric AS "COLUMN_ID",
         length("SYS".ora_expr(pg_get_expr(d.adbin, d.adrelid)))::numeric AS "DEFAULT_LENGTH",
         "SYS".ora_expr(pg_get_expr(d.adbin, d.adrelid))::text AS "DATA_DEFAULT",
         NULL::numeric AS "NUM_DISTINCT", NULL::bytea AS "LOW_VALUE", NULL::bytea AS "HIGH_VALUE",
         NULL::numeric AS "DENSITY", NULL::numeric AS "NUM_NULLS", NULL::numeric AS "NUM_BUCKETS",
         NULL::oracle.date AS "LAST_ANALYZED", NULL::numeric AS "SAMPLE_SIZE",
         CASE WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('VARCHAR2', 'CHAR', 'CLOB', 'LONG')
              THEN 'CHAR_CS' WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('NVARCHAR2', 'NCHAR', 'NCLOB')
              THEN 'NCHAR_CS' END::varchar(44) AS "CHARACTER_SET_NAME",
         CASE WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR')
              THEN "SYS".ora_byte_length(a.atttypid, a.atttypmod, a.attrelid, a.attnum) END AS "CHAR_COL_DECL_LENGTH",
         'NO'::varchar(3) AS "GLOBAL_STATS", 'NO'::varchar(3) AS "USER_STATS", NULL::numeric AS "AVG_COL_LEN",
         CASE WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR')
              THEN "SYS".ora_type_length(a.atttypid, a.atttypmod) ELSE 0 END AS "CHAR_LENGTH",
         CASE WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('NVARCHAR2', 'NCHAR') THEN 'C'
              WHEN "SYS".ora_column_type_name(a.atttypid, a.atttypmod, a.attrelid, a.attnum) IN ('VARCHAR2', 'CHAR')
              THEN "SYS".ora_char_used(a.attrelid, a.attnum) END::varchar(1) AS "CHAR_USED",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_attribute a ON a.attrelid = r.oid
    LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
   WHERE r.object_type IN ('TABLE', 'VIEW', 'SYNONYM', 'CLUSTER') AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid <> '"SYS"."ROWID"'::regtype;

CREATE OR REPLACE VIEW "SYS"."TAB_COMMENTS$" AS
  SELECT r.owner_name AS "OWNER", r.rel_name AS "TABLE_NAME",
         CASE WHEN r.object_type = 'TABLE' THEN 'TABLE' ELSE 'VIEW' END::varchar(11) AS "TABLE_TYPE",
         obj_description(r.oid, 'pg_class')::varchar(4000) AS "COMMENTS",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r WHERE r.object_type IN ('TABLE', 'VIEW');

CREATE OR REPLACE VIEW "SYS"."COL_COMMENTS$" AS
  SELECT r.owner_name AS "OWNER", r.rel_name AS "TABLE_NAME",
         a.attname::varchar(128) AS "COLUMN_NAME",
         col_description(r.oid, a.attnum)::varchar(4000) AS "COMMENTS",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_attribute a ON a.attrelid = r.oid
   WHERE r.object_type IN ('TABLE', 'VIEW') AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid <> '"SYS"."ROWID"'::regtype;

CREATE OR REPLACE VIEW "SYS"."VIEWS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "VIEW_NAME",
         length(coalesce(vt.text, pg_get_viewdef(r.oid)))::numeric AS "TEXT_LENGTH",
         coalesce(vt.text, pg_get_viewdef(r.oid))::text AS "TEXT",
         NULL::numeric AS "TYPE_TEXT_LENGTH", NULL::varchar(4000) AS "TYPE_TEXT",
         NULL::numeric AS "OID_TEXT_LENGTH", NULL::varchar(4000) AS "OID_TEXT",
         NULL::varchar(128) AS "VIEW_TYPE_OWNER", NULL::varchar(128) AS "VIEW_TYPE",
         NULL::varchar(128) AS "SUPERVIEW_NAME", 'N'::varchar(1) AS "EDITIONING_VIEW",
         CASE WHEN vr.kind = 'O' THEN 'Y' ELSE 'N' END::varchar(1) AS "READ_ONLY",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r LEFT JOIN "SYS".sandbox_view_text vt ON vt.view_oid = r.oid
    LEFT JOIN "SYS".sandbox_view_restriction vr ON vr.view_oid = r.oid
   WHERE r.object_type = 'VIEW';

CREATE OR REPLACE VIEW "SYS"."SEQUENCES$" AS
  SELECT r.owner::varchar(128) AS "SEQUENCE_OWNER", r.name::varchar(128) AS "SEQUENCE_NAME",
         -- The server's unbounded ends are Oracle's 28 nines (27 going down).
         CASE WHEN q.seqmin = -9223372036854775808 THEN -999999999999999999999999999
              ELSE q.seqmin END::numeric AS "MIN_VALUE",
         CASE WHEN q.seqmax = 9223372036854775807 THEN 9999999999999999999999999999
              ELSE q.seqmax END::numeric AS "MAX_VALUE", q.seqincrement::numeric AS "INCREMENT_BY",
         CASE WHEN q.seqcycle THEN 'Y' ELSE 'N' END::varchar(1) AS "CYCLE_FLAG", 'N'::varchar(1) AS "ORDER_FLAG",
         CASE WHEN q.seqcache > 1 THEN q.seqcache ELSE 0 END::numeric AS "CACHE_SIZE",
         coalesce(ps.last_value + q.seqincrement, q.seqstart)::numeric AS "LAST_NUMBER",
         r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_sequence q ON q.seqrelid = r.oid
    LEFT JOIN pg_sequences ps ON ps.schemaname = r.owner AND ps.sequencename = r.name
   WHERE r.object_type = 'SEQUENCE';

CREATE OR REPLACE VIEW "SYS"."SYNONYMS$" AS
  SELECT y.owner::varchar(128) AS "OWNER", y.synonym_name::varchar(128) AS "SYNONYM_NAME",
         y.table_owner::varchar(128) AS "TABLE_OWNER", y.table_name::varchar(128) AS "TABLE_NAME",
         NULL::varchar(128) AS "DB_LINK", y.owner::text AS "OWNER$", true AS "VISIBLE$"
    FROM "SYS".sandbox_synonyms y;

CREATE OR REPLACE VIEW "SYS"."INDEXES$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "INDEX_NAME",
         -- Oracle keeps descending keys as expressions too.
         -- An index-organized table is its primary key's index.
         CASE WHEN t.kind = 'IOT' AND kc.contype = 'p' THEN 'IOT - TOP'
              ELSE CASE WHEN x.indexprs IS NOT NULL OR EXISTS (SELECT FROM unnest(x.indoption::int2[]) o(v) WHERE v & 1 = 1)
                        THEN 'FUNCTION-BASED ' ELSE '' END
                   || CASE WHEN r.kind = 'BITMAP' THEN 'BITMAP' ELSE 'NORMAL' END
                   || CASE WHEN io.reverse THEN '/REV' ELSE '' END END::varchar(27) AS "INDEX_TYPE",
         t.owner::varchar(128) AS "TABLE_OWNER",
         t.name::varchar(128) AS "TABLE_NAME",
         CASE WHEN t.object_type = 'CLUSTER' THEN 'CLUSTER' ELSE 'TABLE' END::varchar(11) AS "TABLE_TYPE",
         CASE WHEN x.indisunique THEN 'UNIQUE' ELSE 'NONUNIQUE' END::varchar(9) AS "UNIQUENESS",
         -- An index-organized table's COMPRESS is its key index's.
         CASE WHEN coalesce(io.compress, CASE WHEN t.kind = 'IOT' AND kc.contype = 'p'
                                              THEN (t.kind_details->>'compress')::int END) IS NOT NULL
              THEN 'ENABLED' ELSE 'DISABLED' END::varchar(8) AS "COMPRESSION",
         coalesce(io.compress, CASE WHEN t.kind = 'IOT' AND kc.contype = 'p'
                                    THEN (t.kind_details->>'compress')::int END)::numeric AS "PREFIX_LENGTH",
         'USERS'::varchar(30) AS "TABLESPACE_NAME", 2::numeric AS "INI_TRANS", 255::numeric AS "MAX_TRANS",
         65536::numeric AS "INITIAL_EXTENT", 1048576::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENTS",
         2147483645::numeric AS "MAX_EXTENTS", NULL::numeric AS "PCT_INCREASE",
         CASE WHEN t.kind = 'IOT' AND kc.contype = 'p'
              THEN coalesce((t.kind_details->>'pct_threshold')::numeric, 50) END AS "PCT_THRESHOLD",
         CASE WHEN t.kind = 'IOT' AND kc.contype = 'p' AND t.kind_details ? 'including'
              THEN (SELECT count(*) FROM pg_attribute b, pg_attribute inc
                     WHERE inc.attrelid = t.oid AND inc.attname = t.kind_details->>'including'
                       AND b.attrelid = t.oid AND b.attnum > 0 AND b.attnum <= inc.attnum AND NOT b.attisdropped
                       AND b.atttypid <> '"SYS"."ROWID"'::regtype) END::numeric AS "INCLUDE_COLUMN",
         NULL::numeric AS "FREELISTS",
         NULL::numeric AS "FREELIST_GROUPS", 10::numeric AS "PCT_FREE",
         'YES'::varchar(3) AS "LOGGING", st.blevel AS "BLEVEL", st.leaf_blocks AS "LEAF_BLOCKS",
         st.distinct_keys AS "DISTINCT_KEYS", st.avg_leaf_blocks_per_key AS "AVG_LEAF_BLOCKS_PER_KEY",
         st.avg_data_blocks_per_key AS "AVG_DATA_BLOCKS_PER_KEY", st.clustering_factor AS "CLUSTERING_FACTOR",
         'VALID'::varchar(8) AS "STATUS", st.num_rows AS "NUM_ROWS", st.sample_size AS "SAMPLE_SIZE",
         st.analyzed::oracle.date AS "LAST_ANALYZED",
         coalesce(io.degree, '1')::varchar(40) AS "DEGREE", '1'::varchar(40) AS "INSTANCES",
         CASE WHEN r.relkind = 'I' THEN 'YES' ELSE 'NO' END::varchar(3) AS "PARTITIONED",
         CASE WHEN t.temporary THEN 'Y' ELSE 'N' END::varchar(1) AS "TEMPORARY",
         CASE WHEN kc.oid IS NOT NULL AND r.name LIKE 'SYS\_%' THEN 'Y' ELSE 'N' END::varchar(1) AS "GENERATED",
         'N'::varchar(1) AS "SECONDARY", 'DEFAULT'::varchar(7) AS "BUFFER_POOL", 'NO'::varchar(3) AS "USER_STATS",
         NULL::varchar(15) AS "DURATION", NULL::numeric AS "PCT_DIRECT_ACCESS", NULL::varchar(30) AS "ITYP_OWNER",
         NULL::varchar(30) AS "ITYP_NAME", NULL::varchar(1000) AS "PARAMETERS", 'NO'::varchar(3) AS "GLOBAL_STATS",
         NULL::varchar(12) AS "DOMIDX_STATUS", NULL::varchar(6) AS "DOMIDX_OPSTATUS", NULL::varchar(8) AS "FUNCIDX_STATUS",
         'NO'::varchar(3) AS "JOIN_INDEX", 'NO'::varchar(3) AS "IOT_REDUNDANT_PKEY_ELIM",
         CASE WHEN t.name LIKE 'BIN$%' AND r.name LIKE 'BIN$%' THEN 'YES' ELSE 'NO' END::varchar(3) AS "DROPPED",
         'VISIBLE'::varchar(9) AS "VISIBILITY",
         r.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_index x ON x.indexrelid = r.oid
    JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = x.indrelid
    LEFT JOIN pg_constraint kc ON kc.conindid = r.oid AND kc.conrelid = x.indrelid AND kc.contype IN ('p', 'u')
    LEFT JOIN "SYS".sandbox_index_options io ON io.obj = r.oid
    LEFT JOIN "SYS".sandbox_statistics st ON st.obj = r.oid
   WHERE r.object_type = 'INDEX';

CREATE OR REPLACE VIEW "SYS"."IND_COLUMNS$" AS
  SELECT r.owner::varchar(128) AS "INDEX_OWNER", r.name::varchar(128) AS "INDEX_NAME",
         t.owner::varchar(128) AS "TABLE_OWNER", t.name::varchar(128) AS "TABLE_NAME",
         coalesce(a.attname::text, "SYS".ora_expr(pg_get_indexdef(r.oid, k.n::int, false)))::varchar(4000)
           AS "COLUMN_NAME",
         k.n::numeric AS "COLUMN_POSITION",
         coalesce("SYS".ora_type_length(a.atttypid, a.atttypmod), 0) AS "COLUMN_LENGTH",
         CASE WHEN "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2')
              THEN "SYS".ora_type_length(a.atttypid, a.atttypmod) ELSE 0 END AS "CHAR_LENGTH",
         CASE WHEN (x.indoption[k.n - 1] & 1) = 1 THEN 'DESC' ELSE 'ASC' END::varchar(4) AS "DESCEND",
         r.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_index x ON x.indexrelid = r.oid
    JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = x.indrelid
    CROSS JOIN LATERAL generate_series(1, x.indnkeyatts) AS k(n)
    LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[k.n - 1]
   WHERE r.object_type = 'INDEX';

-- Oracle keeps a descending key and a function-based key as expressions.
CREATE OR REPLACE VIEW "SYS"."IND_EXPRESSIONS$" AS
  SELECT r.owner::varchar(128) AS "INDEX_OWNER", r.name::varchar(128) AS "INDEX_NAME",
         t.owner::varchar(128) AS "TABLE_OWNER", t.name::varchar(128) AS "TABLE_NAME",
         coalesce('"' || a.attname::text || '"',
                  "SYS".ora_upper_words("SYS".ora_expr(pg_get_indexdef(r.oid, k.n::int, false))))::varchar(4000)
           AS "COLUMN_EXPRESSION",
         k.n::numeric AS "COLUMN_POSITION",
         r.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_index x ON x.indexrelid = r.oid
    JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = x.indrelid
    CROSS JOIN LATERAL generate_series(1, x.indnkeyatts) AS k(n)
    LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[k.n - 1]
   WHERE r.object_type = 'INDEX' AND (x.indkey[k.n - 1] = 0 OR (x.indoption[k.n - 1] & 1) = 1);

-- A NOT NULL column outside the primary key, which Oracle shows as a check
-- constraint of a generated name; both constraint views list these.
CREATE OR REPLACE VIEW "SYS"."NOT_NULL_CONS$" AS
  SELECT t.owner, ('SYS_C' || lpad((t.oid::bigint % 100000)::text, 5, '0') || lpad(a.attnum::text, 2, '0'))
           AS constraint_name,
         t.name AS table_name, a.attname AS column_name, t.visible
    FROM "SYS"."ORA_RELATIONS$" t JOIN pg_attribute a ON a.attrelid = t.oid
   WHERE t.object_type = 'TABLE' AND a.attnum > 0 AND a.attnotnull AND NOT a.attisdropped
     AND NOT EXISTS (SELECT FROM pg_constraint p WHERE p.conrelid = t.oid AND p.contype = 'p'
                     AND a.attnum = ANY (p.conkey));

-- (The outer casts keep the declared lengths, as for OBJECTS$.)
CREATE OR REPLACE VIEW "SYS"."CONSTRAINTS$" AS
  SELECT c."OWNER"::varchar(128) AS "OWNER", c."CONSTRAINT_NAME"::varchar(128) AS "CONSTRAINT_NAME",
         c."CONSTRAINT_TYPE"::varchar(1) AS "CONSTRAINT_TYPE", c."TABLE_NAME"::varchar(128) AS "TABLE_NAME",
         c."SEARCH_CONDITION", c."R_OWNER"::varchar(128) AS "R_OWNER",
         c."R_CONSTRAINT_NAME"::varchar(128) AS "R_CONSTRAINT_NAME",
         c."DELETE_RULE"::varchar(9) AS "DELETE_RULE", c."STATUS"::varchar(8) AS "STATUS",
         c."DEFERRABLE"::varchar(14) AS "DEFERRABLE", c."DEFERRED"::varchar(9) AS "DEFERRED",
         c."VALIDATED"::varchar(13) AS "VALIDATED", c."GENERATED"::varchar(14) AS "GENERATED",
         c."BAD"::varchar(3) AS "BAD", c."RELY"::varchar(4) AS "RELY", c."LAST_CHANGE",
         c."INDEX_OWNER"::varchar(128) AS "INDEX_OWNER", c."INDEX_NAME"::varchar(128) AS "INDEX_NAME",
         c."INVALID"::varchar(7) AS "INVALID", c."VIEW_RELATED"::varchar(14) AS "VIEW_RELATED",
         c."OWNER$", c."VISIBLE$"
    FROM (
  SELECT t.owner::varchar(128) AS "OWNER", k.conname::varchar(128) AS "CONSTRAINT_NAME",
         CASE k.contype WHEN 'p' THEN 'P' WHEN 'u' THEN 'U' WHEN 'f' THEN 'R' ELSE 'C' END::varchar(1) AS "CONSTRAINT_TYPE",
         t.name::varchar(128) AS "TABLE_NAME",
         CASE WHEN k.contype = 'c' THEN coalesce(cs.search_condition, "SYS".ora_expr(regexp_replace(
              pg_get_constraintdef(k.oid), '^CHECK \(\((.*)\)\)$', '\1'))) END::text
           AS "SEARCH_CONDITION",
         f.owner::varchar(128) AS "R_OWNER", fk.conname::varchar(128) AS "R_CONSTRAINT_NAME",
         CASE WHEN k.contype = 'f' THEN CASE k.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL'
              ELSE 'NO ACTION' END END::varchar(9) AS "DELETE_RULE",
         'ENABLED'::varchar(8) AS "STATUS",
         CASE WHEN k.condeferrable OR cs.is_deferrable THEN 'DEFERRABLE' ELSE 'NOT DEFERRABLE' END::varchar(14) AS "DEFERRABLE",
         CASE WHEN k.condeferred OR cs.is_deferred THEN 'DEFERRED' ELSE 'IMMEDIATE' END::varchar(9) AS "DEFERRED",
         CASE WHEN k.convalidated THEN 'VALIDATED' ELSE 'NOT VALIDATED' END::varchar(13) AS "VALIDATED",
         CASE WHEN k.conname LIKE 'SYS\_C%' THEN 'GENERATED NAME' ELSE 'USER NAME' END::varchar(14) AS "GENERATED",
         NULL::varchar(3) AS "BAD", NULL::varchar(4) AS "RELY", NULL::oracle.date AS "LAST_CHANGE",
         CASE WHEN k.contype IN ('p', 'u') THEN t.owner END::varchar(128) AS "INDEX_OWNER",
         CASE WHEN k.contype IN ('p', 'u') THEN ic.relname END::varchar(128) AS "INDEX_NAME",
         NULL::varchar(7) AS "INVALID", NULL::varchar(14) AS "VIEW_RELATED",
         t.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM pg_constraint k JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = k.conrelid
    LEFT JOIN "SYS"."ORA_RELATIONS$" f ON f.oid = k.confrelid
    LEFT JOIN pg_constraint fk ON k.contype = 'f' AND fk.conindid = k.conindid AND fk.contype IN ('p', 'u')
    LEFT JOIN pg_class ic ON ic.oid = k.conindid
    LEFT JOIN "SYS".sandbox_constraint_states cs ON cs.tab = k.conrelid AND cs.name = k.conname
   WHERE k.contype IN ('p', 'u', 'f', 'c') AND k.conname !~ '^SYS\$[BCN]\$'
     AND NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
                     AND a.atttypid = '"SYS"."ROWID"'::regtype)
  UNION ALL
  SELECT n.owner, n.constraint_name, 'C', n.table_name, '"' || n.column_name || '" IS NOT NULL', NULL, NULL,
         NULL, 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', 'VALIDATED', 'GENERATED NAME', NULL, NULL, NULL, NULL,
         NULL, NULL, NULL, n.owner, n.visible
    FROM "SYS"."NOT_NULL_CONS$" n
  UNION ALL
  -- WITH READ ONLY and WITH CHECK OPTION of views.
  SELECT t.owner, coalesce(vr.constraint_name, 'SYS_C' || lpad((t.oid::bigint % 100000)::text, 5, '0') || '00'),
         vr.kind::text, t.name, NULL, NULL, NULL, NULL, 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', 'NOT VALIDATED',
         CASE WHEN vr.constraint_name IS NULL THEN 'GENERATED NAME' ELSE 'USER NAME' END, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, t.owner, t.visible
    FROM "SYS".sandbox_view_restriction vr JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = vr.view_oid
   WHERE t.object_type = 'VIEW'
  UNION ALL
  -- Disabled constraints: kept by the sandbox, not by the server; and a
  -- partitioned table's enabled foreign keys that are not validated, which
  -- the server keeps on its partitions only (partition_foreign_keys.sql).
  -- A constraint keeps its Oracle type whatever its status: a foreign key is R.
  SELECT t.owner, d.name, CASE d.contype WHEN 'f' THEN 'R' ELSE upper(d.contype::text) END, t.name,
         d.search_condition, d.r_owner, d.r_constraint,
         d.delete_rule, CASE WHEN d.enabled THEN 'ENABLED' ELSE 'DISABLED' END, CASE WHEN d.is_deferrable THEN 'DEFERRABLE' ELSE 'NOT DEFERRABLE' END,
         CASE WHEN d.is_deferred THEN 'DEFERRED' ELSE 'IMMEDIATE' END, 'NOT VALIDATED',
         CASE WHEN d.name LIKE 'SYS\_C%' THEN 'GENERATED NAME' ELSE 'USER NAME' END, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, t.owner, t.visible
    FROM "SYS".sandbox_constraint_states d JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = d.tab
   WHERE NOT d.enabled OR d.on_partitions) c;

CREATE OR REPLACE VIEW "SYS"."CONS_COLUMNS$" AS
  SELECT c."OWNER"::varchar(128) AS "OWNER", c."CONSTRAINT_NAME"::varchar(128) AS "CONSTRAINT_NAME",
         c."TABLE_NAME"::varchar(128) AS "TABLE_NAME", c."COLUMN_NAME"::varchar(4000) AS "COLUMN_NAME", c."POSITION",
         c."OWNER$", c."VISIBLE$"
    FROM (
  SELECT t.owner::varchar(128) AS "OWNER", k.conname::varchar(128) AS "CONSTRAINT_NAME",
         t.name::varchar(128) AS "TABLE_NAME", a.attname::varchar(4000) AS "COLUMN_NAME",
         CASE WHEN k.contype = 'c' THEN NULL ELSE u.n END::numeric AS "POSITION",
         t.owner AS "OWNER$", t.visible AS "VISIBLE$"
    FROM pg_constraint k JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = k.conrelid
    CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, n)
    JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum
   WHERE k.contype IN ('p', 'u', 'f', 'c') AND a.atttypid <> '"SYS"."ROWID"'::regtype
     AND k.conname !~ '^SYS\$[BCN]\$'
  UNION ALL
  SELECT n.owner, n.constraint_name, n.table_name, n.column_name, NULL, n.owner, n.visible
    FROM "SYS"."NOT_NULL_CONS$" n
  UNION ALL
  SELECT t.owner, d.name, t.name, c.col, CASE WHEN d.contype = 'c' THEN NULL ELSE c.n END, t.owner, t.visible
    FROM "SYS".sandbox_constraint_states d JOIN "SYS"."ORA_RELATIONS$" t ON t.oid = d.tab
    CROSS JOIN LATERAL unnest(d.columns) WITH ORDINALITY AS c(col, n)
   WHERE NOT d.enabled OR d.on_partitions) c;

CREATE OR REPLACE VIEW "SYS"."TYPES$" AS
  SELECT s.owner::varchar(128) AS "OWNER", t.typname::varchar(128) AS "TYPE_NAME",
         NULL::bytea AS "TYPE_OID", 'OBJECT'::varchar(30) AS "TYPECODE",
         (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0)::numeric AS "ATTRIBUTES",
         0::numeric AS "METHODS", 'NO'::varchar(3) AS "PREDEFINED", 'NO'::varchar(3) AS "INCOMPLETE",
         'YES'::varchar(3) AS "FINAL", 'YES'::varchar(3) AS "INSTANTIABLE",
         NULL::varchar(128) AS "SUPERTYPE_OWNER", NULL::varchar(128) AS "SUPERTYPE_NAME",
         NULL::numeric AS "LOCAL_ATTRIBUTES", NULL::numeric AS "LOCAL_METHODS", NULL::bytea AS "TYPEID",
         s.owner AS "OWNER$", s.owner = current_user OR "SYS".is_dba() AS "VISIBLE$"
    FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
    JOIN pg_class c ON c.oid = t.typrelid AND c.relkind = 'c'
   WHERE s.owner <> 'SYS';

CREATE OR REPLACE VIEW "SYS"."SOURCE$" AS
  SELECT s.owner::varchar(128) AS "OWNER", p.proname::varchar(128) AS "NAME",
         CASE WHEN p.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END::varchar(12) AS "TYPE",
         l.n::numeric AS "LINE", (l.line || chr(10))::varchar(4000) AS "TEXT",
         s.owner AS "OWNER$", s.owner = current_user OR has_function_privilege(p.oid, 'EXECUTE') AS "VISIBLE$"
    FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
    CROSS JOIN LATERAL regexp_split_to_table(p.prosrc, E'\n') WITH ORDINALITY AS l(line, n)
   WHERE s.owner <> 'SYS' AND p.prokind IN ('f', 'p')
     AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS');

CREATE OR REPLACE VIEW "SYS"."ERRORS$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "NAME", NULL::varchar(12) AS "TYPE",
         NULL::numeric AS "SEQUENCE", NULL::numeric AS "LINE", NULL::numeric AS "POSITION",
         NULL::varchar(4000) AS "TEXT", NULL::varchar(9) AS "ATTRIBUTE", NULL::numeric AS "MESSAGE_NUMBER",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

-- DBA_x: every row; ALL_x: what the user may see; USER_x: the user's own,
-- without the owner column (kept when owner_col is NULL). Built from the
-- columns of "SYS".x$ that do not end in $.
CREATE OR REPLACE FUNCTION "SYS".ora_publish_views(base text, owner_col text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  cols text;
  user_cols text;
BEGIN
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO cols
    FROM pg_attribute WHERE attrelid = format('"SYS".%I', base || '$')::regclass
     AND attnum > 0 AND attname NOT LIKE '%$';
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO user_cols
    FROM pg_attribute WHERE attrelid = format('"SYS".%I', base || '$')::regclass
     AND attnum > 0 AND attname NOT LIKE '%$' AND attname IS DISTINCT FROM owner_col;
  EXECUTE format('DROP VIEW IF EXISTS "SYS".%I, "SYS".%I, "SYS".%I',
                 'DBA_' || base, 'ALL_' || base, 'USER_' || base);
  EXECUTE format('CREATE VIEW "SYS".%I AS SELECT %s FROM "SYS".%I', 'DBA_' || base, cols, base || '$');
  EXECUTE format('CREATE VIEW "SYS".%I AS SELECT %s FROM "SYS".%I WHERE "VISIBLE$"',
                 'ALL_' || base, cols, base || '$');
  EXECUTE format('CREATE VIEW "SYS".%I AS SELECT %s FROM "SYS".%I WHERE "OWNER$" = current_user',
                 'USER_' || base, user_cols, base || '$');
  EXECUTE format('GRANT SELECT ON "SYS".%I, "SYS".%I TO PUBLIC', 'ALL_' || base, 'USER_' || base);
  EXECUTE format('GRANT SELECT ON "SYS".%I TO "DBA"', 'DBA_' || base);
END $$;
REVOKE EXECUTE ON FUNCTION "SYS".ora_publish_views(text, text) FROM PUBLIC;

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['USERS', 'OBJECTS', 'TABLES', 'COLUMNS', 'TAB_COMMENTS', 'COL_COMMENTS',
      'VIEWS', 'SEQUENCES', 'SYNONYMS', 'INDEXES', 'IND_COLUMNS', 'IND_EXPRESSIONS', 'CONSTRAINTS', 'CONS_COLUMNS', 'TYPES',
      'SOURCE', 'ERRORS'] LOOP
    PERFORM "SYS".ora_publish_views(base, CASE base WHEN 'SEQUENCES' THEN 'SEQUENCE_OWNER'
                                                    WHEN 'IND_COLUMNS' THEN 'INDEX_OWNER'
                                                    WHEN 'IND_EXPRESSIONS' THEN 'INDEX_OWNER'
                                                    WHEN 'USERS' THEN NULL ELSE 'OWNER' END);
  END LOOP;
  -- Oracle names a few of them differently.
  DROP VIEW IF EXISTS "SYS"."ALL_TAB_COLUMNS", "SYS"."DBA_TAB_COLUMNS", "SYS"."USER_TAB_COLUMNS";
  ALTER VIEW "SYS"."ALL_COLUMNS" RENAME TO "ALL_TAB_COLUMNS";
  ALTER VIEW "SYS"."DBA_COLUMNS" RENAME TO "DBA_TAB_COLUMNS";
  ALTER VIEW "SYS"."USER_COLUMNS" RENAME TO "USER_TAB_COLUMNS";
END $$;
-- ALL_USERS has three columns only.
DROP VIEW "SYS"."ALL_USERS", "SYS"."USER_USERS";
CREATE VIEW "SYS"."ALL_USERS" AS SELECT "USERNAME", "USER_ID", "CREATED" FROM "SYS"."USERS$";
CREATE VIEW "SYS"."USER_USERS" AS
  SELECT "USERNAME", "USER_ID", "ACCOUNT_STATUS", "LOCK_DATE", "EXPIRY_DATE", "DEFAULT_TABLESPACE",
         "TEMPORARY_TABLESPACE", "CREATED", NULL::varchar(30) AS "INITIAL_RSRC_CONSUMER_GROUP",
         NULL::varchar(4000) AS "EXTERNAL_NAME"
    FROM "SYS"."USERS$" WHERE "USERNAME" = current_user;
GRANT SELECT ON "SYS"."ALL_USERS", "SYS"."USER_USERS", "SYS"."DUAL" TO PUBLIC;

CREATE OR REPLACE VIEW "SYS"."USER_TABLESPACES" AS
  SELECT v.name::varchar(30) AS "TABLESPACE_NAME", 8192::numeric AS "BLOCK_SIZE",
         65536::numeric AS "INITIAL_EXTENT", NULL::numeric AS "NEXT_EXTENT", 1::numeric AS "MIN_EXTENTS",
         2147483645::numeric AS "MAX_EXTENTS", NULL::numeric AS "PCT_INCREASE", 65536::numeric AS "MIN_EXTLEN",
         'ONLINE'::varchar(9) AS "STATUS", v.contents::varchar(9) AS "CONTENTS", 'LOGGING'::varchar(9) AS "LOGGING",
         'NO'::varchar(3) AS "FORCE_LOGGING", 'LOCAL'::varchar(10) AS "EXTENT_MANAGEMENT",
         'SYSTEM'::varchar(9) AS "ALLOCATION_TYPE", 'AUTO'::varchar(6) AS "SEGMENT_SPACE_MANAGEMENT",
         'DISABLED'::varchar(8) AS "DEF_TAB_COMPRESSION", 'NOT APPLY'::varchar(11) AS "RETENTION",
         'NO'::varchar(3) AS "BIGFILE"
    FROM (VALUES (1, 'SYSTEM', 'PERMANENT'), (2, 'SYSAUX', 'PERMANENT'), (3, 'UNDOTBS1', 'UNDO'),
                 (4, 'TEMP', 'TEMPORARY'), (5, 'USERS', 'PERMANENT')) AS v(n, name, contents);

CREATE OR REPLACE VIEW "SYS"."SESSION_ROLES" AS
  SELECT r.rolname::varchar(128) AS "ROLE" FROM pg_roles r
   WHERE r.rolname IN ('CONNECT', 'RESOURCE', 'DBA') AND pg_has_role(current_user, r.oid, 'MEMBER');

CREATE OR REPLACE VIEW "SYS"."SESSION_PRIVS" AS
  SELECT p::varchar(40) AS "PRIVILEGE" FROM unnest(ARRAY['CREATE SESSION', 'ALTER SESSION',
         'CREATE TABLE', 'CREATE VIEW', 'CREATE SEQUENCE', 'CREATE SYNONYM', 'CREATE PROCEDURE',
         'CREATE TYPE', 'CREATE TRIGGER']) AS p
  UNION ALL
  SELECT p::varchar(40) FROM unnest(ARRAY['CREATE USER', 'ALTER USER', 'DROP USER', 'SELECT ANY TABLE',
         'SELECT ANY DICTIONARY', 'CREATE PUBLIC SYNONYM', 'DROP PUBLIC SYNONYM', 'ALTER SYSTEM']) AS p
   WHERE "SYS".is_dba();

CREATE OR REPLACE VIEW "SYS"."GLOBAL_NAME" AS
  SELECT upper(current_database())::varchar(4000) AS "GLOBAL_NAME";

CREATE OR REPLACE VIEW "SYS"."V$VERSION" AS
  SELECT v.banner::varchar(80) AS "BANNER" FROM (VALUES
    (1, 'Oracle Database 11g Release 11.2.0.4.0 - 64bit Production'),
    (2, 'PL/SQL Release 11.2.0.4.0 - Production'),
    (3, 'CORE	11.2.0.4.0	Production'),
    (4, 'TNS for Linux: Version 11.2.0.4.0 - Production'),
    (5, 'NLSRTL Version 11.2.0.4.0 - Production'),
    (6, 'Sandbox on ' || split_part(version(), ',', 1))) AS v(n, banner) ORDER BY v.n;

-- The sessions of this database as V$SESSION shows them. Only a superuser
-- sees what other users' sessions run; DBAs see it through this function,
-- as the kind of statement and a hash of its text: the text itself may hold
-- a password (ALTER USER ... IDENTIFIED BY).
CREATE OR REPLACE FUNCTION "SYS".session_activity()
  RETURNS TABLE (pid int, usesysid oid, usename name, datname name, application_name text,
                 client_addr inet, client_port int, backend_start timestamptz, state_change timestamptz,
                 state text, wait_event_type text, wait_event text, command text, query_hash text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  SELECT a.pid, a.usesysid, a.usename, a.datname, a.application_name, a.client_addr, a.client_port,
         a.backend_start, a.state_change, a.state, a.wait_event_type, a.wait_event,
         upper(split_part(ltrim(a.query), ' ', 1)), CASE WHEN a.query <> '' THEN left(md5(a.query), 13) END
    FROM pg_stat_activity a WHERE a.backend_type = 'client backend' AND a.datname = current_database()
$$;
REVOKE ALL ON FUNCTION "SYS".session_activity() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".session_activity() TO "DBA";

-- The statement a session runs or ran last, as the server identifies it
-- (the query id that pg_stat_statements files it under): V$SESSION and V$SQL
-- name statements by it, never by their text.
CREATE OR REPLACE FUNCTION "SYS".session_queries()
  RETURNS TABLE (pid int, query_id bigint, query_start timestamptz, xact_start timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  -- The server keeps one picture of the sessions per transaction: take a
  -- new one, as a monitor in a long transaction must see sessions come and go.
  SELECT pg_stat_clear_snapshot();
  SELECT a.pid, a.query_id, a.query_start, a.xact_start
    FROM pg_stat_activity a WHERE a.backend_type = 'client backend' AND a.datname = current_database()
$$;
REVOKE ALL ON FUNCTION "SYS".session_queries() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".session_queries() TO "DBA";
-- Oracle's names of one statement: address (hex), hash value and SQL_ID.
CREATE OR REPLACE FUNCTION "SYS".sql_address(q bigint) RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT lpad(to_hex(q), 16, '0')::varchar(16) $$;
CREATE OR REPLACE FUNCTION "SYS".sql_hash_value(q bigint) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT (q & 4294967295)::numeric $$;
CREATE OR REPLACE FUNCTION "SYS".sql_id(q bigint) RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
  SELECT left(md5(q::text), 13)::varchar(13) $$;
GRANT EXECUTE ON FUNCTION "SYS".sql_address(bigint), "SYS".sql_hash_value(bigint), "SYS".sql_id(bigint) TO PUBLIC;

-- Our client layer names its program with its process id after it
-- ("vantrel [4711]"): V$SESSION's PROGRAM and PROCESS, as Oracle's clients
-- tell theirs. Other clients: their application name, and the client's
-- port over TCP (no process is known over the Unix socket).
CREATE OR REPLACE FUNCTION "SYS".client_program(application_name text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT regexp_replace(application_name, ' \[[0-9]{1,10}\]$', '') $$;
CREATE OR REPLACE FUNCTION "SYS".client_process(application_name text, client_port int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(application_name FROM ' \[([0-9]{1,10})\]$'),
                  CASE WHEN client_port > 0 THEN client_port::text END) $$;
GRANT EXECUTE ON FUNCTION "SYS".client_program(text), "SYS".client_process(text, int) TO PUBLIC;

-- What the session told of itself through DBMS_SESSION.SET_IDENTIFIER and
-- DBMS_APPLICATION_INFO: kept in the session's memory (plsql$state_get, made
-- later by ora_translate.sql), which no rollback takes back, as in Oracle.
-- A value is kept behind a "=", so one set to NULL is told from one never
-- set: MODULE stays the program's name only until the program sets one.
CREATE OR REPLACE FUNCTION "SYS".session$info(p_item text, p_set boolean DEFAULT false) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v text := "SYS".plsql$state_get('sys$session.' || p_item);
BEGIN
  RETURN CASE WHEN p_set THEN CASE WHEN v IS NOT NULL THEN 'Y' END ELSE nullif(substr(v, 2), '') END;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".session$info(text, boolean) TO PUBLIC;

-- Sessions in Oracle's column order (the session monitor numbers them).
CREATE OR REPLACE VIEW "SYS"."V$SESSION" AS
  SELECT lpad(to_hex(a.pid), 16, '0')::varchar(16) AS "SADDR", a.pid::numeric AS "SID",
         (extract(epoch FROM a.backend_start)::bigint % 65536)::numeric AS "SERIAL#", a.pid::numeric AS "AUDSID",
         lpad(to_hex(a.pid), 16, '0')::varchar(16) AS "PADDR", a.usesysid::bigint::numeric AS "USER#",
         a.usename::varchar(30) AS "USERNAME",
         CASE WHEN a.state = 'active' THEN CASE a.command
              WHEN 'INSERT' THEN 2 WHEN 'SELECT' THEN 3 WHEN 'UPDATE' THEN 6 WHEN 'DELETE' THEN 7
              ELSE 47 END ELSE 0 END::numeric AS "COMMAND",
         2147483644::numeric AS "OWNERID", NULL::varchar(16) AS "TADDR",
         CASE WHEN cardinality(pg_blocking_pids(a.pid)) > 0 THEN lpad(to_hex(a.pid), 16, '0') END::varchar(16)
           AS "LOCKWAIT",
         CASE WHEN a.state = 'active' THEN 'ACTIVE' ELSE 'INACTIVE' END::varchar(8) AS "STATUS",
         'DEDICATED'::varchar(9) AS "SERVER", a.usesysid::bigint::numeric AS "SCHEMA#",
         a.usename::varchar(30) AS "SCHEMANAME", 'sandbox'::varchar(30) AS "OSUSER",
         "SYS".client_process(a.application_name, a.client_port)::varchar(24) AS "PROCESS",
         coalesce(host(a.client_addr), 'localhost')::varchar(64) AS "MACHINE", NULL::varchar(30) AS "TERMINAL",
         "SYS".client_program(a.application_name)::varchar(48) AS "PROGRAM", 'USER'::varchar(10) AS "TYPE",
         CASE WHEN a.state = 'active' THEN "SYS".sql_address(q.query_id) END::varchar(16) AS "SQL_ADDRESS",
         CASE WHEN a.state = 'active' THEN coalesce("SYS".sql_hash_value(q.query_id), 0) ELSE 0 END::numeric
           AS "SQL_HASH_VALUE",
         CASE WHEN a.state = 'active' THEN "SYS".sql_id(q.query_id) END::varchar(13) AS "SQL_ID",
         CASE WHEN a.state = 'active' AND q.query_id IS NOT NULL THEN 0 END::numeric AS "SQL_CHILD_NUMBER",
         CASE WHEN a.state <> 'active' THEN "SYS".sql_address(q.query_id) END::varchar(16) AS "PREV_SQL_ADDR",
         CASE WHEN a.state <> 'active' THEN coalesce("SYS".sql_hash_value(q.query_id), 0) ELSE 0 END::numeric
           AS "PREV_HASH_VALUE",
         CASE WHEN a.state <> 'active' THEN "SYS".sql_id(q.query_id) END::varchar(13) AS "PREV_SQL_ID",
         CASE WHEN a.state <> 'active' AND q.query_id IS NOT NULL THEN 0 END::numeric AS "PREV_CHILD_NUMBER",
         CASE WHEN a.pid <> pg_backend_pid() OR "SYS".session$info('MODULE', true) IS NULL
              THEN "SYS".client_program(a.application_name)
              ELSE "SYS".session$info('MODULE') END::varchar(48) AS "MODULE",
         NULL::numeric AS "MODULE_HASH",
         CASE WHEN a.pid = pg_backend_pid() THEN "SYS".session$info('ACTION') END::varchar(32)
           AS "ACTION", NULL::numeric AS "ACTION_HASH",
         CASE WHEN a.pid = pg_backend_pid() THEN "SYS".session$info('CLIENT_INFO') END::varchar(64)
           AS "CLIENT_INFO",
         0::numeric AS "FIXED_TABLE_SEQUENCE", -1::numeric AS "ROW_WAIT_OBJ#", 0::numeric AS "ROW_WAIT_FILE#",
         0::numeric AS "ROW_WAIT_BLOCK#", 0::numeric AS "ROW_WAIT_ROW#",
         a.backend_start::oracle.date AS "LOGON_TIME",
         -- Against the clock: now() is when this session's transaction
         -- began, which may be long before another session's last change.
         (extract(epoch FROM clock_timestamp() - coalesce(a.state_change, a.backend_start)))::numeric(10)
           AS "LAST_CALL_ET",
         'NO'::varchar(3) AS "PDML_ENABLED", 'NONE'::varchar(13) AS "FAILOVER_TYPE",
         'NONE'::varchar(10) AS "FAILOVER_METHOD", 'NO'::varchar(3) AS "FAILED_OVER",
         NULL::varchar(32) AS "RESOURCE_CONSUMER_GROUP", 'DISABLED'::varchar(8) AS "PDML_STATUS",
         'ENABLED'::varchar(8) AS "PDDL_STATUS", 'ENABLED'::varchar(8) AS "PQ_STATUS",
         0::numeric AS "CURRENT_QUEUE_DURATION",
         CASE WHEN a.pid = pg_backend_pid() THEN "SYS".session$info('CLIENT_IDENTIFIER') END::varchar(64)
           AS "CLIENT_IDENTIFIER",
         CASE WHEN cardinality(pg_blocking_pids(a.pid)) > 0 THEN 'VALID' ELSE 'NO HOLDER' END::varchar(11)
           AS "BLOCKING_SESSION_STATUS",
         CASE WHEN cardinality(pg_blocking_pids(a.pid)) > 0 THEN 1 END::numeric AS "BLOCKING_INSTANCE",
         (pg_blocking_pids(a.pid))[1]::numeric AS "BLOCKING_SESSION", 0::numeric AS "SEQ#",
         0::numeric AS "EVENT#",
         coalesce(a.wait_event, CASE WHEN a.state = 'active' THEN 'CPU' ELSE 'SQL*Net message from client' END)
           ::varchar(64) AS "EVENT",
         NULL::varchar(64) AS "P1TEXT", 0::numeric AS "P1", NULL::varchar(16) AS "P1RAW",
         NULL::varchar(64) AS "P2TEXT", 0::numeric AS "P2", NULL::varchar(16) AS "P2RAW",
         NULL::varchar(64) AS "P3TEXT", 0::numeric AS "P3", NULL::varchar(16) AS "P3RAW",
         0::numeric AS "WAIT_CLASS_ID", 0::numeric AS "WAIT_CLASS#",
         coalesce(a.wait_event_type, CASE WHEN a.state = 'active' THEN 'Other' ELSE 'Idle' END)::varchar(64)
           AS "WAIT_CLASS",
         0::numeric AS "WAIT_TIME",
         (extract(epoch FROM clock_timestamp() - coalesce(a.state_change, a.backend_start)))::numeric(10)
           AS "SECONDS_IN_WAIT",
         CASE WHEN a.wait_event IS NULL AND a.state = 'active' THEN 'WAITED SHORT TIME' ELSE 'WAITING' END
           ::varchar(19) AS "STATE",
         upper(a.datname)::varchar(64) AS "SERVICE_NAME", 'DISABLED'::varchar(8) AS "SQL_TRACE",
         'FALSE'::varchar(5) AS "SQL_TRACE_WAITS", 'FALSE'::varchar(5) AS "SQL_TRACE_BINDS"
    FROM "SYS".session_activity() a LEFT JOIN "SYS".session_queries() q ON q.pid = a.pid;

-- SYS_CONTEXT('USERENV', ...) for what the program asks of its session.
CREATE OR REPLACE FUNCTION "SYS".sys_context(namespace text, parameter text) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN upper(namespace) <> 'USERENV' THEN NULL ELSE CASE upper(parameter)
    WHEN 'SESSIONID' THEN pg_backend_pid()::text
    WHEN 'SID' THEN pg_backend_pid()::text
    WHEN 'SESSION_USER' THEN session_user::text
    WHEN 'CURRENT_USER' THEN current_user::text
    WHEN 'CURRENT_SCHEMA' THEN current_schema()::text
    WHEN 'DB_NAME' THEN upper(current_database())
    WHEN 'INSTANCE_NAME' THEN upper(current_database())
    WHEN 'SERVICE_NAME' THEN upper(current_database())
    WHEN 'HOST' THEN coalesce(host(inet_client_addr()), 'localhost')
    WHEN 'IP_ADDRESS' THEN host(inet_client_addr())
    WHEN 'OS_USER' THEN 'sandbox'
    WHEN 'TERMINAL' THEN 'unknown'
    WHEN 'LANGUAGE' THEN 'AMERICAN_AMERICA.AL32UTF8'
    WHEN 'ISDBA' THEN CASE WHEN "SYS".is_dba() THEN 'TRUE' ELSE 'FALSE' END
    WHEN 'CLIENT_IDENTIFIER' THEN "SYS".session$info('CLIENT_IDENTIFIER')
    WHEN 'CLIENT_INFO' THEN "SYS".session$info('CLIENT_INFO')
    WHEN 'MODULE' THEN CASE WHEN "SYS".session$info('MODULE', true) IS NULL
                            THEN "SYS".client_program(current_setting('application_name'))
                            ELSE "SYS".session$info('MODULE') END
    WHEN 'ACTION' THEN "SYS".session$info('ACTION')
    ELSE NULL END END
$$;
GRANT EXECUTE ON FUNCTION "SYS".sys_context(text, text) TO PUBLIC;
GRANT SELECT ON "SYS"."USER_TABLESPACES", "SYS"."SESSION_ROLES", "SYS"."SESSION_PRIVS",
  "SYS"."GLOBAL_NAME", "SYS"."V$VERSION" TO PUBLIC;
GRANT SELECT ON "SYS"."V$SESSION" TO "DBA";
RESET ROLE;

-- INSERT ALL / INSERT FIRST count the rows of all their INTOs: the rewrite
-- hands one row per inserted row to this view, which keeps nothing. (Here,
-- not in structure.sql: a reinstall of this file replaces the views of SYS.)
SET ROLE "SYS";
CREATE OR REPLACE VIEW "SYS"."ORA_ROWS$" AS SELECT NULL::int AS n WHERE false;
CREATE OR REPLACE FUNCTION "SYS".ora_rows_counted() RETURNS trigger
LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;
DROP TRIGGER IF EXISTS counted ON "SYS"."ORA_ROWS$";
CREATE TRIGGER counted INSTEAD OF INSERT ON "SYS"."ORA_ROWS$" FOR EACH ROW EXECUTE FUNCTION "SYS".ora_rows_counted();
GRANT INSERT ON "SYS"."ORA_ROWS$" TO PUBLIC;
RESET ROLE;
