-- Run-time helpers of translated PL/SQL: Oracle's SQLCODE and SQLERRM for
-- the server's errors, RAISE_APPLICATION_ERROR's text, dynamic SQL.
SET ROLE "SYS";

-- The Oracle error number of an error caught in a handler.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQLCODE"(state text, message text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
BEGIN
  IF state LIKE 'U%' THEN
    RETURN 1;  -- a user-defined exception
  END IF;
  m := regexp_match(message, '^ORA-([0-9]{5})');
  IF m IS NOT NULL THEN
    RETURN CASE WHEN m[1]::int = 1403 THEN 100 ELSE -(m[1]::int) END;
  END IF;
  -- FETCH from or CLOSE of a cursor variable never opened (INVALID_CURSOR).
  IF state = '22004' AND message ~ '^cursor variable "[^"]*" is null' THEN
    RETURN -1001;
  END IF;
  -- DROP SEQUENCE of none (EXECUTE IMMEDIATE): the server names the sequence.
  IF state = '42P01' AND message ~ '^sequence "[^"]*" does not exist' THEN
    RETURN -2289;
  END IF;
  -- As the client names them: a table, view or relation the user may not
  -- touch is one it cannot see; any other refusal is a missing privilege.
  IF state = '42501' THEN
    RETURN CASE WHEN message ~ '(relation|table|view)' THEN -942 ELSE -1031 END;
  END IF;
  RETURN CASE state
    WHEN '42P07' THEN -955 WHEN '42710' THEN -955 WHEN '42723' THEN -955
    WHEN 'P0002' THEN 100 WHEN 'P0003' THEN -1422 WHEN '22012' THEN -1476 WHEN '23505' THEN -1
    WHEN '22P02' THEN -1722 WHEN '22001' THEN -6502 WHEN '22003' THEN -6502 WHEN '24000' THEN -1001
    WHEN '34000' THEN -1001 WHEN '42P03' THEN -6511 WHEN '20000' THEN -6592 WHEN '23502' THEN -1400
    WHEN '23503' THEN -2291 WHEN '57014' THEN -1013 WHEN '40P01' THEN -60 WHEN '55P03' THEN -54
    WHEN '42P01' THEN -942 WHEN '42703' THEN -904 WHEN '21000' THEN -1427 WHEN '2202E' THEN -6533
    WHEN '2F005' THEN -6503
    ELSE -20000 END;
END $$;

