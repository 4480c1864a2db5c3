-- Stored PL/SQL units. The client's translator turns CREATE PROCEDURE /
-- FUNCTION / PACKAGE [BODY] / TRIGGER / TYPE [BODY] into PL/pgSQL and hands
-- it here with the unit's own text; the server keeps what Oracle keeps (the
-- source as written, status, errors at the user's lines, arguments,
-- settings, dependencies), which PostgreSQL alone would not: a failed CREATE
-- leaves nothing there.
--
-- Rights: the DDL of a unit runs as the caller (PLSQL$COMPILE is SECURITY
-- INVOKER), so nobody creates more than the server lets them. Only the rows
-- in SYS's tables are written by SECURITY DEFINER helpers, which first check
-- that the login may create in the unit's schema.
--
-- Invalidation: an event trigger marks units INVALID when a table, view,
-- sequence or type they use is altered or dropped, and units that use a
-- replaced or dropped unit (transitively). PL/pgSQL binds names when it
-- runs, so an INVALID unit still runs; it is checked again (and shows VALID
-- or its new errors) by PLSQL$VALIDATE, which a caller runs before using a
-- unit, by ALTER ... COMPILE (PLSQL$RECOMPILE) and by a new CREATE.
SET client_min_messages = warning;
RESET ROLE;
-- Extensions live outside the Oracle schemas; plpgsql_check places itself.
CREATE EXTENSION IF NOT EXISTS plpgsql_check;
CREATE EXTENSION IF NOT EXISTS pldbgapi SCHEMA public;
CREATE EXTENSION IF NOT EXISTS pg_stat_statements SCHEMA public;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

CREATE SEQUENCE IF NOT EXISTS "SYS".plsql_object_id START 4000000000;

CREATE TABLE IF NOT EXISTS "SYS".plsql_units (
  owner text NOT NULL,
  name text NOT NULL,
  type text NOT NULL,
  object_id bigint NOT NULL DEFAULT nextval('"SYS".plsql_object_id'),
  status text NOT NULL,
  source text NOT NULL,
  ddl text[] NOT NULL,
  syntax_errors jsonb NOT NULL DEFAULT '[]',
  settings jsonb NOT NULL DEFAULT '{}',
  routines oid[] NOT NULL DEFAULT '{}',   -- the server functions the unit made
  types oid[] NOT NULL DEFAULT '{}',      -- the server types the unit made
  created timestamptz NOT NULL DEFAULT now(),
  last_ddl_time timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (owner, name, type)
);

