-- ORA-04091 for a function that an UPDATE, DELETE or MERGE calls and that
-- reads or changes the statement's table. A stored function runs this
-- before each SQL statement naming tables (`plsql_function_mutating.cpp`),
-- with those names and its owner (whose table a plain name means); the statement that called the function is the context
-- line after the function's own frame, or, when there is none, the client's
-- statement.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".plsql$function_mutating_check(p_tables text[], p_owner text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  ctx text;
  lines text[];
  k integer := 1;
  caller text;
  target text[];
BEGIN
  GET DIAGNOSTICS ctx = PG_CONTEXT;
  lines := string_to_array(ctx, E'\n');
  WHILE k <= coalesce(cardinality(lines), 0)
        AND (lines[k] NOT LIKE 'PL/pgSQL function %' OR lines[k] LIKE 'PL/pgSQL function "SYS".%') LOOP
    k := k + 1;
  END LOOP;
  IF k > coalesce(cardinality(lines), 0) THEN
    RETURN;
  END IF;
  caller := lines[k + 1];
  IF caller IS NULL THEN
    caller := "SYS".plsql$client_statement();
  ELSIF caller LIKE 'SQL statement "%' THEN
    caller := substr(caller, 16);
  ELSE
    RETURN;
  END IF;
  target := regexp_match(caller,
    '^\s*(?:/\*.*?\*/\s*)*(?:UPDATE|DELETE\s+FROM|DELETE|MERGE\s+INTO)\s+(?:ONLY\s+)?(?:("?)([A-Za-z0-9_$#]+)\1\s*\.\s*)?("?)([A-Za-z0-9_$#]+)\3(?:\s|$|;)', 'i');
  IF target IS NULL OR NOT (upper(target[4]) = ANY (p_tables)) THEN
    RETURN;
  END IF;
  RAISE EXCEPTION USING ERRCODE = 'P0001',
    MESSAGE = format('ORA-04091: table %s.%s is mutating, trigger/function may not see it',
                     CASE WHEN target[2] IS NULL THEN p_owner
                          WHEN target[1] = '"' THEN target[2] ELSE upper(target[2]) END,
                     CASE WHEN target[3] = '"' THEN target[4] ELSE upper(target[4]) END);
END $$;
ALTER FUNCTION "SYS".plsql$function_mutating_check(text[], text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$function_mutating_check(text[], text) TO PUBLIC;
RESET ROLE;
