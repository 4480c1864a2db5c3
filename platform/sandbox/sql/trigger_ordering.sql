-- FOLLOWS: the order in which triggers of one timing fire.
--
-- The server fires a table's triggers in the byte order of their names.
-- A trigger that follows one whose name sorts after its own fires through
-- a copy named "<that one's last trigger>$FOLLOWS$<its name>", which sorts
-- right after it; its own trigger keeps its name (the dictionary, ENABLE
-- and DROP go by it) under WHEN (false). The copies run the unit's
-- function, so they go and switch along with its triggers.
SET ROLE "SYS";

-- The orderings as written in the triggers' headers.
CREATE OR REPLACE VIEW "SYS"."TRIGGER_ORDERING$" AS
  SELECT u.owner::varchar(128) AS "TRIGGER_OWNER", u.name::varchar(128) AS "TRIGGER_NAME",
         coalesce(r->>'owner', u.owner)::varchar(128) AS "REFERENCED_TRIGGER_OWNER",
         (r->>'name')::varchar(128) AS "REFERENCED_TRIGGER_NAME",
         (r->>'type')::varchar(8) AS "ORDERING_TYPE",
         u.owner::text AS "OWNER$", u.owner = current_user OR "SYS".is_dba() AS "VISIBLE$"
    FROM "SYS".plsql_units u
    CROSS JOIN LATERAL "SYS".plsql$trigger_head(u.source) h
    CROSS JOIN LATERAL pg_catalog.jsonb_array_elements(h.orderings) AS r
   -- (only the heads that may say it are read)
   WHERE u.type = 'TRIGGER' AND u.source ~* '\m(FOLLOWS|PRECEDES)\M';

SELECT "SYS".ora_publish_views('TRIGGER_ORDERING', 'TRIGGER_OWNER');

