-- CHAR against VARCHAR2: Oracle compares blank-padded only when both sides
-- are CHAR (a string literal is CHAR); when one side is VARCHAR2 (a column,
-- a variable, a parameter) the comparison is non-padded, so CHAR(5) 'ab   '
-- is not equal to VARCHAR2 'ab'. The server would compare them as CHARs.
-- These operators take a CHAR and any other string; the server's rules pick
-- them for CHAR against varchar or text, and still its own for two CHARs,
-- a CHAR and a literal, and two other strings. The CHAR side keeps its
-- blanks through its output function; NULL stays NULL (both are strict).
-- Results of functions and of || count as VARCHAR2 here (Oracle's UPPER or
-- || of CHAR values would be CHAR).
SET ROLE "SYS";

DO $$
DECLARE
  op text[];
BEGIN
  FOREACH op SLICE 1 IN ARRAY ARRAY[['=', 'eq', 'texteq'], ['<>', 'ne', 'textne'], ['<', 'lt', 'text_lt'],
                                    ['<=', 'le', 'text_le'], ['>', 'gt', 'text_gt'], ['>=', 'ge', 'text_ge']] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_char_%s(a bpchar, b text) RETURNS boolean '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE '
                   'RETURN pg_catalog.%s(pg_catalog.textin(pg_catalog.bpcharout(a)), b)', op[2], op[3]);
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_char_%s(a text, b bpchar) RETURNS boolean '
                   'LANGUAGE sql IMMUTABLE PARALLEL SAFE '
                   'RETURN pg_catalog.%s(a, pg_catalog.textin(pg_catalog.bpcharout(b)))', op[2], op[3]);
    PERFORM "SYS".ensure_operator(op[1], 'bpchar', 'text', format('"SYS".ora_char_%s(bpchar, text)', op[2]));
    PERFORM "SYS".ensure_operator(op[1], 'text', 'bpchar', format('"SYS".ora_char_%s(text, bpchar)', op[2]));
  END LOOP;
END $$;

RESET ROLE;
