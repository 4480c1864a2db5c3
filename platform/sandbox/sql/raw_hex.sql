-- HEXTORAW and RAWTOHEX, and a character value compared with a RAW, which
-- Oracle converts to RAW first (as HEXTORAW does).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";

-- An odd number of digits reads as if a 0 led them.
CREATE OR REPLACE FUNCTION "SYS"."HEXTORAW"(c text) RETURNS "SYS"."RAW"
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
BEGIN
  IF c !~ '^[0-9A-Fa-f]*$' THEN
    PERFORM "SYS".ora_error(1465, 'invalid hex number');
  END IF;
  RETURN decode(CASE WHEN length(c) % 2 = 1 THEN '0' || c ELSE c END, 'hex');
END $$;

-- A bind stored where a RAW is wanted: text is read as HEXTORAW reads it;
-- a binary value comes in the server's \x form.
CREATE OR REPLACE FUNCTION "SYS".ora_raw_bind(c text) RETURNS bytea
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT CASE WHEN c LIKE '\\x%' THEN decode(substr(c, 3), 'hex') ELSE "SYS"."HEXTORAW"(c)::bytea END
$$;

CREATE OR REPLACE FUNCTION "SYS"."RAWTOHEX"(r bytea) RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT upper(encode(r, 'hex'))::varchar
$$;

CREATE OR REPLACE FUNCTION "SYS".raw$char_eq(c text, r bytea) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT "SYS"."HEXTORAW"(c)::bytea = r
$$;
CREATE OR REPLACE FUNCTION "SYS".raw$eq_char(r bytea, c text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT r = "SYS"."HEXTORAW"(c)::bytea
$$;
CREATE OR REPLACE FUNCTION "SYS".raw$char_ne(c text, r bytea) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT "SYS"."HEXTORAW"(c)::bytea <> r
$$;
CREATE OR REPLACE FUNCTION "SYS".raw$ne_char(r bytea, c text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
  SELECT r <> "SYS"."HEXTORAW"(c)::bytea
$$;

DO $$
BEGIN
  IF to_regoperator('"SYS".=(text,bytea)') IS NULL THEN
    CREATE OPERATOR "SYS".= (LEFTARG = text, RIGHTARG = bytea, FUNCTION = "SYS".raw$char_eq,
                             COMMUTATOR = OPERATOR("SYS".=), NEGATOR = OPERATOR("SYS".<>));
    CREATE OPERATOR "SYS".= (LEFTARG = bytea, RIGHTARG = text, FUNCTION = "SYS".raw$eq_char,
                             COMMUTATOR = OPERATOR("SYS".=), NEGATOR = OPERATOR("SYS".<>));
    CREATE OPERATOR "SYS".<> (LEFTARG = text, RIGHTARG = bytea, FUNCTION = "SYS".raw$char_ne,
                              COMMUTATOR = OPERATOR("SYS".<>), NEGATOR = OPERATOR("SYS".=));
    CREATE OPERATOR "SYS".<> (LEFTARG = bytea, RIGHTARG = text, FUNCTION = "SYS".raw$ne_char,
                              COMMUTATOR = OPERATOR("SYS".<>), NEGATOR = OPERATOR("SYS".=));
  END IF;
END $$;

GRANT EXECUTE ON FUNCTION "SYS"."HEXTORAW"(text), "SYS".ora_raw_bind(text), "SYS"."RAWTOHEX"(bytea), "SYS".raw$char_eq(text, bytea),
  "SYS".raw$eq_char(bytea, text), "SYS".raw$char_ne(text, bytea), "SYS".raw$ne_char(bytea, text) TO PUBLIC;
RESET ROLE;
