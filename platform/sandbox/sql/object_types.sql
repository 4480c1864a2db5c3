-- Oracle object and collection types over PostgreSQL's own: an object type
-- is a composite type, a nested table type a domain over an array of its
-- element type, a VARRAY the same with a CHECK named VARRAY_LIMIT on the
-- array's length. The statements that make and drop them are rewritten by
-- the translator; the catalog views below describe them as Oracle does.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Kinds of user types: 'O' object, 'T' nested table, 'V' VARRAY; NULL for
-- anything else.
CREATE OR REPLACE FUNCTION "SYS".ora_user_type_kind(t oid) RETURNS char
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN y.typtype = 'c' AND EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = y.typrelid AND c.relkind = 'c') THEN 'O'
    WHEN y.typtype = 'd' AND b.typcategory = 'A' THEN
      CASE WHEN EXISTS (SELECT 1 FROM pg_constraint k WHERE k.contypid = y.oid AND k.conname = 'VARRAY_LIMIT')
           THEN 'V' ELSE 'T' END
    END
    FROM pg_type y LEFT JOIN pg_type b ON b.oid = y.typbasetype
   WHERE y.oid = t
$$;

-- The bound of a VARRAY, from its CHECK (cardinality(VALUE) <= n).
CREATE OR REPLACE FUNCTION "SYS".ora_varray_limit(t oid) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT substring(pg_get_constraintdef(k.oid) FROM '<= *([0-9]+)')::numeric
    FROM pg_constraint k WHERE k.contypid = t AND k.conname = 'VARRAY_LIMIT'
$$;

