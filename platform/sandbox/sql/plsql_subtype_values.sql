-- A NULL put into a NOT NULL integer subtype (NATURALN, POSITIVEN) where the
-- server's NOT NULL cannot stand (an OUT parameter) is ORA-06502 too.
CREATE OR REPLACE FUNCTION "SYS".plsql$subtype_not_null(v anyelement) RETURNS anyelement
LANGUAGE plpgsql AS $$
BEGIN
  IF v IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-06502: PL/SQL: numeric or value error';
  END IF;
  RETURN v;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$subtype_not_null(anyelement) TO PUBLIC;
