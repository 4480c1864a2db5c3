-- A member function's object, tested where the call reads it: an object
-- variable that holds no object (atomically NULL, not one whose attributes
-- are all NULL) has no method to dispatch to.
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".plsql$self(v anyelement) RETURNS anyelement
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v IS NOT DISTINCT FROM NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'ORA-30625: method dispatch on NULL SELF argument is disallowed';
  END IF;
  RETURN v;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$self(anyelement) TO PUBLIC;

RESET ROLE;
