-- What the schema tree reads beyond catalog.sql and catalog_dictionary.sql:
-- the debug information of stored code (a base view "SYS"."x$" with OWNER$
-- and VISIBLE$, from which the DBA_, ALL_ and USER_ forms are generated) and
-- ALTER VIEW ... COMPILE.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- DEBUGINFO follows each unit's setting in probe_debuginfo.sql.
CREATE OR REPLACE VIEW "SYS"."PROBE_OBJECTS$" AS
  SELECT o."OWNER", o."OBJECT_NAME", o."SUBOBJECT_NAME", o."OBJECT_ID", o."DATA_OBJECT_ID",
         o."OBJECT_TYPE", o."CREATED", o."LAST_DDL_TIME", o."TIMESTAMP", o."STATUS", o."TEMPORARY",
         o."GENERATED", o."SECONDARY",
         (CASE WHEN o."OBJECT_TYPE" IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TYPE',
                                        'TYPE BODY', 'TRIGGER')
               THEN 'F' ELSE '?' END)::varchar(1) AS "DEBUGINFO",
         o."OWNER$", o."VISIBLE$"
    FROM "SYS"."OBJECTS$" o;

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['PROBE_OBJECTS'] LOOP
    PERFORM "SYS".ora_publish_views(base, 'OWNER');
  END LOOP;
END $$;

RESET ROLE;

-- ALTER VIEW ... COMPILE: a missing view is an error as on Oracle; a view
-- left invalid by a dropped column is tried once, which makes it valid again
-- when its query works, and otherwise stays invalid without an error (Oracle
-- compiles it "with compilation errors").
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".compile_view(view_owner text, view_name text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  o text := coalesce(view_owner, current_schema());
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS"."ALL_VIEWS" WHERE "OWNER" = o AND "VIEW_NAME" = view_name) THEN
    RAISE EXCEPTION 'ORA-04043: object %.% does not exist', o, view_name USING ERRCODE = '42P01';
  END IF;
  BEGIN
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %I.%I LIMIT 1) v', o, view_name);
  EXCEPTION WHEN OTHERS THEN
    NULL;
  END;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".compile_view(text, text) TO PUBLIC;
RESET ROLE;