CREATE TABLE IF NOT EXISTS "SYS".plsql_source (
  owner text NOT NULL, name text NOT NULL, type text NOT NULL,
  line int NOT NULL, text text NOT NULL,
  PRIMARY KEY (owner, name, type, line),
  FOREIGN KEY (owner, name, type) REFERENCES "SYS".plsql_units ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS "SYS".plsql_errors (
  owner text NOT NULL, name text NOT NULL, type text NOT NULL,
  sequence int NOT NULL, line int NOT NULL, position int NOT NULL, text text NOT NULL,
  attribute text NOT NULL, message_number int NOT NULL,
  PRIMARY KEY (owner, name, type, sequence),
  FOREIGN KEY (owner, name, type) REFERENCES "SYS".plsql_units ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS "SYS".plsql_arguments (
  owner text NOT NULL, name text NOT NULL, type text NOT NULL,
  object_name text, package_name text, subprogram_id int, overload text, position int,
  sequence int, data_level int, argument_name text, data_type text, in_out text,
  defaulted text, pls_type text, type_name text,
  FOREIGN KEY (owner, name, type) REFERENCES "SYS".plsql_units ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS plsql_arguments_unit ON "SYS".plsql_arguments (owner, name, type);
-- Where a declared argument type is declared (a package's type: the
-- package and the type's name in it).
ALTER TABLE "SYS".plsql_arguments ADD COLUMN IF NOT EXISTS type_owner text,
  ADD COLUMN IF NOT EXISTS type_subname text;

-- What a unit uses. ref_oid is the server object (relation or type) when the
-- referenced object is not a unit: the event trigger finds dependants by it.
CREATE TABLE IF NOT EXISTS "SYS".plsql_dependencies (
  owner text NOT NULL, name text NOT NULL, type text NOT NULL,
  referenced_owner text NOT NULL, referenced_name text NOT NULL, referenced_type text NOT NULL,
  ref_oid oid,
  UNIQUE (owner, name, type, referenced_owner, referenced_name, referenced_type),
  FOREIGN KEY (owner, name, type) REFERENCES "SYS".plsql_units ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS plsql_dependencies_ref ON "SYS".plsql_dependencies (referenced_owner, referenced_name);
CREATE INDEX IF NOT EXISTS plsql_dependencies_oid ON "SYS".plsql_dependencies (ref_oid);

-- Oracle's errors as the personality raises them.
CREATE OR REPLACE FUNCTION "SYS".plsql$fail(code int, message text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION 'ORA-%: %', lpad(code::text, 5, '0'), message USING ERRCODE = 'P0001';
END $$;

-- Whether the login may keep units in the schema: the same right the DDL
-- of the unit needs.
CREATE OR REPLACE FUNCTION "SYS".plsql$may_create(p_owner text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT p_owner <> 'SYS' AND EXISTS (SELECT FROM "SYS"."ORA_SCHEMAS$" s WHERE s.owner = p_owner)
     AND (has_schema_privilege(session_user, p_owner, 'CREATE')
          -- a DBA's CREATE ANY PROCEDURE (the server module runs its DDL
          -- there as the schema's user, any_privileges.c)
          OR ("SYS".is_dba() AND EXISTS (SELECT FROM pg_roles r WHERE r.rolname = p_owner AND NOT r.rolsuper)))
$$;

CREATE OR REPLACE FUNCTION "SYS".plsql$check_right(p_owner text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_namespace WHERE nspname = p_owner) THEN
    PERFORM "SYS".plsql$fail(1918, format('user ''%s'' does not exist', p_owner));
  END IF;
  IF NOT "SYS".plsql$may_create(p_owner) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
END $$;

-- A stored unit as the login may see it to replace, drop or recompile it.
CREATE OR REPLACE FUNCTION "SYS".plsql$unit(p_owner text, p_name text, p_type text)
RETURNS TABLE (status text, source text, ddl text[], syntax_errors jsonb, settings jsonb,
               routines oid[], types oid[], arguments jsonb)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".plsql$check_right(p_owner);
  RETURN QUERY
    SELECT u.status, u.source, u.ddl, u.syntax_errors, u.settings, u.routines, u.types,
           coalesce((SELECT jsonb_agg(to_jsonb(a) - 'owner' - 'name' - 'type') FROM "SYS".plsql_arguments a
                      WHERE (a.owner, a.name, a.type) = (u.owner, u.name, u.type)), '[]')
      FROM "SYS".plsql_units u WHERE (u.owner, u.name, u.type) = (p_owner, p_name, p_type);
END $$;

-- Units that depend on the given ones, directly or through others.
CREATE OR REPLACE FUNCTION "SYS".plsql$invalidate(p_refs jsonb) RETURNS void
LANGUAGE sql SET search_path = pg_catalog AS $$
  WITH RECURSIVE hit(owner, name, type) AS (
      SELECT d.owner, d.name, d.type
        FROM jsonb_to_recordset(p_refs) AS r(owner text, name text, type text, oid oid)
        JOIN "SYS".plsql_dependencies d
          ON (r.oid IS NOT NULL AND d.ref_oid = r.oid)
          OR (r.oid IS NULL AND (d.referenced_owner, d.referenced_name, d.referenced_type) = (r.owner, r.name, r.type))
       WHERE (d.owner, d.name, d.type) IS DISTINCT FROM (r.owner, r.name, r.type)
      UNION
      SELECT d.owner, d.name, d.type
        FROM hit h JOIN "SYS".plsql_dependencies d
          ON (d.referenced_owner, d.referenced_name, d.referenced_type) = (h.owner, h.name, h.type))
  UPDATE "SYS".plsql_units u SET status = 'INVALID'
    FROM hit h WHERE (u.owner, u.name, u.type) = (h.owner, h.name, h.type) AND u.status = 'VALID'
$$;

-- A unit's argument rows as ALL_ARGUMENTS shows them: an argument declared
-- t.c%TYPE (its "type_ref") has the column's type; one declared t%ROWTYPE
-- is a PL/SQL RECORD followed by its fields, the table's columns, one level
-- deeper. Sequences count the rows of each subprogram again (the rows come
-- in the order of the text).
CREATE OR REPLACE FUNCTION "SYS".plsql$argument_rows(p_owner text, p_arguments jsonb) RETURNS jsonb
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  a jsonb;
  result jsonb := '[]';
  ref text;
  parts text[];
  kind text;
  rel oid;
  col record;
  seq int := 0;
  field int;
  unit text;
  here text;
  dt text;
BEGIN
  -- Rows kept before (a recompile hands them back) are as they were shown.
  IF NOT jsonb_path_exists(coalesce(p_arguments, '[]'), '$[*].type_ref') THEN
    RETURN coalesce(p_arguments, '[]');
  END IF;
  FOR a IN SELECT v FROM jsonb_array_elements(p_arguments) AS x(v) LOOP
    here := concat_ws('|', a->>'object_name', a->>'package_name', a->>'subprogram_id', a->>'overload');
    IF here IS DISTINCT FROM unit THEN
      unit := here;
      seq := 0;
    END IF;
    ref := a->>'type_ref';
    a := a - 'type_ref';
    parts := string_to_array(split_part(ref, '%', 1), '.');
    kind := split_part(ref, '%', 2);
    rel := NULL;
    IF kind = 'TYPE' AND cardinality(parts) IN (2, 3) OR kind = 'ROWTYPE' AND cardinality(parts) IN (1, 2) THEN
      SELECT c.oid INTO rel FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
       WHERE n.nspname = CASE WHEN cardinality(parts) = CASE kind WHEN 'TYPE' THEN 3 ELSE 2 END
                              THEN parts[1] ELSE p_owner END
         AND c.relname = parts[cardinality(parts) - CASE kind WHEN 'TYPE' THEN 1 ELSE 0 END];
    END IF;
    IF rel IS NOT NULL AND kind = 'TYPE' THEN
      SELECT t.data_type INTO dt FROM pg_attribute x, "SYS".ora_column_type(rel, x.attnum) t
       WHERE x.attrelid = rel AND x.attname = parts[cardinality(parts)] AND NOT x.attisdropped;
      IF dt IS NOT NULL THEN
        a := a || jsonb_build_object('data_type', dt, 'pls_type', dt);
      END IF;
    END IF;
    seq := seq + 1;
    result := result || jsonb_build_array(a || jsonb_build_object('sequence', seq));
    IF rel IS NOT NULL AND kind = 'ROWTYPE' THEN
      field := 0;
      FOR col IN SELECT x.attname, t.data_type FROM pg_attribute x, "SYS".ora_column_type(rel, x.attnum) t
                  WHERE x.attrelid = rel AND x.attnum > 0 AND NOT x.attisdropped AND NOT t.is_rowid
                  ORDER BY x.attnum LOOP
        field := field + 1;
        seq := seq + 1;
        result := result || jsonb_build_array(jsonb_build_object(
          'object_name', a->'object_name', 'package_name', a->'package_name', 'subprogram_id', a->'subprogram_id',
          'overload', a->'overload', 'position', field, 'sequence', seq,
          'data_level', coalesce((a->>'data_level')::int, 0) + 1, 'argument_name', col.attname,
          'data_type', col.data_type, 'in_out', a->'in_out', 'defaulted', 'N', 'pls_type', col.data_type));
      END LOOP;
    END IF;
  END LOOP;
  RETURN result;
END $$;

-- Keeps a compiled unit: its rows, status, errors, arguments and
-- dependencies. Units that used an earlier form of it become INVALID.
CREATE OR REPLACE FUNCTION "SYS".plsql$store(p_owner text, p_name text, p_type text, p_source text,
    p_ddl text[], p_syntax_errors jsonb, p_settings jsonb, p_routines oid[], p_types oid[],
    p_errors jsonb, p_arguments jsonb, p_dependencies jsonb) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  nsp oid;
  changed boolean;
BEGIN
  PERFORM "SYS".plsql$check_right(p_owner);
  SELECT oid INTO nsp FROM pg_namespace WHERE nspname = p_owner;
  -- Only the schema's own objects can be a unit's.
  IF EXISTS (SELECT FROM pg_proc WHERE oid = ANY (p_routines) AND pronamespace <> nsp)
     OR EXISTS (SELECT FROM pg_type WHERE oid = ANY (p_types) AND typnamespace <> nsp) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  -- The same text compiled again changes nothing its users rely on; a
  -- type is always made anew.
  changed := EXISTS (SELECT FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_name, p_type)
                        AND (source IS DISTINCT FROM p_source OR ddl IS DISTINCT FROM p_ddl OR type = 'TYPE'));
  INSERT INTO "SYS".plsql_units AS u (owner, name, type, status, source, ddl, syntax_errors, settings, routines, types)
    VALUES (p_owner, p_name, p_type,
            CASE WHEN jsonb_path_exists(p_errors, '$[*] ? (@.attribute != "WARNING")') THEN 'INVALID' ELSE 'VALID' END,
            p_source, p_ddl, p_syntax_errors, p_settings, p_routines, p_types)
    ON CONFLICT (owner, name, type) DO UPDATE
      SET status = excluded.status, source = excluded.source, ddl = excluded.ddl,
          syntax_errors = excluded.syntax_errors, settings = excluded.settings, routines = excluded.routines,
          types = excluded.types, last_ddl_time = now();
  DELETE FROM "SYS".plsql_source WHERE (owner, name, type) = (p_owner, p_name, p_type);
  INSERT INTO "SYS".plsql_source
    SELECT p_owner, p_name, p_type, l.n, l.line
      FROM regexp_split_to_table(p_source, E'\n') WITH ORDINALITY AS l(line, n);
  -- A last empty line is the end of the text, not a line of its own.
  DELETE FROM "SYS".plsql_source
   WHERE (owner, name, type) = (p_owner, p_name, p_type) AND text = ''
     AND line = (SELECT max(line) FROM "SYS".plsql_source WHERE (owner, name, type) = (p_owner, p_name, p_type))
     AND line > 1;
  DELETE FROM "SYS".plsql_errors WHERE (owner, name, type) = (p_owner, p_name, p_type);
  INSERT INTO "SYS".plsql_errors
    -- Numbered in the order of the text, as SHOW ERRORS lists them: where
    -- an error stands at the very start of its statement or declaration,
    -- the row that says it was ignored comes first.
    SELECT p_owner, p_name, p_type,
           row_number() OVER (ORDER BY e.line, e.position,
                                       e.v->>'text' !~ '^PL/SQL: (SQL Statement|Statement|Item|Declaration) ignored$', e.n),
           e.line, e.position,
           e.v->>'text', coalesce(e.v->>'attribute', 'ERROR'), coalesce((e.v->>'message_number')::int, 0)
      FROM (SELECT v, n, coalesce((v->>'line')::int, 1) AS line, coalesce((v->>'position')::int, 1) AS position
              FROM jsonb_array_elements(p_errors) WITH ORDINALITY AS x(v, n)) e;
  DELETE FROM "SYS".plsql_arguments WHERE (owner, name, type) = (p_owner, p_name, p_type);
  INSERT INTO "SYS".plsql_arguments (owner, name, type, object_name, package_name, subprogram_id, overload,
                                      position, sequence, data_level, argument_name, data_type, in_out, defaulted,
                                      pls_type, type_name, type_owner, type_subname)
    SELECT p_owner, p_name, p_type, a.object_name, a.package_name, a.subprogram_id, a.overload, a.position,
           a.sequence, coalesce(a.data_level, 0), a.argument_name, coalesce(a.data_type, r.data_type, k.data_type),
           coalesce(a.in_out, 'IN'), coalesce(a.defaulted, 'N'), coalesce(a.pls_type, r.data_type),
           CASE WHEN k.data_type IS NOT NULL OR a.type_subname IS NOT NULL THEN a.type_name END,
           CASE WHEN k.data_type IS NOT NULL OR a.type_subname IS NOT NULL THEN a.type_owner END, a.type_subname
      FROM jsonb_to_recordset("SYS".plsql$argument_rows(p_owner, p_arguments)) AS a(object_name text, package_name text,
           subprogram_id int, overload text, position int, sequence int, data_level int, argument_name text,
           data_type text, in_out text, defaulted text, pls_type text, type_name text, type_owner text,
           type_subname text, type_ref text)
      -- t.c%TYPE and owner.t.c%TYPE: the column's type.
      LEFT JOIN LATERAL (SELECT c."DATA_TYPE"::text AS data_type FROM "SYS"."ALL_TAB_COLUMNS" c
                          WHERE a.type_ref IS NOT NULL
                            AND (c."OWNER", c."TABLE_NAME", c."COLUMN_NAME") =
                                (CASE WHEN a.type_ref ~ '^[^.]*\.[^.]*\.[^.]*$' THEN split_part(a.type_ref, '.', 1)
                                      ELSE p_owner END,
                                 split_part(a.type_ref, '.', CASE WHEN a.type_ref ~ '^[^.]*\.[^.]*\.[^.]*$' THEN 2 ELSE 1 END),
                                 split_part(a.type_ref, '.', CASE WHEN a.type_ref ~ '^[^.]*\.[^.]*\.[^.]*$' THEN 3 ELSE 2 END))
                          LIMIT 1) r ON true
      -- A schema's object type or collection type.
      LEFT JOIN LATERAL (SELECT CASE WHEN t."TYPECODE" = 'OBJECT' THEN 'OBJECT'
                                     WHEN EXISTS (SELECT FROM "SYS"."COLL_TYPES$" c
                                                   WHERE (c."OWNER", c."TYPE_NAME") = (t."OWNER", t."TYPE_NAME")
                                                     AND c."COLL_TYPE" = 'VARYING ARRAY') THEN 'VARRAY'
                                     ELSE 'TABLE' END AS data_type
                           FROM "SYS"."TYPES$" t
                          WHERE a.data_type IS NULL AND a.type_subname IS NULL AND a.type_name IS NOT NULL
                            AND (t."OWNER", t."TYPE_NAME") = (a.type_owner, a.type_name)
                          LIMIT 1) k ON true;
  DELETE FROM "SYS".plsql_dependencies WHERE (owner, name, type) = (p_owner, p_name, p_type);
  INSERT INTO "SYS".plsql_dependencies
    SELECT DISTINCT ON (d.referenced_owner, d.referenced_name, d.referenced_type)
           p_owner, p_name, p_type, d.referenced_owner, d.referenced_name, d.referenced_type, d.ref_oid
      FROM jsonb_to_recordset(p_dependencies) AS d(referenced_owner text, referenced_name text,
           referenced_type text, ref_oid oid)
     WHERE (d.referenced_owner, d.referenced_name, d.referenced_type) IS DISTINCT FROM (p_owner, p_name, p_type);
  IF changed AND p_type NOT IN ('PACKAGE BODY', 'TYPE BODY') THEN
    PERFORM "SYS".plsql$invalidate(jsonb_build_array(jsonb_build_object('owner', p_owner, 'name', p_name, 'type', p_type)));
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS".plsql$forget(p_owner text, p_name text, p_type text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".plsql$check_right(p_owner);
  DELETE FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_name, p_type);
  PERFORM "SYS".plsql$invalidate(jsonb_build_array(jsonb_build_object('owner', p_owner, 'name', p_name, 'type', p_type)));
END $$;

-- The user's column of a name on a line of the unit, searched from the
-- line on (a statement may go on over several lines); the first written
-- character of the line when the name is not found.
CREATE OR REPLACE FUNCTION "SYS".plsql$locate(p_lines text[], p_line int, p_word text)
RETURNS TABLE (line int, pos int)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  i int;
  m int;
BEGIN
  IF p_word IS NOT NULL AND p_word <> '' THEN
    FOR i IN p_line .. least(p_line + 40, coalesce(array_length(p_lines, 1), 0)) LOOP
      m := strpos(upper(p_lines[i]), upper(p_word));
      -- A whole word only.
      WHILE m > 0 AND (substr(p_lines[i], m - 1, 1) ~ '[A-Za-z0-9_$#]'
                       OR substr(p_lines[i], m + length(p_word), 1) ~ '[A-Za-z0-9_$#]') LOOP
        EXIT WHEN strpos(upper(substr(p_lines[i], m + 1)), upper(p_word)) = 0;
        m := m + strpos(upper(substr(p_lines[i], m + 1)), upper(p_word));
      END LOOP;
      IF m > 0 AND NOT (substr(p_lines[i], m - 1, 1) ~ '[A-Za-z0-9_$#]'
                        OR substr(p_lines[i], m + length(p_word), 1) ~ '[A-Za-z0-9_$#]') THEN
        RETURN QUERY SELECT i, m;
        RETURN;
      END IF;
    END LOOP;
  END IF;
  RETURN QUERY SELECT p_line, coalesce(nullif(length(p_lines[p_line]) - length(ltrim(p_lines[p_line], E' \t')), length(p_lines[p_line])), 0) + 1;
END $$;

-- The lines of a unit as its errors count them: a trigger's from the line
-- and column where its block starts (its settings say where).
CREATE OR REPLACE FUNCTION "SYS".plsql$unit_lines(p_source text, p_settings jsonb) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  lines text[] := string_to_array(p_source, E'\n');
  first int := coalesce((p_settings->>'body_line')::int, 1);
BEGIN
  IF first > 1 OR coalesce((p_settings->>'body_column')::int, 1) > 1 THEN
    lines := lines[first:];
    lines[1] := substr(lines[1], coalesce((p_settings->>'body_column')::int, 1));
  END IF;
  RETURN lines;
END $$;

-- Where a name first stands in the unit as a whole word: (1, 1) when it
-- is nowhere.
CREATE OR REPLACE FUNCTION "SYS".plsql$locate_name(p_lines text[], p_word text, OUT line int, OUT pos int)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  pat text := '(^|[^A-Z0-9_$#])(' || regexp_replace(upper(p_word), '([^A-Z0-9_])', '\\\1', 'g') || ')($|[^A-Z0-9_$#])';
  m int;
BEGIN
  FOR i IN 1 .. coalesce(array_length(p_lines, 1), 0) LOOP
    m := regexp_instr(upper(p_lines[i]), pat, 1, 1, 0, '', 2);
    IF m > 0 THEN
      line := i;
      pos := m;
      RETURN;
    END IF;
  END LOOP;
  line := 1;
  pos := 1;
END $$;

-- The column where the statement holding column p_pos of a line starts:
-- after the last ";" or BEGIN before it on the line, else the line's first
-- written character.
CREATE OR REPLACE FUNCTION "SYS".plsql$statement_start(p_line text, p_pos int) RETURNS int
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  before text := substr(coalesce(p_line, ''), 1, greatest(p_pos, 1) - 1);
  rest text := regexp_replace(before, '^.*(;|\mBEGIN\M)\s*', '', 'i');
BEGIN
  IF rest <> before THEN
    RETURN length(before) - length(rest) + 1;
  END IF;
  RETURN length(before) - length(ltrim(before, E' \t')) + 1;
END $$;

-- A call of a routine that is a function made on the server directly: the
-- translated call takes the function branch when it runs, so the check of
-- its procedure branch finds nothing wrong with the unit.
CREATE OR REPLACE FUNCTION "SYS".plsql$called_server_function(chk_sqlstate text, chk_message text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT chk_sqlstate = '42809' AND chk_message LIKE '% is not a procedure'
$$;

-- A call of a member that a package's specification declares, whose body
-- is not there yet (no routine of the member's name at all): Oracle
-- compiles the caller against the specification, so it is no error.
CREATE OR REPLACE FUNCTION "SYS".plsql$member_without_body(p_owner text, chk_sqlstate text, chk_message text)
RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  parts text[];
  owner text := p_owner;
BEGIN
  IF chk_sqlstate <> '42883' THEN
    RETURN false;
  END IF;
  parts := string_to_array(substring(chk_message FROM '^(?:function|procedure) ([^ (]+)\('), '.');
  IF coalesce(array_length(parts, 1), 0) = 3 THEN
    owner := parts[1];
    parts := parts[2:3];
  END IF;
  IF coalesce(array_length(parts, 1), 0) <> 2 OR owner IS NULL THEN
    RETURN false;
  END IF;
  RETURN NOT EXISTS (SELECT FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                      WHERE n.nspname = owner AND p.proname = parts[1] || '.' || parts[2])
     AND E'\n' || coalesce("SYS".plsql$spec(owner, parts[1]), '') || E'\n' LIKE '%' || E'\nF\t' || parts[2] || E'\n%';
END $$;

-- A variable of another type given to an OUT parameter: the server finds
-- the procedure but cannot write the converted argument back. To Oracle the
-- call matches none of the procedure's declarations (PLS-00306), never a
-- syntax error: the check's message becomes the one of a call the server
-- found no procedure for, named as the CALL on that line of `routine` names
-- it. Any other message comes back as it is.
CREATE OR REPLACE FUNCTION "SYS".plsql$unwritable_out(routine oid, line int, state text, message text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce((
    SELECT 'procedure ' || replace(substring(split_part(p.prosrc, E'\n', line)
             FROM '\mCALL\s+((?:"[^"]+"|[A-Za-z0-9_$#]+)(?:\s*\.\s*(?:"[^"]+"|[A-Za-z0-9_$#]+))*)\s*\('), '"', '')
           || '() does not exist'
      FROM pg_proc p
     WHERE p.oid = routine AND state = '42601'
       AND message ~ '^procedure parameter "[^"]*" is an output parameter but corresponding argument is not writable$'),
    message)
$$;

-- Oracle's errors for what plpgsql_check found at a line of the unit.
CREATE OR REPLACE FUNCTION "SYS".plsql$map_check(p_lines text[], p_line int, p_statement text,
    p_sqlstate text, p_message text) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  word text := coalesce(substring(p_message FROM '"([^"]+)"'), substring(p_message FROM '^(?:function|procedure) ([^ (]+)\('));
  parts text[];
  component boolean := false;
  in_sql boolean := p_statement IS NOT NULL AND p_statement ~* '(SQL statement|SELECT|OPEN|FOR over|RETURN QUERY|EXECUTE|FETCH|cursor)';
  at_word record;
  at_stmt record;
  first jsonb;
  wrong jsonb;
  m int;
  pat text;
  whole boolean := false;  -- the dotted name as a whole is undeclared
  seen int := 0;
BEGIN
  -- Server names come qualified: SCOTT.EMP, SCOTT.PKG.MEMBER.
  parts := string_to_array(word, '.');
  IF array_length(parts, 1) = 3 OR (array_length(parts, 1) = 2 AND p_sqlstate = '42883'
                                     AND NOT EXISTS (SELECT FROM pg_namespace WHERE nspname = parts[1])) THEN
    component := true;
  END IF;
  -- A member of a built-in package (a server schema of lower-case name):
  -- DBMS_OUTPUT.PUT_LIN is a component DBMS_OUTPUT lacks.
  IF array_length(parts, 1) = 2 AND p_sqlstate = '42883' AND parts[1] = lower(parts[1])
     AND EXISTS (SELECT FROM pg_namespace WHERE nspname = parts[1]) THEN
    component := true;
  END IF;
  -- pkg.member of a package that is nowhere: the whole name is undeclared.
  IF component AND array_length(parts, 1) = 2 AND parts[1] <> lower(parts[1])
     AND NOT EXISTS (SELECT FROM pg_proc WHERE starts_with(proname, parts[1] || '.')) THEN
    component := false;
    whole := true;
    word := upper(word);
  END IF;
  IF array_length(parts, 1) > 1 AND NOT whole THEN
    word := parts[array_length(parts, 1)];
  END IF;
  -- Oracle puts a component's error where the dotted name begins.
  SELECT * INTO at_word FROM "SYS".plsql$locate(p_lines, greatest(p_line, 1),
    CASE WHEN array_length(parts, 1) > 1 AND (component OR whole)
         THEN parts[array_length(parts, 1) - 1] ELSE word END);
  IF coalesce(p_line, 0) < 1 AND word IS NOT NULL THEN
    -- No line given (the server's parser): the name's own.
    SELECT * INTO at_word FROM "SYS".plsql$locate_name(p_lines, word);
    SELECT at_word.line, "SYS".plsql$statement_start(p_lines[at_word.line], at_word.pos) AS pos INTO at_stmt;
  ELSE
    SELECT * INTO at_stmt FROM "SYS".plsql$locate(p_lines, greatest(p_line, 1), NULL);
    -- Several statements on the name's line: the one that holds it.
    IF at_word.line = at_stmt.line AND at_word.pos > at_stmt.pos THEN
      at_stmt.pos := "SYS".plsql$statement_start(p_lines[at_word.line], at_word.pos);
    END IF;
  END IF;
  -- The check reports a cursor's query where the cursor is opened (OPEN c,
  -- FOR r IN c); Oracle reports it in the declaration, at its query.
  IF in_sql AND word IS NOT NULL AND p_line >= 1
     AND strpos(upper(p_lines[at_word.line]), upper(word)) = 0 THEN
    parts := regexp_match(p_lines[p_line], '\m(?:OPEN|IN)\s+([A-Za-z0-9_$#]+)\s*(?:\(|;|\mLOOP\M|\mFOR\M|$)', 'i');
    IF parts IS NOT NULL THEN
      FOR i IN 1 .. p_line LOOP
        m := regexp_instr(p_lines[i], '\mCURSOR\s+' || regexp_replace(parts[1], '([^A-Za-z0-9_])', '\\\1', 'g')
                          || '\M', 1, 1, 0, 'i');
        CONTINUE WHEN m = 0;
        -- The query: the first SELECT or WITH after the declaration's IS.
        FOR j IN i .. least(i + 40, p_line) LOOP
          m := regexp_instr(p_lines[j], '\m(SELECT|WITH)\M', CASE WHEN j = i THEN m ELSE 1 END, 1, 0, 'i');
          IF m > 0 THEN
            SELECT j AS line, m AS pos INTO at_stmt;
            SELECT * INTO at_word FROM "SYS".plsql$locate(p_lines, j, word);
            EXIT;
          END IF;
        END LOOP;
        EXIT;
      END LOOP;
    END IF;
  END IF;
  IF word IS NOT NULL AND word = lower(word) AND word <> upper(word) THEN
    word := upper(word);   -- the server folds unquoted names to lower case; Oracle shows them upper
  END IF;
  -- A trigger's :NEW or :OLD without such a column is a bad bind variable,
  -- found before the statement is analysed: no "Statement ignored" row.
  IF p_message ~* '^record "(new|old)" has no field "[^"]+"' THEN
    parts := regexp_match(p_message, '^record "([^"]+)" has no field "([^"]+)"', 'i');
    -- At the colon of that very :NEW.field, not of the first :NEW on the line.
    FOR i IN greatest(p_line, 1) .. least(greatest(p_line, 1) + 40, coalesce(array_length(p_lines, 1), 0)) LOOP
      m := regexp_instr(upper(p_lines[i]), ':\s*' || upper(parts[1]) || '\s*\.\s*"?'
                        || regexp_replace(upper(parts[2]), '([^A-Z0-9_])', '\\\1', 'g') || '"?($|[^A-Z0-9_$#])');
      IF m > 0 THEN
        SELECT i AS line, m AS pos INTO at_word;
        EXIT;
      END IF;
    END LOOP;
    RETURN jsonb_build_array(jsonb_build_object('line', at_word.line,
      'position', at_word.pos - CASE WHEN substr(p_lines[at_word.line], at_word.pos - 1, 1) = ':' THEN 1 ELSE 0 END,
      'text', format('PLS-00049: bad bind variable ''%s.%s''', upper(parts[1]), upper(parts[2])),
      'attribute', 'ERROR', 'message_number', 49));
  END IF;
  -- SELECT or FETCH INTO more or fewer variables than the columns (which
  -- the check only warns of: the server fills what it can and goes on).
  IF p_message IN ('too many attributes for target variables', 'too few attributes for target variables')
     AND p_line >= 1 THEN
    IF substr(p_lines[at_stmt.line], at_stmt.pos) ~* '^FETCH\M' THEN
      RETURN jsonb_build_array(
        jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
          'text', 'PLS-00394: wrong number of values in the INTO list of a FETCH statement',
          'attribute', 'ERROR', 'message_number', 394),
        jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: SQL Statement ignored',
                           'attribute', 'ERROR', 'message_number', 0));
    END IF;
    IF substr(p_lines[at_stmt.line], at_stmt.pos) !~* '^SELECT\M' THEN
      RETURN '[]'::jsonb;
    END IF;
    -- At the select list's first item (judgment: Oracle's column here is
    -- not documented).
    at_word := at_stmt;
    m := regexp_instr(p_lines[at_stmt.line], '\S', at_stmt.pos + 6);
    IF m > 0 THEN
      at_word.pos := m;
    ELSIF at_stmt.line < coalesce(array_length(p_lines, 1), 0) THEN
      at_word.line := at_stmt.line + 1;
      at_word.pos := greatest(regexp_instr(p_lines[at_word.line], '\S'), 1);
    END IF;
    RETURN jsonb_build_array(
      jsonb_build_object('line', at_word.line, 'position', at_word.pos,
        'text', CASE WHEN p_message LIKE 'too many%' THEN 'PL/SQL: ORA-00913: too many values'
                     ELSE 'PL/SQL: ORA-00947: not enough values' END,
        'attribute', 'ERROR', 'message_number', 0),
      jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: SQL Statement ignored',
                         'attribute', 'ERROR', 'message_number', 0));
  END IF;
  -- A field a record lacks: PLS-00302 where the dotted name begins.
  IF p_message ~ '^record "[^"]+" has no field "[^"]+"' AND p_line >= 1 THEN
    parts := regexp_match(p_message, '^record "([^"]+)" has no field "([^"]+)"');
    pat := '(?:^|[^A-Za-z0-9_$#."])("?' || regexp_replace(parts[1], '([^A-Za-z0-9_])', '\\\1', 'g')
           || '"?)\s*\.\s*"?' || regexp_replace(parts[2], '([^A-Za-z0-9_])', '\\\1', 'g') || '"?($|[^A-Za-z0-9_$#])';
    FOR i IN p_line .. least(p_line + 40, coalesce(array_length(p_lines, 1), 0)) LOOP
      IF p_lines[i] ~* pat THEN
        SELECT i AS line, regexp_instr(p_lines[i], pat, 1, 1, 0, 'i', 1) AS pos INTO at_word;
        IF at_word.line = at_stmt.line AND at_word.pos > at_stmt.pos THEN
          at_stmt.pos := "SYS".plsql$statement_start(p_lines[at_word.line], at_word.pos);
        END IF;
        RETURN jsonb_build_array(
          jsonb_build_object('line', at_word.line, 'position', at_word.pos,
            'text', format('PLS-00302: component ''%s'' must be declared', upper(parts[2])),
            'attribute', 'ERROR', 'message_number', 302),
          jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: Statement ignored',
                             'attribute', 'ERROR', 'message_number', 0));
      END IF;
    END LOOP;
  END IF;
  -- A call of the constructor of a type the user may not use: reported
  -- with the type (plsql$unusable_types).
  IF p_sqlstate = '42501' AND p_message ~ '^permission denied for function ' AND EXISTS (
       SELECT FROM pg_catalog.pg_type t
        WHERE t.typname = pg_catalog.substr(p_message, 32) AND "SYS".ora_user_type_kind(t.oid) IS NOT NULL
          AND NOT pg_catalog.has_type_privilege(t.oid, 'USAGE')) THEN
    RETURN '[]'::jsonb;
  END IF;
  -- Said of a cursor's query the check could not analyse (its table is
  -- missing): that error is reported already.
  IF p_sqlstate = '42601' AND p_message = 'query does not return data' THEN
    RETURN '[]'::jsonb;
  END IF;
  -- A type nothing declares, met while making the unit's objects: the
  -- declaration holding it is ignored (a subprogram's heading: the
  -- subprogram's declaration).
  IF p_statement IS NULL AND p_sqlstate = '42704' AND p_message ~ '^type \S+ does not exist' THEN
    word := regexp_replace(substring(p_message FROM '^type (\S+) does not exist'), '^.*\.|"', '', 'g');
    SELECT * INTO at_word FROM "SYS".plsql$locate_name(p_lines, word);
    SELECT * INTO at_stmt FROM "SYS".plsql$locate(p_lines, at_word.line, NULL);
    -- In a stand-alone subprogram's heading (up to its IS or AS) Oracle
    -- stops analysing the unit.
    IF p_lines[1] ~* '^\s*(PROCEDURE|FUNCTION)\M' AND NOT EXISTS (
         SELECT FROM generate_subscripts(p_lines, 1) i
          WHERE i < at_word.line AND p_lines[i] ~* '\m(IS|AS)\M') THEN
      RETURN jsonb_build_array(
        jsonb_build_object('line', 0, 'position', 0, 'text', 'PL/SQL: Compilation unit analysis terminated',
                           'attribute', 'ERROR', 'message_number', 0),
        jsonb_build_object('line', at_word.line, 'position', at_word.pos,
          'text', format('PLS-00201: identifier ''%s'' must be declared', upper(word)),
          'attribute', 'ERROR', 'message_number', 201));
    END IF;
    RETURN jsonb_build_array(
      jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
        'text', CASE WHEN p_lines[at_word.line] ~* '^\s*(PROCEDURE|FUNCTION)\M' THEN 'PL/SQL: Declaration ignored'
                     ELSE 'PL/SQL: Item ignored' END, 'attribute', 'ERROR', 'message_number', 0),
      jsonb_build_object('line', at_word.line, 'position', at_word.pos,
        'text', format('PLS-00201: identifier ''%s'' must be declared', upper(word)),
        'attribute', 'ERROR', 'message_number', 201));
  END IF;
  -- A parameter typed t.c%TYPE of a column t lacks: PLS-00302 where the
  -- dotted name begins, as for a type nothing declares.
  IF p_statement IS NULL AND p_sqlstate = '42703' AND p_message ~ '^column "[^"]+" of relation "[^"]+" does not exist' THEN
    parts := regexp_match(p_message, '^column "([^"]+)" of relation "([^"]+)"');
    pat := '(?:^|[^A-Za-z0-9_$#."])("?' || regexp_replace(parts[2], '([^A-Za-z0-9_])', '\\\1', 'g')
           || '"?)\s*\.\s*"?' || regexp_replace(parts[1], '([^A-Za-z0-9_])', '\\\1', 'g') || '"?\s*%\s*TYPE\M';
    SELECT i AS line, regexp_instr(p_lines[i], pat, 1, 1, 0, 'i', 1) AS pos INTO at_word
      FROM generate_subscripts(p_lines, 1) i WHERE p_lines[i] ~* pat ORDER BY i LIMIT 1;
    IF at_word.line IS NOT NULL THEN
      SELECT * INTO at_stmt FROM "SYS".plsql$locate(p_lines, at_word.line, NULL);
      RETURN jsonb_build_array(
        CASE WHEN p_lines[1] ~* '^\s*(PROCEDURE|FUNCTION)\M' AND NOT EXISTS (
                    SELECT FROM generate_subscripts(p_lines, 1) i WHERE i < at_word.line AND p_lines[i] ~* '\m(IS|AS)\M')
             THEN jsonb_build_object('line', 0, 'position', 0, 'text', 'PL/SQL: Compilation unit analysis terminated',
                                     'attribute', 'ERROR', 'message_number', 0)
             ELSE jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
                    'text', CASE WHEN p_lines[at_word.line] ~* '^\s*(PROCEDURE|FUNCTION)\M'
                                 THEN 'PL/SQL: Declaration ignored' ELSE 'PL/SQL: Item ignored' END,
                    'attribute', 'ERROR', 'message_number', 0) END,
        jsonb_build_object('line', at_word.line, 'position', at_word.pos,
          'text', format('PLS-00302: component ''%s'' must be declared', parts[1]),
          'attribute', 'ERROR', 'message_number', 302));
    END IF;
  END IF;
  -- Two parameters of one name: PLS-00410 at the second (the column Oracle
  -- gives is assumed), with no "Statement ignored".
  IF p_message ~ '^parameter name "[^"]+" used more than once' THEN
    pat := '(^|[^A-Z0-9_$#])(' || regexp_replace(upper(word), '([^A-Z0-9_])', '\\\1', 'g') || ')($|[^A-Z0-9_$#])';
    FOR i IN 1 .. coalesce(array_length(p_lines, 1), 0) LOOP
      m := regexp_count(upper(p_lines[i]), pat);
      IF seen + m >= 2 THEN
        SELECT i AS line, regexp_instr(upper(p_lines[i]), pat, 1, 2 - seen, 0, '', 2) AS pos INTO at_word;
        EXIT;
      END IF;
      seen := seen + m;
    END LOOP;
    RETURN jsonb_build_array(jsonb_build_object('line', at_word.line, 'position', at_word.pos,
      'text', 'PLS-00410: duplicate fields in RECORD,TABLE or argument list are not permitted',
      'attribute', 'ERROR', 'message_number', 410));
  END IF;
  -- A SELECT whose rows go nowhere.
  IF p_message ~ '^query has no destination for result data' THEN
    RETURN jsonb_build_array(jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
      'text', 'PLS-00428: an INTO clause is expected in this SELECT statement', 'attribute', 'ERROR',
      'message_number', 428));
  END IF;
  -- A procedure called where a function's value is wanted.
  IF p_sqlstate = '42809' AND p_message ~ '^[^(]+\(.*\) is a procedure$' THEN
    word := regexp_replace(substring(p_message FROM '^([^(]+)\('), '^.*\.|"', '', 'g');
    SELECT * INTO at_word FROM "SYS".plsql$locate(p_lines, greatest(p_line, 1), word);
    RETURN jsonb_build_array(
      jsonb_build_object('line', at_word.line, 'position', at_word.pos,
        'text', format('PLS-00222: no function with name ''%s'' exists in this scope', upper(word)),
        'attribute', 'ERROR', 'message_number', 222),
      jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: Statement ignored',
                         'attribute', 'ERROR', 'message_number', 0));
  END IF;
  -- INSERT with more or fewer values than columns: Oracle's ORA-00947 /
  -- ORA-00913 at the table's name, after "SQL Statement ignored".
  IF p_sqlstate = '42601' AND p_message ~ '^INSERT has more (target columns than expressions|expressions than target columns)' THEN
    FOR i IN at_stmt.line .. least(at_stmt.line + 40, coalesce(array_length(p_lines, 1), 0)) LOOP
      m := regexp_instr(upper(p_lines[i]), '\mINTO\s+\S', 1, 1, 1) - 1;
      IF m > 0 THEN
        SELECT i AS line, m AS pos INTO at_word;
        EXIT;
      END IF;
    END LOOP;
    RETURN jsonb_build_array(
      jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: SQL Statement ignored',
                         'attribute', 'ERROR', 'message_number', 0),
      jsonb_build_object('line', at_word.line, 'position', at_word.pos,
                         'text', CASE WHEN p_message ~ '^INSERT has more target' THEN 'PL/SQL: ORA-00947: not enough values'
                                      ELSE 'PL/SQL: ORA-00913: too many values' END,
                         'attribute', 'ERROR', 'message_number', 0));
  END IF;
  -- x.y outside SQL where x is no record, package or table: a component x
  -- lacks when x is declared (a collection, a scalar), else an undeclared
  -- name; both where x stands.
  IF p_sqlstate = '42P01' AND NOT in_sql AND p_message ~ '^missing FROM-clause entry for table "[^"]+"' THEN
    pat := '(?:^|[^A-Za-z0-9_$#."])("?' || regexp_replace(word, '([^A-Za-z0-9_])', '\\\1', 'g')
           || '"?)\s*\.\s*("?[A-Za-z0-9_$#]+"?)';
    FOR i IN greatest(p_line, 1) .. least(greatest(p_line, 1) + 40, coalesce(array_length(p_lines, 1), 0)) LOOP
      parts := regexp_match(p_lines[i], pat, 'i');
      IF parts IS NOT NULL THEN
        SELECT i AS line, regexp_instr(p_lines[i], pat, 1, 1, 0, 'i', 1) AS pos INTO at_word;
        EXIT;
      END IF;
    END LOOP;
    IF parts IS NOT NULL THEN
      -- Declared: a line of the unit that begins with the name and a type,
      -- or a FOR loop's record.
      m := CASE WHEN EXISTS (SELECT FROM unnest(p_lines) l
                              WHERE l ~* ('^\s*' || regexp_replace(word, '([^A-Za-z0-9_])', '\\\1', 'g') || '\s+[A-Za-z"]')
                                 OR l ~* ('\mFOR\s+' || regexp_replace(word, '([^A-Za-z0-9_])', '\\\1', 'g') || '\s+IN\M'))
                THEN 302 ELSE 201 END;
      RETURN jsonb_build_array(
        jsonb_build_object('line', at_word.line, 'position', at_word.pos,
          'text', CASE WHEN m = 302 THEN format('PLS-00302: component ''%s'' must be declared', upper(trim(parts[2], '"')))
                       ELSE format('PLS-00201: identifier ''%s.%s'' must be declared', upper(word), upper(trim(parts[2], '"'))) END,
          'attribute', 'ERROR', 'message_number', m),
        jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos, 'text', 'PL/SQL: Statement ignored',
                           'attribute', 'ERROR', 'message_number', 0));
    END IF;
  END IF;
  -- A subprogram that is there, called with other arguments.
  wrong := CASE WHEN p_sqlstate IN ('42883', '42725')
                THEN "SYS".plsql$wrong_arguments(p_lines, greatest(p_line, 1), p_message) END;
  IF wrong IS NOT NULL THEN
    RETURN jsonb_build_array(wrong, jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
      'text', CASE WHEN in_sql THEN 'PL/SQL: SQL Statement ignored' ELSE 'PL/SQL: Statement ignored' END,
      'attribute', 'ERROR', 'message_number', 0));
  END IF;
  first := CASE
    WHEN p_sqlstate = '42P01' THEN
      jsonb_build_object('text', 'PL/SQL: ORA-00942: table or view does not exist', 'number', 0)
    WHEN p_sqlstate = '42703' AND in_sql THEN
      jsonb_build_object('text', format('PL/SQL: ORA-00904: "%s": invalid identifier', word), 'number', 0)
    -- Oracle's SQL has no exponent operator (PL/SQL's ** never reaches the server).
    WHEN p_sqlstate = '42883' AND p_message ~ '^operator does not exist: .* \*\* ' THEN
      jsonb_build_object('text', 'PL/SQL: ORA-00936: missing expression', 'number', 0)
    WHEN p_sqlstate = '42883' AND component THEN
      jsonb_build_object('text', format('PLS-00302: component ''%s'' must be declared', word), 'number', 302)
    WHEN p_sqlstate IN ('42703', '42704', '42883') THEN
      jsonb_build_object('text', format('PLS-00201: identifier ''%s'' must be declared', word), 'number', 201)
    -- An assignment to a name that is declared nowhere.
    WHEN p_sqlstate = '42601' AND p_message ~ '^"[^"]+" is not a known variable' THEN
      jsonb_build_object('text', format('PLS-00201: identifier ''%s'' must be declared', word), 'number', 201)
    WHEN p_sqlstate = '42601' THEN
      jsonb_build_object('text', format('PLS-00103: Encountered the symbol "%s"',
                                        -- (A quoted name comes in its quotes: ""X"".)
                                        upper(coalesce(btrim(substring(p_message FROM 'at or near "("[^"]*"|[^"]*)"'), '"'),
                                                       'end-of-file'))),
                         'number', 103)
    WHEN p_sqlstate = '42804' THEN
      jsonb_build_object('text', 'PLS-00382: expression is of wrong type', 'number', 382)
    WHEN in_sql THEN
      jsonb_build_object('text', 'PL/SQL: ' || p_message, 'number', 0)
    ELSE jsonb_build_object('text', p_message, 'number', 0) END;
  RETURN jsonb_build_array(
    jsonb_build_object('line', at_word.line, 'position', at_word.pos, 'text', first->>'text',
                       'attribute', 'ERROR', 'message_number', (first->>'number')::int),
    jsonb_build_object('line', at_stmt.line, 'position', at_stmt.pos,
                       'text', CASE WHEN in_sql THEN 'PL/SQL: SQL Statement ignored' ELSE 'PL/SQL: Statement ignored' END,
                       'attribute', 'ERROR', 'message_number', 0))
    - CASE WHEN p_sqlstate = '42601' AND p_message !~ '^"[^"]+" is not a known variable' THEN 1 ELSE 99 END;
