-- Oracle's expression semantics where PostgreSQL's differ: NUMBER arithmetic,
-- implicit conversions between strings, numbers and dates, date arithmetic
-- and the date functions, and the format models of TO_CHAR.
--
-- Sessions find all of this through their search_path, where "SYS" comes
-- before oracle and pg_catalog: an operator or function here with the same
-- argument types as a built-in one takes its place for Oracle SQL, while the
-- dictionary views and the helpers that pin their search_path keep the
-- server's own. Bodies are SQL-standard (RETURN ...) wherever they can be:
-- they are bound when created, so the session's operators cannot loop back
-- into them, and the planner still inlines them.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- Operators cannot be replaced, and dropping one would drop the users' views
-- that use it: a missing one is created, an existing one keeps pointing at
-- its (replaced) function.
CREATE OR REPLACE FUNCTION "SYS".ensure_operator(op text, l regtype, r regtype, fn text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                  WHERE n.nspname = 'SYS' AND o.oprname = op AND o.oprleft = l AND o.oprright = r) THEN
    EXECUTE format('CREATE OPERATOR "SYS".%s (leftarg = %s, rightarg = %s, function = %s)', op, l, r, fn);
  END IF;
END $$;

-- ------------------------------------------------------------ errors

CREATE OR REPLACE FUNCTION "SYS".ora_invalid_number(s text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02', DETAIL = s;
END $$;

-- A NUMBER's magnitude is below 1E126: a result of that size or more is
-- ORA-01426 (the server's numeric goes far beyond), and one below 1E-130,
-- the smallest NUMBER, becomes 0.
-- (The value is an argument so that the planner, which computes immutable
-- calls of constants ahead, raises this only for a constant out of range.)
CREATE OR REPLACE FUNCTION "SYS".ora_numeric_overflow(x numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01426: numeric overflow' USING ERRCODE = '22003';
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_number_range(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN x OPERATOR(pg_catalog.>=) 1e126 OR x OPERATOR(pg_catalog.<=) -1e126
              THEN "SYS".ora_numeric_overflow(x)
            WHEN x OPERATOR(pg_catalog.<) 1e-130 AND x OPERATOR(pg_catalog.>) -1e-130 THEN 0
            ELSE x END;

-- ------------------------------------------------------------ strings as numbers

-- What Oracle accepts where a string stands for a number: blanks around it,
-- a sign, digits with an optional point and exponent. NULL (and '') stay NULL.
-- The number read is a NUMBER: '1e126' overflows, '1e-131' is 0.
CREATE OR REPLACE FUNCTION "SYS".ora_to_number(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN s IS NULL OR btrim(s) = '' THEN NULL
            WHEN s ~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$'
              THEN "SYS".ora_number_range(btrim(s)::numeric)
            ELSE "SYS".ora_invalid_number(s) END;

-- TO_NUMBER reads a NUMBER too: the functions of the same name further down
-- the search path (orafce's, with the server's for a format), their result
-- held to a NUMBER's range.
CREATE OR REPLACE FUNCTION "SYS".to_number(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_range(oracle.to_number(s));
CREATE OR REPLACE FUNCTION "SYS".to_number(s text, fmt text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".ora_number_range(pg_catalog.to_number(s, fmt));
GRANT EXECUTE ON FUNCTION "SYS".to_number(text), "SYS".to_number(text, text) TO PUBLIC;

-- VARCHAR2 data stored into a NUMBER column (UPDATE t SET n = s, INSERT ...
-- SELECT, MERGE) or a PL/SQL NUMBER variable is read as a NUMBER, as Oracle
-- converts it. A bad one keeps the server's own error, which SQL reports as
-- ORA-01722 and PL/SQL as a conversion error (the server module's
-- ora_text_number replaces this, ora_translate.sql).
CREATE OR REPLACE FUNCTION "SYS".ora_text_number(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN btrim(s, E' \t\n\r') = '' THEN NULL ELSE "SYS".ora_number_range(s::numeric) END;
GRANT EXECUTE ON FUNCTION "SYS".ora_text_number(text) TO PUBLIC;
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'varchar'::regtype AND casttarget = 'numeric'::regtype) THEN
    CREATE CAST (varchar AS numeric) WITH FUNCTION "SYS".ora_text_number(text) AS ASSIGNMENT;
  END IF;
  -- (what || and a PL/SQL literal make is text)
  IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = 'text'::regtype AND casttarget = 'numeric'::regtype) THEN
    CREATE CAST (text AS numeric) WITH FUNCTION "SYS".ora_text_number(text) AS ASSIGNMENT;
  END IF;
END $$;

-- ------------------------------------------------------------ NUMBER division

-- Oracle keeps 20 base-100 digits of a quotient: the number of decimals
-- follows from the quotient's size.
CREATE OR REPLACE FUNCTION "SYS".ora_div_scale(a numeric, b numeric) RETURNS int
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN 2 * (19 - floor((log(abs(a)::float8) - log(abs(b)::float8)) / 2)::int);

CREATE OR REPLACE FUNCTION "SYS".ora_div(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN a = 0 OR b = 0 THEN trim_scale(a / b)
            ELSE "SYS".ora_number_range(trim_scale(round(round(a, greatest("SYS".ora_div_scale(a, b) + 2, 0)) / b,
                                                         "SYS".ora_div_scale(a, b)))) END;

DO $$
DECLARE
  l text;
  r text;
BEGIN
  FOREACH l IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
    FOREACH r IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_div(a %s, b %s) RETURNS numeric '
                     'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_div(a::numeric, b::numeric)', l, r);
      PERFORM "SYS".ensure_operator('/', l::regtype, r::regtype, format('"SYS".ora_div(%s, %s)', l, r));
    END LOOP;
  END LOOP;
END $$;
SELECT "SYS".ensure_operator('/', 'numeric', 'numeric', '"SYS".ora_div(numeric, numeric)');

-- Integer literals are NUMBERs in Oracle: their sums and products do not
-- overflow at 2^31.
CREATE OR REPLACE FUNCTION "SYS".ora_add(a integer, b integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN a::bigint + b;
CREATE OR REPLACE FUNCTION "SYS".ora_sub(a integer, b integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN a::bigint - b;
CREATE OR REPLACE FUNCTION "SYS".ora_mul(a integer, b integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN a::bigint * b;
SELECT "SYS".ensure_operator('+', 'integer', 'integer', '"SYS".ora_add(integer, integer)'),
       "SYS".ensure_operator('-', 'integer', 'integer', '"SYS".ora_sub(integer, integer)'),
       "SYS".ensure_operator('*', 'integer', 'integer', '"SYS".ora_mul(integer, integer)');

-- NUMBER sums, differences and products stay in a NUMBER's range.
CREATE OR REPLACE FUNCTION "SYS".ora_add(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_range(a OPERATOR(pg_catalog.+) b);
CREATE OR REPLACE FUNCTION "SYS".ora_sub(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_range(a OPERATOR(pg_catalog.-) b);
CREATE OR REPLACE FUNCTION "SYS".ora_mul(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_range(a OPERATOR(pg_catalog.*) b);
SELECT "SYS".ensure_operator('+', 'numeric', 'numeric', '"SYS".ora_add(numeric, numeric)'),
       "SYS".ensure_operator('-', 'numeric', 'numeric', '"SYS".ora_sub(numeric, numeric)'),
       "SYS".ensure_operator('*', 'numeric', 'numeric', '"SYS".ora_mul(numeric, numeric)');

-- Arithmetic on strings converts them to numbers ('3' * '4' is 12).
CREATE OR REPLACE FUNCTION "SYS".ora_add(a text, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) + "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_sub(a text, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) - "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_mul(a text, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) * "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_div(a text, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_div("SYS".ora_to_number(a), "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_add(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) + b);
CREATE OR REPLACE FUNCTION "SYS".ora_sub(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) - b);
CREATE OR REPLACE FUNCTION "SYS".ora_mul(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale("SYS".ora_to_number(a) * b);
CREATE OR REPLACE FUNCTION "SYS".ora_div(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_div("SYS".ora_to_number(a), b);
CREATE OR REPLACE FUNCTION "SYS".ora_add(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale(a + "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_sub(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale(a - "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_mul(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN trim_scale(a * "SYS".ora_to_number(b));
CREATE OR REPLACE FUNCTION "SYS".ora_div(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_div(a, "SYS".ora_to_number(b));
DO $$
DECLARE
  sig text[];
  op text[];
BEGIN
  FOREACH sig SLICE 1 IN ARRAY ARRAY[['text', 'text'], ['text', 'numeric'], ['numeric', 'text']] LOOP
    FOREACH op SLICE 1 IN ARRAY ARRAY[['+', 'ora_add'], ['-', 'ora_sub'], ['*', 'ora_mul'], ['/', 'ora_div']] LOOP
      PERFORM "SYS".ensure_operator(op[1], sig[1]::regtype, sig[2]::regtype,
                                    format('"SYS".%s(%s, %s)', op[2], sig[1], sig[2]));
    END LOOP;
  END LOOP;
END $$;

-- Comparing a string with a number compares numbers (WHERE TO_CHAR(deptno)
-- = 10); with a date, it reads the string in the session's date format
-- (WHERE hiredate = TO_CHAR(...)); so does a literal shaped as a date, which
-- the translator types as text. Other literals compared with a date are read
-- by the server's date input, which knows the usual formats.
DO $$
DECLARE
  op text;
  fn text;
  kind text[];
BEGIN
  FOREACH kind SLICE 1 IN ARRAY ARRAY[['numeric', 'ora_to_number', 'IMMUTABLE'], ['timestamp', 'to_date', 'STABLE'],
                                        ['timestamptz', 'to_date', 'STABLE']] LOOP
    FOREACH op IN ARRAY ARRAY['=', '<>', '<', '<=', '>', '>='] LOOP
      fn := CASE op WHEN '=' THEN 'eq' WHEN '<>' THEN 'ne' WHEN '<' THEN 'lt' WHEN '<=' THEN 'le'
                    WHEN '>' THEN 'gt' ELSE 'ge' END;
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_%s(a text, b %s) RETURNS boolean '
                     'LANGUAGE sql %s PARALLEL SAFE RETURN "SYS".%s(a) %s b', fn, kind[1], kind[3], kind[2], op);
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_%s(a %s, b text) RETURNS boolean '
                     'LANGUAGE sql %s PARALLEL SAFE RETURN a %s "SYS".%s(b)', fn, kind[1], kind[3], op, kind[2]);
      PERFORM "SYS".ensure_operator(op, 'text', kind[1]::regtype, format('"SYS".ora_%s(text, %s)', fn, kind[1]));
      PERFORM "SYS".ensure_operator(op, kind[1]::regtype, 'text', format('"SYS".ora_%s(%s, text)', fn, kind[1]));
    END LOOP;
  END LOOP;
END $$;

-- Number functions given a string read it as a number (ROUND('3.7') is 4).
DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['round', 'trunc', 'abs', 'floor', 'ceil', 'sign'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(v text) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN %I("SYS".ora_to_number(v))', f, f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['round', 'trunc'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(v text, places integer) RETURNS numeric LANGUAGE sql '
                   'IMMUTABLE PARALLEL SAFE RETURN %I("SYS".ora_to_number(v), places)', f, f);
  END LOOP;
END $$;

-- SQRT, LN, EXP and POWER of NUMBERs are NUMBERs: exact where the result is
-- (POWER(2, 10) = 1024, SQRT(16) = 4), otherwise 20 base-100 digits as a
-- quotient has. BINARY_DOUBLE arguments keep their type; strings are read
-- as numbers. The translator calls these by their schema, and integers have
-- forms of their own: the server would prefer double precision for them.
CREATE OR REPLACE FUNCTION "SYS".ora_number_digits(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN x = 0 THEN 0 ELSE "SYS".ora_number_range(trim_scale(round(x, 2 * (19 - floor(log(abs(x)) / 2)::int)))) END;
CREATE OR REPLACE FUNCTION "SYS".sqrt(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_digits(pg_catalog.sqrt(round(n, 45)));
CREATE OR REPLACE FUNCTION "SYS".ln(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_digits(pg_catalog.ln(round(n, 45)));
CREATE OR REPLACE FUNCTION "SYS".exp(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_digits(pg_catalog.exp(round(n, 45)));
CREATE OR REPLACE FUNCTION "SYS".power(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_number_digits(CASE WHEN b = trunc(b) THEN pg_catalog.power(a, trunc(b))
                                    ELSE pg_catalog.power(round(a, 45), round(b, 45)) END);
DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['sqrt', 'ln', 'exp'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n double precision) RETURNS double precision '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN pg_catalog.%I(n)', f, f);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n text) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".%I("SYS".ora_to_number(n))', f, f);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n integer) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".%I(n::numeric)', f, f);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%I(n bigint) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".%I(n::numeric)', f, f);
  END LOOP;
  FOREACH f IN ARRAY ARRAY['integer', 'bigint'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".power(a %s, b %s) RETURNS numeric LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".power(a::numeric, b::numeric)', f, f);
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION "SYS".power(a double precision, b double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN pg_catalog.power(a, b);
CREATE OR REPLACE FUNCTION "SYS".power(a text, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".power("SYS".ora_to_number(a), "SYS".ora_to_number(b));

-- GREATEST and LEAST are NULL when any argument is.
CREATE OR REPLACE FUNCTION "SYS"."GREATEST"(VARIADIC a anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT CASE WHEN pg_catalog.array_position(a, NULL) IS NULL
                    THEN (SELECT pg_catalog.max(x) FROM pg_catalog.unnest(a) x) END $$;
CREATE OR REPLACE FUNCTION "SYS"."LEAST"(VARIADIC a anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT CASE WHEN pg_catalog.array_position(a, NULL) IS NULL
                    THEN (SELECT pg_catalog.min(x) FROM pg_catalog.unnest(a) x) END $$;

-- ------------------------------------------------------------ dates

-- DATE plus a number of days, fractions included; a DATE holds whole seconds.
CREATE OR REPLACE FUNCTION "SYS".ora_date_add(d timestamp, n numeric) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (date_trunc('second', d) + make_interval(secs => round(n * 86400)::float8))::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".ora_date_add(n numeric, d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d, n);
CREATE OR REPLACE FUNCTION "SYS".ora_date_sub(d timestamp, n numeric) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d, -n);
-- SYSTIMESTAMP plus days is a DATE in the session's time zone.
CREATE OR REPLACE FUNCTION "SYS".ora_date_add(d timestamptz, n numeric) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d::timestamp, n);
CREATE OR REPLACE FUNCTION "SYS".ora_date_sub(d timestamptz, n numeric) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d::timestamp, -n);
-- DATE minus DATE is a number of days, and so is DATE minus a value that
-- lost its DATE type on the way (LAG(hiredate), GREATEST(...)); TIMESTAMP
-- minus TIMESTAMP is an INTERVAL DAY TO SECOND. MIN and MAX keep DATEs.
CREATE OR REPLACE FUNCTION "SYS".ora_days(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_div(extract(epoch FROM a - b), 86400::numeric);
CREATE OR REPLACE FUNCTION "SYS".ora_days(a oracle.date, b oracle.date) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_days(a::timestamp, b::timestamp);
CREATE OR REPLACE FUNCTION "SYS".ora_days(a oracle.date, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_days(a::timestamp, b);
CREATE OR REPLACE FUNCTION "SYS".ora_days(a timestamp, b oracle.date) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_days(a, b::timestamp);
CREATE OR REPLACE FUNCTION "SYS".ora_interval(a timestamp, b timestamp) RETURNS interval
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN a OPERATOR(pg_catalog.-) b;
-- A window frame RANGE n PRECEDING/FOLLOWING over a DATE or TIMESTAMP key
-- counts n in days (fractions included), as date arithmetic does; the server
-- only knows interval offsets there, so the btree family learns numeric ones.
CREATE OR REPLACE FUNCTION "SYS".in_range_days(val timestamp, base timestamp, days numeric,
                                               sub boolean, less boolean) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN pg_catalog.in_range(val, base, days * interval '1 day', sub, less);
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_amproc p JOIN pg_opfamily f ON f.oid = p.amprocfamily
                  JOIN pg_am a ON a.oid = f.opfmethod
                  WHERE a.amname = 'btree' AND f.opfname = 'datetime_ops' AND p.amprocnum = 3
                    AND p.amproclefttype = 'timestamp'::regtype
                    AND p.amprocrighttype = 'numeric'::regtype) THEN
    ALTER OPERATOR FAMILY datetime_ops USING btree
      ADD FUNCTION 3 (timestamp, numeric)
      "SYS".in_range_days(timestamp, timestamp, numeric, boolean, boolean);
  END IF;
END $$;
-- Earlier versions gave TIMESTAMP - TIMESTAMP as days: that operator goes
-- unless something of the users' still uses it.
DO $$
BEGIN
  IF EXISTS (SELECT FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
              WHERE n.nspname = 'SYS' AND o.oprname = '-' AND o.oprleft = 'timestamp'::regtype
                AND o.oprright = 'timestamp'::regtype AND o.oprresult = 'numeric'::regtype) THEN
    DROP OPERATOR "SYS".- (timestamp, timestamp);
  END IF;
EXCEPTION WHEN dependent_objects_still_exist THEN
  NULL;
END $$;

DO $$
DECLARE
  l text;
  r text;
BEGIN
  -- The date types' own signatures, so that no operator of orafce or the
  -- server matches better than these.
  FOREACH l IN ARRAY ARRAY['oracle.date', 'timestamp', 'timestamptz'] LOOP
    FOREACH r IN ARRAY ARRAY['smallint', 'integer', 'bigint', 'numeric'] LOOP
      IF NOT (r = 'numeric' AND l <> 'oracle.date') THEN
        EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_date_add(d %s, n %s) RETURNS oracle.date '
                       'LANGUAGE sql %s PARALLEL SAFE RETURN "SYS".ora_date_add(d::%s, n::numeric)',
                       l, r, CASE WHEN l = 'timestamptz' THEN 'STABLE' ELSE 'IMMUTABLE' END,
                       CASE WHEN l = 'timestamptz' THEN l ELSE 'timestamp' END);
        EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_date_sub(d %s, n %s) RETURNS oracle.date '
                       'LANGUAGE sql %s PARALLEL SAFE RETURN "SYS".ora_date_sub(d::%s, n::numeric)',
                       l, r, CASE WHEN l = 'timestamptz' THEN 'STABLE' ELSE 'IMMUTABLE' END,
                       CASE WHEN l = 'timestamptz' THEN l ELSE 'timestamp' END);
      END IF;
      PERFORM "SYS".ensure_operator('+', l::regtype, r::regtype, format('"SYS".ora_date_add(%s, %s)', l, r));
      PERFORM "SYS".ensure_operator('-', l::regtype, r::regtype, format('"SYS".ora_date_sub(%s, %s)', l, r));
      IF l <> 'timestamptz' AND NOT (l = 'timestamp' AND r = 'numeric') THEN
        EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_date_add(n %s, d %s) RETURNS oracle.date '
                       'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d::timestamp, n::numeric)',
                       r, l);
      END IF;
      IF l <> 'timestamptz' THEN
        PERFORM "SYS".ensure_operator('+', r::regtype, l::regtype, format('"SYS".ora_date_add(%s, %s)', r, l));
      END IF;
    END LOOP;
  END LOOP;
  PERFORM "SYS".ensure_operator('-', 'timestamp', 'timestamp', '"SYS".ora_interval(timestamp, timestamp)');
  PERFORM "SYS".ensure_operator('-', 'oracle.date', 'oracle.date', '"SYS".ora_days(oracle.date, oracle.date)');
  PERFORM "SYS".ensure_operator('-', 'oracle.date', 'timestamp', '"SYS".ora_days(oracle.date, timestamp)');
  PERFORM "SYS".ensure_operator('-', 'timestamp', 'oracle.date', '"SYS".ora_days(timestamp, oracle.date)');
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_date_max(a oracle.date, b oracle.date) RETURNS oracle.date
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN CASE WHEN a >= b THEN a ELSE b END;
CREATE OR REPLACE FUNCTION "SYS".ora_date_min(a oracle.date, b oracle.date) RETURNS oracle.date
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN CASE WHEN a <= b THEN a ELSE b END;
CREATE OR REPLACE AGGREGATE "SYS".max(oracle.date) (
  SFUNC = "SYS".ora_date_max, STYPE = oracle.date, COMBINEFUNC = "SYS".ora_date_max, PARALLEL = SAFE);
CREATE OR REPLACE AGGREGATE "SYS".min(oracle.date) (
  SFUNC = "SYS".ora_date_min, STYPE = oracle.date, COMBINEFUNC = "SYS".ora_date_min, PARALLEL = SAFE);

-- A string added to or taken from a date is a number of days.
CREATE OR REPLACE FUNCTION "SYS".ora_date_add(d timestamp, n text) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d, "SYS".ora_to_number(n));
CREATE OR REPLACE FUNCTION "SYS".ora_date_sub(d timestamp, n text) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_date_add(d, -"SYS".ora_to_number(n));
SELECT "SYS".ensure_operator('+', 'timestamp', 'text', '"SYS".ora_date_add(timestamp, text)'),
       "SYS".ensure_operator('-', 'timestamp', 'text', '"SYS".ora_date_sub(timestamp, text)');

-- TRUNC and ROUND of dates (orafce knows the format units) stay DATEs.
CREATE OR REPLACE FUNCTION "SYS".trunc(d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN date_trunc('day', d)::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".trunc(d timestamp, fmt text) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN oracle.trunc(d, fmt)::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".round(d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN oracle.round(d)::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".round(d timestamp, fmt text) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN oracle.round(d, fmt)::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".trunc(d timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".trunc(d::timestamp);
CREATE OR REPLACE FUNCTION "SYS".trunc(d timestamptz, fmt text) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".trunc(d::timestamp, fmt);
CREATE OR REPLACE FUNCTION "SYS".round(d timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".round(d::timestamp);
CREATE OR REPLACE FUNCTION "SYS".round(d timestamptz, fmt text) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".round(d::timestamp, fmt);

-- ADD_MONTHS: from the last day of a month to the last day of the target
-- month; a day the target month lacks becomes its last day.
CREATE OR REPLACE FUNCTION "SYS".add_months(d timestamp, n numeric) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (CASE WHEN date_trunc('day', d) = date_trunc('month', d) + interval '1 month - 1 day'
             THEN date_trunc('month', d) + make_interval(months => trunc(n)::int + 1) - interval '1 day'
                  + (d - date_trunc('day', d))
             ELSE d + make_interval(months => trunc(n)::int) END)::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".add_months(d timestamp, n integer) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".add_months(d, n::numeric);
CREATE OR REPLACE FUNCTION "SYS".add_months(d timestamptz, n numeric) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".add_months(d::timestamp, n);

CREATE OR REPLACE FUNCTION "SYS".last_day(d timestamp) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (date_trunc('month', d) + interval '1 month - 1 day' + (d - date_trunc('day', d)))::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".last_day(d timestamptz) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".last_day(d::timestamp);

-- Whole months when both days are the same day of the month or both the
-- last days of their months; otherwise the rest counts in 31-day months,
-- time of day included.
-- The sum is rounded to a NUMBER's digits as Oracle's result is.
CREATE OR REPLACE FUNCTION "SYS".months_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN "SYS".ora_number_digits(
       (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
     + CASE WHEN extract(day FROM a) = extract(day FROM b)
              OR (date_trunc('day', a) = date_trunc('month', a) + interval '1 month - 1 day'
                  AND date_trunc('day', b) = date_trunc('month', b) + interval '1 month - 1 day')
            THEN 0
            ELSE "SYS".ora_div(extract(day FROM a) - extract(day FROM b)
                               + "SYS".ora_div(extract(epoch FROM (a - date_trunc('day', a)) - (b - date_trunc('day', b))),
                                               86400::numeric), 31::numeric) END);
CREATE OR REPLACE FUNCTION "SYS".months_between(a timestamptz, b timestamptz) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".months_between(a::timestamp, b::timestamp);

-- NEXT_DAY: the first such weekday after the date, by its English name or
-- the name's first three letters.
CREATE OR REPLACE FUNCTION "SYS".ora_weekday(name text) RETURNS int
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  u text := upper(btrim(name));
  days constant text[] := ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];
BEGIN
  FOR i IN 1..7 LOOP
    IF length(u) >= 3 AND starts_with(days[i], u) THEN
      RETURN i - 1;
    END IF;
  END LOOP;
  RAISE EXCEPTION 'ORA-01846: not a valid day of the week' USING ERRCODE = '22007';
END $$;
CREATE OR REPLACE FUNCTION "SYS".next_day(d timestamp, day text) RETURNS oracle.date
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (d + make_interval(days => ("SYS".ora_weekday(day) - extract(dow FROM d)::int + 6) % 7 + 1))::oracle.date;
CREATE OR REPLACE FUNCTION "SYS".next_day(d timestamptz, day text) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".next_day(d::timestamp, day);

-- TO_DATE's errors as Oracle gives them. Input left over after the model is
-- ORA-01830. When the server could not read the date (`failed`), the string's
-- fields, paired with the model's where punctuation splits both, tell which
-- one is out of range; if none is, the day does not exist in its month.
CREATE OR REPLACE FUNCTION "SYS".ora_date_check(str text, fmt text, failed boolean) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  f text[] := regexp_split_to_array(btrim(upper(fmt)), '[^A-Z0-9]+');
  v text[] := regexp_split_to_array(btrim(str), '[^A-Za-z0-9]+');
  e text;
  x text;
  n int;
  months constant text[] := ARRAY['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
BEGIN
  IF coalesce(array_length(v, 1), 0) > coalesce(array_length(f, 1), 0) THEN
    RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string'
      USING ERRCODE = '22007';
  END IF;
  IF NOT failed THEN
    RETURN;
  END IF;
  FOR i IN 1..least(coalesce(array_length(f, 1), 0), coalesce(array_length(v, 1), 0)) LOOP
    e := regexp_replace(f[i], '^FM|^FX', '');
    x := v[i];
    IF e IN ('MON', 'MONTH') THEN
      IF upper(left(x, 3)) <> ALL (months) THEN
        RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22007';
      END IF;
      CONTINUE;
    END IF;
    IF e NOT IN ('DD', 'MM', 'HH', 'HH12', 'HH24', 'MI', 'SS', 'YYYY', 'YY', 'RR', 'RRRR') THEN
      CONTINUE;
    END IF;
    IF x !~ '^[0-9]+$' THEN
      RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected'
        USING ERRCODE = '22007';
    END IF;
    n := left(x, 9)::int;
    IF e = 'MM' AND n NOT BETWEEN 1 AND 12 THEN
      RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008';
    ELSIF e = 'DD' AND n NOT BETWEEN 1 AND 31 THEN
      RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month' USING ERRCODE = '22008';
    ELSIF e = 'HH24' AND n > 23 THEN
      RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23' USING ERRCODE = '22008';
    ELSIF e IN ('HH', 'HH12') AND n NOT BETWEEN 1 AND 12 THEN
      RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12' USING ERRCODE = '22008';
    ELSIF e = 'MI' AND n > 59 THEN
      RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59' USING ERRCODE = '22008';
    ELSIF e = 'SS' AND n > 59 THEN
      RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59' USING ERRCODE = '22008';
    END IF;
  END LOOP;
  IF failed THEN
    RAISE EXCEPTION 'ORA-01839: date not valid for month specified' USING ERRCODE = '22008';
  END IF;
END $$;

-- ------------------------------------------------------------ numbers as text

-- A number as Oracle writes it without a format: no trailing zeros, no zero
-- before the point (.5, -.25), scientific notation past 64 characters.
CREATE OR REPLACE FUNCTION "SYS".ora_num_text(n numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  s text := trim_scale(n)::text;
  e int;
  m numeric;
BEGIN
  IF s IS NULL THEN
    RETURN NULL;
  END IF;
  -- Sums and products of quotients carry more digits than a NUMBER keeps.
  IF length(s) > 41 THEN
    s := trim_scale("SYS".ora_number_digits(n))::text;
  END IF;
  s := regexp_replace(s, '^(-?)0\.', '\1.');
  IF length(s) <= 64 THEN
    RETURN s;
  END IF;
  e := floor(log(abs(n)))::int;
  -- A negative power of ten has too few digits for the smallest NUMBERs
  -- (down to 1E-130): scale up by multiplying instead.
  m := round(CASE WHEN e >= 0 THEN n / power(10::numeric, e) ELSE n * power(10::numeric, -e) END, 38);
  IF abs(m) >= 10 THEN
    e := e + 1;
    m := m / 10;
  END IF;
  RETURN trim_scale(m)::text || 'E' || CASE WHEN e < 0 THEN '-' ELSE '+' END ||
         CASE WHEN abs(e) < 10 THEN '0' ELSE '' END || abs(e)::text;
END $$;

-- TO_CHAR(number, model). The result is as wide as the model plus one
-- position for the sign (unless S, MI or PR place it); a number that does
-- not fit gives '#' in every position.
CREATE OR REPLACE FUNCTION "SYS".ora_number_format(n numeric, fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  f text := upper(fmt);
  fm boolean := false;
  blank_zero boolean := false;
  lead_sign boolean := false;
  trail_sign boolean := false;
  mi boolean := false;
  pr boolean := false;
  dollar boolean := false;
  currency text := '';
  eeee boolean := false;
  int_fmt text := '';
  frac_fmt text := '';
  v_digits int := 0;
  seen_point boolean := false;
  seen_v boolean := false;
  width int := 0;
  i int := 1;
  c text;
  neg boolean;
  a numeric;
  int_digits text;
  frac_digits text;
  body text := '';
  first_zero int;
  di int;
  p text;
  out text;
  e int := 0;
  bad constant text := 'ORA-01481: invalid number format model';
BEGIN
  IF n IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  IF f IN ('TM', 'TM9') THEN
    RETURN "SYS".ora_num_text(n);
  END IF;
  IF f ~ '^(FM)?X+$' OR f ~ '^(FM)?0+X+$' THEN
    fm := f LIKE 'FM%';
    f := regexp_replace(f, '^FM', '');
    a := round(n);
    IF a < 0 OR length(to_hex(a::bigint)) > length(f) THEN
      RETURN repeat('#', length(f) + 1);
    END IF;
    out := lpad(upper(to_hex(a::bigint)), length(f), CASE WHEN f LIKE '0%' THEN '0' ELSE ' ' END);
    IF fmt ~ 'x' THEN
      out := lower(out);
    END IF;
    RETURN CASE WHEN fm THEN ltrim(out) ELSE ' ' || out END;
  END IF;
  IF f IN ('RN', 'FMRN') THEN
    a := round(n);
    IF a < 1 OR a > 3999 THEN
      RETURN repeat('#', 15);
    END IF;
    out := '';
    DECLARE
      vals constant int[] := ARRAY[1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1];
      syms constant text[] := ARRAY['M', 'CM', 'D', 'CD', 'C', 'XC', 'L', 'XL', 'X', 'IX', 'V', 'IV', 'I'];
      k int := a::int;
    BEGIN
      FOR j IN 1..13 LOOP
        WHILE k >= vals[j] LOOP
          out := out || syms[j];
          k := k - vals[j];
        END LOOP;
      END LOOP;
    END;
    IF fmt ~ 'rn' THEN
      out := lower(out);
    END IF;
    RETURN CASE WHEN f = 'FMRN' THEN out ELSE lpad(out, 15) END;
  END IF;

  -- The model: prefixes, digits with group separators and a point, suffixes.
  WHILE i <= length(f) LOOP
    c := substr(f, i, 1);
    IF substr(f, i, 2) = 'FM' AND i = 1 THEN
      fm := true;
      i := i + 2;
      CONTINUE;
    ELSIF substr(f, i, 4) = 'EEEE' THEN
      eeee := true;
      width := width + 4;
      i := i + 4;
      CONTINUE;
    ELSIF substr(f, i, 2) = 'MI' AND i + 1 = length(f) THEN
      mi := true;
      width := width + 1;
      i := i + 2;
      CONTINUE;
    ELSIF substr(f, i, 2) = 'PR' AND i + 1 = length(f) THEN
      pr := true;
      width := width + 2;
      i := i + 2;
      CONTINUE;
    END IF;
    IF c = 'B' THEN
      blank_zero := true;
    ELSIF c = 'S' AND int_fmt = '' AND NOT seen_point THEN
      lead_sign := true;
      width := width + 1;
    ELSIF c = 'S' AND i = length(f) THEN
      trail_sign := true;
      width := width + 1;
    ELSIF c = '$' THEN
      dollar := true;
      width := width + 1;
    ELSIF c IN ('L', 'U') THEN
      currency := '$';
      width := width + 10;
    ELSIF c = 'C' THEN
      currency := 'USD';
      width := width + 7;
    ELSIF c IN ('9', '0') THEN
      IF seen_v THEN
        v_digits := v_digits + 1;
        int_fmt := int_fmt || c;
      ELSIF seen_point THEN
        frac_fmt := frac_fmt || c;
      ELSE
        int_fmt := int_fmt || c;
      END IF;
      width := width + 1;
    ELSIF c IN (',', 'G') THEN
      IF seen_point OR eeee THEN
        RAISE EXCEPTION '%', bad USING ERRCODE = '22023';
      END IF;
      int_fmt := int_fmt || ',';
      width := width + 1;
    ELSIF c IN ('.', 'D') THEN
      IF seen_point OR seen_v THEN
        RAISE EXCEPTION '%', bad USING ERRCODE = '22023';
      END IF;
      seen_point := true;
      width := width + 1;
    ELSIF c = 'V' THEN
      IF seen_point OR seen_v THEN
        RAISE EXCEPTION '%', bad USING ERRCODE = '22023';
      END IF;
      seen_v := true;
    ELSE
      RAISE EXCEPTION '%', bad USING ERRCODE = '22023';
    END IF;
    i := i + 1;
  END LOOP;
  IF NOT (lead_sign OR trail_sign OR mi OR pr) THEN
    width := width + 1;
  END IF;

  a := abs(n) * power(10::numeric, v_digits);
  IF eeee THEN
    IF a <> 0 THEN
      e := floor(log(a))::int - greatest(length(replace(int_fmt, ',', '')), 1) + 1;
      -- A negative power of ten has too few digits for the smallest
      -- numbers (down to 1E-130, and a BINARY_DOUBLE's 1E-308): multiply.
      a := round(CASE WHEN e >= 0 THEN a / power(10::numeric, e) ELSE a * power(10::numeric, -e) END,
                 length(frac_fmt));
      IF a >= power(10::numeric, greatest(length(replace(int_fmt, ',', '')), 1)) THEN
        e := e + 1;
        a := round(a / 10, length(frac_fmt));
      END IF;
    END IF;
    -- An exponent of three digits takes one position more than the model.
    IF abs(e) >= 100 THEN
      width := width + 1;
    END IF;
  ELSE
    a := round(a, length(frac_fmt));
  END IF;
  neg := n < 0 AND a <> 0;
  int_digits := trunc(a)::text;
  IF int_digits = '0' THEN
    int_digits := '';
  END IF;
  frac_digits := substr(split_part(to_char(a - trunc(a), 'FM0.' || repeat('0', greatest(length(frac_fmt), 1))), '.', 2),
                        1, length(frac_fmt));
  IF int_digits = '' AND int_fmt <> '' AND (frac_fmt = '' OR eeee) THEN
    int_digits := '0';
  END IF;
  IF length(int_digits) > length(replace(int_fmt, ',', '')) THEN
    RETURN repeat('#', width);
  END IF;
  IF blank_zero AND a = 0 THEN
    RETURN CASE WHEN fm THEN NULL ELSE repeat(' ', width) END;
  END IF;

  -- Digits from the right; '0' in the model zero-fills from there on.
  first_zero := position('0' IN int_fmt);
  di := length(int_digits);
  FOR j IN REVERSE length(int_fmt)..1 LOOP
    p := substr(int_fmt, j, 1);
    IF p = ',' THEN
      body := CASE WHEN di > 0 OR (first_zero > 0 AND j > first_zero) THEN ',' ELSE ' ' END || body;
    ELSIF di > 0 THEN
      body := substr(int_digits, di, 1) || body;
      di := di - 1;
    ELSIF first_zero > 0 AND j >= first_zero THEN
      body := '0' || body;
    ELSE
      body := ' ' || body;
    END IF;
  END LOOP;
  IF seen_point THEN
    body := body || '.' || frac_digits;
  END IF;
  IF eeee THEN
    body := body || 'E' || CASE WHEN e < 0 THEN '-' ELSE '+' END || CASE WHEN abs(e) < 10 THEN '0' ELSE '' END ||
            abs(e)::text;
  END IF;
  -- Sign and currency float to the first digit.
  out := ltrim(body);
  out := CASE WHEN dollar THEN '$' ELSE '' END || currency || out;
  IF lead_sign THEN
    out := CASE WHEN neg THEN '-' ELSE '+' END || out;
  ELSIF trail_sign THEN
    out := out || CASE WHEN neg THEN '-' ELSE '+' END;
  ELSIF mi THEN
    out := out || CASE WHEN neg THEN '-' ELSE ' ' END;
  ELSIF pr THEN
    out := CASE WHEN neg THEN '<' || out || '>' ELSE out || ' ' END;
  ELSIF neg THEN
    out := '-' || out;
  END IF;
  IF fm THEN
    RETURN nullif(btrim(out), '');
  END IF;
  RETURN lpad(out, width);
END $$;

-- ------------------------------------------------------------ dates as text

-- An Oracle date model as the server's to_char reads it, or NULL when it
-- needs spelled-out words (SP, YEAR), which "SYS".ora_date_words writes.
-- FM is a switch in Oracle (it holds until the next FM); the server's FM
-- applies to one element, so every element after an FM gets its own.
CREATE OR REPLACE FUNCTION "SYS".ora_date_model(fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  elems constant text[] := ARRAY[
    'SYYYY', 'Y,YYY', 'YYYY', 'RRRR', 'IYYY', 'SYEAR', 'YEAR', 'MONTH', 'SSSSS', 'HH24', 'HH12', 'A.M.', 'P.M.',
    'A.D.', 'B.C.', 'YYY', 'IYY', 'MON', 'DDD', 'DAY', 'SCC', 'FF1', 'FF2', 'FF3', 'FF4', 'FF5', 'FF6', 'FF7',
    'FF8', 'FF9', 'TZH', 'TZM', 'TZR', 'TZD', 'YY', 'RR', 'IY', 'CC', 'MM', 'RM', 'WW', 'IW', 'DD', 'DY', 'DL',
    'DS', 'TS', 'HH', 'MI', 'SS', 'FF', 'AM', 'PM', 'AD', 'BC', 'FM', 'FX', 'Y', 'I', 'Q', 'W', 'D', 'J', 'X'];
  -- Elements whose words follow the case they are written in.
  worded constant text[] := ARRAY['MONTH', 'MON', 'DAY', 'DY', 'RM', 'AM', 'PM', 'A.M.', 'P.M.', 'AD', 'BC',
                                  'A.D.', 'B.C.'];
  u text := upper(fmt);
  out text := '';
  fm boolean := false;
  i int := 1;
  e text;
  orig text;
  pg text;
  j int;
BEGIN
  IF fmt IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= length(u) LOOP
    IF substr(u, i, 1) = '"' THEN
      j := strpos(substr(u, i + 1), '"');
      IF j = 0 THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
      END IF;
      out := out || substr(fmt, i, j + 1);
      i := i + j + 1;
      CONTINUE;
    END IF;
    e := NULL;
    FOREACH pg IN ARRAY elems LOOP
      IF substr(u, i, length(pg)) = pg THEN
        e := pg;
        EXIT;
      END IF;
    END LOOP;
    IF e IS NULL THEN
      IF substr(u, i, 1) ~ '[A-Z0-9]' THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
      END IF;
      out := out || substr(fmt, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    orig := substr(fmt, i, length(e));
    i := i + length(e);
    IF e IN ('YEAR', 'SYEAR') OR substr(u, i, 2) = 'SP' OR (substr(u, i, 2) = 'TH' AND substr(u, i + 2, 2) = 'SP') THEN
      RETURN NULL;
    END IF;
    IF e = 'FM' THEN
      fm := NOT fm;
      CONTINUE;
    ELSIF e = 'FX' THEN
      CONTINUE;
    END IF;
    pg := CASE e
      WHEN 'RRRR' THEN 'YYYY' WHEN 'RR' THEN 'YY'
      WHEN 'SYYYY' THEN CASE WHEN fm THEN 'YYYY' ELSE ' YYYY' END
      WHEN 'SCC' THEN CASE WHEN fm THEN 'CC' ELSE ' CC' END
      WHEN 'FF' THEN 'US' WHEN 'FF7' THEN 'US"0"' WHEN 'FF8' THEN 'US"00"' WHEN 'FF9' THEN 'US"000"'
      -- a value keeps no region of its own but the offset it is shown at
      WHEN 'TZR' THEN 'TZH:TZM' WHEN 'TZD' THEN 'TZ' WHEN 'X' THEN '.'
      WHEN 'DL' THEN 'FMDay, FMMonth FMDD, YYYY' WHEN 'DS' THEN 'MM/DD/YYYY' WHEN 'TS' THEN 'FMHH:MI:SS AM'
      ELSE e END;
    IF e = ANY (worded) THEN
      -- MONTH, Month or month as written (the first two letters decide).
      IF substr(orig, 1, 1) ~ '[a-z]' THEN
        pg := lower(pg);
      ELSIF length(orig) > 1 AND substr(orig, 2, 1) ~ '[a-z]' THEN
        pg := initcap(pg);
      END IF;
    END IF;
    IF substr(u, i, 2) = 'TH' THEN
      pg := pg || CASE WHEN substr(fmt, i, 1) ~ '[a-z]' THEN 'th' ELSE 'TH' END;
      i := i + 2;
    END IF;
    out := out || CASE WHEN fm AND e NOT IN ('DL', 'TS', 'X') THEN 'FM' ELSE '' END || pg;
  END LOOP;
  RETURN out;
END $$;

-- Numbers in words, as SP writes them: TWO THOUSAND TWENTY-SIX.
CREATE OR REPLACE FUNCTION "SYS".ora_spell(n bigint, ordinal boolean DEFAULT false) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  ones constant text[] := ARRAY['ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE', 'TEN',
                                'ELEVEN', 'TWELVE', 'THIRTEEN', 'FOURTEEN', 'FIFTEEN', 'SIXTEEN', 'SEVENTEEN',
                                'EIGHTEEN', 'NINETEEN'];
  tens constant text[] := ARRAY['TEN', 'TWENTY', 'THIRTY', 'FORTY', 'FIFTY', 'SIXTY', 'SEVENTY', 'EIGHTY', 'NINETY'];
  words text := '';
  k bigint := abs(n);
  part int;
  chunk text;
  scales constant text[] := ARRAY['', ' THOUSAND', ' MILLION', ' BILLION'];
  s int := 1;
BEGIN
  IF k = 0 THEN
    words := 'ZERO';
  END IF;
  WHILE k > 0 LOOP
    part := (k % 1000)::int;
    k := k / 1000;
    IF part > 0 THEN
      chunk := '';
      IF part >= 100 THEN
        chunk := ones[part / 100] || ' HUNDRED';
        part := part % 100;
      END IF;
      IF part >= 20 THEN
        chunk := ltrim(chunk || ' ' || tens[part / 10]);
        IF part % 10 > 0 THEN
          chunk := chunk || '-' || ones[part % 10];
        END IF;
      ELSIF part > 0 THEN
        chunk := ltrim(chunk || ' ' || ones[part]);
      END IF;
      words := ltrim(chunk || scales[s] || ' ' || words);
    END IF;
    s := s + 1;
  END LOOP;
  words := rtrim(words);
  IF ordinal THEN
    words := CASE
      WHEN words ~ 'ONE$' THEN regexp_replace(words, 'ONE$', 'FIRST')
      WHEN words ~ 'TWO$' THEN regexp_replace(words, 'TWO$', 'SECOND')
      WHEN words ~ 'THREE$' THEN regexp_replace(words, 'THREE$', 'THIRD')
      WHEN words ~ 'FIVE$' THEN regexp_replace(words, 'FIVE$', 'FIFTH')
      WHEN words ~ 'EIGHT$' THEN words || 'H'
      WHEN words ~ 'NINE$' THEN regexp_replace(words, 'NINE$', 'NINTH')
      WHEN words ~ 'TWELVE$' THEN regexp_replace(words, 'TWELVE$', 'TWELFTH')
      WHEN words ~ 'Y$' THEN regexp_replace(words, 'Y$', 'IETH')
      ELSE words || 'TH' END;
  END IF;
  RETURN CASE WHEN n < 0 THEN 'MINUS ' ELSE '' END || words;
END $$;

-- The slow path of TO_CHAR(date): element by element, for models with SP or YEAR.
CREATE OR REPLACE FUNCTION "SYS".ora_date_words(t timestamp, fmt text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  u text := upper(fmt);
  out text := '';
  piece text := '';
  i int := 1;
  m text[];
  word text;
  orig text;
  y int;
  fm_on boolean := false;
BEGIN
  WHILE i <= length(u) LOOP
    -- An element spelled out: DDSP, DdSPTH, YYYYSP, YEAR ...
    m := regexp_match(substr(u, i), '^(SYEAR|YEAR|J|DDD|DD|D|MM|YYYY|YYY|YY|Y|HH24|HH12|HH|MI|SSSSS|SS|Q|WW|IW|W|CC)(SPTH|THSP|SP)?');
    IF m IS NOT NULL AND (m[2] IS NOT NULL OR m[1] IN ('YEAR', 'SYEAR')) THEN
      IF piece <> '' THEN
        out := out || pg_catalog.to_char(t, "SYS".ora_date_model(CASE WHEN fm_on THEN 'FM' ELSE '' END || piece));
        piece := '';
      END IF;
      orig := substr(fmt, i, length(m[1]));
      IF m[1] IN ('YEAR', 'SYEAR') THEN
        y := extract(year FROM t)::int;
        word := CASE WHEN y % 100 = 0 AND y % 1000 <> 0 THEN "SYS".ora_spell(y / 100) || ' HUNDRED'
                     WHEN y >= 2000 AND y < 2010 OR y < 100 THEN "SYS".ora_spell(y)
                     WHEN y % 100 < 10 THEN "SYS".ora_spell(y / 100) || ' HUNDRED ' || "SYS".ora_spell(y % 100)
                     ELSE "SYS".ora_spell(y / 100) || ' ' || "SYS".ora_spell(y % 100) END;
      ELSE
        word := "SYS".ora_spell(pg_catalog.to_char(t, m[1])::bigint, m[2] IN ('SPTH', 'THSP'));
      END IF;
      IF substr(orig, 1, 1) ~ '[a-z]' THEN
        word := lower(word);
      ELSIF length(orig) > 1 AND substr(orig, 2, 1) ~ '[a-z]' THEN
        word := initcap(word);
      END IF;
      out := out || word;
      i := i + length(m[1]) + coalesce(length(m[2]), 0);
      CONTINUE;
    END IF;
    IF substr(u, i, 2) = 'FM' THEN
      IF piece <> '' THEN
        out := out || pg_catalog.to_char(t, "SYS".ora_date_model(CASE WHEN fm_on THEN 'FM' ELSE '' END || piece));
        piece := '';
      END IF;
      fm_on := NOT fm_on;
      i := i + 2;
      CONTINUE;
    END IF;
    piece := piece || substr(fmt, i, 1);
    i := i + 1;
  END LOOP;
  IF piece <> '' THEN
    out := out || pg_catalog.to_char(t, "SYS".ora_date_model(CASE WHEN fm_on THEN 'FM' ELSE '' END || piece));
  END IF;
  RETURN nullif(out, '');
END $$;

-- TO_CHAR: a constant model is turned into the server's form once, when the
-- statement is planned.
CREATE OR REPLACE FUNCTION "SYS".to_char(t timestamp, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN "SYS".ora_date_model(fmt) IS NOT NULL
            THEN nullif(pg_catalog.to_char(t, "SYS".ora_date_model(fmt)), '')
            ELSE "SYS".ora_date_words(t, fmt) END;
CREATE OR REPLACE FUNCTION "SYS".to_char(t timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_char(t, current_setting('orafce.nls_date_format'));
CREATE OR REPLACE FUNCTION "SYS".to_char(t timestamptz, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".to_char(t::timestamp, fmt);
CREATE OR REPLACE FUNCTION "SYS".to_char(n numeric, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_format(n, fmt);
CREATE OR REPLACE FUNCTION "SYS".to_char(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_num_text(n);
DO $$
DECLARE
  t text;
BEGIN
  -- The server's own to_char overloads for these types would match better.
  FOREACH t IN ARRAY ARRAY['smallint', 'integer', 'bigint', 'real', 'double precision'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".to_char(n %s, fmt text) RETURNS text '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_number_format(n::numeric, fmt)', t);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".to_char(n %s) RETURNS text '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".ora_num_text(n::numeric)', t);
  END LOOP;
END $$;

-- TO_CHAR and TO_DATE with a third, NLS argument. The sandbox speaks English
-- only; D and G follow NLS_NUMERIC_CHARACTERS.
CREATE OR REPLACE FUNCTION "SYS".ora_nls_value(nls text, name text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  m text[] := regexp_match(nls, '^\s*(\w+)\s*=\s*(''([^'']*)''|"([^"]*)"|(\S+))\s*$');
BEGIN
  IF m IS NULL OR upper(m[1]) NOT IN ('NLS_DATE_LANGUAGE', 'NLS_NUMERIC_CHARACTERS', 'NLS_CURRENCY',
                                       'NLS_ISO_CURRENCY', 'NLS_CALENDAR') THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  IF upper(m[1]) = 'NLS_DATE_LANGUAGE' AND upper(coalesce(m[3], m[4], m[5])) NOT IN ('ENGLISH', 'AMERICAN') THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  RETURN CASE WHEN upper(m[1]) = name THEN coalesce(m[3], m[4], m[5]) END;
END $$;
-- The date functions only check the argument: '' appended to the model.
CREATE OR REPLACE FUNCTION "SYS".to_char(t timestamp, fmt text, nls text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_char(t, fmt || coalesce("SYS".ora_nls_value(nls, ''), ''));
CREATE OR REPLACE FUNCTION "SYS".to_char(n numeric, fmt text, nls text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN length("SYS".ora_nls_value(nls, 'NLS_NUMERIC_CHARACTERS')) = 2 AND upper(fmt) ~ '[DG]'
            THEN translate("SYS".ora_number_format(n, fmt), '.,', "SYS".ora_nls_value(nls, 'NLS_NUMERIC_CHARACTERS'))
            ELSE "SYS".ora_number_format(n, fmt) END;
CREATE OR REPLACE FUNCTION "SYS".to_date(str text, fmt text, nls text) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE
RETURN "SYS".to_date(str, fmt || coalesce("SYS".ora_nls_value(nls, ''), ''));

-- CAST(number or date AS VARCHAR2(n)), and a number or date stored into a
-- VARCHAR2 column, give the text TO_CHAR without a model gives.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['numeric', 'timestamp'] LOOP
    IF NOT EXISTS (SELECT FROM pg_cast WHERE castsource = t::regtype AND casttarget = 'varchar'::regtype) THEN
      EXECUTE format('CREATE CAST (%s AS varchar) WITH FUNCTION "SYS".to_char(%s) AS ASSIGNMENT', t, t);
    END IF;
  END LOOP;
END $$;

-- || converts numbers and dates as TO_CHAR without a model does.
CREATE OR REPLACE FUNCTION "SYS".ora_concat(numeric, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_num_text($1), "SYS".ora_num_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".ora_num_text($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(numeric, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(concat("SYS".ora_num_text($1), $2), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat($1, "SYS".to_char($2)), '');
CREATE OR REPLACE FUNCTION "SYS".ora_concat(timestamp, text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(concat("SYS".to_char($1), $2), '');
DO $$
DECLARE
  t text;
BEGIN
  -- Integers match these better than numeric or the generic forms.
  FOREACH t IN ARRAY ARRAY['integer', 'bigint'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, %s) RETURNS text LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".ora_concat($1, $2::numeric)', t);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_concat(%s, text) RETURNS text LANGUAGE sql IMMUTABLE '
                   'PARALLEL SAFE RETURN "SYS".ora_concat($1::numeric, $2)', t);
    PERFORM "SYS".ensure_operator('||', 'text', t::regtype, format('"SYS".ora_concat(text, %s)', t)),
            "SYS".ensure_operator('||', t::regtype, 'text', format('"SYS".ora_concat(%s, text)', t));
  END LOOP;
END $$;
SELECT "SYS".ensure_operator('||', 'text', 'numeric', '"SYS".ora_concat(text, numeric)'),
       "SYS".ensure_operator('||', 'numeric', 'text', '"SYS".ora_concat(numeric, text)'),
       "SYS".ensure_operator('||', 'text', 'timestamp', '"SYS".ora_concat(text, timestamp)'),
       "SYS".ensure_operator('||', 'timestamp', 'text', '"SYS".ora_concat(timestamp, text)');

-- String functions and LIKE given a number or a date read it as TO_CHAR
-- writes it (LENGTH(sal), SUBSTR(hiredate, 4, 3), WHERE hiredate LIKE '%81').
DO $$
DECLARE
  t text;
  conv text;
BEGIN
  FOREACH t IN ARRAY ARRAY['numeric', 'timestamp'] LOOP
    conv := CASE t WHEN 'numeric' THEN '"SYS".ora_num_text(v)' ELSE '"SYS".to_char(v)' END;
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".length(v %s) RETURNS numeric LANGUAGE sql STABLE '
                   'PARALLEL SAFE RETURN length(%s)', t, conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".substr(v %s, start numeric) RETURNS text LANGUAGE sql '
                   'STABLE PARALLEL SAFE RETURN "SYS".substr(%s, start)', t, conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".substr(v %s, start numeric, len numeric) RETURNS text '
                   'LANGUAGE sql STABLE PARALLEL SAFE RETURN "SYS".substr(%s, start, len)', t, conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".lpad(v %s, len integer, fill text DEFAULT %L) '
                   'RETURNS text LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(lpad(%s, len, fill), %L)',
                   t, ' ', conv, '');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".rpad(v %s, len integer, fill text DEFAULT %L) '
                   'RETURNS text LANGUAGE sql STABLE PARALLEL SAFE RETURN nullif(rpad(%s, len, fill), %L)',
                   t, ' ', conv, '');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".instr(v %s, s text) RETURNS integer LANGUAGE sql '
                   'STABLE PARALLEL SAFE RETURN strpos(%s, s)', t, conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_like(v %s, pattern text) RETURNS boolean LANGUAGE sql '
                   'STABLE PARALLEL SAFE RETURN %s LIKE pattern', t, conv);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_not_like(v %s, pattern text) RETURNS boolean '
                   'LANGUAGE sql STABLE PARALLEL SAFE RETURN %s NOT LIKE pattern', t, conv);
    PERFORM "SYS".ensure_operator('~~', t::regtype, 'text', format('"SYS".ora_like(%s, text)', t)),
            "SYS".ensure_operator('!~~', t::regtype, 'text', format('"SYS".ora_not_like(%s, text)', t));
  END LOOP;
END $$;

-- Oracle takes any NUMBER as the length of LPAD and RPAD (LEVEL, arithmetic
-- results) and drops its fraction.
CREATE OR REPLACE FUNCTION "SYS".lpad(v text, len numeric, fill text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(pg_catalog.lpad(v, trunc(len)::integer, fill), '');
CREATE OR REPLACE FUNCTION "SYS".rpad(v text, len numeric, fill text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN nullif(pg_catalog.rpad(v, trunc(len)::integer, fill), '');
-- CHAR(n) values are padded with their blanks kept; the integer forms keep
-- a literal string from being read as a NUMBER.
DO $$
DECLARE
  v text;
  l text;
BEGIN
  FOREACH v IN ARRAY ARRAY['text', 'bpchar'] LOOP
    FOREACH l IN ARRAY ARRAY['integer', 'numeric'] LOOP
      CONTINUE WHEN v = 'text' AND l = 'numeric';
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".lpad(v %s, len %s, fill text DEFAULT %L) RETURNS text '
                     'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".lpad(concat(v), len::numeric, fill)',
                     v, l, ' ');
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".rpad(v %s, len %s, fill text DEFAULT %L) RETURNS text '
                     'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN "SYS".rpad(concat(v), len::numeric, fill)',
                     v, l, ' ');
    END LOOP;
  END LOOP;
END $$;

-- AVG keeps a NUMBER's precision (38 digits, not 20).
CREATE OR REPLACE FUNCTION "SYS".ora_avg_step(s numeric[], v numeric) RETURNS numeric[]
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN ARRAY[s[1] + v, s[2] + 1];
CREATE OR REPLACE FUNCTION "SYS".ora_avg_final(s numeric[]) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN CASE WHEN s[2] > 0 THEN "SYS".ora_div(s[1], s[2]) END;
CREATE OR REPLACE FUNCTION "SYS".ora_avg_combine(a numeric[], b numeric[]) RETURNS numeric[]
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN ARRAY[a[1] + b[1], a[2] + b[2]];
CREATE OR REPLACE AGGREGATE "SYS".avg(numeric) (
  SFUNC = "SYS".ora_avg_step, STYPE = numeric[], FINALFUNC = "SYS".ora_avg_final,
  COMBINEFUNC = "SYS".ora_avg_combine, INITCOND = '{0,0}', PARALLEL = SAFE);

-- SOUNDEX: the first letter, then the codes of the consonants after it;
-- letters of one code in a row (also across H and W) count once, vowels
-- part them; four characters, padded with zeros. NULL without letters.
CREATE OR REPLACE FUNCTION "SYS".soundex(s text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  u text := upper(regexp_replace(coalesce(s, ''), '[^A-Za-z]', '', 'g'));
  result text;
  prev text;
  c text;
  code text;
BEGIN
  IF u = '' THEN
    RETURN NULL;
  END IF;
  result := substr(u, 1, 1);
  prev := translate(result, 'BFPVCGJKQSXZDTLMNR', '111122222222334556');
  FOR i IN 2 .. length(u) LOOP
    EXIT WHEN length(result) = 4;
    c := substr(u, i, 1);
    CONTINUE WHEN c IN ('H', 'W');
    IF c IN ('A', 'E', 'I', 'O', 'U', 'Y') THEN
      prev := '';
      CONTINUE;
    END IF;
    code := translate(c, 'BFPVCGJKQSXZDTLMNR', '111122222222334556');
    IF code <> prev THEN
      result := result || code;
    END IF;
    prev := code;
  END LOOP;
  RETURN rpad(result, 4, '0');
END
$$;

-- DUMP(x): Oracle's type code, length and bytes of the value as Oracle
-- stores it (a literal is CHAR, 96; VARCHAR2 1; NUMBER 2 in base 100 with
-- an exponent byte; DATE 12 in seven bytes). NULL reads 'NULL'.
CREATE OR REPLACE FUNCTION "SYS".ora_dump_bytes(code int, b int[]) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT format('Typ=%s Len=%s: %s', code, coalesce(array_length(b, 1), 0), array_to_string(b, ','))
$$;
CREATE OR REPLACE FUNCTION "SYS".ora_dump_text(code int, s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN s IS NULL THEN 'NULL' ELSE "SYS".ora_dump_bytes(code,
    ARRAY(SELECT get_byte(convert_to(s, 'UTF8'), k::int) FROM generate_series(0, octet_length(s) - 1) k)) END
$$;
CREATE OR REPLACE FUNCTION "SYS".dump(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_dump_text(96, s) $$;
CREATE OR REPLACE FUNCTION "SYS".dump(s character) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_dump_text(96, s::text) $$;
CREATE OR REPLACE FUNCTION "SYS".dump(s character varying) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT "SYS".ora_dump_text(1, s::text) $$;
CREATE OR REPLACE FUNCTION "SYS".dump(d oracle.date) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN d IS NULL THEN 'NULL' ELSE "SYS".ora_dump_bytes(12, ARRAY[
    div(extract(year FROM d::timestamp)::int, 100) + 100, mod(extract(year FROM d::timestamp)::int, 100) + 100,
    extract(month FROM d::timestamp)::int, extract(day FROM d::timestamp)::int,
    extract(hour FROM d::timestamp)::int + 1, extract(minute FROM d::timestamp)::int + 1,
    floor(extract(second FROM d::timestamp))::int + 1]::int[]) END
$$;
CREATE OR REPLACE FUNCTION "SYS".dump(n numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  v numeric := abs(n);
  e int := 0;
  d int;
  digits int[] := '{}';
  b int[];
BEGIN
  IF n IS NULL THEN
    RETURN 'NULL';
  ELSIF n = 0 THEN
    RETURN "SYS".ora_dump_bytes(2, ARRAY[128]);
  END IF;
  WHILE v >= 100 LOOP
    v := v * 0.01;
    e := e + 1;
  END LOOP;
  WHILE v < 1 LOOP
    v := v * 100;
    e := e - 1;
  END LOOP;
  WHILE v > 0 AND coalesce(array_length(digits, 1), 0) < 20 LOOP
    d := floor(v)::int;
    digits := digits || d;
    v := (v - d) * 100;
  END LOOP;
  WHILE digits[array_length(digits, 1)] = 0 LOOP
    digits := digits[1:array_length(digits, 1) - 1];
  END LOOP;
  IF n > 0 THEN
    b := ARRAY[193 + e] || ARRAY(SELECT x + 1 FROM unnest(digits) x)::int[];
  ELSE
    b := ARRAY[62 - e] || ARRAY(SELECT 101 - x FROM unnest(digits) x)::int[];
    IF array_length(digits, 1) < 20 THEN
      b := b || 102;
    END IF;
  END IF;
  RETURN "SYS".ora_dump_bytes(2, b);
END
$$;

-- VSIZE(x): the byte count of Oracle's stored form, the length DUMP shows.
CREATE OR REPLACE FUNCTION "SYS".vsize(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN octet_length(s);
CREATE OR REPLACE FUNCTION "SYS".vsize(s character) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN octet_length(s::text);
CREATE OR REPLACE FUNCTION "SYS".vsize(s character varying) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN octet_length(s::text);
CREATE OR REPLACE FUNCTION "SYS".vsize(d oracle.date) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE RETURN 7;
CREATE OR REPLACE FUNCTION "SYS".vsize(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN substring("SYS".dump(n) FROM 'Len=([0-9]+)')::numeric;

RESET ROLE;
