-- DBMS_LOB over CLOB values (the server's text): reading (GETLENGTH, SUBSTR,
-- INSTR, COMPARE; of BLOBs too) and building a LOB held in a PL/SQL variable
-- (CREATETEMPORARY, WRITEAPPEND, APPEND, WRITE, TRIM, FREETEMPORARY), which
-- PL/SQL calls as procedures whose LOB is an IN OUT parameter. A LOB has no
-- locator here: the translator refuses a write through a LOB selected from
-- a table, which in Oracle would change the row.
SET client_min_messages = warning;
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.SESSION"() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 10 $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.CALL"() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 12 $$;
CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.LOBMAXSIZE"() RETURNS numeric LANGUAGE sql IMMUTABLE
AS $$ SELECT 18446744073709551615::numeric $$;

-- Oracle's errors for a LOB that is NULL (no locator) and for an argument
-- out of its range.
CREATE OR REPLACE FUNCTION "SYS".dbms_lob$check(lob text, amount numeric, n integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
  IF lob IS NULL THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: invalid LOB locator specified: ORA-22275'
      USING ERRCODE = 'P0001';
  END IF;
  IF n > 0 AND (amount IS NULL OR amount < 0) THEN
    RAISE EXCEPTION 'ORA-21560: argument % is null, invalid, or out of range', n USING ERRCODE = 'P0001';
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.GETLENGTH"(lob text) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog RETURN length(lob);

-- NULL for an amount or offset below 1, as Oracle's.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.SUBSTR"(lob text, amount numeric DEFAULT 32767, "offset" numeric DEFAULT 1)
RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN CASE WHEN amount >= 1 AND "offset" >= 1 AND amount <= 32767
            THEN nullif(substr(lob, trunc("offset")::int, trunc(amount)::int), '') END;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.INSTR"(lob text, pattern text, "offset" numeric DEFAULT 1,
                                                  nth numeric DEFAULT 1)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  at integer := trunc("offset")::int;
  k integer := 0;
  p integer;
BEGIN
  IF lob IS NULL OR pattern IS NULL OR pattern = '' OR "offset" < 1 OR nth < 1 THEN
    RETURN NULL;
  END IF;
  LOOP
    p := strpos(substr(lob, at), pattern);
    IF p = 0 THEN
      RETURN 0;
    END IF;
    at := at + p - 1;
    k := k + 1;
    IF k >= nth THEN
      RETURN at;
    END IF;
    at := at + 1;
  END LOOP;
END $$;

-- 0 when the parts compared are equal, -1 or 1 by the first character that
-- differs (a shorter part before a longer one it starts); NULL when either LOB
-- is NULL, as every DBMS_LOB function answers a NULL argument, so that
-- NVL(COMPARE(a, b), 0) = 0 does not read two NULLs as different.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.COMPARE"(lob_1 text, lob_2 text, amount numeric DEFAULT 18446744073709551615,
                                                    offset_1 numeric DEFAULT 1, offset_2 numeric DEFAULT 1)
RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN CASE WHEN amount >= 1 AND offset_1 >= 1 AND offset_2 >= 1 THEN
  sign(CASE WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int)
                 = substr(lob_2, offset_2::int, least(amount, 2147483647)::int) THEN 0
            WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int) COLLATE "C"
                 < substr(lob_2, offset_2::int, least(amount, 2147483647)::int) COLLATE "C" THEN -1
            WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int) COLLATE "C"
                 > substr(lob_2, offset_2::int, least(amount, 2147483647)::int) COLLATE "C" THEN 1 END) END;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.CREATETEMPORARY"(INOUT lob text, cache boolean, dur numeric DEFAULT 10)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  lob := '';
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.FREETEMPORARY"(INOUT lob text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  lob := NULL;
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.WRITEAPPEND"(INOUT lob text, amount numeric, buffer text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".dbms_lob$check(lob, amount, 2);
  IF amount > coalesce(length(buffer), 0) THEN
    RAISE EXCEPTION 'ORA-21560: argument 2 is null, invalid, or out of range' USING ERRCODE = 'P0001';
  END IF;
  lob := lob || substr(buffer, 1, trunc(amount)::int);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.APPEND"(INOUT dest_lob text, src_lob text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".dbms_lob$check(dest_lob, 0, 0);
  PERFORM "SYS".dbms_lob$check(src_lob, 0, 0);
  dest_lob := dest_lob || src_lob;
END $$;

