-- The comparison of object types without a MAP or ORDER method
-- (object_unordered.c in the server module): sorting their values raises
-- ORA-22950, except while ANALYZE samples them. plsql$object_order makes it
-- such a type's default ordering when the module is there; without it those
-- values sort by their attributes.
SET client_min_messages = warning;
RESET ROLE;
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib', true);
BEGIN
  IF coalesce(lib, '') <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$unordered_cmp(record, record) RETURNS integer '
                   'LANGUAGE c STRICT STABLE AS %L, %L', lib, 'ora_unordered_cmp');
  ELSE
    DROP FUNCTION IF EXISTS "SYS".plsql$unordered_cmp(record, record);
  END IF;
END $$;
DO $$
BEGIN
  IF to_regprocedure('"SYS".plsql$unordered_cmp(record, record)') IS NOT NULL THEN
    ALTER FUNCTION "SYS".plsql$unordered_cmp(record, record) OWNER TO "SYS";
    GRANT EXECUTE ON FUNCTION "SYS".plsql$unordered_cmp(record, record) TO PUBLIC;
  END IF;
END $$;
