-- V$SQL_PLAN: the plan of every statement of the cursor cache (V$SQL), one
-- set of rows per child cursor, in the rows EXPLAIN PLAN writes for the same
-- statement (explain_plan.sql). The server keeps no plan of a statement it
-- ran, so the plan is made when it is read: by the role that ran the
-- statement, with its rights and search path (ora_plan_as), as that role
-- would plan it now. A statement that cannot be planned any more (its
-- objects are gone) or that has no plan (DDL, PL/SQL calls) has no rows.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";

-- The cache's statements with their child numbers as V$SQL counts them.
CREATE OR REPLACE FUNCTION "SYS".sql_plan$statements()
  RETURNS TABLE (userid oid, queryid bigint, query text, child_number int)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT s.userid, s.queryid, s.query, (row_number() OVER (PARTITION BY s.queryid ORDER BY s.userid) - 1)::int
    FROM "SYS".sql_statements() s
$$;

-- The search path the role's sessions start with.
CREATE OR REPLACE FUNCTION "SYS".sql_plan$search_path(p_userid oid) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT substr(c, length('search_path=') + 1)
                     FROM pg_db_role_setting s CROSS JOIN LATERAL unnest(s.setconfig) c
                    WHERE s.setdatabase IN (0, (SELECT d.oid FROM pg_database d WHERE d.datname = current_database()))
                      AND s.setrole IN (0, p_userid) AND c LIKE 'search_path=%'
                    ORDER BY s.setrole <> 0 DESC, s.setdatabase <> 0 DESC LIMIT 1),
                  '"$user", public')
$$;

-- The plan rows of one statement of the cache, as its role plans it. The
-- statement is named, not given: only what a user ran is ever planned, and
-- never as a superuser, whose statements would be parsed anew as the
-- server's owner (a name that now means another object, a function that
-- was replaced since).
CREATE OR REPLACE FUNCTION "SYS".sql_plan$rows(p_userid oid, p_queryid bigint)
  RETURNS TABLE (id int, parent_id int, depth int, "position" numeric, operation text, options text,
                 object_owner text, object_name text, object_type text, optimizer text, cost numeric,
                 cardinality numeric, bytes numeric, access_predicates text, filter_predicates text,
                 projection text, plan_hash numeric)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  p_query text := (SELECT s.query FROM "SYS".sql_statements() s
                    WHERE s.userid = p_userid AND s.queryid = p_queryid LIMIT 1);
  body text := regexp_replace(p_query, '^(\s|/\*([^*]|\*+[^*/])*\*+/|--[^\n]*)*', '');
  server_plan text;
  plan jsonb;
BEGIN
  IF body !~* '^(select|with|insert|update|delete|merge|values)\M'
     OR NOT EXISTS (SELECT FROM pg_roles r WHERE r.oid = p_userid AND NOT r.rolsuper) THEN
    RETURN;
  END IF;
  BEGIN
    server_plan := "SYS".ora_plan_as(p_userid, p_query, "SYS".sql_plan$search_path(p_userid));
  EXCEPTION WHEN OTHERS THEN
    RETURN;
  END;
  IF server_plan IS NULL THEN
    RETURN;
  END IF;
  plan := "SYS".plan$rows_of(server_plan::json);
  RETURN QUERY
    WITH r AS (SELECT v, (v->>'id')::int AS id, (v->>'parent_id')::int AS parent_id, (v->>'depth')::int AS depth
                 FROM jsonb_array_elements(plan) v)
    SELECT r.id, r.parent_id, r.depth,
           CASE WHEN r.id = 0 THEN (r.v->>'cost')::numeric
                ELSE row_number() OVER (PARTITION BY r.parent_id ORDER BY r.id) END::numeric,
           r.v->>'operation', r.v->>'options', r.v->>'object_owner', r.v->>'object_name', r.v->>'object_type',
           r.v->>'optimizer', (r.v->>'cost')::numeric, (r.v->>'cardinality')::numeric, (r.v->>'bytes')::numeric,
           r.v->>'access_predicates', r.v->>'filter_predicates', r.v->>'projection',
           -- As DBMS_XPLAN prints it for the same plan.
           abs(hashtext(string_agg(repeat(' ', r.depth) || (r.v->>'operation') || coalesce(' ' || (r.v->>'options'), ''),
                                   '|') OVER (ORDER BY r.id ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)))::numeric
      FROM r ORDER BY r.id;
END $$;

CREATE OR REPLACE VIEW "SYS"."V$SQL_PLAN" AS
  SELECT "SYS".sql_address(s.queryid) AS "ADDRESS", "SYS".sql_hash_value(s.queryid) AS "HASH_VALUE",
         "SYS".sql_id(s.queryid) AS "SQL_ID", p.plan_hash AS "PLAN_HASH_VALUE",
         lpad(to_hex(s.queryid # s.userid::bigint), 16, '0')::varchar(16) AS "CHILD_ADDRESS",
         s.child_number::numeric AS "CHILD_NUMBER", NULL::oracle.date AS "TIMESTAMP",
         p.operation::varchar(30) AS "OPERATION", p.options::varchar(30) AS "OPTIONS",
         NULL::varchar(40) AS "OBJECT_NODE",
         CASE WHEN p.object_name IS NOT NULL
              THEN (SELECT c.oid::bigint FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                     WHERE n.nspname = p.object_owner AND c.relname = p.object_name) END::numeric AS "OBJECT#",
         p.object_owner::varchar(30) AS "OBJECT_OWNER", p.object_name::varchar(30) AS "OBJECT_NAME",
         NULL::varchar(65) AS "OBJECT_ALIAS", p.object_type::varchar(20) AS "OBJECT_TYPE",
         p.optimizer::varchar(20) AS "OPTIMIZER", p.id::numeric AS "ID", p.parent_id::numeric AS "PARENT_ID",
         p.depth::numeric AS "DEPTH", p."position" AS "POSITION", NULL::numeric AS "SEARCH_COLUMNS",
         p.cost AS "COST", p.cardinality AS "CARDINALITY", p.bytes AS "BYTES", NULL::varchar(35) AS "OTHER_TAG",
         NULL::varchar(64) AS "PARTITION_START", NULL::varchar(64) AS "PARTITION_STOP",
         NULL::numeric AS "PARTITION_ID", NULL::varchar(4000) AS "OTHER", NULL::varchar(20) AS "DISTRIBUTION",
         NULL::numeric AS "CPU_COST", NULL::numeric AS "IO_COST", NULL::numeric AS "TEMP_SPACE",
         p.access_predicates::varchar(4000) AS "ACCESS_PREDICATES",
         p.filter_predicates::varchar(4000) AS "FILTER_PREDICATES", p.projection::varchar(4000) AS "PROJECTION",
         NULL::numeric AS "TIME", NULL::varchar(30) AS "QBLOCK_NAME", NULL::varchar(4000) AS "REMARKS"
    FROM "SYS".sql_plan$statements() s CROSS JOIN LATERAL "SYS".sql_plan$rows(s.userid, s.queryid) p;

REVOKE ALL ON FUNCTION "SYS".sql_plan$statements(), "SYS".sql_plan$search_path(oid), "SYS".sql_plan$rows(oid, bigint)
  FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".sql_plan$statements(), "SYS".sql_plan$rows(oid, bigint) TO "DBA";
GRANT SELECT ON "SYS"."V$SQL_PLAN" TO "DBA";
RESET ROLE;
