-- Functions called from SQL: NO_DATA_FOUND that leaves a function the SQL
-- engine called is a NULL value of the call, not an error; called from a
-- procedural statement it stays NO_DATA_FOUND.
SET ROLE "SYS";

-- The client's statement that is running: a query the client reads through
-- a cursor runs while it fetches, so its text is the cursor's.
CREATE OR REPLACE FUNCTION "SYS".plsql$client_statement() RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT regexp_replace(c.statement, '^\s*DECLARE\s+\S+\s+NO\s+SCROLL\s+CURSOR\s+(WITH\s+HOLD\s+)?FOR\s+', '', 'i')
                     FROM pg_cursors c
                    WHERE current_query() ~* '^\s*FETCH\s'
                      AND c.name = substring(current_query() FROM '(?i)\sFROM\s+"?([^"\s;]+)"?\s*;?\s*$')),
                  current_query())
$$;
ALTER FUNCTION "SYS".plsql$client_statement() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$client_statement() TO PUBLIC;

-- Whether the routine whose handler calls this was called by a SQL
-- statement: its caller's frame is a statement (also a dynamic one, a
-- cursor's query or a SQL function), or there is none and the client's statement is not a
-- PL/SQL block run as one query (its Oracle text follows in a comment).
CREATE OR REPLACE FUNCTION "SYS".plsql$called_from_sql() RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  ctx text;
  caller text;
BEGIN
  GET DIAGNOSTICS ctx = PG_CONTEXT;
  -- Line 1 is this function, line 2 the routine, line 3 its caller.
  caller := (string_to_array(ctx, E'\n'))[3];
  IF caller IS NULL THEN
    RETURN "SYS".plsql$client_statement() !~* '/\*vz:\s*(<<[^>]*>>\s*)?(BEGIN|DECLARE)\M';
  END IF;
  -- A PERFORM is a procedural statement (a call, DBMS_OUTPUT.PUT_LINE(f(x)))
  -- that the server runs as a query.
  IF caller LIKE 'SQL statement %' AND (string_to_array(ctx, E'\n'))[4] LIKE '% at PERFORM' THEN
    RETURN false;
  END IF;
  -- Queries of cursors and query loops are SQL too.
  RETURN caller LIKE 'SQL statement %' OR caller LIKE 'SQL function %'
      OR caller ~ ' at (FOR over SELECT rows|FOR over cursor|FOR over EXECUTE statement|OPEN|FETCH|RETURN QUERY)$';
END $$;
ALTER FUNCTION "SYS".plsql$called_from_sql() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$called_from_sql() TO PUBLIC;
RESET ROLE;

-- ORA-14551: a function that a query called may not change data, nor may
-- whatever it calls (functions, procedures, their statements). Called by
-- translated PL/SQL before each of its DML statements: the frames above the
-- first one of translated code are read outwards; a query among them (one
-- that a PERFORM runs is a procedural call), or the client's statement at
-- the end being a query, refuses the statement.
CREATE OR REPLACE FUNCTION "SYS".plsql$dml_in_query_check() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  ctx text;
  lines text[];
  n integer;
  k integer := 1;
  query boolean := false;
BEGIN
  GET DIAGNOSTICS ctx = PG_CONTEXT;
  lines := string_to_array(ctx, E'\n');
  n := coalesce(cardinality(lines), 0);
  WHILE k <= n AND (lines[k] NOT LIKE 'PL/pgSQL function %' OR lines[k] LIKE 'PL/pgSQL function "SYS".%') LOOP
    k := k + 1;
  END LOOP;
  IF k > n THEN
    RETURN;
  END IF;
  k := k + 1;
  WHILE k <= n AND NOT query LOOP
    IF lines[k] ~* '^SQL statement "\s*\(?\s*(SELECT|WITH)\M' THEN
      query := k = n OR lines[k + 1] NOT LIKE '% at PERFORM';
    ELSIF lines[k] ~ ' at (FOR over SELECT rows|FOR over cursor|OPEN|FETCH|RETURN QUERY)$' THEN
      query := true;
    END IF;
    k := k + 1;
  END LOOP;
  IF NOT query AND k > n THEN
    query := "SYS".plsql$client_statement() ~* '^\s*\(?\s*(SELECT|WITH)\M'
             AND "SYS".plsql$client_statement() !~* '/\*vz:\s*(<<[^>]*>>\s*)?(BEGIN|DECLARE)\M';
  END IF;
  IF query THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'ORA-14551: cannot perform a DML operation inside a query';
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$dml_in_query_check() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$dml_in_query_check() TO PUBLIC;
RESET ROLE;
