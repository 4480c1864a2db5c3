-- Blocks with exception handlers (plsql_guards.cpp): a statement's guard
-- asks which enclosing block takes the error it caught.
SET ROLE "SYS";

-- `p_context` is where the error happened (VALUE_ERROR or SQL's own error).
-- `p_blocks` lists the enclosing blocks, innermost first: "id:keys;id:keys",
-- keys being Oracle error numbers and user exceptions' states ("-1476,U1A2B")
-- or "*" for WHEN OTHERS. Returns the id of the first block that takes the
-- error, 0 when none does. A failed COMMIT or ROLLBACK (a unit that commits,
-- called inside a guard) and a ROLLBACK TO on its way to its savepoint are
-- no errors of the user's: no handler takes them.
DROP FUNCTION IF EXISTS "SYS".plsql$handler_of(text, text, text);
CREATE OR REPLACE FUNCTION "SYS".plsql$handler_of(p_state text, p_message text, p_context text, p_blocks text)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  key text;
  block text;
  parts text[];
BEGIN
  IF p_state = '2D000' OR p_state LIKE 'S%' THEN
    RETURN 0;
  END IF;
  key := CASE WHEN p_state LIKE 'U%' THEN p_state ELSE "SYS"."PLSQL$SQLCODE"(p_state, p_message, p_context)::text END;
  FOREACH block IN ARRAY string_to_array(p_blocks, ';') LOOP
    parts := string_to_array(block, ':');
    IF parts[2] = '*' OR key = ANY (string_to_array(parts[2], ',')) THEN
      RETURN parts[1]::integer;
    END IF;
  END LOOP;
  RETURN 0;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$handler_of(text, text, text, text) TO PUBLIC;

RESET ROLE;
