-- USER_, ALL_ and DBA_UPDATABLE_COLUMNS: whether each column of a table or
-- view takes UPDATE, INSERT and DELETE. A table's always do; a view of one
-- table's plain columns do (the server's own answer, which counts INSTEAD
-- OF triggers); a join view's columns do when they map to a key-preserved
-- table, and its rows are deletable when it has exactly one
-- ("SYS".ora_join_view_column, ../ora_translate/join_view_dml.c, which also
-- makes those changes).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE OR REPLACE VIEW "SYS"."ORA_UPDATABLE_COLUMNS$" AS
  SELECT r.owner, r.name, a.attname::text AS column_name, a.attnum, r.visible,
         u.col AS updatable, u.col AS insertable, u.del AS deletable
    FROM "SYS"."ORA_RELATIONS$" r
    JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'ROWID'
    CROSS JOIN LATERAL (
      SELECT CASE WHEN r.relkind <> 'v' OR pg_column_is_updatable(r.oid, a.attnum, true)
                    OR "SYS".ora_join_view_column(r.oid, a.attnum) = 1 THEN 'YES' ELSE 'NO' END AS col,
             CASE WHEN r.relkind <> 'v' OR (pg_relation_is_updatable(r.oid, true) & 16) = 16
                    OR "SYS".ora_join_view_column(r.oid, 0) = 1 THEN 'YES' ELSE 'NO' END AS del) u
   WHERE r.object_type IN ('TABLE', 'VIEW');

CREATE OR REPLACE VIEW "SYS"."DBA_UPDATABLE_COLUMNS" AS
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "TABLE_NAME",
         u.column_name::varchar(128) AS "COLUMN_NAME", u.updatable::varchar(3) AS "UPDATABLE",
         u.insertable::varchar(3) AS "INSERTABLE", u.deletable::varchar(3) AS "DELETABLE"
    FROM "SYS"."ORA_UPDATABLE_COLUMNS$" u;
CREATE OR REPLACE VIEW "SYS"."ALL_UPDATABLE_COLUMNS" AS
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "TABLE_NAME",
         u.column_name::varchar(128) AS "COLUMN_NAME", u.updatable::varchar(3) AS "UPDATABLE",
         u.insertable::varchar(3) AS "INSERTABLE", u.deletable::varchar(3) AS "DELETABLE"
    FROM "SYS"."ORA_UPDATABLE_COLUMNS$" u WHERE u.visible;
CREATE OR REPLACE VIEW "SYS"."USER_UPDATABLE_COLUMNS" AS
  SELECT u.name::varchar(128) AS "TABLE_NAME", u.column_name::varchar(128) AS "COLUMN_NAME",
         u.updatable::varchar(3) AS "UPDATABLE", u.insertable::varchar(3) AS "INSERTABLE",
         u.deletable::varchar(3) AS "DELETABLE"
    FROM "SYS"."ORA_UPDATABLE_COLUMNS$" u WHERE u.owner = current_user;

GRANT SELECT ON "SYS"."ALL_UPDATABLE_COLUMNS", "SYS"."USER_UPDATABLE_COLUMNS" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_UPDATABLE_COLUMNS" TO "DBA";
RESET ROLE;
