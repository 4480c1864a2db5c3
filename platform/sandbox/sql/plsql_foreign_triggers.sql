-- Triggers on another user's table.
--
-- The server lets only a table's owner make a trigger on it, drop one or
-- switch one. Oracle lets a user who holds CREATE ANY TRIGGER (a DBA holds
-- it) make one, in their own schema or in another's (CREATE TRIGGER
-- scott.t ... ON hr.tab), and lets the trigger's owner drop and switch it;
-- it fires with its owner's rights, as every trigger does here. Such trigger
-- DDL of the personality's that the server refuses the caller is handed to
-- SYS, which first checks the right and that the statement is one of the
-- few trigger statements the personality writes, and nothing else.
SET ROLE "SYS";

-- Whether the login holds CREATE ANY TRIGGER: a DBA, or granted it directly,
-- through a role or to PUBLIC.
CREATE OR REPLACE FUNCTION "SYS".plsql$may_create_any_trigger() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT "SYS".is_dba() OR EXISTS (
    SELECT FROM "SYS".sandbox_sys_privs p
     WHERE p.privilege = 'CREATE ANY TRIGGER'
       AND (p.grantee IN (session_user, 'PUBLIC')
            OR EXISTS (SELECT FROM pg_roles r WHERE r.rolname = p.grantee AND pg_has_role(session_user, r.oid, 'MEMBER'))))
$$;

