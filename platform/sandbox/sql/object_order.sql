-- How object values compare, order and group: by the type's MAP member
-- function (the values it maps to), by its ORDER member function (negative,
-- zero, positive for a before, equal to, after b), and without either only
-- for equality, attribute by attribute (<, >, <=, >= and sorting fail).
-- ORDER BY, DISTINCT, GROUP BY and comparisons of such values follow MAP and
-- ORDER through the type's default B-tree operator class. Its operators live in
-- "PUBLIC", which every search path lists, its routines in "SYS".
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Drops what plsql$object_order made for the type.
CREATE OR REPLACE FUNCTION "SYS".plsql$drop_object_order(p_type oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  r record;
BEGIN
  IF NOT "SYS".plsql$may_create((SELECT n.nspname FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                                  WHERE t.oid = p_type)) THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  FOR r IN SELECT DISTINCT f.oid, n.nspname, f.opfname FROM pg_opclass c JOIN pg_opfamily f ON f.oid = c.opcfamily
             JOIN pg_namespace n ON n.oid = f.opfnamespace
            WHERE c.opcintype = p_type AND n.nspname = 'SYS' LOOP
    EXECUTE format('DROP OPERATOR FAMILY %I.%I USING btree', r.nspname, r.opfname);
  END LOOP;
  FOR r IN SELECT o.oid FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
            WHERE n.nspname = 'PUBLIC' AND o.oprleft = p_type AND o.oprright = p_type LOOP
    EXECUTE format('DROP OPERATOR %s', r.oid::regoperator);
  END LOOP;
  FOR r IN SELECT p.oid FROM pg_proc p
            WHERE p.pronamespace = '"SYS"'::regnamespace AND p.proname LIKE 'ORDER$%'
              AND p.pronargs = 2 AND p.proargtypes[0] = p_type AND p.proargtypes[1] = p_type LOOP
    EXECUTE format('DROP FUNCTION %s', r.oid::regprocedure);
  END LOOP;
END $$;

-- p_kind 'MAP' or 'ORDER' with the method's name, or NULL for a type with
-- neither. Called by the compile of a type body.
CREATE OR REPLACE FUNCTION "SYS".plsql$object_order(p_owner text, p_type text, p_method text, p_kind text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  typ oid := to_regtype(format('%I.%I', p_owner, p_type));
  t text;
  m text;
  prefix text;
  op record;
BEGIN
  IF typ IS NULL OR NOT "SYS".plsql$may_create(p_owner) OR coalesce(p_kind, 'MAP') NOT IN ('MAP', 'ORDER') THEN
    PERFORM "SYS".plsql$fail(1031, 'insufficient privileges');
  END IF;
  PERFORM "SYS".plsql$drop_object_order(typ);
  t := typ::regtype::text;
  IF p_kind IS NOT NULL THEN
    m := format('%I.%I', p_owner, p_type || '.' || p_method);
  END IF;
  prefix := 'ORDER$' || p_owner || '.' || p_type || '$';
  IF p_kind = 'MAP' THEN
    EXECUTE format($f$CREATE FUNCTION "SYS".%I(a %s, b %s) RETURNS int LANGUAGE sql SET search_path = pg_catalog AS
      'SELECT CASE WHEN x IS NOT DISTINCT FROM y THEN 0 WHEN x < y THEN -1 WHEN x > y THEN 1
                   WHEN x IS NULL THEN 1 ELSE -1 END FROM (SELECT %s(a) AS x, %s(b) AS y) v'$f$,
                   prefix || 'CMP', t, t, m, m);
  ELSIF p_kind = 'ORDER' THEN
    EXECUTE format($f$CREATE FUNCTION "SYS".%I(a %s, b %s) RETURNS int LANGUAGE sql SET search_path = pg_catalog AS
      'SELECT coalesce(sign(%s(a, b)), 0)::int'$f$, prefix || 'CMP', t, t, m);
  ELSE
    EXECUTE format($f$CREATE FUNCTION "SYS".%I(a %s, b %s) RETURNS int LANGUAGE plpgsql AS
      'BEGIN PERFORM "SYS".plsql$fail(22950, ''cannot ORDER objects without MAP or ORDER method''); END'$f$,
                   prefix || 'CMP', t, t);
  END IF;
  FOR op IN SELECT * FROM (VALUES ('<', 'LT', '< 0'), ('<=', 'LE', '<= 0'), ('=', 'EQ', '= 0'), ('<>', 'NE', '<> 0'),
                                  ('>=', 'GE', '>= 0'), ('>', 'GT', '> 0')) AS x(sym, name, test) LOOP
    IF p_kind IS NULL AND op.sym IN ('=', '<>') THEN
      -- Without MAP or ORDER: equal when every attribute is.
      EXECUTE format($f$CREATE FUNCTION "SYS".%I(a %s, b %s) RETURNS boolean LANGUAGE sql SET search_path = pg_catalog AS
        'SELECT a::record %s b::record'$f$, prefix || op.name, t, t, op.sym);
    ELSE
      EXECUTE format($f$CREATE FUNCTION "SYS".%I(a %s, b %s) RETURNS boolean LANGUAGE sql SET search_path = pg_catalog AS
        'SELECT "SYS".%I(a, b) %s'$f$, prefix || op.name, t, t, prefix || 'CMP', op.test);
    END IF;
    EXECUTE format('CREATE OPERATOR "PUBLIC".%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = "SYS".%I)',
                   op.sym, t, t, prefix || op.name);
  END LOOP;
  -- Without MAP or ORDER, sorting refuses (ORA-22950) but for ANALYZE,
  -- which sorts sample values with the type's default ordering; without the
  -- server module that tells the two apart, the type gets no ordering.
  IF p_kind IS NULL THEN
    IF to_regprocedure('"SYS".plsql$unordered_cmp(record, record)') IS NOT NULL THEN
      EXECUTE format('CREATE OPERATOR CLASS "SYS".%I DEFAULT FOR TYPE %s USING btree AS '
                     'OPERATOR 1 "PUBLIC".<, OPERATOR 2 "PUBLIC".<=, OPERATOR 3 "PUBLIC".=, OPERATOR 4 "PUBLIC".>=, '
                     'OPERATOR 5 "PUBLIC".>, FUNCTION 1 (%s, %s) "SYS".plsql$unordered_cmp(record, record)',
                     prefix || 'OPS', t, t, t);
    END IF;
    RETURN;
  END IF;
  EXECUTE format('CREATE OPERATOR CLASS "SYS".%I DEFAULT FOR TYPE %s USING btree AS '
                 'OPERATOR 1 "PUBLIC".<, OPERATOR 2 "PUBLIC".<=, OPERATOR 3 "PUBLIC".=, OPERATOR 4 "PUBLIC".>=, '
                 'OPERATOR 5 "PUBLIC".>, FUNCTION 1 "SYS".%I(%s, %s)', prefix || 'OPS', t, prefix || 'CMP', t, t);
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$object_order(text, text, text, text), "SYS".plsql$drop_object_order(oid)
  TO PUBLIC;

RESET ROLE;
