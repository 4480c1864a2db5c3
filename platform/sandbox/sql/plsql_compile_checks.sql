-- Compile errors Oracle gives before or instead of the analysis of a unit,
-- which only the server can tell: whether a package body has its
-- specification, and whether a call names a subprogram that exists with
-- other parameters.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- A package body stands on its specification. Without one Oracle does not
-- analyse the body at all; with one that has errors neither. The rows it
-- gives then (none when the specification is there and valid); the
-- specification is compiled first when it is INVALID, as Oracle does.
CREATE OR REPLACE FUNCTION "SYS".plsql$body_spec_errors(p_owner text, p_name text, p_lines text[]) RETURNS jsonb
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  status text;
  at record;
  terminated jsonb := jsonb_build_object('line', 0, 'position', 0, 'attribute', 'ERROR', 'message_number', 0,
                                         'text', 'PL/SQL: Compilation unit analysis terminated');
BEGIN
  SELECT u.status INTO status FROM "SYS".plsql$unit(p_owner, p_name, 'PACKAGE') u;
  IF status = 'INVALID' THEN
    PERFORM "SYS".plsql$recompile_part(p_owner, p_name, 'PACKAGE', NULL);
    SELECT u.status INTO status FROM "SYS".plsql$unit(p_owner, p_name, 'PACKAGE') u;
  END IF;
  IF status = 'VALID' THEN
    RETURN '[]';
  END IF;
  -- The name after PACKAGE BODY on the body's first line.
  SELECT * INTO at FROM "SYS".plsql$locate(p_lines, 1, p_name);
  IF status IS NULL THEN
    RETURN jsonb_build_array(terminated,
      jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR', 'message_number', 201,
                         'text', format('PLS-00201: identifier ''%s'' must be declared', p_name)),
      jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR', 'message_number', 304,
                         'text', format('PLS-00304: cannot compile body of ''%s'' without its specification', p_name)));
  END IF;
  RETURN jsonb_build_array(terminated,
    jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR', 'message_number', 905,
                       'text', format('PLS-00905: object %s.%s is invalid', p_owner, p_name)));
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$body_spec_errors(text, text, text[]) TO PUBLIC;

-- The server found no routine for a call (SQLSTATE 42883, "function
-- name(types) does not exist"): when one of that name is there, the call's
-- arguments are wrong, PLS-00306 at the call's name (a qualified name from
-- its first part). NULL when no routine has the name. Several overloads
-- that match (42725, "... is not unique") are PLS-00307.
CREATE OR REPLACE FUNCTION "SYS".plsql$wrong_arguments(p_lines text[], p_line int, p_message text) RETURNS jsonb
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  -- The server writes the name as it looked it up, parts joined by "."
  -- unquoted: F, OWNER.F, PKG.MEMBER (a member's own name holds the dot).
  written text := substring(p_message FROM '^(?:function|procedure) (.*)\([^()]*\) (?:does not exist|is not unique)');
  several boolean := p_message ~ '\) is not unique$';
  shown text;
  at record;
  line text;
BEGIN
  IF written IS NULL THEN
    RETURN NULL;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                  WHERE p.proname = written OR n.nspname || '.' || p.proname = written) THEN
    RETURN NULL;
  END IF;
  -- A package member is kept as "PKG.MEMBER".
  shown := regexp_replace(written, '^.*\.', '');
  IF shown = lower(shown) THEN
    shown := upper(shown);  -- a built-in's name, which the server folds
  END IF;
  SELECT * INTO at FROM "SYS".plsql$locate(p_lines, p_line, shown);
  line := p_lines[at.line];
  -- Back over the qualifiers written before it (pkg.member, owner.pkg.member).
  WHILE at.pos > 2 AND substr(line, at.pos - 1, 1) = '.'
        AND substr(line, 1, at.pos - 2) ~ '[A-Za-z0-9_$#"]$' LOOP
    at.pos := at.pos - 1 - length(substring(substr(line, 1, at.pos - 2) FROM '("[^"]*"|[A-Za-z0-9_$#]+)$'));
  END LOOP;
  IF several THEN
    RETURN jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR', 'message_number', 307,
                              'text', format('PLS-00307: too many declarations of ''%s'' match this call', shown));
  END IF;
  RETURN jsonb_build_object('line', at.line, 'position', at.pos, 'attribute', 'ERROR', 'message_number', 306,
                            'text', format('PLS-00306: wrong number or types of arguments in call to ''%s''', shown));
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$wrong_arguments(text[], int, text) TO PUBLIC;
