-- What the translator needs of a unit's specification (parameters with
-- their modes and types, function results, record and collection types,
-- cursors, variables, object attributes and methods), kept in the server
-- beside the unit's source. Any process that translates a caller reads it
-- here: another login, the server's own translator (EXECUTE IMMEDIATE,
-- jobs), a program started later.
--
-- The compile writes it with the unit's DDL (so ALTER ... COMPILE writes it
-- again); it goes with the unit when the unit is dropped, and when a new
-- form of the unit no longer writes one (a form with syntax errors).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".plsql_specs (
  owner text NOT NULL, name text NOT NULL, type text NOT NULL,
  spec text NOT NULL,
  PRIMARY KEY (owner, name, type)
);

-- A parameter declared t.c%TYPE is kept with the column's type (its "Q"
-- line's server type), which callers convert their arguments to; the
-- translator of the unit only wrote the reference.
CREATE OR REPLACE FUNCTION "SYS".plsql$spec_column_types(p_owner text, p_spec text) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  lines text[] := string_to_array(p_spec, E'\n');
  f text[];
  m text[];
  typ text;
BEGIN
  FOR i IN 1 .. coalesce(array_length(lines, 1), 0) LOOP
    CONTINUE WHEN NOT starts_with(lines[i], E'Q\t');
    f := string_to_array(lines[i], E'\t');
    CONTINUE WHEN array_length(f, 1) <> 7;
    m := regexp_match(f[6], '^(?:"([^"]+)"\.)?"([^"]+)"\."([^"]+)"%TYPE$');
    CONTINUE WHEN m IS NULL;
    SELECT format_type(a.atttypid, a.atttypmod) INTO typ
      FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname = coalesce(m[1], p_owner) AND c.relname = m[2] AND a.attname = m[3] AND NOT a.attisdropped;
    CONTINUE WHEN typ IS NULL;
    f[6] := typ;
    lines[i] := array_to_string(f, E'\t');
  END LOOP;
  RETURN array_to_string(lines, E'\n');
END $$;

