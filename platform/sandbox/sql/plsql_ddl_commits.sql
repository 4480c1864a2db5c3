-- DDL that PL/SQL runs through EXECUTE IMMEDIATE commits before and after
-- itself (plsql_ddl_commits.cpp). Text known only at run time is told
-- apart here; session and system control statements do not commit.
SET client_min_messages = warning;
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".plsql$is_ddl(statement text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(statement ~* '^\s*(CREATE|DROP|ALTER|TRUNCATE|GRANT|REVOKE|COMMENT|RENAME|ANALYZE|PURGE|FLASHBACK)\M'
                  AND statement !~* '^\s*ALTER\s+(SESSION|SYSTEM)\M', false)
$$;
ALTER FUNCTION "SYS".plsql$is_ddl(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$is_ddl(text) TO PUBLIC;

-- ORA-14552: a function that a SQL statement called (a query or DML) may
-- not run DDL, whose commit would end the statement's transaction. Called
-- by the function before such DDL; its caller is the line after its own
-- frame (the first frame of translated code), as for ORA-14551.
CREATE OR REPLACE FUNCTION "SYS".plsql$ddl_in_sql_check() RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  ctx text;
  lines text[];
  k integer := 1;
  caller text;
  from_sql boolean;
  sql_words constant text := '^\s*\(?\s*(SELECT|WITH|INSERT|UPDATE|DELETE|MERGE)\M';
BEGIN
  GET DIAGNOSTICS ctx = PG_CONTEXT;
  lines := string_to_array(ctx, E'\n');
  WHILE k <= coalesce(cardinality(lines), 0)
        AND (lines[k] NOT LIKE 'PL/pgSQL function %' OR lines[k] LIKE 'PL/pgSQL function "SYS".%') LOOP
    k := k + 1;
  END LOOP;
  caller := lines[k + 1];
  IF caller IS NULL THEN
    from_sql := k <= coalesce(cardinality(lines), 0)
                AND "SYS".plsql$client_statement() ~* sql_words
                AND "SYS".plsql$client_statement() !~* '/\*vz:\s*(<<[^>]*>>\s*)?(BEGIN|DECLARE)\M';
  ELSE
    -- A PERFORM is a procedural statement the server runs as a query.
    from_sql := (caller ~* ('^SQL statement "' || substr(sql_words, 2))
                 AND coalesce(lines[k + 2], '') NOT LIKE '% at PERFORM')
                OR caller ~ ' at (FOR over SELECT rows|FOR over cursor|OPEN|FETCH|RETURN QUERY)$';
  END IF;
  IF from_sql THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML';
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$ddl_in_sql_check() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$ddl_in_sql_check() TO PUBLIC;
RESET ROLE;