-- An identifier as the personality's trigger DDL writes it.
CREATE OR REPLACE FUNCTION "SYS".plsql$ddl_name(p_ident text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN left(p_ident, 1) = '"' THEN substr(p_ident, 2, length(p_ident) - 2) ELSE p_ident END
$$;

-- Runs one statement of the personality's trigger DDL for the login on a
-- table of another user. Quoted names hold no quote, literals no quote or
-- backslash, so a statement that matches is that one statement.
CREATE OR REPLACE FUNCTION "SYS".plsql$foreign_trigger_ddl(p_stmt text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  id constant text := '("[^"]+"|[a-z_][a-z0-9_$]*)';
  plain_id constant text := '(?:"[^"]+"|[a-z_][a-z0-9_$]*)';
  event constant text := '(?:INSERT|DELETE|UPDATE(?: OF ' || plain_id || '(?:, ' || plain_id || ')*)?)';
  lit constant text := '''[^''\\]*''';
  m text[];
  kind text;
  trg_name text;
  tab_schema text;
  tab_name text;
  fn_schema text;
  fn_name text;
  relid oid;
  existing oid;
BEGIN
  m := regexp_match(p_stmt, '^CREATE (?:OR REPLACE )?TRIGGER ' || id || ' (?:BEFORE|AFTER|INSTEAD OF) '
                            || event || '(?: OR ' || event || ')* ON ' || id || '\.' || id
                            || '(?: FOR EACH (?:ROW|STATEMENT))?(?: WHEN \(false\))? EXECUTE FUNCTION '
                            || id || '\.' || id || '\((?:' || lit || '(?:, ' || lit || ')*)?\)$');
  IF m IS NOT NULL THEN
    kind := 'CREATE';
    trg_name := m[1]; tab_schema := m[2]; tab_name := m[3]; fn_schema := "SYS".plsql$ddl_name(m[4]);
    fn_name := "SYS".plsql$ddl_name(m[5]);
  ELSE
    m := regexp_match(p_stmt, '^DROP TRIGGER ' || id || ' ON ' || id || '\.' || id || '$');
    IF m IS NOT NULL THEN
      kind := 'CHANGE';
      trg_name := m[1]; tab_schema := m[2]; tab_name := m[3];
    ELSE
      m := regexp_match(p_stmt, '^ALTER TABLE ' || id || '\.' || id || ' (?:ENABLE|DISABLE) TRIGGER ' || id || '$');
      IF m IS NOT NULL THEN
        kind := 'CHANGE';
        tab_schema := m[1]; tab_name := m[2]; trg_name := m[3];
      ELSE
        m := regexp_match(p_stmt, '^ALTER TRIGGER ' || id || ' ON ' || id || '\.' || id || ' RENAME TO ' || plain_id || '$');
        IF m IS NOT NULL THEN
          kind := 'CHANGE';
          trg_name := m[1]; tab_schema := m[2]; tab_name := m[3];
        END IF;
      END IF;
    END IF;
  END IF;
  IF kind IS NULL THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  trg_name := "SYS".plsql$ddl_name(trg_name);
  tab_schema := "SYS".plsql$ddl_name(tab_schema);
  tab_name := "SYS".plsql$ddl_name(tab_name);
  IF tab_schema = 'SYS' THEN
    PERFORM "SYS".plsql$fail(4089, 'cannot create triggers on objects owned by SYS');
  END IF;
  SELECT c.oid INTO relid FROM pg_class c JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = c.relnamespace
   WHERE s.owner = tab_schema AND c.relname = tab_name AND c.relkind IN ('r', 'p', 'v', 'f');
  IF relid IS NULL THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  SELECT p.pronamespace INTO existing FROM pg_trigger g JOIN pg_proc p ON p.oid = g.tgfoid
   WHERE g.tgrelid = relid AND g.tgname = trg_name;
  IF kind = 'CREATE' THEN
    -- The trigger's unit is kept in the schema of its function.
    IF NOT "SYS".plsql$may_create(fn_schema) OR NOT "SYS".plsql$may_create_any_trigger() THEN
      PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
    END IF;
    -- Only a trigger unit's own function: it runs with its owner's rights
    -- wherever it fires, never with those of whoever fires it.
    IF NOT EXISTS (SELECT FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                     JOIN "SYS".plsql_units u ON u.owner = n.nspname AND u.type = 'TRIGGER' AND p.oid = ANY (u.routines)
                    WHERE n.nspname = fn_schema AND p.proname = fn_name) THEN
      PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
    END IF;
    -- Another owner's trigger of that name on the table stays.
    IF existing IS NOT NULL AND existing <> (SELECT n.oid FROM pg_namespace n WHERE n.nspname = fn_schema) THEN
      PERFORM "SYS".plsql$fail(4081, format('trigger ''%s'' already exists', trg_name));
    END IF;
  ELSIF existing IS NOT NULL
        AND NOT "SYS".plsql$may_create((SELECT n.nspname::text FROM pg_namespace n WHERE n.oid = existing)) THEN
    -- Dropped and switched by its owner (or a DBA) only.
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  EXECUTE p_stmt;
END $$;
REVOKE ALL ON FUNCTION "SYS".plsql$foreign_trigger_ddl(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$foreign_trigger_ddl(text) TO PUBLIC;

-- The routines a trigger's compile made so far are its unit's before its
-- server triggers are made (its compile stores the unit in full after).
CREATE OR REPLACE FUNCTION "SYS".plsql$claim_trigger_routines(p_owner text, p_name text, p_routines oid[])
  RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".plsql$check_right(p_owner);
  IF EXISTS (SELECT FROM pg_proc p WHERE p.oid = ANY (p_routines)
                AND p.pronamespace <> (SELECT n.oid FROM pg_namespace n WHERE n.nspname = p_owner)) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  INSERT INTO "SYS".plsql_units AS u (owner, name, type, status, source, ddl, routines)
    VALUES (p_owner, p_name, 'TRIGGER', 'INVALID', '', '{}', p_routines)
    ON CONFLICT (owner, name, type) DO UPDATE
      SET routines = ARRAY(SELECT DISTINCT x FROM unnest(u.routines || excluded.routines) x);
END $$;
REVOKE ALL ON FUNCTION "SYS".plsql$claim_trigger_routines(text, text, oid[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$claim_trigger_routines(text, text, oid[]) TO PUBLIC;

-- DROP TABLE ... PURGE by the table's owner takes the triggers other users
-- made on it along, units and all.
CREATE OR REPLACE FUNCTION "SYS".plsql$drop_table_trigger(p_table oid, p_owner text, p_name text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  u "SYS".plsql_units;
BEGIN
  SELECT * INTO u FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_name, 'TRIGGER');
  IF NOT FOUND OR NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgrelid = p_table AND g.tgfoid = ANY (u.routines))
     OR NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = p_table AND pg_has_role(session_user, c.relowner, 'USAGE')) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  PERFORM "SYS".plsql$drop_routines(u.routines);
  DELETE FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_name, 'TRIGGER');
  PERFORM "SYS".plsql$invalidate(jsonb_build_array(jsonb_build_object('owner', p_owner, 'name', p_name, 'type', 'TRIGGER')));
END $$;
REVOKE ALL ON FUNCTION "SYS".plsql$drop_table_trigger(oid, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$drop_table_trigger(oid, text, text) TO PUBLIC;

-- Trigger DDL of the personality's, run as the caller where the server
-- allows it, else through the check above.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_exec(p_stmt text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE p_stmt;
EXCEPTION WHEN insufficient_privilege THEN
  PERFORM "SYS".plsql$foreign_trigger_ddl(p_stmt);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_exec(text) TO PUBLIC;

RESET ROLE;