CREATE OR REPLACE FUNCTION "SYS".plsql$spec_put(p_owner text, p_name text, p_type text, p_spec text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".plsql$check_right(p_owner);
  p_spec := "SYS".plsql$spec_column_types(p_owner, p_spec);
  INSERT INTO "SYS".plsql_specs AS s (owner, name, type, spec) VALUES (p_owner, p_name, p_type, p_spec)
    ON CONFLICT (owner, name, type) DO UPDATE SET spec = excluded.spec;
END $$;

-- The specification of owner.name (a package, an object type or a
-- function), for a login that owns it or may run something of it. A name
-- that is no unit of the owner may be a synonym (the owner's, else a public
-- one) for a procedure, function or package: its unit's specification then,
-- a routine's members under the synonym's name.
-- The translation of every block asks this for each name it meets: in
-- PL/pgSQL the query's plan is kept by the session, where an SQL function
-- is planned anew at each call.
CREATE OR REPLACE FUNCTION "SYS".plsql$spec(p_owner text, p_name text) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  RETURN (
  WITH target AS (
    SELECT p_owner AS owner, p_name AS name, 0 AS rank, NULL::text AS synonym_owner
    UNION ALL
    SELECT y.table_owner, y.table_name, CASE WHEN y.owner = 'PUBLIC' THEN 2 ELSE 1 END, y.owner::text
      FROM "SYS".sandbox_synonyms y
     WHERE y.synonym_name = p_name AND y.owner IN (p_owner, 'PUBLIC')
       AND NOT EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (p_owner, p_name))
       AND (y.owner = p_owner OR to_regclass(format('%I.%I', p_owner, p_name)) IS NULL))
  -- (Through a synonym, a last line names the synonym's schema.)
  SELECT CASE WHEN t.rank = 0 THEN s.spec
              WHEN s.type = 'PACKAGE' THEN rtrim(s.spec, E'\n') || E'\nS\t' || t.synonym_owner || E'\n'
              ELSE (SELECT string_agg(CASE WHEN f[1] IN ('F', 'G', 'Q', 'O', 'P', 'H') AND f[2] = t.name
                                           THEN array_to_string(f[1:1] || p_name || f[3:], E'\t') ELSE l END,
                                      E'\n' ORDER BY k)
                      FROM unnest(string_to_array(rtrim(s.spec, E'\n') || E'\nS\t' || t.synonym_owner, E'\n'))
                           WITH ORDINALITY AS x(l, k),
                           LATERAL string_to_array(x.l, E'\t') AS f) END
    FROM target t JOIN "SYS".plsql_specs s ON s.owner = t.owner AND s.name = t.name
   WHERE (t.owner = session_user::text
          OR (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
          OR s.type IN ('TYPE', 'COLLECTION')
          OR EXISTS (SELECT FROM "SYS".plsql_units u, unnest(u.routines) r
                      WHERE (u.owner, u.name) = (s.owner, s.name)
                        AND has_function_privilege(session_user, r, 'EXECUTE')))
     -- A collection type's row stays when the type is dropped: it counts
     -- while a domain of that name is there.
     AND (s.type <> 'COLLECTION'
          OR EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                      WHERE n.nspname = s.owner AND t.typname = s.name AND t.typtype = 'd'))
   ORDER BY t.rank, s.type LIMIT 1);
END $$;

-- The row follows its unit: gone with it, and gone when the unit's new
-- form writes none.
CREATE OR REPLACE FUNCTION "SYS".plsql$spec_follow() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    DELETE FROM "SYS".plsql_specs WHERE (owner, name, type) = (OLD.owner, OLD.name, OLD.type);
  ELSIF NOT EXISTS (SELECT FROM unnest(NEW.ddl) d WHERE starts_with(d, 'SELECT "SYS".plsql$spec_put(')) THEN
    DELETE FROM "SYS".plsql_specs WHERE (owner, name, type) = (NEW.owner, NEW.name, NEW.type);
  END IF;
  RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER plsql_specs_follow AFTER INSERT OR UPDATE OF ddl OR DELETE ON "SYS".plsql_units
  FOR EACH ROW EXECUTE FUNCTION "SYS".plsql$spec_follow();

-- SQL cannot take a function's OUT values: a query or DML statement that
-- calls such a function (written f, pkg.f, owner.f or owner.pkg.f) fails as
-- Oracle refuses it.
CREATE OR REPLACE FUNCTION "SYS".plsql$refuse_out_calls(p_names text[], p_schema text) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  written text;
  p text[];
  n int;
BEGIN
  FOREACH written IN ARRAY coalesce(p_names, '{}') LOOP
    p := parse_ident(written, false);
    n := cardinality(p);
    -- f and pkg.f may also be written through a synonym of the unit.
    IF EXISTS (SELECT FROM "SYS".plsql_specs s,
                 (SELECT * FROM (VALUES (p_schema, p[1], 1, p[n]), (p_schema, p[1], 2, p[n]), (p[1], p[2], 2, p[n]),
                                        (p[1], p[2], 3, p[n])) AS v
                  UNION ALL
                  SELECT y.table_owner, y.table_name, n, CASE WHEN n = 1 THEN y.table_name::text ELSE p[n] END
                    FROM "SYS".sandbox_synonyms y
                   WHERE y.synonym_name = p[1] AND n IN (1, 2)
                     AND (y.owner = p_schema
                          OR y.owner = 'PUBLIC' AND NOT EXISTS (SELECT FROM "SYS".plsql_units u
                                                                 WHERE (u.owner, u.name) = (p_schema, p[1]))))
                   AS c(owner, unit, parts, member)
                WHERE c.parts = n AND (s.owner, s.name) = (c.owner, c.unit)
                  AND strpos(s.spec, E'\nO\t' || c.member || E'\n') > 0) THEN
      PERFORM "SYS".plsql$fail(6572, format('Function %s has out arguments', p[n]));
    END IF;
  END LOOP;
END $$;

-- The compile-on-use check of the units a statement calls, and for a
-- query or DML statement the refusal of functions with OUT parameters.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_SQL"(p_names text[], p_sql boolean) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS"."PLSQL$VALIDATE_SQL"(p_names);
  IF p_sql THEN
    PERFORM "SYS".plsql$refuse_out_calls(p_names, pg_catalog.current_schema());
  END IF;
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$spec_put(text, text, text, text), "SYS".plsql$spec(text, text),
  "SYS".plsql$refuse_out_calls(text[], text),
  "SYS"."PLSQL$VALIDATE_SQL"(text[], boolean) TO PUBLIC;

RESET ROLE;
