-- Server helpers for the statement rewrites of the translator (query blocks,
-- transactions, DDL): installed after personality.sql.

-- Raises an Oracle error from inside a statement, e.g. when a rewritten query
-- finds what Oracle refuses at run time. Volatile, so the planner never skips it.
CREATE OR REPLACE FUNCTION "SYS".ora_raise(code int, message text) RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-%: %', lpad(code::text, 5, '0'), message USING ERRCODE = 'P0001';
END $$;
