-- Member functions of object types as SQL calls them, column.method(args):
-- the translator writes "METHOD"(column, args), and the server picks the
-- routine of that name whose first parameter takes the column's type.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- For each form of owner."TYPE.METHOD", a routine owner."METHOD" that hands
-- the call on. Runs as the compiling login, in its own schema; a routine of
-- the same name and parameters that is not such a hand-over stays untouched.
CREATE OR REPLACE FUNCTION "SYS".plsql$method_route(p_owner text, p_type text, p_method text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  f record;
  args text;
  body text;
  existing text;
BEGIN
  FOR f IN SELECT p.oid, p.pronargs, pg_get_function_arguments(p.oid) AS params,
                  (SELECT string_agg(format_type(a, NULL), ', ' ORDER BY k) FROM unnest(p.proargtypes) WITH ORDINALITY AS x(a, k))
                    AS identity,
                  pg_get_function_result(p.oid) AS result,
                  coalesce(p.proargmodes::text[] && ARRAY['o', 'b', 't'], false) AS has_out
             FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = p_owner AND p.proname = p_type || '.' || p_method AND p.prokind = 'f' LOOP
    -- SQL takes no OUT values.
    CONTINUE WHEN f.has_out;
    SELECT string_agg('$' || k, ', ' ORDER BY k) INTO args FROM generate_series(1, f.pronargs) k;
    body := format('SELECT %I.%I(%s)', p_owner, p_type || '.' || p_method, args);
    SELECT p.prosrc INTO existing FROM pg_proc p
     WHERE p.oid = to_regprocedure(format('%I.%I(%s)', p_owner, p_method, coalesce(f.identity, '')));
    CONTINUE WHEN existing IS NOT NULL AND existing <> body;
    EXECUTE format('CREATE OR REPLACE FUNCTION %I.%I(%s) RETURNS %s LANGUAGE sql AS %L',
                   p_owner, p_method, f.params, f.result, body);
  END LOOP;
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$method_route(text, text, text) TO PUBLIC;

RESET ROLE;
