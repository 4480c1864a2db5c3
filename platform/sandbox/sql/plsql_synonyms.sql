-- Synonyms for procedures, functions and packages. A table's synonym is a
-- view (personality.sql); a unit's is a set of routines under the
-- synonym's name, in the synonym's schema ("PUBLIC" for a public one, which
-- search paths list right after the user's own schema, so the user's own
-- object of that name still wins). Each hands its call on to the unit's
-- routine with the caller's rights: the call needs EXECUTE on the unit.
-- S stands for P, S.M for PKG.M; the routines are made again whenever the
-- unit is compiled, so a synonym made before its unit works once the unit
-- is there.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- The routines in "PUBLIC" that hand owner.synonym(...) on (below).
CREATE OR REPLACE FUNCTION "SYS".plsql$synonym_unroute(p_owner text, p_syn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'PUBLIC' AND p.proname = p_owner || '.' || p_syn
              AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS') LOOP
    EXECUTE format('DROP ROUTINE %s', f.oid::regprocedure);
  END LOOP;
END $$;
REVOKE ALL ON FUNCTION "SYS".plsql$synonym_unroute(text, text) FROM PUBLIC;

-- The routines that stand for a synonym go, and new ones are made for what
-- its unit has now (none when there is no such unit).
CREATE OR REPLACE FUNCTION "SYS".plsql$synonym_wrap(p_owner text, p_syn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  y record;
  f record;
  made oid[] := '{}';
BEGIN
  SELECT * INTO y FROM "SYS".sandbox_synonyms WHERE owner = p_owner AND synonym_name = p_syn;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  FOR f IN SELECT p.oid FROM pg_proc p WHERE p.oid = ANY (coalesce(y.routines, '{}')) LOOP
    EXECUTE format('DROP ROUTINE %s', f.oid::regprocedure);
  END LOOP;
  -- (and the routes another synonym of this name left behind: its user
  -- was dropped, which takes nothing from "PUBLIC")
  PERFORM "SYS".plsql$synonym_unroute(p_owner, p_syn);
  IF EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (y.table_owner, y.table_name)
                AND u.type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE')) THEN
    FOR f IN SELECT p.oid, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = y.table_owner AND p.prokind IN ('f', 'p')
                AND (p.proname = y.table_name OR starts_with(p.proname, y.table_name || '.')
                     OR starts_with(p.proname, y.table_name || '$')) LOOP
      made := made || "SYS".plsql$wrap_routine(f.oid, format('%I.%I', p_owner,
                                               p_syn || substr(f.proname, length(y.table_name) + 1)));
    END LOOP;
    -- Other schemas call a private synonym of a procedure or function as
    -- owner.synonym(...), which reads like package.member: as for the unit
    -- itself (plsql$schema_route), a routine of that name in "PUBLIC"
    -- hands the call on.
    IF p_owner <> 'PUBLIC' THEN
      FOR f IN SELECT p.oid FROM pg_proc p WHERE p.oid = ANY (made) AND p.proname = p_syn LOOP
        made := made || "SYS".plsql$wrap_routine(f.oid, format('%I.%I', 'PUBLIC', p_owner || '.' || p_syn));
      END LOOP;
    END IF;
  END IF;
  UPDATE "SYS".sandbox_synonyms SET routines = made WHERE owner = p_owner AND synonym_name = p_syn;
END $$;
REVOKE ALL ON FUNCTION "SYS".plsql$synonym_wrap(text, text) FROM PUBLIC;

-- Units compiled against the synonym were bound to what it stood for.
CREATE OR REPLACE FUNCTION "SYS".plsql$synonym_changed(p_owner text, p_syn text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT "SYS".plsql$invalidate(jsonb_build_array(jsonb_build_object('owner', p_owner, 'name', p_syn,
                                                                     'type', 'SYNONYM')))
$$;
REVOKE ALL ON FUNCTION "SYS".plsql$synonym_changed(text, text) FROM PUBLIC;

-- CREATE [OR REPLACE] [PUBLIC] SYNONYM for what is not a table or view.
-- Anyone may call these, so they check the login's right themselves: a
-- public synonym changes what a name means to every schema.
CREATE OR REPLACE FUNCTION "SYS".plsql$unit_synonym(o text, syn text, towner text, tab text, replace boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (o = 'PUBLIC' AND NOT "SYS".is_dba()) OR (o <> 'PUBLIC' AND NOT "SYS".plsql$may_create(o)) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  IF NOT replace AND EXISTS (SELECT FROM "SYS".sandbox_synonyms WHERE owner = o AND synonym_name = syn)
     OR EXISTS (SELECT FROM "SYS".plsql_units WHERE owner = o AND name = syn) THEN
    PERFORM "SYS".plsql$fail(955, 'name is already used by an existing object');
  END IF;
  -- It was a table's synonym until now.
  IF to_regclass(format('%I.%I', o, syn)) IS NOT NULL
     AND EXISTS (SELECT FROM "SYS".sandbox_synonyms WHERE owner = o AND synonym_name = syn) THEN
    EXECUTE format('DROP VIEW %I.%I', o, syn);
  END IF;
  INSERT INTO "SYS".sandbox_synonyms (owner, synonym_name, table_owner, table_name)
    VALUES (o, syn, towner, tab)
    ON CONFLICT (owner, synonym_name) DO UPDATE SET table_owner = excluded.table_owner,
                                                    table_name = excluded.table_name;
  PERFORM "SYS".plsql$synonym_wrap(o, syn);
  PERFORM "SYS".plsql$synonym_changed(o, syn);
END $$;

CREATE OR REPLACE FUNCTION "SYS".plsql$unit_synonym_drop(o text, syn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF (o = 'PUBLIC' AND NOT "SYS".is_dba()) OR (o <> 'PUBLIC' AND NOT "SYS".plsql$may_create(o)) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  UPDATE "SYS".sandbox_synonyms SET table_name = '' WHERE owner = o AND synonym_name = syn;
  PERFORM "SYS".plsql$synonym_wrap(o, syn);
  DELETE FROM "SYS".sandbox_synonyms WHERE owner = o AND synonym_name = syn;
  PERFORM "SYS".plsql$synonym_changed(o, syn);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$unit_synonym(text, text, text, text, boolean),
  "SYS".plsql$unit_synonym_drop(text, text) TO PUBLIC;

-- A unit's synonym pointed at a table, view or sequence (CREATE OR REPLACE
-- SYNONYM) is its view from now on: the routines that handed calls on to
-- the unit go (found by their names, never by what the row lists).
CREATE OR REPLACE FUNCTION "SYS".plsql$synonym_left_unit() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  f record;
BEGIN
  IF (NEW.table_owner, NEW.table_name) IS DISTINCT FROM (OLD.table_owner, OLD.table_name)
     AND NEW.table_name <> '' AND to_regclass(format('%I.%I', NEW.table_owner, NEW.table_name)) IS NOT NULL THEN
    FOR f IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname = OLD.owner AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
                AND (p.proname = OLD.synonym_name OR starts_with(p.proname, OLD.synonym_name || '.')
                     OR starts_with(p.proname, OLD.synonym_name || '$')) LOOP
      EXECUTE format('DROP ROUTINE %s', f.oid::regprocedure);
    END LOOP;
    PERFORM "SYS".plsql$synonym_unroute(OLD.owner, OLD.synonym_name);
    NEW.routines := NULL;
  END IF;
  RETURN NEW;
END $$;

CREATE OR REPLACE TRIGGER plsql_synonym_left_unit BEFORE UPDATE OF table_owner, table_name ON "SYS".sandbox_synonyms
  FOR EACH ROW EXECUTE FUNCTION "SYS".plsql$synonym_left_unit();

-- A unit compiled (or dropped): its synonyms' routines follow it.
CREATE OR REPLACE FUNCTION "SYS".plsql$synonyms_follow() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  u record;
  y record;
BEGIN
  u := CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  FOR y IN SELECT s.owner, s.synonym_name FROM "SYS".sandbox_synonyms s
            WHERE s.table_owner = u.owner AND s.table_name = u.name LOOP
    PERFORM "SYS".plsql$synonym_wrap(y.owner, y.synonym_name);
  END LOOP;
  RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER plsql_synonyms_follow AFTER INSERT OR UPDATE OF routines OR DELETE ON "SYS".plsql_units
  FOR EACH ROW EXECUTE FUNCTION "SYS".plsql$synonyms_follow();

-- A synonym made before its table, view or sequence becomes the view that
-- a table's synonym is once the relation is there.
CREATE OR REPLACE FUNCTION "SYS".plsql$synonyms_find_relations() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  y record;
BEGIN
  FOR y IN SELECT s.owner, s.synonym_name, s.table_owner, s.table_name
             FROM pg_event_trigger_ddl_commands() c
             JOIN pg_class r ON c.classid = 'pg_class'::regclass AND r.oid = c.objid
             JOIN pg_namespace n ON n.oid = r.relnamespace
             JOIN "SYS".sandbox_synonyms s ON (s.table_owner, s.table_name) = (n.nspname, r.relname)
            WHERE r.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')
              AND to_regclass(format('%I.%I', s.owner, s.synonym_name)) IS NULL LOOP
    PERFORM "SYS".synonym_view(y.owner, y.synonym_name, y.table_owner, y.table_name, true);
    UPDATE "SYS".sandbox_synonyms SET routines = NULL WHERE (owner, synonym_name) = (y.owner, y.synonym_name);
    IF y.owner <> 'PUBLIC' AND EXISTS (SELECT FROM pg_roles WHERE rolname = y.owner) THEN
      EXECUTE format('ALTER VIEW %I.%I OWNER TO %I', y.owner, y.synonym_name, y.owner);
    END IF;
  END LOOP;
END $$;

-- A synonym among the names a failed statement wrote whose object is not
-- there (a table, view, sequence or unit): Oracle says the synonym no
-- longer translates (ORA-00980) rather than that the name is unknown. A
-- public one counts only where the schema has no object of its name.
CREATE OR REPLACE FUNCTION "SYS".plsql$dangling_synonym(p_names text[], p_schema text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT y.synonym_name::text FROM "SYS".sandbox_synonyms y
   WHERE y.synonym_name = ANY (p_names) AND y.table_name <> ''
     AND (y.owner = p_schema
          OR y.owner = 'PUBLIC' AND to_regclass(format('%I.%I', p_schema, y.synonym_name)) IS NULL
             AND NOT EXISTS (SELECT FROM "SYS".sandbox_synonyms o
                              WHERE o.owner = p_schema AND o.synonym_name = y.synonym_name)
             AND NOT EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (p_schema, y.synonym_name)))
     AND to_regclass(format('%I.%I', y.table_owner, y.table_name)) IS NULL
     AND NOT EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (y.table_owner, y.table_name))
   ORDER BY y.owner = 'PUBLIC' LIMIT 1
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$dangling_synonym(text[], text) TO PUBLIC;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS plsql_synonyms_find_relations;
CREATE EVENT TRIGGER plsql_synonyms_find_relations ON ddl_command_end
  WHEN TAG IN ('CREATE TABLE', 'CREATE TABLE AS', 'SELECT INTO', 'CREATE VIEW', 'CREATE SEQUENCE',
               'CREATE MATERIALIZED VIEW', 'CREATE FOREIGN TABLE')
  EXECUTE FUNCTION "SYS".plsql$synonyms_find_relations();