-- WRITE past the end pads the gap with spaces, as Oracle does for a CLOB.
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.WRITE"(INOUT lob text, amount numeric, "offset" numeric, buffer text)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  at integer;
BEGIN
  PERFORM "SYS".dbms_lob$check(lob, amount, 2);
  IF amount > coalesce(length(buffer), 0) THEN
    RAISE EXCEPTION 'ORA-21560: argument 2 is null, invalid, or out of range' USING ERRCODE = 'P0001';
  END IF;
  IF "offset" IS NULL OR "offset" < 1 THEN
    RAISE EXCEPTION 'ORA-21560: argument 3 is null, invalid, or out of range' USING ERRCODE = 'P0001';
  END IF;
  at := trunc("offset")::int;
  lob := rpad(lob, greatest(length(lob), at - 1)) ;
  lob := overlay(lob PLACING substr(buffer, 1, trunc(amount)::int) FROM at FOR trunc(amount)::int);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_LOB.TRIM"(INOUT lob text, newlen numeric)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".dbms_lob$check(lob, newlen, 2);
  IF newlen > length(lob) THEN
    RAISE EXCEPTION 'ORA-22926: specified trim length is greater than current LOB value''s length'
      USING ERRCODE = 'P0001';
  END IF;
  lob := substr(lob, 1, trunc(newlen)::int);
END $$;

-- The reading functions of a BLOB (the server's bytea): lengths, amounts
-- and offsets count bytes, SUBSTR gives a RAW, and INSTR's pattern is a
-- RAW (a character value given for it is read as hex digits, as Oracle
-- converts it).
CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.GETLENGTH"(lob bytea) RETURNS numeric
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog RETURN octet_length(lob);

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.SUBSTR"(lob bytea, amount numeric DEFAULT 32767, "offset" numeric DEFAULT 1)
RETURNS "SYS"."RAW" LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN CASE WHEN amount >= 1 AND "offset" >= 1 AND amount <= 32767
            THEN nullif(substr(lob, trunc("offset")::int, trunc(amount)::int), ''::bytea) END;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.INSTR"(lob bytea, pattern bytea, "offset" numeric DEFAULT 1,
                                                  nth numeric DEFAULT 1)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
  at integer := trunc("offset")::int;
  k integer := 0;
  p integer;
BEGIN
  IF lob IS NULL OR pattern IS NULL OR octet_length(pattern) = 0 OR "offset" < 1 OR nth < 1 THEN
    RETURN NULL;
  END IF;
  LOOP
    p := position(pattern IN substr(lob, at));
    IF p = 0 THEN
      RETURN 0;
    END IF;
    at := at + p - 1;
    k := k + 1;
    IF k >= nth THEN
      RETURN at;
    END IF;
    at := at + 1;
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.INSTR"(lob bytea, pattern text, "offset" numeric DEFAULT 1,
                                                  nth numeric DEFAULT 1)
RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN "SYS"."DBMS_LOB.INSTR"(lob, "SYS"."HEXTORAW"(pattern)::bytea, "offset", nth);

CREATE OR REPLACE FUNCTION "SYS"."DBMS_LOB.COMPARE"(lob_1 bytea, lob_2 bytea, amount numeric DEFAULT 18446744073709551615,
                                                    offset_1 numeric DEFAULT 1, offset_2 numeric DEFAULT 1)
RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog
RETURN CASE WHEN amount >= 1 AND offset_1 >= 1 AND offset_2 >= 1 THEN
  sign(CASE WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int)
                 = substr(lob_2, offset_2::int, least(amount, 2147483647)::int) THEN 0
            WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int)
                 < substr(lob_2, offset_2::int, least(amount, 2147483647)::int) THEN -1
            WHEN substr(lob_1, offset_1::int, least(amount, 2147483647)::int)
                 > substr(lob_2, offset_2::int, least(amount, 2147483647)::int) THEN 1 END) END;

-- EMPTY_CLOB(): a LOB of no characters, which is not NULL.
CREATE OR REPLACE FUNCTION "SYS"."EMPTY_CLOB"() RETURNS text LANGUAGE sql IMMUTABLE RETURN '';
-- EMPTY_BLOB(): a LOB of no bytes, likewise not NULL.
CREATE OR REPLACE FUNCTION "SYS"."EMPTY_BLOB"() RETURNS bytea LANGUAGE sql IMMUTABLE RETURN ''::bytea;
-- TO_CLOB(character): the same characters as a CLOB.
CREATE OR REPLACE FUNCTION "SYS"."TO_CLOB"(v text) RETURNS text LANGUAGE sql IMMUTABLE RETURN v;

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT p.oid::regprocedure AS sig, p.prokind FROM pg_proc p
            WHERE p.pronamespace = '"SYS"'::regnamespace
              AND (p.proname LIKE 'DBMS\_LOB.%' OR p.proname LIKE 'dbms\_lob$%' OR p.proname IN ('EMPTY_CLOB', 'EMPTY_BLOB', 'TO_CLOB')) LOOP
    EXECUTE format('GRANT EXECUTE ON %s %s TO PUBLIC', CASE WHEN r.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, r.sig);
  END LOOP;
END $$;
RESET ROLE;
