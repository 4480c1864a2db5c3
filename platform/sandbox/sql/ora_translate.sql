-- "SYS"."ORA$TRANSLATE"(text): the translator inside the server, for the
-- SQL that PL/SQL builds at run time (EXECUTE IMMEDIATE, DBMS_SQL, job
-- texts). The module is loaded by the absolute path the install hands over
-- in the psql variable translate_lib; without one the function says so.
SET client_min_messages = warning;
RESET ROLE;
SELECT set_config('sandbox.translate_lib', :'translate_lib', false) IS NULL AS unused \gset
DO $$
DECLARE
  lib text := current_setting('sandbox.translate_lib');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE"(text) RETURNS text '
                   'LANGUAGE c STRICT STABLE PARALLEL SAFE AS %L, %L', lib, 'ora_translate');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS"."ORA$TRANSLATE"(text) RETURNS text LANGUAGE plpgsql AS $f$
    BEGIN
      RAISE EXCEPTION 'ORA-20000: the server-side translator is not installed in this server' USING ERRCODE = 'P0001';
    END $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS"."ORA$TRANSLATE"(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS"."ORA$TRANSLATE"(text) TO PUBLIC;
