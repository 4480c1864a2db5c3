-- Run-time helpers of translated PL/SQL's language constructs.
SET ROLE "SYS";

-- A parameter without a default that follows defaulted ones has a default
-- on the server (which wants defaults last); a call that leaves it out
-- fails, as Oracle refuses it.
CREATE OR REPLACE FUNCTION "SYS".plsql$missing_argument(routine text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'P0001',
    MESSAGE = 'PLS-00306: wrong number or types of arguments in call to ''' || routine || '''';
END $$;

-- Index-by tables (associative arrays) of translated PL/SQL. A variable is a
-- pair of arrays, keys kept in Oracle's order (integers by value, strings
-- by their bytes, as NLS_SORT BINARY orders them) and values beside them,
-- so holes and string keys survive and FIRST/NEXT walk in key order.

-- The position of a key, or NO_DATA_FOUND as Oracle raises for a missing
-- element.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_at(keys anyarray, key anyelement) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  p integer := array_position(keys, key);
BEGIN
  IF p IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0002', MESSAGE = 'ORA-01403: no data found';
  END IF;
  RETURN p;
END $$;

-- Keys in Oracle's order: integers by value, strings by their bytes.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_less(a integer, b integer) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT a < b $$;
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_less(a text, b text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT a COLLATE "C" < b COLLATE "C" $$;

-- Where a key is (> 0) or would go (-(position)), by binary search.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_slot(keys anycompatiblearray, key anycompatible) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  lo integer := 1;
  hi integer := coalesce(cardinality(keys), 0);
  mid integer;
BEGIN
  IF key IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-06502: PL/SQL: numeric or value error: NULL index table key value';
  END IF;
  IF hi = 0 OR "SYS".plsql$aa_less(keys[hi], key) THEN
    RETURN -(hi + 1);
  END IF;
  WHILE lo <= hi LOOP
    mid := (lo + hi) / 2;
    IF keys[mid] = key THEN
      RETURN mid;
    ELSIF "SYS".plsql$aa_less(keys[mid], key) THEN
      lo := mid + 1;
    ELSE
      hi := mid - 1;
    END IF;
  END LOOP;
  RETURN -lo;
END $$;

-- The rest takes either kind of key: keys and key are one polymorphic
-- family, values another; only the comparison above tells the kinds apart.

-- v(key) := val: replaces the value or inserts the pair in key order.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_put(INOUT keys anycompatiblearray, INOUT vals anyarray,
                                              key anycompatible, val anyelement)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  p integer := "SYS".plsql$aa_slot(keys, key);
BEGIN
  IF p > 0 THEN
    vals[p] := val;
  ELSIF -p > coalesce(cardinality(keys), 0) THEN
    keys := coalesce(keys, '{}') || key;
    vals := coalesce(vals, '{}') || val;
  ELSE
    keys := keys[1:-p - 1] || key || keys[-p:];
    vals := vals[1:-p - 1] || val || vals[-p:];
  END IF;
END $$;

-- DELETE(lo, hi): the pairs whose key lies in [lo, hi]; nothing when lo > hi.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_delete(INOUT keys anycompatiblearray, INOUT vals anyarray,
                                                 lo anycompatible, hi anycompatible)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  a integer;
  b integer;
BEGIN
  IF lo IS NULL OR hi IS NULL OR coalesce(cardinality(keys), 0) = 0 THEN
    RETURN;
  END IF;
  -- From where lo is or would go to where hi is or lies after: empty when lo > hi.
  a := abs("SYS".plsql$aa_slot(keys, lo));
  b := "SYS".plsql$aa_slot(keys, hi);
  b := CASE WHEN b > 0 THEN b ELSE -b - 1 END;
  IF a <= b THEN
    keys := keys[1:a - 1] || keys[b + 1:];
    vals := vals[1:a - 1] || vals[b + 1:];
  END IF;
END $$;

-- NEXT(key) (forward) and PRIOR(key): the neighbouring key, whether or not
-- key exists.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_neighbour(keys anycompatiblearray, key anycompatible, forward boolean)
RETURNS anycompatible LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  p integer;
BEGIN
  IF key IS NULL THEN
    RETURN NULL;
  END IF;
  p := "SYS".plsql$aa_slot(keys, key);
  IF forward THEN
    RETURN keys[CASE WHEN p > 0 THEN p + 1 ELSE -p END];
  END IF;
  p := CASE WHEN p > 0 THEN p - 1 ELSE -p - 1 END;
  RETURN CASE WHEN p >= 1 THEN keys[p] END;
END $$;

-- Keys 1..n of a table BULK COLLECT filled.
CREATE OR REPLACE FUNCTION "SYS".plsql$aa_keys(n integer) RETURNS integer[]
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(array_agg(g ORDER BY g), '{}') FROM generate_series(1, coalesce(n, 0)) g
$$;

-- A routine under another name (wrapper: schema-qualified, quoted) that
-- hands its call on to the routine p_oid with the caller's rights, so the
-- call still needs EXECUTE on the routine. Returns the wrapper.
CREATE OR REPLACE FUNCTION "SYS".plsql$wrap_routine(p_oid oid, p_wrapper text) RETURNS oid
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  f record;
  args text;
  names text;
  target text;
BEGIN
  SELECT p.oid, p.prokind, p.pronargs, p.proretset, p.proargnames,
         coalesce(p.proargmodes::text[] && ARRAY['o', 'b', 't'], false) AS has_out,
         pg_get_function_arguments(p.oid) AS params, pg_get_function_result(p.oid) AS result,
         format('%I.%I', n.nspname, p.proname) AS target
    INTO f FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.oid = p_oid;
  target := f.target;
  SELECT string_agg('$' || k, ', ' ORDER BY k) INTO args FROM generate_series(1, f.pronargs) k;
  IF f.prokind = 'p' THEN
    SELECT string_agg(quote_ident(a), ', ' ORDER BY k) INTO names
      FROM unnest(f.proargnames) WITH ORDINALITY AS x(a, k);
    EXECUTE format('CREATE PROCEDURE %s(%s) LANGUAGE plpgsql AS %L', p_wrapper, f.params,
                   format('BEGIN CALL %s(%s); END', target, coalesce(names, '')));
  ELSE
    EXECUTE format('CREATE FUNCTION %s(%s) RETURNS %s LANGUAGE sql AS %L', p_wrapper, f.params, f.result,
                   CASE WHEN f.has_out OR f.proretset
                        THEN format('SELECT * FROM %s(%s)', target, coalesce(args, ''))
                        ELSE format('SELECT %s(%s)', target, coalesce(args, '')) END);
  END IF;
  RETURN (SELECT w.oid FROM pg_proc w, pg_proc p
           WHERE p.oid = p_oid AND w.proargtypes = p.proargtypes
             AND (w.pronamespace, w.proname) = (SELECT n.oid, x[2] FROM pg_namespace n, parse_ident(p_wrapper) x
                                                 WHERE n.nspname = x[1]));
END $$;

-- other_schema.f(x) reads like package.member ("OTHER.F"): a routine of
-- that name in "PUBLIC", which search paths list right after the user's own
-- schema, hands the call on to "OTHER"."F". So a package of the user's own
-- named OTHER still comes first, as in Oracle's name resolution.
CREATE OR REPLACE FUNCTION "SYS".plsql$schema_route(p_owner text, p_name text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  f record;
BEGIN
  -- Checks the caller's right on the schema, and the old wrappers go first.
  PERFORM "SYS".plsql$schema_unroute(p_owner, p_name);
  FOR f IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = p_owner AND p.proname = p_name AND p.prokind IN ('f', 'p') LOOP
    PERFORM "SYS".plsql$wrap_routine(f.oid, format('%I.%I', 'PUBLIC', p_owner || '.' || p_name));
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$schema_route(text, text) TO PUBLIC;

-- The wrappers of a dropped unit go with it: one left behind would still
-- answer owner.name(...) and keep the defaults it copied depending on the
-- functions they call.
CREATE OR REPLACE FUNCTION "SYS".plsql$schema_unroute(p_owner text, p_name text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  f record;
BEGIN
  IF NOT "SYS".plsql$may_create(p_owner) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  FOR f IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'PUBLIC' AND p.proname = p_owner || '.' || p_name LOOP
    EXECUTE format('DROP ROUTINE %s', f.oid::regprocedure);
  END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$schema_unroute(text, text) TO PUBLIC;

-- GRANT | REVOKE EXECUTE ON a unit: on every routine that stands for it
-- (members, package state, local routines), with the caller's rights. Only
-- its owner, a DBA and who holds EXECUTE WITH GRANT OPTION grant it, as in
-- Oracle; the server would warn and grant nothing for anyone else. A revoke
-- takes along what the grantee passed on.
DROP FUNCTION IF EXISTS "SYS".plsql$grant_execute(text, text, text, boolean);
CREATE OR REPLACE FUNCTION "SYS".plsql$grant_execute(p_owner text, p_name text, p_grantee text, p_grant boolean,
                                                     p_grantable boolean)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  f record;
  found boolean := false;
  who text := CASE WHEN p_grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(p_grantee) END;
  target record;
  may_pass boolean;
  holds boolean;
BEGIN
  -- A synonym of a unit (the schema's own, else a public one) stands for
  -- the unit: the grant is the unit's, as in Oracle.
  SELECT y.table_owner::text AS owner, y.table_name::text AS name INTO target
    FROM "SYS".sandbox_synonyms y
   WHERE y.synonym_name = p_name AND y.owner IN (p_owner, 'PUBLIC') AND y.table_name <> ''
     AND to_regclass(format('%I.%I', y.owner, y.synonym_name)) IS NULL
     AND (y.owner = p_owner
          OR NOT EXISTS (SELECT FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                          WHERE n.nspname = p_owner AND (p.proname = p_name OR starts_with(p.proname, p_name || '.'))))
   ORDER BY y.owner = 'PUBLIC' LIMIT 1;
  IF target.owner IS NOT NULL THEN
    PERFORM "SYS".plsql$grant_execute(target.owner, target.name, p_grantee, p_grant, p_grantable);
    RETURN;
  END IF;
  IF p_grant AND NOT "SYS".is_dba()
     AND NOT EXISTS (SELECT FROM pg_roles r WHERE r.rolname = p_owner AND pg_has_role(current_user, r.oid, 'USAGE')) THEN
    SELECT bool_or(x.may_pass), bool_or(x.holds) INTO may_pass, holds
      FROM (SELECT has_function_privilege(p.oid, 'EXECUTE WITH GRANT OPTION') AS may_pass,
                   has_function_privilege(p.oid, 'EXECUTE') AS holds
              FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = p_owner AND p.prokind IN ('f', 'p')
               AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
               AND (p.proname = p_name OR starts_with(p.proname, p_name || '.'))
            UNION ALL
            SELECT has_type_privilege(t.oid, 'USAGE WITH GRANT OPTION'), has_type_privilege(t.oid, 'USAGE')
              FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
             WHERE n.nspname = p_owner AND t.typname = p_name) x;
    IF NOT may_pass AND holds THEN
      RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'ORA-01031: insufficient privileges';
    ELSIF NOT may_pass THEN
      RAISE EXCEPTION USING ERRCODE = 'P0001',
        MESSAGE = 'ORA-04042: procedure, function, package, or package body does not exist';
    END IF;
  END IF;
  -- A revoke takes back only what its user granted (the owner's grants when
  -- the owner or a DBA revokes); the server would take nothing and say
  -- nothing of a grant someone else made or nobody made.
  IF NOT p_grant AND (p_grantee = 'PUBLIC' OR EXISTS (SELECT FROM pg_roles r WHERE r.rolname = p_grantee)) THEN
    SELECT bool_or(x.granted), count(*) > 0 INTO may_pass, holds
      FROM (SELECT EXISTS (SELECT FROM aclexplode(p.proacl) a
                            WHERE a.privilege_type = 'EXECUTE'
                              AND a.grantee = coalesce((SELECT r.oid FROM pg_roles r WHERE r.rolname = p_grantee), 0)
                              AND a.grantor = CASE WHEN "SYS".is_dba() OR pg_has_role(current_user, p.proowner, 'USAGE')
                                                   THEN p.proowner ELSE (SELECT r.oid FROM pg_roles r WHERE r.rolname = current_user) END) AS granted
              FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = p_owner AND p.prokind IN ('f', 'p')
               AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
               AND (p.proname = p_name OR starts_with(p.proname, p_name || '.'))
            UNION ALL
            SELECT EXISTS (SELECT FROM aclexplode(t.typacl) a
                            WHERE a.privilege_type = 'USAGE'
                              AND a.grantee = coalesce((SELECT r.oid FROM pg_roles r WHERE r.rolname = p_grantee), 0)
                              AND a.grantor = CASE WHEN "SYS".is_dba() OR pg_has_role(current_user, t.typowner, 'USAGE')
                                                   THEN t.typowner ELSE (SELECT r.oid FROM pg_roles r WHERE r.rolname = current_user) END)
              FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
             WHERE n.nspname = p_owner AND t.typname = p_name) x;
    IF holds AND NOT may_pass THEN
      PERFORM "SYS".ora_error(1927, 'cannot REVOKE privileges you did not grant');
    END IF;
  END IF;
  FOR f IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = p_owner AND p.prokind IN ('f', 'p')
              AND p.proowner <> (SELECT r.oid FROM pg_roles r WHERE r.rolname = 'SYS')
              AND (p.proname = p_name OR starts_with(p.proname, p_name || '.') OR starts_with(p.proname, p_name || '$')) LOOP
    found := true;
    EXECUTE format(CASE WHEN p_grant THEN 'GRANT EXECUTE ON ROUTINE %s TO %s%s'
                        ELSE 'REVOKE EXECUTE ON ROUTINE %s FROM %s CASCADE%s' END,
                   f.oid::regprocedure, who, CASE WHEN p_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
  -- A type (its constructors above), and a package's types: using them in
  -- tables, parameters and variables is what EXECUTE on them allows.
  FOR f IN SELECT t.oid FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
             LEFT JOIN pg_class c ON c.oid = t.typrelid
            WHERE n.nspname = p_owner AND (t.typname = p_name OR starts_with(t.typname, p_name || '.'))
              AND (t.typtype = 'd' OR (t.typtype = 'c' AND c.relkind = 'c')) LOOP
    found := true;
    EXECUTE format(CASE WHEN p_grant THEN 'GRANT USAGE ON TYPE %s TO %s%s' ELSE 'REVOKE USAGE ON TYPE %s FROM %s CASCADE%s' END,
                   f.oid::regtype, who, CASE WHEN p_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
  IF NOT found THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'ORA-04042: procedure, function, package, or package body does not exist';
  END IF;
END $$;

RESET ROLE;
