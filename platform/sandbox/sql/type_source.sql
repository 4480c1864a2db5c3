-- The text of object and collection types made without methods (the
-- server's composite types and domains, object_types.sql), which Oracle
-- keeps in its source like any type's: USER_SOURCE lists it and
-- DBMS_METADATA rebuilds the CREATE TYPE from it. Types with methods are
-- PL/SQL units and keep theirs there. One row per type, by its oid; it
-- goes when the type goes. Installed before plsql_catalog.sql, whose
-- SOURCE$ reads it.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_type_source (
  obj oid PRIMARY KEY,
  source text NOT NULL          -- from TYPE on, as written
);
-- Read through SOURCE$ only, which shows a user the types ALL_SOURCE does.
REVOKE ALL ON "SYS".sandbox_type_source FROM PUBLIC;

-- After CREATE TYPE owner.name (owner NULL: the current schema) made it:
-- its text. Only for a schema the caller may create in.
CREATE OR REPLACE FUNCTION "SYS".ora_keep_type_source(p_owner text, p_name text, p_source text,
                                                      p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  own text := coalesce(p_owner, p_schema);
  typ oid;
BEGIN
  PERFORM "SYS".plsql$check_right(own);
  SELECT y.oid INTO typ FROM pg_type y JOIN pg_namespace n ON n.oid = y.typnamespace
   WHERE n.nspname = own AND y.typname = p_name;
  IF typ IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO "SYS".sandbox_type_source AS s (obj, source) VALUES (typ, p_source)
    ON CONFLICT (obj) DO UPDATE SET source = excluded.source;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_keep_type_source(text, text, text, text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".forget_type_source() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_type_source s USING pg_event_trigger_dropped_objects() d
   WHERE s.obj = d.objid AND d.classid = 'pg_type'::regclass;
END $$;
REVOKE EXECUTE ON FUNCTION "SYS".forget_type_source() FROM PUBLIC;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_type_source_drop;
CREATE EVENT TRIGGER sandbox_type_source_drop ON sql_drop EXECUTE FUNCTION "SYS".forget_type_source();
RESET search_path;
