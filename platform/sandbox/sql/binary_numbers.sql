-- BINARY_DOUBLE and BINARY_FLOAT as text: Oracle writes them (TO_CHAR
-- without a model, ||, a VARCHAR2 given one) with the fewest digits that
-- read back as the same value, in scientific form with one digit before the
-- point and an exponent of three digits: 3.0000000000000004E-001, 1.0E+300,
-- 2.5E+000; the special values are Nan, Inf and -Inf. Going through NUMBER
-- instead rounded them to NUMBER's digits (.3) and refused what lies past
-- NUMBER's range (1e300d: ORA-01426).
SET ROLE "SYS";

-- The server's shortest exact text of the value (its float output with
-- extra digits asked for) in Oracle's form.
CREATE OR REPLACE FUNCTION "SYS".ora_binary_text_of(shortest text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
  digits text;
  e int;
BEGIN
  IF shortest = 'NaN' THEN
    RETURN 'Nan';
  ELSIF shortest = 'Infinity' THEN
    RETURN 'Inf';
  ELSIF shortest = '-Infinity' THEN
    RETURN '-Inf';
  END IF;
  m := regexp_match(shortest, '^(-?)([0-9]*)\.?([0-9]*)(?:e([+-]?[0-9]+))?$');
  IF m IS NULL THEN
    RETURN shortest;
  END IF;
  digits := m[2] || m[3];
  e := coalesce(m[4]::int, 0) + length(m[2]) - 1;
  -- 0.00123: the zeros ahead of the first digit only move the exponent
  e := e - (length(digits) - length(ltrim(digits, '0')));
  digits := rtrim(ltrim(digits, '0'), '0');
  IF digits = '' THEN
    RETURN '0';
  END IF;
  RETURN m[1] || left(digits, 1) || '.' || coalesce(nullif(substr(digits, 2), ''), '0') || 'E' ||
         CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 3, '0');
END $$;

-- Positive extra digits give the shortest text that reads back exactly,
-- whatever the session has set.
CREATE OR REPLACE FUNCTION "SYS".ora_binary_text(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 1
RETURN "SYS".ora_binary_text_of(v::text);
CREATE OR REPLACE FUNCTION "SYS".ora_binary_text(v real) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 1
RETURN "SYS".ora_binary_text_of(v::text);

DO $$
DECLARE
  t text;
BEGIN
  -- (float8 and float4: the operator's function is named as a type would be)
  FOREACH t IN ARRAY ARRAY['float8', 'float4'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".to_char(n %s) RETURNS text '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_binary_text(n)', t);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, %s) RETURNS text LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_binary_text($2)), %L)', t, '');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_concat(%s, text) RETURNS text LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN nullif(concat("SYS".ora_binary_text($1), $2), %L)', t, '');
    EXECUTE format('GRANT EXECUTE ON FUNCTION "SYS".to_char(%s), "SYS".ora_binary_text(%s), '
                   '"SYS".ora_concat(text, %s), "SYS".ora_concat(%s, text) TO PUBLIC', t, t, t, t);
    PERFORM "SYS".ensure_operator('||', 'text', t::regtype, format('"SYS".ora_concat(text, %s)', t)),
            "SYS".ensure_operator('||', t::regtype, 'text', format('"SYS".ora_concat(%s, text)', t));
    -- A value stored into a VARCHAR2 (a column, a PL/SQL variable, a bound
    -- string) is that text too.
    IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = t::regtype AND casttarget = 'varchar'::regtype) THEN
      EXECUTE format('CREATE CAST (%s AS varchar) WITH FUNCTION "SYS".to_char(%s) AS ASSIGNMENT', t, t);
    END IF;
  END LOOP;
END $$;
-- || of two numbers with no text beside them keeps the forms it had
-- (number_results.sql): a form for two binary numbers, or for a binary
-- number and an integer, would take integers (1 || 2) and a quoted literal
-- beside an integer ('x' || n, which the server then reads as a number) as
-- well. Such a join writes its binary side as a NUMBER.
-- DBMS_OUTPUT.PUT_LINE(x) and PUT(x) of a binary number (plsql_runtime.sql);
-- integers (SQLCODE, LENGTH) have forms of their own, or the server would
-- take them for double precision.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v float8) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".ora_binary_text(v) $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v float4) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".ora_binary_text(v) $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v integer) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_char(v::numeric) $$;
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$TEXT"(v bigint) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_char(v::numeric) $$;
GRANT EXECUTE ON FUNCTION "SYS"."PLSQL$TEXT"(float8), "SYS"."PLSQL$TEXT"(float4), "SYS"."PLSQL$TEXT"(integer),
                          "SYS"."PLSQL$TEXT"(bigint) TO PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_binary_text_of(text) TO PUBLIC;
RESET ROLE;

-- The trigonometric functions of a NUMBER are NUMBERs, as SQRT's are
-- (functions.sql): the server's give double precision, which would now be
-- written as a BINARY_DOUBLE (COS(0) || 'x' is 1x). A BINARY_DOUBLE or
-- BINARY_FLOAT argument gives a BINARY_DOUBLE. The translator calls these
-- by their schema.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".atan2(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  PARALLEL SAFE RETURN pg_catalog.atan2(a::float8, b::float8)::numeric;
CREATE OR REPLACE FUNCTION "SYS".atan2(a double precision, b double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN pg_catalog.atan2(a, b);
DO $$
DECLARE
  f text;
  t text;
BEGIN
  FOREACH f IN ARRAY ARRAY['cos', 'sin', 'tan', 'acos', 'asin', 'atan', 'cosh', 'sinh', 'tanh'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN pg_catalog.%I(n::float8)::numeric', f, f);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n double precision) RETURNS double precision '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN pg_catalog.%I(n)', f, f);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n text) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".%I("SYS".ora_to_number(n))', f, f);
    FOREACH t IN ARRAY ARRAY['numeric', 'double precision', 'text', 'integer', 'bigint'] LOOP
      IF t IN ('integer', 'bigint') THEN
        EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n %s) RETURNS numeric LANGUAGE sql IMMUTABLE '
                       'PARALLEL SAFE RETURN "SYS".%I(n::numeric)', f, t, f);
      END IF;
      EXECUTE format('GRANT EXECUTE ON FUNCTION "SYS".%I(%s) TO PUBLIC', f, t);
    END LOOP;
  END LOOP;
  FOREACH t IN ARRAY ARRAY['integer', 'bigint'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".atan2(a %s, b %s) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".atan2(a::numeric, b::numeric)', t, t);
  END LOOP;
  FOREACH t IN ARRAY ARRAY['numeric', 'double precision', 'integer', 'bigint'] LOOP
    EXECUTE format('GRANT EXECUTE ON FUNCTION "SYS".atan2(%s, %s) TO PUBLIC', t, t);
  END LOOP;
END $$;
RESET ROLE;