-- Oracle's message for a number, as SQLERRM(n) gives it.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQLERRM_OF"(code numeric) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE
    WHEN code = 0 THEN 'ORA-0000: normal, successful completion'
    WHEN code = 1 THEN 'User-Defined Exception'
    WHEN code = 100 THEN 'ORA-01403: no data found'
    WHEN code > 0 THEN '-' || code || ': non-ORACLE exception '
    ELSE 'ORA-' || lpad((-code)::text, 5, '0') || ': ' || CASE -code
      WHEN 1 THEN 'unique constraint (.) violated'
      WHEN 54 THEN 'resource busy and acquire with NOWAIT specified or timeout expired'
      WHEN 60 THEN 'deadlock detected while waiting for resource'
      WHEN 904 THEN 'invalid identifier'
      WHEN 955 THEN 'name is already used by an existing object'
      WHEN 942 THEN 'table or view does not exist'
      WHEN 1001 THEN 'invalid cursor'
      WHEN 1002 THEN 'fetch out of sequence'
      WHEN 1013 THEN 'user requested cancel of current operation'
      WHEN 1031 THEN 'insufficient privileges'
      WHEN 1400 THEN 'cannot insert NULL into ()'
      WHEN 1403 THEN 'no data found'
      WHEN 1410 THEN 'invalid ROWID'
      WHEN 1426 THEN 'numeric overflow'
      WHEN 1438 THEN 'value larger than specified precision allowed for this column'
      WHEN 1422 THEN 'exact fetch returns more than requested number of rows'
      WHEN 1427 THEN 'single-row subquery returns more than one row'
      WHEN 1476 THEN 'divisor is equal to zero'
      WHEN 1722 THEN 'invalid number'
      WHEN 2289 THEN 'sequence does not exist'
      WHEN 2290 THEN 'check constraint (.) violated'
      WHEN 2291 THEN 'integrity constraint (.) violated - parent key not found'
      WHEN 2292 THEN 'integrity constraint (.) violated - child record found'
      WHEN 6502 THEN 'PL/SQL: numeric or value error'
      WHEN 6503 THEN 'PL/SQL: Function returned without value'
      WHEN 6504 THEN 'PL/SQL: Return types of Result Set variables or query do not match'
      WHEN 6508 THEN 'PL/SQL: could not find program unit being called'
      WHEN 6510 THEN 'PL/SQL: unhandled user-defined exception'
      WHEN 6511 THEN 'PL/SQL: cursor already open'
      WHEN 6530 THEN 'Reference to uninitialized composite'
      WHEN 6531 THEN 'Reference to uninitialized collection'
      WHEN 6532 THEN 'Subscript outside of limit'
      WHEN 6533 THEN 'Subscript beyond count'
      WHEN 12899 THEN 'value too large for column'
      WHEN 6592 THEN 'CASE not found while executing CASE statement'
      ELSE CASE WHEN -code BETWEEN 20000 AND 20999 THEN ''
                ELSE 'Message ' || (-code) || ' not found;  product=RDBMS; facility=ORA' END
    END
  END
$$;

-- SQLERRM in a handler: the error's Oracle text.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQLERRM"(state text, message text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  code integer := "SYS"."PLSQL$SQLCODE"(state, message);
  m text[];
BEGIN
  IF code = 1 THEN
    RETURN 'User-Defined Exception';
  END IF;
  IF message ~ '^ORA-[0-9]{5}' THEN
    RETURN split_part(message, E'\n', 1);
  END IF;
  IF state = '23505' THEN
    m := regexp_match(message, 'constraint "([^"]*)"');
    RETURN 'ORA-00001: unique constraint (' || current_user || '.' || coalesce(m[1], '') || ') violated';
  END IF;
  IF code = -20000 THEN
    RETURN 'ORA-20000: ' || message;
  END IF;
  RETURN "SYS"."PLSQL$SQLERRM_OF"(code);
END $$;

-- RAISE_APPLICATION_ERROR(n, message): the error's text, or ORA-21000 for a
-- number outside -20999 .. -20000.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$APPLICATION_ERROR"(code numeric, message text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
  IF code IS NULL OR code NOT BETWEEN -20999 AND -20000 THEN
    RAISE EXCEPTION 'ORA-21000: error number argument to raise_application_error of % is out of range',
      coalesce(code::text, 'NULL') USING ERRCODE = 'P0001';
  END IF;
  RETURN 'ORA-' || lpad((-code)::text, 5, '0') || ': ' || coalesce(message, '');
END $$;

-- RAISE of an exception tied to an Oracle number by EXCEPTION_INIT.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$ERROR_TEXT"(code integer) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN code BETWEEN -20999 AND -20000 THEN 'ORA-' || lpad((-code)::text, 5, '0') || ': '
              ELSE "SYS"."PLSQL$SQLERRM_OF"(code) END
$$;

-- Dynamic SQL (EXECUTE IMMEDIATE, OPEN FOR with a string) goes through the
-- same translator as the client's statements, inside the server. No path
-- of its own: the translator takes the current schema from the session's
-- (ALTER SESSION SET CURRENT_SCHEMA), and every name here is qualified.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQL"(statement text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN "SYS"."ORA$TRANSLATE"(statement);
EXCEPTION WHEN raise_exception THEN
  -- A server without the translator module: the placeholders at least
  -- become the server's, so statements written in its own SQL still run.
  RETURN "SYS"."PLSQL$SQL_PLACEHOLDERS"(statement);