-- The triggers of p_table that follow p_name, with all they follow (the
-- server's triggers are public in pg_trigger; their orderings no secret).
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_followers(p_table regclass, p_name text)
  RETURNS TABLE (name text, refs text[])
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT o."TRIGGER_NAME"::text,
         (SELECT pg_catalog.array_agg(x."REFERENCED_TRIGGER_NAME"::text)
            FROM "SYS"."TRIGGER_ORDERING$" x
           WHERE x."TRIGGER_OWNER" = o."TRIGGER_OWNER" AND x."TRIGGER_NAME" = o."TRIGGER_NAME"
             AND x."ORDERING_TYPE" = 'FOLLOWS')
    FROM "SYS"."TRIGGER_ORDERING$" o
    JOIN pg_catalog.pg_trigger g ON g.tgrelid = p_table AND g.tgname = o."TRIGGER_NAME"
   WHERE o."REFERENCED_TRIGGER_NAME" = p_name AND o."ORDERING_TYPE" = 'FOLLOWS'
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_followers(regclass, text) TO PUBLIC;

-- Where the trigger of p_table made as p_name fires, when it came back
-- from the recycle bin with the table under its BIN$ name (its followers
-- name it as it was made); NULL when there is none.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_place_as_made(p_table regclass, p_name text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT max(g.tgname::text COLLATE "C")
    FROM "SYS".plsql_units u
    JOIN pg_trigger g ON g.tgrelid = p_table AND g.tgfoid = ANY (u.routines) AND NOT g.tgisinternal
     AND (g.tgname = u.name OR right(g.tgname, length(u.name) + 9) = '$FOLLOWS$' || u.name)
   WHERE u.type = 'TRIGGER' AND u.settings->>'original_name' = p_name
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_place_as_made(regclass, text) TO PUBLIC;

-- After trigger p_name of p_table is made (again): its FOLLOWS p_refs set
-- where it fires; then the triggers that follow it find their places anew.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_follows(p_table regclass, p_name text, p_refs text[],
                                                       p_depth int DEFAULT 0) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  tail text := '$FOLLOWS$' || p_name;
  own record;
  ref text;
  last text := '';
  place text;
  copy text;
  def text;
  later record;
BEGIN
  -- The copies an earlier form of it made.
  FOR copy IN SELECT g.tgname FROM pg_catalog.pg_trigger g
               WHERE g.tgrelid = p_table AND pg_catalog.right(g.tgname, pg_catalog.length(tail)) = tail LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('DROP TRIGGER %I ON %s', copy, p_table));
  END LOOP;
  SELECT g.oid, g.tgenabled, g.tgtype INTO own FROM pg_catalog.pg_trigger g
   WHERE g.tgrelid = p_table AND g.tgname = p_name;
  IF own.oid IS NULL THEN
    RETURN;
  END IF;
  def := pg_catalog.pg_get_triggerdef(own.oid);
  IF def ~ ' WHEN \(false\) EXECUTE ' THEN
    def := pg_catalog.replace(def, ' WHEN (false) EXECUTE ', ' EXECUTE ');
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.regexp_replace(def, '^CREATE TRIGGER ', 'CREATE OR REPLACE TRIGGER '));
  END IF;
  FOREACH ref IN ARRAY coalesce(p_refs, '{}') LOOP
    -- Where the referenced trigger fires: its own name or its last copy.
    SELECT max(g.tgname::text COLLATE "C") INTO place FROM pg_catalog.pg_trigger g
     WHERE g.tgrelid = p_table AND NOT g.tgisinternal
       AND (g.tgname = ref OR pg_catalog.right(g.tgname, pg_catalog.length(ref) + 9) = '$FOLLOWS$' || ref);
    IF place IS NULL THEN
      place := "SYS".plsql$trigger_place_as_made(p_table, ref);
    END IF;
    IF place IS NULL THEN
      IF EXISTS (SELECT FROM pg_catalog.pg_trigger g WHERE g.tgname = ref AND NOT g.tgisinternal) THEN
        PERFORM "SYS".plsql$fail(25021, 'cannot reference a trigger defined on another table');
      END IF;
      PERFORM "SYS".plsql$fail(4081, pg_catalog.format('trigger ''%s'' does not exist', ref));
    END IF;
    IF place COLLATE "C" > last COLLATE "C" THEN
      last := place;
    END IF;
  END LOOP;
  -- An INSTEAD OF trigger takes no WHEN: those keep the order of names.
  IF last <> '' AND p_name COLLATE "C" < last COLLATE "C" AND own.tgtype & 64 = 0 THEN
    copy := last || tail;
    IF pg_catalog.octet_length(copy) > 63 THEN
      PERFORM "SYS".plsql$fail(972, 'identifier is too long');
    END IF;
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.regexp_replace(def, '^CREATE TRIGGER \S+ ', pg_catalog.format('CREATE TRIGGER %I ', copy)));
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.regexp_replace(pg_catalog.replace(def, ' EXECUTE FUNCTION ', ' WHEN (false) EXECUTE FUNCTION '),
                                      '^CREATE TRIGGER ', 'CREATE OR REPLACE TRIGGER '));
  ELSE
    copy := NULL;
  END IF;
  -- An AFTER row trigger notes its rows from a BEFORE trigger of its own
  -- (trigger_after_rows.sql) whose name keeps the place it fires in.
  FOR later IN SELECT g.tgname FROM pg_catalog.pg_trigger g
                WHERE g.tgrelid = p_table AND g.tgfoid = (SELECT t.tgfoid FROM pg_catalog.pg_trigger t WHERE t.oid = own.oid)
                  AND g.tgname LIKE '~%$FOLLOWS$'
                  AND g.tgname <> '~' || coalesce(copy, p_name) || '$FOLLOWS$' LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('ALTER TRIGGER %I ON %s RENAME TO %I', later.tgname, p_table,
                              '~' || coalesce(copy, p_name) || '$FOLLOWS$'));
  END LOOP;
  -- Made again, its triggers keep the state it had.
  IF own.tgenabled = 'D' THEN
    PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', 'on', true);
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('ALTER TABLE %s DISABLE TRIGGER %I', p_table, p_name));
    IF copy IS NOT NULL THEN
      PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('ALTER TABLE %s DISABLE TRIGGER %I', p_table, copy));
    END IF;
    FOR later IN SELECT g.tgname FROM pg_catalog.pg_trigger g
                  WHERE g.tgrelid = p_table AND (g.tgname LIKE '~%$FOLLOWS$' OR g.tgname LIKE '$UPD$!%')
                    AND g.tgfoid = (SELECT t.tgfoid FROM pg_catalog.pg_trigger t WHERE t.oid = own.oid) LOOP
      PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('ALTER TABLE %s DISABLE TRIGGER %I', p_table, later.tgname));
    END LOOP;
    PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', '', true);
  END IF;
  -- Those that follow it: where it fires may have moved.
  IF p_depth < 16 THEN
    FOR later IN SELECT f.name, f.refs FROM "SYS".plsql$trigger_followers(p_table, p_name) f LOOP
      PERFORM "SYS".plsql$trigger_follows(p_table, later.name, later.refs, p_depth + 1);
    END LOOP;
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_follows(regclass, text, text[], int) TO PUBLIC;

RESET ROLE;
