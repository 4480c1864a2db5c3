-- Oracle enables no role while a definer's rights unit (the default, and
-- every trigger) is compiled or runs: its SQL uses another user's tables
-- and views only through grants made to its owner directly, or to PUBLIC.
-- The compile ("SYS"."PLSQL$COMPILE") lists each table or view it would
-- use without one as PL/SQL: ORA-00942; at run time the server module
-- (../ora_translate/definer_roles.c) refuses the statement likewise.
SET ROLE "SYS";

-- Whether a unit being compiled runs with its owner's rights: a trigger
-- always, a package body and a type body as their specification says.
CREATE OR REPLACE FUNCTION "SYS".plsql$definer_rights_unit(p_owner text, p_name text, p_type text, p_source text)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT p_type = 'TRIGGER' OR NOT coalesce(
    CASE WHEN p_type IN ('PACKAGE BODY', 'TYPE BODY')
         THEN (SELECT "SYS".plsql$invoker_rights(h.source) FROM "SYS".plsql_units h
                WHERE (h.owner, h.name, h.type) = (p_owner, p_name, replace(p_type, ' BODY', '')))
         ELSE "SYS".plsql$invoker_rights(p_source) END, false)
$$;

-- The tables and views among p_relations (a synonym's view stands for what
-- it names) in other users' schemas on which p_owner holds no privilege of
-- its own or PUBLIC's, on the table or a column. SYSTEM holds SELECT ANY
-- TABLE itself in Oracle, not through DBA: it reads every table.
CREATE OR REPLACE FUNCTION "SYS".plsql$without_direct_grant(p_owner text, p_relations oid[])
RETURNS TABLE(schema text, name text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  WITH owner_role AS (SELECT oid FROM pg_roles WHERE rolname = p_owner),
  used AS (
    SELECT DISTINCT coalesce(CASE WHEN y.table_name IS NOT NULL
                                  THEN to_regclass(format('%I.%I', y.table_owner, y.table_name)) END, c.oid) AS oid
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
      LEFT JOIN "SYS".sandbox_synonyms y ON y.owner = n.nspname AND y.synonym_name = c.relname AND c.relkind = 'v'
     WHERE c.oid = ANY (p_relations))
  SELECT n.nspname::text, c.relname::text
    FROM used JOIN pg_class c ON c.oid = used.oid JOIN pg_namespace n ON n.oid = c.relnamespace, owner_role o
   WHERE n.nspname NOT IN ('SYS', 'PUBLIC') AND EXISTS (SELECT FROM pg_roles r WHERE r.rolname = n.nspname)
     AND c.relowner <> o.oid
     AND NOT (p_owner = 'SYSTEM' AND pg_has_role(o.oid, 'pg_read_all_data', 'USAGE'))
     AND NOT EXISTS (SELECT FROM aclexplode(c.relacl) a WHERE a.grantee IN (0, o.oid))
     AND NOT EXISTS (SELECT FROM pg_attribute t, aclexplode(t.attacl) a
                      WHERE t.attrelid = c.oid AND t.attnum > 0 AND NOT t.attisdropped AND a.grantee IN (0, o.oid))
   ORDER BY 1, 2
$$;

REVOKE ALL ON FUNCTION "SYS".plsql$definer_rights_unit(text, text, text, text),
  "SYS".plsql$without_direct_grant(text, oid[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$definer_rights_unit(text, text, text, text),
  "SYS".plsql$without_direct_grant(text, oid[]) TO PUBLIC;

RESET ROLE;
