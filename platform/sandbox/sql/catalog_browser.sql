-- Dictionary views the schema tree reads beyond those of catalog.sql and
-- catalog_dictionary.sql: debug information of stored code,
-- table privileges, and the kinds of object the sandbox does not keep
-- (external tables, directories, libraries, queues, collection types,
-- materialized view logs), which list nothing.
-- Same scheme: a base view "SYS"."x$" with OWNER$ and VISIBLE$, from which
-- the DBA_, ALL_ and USER_ forms are generated.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Nothing here is compiled with debug information: code objects say F.
CREATE OR REPLACE VIEW "SYS"."PROBE_OBJECTS$" AS
  SELECT o."OWNER", o."OBJECT_NAME", o."SUBOBJECT_NAME", o."OBJECT_ID", o."DATA_OBJECT_ID",
         o."OBJECT_TYPE", o."CREATED", o."LAST_DDL_TIME", o."TIMESTAMP", o."STATUS", o."TEMPORARY",
         o."GENERATED", o."SECONDARY",
         (CASE WHEN o."OBJECT_TYPE" IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TYPE',
                                        'TYPE BODY', 'TRIGGER')
               THEN 'F' ELSE '?' END)::varchar(1) AS "DEBUGINFO",
         o."OWNER$", o."VISIBLE$"
    FROM "SYS"."OBJECTS$" o;

-- Grants on tables, views and sequences; the owner's own rights are not
-- grants.
CREATE OR REPLACE VIEW "SYS"."ORA_TAB_PRIVS$" AS
  SELECT r.owner, r.name, g.rolname AS grantor,
         CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE e.rolname END AS grantee,
         CASE a.privilege_type WHEN 'SELECT' THEN 'SELECT' WHEN 'INSERT' THEN 'INSERT'
              WHEN 'UPDATE' THEN 'UPDATE' WHEN 'DELETE' THEN 'DELETE'
              WHEN 'REFERENCES' THEN 'REFERENCES' END AS privilege,
         CASE WHEN a.is_grantable THEN 'YES' ELSE 'NO' END AS grantable
    FROM "SYS"."ORA_RELATIONS$" r
    JOIN pg_class c ON c.oid = r.oid
    CROSS JOIN LATERAL aclexplode(c.relacl) a
    JOIN pg_roles g ON g.oid = a.grantor
    LEFT JOIN pg_roles e ON e.oid = a.grantee
   WHERE a.privilege_type IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'REFERENCES')
     AND a.grantee <> c.relowner;

DROP VIEW IF EXISTS "SYS"."ALL_TAB_PRIVS", "SYS"."DBA_TAB_PRIVS", "SYS"."USER_TAB_PRIVS";
CREATE VIEW "SYS"."DBA_TAB_PRIVS" AS
  SELECT grantee::varchar(128) AS "GRANTEE", owner::varchar(128) AS "OWNER", name::varchar(128) AS "TABLE_NAME",
         grantor::varchar(128) AS "GRANTOR", privilege::varchar(40) AS "PRIVILEGE",
         grantable::varchar(3) AS "GRANTABLE", 'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$";
CREATE VIEW "SYS"."ALL_TAB_PRIVS" AS
  SELECT grantor::varchar(128) AS "GRANTOR", grantee::varchar(128) AS "GRANTEE",
         owner::varchar(128) AS "TABLE_SCHEMA", name::varchar(128) AS "TABLE_NAME",
         privilege::varchar(40) AS "PRIVILEGE", grantable::varchar(3) AS "GRANTABLE",
         'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$"
   WHERE grantee IN (current_user, 'PUBLIC') OR grantor = current_user OR owner = current_user;
CREATE VIEW "SYS"."USER_TAB_PRIVS" AS
  SELECT grantee::varchar(128) AS "GRANTEE", owner::varchar(128) AS "OWNER", name::varchar(128) AS "TABLE_NAME",
         grantor::varchar(128) AS "GRANTOR", privilege::varchar(40) AS "PRIVILEGE",
         grantable::varchar(3) AS "GRANTABLE", 'NO'::varchar(3) AS "HIERARCHY"
    FROM "SYS"."ORA_TAB_PRIVS$"
   WHERE current_user IN (grantee, grantor, owner);
GRANT SELECT ON "SYS"."ALL_TAB_PRIVS", "SYS"."USER_TAB_PRIVS" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_TAB_PRIVS" TO "DBA";

