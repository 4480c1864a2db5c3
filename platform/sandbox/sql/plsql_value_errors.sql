-- Oracle's numbers and texts for errors of values: subscripts of
-- collections, and conversion and size, which PL/SQL reports by where they
-- happen: in a procedural statement (an assignment, a
-- condition, RETURN) a value that does not fit or convert is ORA-06502
-- (VALUE_ERROR); inside a SQL statement it keeps the SQL error (ORA-01722,
-- ORA-01438). A handler hands over what it caught with its context.
SET ROLE "SYS";

-- The kind of statement of the innermost frame of translated PL/SQL in a
-- server context, and whether the error arose while a query of it ran (the
-- server names that query before the frame) rather than afterwards. The
-- personality's own routines (lower case names, the PLSQL$ helpers, SYS's
-- and the extensions' schemas) are passed by: a built-in called in an
-- assignment fails the assignment.
CREATE OR REPLACE FUNCTION "SYS".plsql$innermost_statement(p_context text, OUT statement text, OUT in_query boolean)
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  line text;
  m text[];
  schema text;
  name text;
BEGIN
  in_query := false;
  FOREACH line IN ARRAY string_to_array(coalesce(p_context, ''), E'\n') LOOP
    in_query := in_query OR line LIKE 'SQL statement "%';
    m := regexp_match(line, '^PL/pgSQL function (?:("(?:[^"]|"")*"|[^."(]+)\.)?("(?:[^"]|"")*"|[^"(]+)\(.*\) line [0-9]+ (?:at|during) (.*)$');
    CONTINUE WHEN m IS NULL;
    schema := replace(trim(both '"' from coalesce(m[1], '')), '""', '"');
    name := replace(trim(both '"' from m[2]), '""', '"');
    CONTINUE WHEN schema IN ('SYS', 'oracle', 'pg_catalog', 'public', 'dbms_output', 'dbms_utility', 'utl_file')
                  OR ((name ~ '[a-z]' OR name LIKE 'PLSQL$%') AND NOT (schema LIKE 'pg_temp%' AND name LIKE 'ANON$%'));
    statement := m[3];
    RETURN;
  END LOOP;
END $$;

