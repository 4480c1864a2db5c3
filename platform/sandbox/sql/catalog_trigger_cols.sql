-- ALL_TRIGGER_COLS, DBA_TRIGGER_COLS and USER_TRIGGER_COLS: the columns of
-- its table a PL/SQL trigger names in its UPDATE OF list (COLUMN_LIST) and
-- how its WHEN condition and body use them through NEW and OLD
-- (COLUMN_USAGE). The compile keeps them in the unit's settings
-- ("trigger_cols": column -> list, usage bits 1 NEW IN, 2 OLD IN, 4 NEW OUT).
SET ROLE "SYS";

CREATE OR REPLACE VIEW "SYS"."TRIGGER_COLS$" AS
  SELECT u.owner::varchar(128) AS "TRIGGER_OWNER", u.name::varchar(128) AS "TRIGGER_NAME",
         r.owner::varchar(128) AS "TABLE_OWNER", r.name::varchar(128) AS "TABLE_NAME",
         c.key::varchar(4000) AS "COLUMN_NAME",
         CASE WHEN (c.value->>'list')::boolean THEN 'YES' ELSE 'NO' END::varchar(3) AS "COLUMN_LIST",
         (CASE (c.value->>'usage')::int WHEN 0 THEN 'NONE' WHEN 1 THEN 'NEW IN' WHEN 2 THEN 'OLD IN'
            WHEN 3 THEN 'NEW IN OLD IN' WHEN 4 THEN 'NEW OUT' WHEN 5 THEN 'NEW IN OUT'
            WHEN 6 THEN 'NEW OUT OLD IN' WHEN 7 THEN 'NEW IN OUT OLD IN' END)::varchar(17) AS "COLUMN_USAGE",
         u.owner AS "OWNER$", r.owner AS "TABLE_OWNER$", u.owner = current_user OR r.visible AS "VISIBLE$"
    FROM "SYS".plsql_units u
    JOIN pg_catalog.pg_trigger g ON g.tgname = u.name AND g.tgfoid = ANY (u.routines)
    JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = g.tgrelid
    CROSS JOIN LATERAL pg_catalog.jsonb_each(coalesce(u.settings->'trigger_cols', '{}')) c
   WHERE u.type = 'TRIGGER';

CREATE OR REPLACE VIEW "SYS"."DBA_TRIGGER_COLS" AS
  SELECT "TRIGGER_OWNER", "TRIGGER_NAME", "TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME", "COLUMN_LIST", "COLUMN_USAGE"
    FROM "SYS"."TRIGGER_COLS$";
CREATE OR REPLACE VIEW "SYS"."ALL_TRIGGER_COLS" AS
  SELECT "TRIGGER_OWNER", "TRIGGER_NAME", "TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME", "COLUMN_LIST", "COLUMN_USAGE"
    FROM "SYS"."TRIGGER_COLS$" WHERE "VISIBLE$";
-- The user's triggers and the triggers on the user's tables.
CREATE OR REPLACE VIEW "SYS"."USER_TRIGGER_COLS" AS
  SELECT "TRIGGER_OWNER", "TRIGGER_NAME", "TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME", "COLUMN_LIST", "COLUMN_USAGE"
    FROM "SYS"."TRIGGER_COLS$" WHERE current_user IN ("OWNER$", "TABLE_OWNER$");
GRANT SELECT ON "SYS"."ALL_TRIGGER_COLS", "SYS"."USER_TRIGGER_COLS" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_TRIGGER_COLS" TO "DBA";

RESET ROLE;