-- Kinds the sandbox does not keep: the views exist with Oracle's columns
-- and list nothing.
CREATE OR REPLACE VIEW "SYS"."EXTERNAL_TABLES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "TABLE_NAME", NULL::varchar(3) AS "TYPE_OWNER",
         NULL::varchar(30) AS "TYPE_NAME", NULL::varchar(3) AS "DEFAULT_DIRECTORY_OWNER",
         NULL::varchar(128) AS "DEFAULT_DIRECTORY_NAME", NULL::varchar(40) AS "REJECT_LIMIT",
         NULL::varchar(7) AS "ACCESS_TYPE", NULL::text AS "ACCESS_PARAMETERS",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."DIRECTORIES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "DIRECTORY_NAME",
         NULL::varchar(4000) AS "DIRECTORY_PATH", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."LIBRARIES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "LIBRARY_NAME",
         NULL::varchar(4000) AS "FILE_SPEC", NULL::varchar(1) AS "DYNAMIC", NULL::varchar(7) AS "STATUS",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."QUEUES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "NAME", NULL::varchar(128) AS "QUEUE_TABLE",
         NULL::numeric AS "QID", NULL::varchar(20) AS "QUEUE_TYPE", NULL::numeric AS "MAX_RETRIES",
         NULL::numeric AS "RETRY_DELAY", NULL::varchar(7) AS "ENQUEUE_ENABLED",
         NULL::varchar(7) AS "DEQUEUE_ENABLED", NULL::varchar(40) AS "RETENTION",
         NULL::varchar(50) AS "USER_COMMENT", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."COLL_TYPES$" AS
  SELECT NULL::varchar(128) AS "OWNER", NULL::varchar(128) AS "TYPE_NAME", NULL::varchar(30) AS "COLL_TYPE",
         NULL::numeric AS "UPPER_BOUND", NULL::varchar(7) AS "ELEM_TYPE_MOD",
         NULL::varchar(128) AS "ELEM_TYPE_OWNER", NULL::varchar(128) AS "ELEM_TYPE_NAME",
         NULL::numeric AS "LENGTH", NULL::numeric AS "PRECISION", NULL::numeric AS "SCALE",
         NULL::varchar(44) AS "CHARACTER_SET_NAME", NULL::varchar(7) AS "ELEM_STORAGE",
         NULL::varchar(3) AS "NULLS_STORED", NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

CREATE OR REPLACE VIEW "SYS"."MVIEW_LOGS$" AS
  SELECT NULL::varchar(128) AS "LOG_OWNER", NULL::varchar(128) AS "MASTER", NULL::varchar(128) AS "LOG_TABLE",
         NULL::varchar(128) AS "LOG_TRIGGER", NULL::varchar(3) AS "ROWIDS", NULL::varchar(3) AS "PRIMARY_KEY",
         NULL::varchar(3) AS "OBJECT_ID", NULL::varchar(3) AS "FILTER_COLUMNS",
         NULL::varchar(3) AS "SEQUENCE", NULL::varchar(3) AS "INCLUDE_NEW_VALUES",
         NULL::text AS "OWNER$", false AS "VISIBLE$"
   WHERE false;

-- Materialized views show in the other views as views; here they are what
-- they are, always fresh from their last refresh.
CREATE OR REPLACE VIEW "SYS"."MVIEWS$" AS
  SELECT r.owner::varchar(128) AS "OWNER", r.name::varchar(128) AS "MVIEW_NAME",
         r.name::varchar(128) AS "CONTAINER_NAME", pg_get_viewdef(r.oid)::text AS "QUERY",
         'N'::varchar(1) AS "UPDATABLE", 'DEMAND'::varchar(6) AS "REFRESH_MODE",
         'COMPLETE'::varchar(8) AS "REFRESH_METHOD", 'IMMEDIATE'::varchar(9) AS "BUILD_MODE",
         'VALID'::varchar(19) AS "COMPILE_STATE", r.owner AS "OWNER$", r.visible AS "VISIBLE$"
    FROM "SYS"."ORA_RELATIONS$" r WHERE r.relkind = 'm';

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['PROBE_OBJECTS', 'EXTERNAL_TABLES', 'DIRECTORIES',
      'LIBRARIES', 'QUEUES', 'COLL_TYPES', 'MVIEWS'] LOOP
    PERFORM "SYS".ora_publish_views(base, 'OWNER');
  END LOOP;
  PERFORM "SYS".ora_publish_views('MVIEW_LOGS', 'LOG_OWNER');
END $$;

RESET ROLE;

-- ALTER VIEW ... COMPILE: views here never go invalid; a missing one is an
-- error as on Oracle.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".compile_view(view_owner text, view_name text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  o text := coalesce(view_owner, current_schema());
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS"."ALL_VIEWS" WHERE "OWNER" = o AND "VIEW_NAME" = view_name) THEN
    RAISE EXCEPTION 'ORA-04043: object %.% does not exist', o, view_name USING ERRCODE = '42P01';
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".compile_view(text, text) TO PUBLIC;
RESET ROLE;
