-- Functions called from SQL: NO_DATA_FOUND that leaves a function the SQL
-- engine called is a NULL value of the call, not an error; called from a
-- procedural statement it stays NO_DATA_FOUND.
SET ROLE "SYS";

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
    RETURN current_query() !~* '/\*vz:\s*(<<[^>]*>>\s*)?(BEGIN|DECLARE)\M';
  END IF;
  -- Queries of cursors and query loops are SQL too.
  RETURN caller LIKE 'SQL statement %' OR caller LIKE 'SQL function %'
      OR caller ~ ' at (FOR over SELECT rows|FOR over cursor|FOR over EXECUTE statement|OPEN|FETCH|RETURN QUERY)$';
END $$;
ALTER FUNCTION "SYS".plsql$called_from_sql() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$called_from_sql() TO PUBLIC;
RESET ROLE;