END $$;

-- Oracle's texts for calling a unit that has errors.
CREATE OR REPLACE FUNCTION "SYS".plsql$invalid_text(p_owner text, p_name text, p_type text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_type
    WHEN 'PACKAGE BODY' THEN format('ORA-04063: package body "%s.%s" has errors', p_owner, p_name)
    WHEN 'PACKAGE' THEN format('ORA-04063: package "%s.%s" has errors', p_owner, p_name)
    WHEN 'TYPE BODY' THEN format('ORA-04063: type body "%s.%s" has errors', p_owner, p_name)
    WHEN 'TYPE' THEN format('ORA-04063: type "%s.%s" has errors', p_owner, p_name)
    WHEN 'TRIGGER' THEN format('ORA-04098: trigger ''%s.%s'' is invalid and failed re-validation', p_owner, p_name)
    ELSE format('ORA-06575: Package or function %s is in an invalid state', p_name) END
$$;

-- The error of a call of a unit that has errors, raised from the routine
-- left in its place. A package or type whose body cannot be loaded is
-- "could not find program unit being called" to the PL/SQL that calls it;
-- SQL (a query, also one inside PL/SQL) reports the unit's errors alone.
CREATE OR REPLACE FUNCTION "SYS".plsql$unit_error(p_owner text, p_name text, p_type text) RETURNS boolean
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  here text;
  caller text[];
  own text := format('"%s.', replace(p_name, '"', '""'));
  msg text := "SYS".plsql$invalid_text(p_owner, p_name, p_type);
BEGIN
  IF p_type IN ('PACKAGE', 'PACKAGE BODY', 'TYPE', 'TYPE BODY') THEN
    GET DIAGNOSTICS here = PG_CONTEXT;
    -- The nearest PL/pgSQL frame of the user's below this one: the
    -- routine left in the unit's place is SQL and has none, and the
    -- package's own entry ("P.$INIT", instantiating it) is no caller.
    SELECT m INTO caller
      FROM regexp_split_to_table(here, E'\n') WITH ORDINALITY AS l(t, k),
           regexp_match(l.t, '^PL/pgSQL function (?!"SYS"\.|"PUBLIC"\.)(.*) line [0-9]+ at (.*)$') AS m
     WHERE l.k > 1 AND m IS NOT NULL AND strpos(m[1], own) = 0
     ORDER BY l.k LIMIT 1;
    IF caller IS NOT NULL AND caller[2] NOT IN ('SQL statement', 'FOR over SELECT rows', 'OPEN', 'EXECUTE',
                                                 'FOR over EXECUTE statement', 'RETURN QUERY', 'FETCH') THEN
      msg := msg || format(E'\nORA-06508: PL/SQL: could not find program unit being called: "%s.%s"', p_owner, p_name);
    END IF;
  END IF;
  RAISE EXCEPTION '%', msg USING ERRCODE = 'P0001';
END $$;
ALTER FUNCTION "SYS".plsql$unit_error(text, text, text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$unit_error(text, text, text) TO PUBLIC;

-- Drops the triggers that call routines of a unit. A partitioned table's
-- row trigger has a copy on each partition that the server keeps and drops
-- with it: only the table's own are dropped here.
CREATE OR REPLACE FUNCTION "SYS".plsql$drop_triggers(p_routines oid[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  trg record;
BEGIN
  FOR trg IN SELECT t.tgname, t.tgrelid FROM pg_catalog.pg_trigger t
              WHERE t.tgfoid = ANY (p_routines) AND t.tgparentid = 0 LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('DROP TRIGGER %I ON %s', trg.tgname, trg.tgrelid::regclass));
  END LOOP;
END $$;

-- The units a routine belongs to become INVALID (it is about to go), with
-- their users; only for schemas the caller may change.
CREATE OR REPLACE FUNCTION "SYS".plsql$invalidate_routine(p_routine oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  u record;
BEGIN
  FOR u IN SELECT owner, name, type FROM "SYS".plsql_units WHERE p_routine = ANY (routines) LOOP
    PERFORM "SYS".plsql$check_right(u.owner);
    UPDATE "SYS".plsql_units SET status = 'INVALID' WHERE (owner, name, type) = (u.owner, u.name, u.type);
    PERFORM "SYS".plsql$invalidate(jsonb_build_array(jsonb_build_object('owner', u.owner, 'name', u.name, 'type', u.type)));
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$invalidate_routine(oid) TO PUBLIC;

-- Drops routines of a unit with the triggers that call them.
CREATE OR REPLACE FUNCTION "SYS".plsql$drop_routines(p_routines oid[], p_keep oid[] DEFAULT '{}') RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  f record;
  dep record;
BEGIN
  FOR f IN SELECT p.oid FROM pg_catalog.pg_proc p WHERE p.oid = ANY (p_routines) AND p.oid <> ALL (p_keep) LOOP
    PERFORM "SYS".plsql$drop_triggers(ARRAY[f.oid]);
    -- Views that call it stay, INVALID, as Oracle keeps them.
    PERFORM "SYS".ora_keep_views_of_routine(f.oid);
    -- Routines of other units whose defaults call it go first: those units
    -- are INVALID now and compile again when next used, as in Oracle,
    -- where dropping a function never fails for its users.
    FOR dep IN SELECT DISTINCT d.objid, n.nspname::text AS nspname, p.proname::text AS proname
                 FROM pg_catalog.pg_depend d
                 JOIN pg_catalog.pg_proc p ON p.oid = d.objid
                 JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
                WHERE d.classid = 'pg_catalog.pg_proc'::regclass AND d.refclassid = 'pg_catalog.pg_proc'::regclass
                  AND d.refobjid = f.oid AND d.deptype = 'n' AND d.objid <> ALL (p_routines) LOOP
      IF dep.nspname = 'PUBLIC' AND pg_catalog.strpos(dep.proname, '.') > 0 THEN
        PERFORM "SYS".plsql$schema_unroute(pg_catalog.split_part(dep.proname, '.', 1),
                                           pg_catalog.regexp_replace(dep.proname, '^[^.]*[.]', ''));
      ELSE
        PERFORM "SYS".plsql$invalidate_routine(dep.objid);
        PERFORM "SYS".plsql$drop_triggers(ARRAY[dep.objid]);
        EXECUTE pg_catalog.format('DROP ROUTINE %s', dep.objid::regprocedure);
      END IF;
    END LOOP;
    EXECUTE pg_catalog.format('DROP ROUTINE %s', f.oid::regprocedure);
  END LOOP;
END $$;

-- Drops a unit's type; one that tables or other types still use stays, as
-- in Oracle.
CREATE OR REPLACE FUNCTION "SYS".plsql$drop_type(p_type oid) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT FROM pg_catalog.pg_type WHERE oid = p_type) THEN
    PERFORM "SYS".plsql$drop_object_order(p_type);
    -- owner.type(...)'s hand-on routine for other users (create_type_constructor)
    PERFORM "SYS".plsql$schema_unroute(n.nspname, t.typname)
       FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace WHERE t.oid = p_type;
    EXECUTE pg_catalog.format('DROP TYPE %s', p_type::regtype);
  END IF;
EXCEPTION WHEN dependent_objects_still_exist THEN
  PERFORM "SYS".plsql$fail(2303, 'cannot drop or replace a type with type or table dependents');
END $$;

-- A routine's body whose declaration at p_pos (1-based, in p_src) names a
-- type nothing declares, with that variable made a record without a value:
-- the rest of the body can then be checked (a record's fields are looked up
-- only when it runs), as Oracle ignores only that declaration. var is the
-- variable declared there, line the body's line (the user's line), type_name
-- the type's last name part; src is NULL when there is no name at p_pos.
CREATE OR REPLACE FUNCTION "SYS".plsql$untyped(p_src text, p_pos int, OUT src text, OUT var text, OUT line int,
    OUT type_name text)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  written text := substring(substr(p_src, p_pos)
                            FROM '^((?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*)(?:\s*\.\s*(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*))*)');
  head text := substring(left(p_src, p_pos - 1) FROM '^(.*?(?:"[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*))\s+(?:CONSTANT\s+)?$');
  depth int := 0;
  quoted boolean := false;
  c text;
  k int := p_pos;
BEGIN
  IF written IS NULL OR head IS NULL OR p_pos < 1 THEN
    RETURN;
  END IF;
  -- The declaration's end: its ";" outside parentheses and literals.
  WHILE k <= length(p_src) LOOP
    c := substr(p_src, k, 1);
    IF c = '''' THEN
      quoted := NOT quoted;
    ELSIF NOT quoted AND c = '(' THEN
      depth := depth + 1;
    ELSIF NOT quoted AND c = ')' THEN
      depth := depth - 1;
    ELSIF NOT quoted AND depth = 0 AND c = ';' THEN
      EXIT;
    END IF;
    k := k + 1;
  END LOOP;
  IF k > length(p_src) THEN
    RETURN;
  END IF;
  src := head || ' record' || substr(p_src, k);
  var := substring(head FROM '("[^"]+"|[A-Za-z_][A-Za-z0-9_$#]*)$');
  var := CASE WHEN var LIKE '"%' THEN btrim(var, '"') ELSE upper(var) END;
  line := length(head) - length(replace(head, chr(10), '')) + 1;
  type_name := regexp_replace(written, '^.*\.\s*|"', '', 'g');
END $$;

-- What Oracle lists for such a declaration at line p_line of the unit:
-- "Item ignored" at the declaration, PLS-00201 at the type's name; NULL
-- when the line does not hold the name.
CREATE OR REPLACE FUNCTION "SYS".plsql$untyped_rows(p_lines text[], p_line int, p_type text) RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  m int;
BEGIN
  IF p_line IS NULL OR p_line < 1 OR p_line > coalesce(array_length(p_lines, 1), 0) THEN
    RETURN NULL;
  END IF;
  m := regexp_instr(upper(p_lines[p_line]), '(^|[^A-Z0-9_$#])(' || regexp_replace(p_type, '([^A-Z0-9_])', '\\\1', 'g')
                    || ')($|[^A-Z0-9_$#])', 1, 1, 0, '', 2);
  IF m = 0 THEN
    RETURN NULL;
  END IF;
  RETURN jsonb_build_array(
    jsonb_build_object('line', p_line, 'position', regexp_instr(p_lines[p_line], '\S'),
                       'text', 'PL/SQL: Item ignored', 'attribute', 'ERROR', 'message_number', 0),
    jsonb_build_object('line', p_line, 'position', m,
                       'text', format('PLS-00201: identifier ''%s'' must be declared', p_type),
                       'attribute', 'ERROR', 'message_number', 201));
END $$;

-- Whether a line of these rows names one of the variables p_vars (made
-- records by plsql$untyped): what the server says there is about the record.
CREATE OR REPLACE FUNCTION "SYS".plsql$names_untyped(p_lines text[], p_rows jsonb, p_vars text[]) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT EXISTS (
    SELECT FROM jsonb_array_elements(p_rows) r, unnest(p_vars) v
     WHERE upper(p_lines[(r->>'line')::int]) ~ ('(^|[^A-Z0-9_$#"])' || regexp_replace(upper(v), '([^A-Z0-9_])', '\\\1', 'g')
                                                || '($|[^A-Z0-9_$#"])'))
$$;

-- CREATE [OR REPLACE] of a unit. Runs as the caller.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$COMPILE"(p_owner text, p_name text, p_type text, p_source text,
    p_ddl text[], p_errors jsonb, p_arguments jsonb, p_settings jsonb, p_replace boolean) RETURNS integer
LANGUAGE plpgsql SET check_function_bodies = off AS $$
DECLARE
  v_type text := pg_catalog.upper(p_type);
  nsp oid;
  old record;
  before jsonb;
  before_types jsonb;
  stmt text;
  routines oid[];
  new_types oid[];
  errors jsonb := coalesce(p_errors, '[]');
  -- Oracle's informational warnings, when the unit's settings ask for them.
  warn boolean := coalesce(p_settings->>'plsql_warnings', '') ~* '(^|[ ,''])ENABLE:(ALL|INFORMATIONAL)';
  warnings jsonb := '[]';
  deps jsonb := '[]';
  -- A trigger's lines count from its block, which need not start the source.
  lines text[] := "SYS".plsql$unit_lines(p_source, p_settings);
  -- Units being compiled by the calls around this one: a unit that uses
  -- one of them (directly or in a cycle) does not compile it again.
  compiling text := coalesce(pg_catalog.current_setting('vz_plsql.compiling', true), '');
  used record;
  at record;
  f record;
  chk record;
  e_state text;
  e_msg text;
  e_ctx text;
  msg text;
  retried boolean;
  typ oid;
  -- The translator's findings come alone (a syntax error: nothing more is
  -- analysed), or with the code of the rest of the unit, whose errors the
  -- server's check adds, as Oracle lists every error of a unit.
  to_check boolean := pg_catalog.jsonb_array_length(coalesce(p_errors, '[]')) = 0
                     OR pg_catalog.cardinality(coalesce(p_ddl, '{}')) > 0;
  given integer := pg_catalog.jsonb_array_length(coalesce(p_errors, '[]'));
  spec_errors jsonb;
  -- A specification whose declaration names a type nothing declares: the
  -- declarations after it are still made, to list theirs too.
  type_failed boolean := false;
  found_rows jsonb;
  src text;
  untyped record;
  unknown_vars text[];
  -- Those declarations of the whole unit, "line:TYPE".
  untyped_items text[] := '{}';
  fresh jsonb;
  patches integer;
  used_relations oid[] := '{}';
  saved_path text := pg_catalog.current_setting('search_path');
BEGIN
  IF v_type NOT IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'TYPE', 'TYPE BODY') THEN
    PERFORM "SYS".plsql$fail(900, 'invalid SQL statement');
  END IF;
  PERFORM "SYS".plsql$check_right(p_owner);
  -- A unit made in another user's schema (a DBA's CREATE ANY PROCEDURE)
  -- finds its plain names in its owner's schema, as it will when it runs.
  IF p_owner <> session_user AND pg_catalog.current_schema() IS DISTINCT FROM p_owner THEN
    PERFORM pg_catalog.set_config('search_path',
      pg_catalog.format('%I, "PUBLIC", "SYS", oracle, pg_catalog, public', p_owner), true);
  END IF;
  SELECT oid INTO nsp FROM pg_catalog.pg_namespace WHERE nspname = p_owner;
  SELECT * INTO old FROM "SYS".plsql$unit(p_owner, p_name, v_type);
  IF FOUND AND NOT p_replace THEN
    PERFORM "SYS".plsql$fail(955, 'name is already used by an existing object');
  END IF;
  -- Procedures, functions, packages and types share one namespace with
  -- tables, views and sequences.
  IF v_type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE') AND (
       EXISTS (SELECT FROM pg_catalog.pg_class WHERE relnamespace = nsp AND relname = p_name
                  AND relkind IN ('r', 'p', 'v', 'm', 'S', 'f'))
       OR EXISTS (SELECT FROM "SYS"."ALL_OBJECTS" o WHERE o."OWNER" = p_owner AND o."OBJECT_NAME" = p_name
                     AND o."OBJECT_TYPE" IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE') AND o."OBJECT_TYPE" <> v_type)) THEN
    PERFORM "SYS".plsql$fail(955, 'name is already used by an existing object');
  END IF;

  -- The session that compiles a package lets go of its own state of it
  -- quietly; other sessions, and this one after an implicit compile on use,
  -- meet ORA-04068 at their next use (plsql_package_state.sql).
  IF v_type IN ('PACKAGE', 'PACKAGE BODY')
     AND coalesce(pg_catalog.current_setting('vz_plsql.revalidating', true), '') = '' THEN
    PERFORM "SYS".plsql$package_forget(p_owner, p_name);
  END IF;

  -- What the schema holds now: a routine or type the DDL makes or replaces
  -- shows as new or with a changed row version.
  SELECT coalesce(pg_catalog.jsonb_object_agg(p.oid::text, p.xmin::text || p.ctid::text), '{}') INTO before
    FROM pg_catalog.pg_proc p WHERE p.pronamespace = nsp;
  SELECT coalesce(pg_catalog.jsonb_object_agg(t.oid::text, t.xmin::text || t.ctid::text), '{}') INTO before_types
    FROM pg_catalog.pg_type t WHERE t.typnamespace = nsp;

  -- A type is made anew. Its body's routines take it as SELF: they go with
  -- it, and the body waits INVALID for its next compile.
  IF v_type = 'TYPE' AND old.types IS NOT NULL THEN
    PERFORM "SYS".plsql$drop_routines(b.routines) FROM "SYS".plsql$unit(p_owner, p_name, 'TYPE BODY') b;
    -- Its constructor too, which takes its attributes.
    PERFORM "SYS".plsql$drop_routines(old.routines);
    FOREACH typ IN ARRAY old.types LOOP
      PERFORM "SYS".plsql$drop_type(typ);
    END LOOP;
  END IF;

  -- A body is analysed only on a valid specification.
  IF v_type = 'PACKAGE BODY' AND to_check THEN
    spec_errors := "SYS".plsql$body_spec_errors(p_owner, p_name, lines);
    IF pg_catalog.jsonb_array_length(spec_errors) > 0 THEN
      errors := spec_errors;
      given := pg_catalog.jsonb_array_length(errors);
      to_check := false;
    END IF;
  END IF;

  IF to_check THEN
    FOREACH stmt IN ARRAY coalesce(p_ddl, '{}') LOOP
      -- After such a declaration only what makes the others is run (the
      -- specification is not kept for callers).
      CONTINUE WHEN type_failed AND stmt !~ '^(CREATE OR REPLACE (FUNCTION|PROCEDURE) |SELECT ''[^'']*''::regtype$)';
      retried := false;
      LOOP
        BEGIN
          -- A trigger on another user's table: the server lets only its
          -- owner make it, Oracle a holder of CREATE ANY TRIGGER.
          IF v_type = 'TRIGGER' AND stmt ~ '^(CREATE OR REPLACE TRIGGER|ALTER TABLE) ' THEN
            IF stmt ~ '^CREATE ' AND stmt !~ ('^CREATE OR REPLACE TRIGGER \S+ .* ON ' || pg_catalog.quote_ident(p_owner) || '\.') THEN
              PERFORM "SYS".plsql$claim_trigger_routines(p_owner, p_name, ARRAY(
                SELECT p.oid FROM pg_catalog.pg_proc p WHERE p.pronamespace = nsp
                   AND (before->>(p.oid::text)) IS DISTINCT FROM (p.xmin::text || p.ctid::text)));
            END IF;
            PERFORM "SYS".plsql$trigger_exec(stmt);
          ELSE
            EXECUTE stmt;
          END IF;
          EXIT;
        EXCEPTION WHEN OTHERS THEN
          GET STACKED DIAGNOSTICS e_state = RETURNED_SQLSTATE, e_msg = MESSAGE_TEXT, e_ctx = PG_EXCEPTION_CONTEXT;
          -- Another user's type in a heading that the owner may not use is
          -- one Oracle does not know there.
          IF e_state = '42501' AND e_msg ~ '^permission denied for type ' THEN
            e_state := '42704';
            e_msg := pg_catalog.format('type %s does not exist', pg_catalog.substr(e_msg, 28));
          END IF;
          -- A routine whose result or parameters changed cannot be replaced
          -- in place, nor a trigger made again under its name: the old
          -- form goes first (what this compile already wrote stays).
          IF e_state IN ('42P13', '42723', '42710') AND NOT retried AND old.routines IS NOT NULL THEN
            IF e_state = '42710' THEN
              PERFORM "SYS".plsql$drop_triggers(old.routines);
            ELSE
              PERFORM "SYS".plsql$drop_routines(old.routines, ARRAY(
                SELECT p.oid FROM pg_catalog.pg_proc p WHERE p.pronamespace = nsp
                   AND (before->>(p.oid::text)) IS DISTINCT FROM (p.xmin::text || p.ctid::text)));
            END IF;
            retried := true;
            CONTINUE;
          END IF;
          -- A trigger on a table that is not there is refused, as Oracle does.
          IF v_type = 'TRIGGER' AND e_state = '42P01' THEN
            PERFORM "SYS".plsql$fail(942, 'table or view does not exist');
          END IF;
          -- So is one on a table another session holds (ddl_nowait.c):
          -- ORA-00054, and nothing is made.
          IF v_type = 'TRIGGER' AND e_state = '55P03' THEN
            RAISE EXCEPTION USING ERRCODE = '55P03', MESSAGE = e_msg;
          END IF;
          -- So is one the caller has no right to make there.
          IF v_type = 'TRIGGER' AND e_state = 'P0001' AND e_msg ~ '^ORA-(01031|04081|04089):' THEN
            RAISE EXCEPTION '%', e_msg USING ERRCODE = 'P0001';
          END IF;
          -- Beside the translator's findings only what it found is sure,
          -- and a type nothing declares.
          IF v_type = 'PACKAGE' AND e_state = '42704' AND e_msg ~ '^type \S+ does not exist' THEN
            found_rows := "SYS".plsql$map_check(lines, 1, NULL, e_state, e_msg);
            IF NOT errors @> found_rows THEN
              errors := errors || found_rows;
            END IF;
            type_failed := true;
            EXIT;
          END IF;
          IF given = 0 THEN
            errors := errors || "SYS".plsql$map_check(lines, 1, NULL, e_state, e_msg);
          END IF;
          to_check := false;
          EXIT;
        END;
      END LOOP;
      EXIT WHEN NOT to_check;
    END LOOP;
    IF type_failed THEN
      to_check := false;
    END IF;
  END IF;

  SELECT coalesce(pg_catalog.array_agg(p.oid ORDER BY p.oid), '{}') INTO routines
    FROM pg_catalog.pg_proc p
   WHERE p.pronamespace = nsp AND (before->>(p.oid::text)) IS DISTINCT FROM (p.xmin::text || p.ctid::text);
  SELECT coalesce(pg_catalog.array_agg(t.oid), '{}') INTO new_types
    FROM pg_catalog.pg_type t LEFT JOIN pg_catalog.pg_class c ON c.oid = t.typrelid
   WHERE t.typnamespace = nsp AND (before_types->>(t.oid::text)) IS DISTINCT FROM (t.xmin::text || t.ctid::text)
     AND t.typtype IN ('c', 'd', 'e') AND (t.typrelid = 0 OR c.relkind = 'c');

  -- What the earlier form made and this one does not.
  IF old.routines IS NOT NULL THEN
    PERFORM "SYS".plsql$drop_routines(old.routines, routines);
  END IF;

  -- Units are the owner's until granted, as in Oracle.
  FOR f IN SELECT p.oid FROM pg_catalog.pg_proc p WHERE p.oid = ANY (routines) LOOP
    EXECUTE pg_catalog.format('REVOKE EXECUTE ON ROUTINE %s FROM PUBLIC', f.oid::regprocedure);
  END LOOP;

  IF to_check THEN
    -- (a trigger is checked against its table, never a partition's copy)
    FOR f IN SELECT p.oid, (SELECT t.tgrelid FROM pg_catalog.pg_trigger t
                             WHERE t.tgfoid = p.oid AND t.tgparentid = 0 LIMIT 1) AS relid,
                    p.prorettype = 'trigger'::regtype AS is_trigger
               FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_language l ON l.oid = p.prolang
              WHERE p.oid = ANY (routines) AND l.lanname = 'plpgsql' ORDER BY p.oid LOOP
      CONTINUE WHEN f.is_trigger AND f.relid IS NULL;
      -- A function's procedure form (named F, "$", "$", C; made from the
      -- same source, its result polymorphic) would report the function's
      -- findings again.
      CONTINUE WHEN (SELECT p.proname FROM pg_catalog.pg_proc p WHERE p.oid = f.oid) LIKE '%' || chr(36) || chr(36) || 'C';
      unknown_vars := '{}';
      patches := 0;
      LOOP
        src := NULL;
        FOR chk IN SELECT * FROM plpgsql_check_function_tb(f.oid::regprocedure, relid => coalesce(f.relid, 0),
                                                           fatal_errors => false, other_warnings => true,
                                                           extra_warnings => warn)
                  WHERE (level = 'error' AND sqlstate LIKE '42%' AND statement IS DISTINCT FROM 'EXECUTE'
                         AND NOT "SYS".plsql$called_server_function(sqlstate, message)
                         AND NOT "SYS".plsql$member_without_body(p_owner, sqlstate, message))
                     OR (statement IS DISTINCT FROM 'EXECUTE'
                         AND message IN ('too many attributes for target variables', 'too few attributes for target variables'))
                     OR (warn AND message = 'unreachable code') LOOP
          -- A declaration of a type nothing declares stops the server's
          -- check of the whole routine; Oracle ignores that item only and
          -- analyses the rest. The routine is checked again with the
          -- variable made a record (a unit with errors keeps no code to run).
          IF chk.sqlstate = '42704' AND chk.message ~ '^type \S+ does not exist' AND chk.statement IS NULL
             AND chk.position IS NOT NULL AND patches < 50
             AND chk.query = (SELECT p.prosrc FROM pg_catalog.pg_proc p WHERE p.oid = f.oid) THEN
            SELECT * INTO untyped FROM "SYS".plsql$untyped(chk.query, chk.position);
            IF untyped.src IS NOT NULL THEN
              src := untyped.src;
              unknown_vars := unknown_vars || untyped.var;
              untyped_items := untyped_items || (untyped.line::text || ':' || untyped.type_name);
              errors := errors || coalesce("SYS".plsql$untyped_rows(lines, untyped.line, untyped.type_name),
                "SYS".plsql$map_check(lines, chk.lineno, chk.statement, chk.sqlstate, chk.message));
              CONTINUE;
            END IF;
          END IF;
          IF chk.message <> 'unreachable code' THEN
            chk.message := "SYS".plsql$unwritable_out(f.oid, chk.lineno, chk.sqlstate, chk.message);
            chk.sqlstate := CASE WHEN chk.message ~ '^procedure .* does not exist$' THEN '42883' ELSE chk.sqlstate END;
            found_rows := "SYS".plsql$map_check(lines, chk.lineno, chk.statement, chk.sqlstate, chk.message);
            -- What the server says of a use of such a variable is about
            -- the text it was made, not what Oracle says.
            CONTINUE WHEN "SYS".plsql$names_untyped(lines, found_rows, unknown_vars);
            errors := errors || found_rows;
          ELSE
            warnings := warnings || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object(
              'line', chk.lineno, 'position', (SELECT l.pos FROM "SYS".plsql$locate(lines, chk.lineno, NULL) l),
              'text', 'PLW-06002: Unreachable code', 'attribute', 'WARNING', 'message_number', 6002));
          END IF;
        END LOOP;
        EXIT WHEN src IS NULL;
        patches := patches + 1;
        msg := pg_catalog.pg_get_functiondef(f.oid);
        SELECT p.prosrc INTO e_ctx FROM pg_catalog.pg_proc p WHERE p.oid = f.oid;
        EXIT WHEN pg_catalog.strpos(msg, e_ctx) = 0;
        BEGIN
          EXECUTE pg_catalog.replace(msg, e_ctx, src);
        EXCEPTION WHEN OTHERS THEN
          EXIT;
        END;
      END LOOP;
      -- Nor may its body use another user's type without the right.
      FOR chk IN SELECT x.e FROM pg_catalog.jsonb_array_elements("SYS".plsql$unusable_types(f.oid, lines)) x(e) LOOP
        IF NOT errors @> pg_catalog.jsonb_build_array(chk.e) THEN
          errors := errors || pg_catalog.jsonb_build_array(chk.e);
        END IF;
      END LOOP;
      FOR chk IN SELECT * FROM plpgsql_show_dependency_tb(f.oid::regprocedure, coalesce(f.relid, 0)) LOOP
        deps := deps || "SYS".plsql$dependency_of(chk.type, chk.oid, p_owner, p_name, v_type);
        IF chk.type = 'RELATION' AND chk.oid IS DISTINCT FROM f.relid THEN
          used_relations := used_relations || chk.oid;
        END IF;
      END LOOP;
      IF f.relid IS NOT NULL THEN
        deps := deps || "SYS".plsql$dependency_of('RELATION', f.relid, p_owner, p_name, v_type);
      END IF;
    END LOOP;
    -- Oracle ignores such a declaration and then each statement that uses
    -- its variable (PLS-00320), which only the translator can tell: the
    -- translator in the server translates the unit again with those
    -- declarations ignored, and the unit is compiled from that. Without it
    -- the rows above stand alone.
    IF pg_catalog.cardinality(untyped_items) > 0
       AND coalesce(pg_catalog.current_setting('vz_plsql.untyped', true), '') = '' THEN
      PERFORM pg_catalog.set_config('vz_plsql.untyped', p_owner || '.' || p_name || chr(10)
                                    || pg_catalog.array_to_string(untyped_items, chr(10)), true);
      BEGIN
        fresh := "SYS"."ORA$TRANSLATE_UNIT"('CREATE OR REPLACE ' || p_source, p_owner, p_name)::jsonb;
      EXCEPTION WHEN OTHERS THEN
        fresh := NULL;
      END;
      IF fresh IS NOT NULL AND pg_catalog.jsonb_array_length(fresh->'ddl') > 0
         AND pg_catalog.jsonb_array_length(fresh->'errors') > given THEN
        patches := "SYS"."PLSQL$COMPILE"(p_owner, p_name, p_type, p_source,
                     ARRAY(SELECT pg_catalog.jsonb_array_elements_text(fresh->'ddl')), fresh->'errors',
                     fresh->'arguments', p_settings, true);
        PERFORM pg_catalog.set_config('vz_plsql.untyped', '', true);
        PERFORM pg_catalog.set_config('search_path', saved_path, true);
        RETURN patches;
      END IF;
      PERFORM pg_catalog.set_config('vz_plsql.untyped', '', true);
    END IF;
    -- A definer's rights unit's SQL uses other users' tables through its
    -- owner's own grants only (plsql_direct_grants.sql).
    IF "SYS".plsql$definer_rights_unit(p_owner, p_name, v_type, p_source) THEN
      FOR chk IN SELECT * FROM "SYS".plsql$without_direct_grant(p_owner, used_relations) LOOP
        errors := errors || "SYS".plsql$map_check(lines, 0, 'SQL statement', '42P01',
                                                  pg_catalog.format('relation "%s.%s" does not exist', chk.schema, chk.name));
      END LOOP;
    END IF;
    -- Tables named only by a declaration's t.c%TYPE or t%ROWTYPE: the
    -- server reads those once and keeps no trace of them.
    FOR f IN SELECT DISTINCT "SYS".plsql$declared_relation(p_owner, m[1], m[2]) AS relid
               FROM pg_catalog.unnest(coalesce(p_ddl, '{}')) d,
                    pg_catalog.regexp_matches(d, '((?:"[^"]+"\.){0,2}"[^"]+")%(ROWTYPE|TYPE)\M', 'g') m LOOP
      CONTINUE WHEN f.relid IS NULL;
      deps := deps || "SYS".plsql$dependency_of('RELATION', f.relid, p_owner, p_name, v_type);
    END LOOP;
    -- Sequences are read through nextval, which the listing above does
    -- not name: s.NEXTVAL / s.CURRVAL of the unit's schema.
    FOR f IN SELECT DISTINCT c.oid
               FROM pg_catalog.regexp_matches(p_source, '("[^"]+"|[A-Za-z][A-Za-z0-9_$#]*)\s*\.\s*(NEXTVAL|CURRVAL)\M', 'gi') m
               JOIN pg_catalog.pg_class c ON c.relkind = 'S'
                AND c.relname = CASE WHEN m[1] LIKE '"%' THEN pg_catalog.btrim(m[1], '"') ELSE pg_catalog.upper(m[1]) END
               JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace AND n.nspname = p_owner LOOP
      deps := deps || "SYS".plsql$dependency_of('RELATION', f.oid, p_owner, p_name, v_type);
    END LOOP;
  END IF;
  -- A unit it uses that is INVALID is compiled first, as Oracle does; when
  -- that one still has errors, this one cannot stand either.
  IF to_check AND pg_catalog.jsonb_array_length(errors) = given THEN
    PERFORM pg_catalog.set_config('vz_plsql.compiling',
                                  compiling || '|' || p_owner || '.' || p_name || '|', true);
    FOR used IN SELECT DISTINCT d->>'referenced_owner' AS owner, d->>'referenced_name' AS name
                  FROM pg_catalog.jsonb_array_elements(deps) d
                 WHERE d->>'ref_oid' IS NULL
                   AND (d->>'referenced_owner', d->>'referenced_name') IS DISTINCT FROM (p_owner, p_name) LOOP
      CONTINUE WHEN pg_catalog.strpos(compiling, '|' || used.owner || '.' || used.name || '|') > 0;
      PERFORM "SYS"."PLSQL$VALIDATE"(used.owner, used.name);
      -- What a caller depends on is the specification; a body with errors
      -- fails only when it runs.
      CONTINUE WHEN NOT EXISTS (SELECT FROM "SYS"."ALL_ERRORS" e
                                 WHERE e."OWNER" = used.owner AND e."NAME" = used.name AND e."ATTRIBUTE" = 'ERROR'
                                   AND e."TYPE" NOT IN ('PACKAGE BODY', 'TYPE BODY'));
      SELECT * INTO at FROM "SYS".plsql$locate_name(lines, used.name);
      errors := errors || pg_catalog.jsonb_build_array(
        pg_catalog.jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR',
          'text', pg_catalog.format('PLS-00905: object %s.%s is invalid', used.owner, used.name), 'message_number', 905),
        pg_catalog.jsonb_build_object('line', at.line, 'position', "SYS".plsql$statement_start(lines[at.line], at.pos),
          'attribute', 'ERROR', 'text', 'PL/SQL: Statement ignored', 'message_number', 0));
    END LOOP;
    PERFORM pg_catalog.set_config('vz_plsql.compiling', compiling, true);
  END IF;

  -- Every unit stands on STANDARD; a body on its specification.
  deps := deps || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object('referenced_owner', 'SYS',
            'referenced_name', 'STANDARD', 'referenced_type', 'PACKAGE'));
  IF v_type IN ('PACKAGE BODY', 'TYPE BODY') THEN
    deps := deps || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object('referenced_owner', p_owner,
              'referenced_name', p_name, 'referenced_type', pg_catalog.replace(v_type, ' BODY', '')));
  END IF;

  -- A unit with errors stays, but calling it fails as in Oracle. Its
  -- routines become SQL routines that raise through plsql$unit_error: they
  -- are no PL/pgSQL frame, so the error stack names the caller's line, not
  -- a line of the unit that never ran (trigger functions must stay PL/pgSQL).
  IF pg_catalog.jsonb_array_length(errors) > 0 THEN
    msg := "SYS".plsql$invalid_text(p_owner, p_name, v_type);
    FOR f IN SELECT p.oid, p.prokind, pg_catalog.pg_get_function_arguments(p.oid) AS args,
                    pg_catalog.pg_get_function_result(p.oid) AS result,
                    p.prorettype IN ('pg_catalog.trigger'::pg_catalog.regtype, 'pg_catalog.event_trigger'::pg_catalog.regtype) AS trig,
                    ARRAY(SELECT 'NULL::' || pg_catalog.format_type(a.t, NULL)
                            FROM ROWS FROM (pg_catalog.unnest(p.proallargtypes), pg_catalog.unnest(p.proargmodes))
                                 WITH ORDINALITY AS a(t, m, k)
                           WHERE a.m IN ('o', 'b', 't') ORDER BY a.k) AS outs,
                    pg_catalog.format_type(p.prorettype, NULL) AS rettype
               FROM pg_catalog.pg_proc p WHERE p.oid = ANY (routines) AND p.prokind IN ('f', 'p') LOOP
      EXECUTE pg_catalog.format('CREATE OR REPLACE %s %I.%I(%s) %s LANGUAGE %s AS %L',
        CASE f.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, p_owner,
        (SELECT proname FROM pg_catalog.pg_proc WHERE oid = f.oid), f.args,
        CASE WHEN f.prokind = 'p' THEN '' ELSE 'RETURNS ' || f.result END,
        CASE WHEN f.trig THEN 'plpgsql' ELSE 'sql' END,
        CASE WHEN f.trig THEN pg_catalog.format('BEGIN RAISE EXCEPTION %L USING ERRCODE = %L; END', msg, 'P0001')
             WHEN pg_catalog.cardinality(f.outs) > 0
               THEN pg_catalog.format('SELECT %s WHERE "SYS".plsql$unit_error(%L, %L, %L)',
                                      pg_catalog.array_to_string(f.outs, ', '), p_owner, p_name, v_type)
             WHEN f.prokind = 'p' THEN pg_catalog.format('SELECT "SYS".plsql$unit_error(%L, %L, %L)', p_owner, p_name, v_type)
             ELSE pg_catalog.format('SELECT NULL::%s WHERE "SYS".plsql$unit_error(%L, %L, %L)',
                                    f.rettype, p_owner, p_name, v_type) END);
    END LOOP;
  END IF;

  PERFORM "SYS".plsql$store(p_owner, p_name, v_type, p_source, coalesce(p_ddl, '{}'), coalesce(p_errors, '[]'),
                            coalesce(p_settings, '{}'), routines, new_types, errors || warnings, p_arguments, deps);
  -- What a recompile on next use found must outlive the failing call:
  -- PLSQL$VALIDATE_KEPT writes these units once more on its own connection.
  IF pg_catalog.jsonb_array_length(errors) > 0 THEN
    PERFORM pg_catalog.set_config('vz_plsql.failed',
      (coalesce(NULLIF(pg_catalog.current_setting('vz_plsql.failed', true), ''), '[]')::jsonb
       || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_array(p_owner, p_name, v_type)))::text, true);
  END IF;
  IF pg_catalog.current_setting('search_path') IS DISTINCT FROM saved_path THEN
    PERFORM pg_catalog.set_config('search_path', saved_path, true);
  END IF;
  RETURN pg_catalog.jsonb_array_length(errors);
END $$;

-- The table a declaration's type names: "T"%ROWTYPE, "S"."T"%ROWTYPE,
-- "T"."C"%TYPE or "S"."T"."C"%TYPE, a table without its schema in the
-- unit's owner's. NULL for what is no table (a variable's %TYPE).
CREATE OR REPLACE FUNCTION "SYS".plsql$declared_relation(p_owner text, p_path text, p_attr text) RETURNS oid
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  parts text[] := regexp_split_to_array(p_path, '(?<=")\.(?=")');
  n int := cardinality(parts) - CASE WHEN p_attr = 'TYPE' THEN 1 ELSE 0 END;
BEGIN
  IF n = 1 THEN
    RETURN to_regclass(quote_ident(p_owner) || '.' || parts[1]);
  ELSIF n = 2 THEN
    RETURN to_regclass(parts[1] || '.' || parts[2]);
  END IF;
  RETURN NULL;
EXCEPTION WHEN OTHERS THEN
  RETURN NULL;
END $$;

-- One dependency row for what plpgsql_check lists: a relation, a routine
-- (a unit's routine stands for the unit; a body's member for the package)
-- or a type.
CREATE OR REPLACE FUNCTION "SYS".plsql$dependency_of(p_kind text, p_oid oid, p_owner text, p_name text, p_type text)
RETURNS jsonb
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  r record;
BEGIN
  IF p_kind = 'RELATION' THEN
    SELECT owner, name, object_type INTO r FROM "SYS"."ORA_RELATIONS$" WHERE oid = p_oid;
    IF FOUND THEN
      RETURN jsonb_build_array(jsonb_build_object('referenced_owner', r.owner, 'referenced_name', r.name,
                                                  'referenced_type', r.object_type, 'ref_oid', p_oid));
    END IF;
  ELSIF p_kind IN ('FUNCTION', 'PROCEDURE') THEN
    SELECT u.owner, u.name, CASE u.type WHEN 'PACKAGE BODY' THEN 'PACKAGE' WHEN 'TYPE BODY' THEN 'TYPE' ELSE u.type END AS type
      INTO r FROM "SYS".plsql_units u WHERE p_oid = ANY (u.routines) LIMIT 1;
    IF FOUND THEN
      RETURN jsonb_build_array(jsonb_build_object('referenced_owner', r.owner, 'referenced_name', r.name,
                                                  'referenced_type', r.type));
    END IF;
    -- Called through a synonym: the unit uses the synonym and what it
    -- stands for.
    SELECT y.owner, y.synonym_name, y.table_owner, y.table_name,
           (SELECT min(u.type) FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (y.table_owner, y.table_name)
               AND u.type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE')) AS type
      INTO r FROM "SYS".sandbox_synonyms y WHERE p_oid = ANY (y.routines) LIMIT 1;
    IF FOUND THEN
      RETURN jsonb_build_array(jsonb_build_object('referenced_owner', r.owner, 'referenced_name', r.synonym_name,
                                                  'referenced_type', 'SYNONYM'))
             || CASE WHEN r.type IS NOT NULL THEN jsonb_build_array(jsonb_build_object(
                  'referenced_owner', r.table_owner, 'referenced_name', r.table_name, 'referenced_type', r.type))
                ELSE '[]' END;
    END IF;
  ELSIF p_kind = 'TYPE' THEN
    SELECT n.nspname AS owner, t.typname AS name INTO r
      FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
      JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = n.oid WHERE t.oid = p_oid;
    IF FOUND THEN
      RETURN jsonb_build_array(jsonb_build_object('referenced_owner', r.owner, 'referenced_name', r.name,
                                                  'referenced_type', 'TYPE', 'ref_oid', p_oid));
    END IF;
  END IF;
  RETURN '[]';
END $$;

-- One part of a stored unit compiled again: its kept source is translated
-- anew (when the translator is in the server), so that what the translator
-- finds (a member a body lacks, an assignment to what became a CONSTANT)
-- comes and goes with what the unit uses; else from what its CREATE handed
-- over. p_debug NULL keeps the unit's debug setting, p_warnings NULL its
-- PLSQL_WARNINGS (REUSE SETTINGS).
CREATE OR REPLACE FUNCTION "SYS".plsql$recompile_part(p_owner text, p_name text, p_type text, p_debug boolean,
    p_warnings text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  u record;
  s jsonb;
  fresh jsonb;
  src text;
BEGIN
  SELECT * INTO u FROM "SYS".plsql$unit(p_owner, p_name, p_type);
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  -- A trigger is compiled for the table it is on, whatever name its table
  -- had when it was written (trigger_heads.sql).
  src := u.source;
  IF p_type = 'TRIGGER' THEN
    src := "SYS".plsql$trigger_source_on(u.source, (SELECT g.tgrelid FROM pg_catalog.pg_trigger g
                                                     WHERE g.tgfoid = ANY (u.routines) AND g.tgparentid = 0
                                                     ORDER BY g.oid LIMIT 1));
  END IF;
  fresh := "SYS"."ORA$TRANSLATE_UNIT"('CREATE OR REPLACE ' || src, p_owner, p_name)::jsonb;
  -- The unit takes its new translation, as Oracle compiles it again from
  -- its source: what the translator decided from its callees' parameters,
  -- results and commits, or from a column's type, follows them as they are
  -- now. A unit written straight into the catalog (no CREATE handed over
  -- compile settings) may have code its source would not give, and units
  -- it uses the translator cannot read: it keeps its code unless the
  -- translator finds fault in it. The server's check below looks at the
  -- code either way.
  IF fresh IS NOT NULL AND (src <> u.source OR u.settings <> '{}' OR pg_catalog.jsonb_array_length(u.syntax_errors) > 0
                            OR pg_catalog.jsonb_array_length(fresh->'errors') > 0) THEN
    u.ddl := ARRAY(SELECT pg_catalog.jsonb_array_elements_text(fresh->'ddl'));
    u.syntax_errors := fresh->'errors';
    u.arguments := fresh->'arguments';
  END IF;
  s := u.settings;
  IF p_debug IS NOT NULL THEN
    s := s || pg_catalog.jsonb_build_object('plsql_debug', p_debug);
  END IF;
  IF p_warnings IS NOT NULL THEN
    s := s || pg_catalog.jsonb_build_object('plsql_warnings', p_warnings);
  END IF;
  RETURN "SYS"."PLSQL$COMPILE"(p_owner, p_name, p_type, u.source, u.ddl, u.syntax_errors, u.arguments, s, true);
END $$;

-- ALTER ... COMPILE [DEBUG] [SPECIFICATION | BODY] [PLSQL_WARNINGS = ...]:
-- PACKAGE and TYPE compile specification and body (a missing body is no
-- error), SPECIFICATION the one, BODY or PACKAGE BODY the other.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$RECOMPILE"(p_owner text, p_name text, p_type text, p_debug boolean,
    p_warnings text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_type text := pg_catalog.upper(p_type);
  t text;
  part integer;
  n integer;
BEGIN
  FOREACH t IN ARRAY CASE v_type
      WHEN 'PACKAGE' THEN ARRAY['PACKAGE', 'PACKAGE BODY'] WHEN 'TYPE' THEN ARRAY['TYPE', 'TYPE BODY']
      WHEN 'SPECIFICATION' THEN ARRAY['PACKAGE', 'TYPE'] WHEN 'BODY' THEN ARRAY['PACKAGE BODY', 'TYPE BODY']
      ELSE ARRAY[v_type] END LOOP
    part := "SYS".plsql$recompile_part(p_owner, p_name, t, p_debug, p_warnings);
    IF part IS NOT NULL THEN
      n := coalesce(n, 0) + part;
    END IF;
  END LOOP;
  IF n IS NULL THEN
    -- Oracle names a missing trigger as such (as ALTER TRIGGER ... ENABLE does).
    IF v_type = 'TRIGGER' THEN
      PERFORM "SYS".plsql$fail(4080, pg_catalog.format('trigger ''%s'' does not exist', p_name));
    END IF;
    PERFORM "SYS".plsql$fail(4043, pg_catalog.format('object %s does not exist', p_name));
  END IF;
  RETURN n;
END $$;

-- The same, keeping the unit's warnings.
CREATE OR REPLACE FUNCTION "SYS".plsql$recompile_part(p_owner text, p_name text, p_type text, p_debug boolean)
RETURNS integer
LANGUAGE sql AS $$ SELECT "SYS".plsql$recompile_part(p_owner, p_name, p_type, p_debug, NULL) $$;

CREATE OR REPLACE FUNCTION "SYS"."PLSQL$RECOMPILE"(p_owner text, p_name text, p_type text, p_debug boolean)
RETURNS integer
LANGUAGE sql AS $$ SELECT "SYS"."PLSQL$RECOMPILE"(p_owner, p_name, p_type, p_debug, NULL) $$;

-- The INVALID parts of a unit, in the order they compile (specification
-- first). Cheap enough to ask before every use.
CREATE OR REPLACE FUNCTION "SYS".plsql$invalid_parts(p_owner text, p_name text) RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce(array_agg(u.type ORDER BY u.type), '{}') FROM "SYS".plsql_units u
   WHERE u.owner = p_owner AND u.name = p_name AND u.status = 'INVALID'
$$;

-- INVALID units of a schema whose last compile stopped in the translator
-- (the server has no routine of theirs, so a check of a caller cannot name
-- them) and whose name the text uses as a word: a block compiles them again
-- before it is checked, as Oracle does on use.
CREATE OR REPLACE FUNCTION "SYS".plsql$unbuilt_units(p_owner text, p_text text) RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce(array_agg(DISTINCT u.name), '{}') FROM "SYS".plsql_units u
   WHERE u.owner = p_owner AND u.status = 'INVALID' AND cardinality(u.routines) = 0
     AND u.type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE')
     AND u.name IN (SELECT regexp_split_to_table(upper(p_text), '[^A-Z0-9_$#]+'))
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$unbuilt_units(text, text) TO PUBLIC;

-- Checks an INVALID unit again before it is used, as Oracle recompiles a
-- unit on its next call; a VALID one costs an index lookup. Returns the
-- number of errors. A caller who may not create in the owner's schema
-- cannot compile there: the unit stays as it is.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE"(p_owner text, p_name text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  parts text[] := "SYS".plsql$invalid_parts(p_owner, p_name);
  t text;
  n integer := 0;
  revalidating text := coalesce(pg_catalog.current_setting('vz_plsql.revalidating', true), '');
BEGIN
  IF pg_catalog.cardinality(parts) = 0 THEN
    RETURN 0;
  END IF;
  IF NOT "SYS".plsql$may_create(p_owner) THEN
    RETURN (SELECT pg_catalog.count(*) FROM "SYS"."ALL_ERRORS" e WHERE e."OWNER" = p_owner AND e."NAME" = p_name);
  END IF;
  PERFORM pg_catalog.set_config('vz_plsql.revalidating', 'y', true);
  FOREACH t IN ARRAY parts LOOP
    n := n + coalesce("SYS".plsql$recompile_part(p_owner, p_name, t, NULL), 0);
  END LOOP;
  PERFORM pg_catalog.set_config('vz_plsql.revalidating', revalidating, true);
  RETURN n;
END $$;

-- Status and errors of units ([owner, name, type] triples) as this
-- transaction sees them, for PLSQL$VALIDATE_KEPT.
CREATE OR REPLACE FUNCTION "SYS".plsql$unit_states(p_units jsonb) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce(jsonb_agg(jsonb_build_object('owner', u.owner, 'name', u.name, 'type', u.type, 'status', u.status,
           'errors', coalesce((SELECT jsonb_agg(to_jsonb(e) - 'owner' - 'name' - 'type') FROM "SYS".plsql_errors e
                                WHERE (e.owner, e.name, e.type) = (u.owner, u.name, u.type)), '[]'))), '[]')
    FROM (SELECT DISTINCT x->>0 AS owner, x->>1 AS name, x->>2 AS type FROM jsonb_array_elements(p_units) x) k
    JOIN "SYS".plsql_units u ON (u.owner, u.name, u.type) = (k.owner, k.name, k.type)
   WHERE "SYS".plsql$may_create(u.owner)
$$;

-- Writes what plsql$unit_states gave: run on the loopback connection of
-- plsql$keep_states, never by a login.
CREATE OR REPLACE PROCEDURE "SYS".plsql$apply_states(p_states jsonb)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  st jsonb;
BEGIN
  FOR st IN SELECT x FROM jsonb_array_elements(p_states) x LOOP
    UPDATE "SYS".plsql_units SET status = st->>'status'
     WHERE (owner, name, type) = (st->>'owner', st->>'name', st->>'type');
    CONTINUE WHEN NOT FOUND;
    DELETE FROM "SYS".plsql_errors WHERE (owner, name, type) = (st->>'owner', st->>'name', st->>'type');
    INSERT INTO "SYS".plsql_errors
      SELECT st->>'owner', st->>'name', st->>'type', e.sequence, e.line, e.position, e.text, e.attribute,
             e.message_number
        FROM jsonb_to_recordset(st->'errors') AS e(sequence int, line int, position int, text text,
                                                  attribute text, message_number int);
  END LOOP;
END $$;
REVOKE EXECUTE ON PROCEDURE "SYS".plsql$apply_states(jsonb) FROM PUBLIC;

-- PLSQL$VALIDATE for a caller that is about to use the unit: when the
-- compile finds errors, the call fails and takes everything it did along,
-- but Oracle keeps the unit's new errors; they are written once more on a
-- connection of their own. Returns the parts that are still INVALID.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_KEPT"(p_owner text, p_name text) RETURNS text[]
LANGUAGE plpgsql AS $$
DECLARE
  states jsonb;
BEGIN
  IF pg_catalog.cardinality("SYS".plsql$invalid_parts(p_owner, p_name)) = 0 THEN
    RETURN '{}';
  END IF;
  BEGIN
    PERFORM pg_catalog.set_config('vz_plsql.failed', '[]', true);
    IF "SYS"."PLSQL$VALIDATE"(p_owner, p_name) > 0 THEN
      states := "SYS".plsql$unit_states(pg_catalog.current_setting('vz_plsql.failed')::jsonb);
      -- Undone here, so the rows this compile locked are free for the
      -- other connection.
      RAISE EXCEPTION USING ERRCODE = 'VZ905';
    END IF;
  EXCEPTION WHEN SQLSTATE 'VZ905' THEN
    PERFORM "SYS".plsql$keep_states(states);
  END;
  RETURN "SYS".plsql$invalid_parts(p_owner, p_name);
END $$;

-- A block checked before it runs, as Oracle compiles it: the names it
-- uses (plpgsql_check on its procedure) and the units it calls, compiled
-- again when INVALID. Fails with ORA-06550 and the errors at the block's
-- lines and columns.
-- p_ddl makes the block's procedure p_block; p_source is the block as
-- written.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$CHECK_BLOCK"(p_ddl text, p_block text, p_source text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  lines text[] := pg_catalog.string_to_array(p_source, E'\n');
  -- What the translator found in the block (each error before its
  -- "ignored" row), set just before: listed with the check's own findings.
  given jsonb := coalesce(NULLIF(pg_catalog.current_setting('vz_plsql.block_given', true), ''), '[]')::jsonb;
  errors jsonb := '[]';
  checking text := pg_catalog.current_setting('check_function_bodies');
  chk record;
  used record;
  at record;
  msg text;
  ctx text;
  note text;
  unit text;
  still_invalid text[] := '{}';
  -- Variables of a type nothing declares, made records to check the rest.
  src text;
  untyped record;
  unknown_vars text[] := '{}';
  found_rows jsonb;
  patches integer := 0;
BEGIN
  PERFORM pg_catalog.set_config('vz_plsql.block_given', '', false);
  -- Checked before in this session, and nothing changed since (plsql_block_cache.sql).
  IF pg_catalog.jsonb_array_length(given) = 0 AND "SYS".plsql$block_checked(p_ddl, p_block) THEN
    GET DIAGNOSTICS ctx = PG_CONTEXT;
    PERFORM "SYS".plsql$call_outside_if_commits(p_block::regprocedure, pg_catalog.strpos(ctx, E'\n') > 0);
    RETURN;
  END IF;
  FOREACH unit IN ARRAY "SYS".plsql$unbuilt_units(current_user, p_source) LOOP
    IF pg_catalog.cardinality("SYS"."PLSQL$VALIDATE_KEPT"(current_user, unit)) > 0 THEN
      still_invalid := still_invalid || unit;
    END IF;
  END LOOP;
  note := "SYS".plsql$block_note(p_ddl);
  -- Made without the server's own check, which stops at the first error
  -- and knows nothing of Oracle's messages.
  PERFORM pg_catalog.set_config('check_function_bodies', 'off', true);
  EXECUTE p_ddl;
  PERFORM pg_catalog.set_config('check_function_bodies', checking, true);
  -- Class 42 only: other errors come from constant expressions the
  -- planner evaluated, which Oracle raises when the block runs. Dynamic
  -- SQL is checked when it runs, not before.
  LOOP
    src := NULL;
    FOR chk IN SELECT DISTINCT lineno, statement, sqlstate, message, position, query
                 FROM plpgsql_check_function_tb(p_block::regprocedure, fatal_errors => false, other_warnings => true,
                                                extra_warnings => false)
                WHERE (level = 'error' AND sqlstate LIKE '42%' AND statement IS DISTINCT FROM 'EXECUTE'
                       AND NOT "SYS".plsql$called_server_function(sqlstate, message)
                       AND NOT "SYS".plsql$member_without_body(current_user::text, sqlstate, message))
                   OR (statement IS DISTINCT FROM 'EXECUTE'
                       AND message IN ('too many attributes for target variables', 'too few attributes for target variables'))
                ORDER BY lineno LOOP
      -- A type nothing declares: the block is checked again with the
      -- variable made a record, as for a unit (PLSQL$COMPILE).
      IF chk.sqlstate = '42704' AND chk.message ~ '^type \S+ does not exist' AND chk.statement IS NULL
         AND chk.position IS NOT NULL AND patches < 50
         AND chk.query = (SELECT p.prosrc FROM pg_catalog.pg_proc p WHERE p.oid = p_block::regprocedure) THEN
        SELECT * INTO untyped FROM "SYS".plsql$untyped(chk.query, chk.position);
        IF untyped.src IS NOT NULL THEN
          src := untyped.src;
          unknown_vars := unknown_vars || untyped.var;
          found_rows := "SYS".plsql$untyped_rows(lines, untyped.line, untyped.type_name);
          IF found_rows IS NOT NULL THEN
            errors := errors || pg_catalog.jsonb_build_array(found_rows->1, found_rows->0);
            CONTINUE;
          END IF;
        END IF;
      END IF;
      chk.message := "SYS".plsql$unwritable_out(p_block::regprocedure, chk.lineno, chk.sqlstate, chk.message);
      chk.sqlstate := CASE WHEN chk.message ~ '^procedure .* does not exist$' THEN '42883' ELSE chk.sqlstate END;
      found_rows := "SYS".plsql$map_check(lines, chk.lineno, chk.statement, chk.sqlstate, chk.message);
      CONTINUE WHEN "SYS".plsql$names_untyped(lines, found_rows, unknown_vars);
      -- Oracle names each error before the row that says what was ignored.
      errors := errors || coalesce((
        SELECT pg_catalog.jsonb_agg(x.e ORDER BY x.e->>'text' ~ '^PL/SQL: (SQL Statement|Statement|Item|Declaration) ignored$', x.n)
          FROM pg_catalog.jsonb_array_elements(found_rows) WITH ORDINALITY AS x(e, n)), '[]');
    END LOOP;
    EXIT WHEN src IS NULL;
    patches := patches + 1;
    msg := pg_catalog.pg_get_functiondef(p_block::regprocedure);
    SELECT p.prosrc INTO ctx FROM pg_catalog.pg_proc p WHERE p.oid = p_block::regprocedure;
    EXIT WHEN pg_catalog.strpos(msg, ctx) = 0;
    BEGIN
      PERFORM pg_catalog.set_config('check_function_bodies', 'off', true);
      EXECUTE pg_catalog.replace(msg, ctx, src);
      PERFORM pg_catalog.set_config('check_function_bodies', checking, true);
    EXCEPTION WHEN OTHERS THEN
      EXIT;
    END;
  END LOOP;
  -- Another user's type the session's user may not use (PLSQL$COMPILE).
  errors := errors || "SYS".plsql$unusable_types(p_block::regprocedure, lines);
  -- A unit that still has errors is known, but invalid.
  IF pg_catalog.cardinality(still_invalid) > 0 THEN
    SELECT pg_catalog.jsonb_agg(CASE WHEN pg_catalog.split_part(x.e->>'text', '''', 2) = ANY (still_invalid)
                                       AND x.e->>'text' LIKE 'PLS-00201:%'
                                     THEN pg_catalog.jsonb_set(x.e, '{text}', pg_catalog.to_jsonb(pg_catalog.format(
                                            'PLS-00905: object %s.%s is invalid', current_user,
                                            pg_catalog.split_part(x.e->>'text', '''', 2)))) ELSE x.e END
                                ORDER BY x.n)
      INTO errors FROM pg_catalog.jsonb_array_elements(errors) WITH ORDINALITY AS x(e, n);
  END IF;
  -- In the order of their lines, the translator's first on a line.
  IF pg_catalog.jsonb_array_length(given) > 0 THEN
    SELECT pg_catalog.jsonb_agg(x.e ORDER BY (x.e->>'line')::int, x.src, x.n) INTO errors
      FROM (SELECT g.e, 0 AS src, g.n FROM pg_catalog.jsonb_array_elements(given) WITH ORDINALITY AS g(e, n)
            UNION ALL
            SELECT c.e, 1, c.n FROM pg_catalog.jsonb_array_elements(errors) WITH ORDINALITY AS c(e, n)) x;
  END IF;
  IF pg_catalog.jsonb_array_length(errors) = 0 THEN
    FOR used IN SELECT DISTINCT x->>'referenced_owner' AS owner, x->>'referenced_name' AS name
                  FROM plpgsql_show_dependency_tb(p_block::regprocedure) d,
                       pg_catalog.jsonb_array_elements("SYS".plsql$dependency_of(d.type, d.oid, '', '', '')) x
                 WHERE x->>'ref_oid' IS NULL LOOP
      CONTINUE WHEN NOT EXISTS (SELECT FROM pg_catalog.unnest("SYS"."PLSQL$VALIDATE_KEPT"(used.owner, used.name)) p
                                 WHERE p NOT IN ('PACKAGE BODY', 'TYPE BODY'));
      SELECT * INTO at FROM "SYS".plsql$locate_name(lines, used.name);
      errors := errors || pg_catalog.jsonb_build_array(
        pg_catalog.jsonb_build_object('line', at.line, 'position', at.pos,
          'text', pg_catalog.format('PLS-00905: object %s.%s is invalid', used.owner, used.name)),
        pg_catalog.jsonb_build_object('line', at.line,
          'position', "SYS".plsql$statement_start(lines[at.line], at.pos), 'text', 'PL/SQL: Statement ignored'));
    END LOOP;
  END IF;
  IF pg_catalog.jsonb_array_length(errors) = 0 THEN
    GET DIAGNOSTICS ctx = PG_CONTEXT;
    PERFORM "SYS".plsql$call_outside_if_commits(p_block::regprocedure, pg_catalog.strpos(ctx, E'\n') > 0);
    PERFORM "SYS".plsql$remember_block_checked(p_ddl, p_block, note);
    RETURN;
  END IF;
  SELECT pg_catalog.string_agg(pg_catalog.format('ORA-06550: line %s, column %s:%s%s', e.v->>'line', e.v->>'position',
                                                 E'\n', e.v->>'text'), E'\n'
                               ORDER BY e.n)
    INTO msg FROM pg_catalog.jsonb_array_elements(errors) WITH ORDINALITY AS e(v, n);
  RAISE EXCEPTION '%', msg USING ERRCODE = 'P0001';
END $$;

-- DROP of a unit. DROP PACKAGE takes the body along.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$DROP"(p_owner text, p_name text, p_type text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_type text := pg_catalog.upper(p_type);
  u record;
  t text;
  typ oid;
  found_one boolean := false;
BEGIN
  FOREACH t IN ARRAY CASE v_type WHEN 'PACKAGE' THEN ARRAY['PACKAGE BODY', 'PACKAGE']
                                 WHEN 'TYPE' THEN ARRAY['TYPE BODY', 'TYPE'] ELSE ARRAY[v_type] END LOOP
    SELECT * INTO u FROM "SYS".plsql$unit(p_owner, p_name, t);
    CONTINUE WHEN NOT FOUND;
    found_one := true;
    IF t IN ('PROCEDURE', 'FUNCTION') THEN
      PERFORM "SYS".plsql$schema_unroute(p_owner, p_name);
    END IF;
    PERFORM "SYS".plsql$drop_routines(u.routines);
    -- Newest first: a unit's type made of another of its types (an
    -- index-by table of its record) goes before the one it is made of.
    FOREACH typ IN ARRAY ARRAY(SELECT x FROM pg_catalog.unnest(u.types) x ORDER BY x DESC) LOOP
      PERFORM "SYS".plsql$drop_type(typ);
    END LOOP;
    PERFORM "SYS".plsql$forget(p_owner, p_name, t);
  END LOOP;
  IF NOT found_one THEN
    IF v_type = 'TRIGGER' THEN
      PERFORM "SYS".plsql$fail(4080, pg_catalog.format('trigger ''%s'' does not exist', p_name));
    END IF;
    PERFORM "SYS".plsql$fail(4043, pg_catalog.format('object %s does not exist', p_name));
  END IF;
END $$;

-- ALTER TRIGGER ... ENABLE | DISABLE.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$ENABLE_TRIGGER"(p_owner text, p_name text, p_enabled boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  u record;
  trg record;
BEGIN
  SELECT * INTO u FROM "SYS".plsql$unit(p_owner, p_name, 'TRIGGER');
  IF NOT FOUND THEN
    PERFORM "SYS".plsql$fail(4080, pg_catalog.format('trigger ''%s'' does not exist', p_name));
  END IF;
  -- Switching a trigger changes nothing the table's users depend on. (A
  -- partitioned table's switch reaches the copies on its partitions.)
  PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', 'on', true);
  FOR trg IN SELECT tg.tgname, tg.tgrelid FROM pg_catalog.pg_trigger tg
              WHERE tg.tgfoid = ANY (u.routines) AND tg.tgparentid = 0 LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('ALTER TABLE %s %s TRIGGER %I', trg.tgrelid::regclass,
                              CASE WHEN p_enabled THEN 'ENABLE' ELSE 'DISABLE' END, trg.tgname));
  END LOOP;
  PERFORM pg_catalog.set_config('vz_plsql.trigger_switch', '', true);
END $$;

GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$COMPILE"(text, text, text, text, text[], jsonb, jsonb, jsonb, boolean),
  "SYS"."PLSQL$RECOMPILE"(text, text, text, boolean), "SYS"."PLSQL$RECOMPILE"(text, text, text, boolean, text),
  "SYS"."PLSQL$VALIDATE"(text, text),
  "SYS"."PLSQL$VALIDATE_KEPT"(text, text), "SYS"."PLSQL$CHECK_BLOCK"(text, text, text),
  "SYS"."PLSQL$DROP"(text, text, text), "SYS"."PLSQL$ENABLE_TRIGGER"(text, text, boolean) TO PUBLIC;

-- A trigger that went into the recycle bin with its table under a BIN$
-- name: its unit and its functions take that name, so the original name is
-- free for a new trigger and FLASHBACK brings back one that still works.
-- Only a rename the server catalog shows is followed.
CREATE OR REPLACE FUNCTION "SYS".plsql$rename_trigger(p_owner text, p_old text, p_new text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  u "SYS".plsql_units;
  f record;
  old_prefix text;
  new_prefix text;
BEGIN
  SELECT * INTO u FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
  -- (The trigger may be on another user's table.)
  IF NOT FOUND OR NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgname = p_new AND g.tgfoid = ANY (u.routines)) THEN
    RETURN;
  END IF;
  FOR f IN SELECT p.oid, p.proname FROM pg_proc p
            WHERE p.oid = ANY (u.routines) AND left(p.proname, length(p_old) + 1) = p_old || '$' LOOP
    EXECUTE format('ALTER ROUTINE %s RENAME TO %I', f.oid::regprocedure,
                   p_new || substr(f.proname, length(p_old) + 1));
  END LOOP;
  -- Routines that call others of the unit by name (a compound trigger's
  -- state) call them under the new name: the trigger still fires after
  -- FLASHBACK, before anything compiles it again.
  old_prefix := left(format('%I.%I', p_owner, p_old || '$'), -1);
  new_prefix := left(format('%I.%I', p_owner, p_new || '$'), -1);
  FOR f IN SELECT p.oid FROM pg_proc p WHERE p.oid = ANY (u.routines) AND strpos(p.prosrc, old_prefix) > 0 LOOP
    EXECUTE replace(pg_get_functiondef(f.oid), old_prefix, new_prefix);
  END LOOP;
  -- What a later compile runs makes the trigger and its functions under
  -- the new name, not new ones beside them under the old.
  SELECT coalesce(array_agg(CASE WHEN d LIKE 'ALTER TABLE % DISABLE TRIGGER %' AND right(d, length(q_old)) = q_old
                        THEN left(d, length(d) - length(q_old)) || q_new
                        ELSE replace(replace(d, 'TRIGGER ' || q_old || ' ', 'TRIGGER ' || q_new || ' '),
                                     q_owner || '.' || left(q_old, -1) || '$', q_owner || '.' || left(q_new, -1) || '$') END
                   ORDER BY n), '{}')
    INTO u.ddl
    FROM unnest(u.ddl) WITH ORDINALITY AS x(d, n),
         LATERAL (SELECT '"' || replace(p_old, '"', '""') || '"' AS q_old, '"' || replace(p_new, '"', '""') || '"' AS q_new,
                         '"' || replace(p_owner, '"', '""') || '"' AS q_owner) q;
  -- The triggers that follow it name it as it was made (FOLLOWS in their
  -- source): their compile finds it by that name (trigger_ordering.sql).
  u.settings := jsonb_build_object('original_name', p_old) || coalesce(u.settings, '{}');
  INSERT INTO "SYS".plsql_units
    SELECT (jsonb_populate_record(NULL::"SYS".plsql_units, to_jsonb(u) || jsonb_build_object('name', p_new))).*;
  UPDATE "SYS".plsql_source SET name = p_new WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
  UPDATE "SYS".plsql_errors SET name = p_new WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
  UPDATE "SYS".plsql_arguments SET name = p_new WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
  UPDATE "SYS".plsql_dependencies SET name = p_new WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
  DELETE FROM "SYS".plsql_units WHERE (owner, name, type) = (p_owner, p_old, 'TRIGGER');
END $$;

-- Invalidation on DDL: units that use an altered or dropped table, view,
-- sequence or type. Runs for every login, so it writes through SYS's rights.
CREATE OR REPLACE FUNCTION "SYS".plsql$on_ddl() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  refs jsonb;
  gone record;
BEGIN
  IF TG_EVENT = 'sql_drop' THEN
    -- A dropped user takes its units along.
    DELETE FROM "SYS".plsql_units u USING pg_event_trigger_dropped_objects() d
     WHERE d.object_type = 'schema' AND u.owner = d.object_name;
    -- A table dropped for good takes its triggers along: their units and
    -- the functions behind them, so the names are free again. (A trigger's
    -- address is schema, table, trigger; one of another user's on the table
    -- is known by its dependency on it and by firing nowhere any more.) The
    -- copies of a partitioned table's trigger on its partitions go along
    -- with the trigger, or with a partition, while the trigger stays: only
    -- a trigger whose table went with it, and of which no copy is left,
    -- counts.
    FOR gone IN SELECT u.owner, u.name, u.routines FROM "SYS".plsql_units u
                  JOIN pg_event_trigger_dropped_objects() d
                    ON d.object_type = 'trigger' AND NOT d.original AND u.type = 'TRIGGER'
                   AND u.name = d.address_names[3]
                   AND EXISTS (SELECT FROM pg_event_trigger_dropped_objects() t
                                WHERE t.object_type = 'table' AND t.address_names = d.address_names[1:2])
                   AND NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgname = u.name AND g.tgfoid = ANY (u.routines))
                   AND (u.owner = d.address_names[1]
                        OR (EXISTS (SELECT FROM "SYS".plsql_dependencies x
                                     WHERE (x.owner, x.name, x.type) = (u.owner, u.name, u.type)
                                       AND x.referenced_owner = d.address_names[1]
                                       AND x.referenced_name = d.address_names[2])
                            AND NOT EXISTS (SELECT FROM pg_trigger g WHERE g.tgfoid = ANY (u.routines)))) LOOP
      PERFORM "SYS".plsql$drop_routines(gone.routines);
      DELETE FROM "SYS".plsql_units WHERE (owner, name, type) = (gone.owner, gone.name, 'TRIGGER');
    END LOOP;
    SELECT jsonb_agg(jsonb_build_object('oid', d.objid)) INTO refs FROM pg_event_trigger_dropped_objects() d
     WHERE d.object_type IN ('table', 'view', 'materialized view', 'sequence', 'type', 'foreign table');
  ELSIF coalesce(current_setting('vz_plsql.trigger_switch', true), '') = '' THEN
    SELECT jsonb_agg(jsonb_build_object('oid', c.objid)) INTO refs FROM pg_event_trigger_ddl_commands() c
     WHERE c.object_type IN ('table', 'view', 'materialized view', 'type', 'sequence', 'table column', 'foreign table')
       AND (c.command_tag NOT LIKE 'CREATE %' OR c.command_tag = 'CREATE VIEW');
  END IF;
  IF refs IS NOT NULL THEN
    PERFORM "SYS".plsql$invalidate(refs);
  END IF;
END $$;
REVOKE EXECUTE ON FUNCTION "SYS".plsql$invalidate(jsonb), "SYS".plsql$on_ddl() FROM PUBLIC;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_plsql_invalidate;
CREATE EVENT TRIGGER sandbox_plsql_invalidate ON ddl_command_end
  WHEN TAG IN ('ALTER TABLE', 'ALTER VIEW', 'CREATE VIEW', 'ALTER TYPE', 'ALTER SEQUENCE', 'ALTER MATERIALIZED VIEW')
  EXECUTE FUNCTION "SYS".plsql$on_ddl();
DROP EVENT TRIGGER IF EXISTS sandbox_plsql_drop;
CREATE EVENT TRIGGER sandbox_plsql_drop ON sql_drop EXECUTE FUNCTION "SYS".plsql$on_ddl();
SET ROLE "SYS";

-- The catalog views. A unit is seen by its owner, a DBA and whoever may
-- execute it.
CREATE OR REPLACE VIEW "SYS"."PLSQL_UNITS$" AS
  SELECT u.*, s.nsp,
         u.owner = current_user OR "SYS".is_dba()
         OR EXISTS (SELECT FROM pg_proc p WHERE p.oid = ANY (u.routines) AND has_function_privilege(p.oid, 'EXECUTE'))
           AS visible
    FROM "SYS".plsql_units u JOIN "SYS"."ORA_SCHEMAS$" s ON s.owner = u.owner;

CREATE OR REPLACE VIEW "SYS"."ORA_CODE_OBJECTS$" AS
  SELECT u.owner::varchar(128) AS owner, u.name::varchar(128) AS name, NULL::varchar(128) AS subobject,
         u.object_id::numeric AS object_id, NULL::numeric AS data_object_id, u.type::varchar(23) AS object_type,
         u.created::timestamp(0)::oracle.date AS created, u.last_ddl_time::timestamp(0)::oracle.date AS last_ddl_time,
         -- the same whole second as LAST_DDL_TIME
         to_char(u.last_ddl_time::timestamp(0), 'YYYY-MM-DD:HH24:MI:SS')::varchar(19) AS timestamp, u.status::varchar(7) AS status,
         'N'::varchar(1) AS temporary, 'N'::varchar(1) AS generated, 'N'::varchar(1) AS secondary,
         CASE WHEN u.type IN ('PACKAGE BODY', 'TYPE BODY') THEN 2 WHEN u.type = 'TRIGGER' THEN 3 ELSE 1 END::numeric AS namespace,
         NULL::varchar(30) AS edition_name, u.owner AS owner$, u.visible AS visible$
    FROM "SYS"."PLSQL_UNITS$" u
  UNION ALL
  SELECT c.* FROM "SYS"."ORA_SERVER_CODE$" c
   WHERE NOT EXISTS (SELECT FROM "SYS".plsql_units u
                      WHERE c.object_id::bigint::oid = ANY (u.routines) OR c.object_id::bigint::oid = ANY (u.types));

-- Object privileges as granted: one row for a grant on a unit, not one for
-- each of the routines it is made of, and one for a grant on a type, which
-- its constructors and its use (the server's USAGE) carry together.
CREATE OR REPLACE VIEW "SYS"."ORA_TAB_PRIVS$" AS
  SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE ge.rolname END::varchar(128) AS grantee,
         o.owner::varchar(128) AS owner, o.name::varchar(128) AS table_name,
         gr.rolname::varchar(128) AS grantor,
         CASE WHEN o.is_type THEN 'EXECUTE' ELSE a.privilege_type END::varchar(40) AS privilege,
         CASE WHEN a.is_grantable THEN 'YES' ELSE 'NO' END::varchar(3) AS grantable
    FROM (SELECT r.owner, r.name, c.relacl AS acl, false AS is_type, r.object_type = 'SYNONYM' AS is_synonym
            FROM "SYS"."ORA_RELATIONS$" r JOIN pg_class c ON c.oid = r.oid
           WHERE c.relacl IS NOT NULL AND r.relkind <> 'i'
          UNION ALL
          SELECT s.owner, coalesce((SELECT u.name FROM "SYS".plsql_units u
                                     WHERE u.owner = s.owner AND p.oid = ANY (u.routines) LIMIT 1), p.proname),
                 p.proacl, false, false
            FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
           WHERE p.proacl IS NOT NULL AND s.owner <> 'SYS'
             -- the personality's own routines (a synonym's) are no objects
             AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
             -- a type's constructor: the type's grant, below
             AND NOT EXISTS (SELECT FROM pg_type y WHERE y.oid = p.prorettype AND y.typname = p.proname
                               AND y.typnamespace = p.pronamespace)
          UNION ALL
          SELECT s.owner, coalesce((SELECT u.name FROM "SYS".plsql_units u
                                     WHERE u.owner = s.owner AND t.oid = ANY (u.types) LIMIT 1), t.typname),
                 t.typacl, true, false
            FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
           WHERE t.typacl IS NOT NULL AND s.owner <> 'SYS' AND "SYS".ora_user_type_kind(t.oid) IS NOT NULL) o
    CROSS JOIN LATERAL aclexplode(o.acl) a
    LEFT JOIN pg_roles ge ON ge.oid = a.grantee
    JOIN pg_roles gr ON gr.oid = a.grantor
   WHERE (a.privilege_type IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'REFERENCES', 'EXECUTE')
          OR (o.is_type AND a.privilege_type = 'USAGE'))
     AND (a.grantee = 0 OR ge.rolname <> o.owner)
     -- what an ANY privilege reaches (any_object_rights.sql) is no grant of the owner's
     AND NOT coalesce(starts_with(ge.rolname, 'SYS$'), false)
     -- nor is PUBLIC's way through a synonym's view to its table, which
     -- checks the caller's own rights there (synonym_view)
     AND NOT (o.is_synonym AND a.grantee = 0)
  UNION ALL
  -- ALTER and INDEX, which the sandbox keeps itself.
  SELECT p.grantee::varchar(128), r.owner::varchar(128), r.name::varchar(128), p.grantor::varchar(128),
         p.privilege::varchar(40), CASE WHEN p.grantable THEN 'YES' ELSE 'NO' END::varchar(3)
    FROM "SYS".sandbox_object_privs p JOIN "SYS"."ORA_RELATIONS$" r ON r.oid = p.obj
  UNION ALL
  -- Directories' and queues' (named_object_grants.sql).
  SELECT n.grantee::varchar(128), n.owner::varchar(128), n.table_name::varchar(128), n.grantor::varchar(128),
         n.privilege::varchar(40), n.grantable::varchar(3)
    FROM "SYS".named_privileges() n;

-- Units line by line as written; routines made without a unit show their
-- server source.
CREATE OR REPLACE VIEW "SYS"."SOURCE$" AS
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "NAME", u.type::varchar(12) AS "TYPE",
         l.line::numeric AS "LINE", (l.text || chr(10))::varchar(4000) AS "TEXT",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u
    JOIN "SYS".plsql_source l ON (l.owner, l.name, l.type) = (u.owner, u.name, u.type)
  UNION ALL
  SELECT s.owner::varchar(128), p.proname::varchar(128),
         CASE WHEN p.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END::varchar(12),
         l.n::numeric, (l.line || chr(10))::varchar(4000),
         s.owner, s.owner = current_user OR has_function_privilege(p.oid, 'EXECUTE')
    FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
    CROSS JOIN LATERAL regexp_split_to_table(p.prosrc, E'\n') WITH ORDINALITY AS l(line, n)
   WHERE s.owner <> 'SYS' AND p.prokind IN ('f', 'p')
     AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
     AND NOT EXISTS (SELECT FROM "SYS".plsql_units u WHERE p.oid = ANY (u.routines))
     -- a type's constructor is part of the type
     AND NOT EXISTS (SELECT FROM pg_type y WHERE y.oid = p.prorettype AND y.typname = p.proname
                       AND y.typnamespace = p.pronamespace)
  UNION ALL
  -- object and collection types without methods, as written (type_source.sql)
  SELECT s.owner::varchar(128), y.typname::varchar(128), 'TYPE'::varchar(12), l.n::numeric,
         (l.line || chr(10))::varchar(4000), s.owner, s.owner = current_user OR "SYS".is_dba()
    FROM "SYS".sandbox_type_source ts JOIN pg_type y ON y.oid = ts.obj
    JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = y.typnamespace
    CROSS JOIN LATERAL regexp_split_to_table(ts.source, E'\n') WITH ORDINALITY AS l(line, n)
   WHERE NOT EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name, u.type) = (s.owner, y.typname, 'TYPE'));

CREATE OR REPLACE VIEW "SYS"."ERRORS$" AS
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "NAME", u.type::varchar(12) AS "TYPE",
         e.sequence::numeric AS "SEQUENCE", e.line::numeric AS "LINE", e.position::numeric AS "POSITION",
         e.text::varchar(4000) AS "TEXT", e.attribute::varchar(9) AS "ATTRIBUTE",
         e.message_number::numeric AS "MESSAGE_NUMBER",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u
    JOIN "SYS".plsql_errors e ON (e.owner, e.name, e.type) = (u.owner, u.name, u.type);

CREATE OR REPLACE VIEW "SYS"."ARGUMENTS$" AS
  SELECT u.owner::varchar(128) AS "OWNER", a.object_name::varchar(128) AS "OBJECT_NAME",
         a.package_name::varchar(128) AS "PACKAGE_NAME", u.object_id::numeric AS "OBJECT_ID",
         a.overload::varchar(40) AS "OVERLOAD", a.subprogram_id::numeric AS "SUBPROGRAM_ID",
         a.argument_name::varchar(128) AS "ARGUMENT_NAME", a.position::numeric AS "POSITION",
         a.sequence::numeric AS "SEQUENCE", a.data_level::numeric AS "DATA_LEVEL",
         a.data_type::varchar(30) AS "DATA_TYPE", a.defaulted::varchar(1) AS "DEFAULTED",
         NULL::text AS "DEFAULT_VALUE", NULL::numeric AS "DEFAULT_LENGTH", a.in_out::varchar(9) AS "IN_OUT",
         NULL::numeric AS "DATA_LENGTH", NULL::numeric AS "DATA_PRECISION", NULL::numeric AS "DATA_SCALE",
         CASE WHEN a.data_type IN ('NUMBER', 'FLOAT', 'BINARY_INTEGER', 'PLS_INTEGER') THEN 10 END::numeric AS "RADIX",
         CASE WHEN a.data_type IN ('VARCHAR2', 'CHAR', 'CLOB', 'LONG') THEN 'CHAR_CS' END::varchar(44) AS "CHARACTER_SET_NAME",
         CASE WHEN a.type_name IS NOT NULL THEN coalesce(a.type_owner, u.owner) END::varchar(128) AS "TYPE_OWNER",
         a.type_name::varchar(128) AS "TYPE_NAME", a.type_subname::varchar(128) AS "TYPE_SUBNAME",
         NULL::varchar(128) AS "TYPE_LINK", a.pls_type::varchar(128) AS "PLS_TYPE",
         0::numeric AS "CHAR_LENGTH", CASE WHEN a.data_type IN ('VARCHAR2', 'CHAR') THEN 'B' ELSE '0' END::varchar(1) AS "CHAR_USED",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u
    JOIN "SYS".plsql_arguments a ON (a.owner, a.name, a.type) = (u.owner, u.name, u.type)
   WHERE a.sequence <> 0;

-- Whether a unit's text declares function `member` with `word`
-- (PIPELINED, DETERMINISTIC, PARALLEL_ENABLE, RESULT_CACHE) in its heading.
CREATE OR REPLACE FUNCTION "SYS".plsql$declared(source text, member text, word text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT source ~* ('\mFUNCTION\s+("?[A-Za-z0-9_$#]+"?\s*\.\s*)?"?' || regexp_replace(member, '([^A-Za-z0-9_])', '\\\1', 'g')
                    || '"?(\s|\()[^;]*?\m' || word || '\M')
$$;

-- Whether a unit's text declares function `member` PIPELINED (between its
-- name and the IS, AS or ";" that ends its heading).
CREATE OR REPLACE FUNCTION "SYS".plsql$pipelined(source text, member text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT "SYS".plsql$declared(source, member, 'PIPELINED')
$$;

-- Whether a unit runs with its caller's rights: AUTHID CURRENT_USER in the
-- heading, before the IS or AS that begins its body.
CREATE OR REPLACE FUNCTION "SYS".plsql$invoker_rights(source text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(substring(source FROM '(?i)^(.*?)\m(IS|AS)\M'), source) ~* '\mAUTHID\s+CURRENT_USER\M'
$$;

-- One row per subprogram as the arguments list them, and for a package or
-- type one for the unit itself.
DROP VIEW IF EXISTS "SYS"."PROCEDURES$" CASCADE;
-- A UNION keeps a column's declared length only where every branch declares
-- the same one: the outer casts keep them for clients.
CREATE VIEW "SYS"."PROCEDURES$" AS
  SELECT p."OWNER"::varchar(128) AS "OWNER", p."OBJECT_NAME"::varchar(128) AS "OBJECT_NAME",
         p."PROCEDURE_NAME"::varchar(128) AS "PROCEDURE_NAME", p."OBJECT_ID", p."SUBPROGRAM_ID",
         p."OVERLOAD"::varchar(40) AS "OVERLOAD", p."OBJECT_TYPE"::varchar(13) AS "OBJECT_TYPE",
         p."AGGREGATE"::varchar(3) AS "AGGREGATE", p."PIPELINED"::varchar(3) AS "PIPELINED",
         p."IMPLTYPEOWNER"::varchar(128) AS "IMPLTYPEOWNER", p."IMPLTYPENAME"::varchar(128) AS "IMPLTYPENAME",
         p."PARALLEL"::varchar(3) AS "PARALLEL", p."INTERFACE"::varchar(3) AS "INTERFACE",
         p."DETERMINISTIC"::varchar(3) AS "DETERMINISTIC", p."AUTHID"::varchar(12) AS "AUTHID",
         p."RESULT_CACHE"::varchar(3) AS "RESULT_CACHE", p."OWNER$", p."VISIBLE$"
    FROM (
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "OBJECT_NAME",
         CASE WHEN u.type IN ('PACKAGE', 'TYPE') THEN p.object_name END::varchar(128) AS "PROCEDURE_NAME",
         u.object_id::numeric AS "OBJECT_ID", CASE WHEN u.type IN ('PACKAGE', 'TYPE') THEN p.subprogram_id ELSE 1 END::numeric AS "SUBPROGRAM_ID",
         p.overload::varchar(40) AS "OVERLOAD", u.type::varchar(13) AS "OBJECT_TYPE",
         'NO'::varchar(3) AS "AGGREGATE",
         CASE WHEN u.type IN ('FUNCTION', 'PACKAGE') AND
                   "SYS".plsql$pipelined(u.source, CASE WHEN u.type = 'PACKAGE' THEN p.object_name ELSE u.name END)
              THEN 'YES' ELSE 'NO' END::varchar(3) AS "PIPELINED",
         NULL::varchar(128) AS "IMPLTYPEOWNER", NULL::varchar(128) AS "IMPLTYPENAME",
         CASE WHEN u.type IN ('FUNCTION', 'PACKAGE') AND
                   "SYS".plsql$declared(u.source, CASE WHEN u.type = 'PACKAGE' THEN p.object_name ELSE u.name END,
                                        'PARALLEL_ENABLE')
              THEN 'YES' ELSE 'NO' END::varchar(3) AS "PARALLEL",
         'NO'::varchar(3) AS "INTERFACE",
         CASE WHEN u.type IN ('FUNCTION', 'PACKAGE') AND
                   "SYS".plsql$declared(u.source, CASE WHEN u.type = 'PACKAGE' THEN p.object_name ELSE u.name END,
                                        'DETERMINISTIC')
              THEN 'YES' ELSE 'NO' END::varchar(3) AS "DETERMINISTIC",
         CASE WHEN "SYS".plsql$invoker_rights(u.source) THEN 'CURRENT_USER' ELSE 'DEFINER' END::varchar(12) AS "AUTHID",
         CASE WHEN u.type IN ('FUNCTION', 'PACKAGE') AND
                   "SYS".plsql$declared(u.source, CASE WHEN u.type = 'PACKAGE' THEN p.object_name ELSE u.name END,
                                        'RESULT_CACHE')
              THEN 'YES' ELSE 'NO' END::varchar(3) AS "RESULT_CACHE",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u
    JOIN (SELECT DISTINCT a.owner, a.name, a.type, a.object_name, a.subprogram_id, a.overload
            FROM "SYS".plsql_arguments a) p ON (p.owner, p.name, p.type) = (u.owner, u.name, u.type)
   WHERE u.type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE')
  UNION ALL
  SELECT u.owner, u.name, NULL, u.object_id, 0, NULL, u.type, 'NO', 'NO', NULL, NULL, 'NO', 'NO', 'NO',
         CASE WHEN "SYS".plsql$invoker_rights(u.source) THEN 'CURRENT_USER' ELSE 'DEFINER' END, 'NO', u.owner,
         u.visible
    FROM "SYS"."PLSQL_UNITS$" u WHERE u.type IN ('PACKAGE', 'TYPE', 'TRIGGER')
  UNION ALL
  -- A standalone routine without arguments still has its row.
  SELECT u.owner, u.name, NULL, u.object_id, 1, NULL, u.type, 'NO', 'NO', NULL, NULL,
         CASE WHEN u.type = 'FUNCTION' AND "SYS".plsql$declared(u.source, u.name, 'PARALLEL_ENABLE') THEN 'YES' ELSE 'NO' END,
         'NO', CASE WHEN u.type = 'FUNCTION' AND "SYS".plsql$declared(u.source, u.name, 'DETERMINISTIC') THEN 'YES' ELSE 'NO' END,
         CASE WHEN "SYS".plsql$invoker_rights(u.source) THEN 'CURRENT_USER' ELSE 'DEFINER' END,
         CASE WHEN u.type = 'FUNCTION' AND "SYS".plsql$declared(u.source, u.name, 'RESULT_CACHE') THEN 'YES' ELSE 'NO' END,
         u.owner, u.visible
    FROM "SYS"."PLSQL_UNITS$" u
   WHERE u.type IN ('PROCEDURE', 'FUNCTION')
     AND NOT EXISTS (SELECT FROM "SYS".plsql_arguments a WHERE (a.owner, a.name, a.type) = (u.owner, u.name, u.type))) p;

CREATE OR REPLACE VIEW "SYS"."PLSQL_OBJECT_SETTINGS$" AS
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "NAME", u.type::varchar(12) AS "TYPE",
         coalesce((u.settings->>'plsql_optimize_level')::numeric, 2) AS "PLSQL_OPTIMIZE_LEVEL",
         coalesce(u.settings->>'plsql_code_type', 'INTERPRETED')::varchar(4000) AS "PLSQL_CODE_TYPE",
         CASE WHEN coalesce((u.settings->>'plsql_debug')::boolean, false) THEN 'TRUE' ELSE 'FALSE' END::varchar(4000) AS "PLSQL_DEBUG",
         coalesce(u.settings->>'plsql_warnings', 'DISABLE:ALL')::varchar(4000) AS "PLSQL_WARNINGS",
         coalesce(u.settings->>'nls_length_semantics', 'BYTE')::varchar(4000) AS "NLS_LENGTH_SEMANTICS",
         (u.settings->>'plsql_ccflags')::varchar(4000) AS "PLSQL_CCFLAGS",
         'IDENTIFIERS:NONE'::varchar(4000) AS "PLSCOPE_SETTINGS",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u;

-- What a reference to a routine means to Oracle: the user's unit (or a
-- routine made without one); for a routine that stands for a synonym of a
-- unit, the synonym and the unit; for one that hands a call on to another
-- schema's unit ("PUBLIC"."OWNER.NAME"), that unit.
CREATE OR REPLACE VIEW "SYS"."ORA_ROUTINE_OBJECTS$" AS
  SELECT p.oid AS routine, s.owner, coalesce(u.name, p.proname::text) AS name,
         coalesce(CASE u.type WHEN 'PACKAGE BODY' THEN 'PACKAGE' ELSE u.type END,
                  CASE WHEN p.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END) AS type
    FROM pg_proc p JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = p.pronamespace
    LEFT JOIN "SYS".plsql_units u ON p.oid = ANY (u.routines)
   WHERE s.owner <> 'SYS' AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
  UNION ALL
  SELECT r.oid, y.owner, y.synonym_name, 'SYNONYM'
    FROM "SYS".sandbox_synonyms y CROSS JOIN LATERAL unnest(y.routines) AS r(oid)
  UNION ALL
  SELECT r.oid, y.table_owner, y.table_name, CASE WHEN u.type = 'PACKAGE BODY' THEN 'PACKAGE' ELSE u.type END
    FROM "SYS".sandbox_synonyms y CROSS JOIN LATERAL unnest(y.routines) AS r(oid)
    JOIN LATERAL (SELECT u.type FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (y.table_owner, y.table_name)
                   ORDER BY u.type LIMIT 1) u ON true
  UNION ALL
  SELECT p.oid, u.owner, u.name, CASE WHEN u.type = 'PACKAGE BODY' THEN 'PACKAGE' ELSE u.type END
    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace AND n.nspname = 'PUBLIC'
    JOIN "SYS".plsql_units u ON u.owner = split_part(p.proname, '.', 1)
     AND u.name = substr(p.proname, length(u.owner) + 2) AND u.type IN ('PROCEDURE', 'FUNCTION')
   WHERE p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
     AND NOT EXISTS (SELECT FROM "SYS".sandbox_synonyms y WHERE p.oid = ANY (y.routines));

-- Dependencies: units as compiled, views on what their query reads (tables,
-- views, sequences, routines), synonyms on their target, tables on the
-- object types of their columns.
CREATE OR REPLACE VIEW "SYS"."DEPENDENCIES$" AS
  -- (The outer casts keep the declared lengths, as for PROCEDURES$.)
  SELECT d."OWNER"::varchar(128) AS "OWNER", d."NAME"::varchar(128) AS "NAME", d."TYPE"::varchar(18) AS "TYPE",
         d."REFERENCED_OWNER"::varchar(128) AS "REFERENCED_OWNER", d."REFERENCED_NAME"::varchar(128) AS "REFERENCED_NAME",
         d."REFERENCED_TYPE"::varchar(18) AS "REFERENCED_TYPE",
         d."REFERENCED_LINK_NAME"::varchar(128) AS "REFERENCED_LINK_NAME",
         d."DEPENDENCY_TYPE"::varchar(4) AS "DEPENDENCY_TYPE", d."OWNER$", d."VISIBLE$"
    FROM (
  SELECT u.owner::varchar(128) AS "OWNER", u.name::varchar(128) AS "NAME", u.type::varchar(18) AS "TYPE",
         d.referenced_owner::varchar(128) AS "REFERENCED_OWNER", d.referenced_name::varchar(128) AS "REFERENCED_NAME",
         d.referenced_type::varchar(18) AS "REFERENCED_TYPE", NULL::varchar(128) AS "REFERENCED_LINK_NAME",
         'HARD'::varchar(4) AS "DEPENDENCY_TYPE",
         u.owner AS "OWNER$", u.visible AS "VISIBLE$"
    FROM "SYS"."PLSQL_UNITS$" u
    JOIN "SYS".plsql_dependencies d ON (d.owner, d.name, d.type) = (u.owner, u.name, u.type)
   -- A table or view the unit reaches only through a view it reads is the
   -- view's, not the unit's (kept, for invalidation, but not shown).
   WHERE d.referenced_type NOT IN ('TABLE', 'VIEW')
      OR u.source ~* ('(^|[^A-Za-z0-9_$#])"?' || regexp_replace(d.referenced_name, '([^A-Za-z0-9_])', '\\\1', 'g')
                      || '"?($|[^A-Za-z0-9_$#])')
  UNION ALL
  SELECT DISTINCT v.owner, v.name, v.object_type, r.owner, r.name, r.object_type, NULL, 'HARD', v.owner, v.visible
    FROM pg_depend dp JOIN pg_rewrite w ON dp.classid = 'pg_rewrite'::regclass AND dp.objid = w.oid
    JOIN "SYS"."ORA_RELATIONS$" v ON v.oid = w.ev_class
    JOIN "SYS"."ORA_RELATIONS$" r ON dp.refclassid = 'pg_class'::regclass AND r.oid = dp.refobjid AND r.oid <> v.oid
  UNION ALL
  SELECT DISTINCT v.owner, v.name, v.object_type, o.owner, o.name, o.type, NULL, 'HARD', v.owner, v.visible
    FROM pg_depend dp JOIN pg_rewrite w ON dp.classid = 'pg_rewrite'::regclass AND dp.objid = w.oid
    JOIN "SYS"."ORA_RELATIONS$" v ON v.oid = w.ev_class
    JOIN "SYS"."ORA_ROUTINE_OBJECTS$" o ON dp.refclassid = 'pg_proc'::regclass AND o.routine = dp.refobjid
  UNION ALL
  -- A synonym that is no view of the user's (of a unit, a public one) on
  -- what it stands for.
  SELECT y.owner, y.synonym_name, 'SYNONYM', y.table_owner, y.table_name,
         coalesce((SELECT r.object_type FROM "SYS"."ORA_RELATIONS$" r
                    WHERE r.owner_name = y.table_owner AND r.rel_name = y.table_name),
                  (SELECT CASE WHEN u.type = 'PACKAGE BODY' THEN 'PACKAGE' ELSE u.type END FROM "SYS".plsql_units u
                    WHERE (u.owner, u.name) = (y.table_owner, y.table_name) ORDER BY u.type LIMIT 1)),
         NULL, 'HARD', y.owner, y.owner IN (current_user, 'PUBLIC') OR (SELECT "SYS".is_dba())
    FROM "SYS".sandbox_synonyms y
   WHERE (y.owner = 'PUBLIC' OR to_regclass(format('%I.%I', y.owner, y.synonym_name)) IS NULL)
     AND (to_regclass(format('%I.%I', y.table_owner, y.table_name)) IS NOT NULL
          OR EXISTS (SELECT FROM "SYS".plsql_units u WHERE (u.owner, u.name) = (y.table_owner, y.table_name)))
  UNION ALL
  SELECT DISTINCT r.owner, r.name, r.object_type, s.owner, t.typname, 'TYPE', NULL, 'HARD', r.owner, r.visible
    FROM "SYS"."ORA_RELATIONS$" r JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped
    JOIN pg_type t ON t.oid = a.atttypid JOIN pg_class c ON c.oid = t.typrelid AND c.relkind = 'c'
    JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
   WHERE r.object_type = 'TABLE') d;

DO $$
DECLARE
  base text;
BEGIN
  FOREACH base IN ARRAY ARRAY['ARGUMENTS', 'PROCEDURES', 'PLSQL_OBJECT_SETTINGS', 'DEPENDENCIES'] LOOP
    PERFORM "SYS".ora_publish_views(base, 'OWNER');
  END LOOP;
END $$;

-- Object numbers of what depends on what, as far as both have numbers; a
-- table with a foreign key depends on the table its key references.
CREATE OR REPLACE VIEW "SYS"."PUBLIC_DEPENDENCY" AS
  SELECT o."OBJECT_ID", r."OBJECT_ID" AS "REFERENCED_OBJECT_ID"
    FROM "SYS"."ALL_DEPENDENCIES" d
    JOIN "SYS"."ALL_OBJECTS" o ON (o."OWNER", o."OBJECT_NAME", o."OBJECT_TYPE") = (d."OWNER", d."NAME", d."TYPE")
    JOIN "SYS"."ALL_OBJECTS" r ON (r."OWNER", r."OBJECT_NAME", r."OBJECT_TYPE")
                                = (d."REFERENCED_OWNER", d."REFERENCED_NAME", d."REFERENCED_TYPE")
  UNION
  SELECT ch.oid::bigint::numeric, pa.oid::bigint::numeric
    FROM pg_constraint k
    JOIN "SYS"."ORA_RELATIONS$" ch ON ch.oid = k.conrelid
    JOIN "SYS"."ORA_RELATIONS$" pa ON pa.oid = k.confrelid
   WHERE k.contype = 'f' AND k.conrelid <> k.confrelid;
GRANT SELECT ON "SYS"."PUBLIC_DEPENDENCY" TO PUBLIC;
RESET ROLE;

-- The loopback connection that keeps what a failing call's recompile found
-- (PLSQL$VALIDATE_KEPT). dblink lives in a schema no login may use; the
-- writer is the bootstrap superuser's, which the server's private socket
-- lets in without a password, and writes only units of schemas the login
-- may compile in.
CREATE SCHEMA IF NOT EXISTS vz_loopback;
REVOKE ALL ON SCHEMA vz_loopback FROM PUBLIC;
DO $$
BEGIN
  CREATE EXTENSION IF NOT EXISTS dblink SCHEMA vz_loopback;
EXCEPTION WHEN OTHERS THEN
  -- A server without dblink still takes the personality; such errors are
  -- then only kept until the failing call rolls back.
  RAISE NOTICE 'dblink is not available: %', SQLERRM;
END $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$keep_states(p_states jsonb) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF coalesce(jsonb_array_length(p_states), 0) = 0
     OR EXISTS (SELECT FROM jsonb_array_elements(p_states) x WHERE NOT "SYS".plsql$may_create(x->>'owner')) THEN
    RETURN;
  END IF;
  PERFORM vz_loopback.dblink_exec(
    format('host=%s port=%s dbname=%s user=%s application_name=vz_plsql_keep',
           split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
           current_database(), current_user),
    -- A row the caller still holds (changed earlier in its transaction)
    -- is not waited for.
    format('SET lock_timeout = %L; CALL "SYS".plsql$apply_states(%L::jsonb)', '2s', p_states));
EXCEPTION WHEN OTHERS THEN
  -- A server without the loopback (installed elsewhere) keeps nothing.
  NULL;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$keep_states(jsonb) TO PUBLIC;