END $$;

-- Oracle's placeholders become the server's, in order of appearance.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQL_PLACEHOLDERS"(statement text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  out text := '';
  i integer := 1;
  n integer := length(statement);
  c text;
  q text := NULL;
  k integer := 0;
BEGIN
  WHILE i <= n LOOP
    c := substr(statement, i, 1);
    IF q IS NOT NULL THEN
      out := out || c;
      IF c = q THEN q := NULL; END IF;
      i := i + 1;
    ELSIF c IN ('''', '"') THEN
      q := c;
      out := out || c;
      i := i + 1;
    ELSIF c = ':' AND substr(statement, i + 1, 1) ~ '[A-Za-z0-9_]' AND substr(statement, i - 1, 1) <> ':' THEN
      k := k + 1;
      out := out || '$' || k;
      i := i + 1;
      WHILE i <= n AND substr(statement, i, 1) ~ '[A-Za-z0-9_$#]' LOOP
        i := i + 1;
      END LOOP;
    ELSE
      out := out || c;
      i := i + 1;
    END IF;
  END LOOP;
  RETURN regexp_replace(out, ';\s*$', '');
END $$;

-- DBMS_OUTPUT.PUT_LINE(x) and PUT(x): numbers and dates written as
-- PL/SQL's implicit conversion writes them.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_char(v) $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v float8) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_char(v::numeric) $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_char(v) $$;

-- Whether a routine a block calls as a procedure is a server function
-- (made on the server directly) rather than a compiled procedure.
-- (No search_path of its own: it looks at the caller's.) Every call of a
-- procedure asks it, so it is PL/pgSQL, whose plan the session keeps (a SQL
-- function's query is planned again on each call, 15 times the cost), and
-- PLSQL$IS_FUNCTION, what calls ask, is the server module's, which
-- remembers the answers (call_checks.c, registered in ora_translate.sql).
CREATE OR REPLACE FUNCTION "SYS".plsql$is_function_now(name text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  parts text[] := pg_catalog.parse_ident(name);
BEGIN
  RETURN EXISTS (
    SELECT 1 FROM pg_catalog.pg_proc p
    WHERE p.proname = parts[pg_catalog.array_length(parts, 1)] AND p.prokind = 'f'
      AND p.pronamespace IN (SELECT s.oid FROM pg_catalog.pg_namespace s
                             WHERE CASE WHEN pg_catalog.array_length(parts, 1) > 1 THEN s.nspname = parts[1]
                                        ELSE s.nspname = ANY (pg_catalog.current_schemas(true)) END)
      AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_proc q WHERE q.proname = p.proname
                        AND q.pronamespace = p.pronamespace AND q.prokind = 'p'));
END $$;

-- Without the module, the checks are asked each time.
DO $do$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_language l ON l.oid = p.prolang
                  WHERE p.oid = to_regprocedure('"SYS"."PLSQL$IS_FUNCTION"(text)') AND l.lanname = 'c') THEN
    CREATE OR REPLACE FUNCTION "SYS"."PLSQL$IS_FUNCTION"(name text) RETURNS boolean
    LANGUAGE plpgsql STABLE AS $$ BEGIN RETURN "SYS".plsql$is_function_now(name); END $$;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_language l ON l.oid = p.prolang
                  WHERE p.oid = to_regprocedure('"SYS"."PLSQL$VALIDATE_CALL"(text[])') AND l.lanname = 'c') THEN
    CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_CALL"(parts text[]) RETURNS void
    LANGUAGE plpgsql AS $$ BEGIN PERFORM "SYS".plsql$validate_call_now(parts); END $$;
  END IF;
END $do$;

-- The unit a call names as written (P, PKG.M, SCOTT.P, SCOTT.PKG.M or a
-- synonym of a unit), resolved as Oracle does: the caller's schema's unit
-- first, then a schema of that name, then a private and a public synonym.
-- Only INVALID units are returned, and packages whose member is called
-- while they have no body (no_body), so a VALID one costs one index lookup.
-- Every call of a unit asks this first: PL/pgSQL keeps the queries' plans
-- for the session, and the caller's schema's own unit, the usual case, is
-- read by its key alone.
DROP FUNCTION IF EXISTS "SYS".plsql$invalid_called_unit(text[], text);
CREATE FUNCTION "SYS".plsql$invalid_called_unit(parts text[], p_schema text, OUT owner text, OUT name text,
                                                OUT no_body boolean)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  invalid boolean;
  spec boolean;
  body boolean;
BEGIN
  SELECT bool_or(u.status = 'INVALID'), bool_or(u.type = 'PACKAGE'), bool_or(u.type = 'PACKAGE BODY')
    INTO invalid, spec, body
    FROM "SYS".plsql_units u WHERE u.owner = p_schema AND u.name = parts[1];
  IF invalid IS NOT NULL THEN
    IF invalid OR (cardinality(parts) > 1 AND spec AND NOT body) THEN
      owner := p_schema;
      name := parts[1];
      no_body := cardinality(parts) > 1 AND spec AND NOT body;
    END IF;
    RETURN;
  END IF;
  WITH cand AS (
    SELECT 1 AS rank, p_schema AS owner, parts[1] AS name, cardinality(parts) > 1 AS member
    UNION ALL SELECT 2, parts[1], parts[2], cardinality(parts) > 2 WHERE cardinality(parts) > 1
    UNION ALL SELECT 3, y.table_owner::text, y.table_name::text, cardinality(parts) > 1 FROM "SYS".sandbox_synonyms y
               WHERE y.owner = p_schema AND y.synonym_name = parts[1]
    UNION ALL SELECT 4, y.table_owner::text, y.table_name::text, cardinality(parts) > 1 FROM "SYS".sandbox_synonyms y
               WHERE y.owner = 'PUBLIC' AND y.synonym_name = parts[1]),
  found AS (
    SELECT c.rank, c.owner, c.name, bool_or(u.status = 'INVALID') AS invalid,
           c.member AND bool_or(u.type = 'PACKAGE') AND NOT bool_or(u.type = 'PACKAGE BODY') AS no_body
      FROM cand c JOIN "SYS".plsql_units u ON u.owner = c.owner AND u.name = c.name
     GROUP BY c.rank, c.owner, c.name, c.member ORDER BY c.rank LIMIT 1)
  SELECT f.owner, f.name, f.no_body INTO owner, name, no_body FROM found f WHERE f.invalid OR f.no_body;
END $$;

-- A member of a package that has no body cannot run: Oracle compiles its
-- callers against the specification, and the call fails.
CREATE OR REPLACE FUNCTION "SYS".plsql$no_body(p_owner text, p_name text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION '%', pg_catalog.format(E'ORA-04067: not executed, package body "%s.%s" does not exist\nORA-06508: PL/SQL: could not find program unit being called: "%s.%s"',
                                         p_owner, p_name, p_owner, p_name)
    USING ERRCODE = 'P0001';
END $$;

-- The same error's text for a name the server found no routine for
-- (PKG.M, OWNER.PKG.M), or NULL: a function of a package without a body
-- called in an expression has no check before it.
CREATE OR REPLACE FUNCTION "SYS".plsql$no_body_text(parts text[]) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.format(E'ORA-04067: not executed, package body "%s.%s" does not exist\nORA-06508: PL/SQL: could not find program unit being called: "%s.%s"',
                           u.owner, u.name, u.owner, u.name)
    FROM "SYS".plsql$invalid_called_unit(parts, pg_catalog.current_schema()) u
   WHERE u.no_body
$$;
GRANT EXECUTE ON FUNCTION "SYS".plsql$no_body_text(text[]) TO PUBLIC;

-- Oracle compiles an INVALID unit again when it is next called; a block
-- or unit runs PLSQL$VALIDATE_CALL, which asks this, before it calls one
-- (the module remembers a call that passed until a unit, a synonym or a
-- routine changes). A unit that still has errors cannot be called: its
-- errors are kept and the call fails.
CREATE OR REPLACE FUNCTION "SYS".plsql$validate_call_now(parts text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  u record;
  bad text[];
BEGIN
  SELECT * INTO u FROM "SYS".plsql$invalid_called_unit(parts, pg_catalog.current_schema());
  IF u.owner IS NULL THEN
    RETURN;
  END IF;
  IF u.no_body THEN
    PERFORM "SYS".plsql$no_body(u.owner, u.name);
  END IF;
  bad := "SYS"."PLSQL$VALIDATE_KEPT"(u.owner, u.name);
  IF pg_catalog.cardinality(bad) > 0 THEN
    RAISE EXCEPTION '%', pg_catalog.format(E'ORA-04063: %s "%s.%s" has errors\nORA-06508: PL/SQL: could not find program unit being called: "%s.%s"',
                                           pg_catalog.lower(bad[1]), u.owner, u.name, u.owner, u.name)
      USING ERRCODE = 'P0001';
  END IF;
END $$;

-- The functions a SQL statement names (each written as 'F', 'PKG.F' or
-- 'OWNER.PKG.F'), checked before it runs: an INVALID unit among them is
-- compiled again, and one that still has errors fails the statement as in
-- Oracle (ORA-06575, or ORA-04063 for a package body).
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$VALIDATE_SQL"(p_names text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  written text;
  u record;
  bad text[];
BEGIN
  FOREACH written IN ARRAY p_names LOOP
    SELECT * INTO u FROM "SYS".plsql$invalid_called_unit(pg_catalog.parse_ident(written, false),
                                                       pg_catalog.current_schema());
    CONTINUE WHEN u.owner IS NULL;
    IF u.no_body THEN
      PERFORM "SYS".plsql$no_body(u.owner, u.name);
    END IF;
    bad := "SYS"."PLSQL$VALIDATE_KEPT"(u.owner, u.name);
    IF pg_catalog.cardinality(bad) > 0 THEN
      RAISE EXCEPTION '%', "SYS".plsql$invalid_text(u.owner, u.name, bad[1]) USING ERRCODE = 'P0001';
    END IF;
  END LOOP;
END $$;

-- Oracle compiles an INVALID trigger again before it fires; one that still
-- has errors fails the statement and never runs its old body. A login that
-- may not compile in the owner's schema leaves a trigger without errors as
-- it is.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TRIGGER_READY"(p_owner text, p_name text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  -- A follower's copy fires for the trigger named after its last "$FOLLOWS$".
  IF p_name LIKE '%$FOLLOWS$%' THEN
    p_name := pg_catalog.regexp_replace(p_name, '^.*\$FOLLOWS\$', '');
  END IF;
  IF 'TRIGGER' <> ALL ("SYS".plsql$invalid_parts(p_owner, p_name)) THEN
    RETURN;
  END IF;
  IF 'TRIGGER' = ANY ("SYS"."PLSQL$VALIDATE_KEPT"(p_owner, p_name))
     AND ("SYS".plsql$may_create(p_owner) OR "SYS".plsql$has_errors(p_owner, p_name, 'TRIGGER')) THEN
    RAISE EXCEPTION '%', "SYS".plsql$invalid_text(p_owner, p_name, 'TRIGGER') USING ERRCODE = 'P0001';
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$TRIGGER_READY"(text, text) TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".plsql$has_errors(p_owner text, p_name text, p_type text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM "SYS".plsql_errors e
                  WHERE (e.owner, e.name, e.type) = (p_owner, p_name, p_type) AND e.attribute = 'ERROR')
$$;

RESET ROLE;
