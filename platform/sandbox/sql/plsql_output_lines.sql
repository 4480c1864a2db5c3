-- DBMS_OUTPUT's limit of one line: 32767 bytes, as Oracle's buffer keeps
-- them (ORU-10028 under ORA-20000), whether the line comes whole from
-- PUT_LINE or in pieces from PUT. The pieces of the line not yet ended are
-- counted in a session setting (kind: 'PUT', 'PUT_LINE', 'NEW_LINE'). A
-- NULL is given as '': PUT_LINE(NULL) still ends a line (the server's
-- PUT_LINE would skip it), and PUT adds nothing either way.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$OUTPUT_LINE"(v text, kind text) RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  pending integer := coalesce(nullif(current_setting('vz.output_pending', true), ''), '0')::integer;
  total integer := pending + coalesce(octet_length(v), 0);
BEGIN
  IF total > 32767 THEN
    RAISE EXCEPTION 'ORA-20000: ORU-10028: line length overflow, limit of 32767 bytes per line' USING ERRCODE = 'P0001';
  END IF;
  PERFORM set_config('vz.output_pending', CASE kind WHEN 'PUT' THEN total ELSE 0 END::text, false);
  RETURN coalesce(v, '');
END $$;

-- DBMS_OUTPUT.CHARARR, an index-by table of lines (keys beside values).
DO $do$
BEGIN
  IF to_regtype('"SYS"."DBMS_OUTPUT.CHARARR"') IS NULL THEN
    CREATE TYPE "SYS"."DBMS_OUTPUT.CHARARR" AS (k integer[], v varchar(32767)[]);
  END IF;
END $do$;
GRANT USAGE ON TYPE "SYS"."DBMS_OUTPUT.CHARARR" TO PUBLIC;

-- GET_LINES(lines, numlines): how many lines are wanted comes in numlines
-- and goes back as how many were read. lines is an OUT parameter, so the
-- table then holds just those, at indexes 1 .. numlines.
CREATE OR REPLACE FUNCTION "SYS"."PLSQL$GET_LINES"(wanted numeric, OUT lines "SYS"."DBMS_OUTPUT.CHARARR",
                                                   OUT numlines integer)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  got text[];
BEGIN
  SELECT g.lines, g.numlines INTO got, numlines FROM dbms_output.get_lines(wanted::integer) g;
  got := coalesce(got[1:numlines], '{}');
  lines := ROW(ARRAY(SELECT generate_series(1, cardinality(got))), got)::"SYS"."DBMS_OUTPUT.CHARARR";
END $$;

-- UPPER, LOWER, INITCAP and INSTR from a position given a number or a date
-- read it as TO_CHAR writes it, as Oracle converts it implicitly.
DO $$
DECLARE
  t text;
  conv text;
  f text;
BEGIN
  FOREACH t IN ARRAY ARRAY['numeric', 'timestamp'] LOOP
    conv := CASE t WHEN 'numeric' THEN '"SYS".ora_num_text(v)' ELSE '"SYS".to_char(v)' END;
    FOREACH f IN ARRAY ARRAY['upper', 'lower', 'initcap'] LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".%s(v %s) RETURNS text LANGUAGE sql STABLE '
                     'PARALLEL SAFE RETURN pg_catalog.%s(%s)', f, t, f, conv);
    END LOOP;
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".instr(v %s, s text, pos numeric, nth numeric DEFAULT 1) '
                   'RETURNS integer LANGUAGE sql STABLE PARALLEL SAFE '
                   'RETURN oracle.instr(%s, s, trunc(pos)::integer, trunc(nth)::integer)', t, conv);
  END LOOP;
END $$;
