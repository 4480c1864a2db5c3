-- DBMS_SQL's index-by tables of scalars, which programs declare as their
-- own variables' types (array binds and fetches use them too): index-by
-- tables are (keys, values) pairs here, as the package's other tables are.
DO $do$
BEGIN
  IF to_regtype('"SYS"."DBMS_SQL.NUMBER_TABLE"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_SQL.NUMBER_TABLE" AS (k integer[], v numeric[]);
  END IF;
  IF to_regtype('"SYS"."DBMS_SQL.VARCHAR2_TABLE"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_SQL.VARCHAR2_TABLE" AS (k integer[], v varchar(2000)[]);
  END IF;
  IF to_regtype('"SYS"."DBMS_SQL.DATE_TABLE"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_SQL.DATE_TABLE" AS (k integer[], v oracle.date[]);
  END IF;
END $do$;
GRANT USAGE ON TYPE "SYS"."DBMS_SQL.NUMBER_TABLE", "SYS"."DBMS_SQL.VARCHAR2_TABLE", "SYS"."DBMS_SQL.DATE_TABLE"
  TO PUBLIC;

-- DBMS_OUTPUT.CHARARR is made with GET_LINES (plsql_output_lines.sql).
