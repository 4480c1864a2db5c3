-- An explicit cursor that is not open (never opened, closed, or closed by
-- the end of its cursor FOR loop) has no %FOUND, %NOTFOUND or %ROWCOUNT:
-- asking for one is ORA-01001 (INVALID_CURSOR); only %ISOPEN answers. The
-- translator asks for this only on the branch where the cursor is closed,
-- so an open cursor's attributes cost nothing more.
CREATE OR REPLACE FUNCTION "SYS".plsql$invalid_cursor(v anyelement) RETURNS anyelement
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01001: invalid cursor';
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$invalid_cursor(anyelement) TO PUBLIC;
