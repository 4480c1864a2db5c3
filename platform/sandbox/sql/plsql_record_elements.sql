-- Whether a server type named in a unit's text ("T", "O"."T") is an object
-- type rather than a table's or view's row type: an element of a
-- collection of objects may hold no object (ORA-06530 when an attribute is
-- set), one of t%ROWTYPE is always a record.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE OR REPLACE FUNCTION "SYS".plsql$is_object_type(type_name text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  -- No path of its own: a plain name is the unit's, found on the caller's path.
  SELECT coalesce((SELECT c.relkind OPERATOR(pg_catalog.=) 'c'
                     FROM pg_catalog.pg_type t JOIN pg_catalog.pg_class c ON c.oid OPERATOR(pg_catalog.=) t.typrelid
                    WHERE t.oid OPERATOR(pg_catalog.=) pg_catalog.to_regtype(type_name)), true)
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$is_object_type(text) TO PUBLIC;
