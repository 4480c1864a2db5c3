-- Server helpers for the statement rewrites of the translator (query blocks,
-- transactions, DDL): installed after personality.sql.

-- Raises an Oracle error from inside a statement, e.g. when a rewritten query
-- finds what Oracle refuses at run time. Volatile, so the planner never skips it.
CREATE OR REPLACE FUNCTION "SYS".ora_raise(code int, message text) RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-%: %', lpad(code::text, 5, '0'), message USING ERRCODE = 'P0001';
END $$;

-- CHAR(n) values keep their blanks in expressions: the server's text
-- conversion of bpchar drops them, its output function does not.
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bpchar, text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, bpchar) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bpchar, bpchar) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
DO $$
DECLARE
  pair text[];
BEGIN
  FOREACH pair SLICE 1 IN ARRAY ARRAY[['bpchar', 'text'], ['text', 'bpchar'], ['bpchar', 'bpchar']] LOOP
    IF NOT EXISTS (SELECT FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                    WHERE n.nspname = 'SYS' AND o.oprname = '||'
                      AND o.oprleft = pair[1]::regtype AND o.oprright = pair[2]::regtype) THEN
      EXECUTE format('CREATE OPERATOR "SYS".|| (leftarg = %s, rightarg = %s, function = "SYS".ora_concat)',
                     pair[1], pair[2]);
    END IF;
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION "SYS".substr(str bpchar, start numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".substr(concat(str), start) $$;
CREATE OR REPLACE FUNCTION "SYS".substr(str bpchar, start numeric, len numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT "SYS".substr(concat(str), start, len) $$;