-- The constructor Oracle gives every type: NAME(attr, ...) for an object,
-- NAME(elem, ...) and NAME() for a collection. Made with the type, dropped
-- with it.
-- Both run with the caller's search path: the current schema is theirs.
CREATE OR REPLACE FUNCTION "SYS".create_type_constructor(owner text, name text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  schema text := coalesce(owner, current_schema());
  t record;
  f record;
  args text;
  vals text;
BEGIN
  SELECT y.oid, y.typrelid, "SYS".ora_user_type_kind(y.oid) AS kind, b.typelem, y.typtypmod INTO t
    FROM pg_type y JOIN pg_namespace n ON n.oid = y.typnamespace LEFT JOIN pg_type b ON b.oid = y.typbasetype
   WHERE n.nspname = schema AND y.typname = name;
  IF t.kind = 'O' THEN
    SELECT string_agg(format('%s', format_type(a.atttypid, NULL)), ', ' ORDER BY a.attnum),
           string_agg(format('$%s', a.attnum), ', ' ORDER BY a.attnum)
      INTO args, vals
      FROM pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0 AND NOT a.attisdropped;
    EXECUTE format('CREATE FUNCTION %I.%I(%s) RETURNS %I.%I LANGUAGE sql IMMUTABLE AS %L',
                   schema, name, args, schema, name, format('SELECT ROW(%s)::%I.%I', vals, schema, name));
    -- Until a body says MAP or ORDER, its values compare only for equality.
    PERFORM "SYS".plsql$object_order(schema, name, NULL, NULL);
    -- owner.name(...) in another user's SQL, as for a function of the owner's.
    PERFORM "SYS".plsql$schema_route(schema, name);
  ELSIF t.kind IN ('T', 'V') THEN
    EXECUTE format('CREATE FUNCTION %I.%I(VARIADIC %s[]) RETURNS %I.%I LANGUAGE sql IMMUTABLE AS %L',
                   schema, name, format_type(t.typelem, NULL), schema, name,
                   format('SELECT $1::%I.%I', schema, name));
    EXECUTE format('CREATE FUNCTION %I.%I() RETURNS %I.%I LANGUAGE sql IMMUTABLE AS %L',
                   schema, name, schema, name, format('SELECT ''{}''::%I.%I', schema, name));
  END IF;
  -- Its owner's and a grantee's, and whoever holds EXECUTE ANY TYPE (SYS's
  -- few are every user's).
  FOR f IN SELECT p.oid FROM pg_proc p WHERE p.prorettype = t.oid AND p.proname = name AND schema <> 'SYS'
              AND p.pronamespace = (SELECT y.typnamespace FROM pg_type y WHERE y.oid = t.oid) LOOP
    EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO %I', f.oid::regprocedure, 'SYS$EXECUTE ANY TYPE');
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".create_type_constructor(text, text) TO PUBLIC;

-- DROP TYPE [FORCE]: the object or collection type of that name in the
-- schema (the current one when NULL); FORCE also drops what depends on it.
CREATE OR REPLACE FUNCTION "SYS".drop_oracle_type(owner text, name text, force boolean, must_exist boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  schema text := coalesce(owner, current_schema());
  kind char;
  f record;
BEGIN
  SELECT "SYS".ora_user_type_kind(t.oid) INTO kind
    FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
   WHERE n.nspname = schema AND t.typname = name;
  IF kind IS NULL THEN
    IF must_exist THEN
      PERFORM "SYS".ora_raise(4043, 'object ' || name || ' does not exist');
    END IF;
    RETURN;
  END IF;
  -- Its comparison operators are its own, not dependents.
  IF kind = 'O' THEN
    PERFORM "SYS".plsql$drop_object_order(format('%I.%I', schema, name)::regtype);
    PERFORM "SYS".plsql$schema_unroute(schema, name);
  END IF;
  IF NOT force AND EXISTS (
      SELECT 1 FROM pg_depend d JOIN pg_type t ON d.refobjid IN (t.oid, t.typarray)
        JOIN pg_namespace n ON n.oid = t.typnamespace
       WHERE n.nspname = schema AND t.typname = name AND d.deptype = 'n'
         AND d.classid <> 'pg_proc'::regclass AND d.refclassid = 'pg_type'::regclass
         AND NOT (d.classid = 'pg_type'::regclass AND d.objid = t.typarray)) THEN
    PERFORM "SYS".ora_raise(2303, 'cannot drop or replace a type with type or table dependents');
  END IF;
  FOR f IN SELECT p.oid::regprocedure AS sig FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = schema AND p.proname = name AND p.prorettype = (
              SELECT y.oid FROM pg_type y JOIN pg_namespace m ON m.oid = y.typnamespace
               WHERE m.nspname = schema AND y.typname = name) LOOP
    EXECUTE format('DROP FUNCTION %s', f.sig);
  END LOOP;
  EXECUTE format('DROP %s %I.%I%s', CASE WHEN kind = 'O' THEN 'TYPE' ELSE 'DOMAIN' END, schema, name,
                 CASE WHEN force THEN ' CASCADE' ELSE '' END);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".drop_oracle_type(text, text, boolean, boolean) TO PUBLIC;

-- The Oracle name of an attribute's or element's type, and its owner when
-- it is a user type.
CREATE OR REPLACE FUNCTION "SYS".ora_attr_type_owner(t oid) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT n.nspname::text FROM pg_type y JOIN pg_namespace n ON n.oid = y.typnamespace
   WHERE y.oid = t AND "SYS".ora_user_type_kind(t) IS NOT NULL
$$;

-- SYS's types that every user may use (sql/sys_collection_types.sql): the
-- only ones of SYS's the views show, to everyone.
CREATE OR REPLACE FUNCTION "SYS".plsql$sys_public_type(name text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT name IN ('ODCIVARCHAR2LIST', 'ODCINUMBERLIST', 'ODCIDATELIST', 'ODCIRAWLIST')
$$;

CREATE OR REPLACE VIEW "SYS"."TYPES$" AS
  SELECT s.owner::varchar(128) AS "OWNER", t.typname::varchar(128) AS "TYPE_NAME",
         NULL::bytea AS "TYPE_OID",
         CASE WHEN "SYS".ora_user_type_kind(t.oid) = 'O' THEN 'OBJECT' ELSE 'COLLECTION' END::varchar(30)
           AS "TYPECODE",
         CASE WHEN "SYS".ora_user_type_kind(t.oid) = 'O'
              THEN (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0
                       AND NOT a.attisdropped) ELSE 0 END::numeric AS "ATTRIBUTES",
         0::numeric AS "METHODS", 'NO'::varchar(3) AS "PREDEFINED", 'NO'::varchar(3) AS "INCOMPLETE",
         'YES'::varchar(3) AS "FINAL", 'YES'::varchar(3) AS "INSTANTIABLE",
         NULL::varchar(128) AS "SUPERTYPE_OWNER", NULL::varchar(128) AS "SUPERTYPE_NAME",
         CASE WHEN "SYS".ora_user_type_kind(t.oid) = 'O'
              THEN (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = t.typrelid AND a.attnum > 0
                       AND NOT a.attisdropped) END::numeric AS "LOCAL_ATTRIBUTES",
         CASE WHEN "SYS".ora_user_type_kind(t.oid) = 'O' THEN 0 END::numeric AS "LOCAL_METHODS",
         NULL::bytea AS "TYPEID",
         s.owner AS "OWNER$", s.owner = current_user OR "SYS".is_dba() OR s.owner = 'SYS' OR has_type_privilege(t.oid, 'USAGE')
           AS "VISIBLE$"
    FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
   WHERE (s.owner <> 'SYS' OR "SYS".plsql$sys_public_type(t.typname)) AND "SYS".ora_user_type_kind(t.oid) IS NOT NULL;

CREATE OR REPLACE VIEW "SYS"."TYPE_ATTRS$" AS
  SELECT s.owner::varchar(128) AS "OWNER", t.typname::varchar(128) AS "TYPE_NAME",
         a.attname::varchar(128) AS "ATTR_NAME", NULL::varchar(7) AS "ATTR_TYPE_MOD",
         "SYS".ora_attr_type_owner(a.atttypid)::varchar(128) AS "ATTR_TYPE_OWNER",
         "SYS".ora_type_name(a.atttypid, a.atttypmod)::varchar(128) AS "ATTR_TYPE_NAME",
         CASE WHEN "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR', 'RAW')
              THEN "SYS".ora_type_length(a.atttypid, a.atttypmod) END::numeric AS "LENGTH",
         "SYS".ora_type_precision(a.atttypid, a.atttypmod) AS "PRECISION",
         "SYS".ora_type_scale(a.atttypid, a.atttypmod) AS "SCALE",
         CASE WHEN "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('VARCHAR2', 'CHAR', 'CLOB')
              THEN 'CHAR_CS' WHEN "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('NVARCHAR2', 'NCHAR', 'NCLOB')
              THEN 'NCHAR_CS' END::varchar(44) AS "CHARACTER_SET_NAME",
         a.attnum::numeric AS "ATTR_NO", 'NO'::varchar(3) AS "INHERITED",
         CASE WHEN "SYS".ora_type_name(a.atttypid, a.atttypmod) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR')
              THEN 'B' END::varchar(1) AS "CHAR_USED",
         s.owner AS "OWNER$", s.owner = current_user OR "SYS".is_dba() OR has_type_privilege(t.oid, 'USAGE')
           AS "VISIBLE$"
    FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
    JOIN pg_attribute a ON a.attrelid = t.typrelid AND a.attnum > 0 AND NOT a.attisdropped
   WHERE s.owner <> 'SYS' AND "SYS".ora_user_type_kind(t.oid) = 'O';

CREATE OR REPLACE VIEW "SYS"."COLL_TYPES$" AS
  SELECT s.owner::varchar(128) AS "OWNER", t.typname::varchar(128) AS "TYPE_NAME",
         CASE WHEN "SYS".ora_user_type_kind(t.oid) = 'V' THEN 'VARYING ARRAY' ELSE 'TABLE' END::varchar(30)
           AS "COLL_TYPE",
         "SYS".ora_varray_limit(t.oid) AS "UPPER_BOUND", NULL::varchar(7) AS "ELEM_TYPE_MOD",
         "SYS".ora_attr_type_owner(b.typelem)::varchar(128) AS "ELEM_TYPE_OWNER",
         "SYS".ora_type_name(b.typelem, t.typtypmod)::varchar(128) AS "ELEM_TYPE_NAME",
         CASE WHEN "SYS".ora_type_name(b.typelem, t.typtypmod) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR', 'RAW')
              THEN "SYS".ora_type_length(b.typelem, t.typtypmod) END::numeric AS "LENGTH",
         "SYS".ora_type_precision(b.typelem, t.typtypmod) AS "PRECISION",
         "SYS".ora_type_scale(b.typelem, t.typtypmod) AS "SCALE",
         CASE WHEN "SYS".ora_type_name(b.typelem, t.typtypmod) IN ('VARCHAR2', 'CHAR', 'CLOB')
              THEN 'CHAR_CS' END::varchar(44) AS "CHARACTER_SET_NAME",
         CASE WHEN "SYS".ora_user_type_kind(b.typelem) IS NULL THEN 'VALUE' ELSE 'DEFAULT' END::varchar(7)
           AS "ELEM_STORAGE",
         'YES'::varchar(3) AS "NULLS_STORED",
         CASE WHEN "SYS".ora_type_name(b.typelem, t.typtypmod) IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR')
              THEN 'B' END::varchar(1) AS "CHAR_USED",
         s.owner AS "OWNER$", s.owner = current_user OR "SYS".is_dba() OR s.owner = 'SYS' OR has_type_privilege(t.oid, 'USAGE')
           AS "VISIBLE$"
    FROM pg_type t JOIN "SYS"."ORA_SCHEMAS$" s ON s.nsp = t.typnamespace
    JOIN pg_type b ON b.oid = t.typbasetype
   WHERE (s.owner <> 'SYS' OR "SYS".plsql$sys_public_type(t.typname)) AND "SYS".ora_user_type_kind(t.oid) IN ('T', 'V');

SELECT "SYS".ora_publish_views('TYPES', 'OWNER');
SELECT "SYS".ora_publish_views('TYPE_ATTRS', 'OWNER');
SELECT "SYS".ora_publish_views('COLL_TYPES', 'OWNER');

-- Another user's types that a routine of a unit or block names (a
-- variable's type, a constructor's call) and the compiling user may not
-- use: Oracle knows no such type there, PLS-00201 with the declaration or
-- statement ignored. The server itself asks for the right only where a
-- routine's heading or a table names the type, not in a routine's body.
-- The routine's lines are the unit's (`p_lines`).
CREATE OR REPLACE FUNCTION "SYS".plsql$unusable_types(p_routine oid, p_lines text[]) RETURNS jsonb
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  r record;
  at record;
  call_at int;
  rows jsonb := '[]';
BEGIN
  FOR r IN SELECT DISTINCT l.n::int AS lineno, m[1] AS owner, m[2] AS name, m[3] IS NOT NULL AS is_call
             FROM pg_proc p
             CROSS JOIN LATERAL regexp_split_to_table(p.prosrc, E'\n') WITH ORDINALITY AS l(line, n)
             CROSS JOIN LATERAL regexp_matches(l.line, '"([^"]+)"\."([^"]+)"(\s*\()?', 'g') AS m
             JOIN pg_namespace ns ON ns.nspname = m[1]
             JOIN pg_type t ON t.typnamespace = ns.oid AND t.typname = m[2]
            WHERE p.oid = p_routine AND m[1] <> 'SYS' AND "SYS".ora_user_type_kind(t.oid) IS NOT NULL
              AND NOT has_type_privilege(t.oid, 'USAGE')
            ORDER BY 1 LOOP
    SELECT * INTO at FROM "SYS".plsql$locate(p_lines, r.lineno, r.name);
    -- a call: where the name is followed by its arguments
    call_at := CASE WHEN r.is_call THEN regexp_instr(upper(p_lines[r.lineno]),
                 '(^|[^A-Z0-9_$#"])"?(' || regexp_replace(upper(r.name), '([^A-Z0-9_])', '\\\1', 'g') || ')"?\s*\(',
                 1, 1, 0, '', 2) ELSE 0 END;
    IF call_at > 0 THEN
      at.line := r.lineno;
      at.pos := call_at;
    END IF;
    rows := rows || jsonb_build_array(
      jsonb_build_object('line', at.line, 'position', at.pos,
        'text', format('PLS-00201: identifier ''%s.%s'' must be declared', r.owner, r.name),
        'attribute', 'ERROR', 'message_number', 201),
      jsonb_build_object('line', at.line, 'position', "SYS".plsql$statement_start(p_lines[at.line], at.pos),
        'text', CASE WHEN r.is_call THEN 'PL/SQL: Statement ignored' ELSE 'PL/SQL: Item ignored' END,
        'attribute', 'ERROR', 'message_number', 0));
  END LOOP;
  RETURN rows;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$unusable_types(oid, text[]) TO PUBLIC;
RESET ROLE;
