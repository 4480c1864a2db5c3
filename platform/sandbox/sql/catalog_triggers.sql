-- The parts of a trigger's source that its catalog row shows: the text
-- before its block (head) and the block (body), and what the head says of
-- the timing, the events, the level and the table (owner null: the unit's
-- schema). A name in double quotes keeps its case; others are upper-cased.
-- A block that does not start as one (the error that kept it from
-- compiling) begins after the last clause of the head.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_header(p_source text, OUT head text, OUT body text,
    OUT timing text, OUT events text, OUT each_row boolean, OUT table_owner text, OUT table_name text)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  name_re constant text := '(?:"[^"]*"|[^\s."]+)';
  rest text;
  clause text;
  tail text;
  names text[];
  m text[];
  at integer;
  depth integer;
  i integer;
  c text;
  quoted boolean;
BEGIN
  rest := regexp_replace(p_source, '^\s*(CREATE\s+(OR\s+REPLACE\s+)?)?TRIGGER\s+' || name_re
                                   || '(?:\s*\.\s*' || name_re || ')?\s*', '', 'i');
  timing := CASE WHEN rest ~* '^INSTEAD\s+OF\M' THEN 'INSTEAD OF' WHEN rest ~* '^BEFORE\M' THEN 'BEFORE'
                 WHEN rest ~* '^AFTER\M' THEN 'AFTER' WHEN rest ~* '^FOR\M' THEN 'FOR' END;
  at := regexp_instr(rest, '\mON\s', 1, 1, 0, 'i');
  IF timing IS NULL OR at = 0 THEN
    RETURN;
  END IF;
  clause := substr(rest, 1, at - 1);
  events := concat_ws(' OR ', CASE WHEN clause ~* '\mINSERT\M' THEN 'INSERT' END,
                      CASE WHEN clause ~* '\mUPDATE\M' THEN 'UPDATE' END,
                      CASE WHEN clause ~* '\mDELETE\M' THEN 'DELETE' END);
  tail := substr(rest, at + 2);
  m := regexp_match(tail, '^(\s*(' || name_re || ')(?:\s*\.\s*(' || name_re || '))?)');
  IF m IS NULL THEN
    RETURN;
  END IF;
  names := ARRAY(SELECT CASE WHEN n LIKE '"%' THEN btrim(n, '"') ELSE upper(n) END FROM unnest(m[2:3]) n);
  IF names[2] IS NULL THEN
    table_name := names[1];
  ELSE
    table_owner := names[1];
    table_name := names[2];
  END IF;
  head := substring(p_source FROM '(?is)^(.*?)\m(?:COMPOUND\s+TRIGGER|DECLARE|BEGIN)\M');
  body := substring(p_source FROM '(?is)^.*?\m((?:COMPOUND\s+TRIGGER|DECLARE|BEGIN)\M.*)$');
  IF head IS NULL THEN
    tail := substr(tail, length(m[1]) + 1);
    LOOP
      m := regexp_match(tail, '^(\s*(?:REFERENCING(?:\s+(?:NEW|OLD|PARENT)\s+(?:AS\s+)?' || name_re || ')+'
                              || '|FOR\s+EACH\s+ROW\M|ENABLE\M|DISABLE\M'
                              || '|(?:FOLLOWS|PRECEDES)\s+' || name_re || '(?:\s*\.\s*' || name_re || ')?))', 'i');
      IF m IS NOT NULL THEN
        tail := substr(tail, length(m[1]) + 1);
        CONTINUE;
      END IF;
      m := regexp_match(tail, '^(\s*WHEN\s*)\(', 'i');
      EXIT WHEN m IS NULL;
      -- The condition runs to its closing parenthesis.
      depth := 0;
      quoted := false;
      i := length(m[1]);
      LOOP
        i := i + 1;
        c := substr(tail, i, 1);
        EXIT WHEN c = '';
        IF c = '''' THEN
          quoted := NOT quoted;
        ELSIF NOT quoted AND c = '(' THEN
          depth := depth + 1;
        ELSIF NOT quoted AND c = ')' THEN
          depth := depth - 1;
          EXIT WHEN depth = 0;
        END IF;
      END LOOP;
      tail := substr(tail, i + 1);
    END LOOP;
    head := left(p_source, length(p_source) - length(tail));
    body := ltrim(tail, E' \t\r\n');
  END IF;
  each_row := head ~* '\mFOR\s+EACH\s+ROW\M';
END $$;
ALTER FUNCTION "SYS".plsql$trigger_header(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_header(text) TO PUBLIC;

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
         ('REFERENCING NEW AS ' || coalesce(substring(regexp_replace(h.head, '\s+AS\s+', ' ', 'gi') FROM '(?i)\mREFERENCING\M.*?\mNEW\s+("[^"]+"|\w+\M)'), 'NEW')
          || ' OLD AS ' || coalesce(substring(regexp_replace(h.head, '\s+AS\s+', ' ', 'gi') FROM '(?i)\mREFERENCING\M.*?\mOLD\s+("[^"]+"|\w+\M)'), 'OLD'))::varchar(128),
         substring(h.head FROM '(?is)\mWHEN\s*\((.*)\)\s*$')::varchar(4000),
         CASE WHEN regexp_replace(h.head, '\mWHEN\s*\(.*$', '', 'i') ~* '\mDISABLE\M' THEN 'DISABLED' ELSE 'ENABLED' END::varchar(8),
         (rtrim(regexp_replace(regexp_replace(h.head, '\mWHEN\s*\(.*$', '', 'i'),
                               '^\s*(CREATE\s+(OR\s+REPLACE\s+)?)?TRIGGER\s+', '', 'i'), E' \t\r\n') || E'\n')::varchar(4000),
         'PL/SQL     '::varchar(11), h.body::text, 'NO'::varchar(7),
         (CASE WHEN k.compound AND h.body ~* '\mBEFORE\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mBEFORE\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mAFTER\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mAFTER\s+STATEMENT\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         (CASE WHEN k.compound AND h.body ~* '\mINSTEAD\s+OF\s+EACH\s+ROW\s+IS\M' THEN 'YES' ELSE 'NO' END)::varchar(3),
         'YES'::varchar(3), 'NO'::varchar(3),
         u.owner, r.visible OR u.owner = current_user
    FROM "SYS".plsql_units u
    CROSS JOIN LATERAL "SYS".plsql$trigger_header(u.source) h
    JOIN "SYS"."ORA_RELATIONS$" r ON r.owner = coalesce(h.table_owner, u.owner) AND r.name = h.table_name
    -- FOR names the events of a compound trigger only.
    CROSS JOIN LATERAL (SELECT h.timing = 'FOR' AS compound) k
   WHERE u.type = 'TRIGGER'
     AND NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgfoid = ANY (u.routines));