-- Whether that frame was at a procedural statement. A call statement's
-- (CALL, PERFORM) own failure is the conversion of its arguments: what the
-- called unit raises comes with a frame of its own. A declaration's
-- initial value is assigned as a statement's is.
CREATE OR REPLACE FUNCTION "SYS".plsql$procedural_error(p_context text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN coalesce((SELECT statement IN ('assignment', 'IF', 'RETURN', 'WHILE', 'CASE', 'EXIT', 'FOR with integer loop variable',
                                      'CALL', 'PERFORM', 'statement block local variable initialization')
                   FROM "SYS".plsql$innermost_statement(p_context)), false);

-- Whether a value too long or too large failed the hand-over of a SELECT
-- INTO, FETCH INTO or EXECUTE IMMEDIATE INTO row to the variables, after
-- its query ran.
CREATE OR REPLACE FUNCTION "SYS".plsql$into_error(p_context text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN coalesce((SELECT statement IN ('SQL statement', 'FETCH', 'EXECUTE') AND NOT in_query
                   FROM "SYS".plsql$innermost_statement(p_context)), false);

-- The Oracle text of a conversion or size error, NULL for other errors.
CREATE OR REPLACE FUNCTION "SYS".plsql$value_error(state text, message text, context text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
  -- A value outside an integer subtype's range (the domains below), in a
  -- statement or handed to a parameter alike.
  IF state = '23514' AND message LIKE 'value for domain % violates check constraint "plsql$range"' THEN
    RETURN 'ORA-06502: PL/SQL: numeric or value error';
  END IF;
  -- A RAW(n) variable (a domain with that check) given a longer value.
  IF state = '23514' AND message ~ '^value for domain (?:"SYS"\.)?"RAW\([0-9]+\)" violates check constraint'
     AND ("SYS".plsql$procedural_error(context) OR "SYS".plsql$into_error(context)) THEN
    RETURN 'ORA-06502: PL/SQL: numeric or value error: raw variable length too long';
  END IF;
  IF message ~ '^ORA-[0-9]{5}' OR state NOT IN ('22P02', '22001', '22003', '22004') THEN
    RETURN NULL;
  END IF;
  -- PLS_INTEGER arithmetic or a value out of its range (plsql$wrap below).
  IF state = '22003' AND message ~ '^(smallint|integer|bigint) out of range' THEN
    RETURN 'ORA-01426: numeric overflow';
  END IF;
  IF "SYS".plsql$procedural_error(context)
     OR (state IN ('22001', '22003') AND "SYS".plsql$into_error(context)) THEN
    RETURN CASE
      WHEN state = '22P02' AND message ~ '^invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real)'
        THEN 'ORA-06502: PL/SQL: numeric or value error: character to number conversion error'
      WHEN state = '22001' THEN 'ORA-06502: PL/SQL: numeric or value error: character string buffer too small'
      WHEN state = '22003' AND message LIKE 'numeric field overflow%'
        THEN 'ORA-06502: PL/SQL: numeric or value error: number precision too large'
      WHEN state = '22004' THEN 'ORA-06502: PL/SQL: numeric or value error'
    END;
  END IF;
  RETURN CASE
    WHEN state = '22003' AND message LIKE 'numeric field overflow%'
      THEN 'ORA-01438: value larger than specified precision allowed for this column'
  END;
END $$;

-- "OWNER"."TABLE"."COLUMN" of the one column of that length in the table the
-- failing INSERT or UPDATE writes, as the server's context shows the
-- statement; NULL when the table is not told or two columns have that length.
CREATE OR REPLACE FUNCTION "SYS".plsql$oversized_column(context text, max_length int) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
  found text;
BEGIN
  m := regexp_match(context, '^SQL statement "\s*(?:/\*.*?\*/\s*)*(?:INSERT\s+INTO|UPDATE)\s+'
                    '("(?:[^"]|"")+"|[A-Za-z_][A-Za-z0-9_$#]*)(?:\s*\.\s*("(?:[^"]|"")+"|[A-Za-z_][A-Za-z0-9_$#]*))?', 'i');
  IF m IS NULL OR max_length IS NULL THEN
    RETURN NULL;
  END IF;
  -- One name part is the table in the user's own schema (the caller's search
  -- path is not seen from here: this runs under pg_catalog's).
  IF m[2] IS NULL THEN
    m := ARRAY[NULL, m[1]];
  END IF;
  FOR i IN 1..2 LOOP
    IF m[i] LIKE '"%"' THEN
      m[i] := replace(substr(m[i], 2, length(m[i]) - 2), '""', '"');
    ELSIF m[i] IS NOT NULL THEN
      m[i] := lower(m[i]);
    END IF;
  END LOOP;
  SELECT CASE WHEN count(*) = 1 THEN format('"%s"."%s"."%s"', min(s.nspname), min(c.relname), min(a.attname)) END
    INTO found
    FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace s ON s.oid = c.relnamespace
   WHERE c.relname = m[2] AND s.nspname = coalesce(m[1], current_user) AND c.relkind IN ('r', 'p')
     AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypmod = max_length + 4
     AND a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype);
  RETURN found;
END $$;

-- The Oracle text of an error of a SQL statement that the server words
-- differently, NULL for others: a NULL set by UPDATE (the server says
-- "null value in column" for INSERT and UPDATE alike), CURRVAL before
-- NEXTVAL, a check constraint, a value too long for its column.
CREATE OR REPLACE FUNCTION "SYS".plsql$statement_error(state text, message text, context text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
BEGIN
  IF message ~ '^ORA-[0-9]{5}' THEN
    RETURN NULL;
  END IF;
  IF state = '23502' THEN
    m := regexp_match(message, 'column "([^"]*)" of relation "([^"]*)"');
    -- The innermost statement is the first the context names.
    IF m IS NOT NULL AND coalesce(context, '') ~* '^SQL statement "\s*(/\*.*?\*/\s*)*UPDATE\M' THEN
      RETURN 'ORA-01407: cannot update ("' || current_user || '"."' || m[2] || '"."' || m[1] || '") to NULL';
    END IF;
  ELSIF state = '55000' THEN
    m := regexp_match(message, '^currval of sequence "([^"]*)" is not yet defined');
    IF m IS NOT NULL THEN
      RETURN 'ORA-08002: sequence ' || m[1] || '.CURRVAL is not yet defined in this session';
    END IF;
  ELSIF state = '23514' THEN
    m := regexp_match(message, 'constraint "([^"]*)"');
    RETURN 'ORA-02290: check constraint (' || current_user || '.' || coalesce(m[1], '') || ') violated';
  ELSIF state = '22001' AND coalesce(context, '') LIKE 'SQL statement "%' THEN
    -- Only a SQL statement writes a column (a declaration's or an
    -- assignment's value is ORA-06502). The server names neither the column
    -- nor the value's length.
    m := regexp_match(message, '^value too long for type [a-z ]+\(([0-9]+)\)(?: \(actual: ([0-9]+)\))?');
    RETURN 'ORA-12899: value too large for column' || coalesce(' ' || "SYS".plsql$oversized_column(context, m[1]::int), '')
           || coalesce(' (' || coalesce('actual: ' || m[2] || ', ', '') || 'maximum: ' || m[1] || ')', '');
  END IF;
  RETURN NULL;
END $$;

-- A function of a package without a body, called in an expression: the
-- server finds no such function (nothing checks the call before it), where
-- Oracle compiled the call against the specification and raises ORA-04067.
-- Its first line (SQLERRM's), or NULL.
-- Names resolve in the schema of the user the unit runs as.
CREATE OR REPLACE FUNCTION "SYS".plsql$missing_body_error(state text, message text) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
  u record;
BEGIN
  IF state IS DISTINCT FROM '42883' THEN
    RETURN NULL;
  END IF;
  m := regexp_match(message, '^function ([A-Z0-9_$#]+(\.[A-Z0-9_$#]+){1,2})\(');
  IF m IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT * INTO u FROM "SYS".plsql$invalid_called_unit(string_to_array(m[1], '.'), current_user::text);
  IF NOT coalesce(u.no_body, false) THEN
    RETURN NULL;
  END IF;
  RETURN format('ORA-04067: not executed, package body "%s.%s" does not exist', u.owner, u.name);
END $$;

-- SQLCODE and SQLERRM of a handler, from what it caught and where.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQLCODE"(state text, message text, context text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  v text := coalesce("SYS".plsql$value_error(state, message, context),
                     "SYS".plsql$statement_error(state, message, context),
                     "SYS".plsql$missing_body_error(state, message));
BEGIN
  IF v IS NOT NULL THEN
    RETURN -(substr(v, 5, 5)::int);
  END IF;
  IF state = '23503' AND message LIKE 'update or delete on %' THEN
    RETURN -2292;
  END IF;
  RETURN "SYS"."PLSQL$SQLCODE"(state, message);
END $$;

CREATE OR REPLACE FUNCTION "SYS"."PLSQL$SQLERRM"(state text, message text, context text) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  v text := "SYS".plsql$value_error(state, message, context);
  m text[];
BEGIN
  v := coalesce(v, "SYS".plsql$statement_error(state, message, context),
                "SYS".plsql$missing_body_error(state, message));
  IF v IS NULL AND state = '23503' THEN
    m := regexp_match(message, 'constraint "([^"]*)"');
    v := 'ORA-0' || CASE WHEN message LIKE 'update or delete on %' THEN '2292' ELSE '2291' END
        || ': integrity constraint (' || current_user || '.' || coalesce(m[1], '') || ') violated - '
        || CASE WHEN message LIKE 'update or delete on %' THEN 'child record found' ELSE 'parent key not found' END;
  END IF;
  IF v IS NULL AND state = '23502' THEN
    m := regexp_match(message, 'column "([^"]*)" of relation "([^"]*)"');
    IF m IS NOT NULL THEN
      v := 'ORA-01400: cannot insert NULL into ("' || current_user || '"."' || m[2] || '"."' || m[1] || '")';
    END IF;
  END IF;
  v := coalesce(v, "SYS"."PLSQL$SQLERRM"(state, message));
  -- An error out of a trigger carries the trigger's lines (plsql_trigger_errors.sql).
  IF v LIKE 'ORA-%' THEN
    v := v || "SYS".plsql$trigger_error_lines(context);
  END IF;
  RETURN v;
END $$;

-- The subscript of an element of a nested table or VARRAY, checked as
-- Oracle checks it (the server would read NULL past the end and extend the
-- array on assignment). Inlined where the collection is a variable.
CREATE OR REPLACE FUNCTION "SYS".plsql$subscript_error(is_null boolean, i numeric) RETURNS integer
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF is_null THEN
    RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P0001';
  ELSIF i IS NULL THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: NULL index table key value' USING ERRCODE = 'P0001';
  ELSIF round(i) < 1 OR round(i) > 2147483647 THEN
    RAISE EXCEPTION 'ORA-06532: Subscript outside of limit' USING ERRCODE = 'P0001';
  END IF;
  RAISE EXCEPTION 'ORA-06533: Subscript beyond count' USING ERRCODE = 'P0001';
END $$;

-- With the server module these are its C functions (collection_subscripts.c,
-- made by ora_translate.sql), which the planner need not inline to be fast.
DO $do$
BEGIN
  IF current_setting('sandbox.translate_lib', true) IS NOT DISTINCT FROM ''
     OR to_regprocedure('"SYS"."plsql$at"(anyarray, numeric)') IS NULL THEN
    CREATE OR REPLACE FUNCTION "SYS"."plsql$at"(arr anyarray, i numeric) RETURNS integer
    LANGUAGE sql STABLE AS $$
      SELECT CASE WHEN round(i) BETWEEN 1 AND cardinality(arr) THEN round(i)::integer
                  ELSE "SYS".plsql$subscript_error(arr IS NULL, i) END
    $$;
  END IF;
END $do$;

-- An element of a VARRAY of that limit: a subscript past the limit is
-- outside it (ORA-06532), one past the count within it beyond the count.
DO $do$
BEGIN
  IF current_setting('sandbox.translate_lib', true) IS NOT DISTINCT FROM ''
     OR to_regprocedure('"SYS"."plsql$at_varray"(anyarray, integer, numeric)') IS NULL THEN
    CREATE OR REPLACE FUNCTION "SYS"."plsql$at_varray"(arr anyarray, lim integer, i numeric) RETURNS integer
    LANGUAGE sql STABLE AS $$
      SELECT CASE WHEN round(i) BETWEEN 1 AND cardinality(arr) THEN round(i)::integer
                  WHEN arr IS NOT NULL AND round(i) > lim THEN "SYS".plsql$subscript_error(false, 0)
                  ELSE "SYS".plsql$subscript_error(arr IS NULL, i) END
    $$;
  END IF;
END $do$;

-- SIMPLE_INTEGER arithmetic: the 64-bit result of two 32-bit operands,
-- wrapped around into 32 bits as two's complement arithmetic does.
CREATE OR REPLACE FUNCTION "SYS".plsql$wrap(v bigint) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (((v + 2147483648) & 4294967295) - 2147483648)::integer;

-- PL/SQL's integer subtypes with a range: variables and parameters of them
-- hold their values in these, so a value outside fails where it is put.
-- NATURALN and POSITIVEN are NOT NULL too.
DO $$
DECLARE
  d text[];
BEGIN
  FOREACH d SLICE 1 IN ARRAY ARRAY[['NATURAL', 'VALUE >= 0'], ['NATURALN', 'VALUE IS NOT NULL AND VALUE >= 0'],
                                   ['POSITIVE', 'VALUE >= 1'], ['POSITIVEN', 'VALUE IS NOT NULL AND VALUE >= 1'],
                                   ['SIGNTYPE', 'VALUE BETWEEN -1 AND 1']] LOOP
    IF to_regtype(format('"SYS".%I', 'PLSQL$' || d[1])) IS NULL THEN
      EXECUTE format('CREATE DOMAIN "SYS".%I AS integer CONSTRAINT "plsql$range" CHECK (%s)', 'PLSQL$' || d[1], d[2]);
      EXECUTE format('GRANT USAGE ON DOMAIN "SYS".%I TO PUBLIC', 'PLSQL$' || d[1]);
    END IF;
  END LOOP;
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$wrap(bigint) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$subscript_error(boolean, numeric), "SYS"."plsql$at"(anyarray, numeric),
  "SYS"."plsql$at_varray"(anyarray, integer, numeric) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$missing_body_error(text, text) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$innermost_statement(text), "SYS".plsql$procedural_error(text),
  "SYS".plsql$into_error(text), "SYS".plsql$value_error(text, text, text),
  "SYS"."PLSQL$SQLCODE"(text, text, text), "SYS"."PLSQL$SQLERRM"(text, text, text) TO PUBLIC;
RESET ROLE;
