-- DBMS_UTILITY.COMPILE_SCHEMA: compiles a schema's stored PL/SQL again,
-- every unit (compile_all) or the INVALID ones only. Units that still have
-- errors stay INVALID with their errors; the call itself succeeds, as
-- Oracle's does. The name is taken as written (Oracle's is case-sensitive).
-- It runs in the caller's setting of search_path, which the compiles need.
DROP FUNCTION IF EXISTS dbms_utility.compile_schema(text, boolean, boolean);
CREATE FUNCTION dbms_utility.compile_schema("SCHEMA" text, "COMPILE_ALL" boolean DEFAULT true,
    "REUSE_SETTINGS" boolean DEFAULT false) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  schema text := "SCHEMA";
  compile_all boolean := "COMPILE_ALL";
  u record;
BEGIN
  IF schema = 'SYS' THEN
    RAISE EXCEPTION 'ORA-20001: Cannot recompile SYS objects' USING ERRCODE = 'P0001';
  END IF;
  IF schema IS NULL OR NOT "SYS".plsql$may_create(schema) THEN
    RAISE EXCEPTION 'ORA-20000: Insufficient privileges for some object in this schema' USING ERRCODE = 'P0001';
  END IF;
  -- A specification first: compiling it takes its body along.
  FOR u IN SELECT o."OBJECT_NAME"::text AS name, o."OBJECT_TYPE"::text AS type, o."STATUS"::text AS status
             FROM "SYS"."ALL_OBJECTS" o
            WHERE o."OWNER" = schema
              AND o."OBJECT_TYPE" IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'TYPE', 'TYPE BODY')
            ORDER BY CASE WHEN o."OBJECT_TYPE" LIKE '% BODY' THEN 2 WHEN o."OBJECT_TYPE" = 'TRIGGER' THEN 3 ELSE 1 END,
                     o."OBJECT_ID" LOOP
    IF NOT compile_all THEN
      IF u.status = 'INVALID' THEN
        PERFORM "SYS"."PLSQL$VALIDATE"(schema, u.name);
      END IF;
      CONTINUE;
    END IF;
    CONTINUE WHEN u.type LIKE '% BODY' AND EXISTS (
      SELECT FROM "SYS"."ALL_OBJECTS" s WHERE s."OWNER" = schema AND s."OBJECT_NAME" = u.name
         AND s."OBJECT_TYPE" = pg_catalog.replace(u.type, ' BODY', ''));
    BEGIN
      PERFORM "SYS"."PLSQL$RECOMPILE"(schema, u.name, u.type, NULL);
    EXCEPTION WHEN OTHERS THEN
      -- Object types without methods are no PL/SQL unit: nothing to compile.
      IF pg_catalog.strpos(SQLERRM, 'ORA-04043') <> 1 THEN
        RAISE;
      END IF;
    END;
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION dbms_utility.compile_schema(text, boolean, boolean) TO PUBLIC;
