-- ALL_PROBE_OBJECTS.DEBUGINFO: 'T' for a PL/SQL unit compiled with debug
-- information (ALTER ... COMPILE DEBUG), 'F' for one compiled without, '?'
-- for objects that are not PL/SQL units. The flag is the unit's own
-- PLSQL_DEBUG setting, the one ALL_PLSQL_OBJECT_SETTINGS shows: a package
-- specification and its body, a type and its body each carry their own.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE OR REPLACE VIEW "SYS"."PROBE_OBJECTS$" AS
  SELECT o."OWNER", o."OBJECT_NAME", o."SUBOBJECT_NAME", o."OBJECT_ID", o."DATA_OBJECT_ID",
         o."OBJECT_TYPE", o."CREATED", o."LAST_DDL_TIME", o."TIMESTAMP", o."STATUS", o."TEMPORARY",
         o."GENERATED", o."SECONDARY",
         (CASE WHEN o."OBJECT_TYPE" NOT IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TYPE',
                                            'TYPE BODY', 'TRIGGER') THEN '?'
               WHEN EXISTS (SELECT FROM "SYS".plsql_units u
                             WHERE u.owner = o."OWNER" AND u.name = o."OBJECT_NAME" AND u.type = o."OBJECT_TYPE"
                               AND coalesce((u.settings->>'plsql_debug')::boolean, false)) THEN 'T'
               ELSE 'F' END)::varchar(1) AS "DEBUGINFO",
         o."OWNER$", o."VISIBLE$"
    FROM "SYS"."OBJECTS$" o;

RESET ROLE;
