-- An error that leaves a trigger reaches the statement that fired it with
-- the trigger's frames appended, as Oracle's SQL engine hands it back:
-- ORA-06512 lines down to each trigger, then ORA-04088 naming it. A handler
-- outside the trigger sees them in SQLERRM and FORMAT_ERROR_STACK; a
-- handler inside the trigger sees the error alone.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

-- The lines for the frames of `p_context` below the handler that asks
-- ("SYS"."PLSQL$SQLERRM" calls this from the handler's unit), up to the
-- outermost trigger among them; '' when no trigger is among them.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_error_lines(p_context text) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  here text;
  below int;
  last_trigger int;
  f record;
  lines text := '';
BEGIN
  IF p_context IS NULL OR p_context NOT LIKE '%$TRG%' AND p_context NOT LIKE '%$CMP.%' THEN
    RETURN '';
  END IF;
  GET DIAGNOSTICS here = PG_CONTEXT;
  -- This function and PLSQL$SQLERRM stand above the handler's own frame.
  below := (SELECT count(*) FROM "SYS".plsql$frames(p_context))
           - ((SELECT count(*) FROM "SYS".plsql$frames(here)) - 2);
  SELECT max(n) INTO last_trigger FROM "SYS".plsql$frames(p_context) WHERE kind = 'trigger' AND n <= below;
  IF last_trigger IS NULL THEN
    RETURN '';
  END IF;
  FOR f IN SELECT * FROM "SYS".plsql$frames(p_context) WHERE n <= last_trigger ORDER BY n LOOP
    lines := lines || chr(10) || CASE WHEN f.kind = 'anonymous block' THEN format('ORA-06512: at line %s', f.line)
                                      WHEN f.owner IS NULL THEN format('ORA-06512: at "%s", line %s', f.unit, f.line)
                                      ELSE format('ORA-06512: at "%s.%s", line %s', f.owner, f.unit, f.line) END;
    IF f.kind = 'trigger' THEN
      lines := lines || chr(10) || format('ORA-04088: error during execution of trigger ''%s''',
                                          CASE WHEN f.owner IS NULL THEN f.unit ELSE f.owner || '.' || f.unit END);
    END IF;
  END LOOP;
  RETURN lines;
END $$;
ALTER FUNCTION "SYS".plsql$trigger_error_lines(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_error_lines(text) TO PUBLIC;
RESET search_path;
