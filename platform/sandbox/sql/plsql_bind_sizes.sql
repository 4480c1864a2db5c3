-- A block's string bind has the size of the client's buffer: a value
-- assigned to it that is longer fails the assignment, which PL/SQL reports
-- as ORA-06502 (character string buffer too small) at the block's line.
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".plsql$bind_fit(v anycompatible, max_chars integer) RETURNS anycompatible
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
  IF v IS NOT NULL AND length(v::text) > max_chars THEN
    RAISE EXCEPTION 'value too long for a bind of % characters', max_chars USING ERRCODE = '22001';
  END IF;
  RETURN v;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$bind_fit(anycompatible, integer) TO PUBLIC;

RESET ROLE;
