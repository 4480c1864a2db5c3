-- Triggers written in PL/SQL read back as they were written: the body, the
-- description, the WHEN condition and the correlation names come from the
-- unit's source; the server's definition serves the others. (The
-- personality's || treats null as empty text, hence the CASE.) A trigger's
-- owner is its unit's, who may make it on another user's table.
CREATE OR REPLACE VIEW "SYS"."TRIGGERS$" AS
  SELECT coalesce(o.owner, r.owner)::varchar(128) AS "OWNER", g.tgname::varchar(128) AS "TRIGGER_NAME",
         (CASE WHEN k.compound THEN 'COMPOUND' WHEN g.tgtype & 64 <> 0 THEN 'INSTEAD OF'
               ELSE CASE WHEN g.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END
                    || CASE WHEN g.tgtype & 1 <> 0 THEN ' EACH ROW' ELSE ' STATEMENT' END END)::varchar(16)
           AS "TRIGGER_TYPE",
         e.events::varchar(227) AS "TRIGGERING_EVENT", r.owner::varchar(128) AS "TABLE_OWNER",
         CASE WHEN r.object_type = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END::varchar(16) AS "BASE_OBJECT_TYPE",
         r.name::varchar(128) AS "TABLE_NAME", NULL::varchar(4000) AS "COLUMN_NAME",
         ('REFERENCING NEW AS ' || coalesce(substring(regexp_replace(o.head, '\s+AS\s+', ' ', 'gi') FROM '(?i)\mREFERENCING\M.*?\mNEW\s+("[^"]+"|\w+\M)'), 'NEW')
          || ' OLD AS ' || coalesce(substring(regexp_replace(o.head, '\s+AS\s+', ' ', 'gi') FROM '(?i)\mREFERENCING\M.*?\mOLD\s+("[^"]+"|\w+\M)'), 'OLD'))::varchar(128)
           AS "REFERENCING_NAMES",
         CASE WHEN o.head IS NOT NULL THEN substring(o.head FROM '(?is)\mWHEN\s*\((.*)\)\s*$')
              ELSE substring(pg_get_triggerdef(g.oid) FROM ' WHEN \((.*)\) EXECUTE ') END::varchar(4000) AS "WHEN_CLAUSE",
         CASE WHEN g.tgenabled = 'D' THEN 'DISABLED' ELSE 'ENABLED' END::varchar(8) AS "STATUS",
         (CASE WHEN o.head IS NOT NULL THEN rtrim(regexp_replace(regexp_replace(o.head, '\mWHEN\s*\(.*$', '', 'i'),
                                       '^\s*(CREATE\s+(OR\s+REPLACE\s+)?)?TRIGGER\s+', '', 'i'), E' \t\r\n') || E'\n' ELSE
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
         coalesce(o.owner, r.owner) AS "OWNER$", r.visible OR o.owner = current_user AS "VISIBLE$"
    FROM pg_trigger g JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = g.tgrelid
    JOIN pg_proc f ON f.oid = g.tgfoid
    LEFT JOIN LATERAL (SELECT u.owner, substring(u.source FROM '(?is)^(.*?)\m(?:COMPOUND\s+TRIGGER|DECLARE|BEGIN)\M') AS head,
                              substring(u.source FROM '(?is)^.*?\m((?:COMPOUND\s+TRIGGER|DECLARE|BEGIN)\M.*)$') AS body
                         FROM "SYS".plsql_units u
                        WHERE u.name = g.tgname AND u.type = 'TRIGGER' AND g.tgfoid = ANY (u.routines)) o ON true
    CROSS JOIN LATERAL (SELECT coalesce(o.body ~* '^COMPOUND\M', false) AS compound) k
    CROSS JOIN LATERAL (SELECT concat_ws(' OR ', CASE WHEN g.tgtype & 4 <> 0 THEN 'INSERT' END,
                                         CASE WHEN g.tgtype & 16 <> 0 THEN 'UPDATE' END,
                                         CASE WHEN g.tgtype & 8 <> 0 THEN 'DELETE' END) AS events) e
   WHERE NOT g.tgisinternal AND g.tgname NOT LIKE '$UPD$%' AND g.tgname NOT LIKE '%$FOLLOWS$%'
     AND g.tgfoid <> '"SYS".ora_gtt_cleanup()'::regprocedure;
