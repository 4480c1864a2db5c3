-- Triggers written in PL/SQL read back as they were written: the body, the
-- description, the WHEN condition and the correlation names come from the
-- unit's source; the server's definition serves the others. (The
-- personality's || treats null as empty text, hence the CASE.) A trigger's
-- owner is its unit's, who may make it on another user's table.
CREATE OR REPLACE VIEW "SYS"."TRIGGERS$" AS
  SELECT coalesce(u.owner, r.owner)::varchar(128) AS "OWNER", g.tgname::varchar(128) AS "TRIGGER_NAME",
         (CASE WHEN k.compound THEN 'COMPOUND' WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF'
               ELSE CASE WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END
                    || CASE WHEN g.tgtype & 1 <> 0 THEN ' EACH ROW' ELSE ' STATEMENT' END END)::varchar(16)
           AS "TRIGGER_TYPE",
         e.events::varchar(227) AS "TRIGGERING_EVENT", r.owner::varchar(128) AS "TABLE_OWNER",
         CASE WHEN r.object_type = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END::varchar(16) AS "BASE_OBJECT_TYPE",
         r.name::varchar(128) AS "TABLE_NAME", NULL::varchar(4000) AS "COLUMN_NAME",
         ('REFERENCING NEW AS ' || coalesce(o.new_name, 'NEW') || ' OLD AS ' || coalesce(o.old_name, 'OLD'))::varchar(128)
           AS "REFERENCING_NAMES",
         CASE WHEN o.head IS NOT NULL THEN o.when_clause
              ELSE substring(pg_get_triggerdef(g.oid) FROM ' WHEN \((.*)\) EXECUTE ') END::varchar(4000) AS "WHEN_CLAUSE",
         CASE WHEN g.tgenabled = 'D' THEN 'DISABLED' ELSE 'ENABLED' END::varchar(8) AS "STATUS",
         (CASE WHEN o.head IS NOT NULL THEN o.description ELSE
         g.tgname || E'\n' || CASE WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF'
                                     WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END
          || ' ' || e.events || ' ON ' || r.name || E'\n'
          || CASE WHEN g.tgtype & 1 <> 0 THEN E'FOR EACH ROW\n' ELSE '' END END)::varchar(4000) AS "DESCRIPTION",
         'PL/SQL     '::varchar(11) AS "ACTION_TYPE", coalesce(o.body, f.prosrc)::text AS "TRIGGER_BODY",
         'NO'::varchar(7) AS "CROSSEDITION",
         -- A compound trigger's timing-point sections, as written.
         (CASE WHEN k.compound AND o.body ~* '\mBEFORE\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3)
           AS "BEFORE_STATEMENT",
         (CASE WHEN k.compound AND o.body ~* '\mBEFORE\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3)
           AS "BEFORE_ROW",
         (CASE WHEN k.compound AND o.body ~* '\mAFTER\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3)
           AS "AFTER_ROW",
         (CASE WHEN k.compound AND o.body ~* '\mAFTER\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3)
           AS "AFTER_STATEMENT",
         (CASE WHEN k.compound AND o.body ~* '\mINSTEAD\s+OF\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3)
           AS "INSTEAD_OF_ROW", 'YES'::varchar(3) AS "FIRE_ONCE",
         'NO'::varchar(3) AS "APPLY_SERVER_ONLY",
         coalesce(u.owner, r.owner) AS "OWNER$", r.visible OR u.owner = current_user AS "VISIBLE$"
    FROM pg_trigger g JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = g.tgrelid
    JOIN pg_proc f ON f.oid = g.tgfoid
    LEFT JOIN LATERAL (SELECT u.owner, u.source FROM "SYS".plsql_units u
                        WHERE u.name = g.tgname AND u.type = 'TRIGGER' AND g.tgfoid = ANY (u.routines)) u ON true
    -- (A subquery of its own: the head is read once per trigger the query
    -- keeps, never once per row of a join around it.)
    LEFT JOIN LATERAL (SELECT x.* FROM "SYS".plsql$trigger_head(u.source) x OFFSET 0) o ON true
    CROSS JOIN LATERAL (SELECT coalesce(o.timing = 'FOR', false) AS compound) k
    CROSS JOIN LATERAL (SELECT concat_ws(' OR ', CASE WHEN g.tgtype & 4 <> 0 THEN 'INSERT' END,
                                         CASE WHEN g.tgtype & 16 <> 0 THEN 'UPDATE' END,
                                         CASE WHEN g.tgtype & 8 <> 0 THEN 'DELETE' END) AS events) e
   WHERE NOT g.tgisinternal AND g.tgname NOT LIKE '$UPD$%' AND g.tgname NOT LIKE '%$FOLLOWS$%'
     AND g.tgfoid <> '"SYS".ora_gtt_cleanup()'::regprocedure
  -- A trigger whose block did not compile made no server trigger; Oracle
  -- lists it all the same (INVALID among the objects), as its source says.
  UNION ALL
  SELECT u.owner::varchar(128), u.name::varchar(128),
         (CASE WHEN k.compound THEN 'COMPOUND' WHEN h.timing = 'INSTEAD OF' THEN 'INSTEAD OF'
               ELSE h.timing || CASE WHEN h.each_row THEN ' EACH ROW' ELSE ' STATEMENT' END END)::varchar(16),
         h.events::varchar(227), r.owner::varchar(128),
         CASE WHEN r.object_type = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END::varchar(16),
         r.name::varchar(128), NULL::varchar(4000),
         ('REFERENCING NEW AS ' || coalesce(h.new_name, 'NEW') || ' OLD AS ' || coalesce(h.old_name, 'OLD'))::varchar(128),
         h.when_clause::varchar(4000),
         CASE WHEN h.disabled THEN 'DISABLED' ELSE 'ENABLED' END::varchar(8),
         h.description::varchar(4000),
         'PL/SQL     '::varchar(11), h.body::text, 'NO'::varchar(7),
         (CASE WHEN k.compound AND h.body ~* '\mBEFORE\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mBEFORE\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mAFTER\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mAFTER\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mINSTEAD\s+OF\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         'YES'::varchar(3), 'NO'::varchar(3),
         u.owner, r.visible OR u.owner = current_user
    FROM "SYS".plsql_units u
    -- (Subqueries of their own: the head is read once per trigger the
    -- query keeps, and its table looked up for it.)
    CROSS JOIN LATERAL (SELECT x.* FROM "SYS".plsql$trigger_head(u.source) x OFFSET 0) h
    JOIN LATERAL (SELECT t.* FROM "SYS"."ORA_RELATIONS$" t
                   WHERE t.owner_name = coalesce(h.table_owner, u.owner)::name AND t.rel_name = h.table_name::name
                  OFFSET 0) r ON true
    -- FOR names the events of a compound trigger only.
    CROSS JOIN LATERAL (SELECT h.timing = 'FOR' AS compound) k
   WHERE u.type = 'TRIGGER' AND NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgfoid = ANY (u.routines));
