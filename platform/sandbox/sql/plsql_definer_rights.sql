-- Whose rights a routine of a translated unit runs with (the server module,
-- ../ora_translate/definer_rights.c, asks once per routine and session):
-- the owner's name for a definer's rights unit, the default, and NULL for
-- an AUTHID CURRENT_USER unit or a routine of no unit. A package body's and
-- a type body's AUTHID is the one their specification declares; a trigger
-- always runs with its owner's rights.
SET ROLE "SYS";

CREATE OR REPLACE FUNCTION "SYS".plsql$definer_of(p_routine oid) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT u.owner FROM "SYS".plsql_units u
   WHERE p_routine = ANY (u.routines)
     AND (u.type = 'TRIGGER' OR NOT coalesce(
           (SELECT "SYS".plsql$invoker_rights(h.source) FROM "SYS".plsql_units h
             WHERE (h.owner, h.name) = (u.owner, u.name)
               AND h.type = CASE u.type WHEN 'PACKAGE BODY' THEN 'PACKAGE' WHEN 'TYPE BODY' THEN 'TYPE' ELSE u.type END),
           false))
   LIMIT 1
$$;
REVOKE ALL ON FUNCTION "SYS".plsql$definer_of(oid) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".plsql$definer_of(oid) TO PUBLIC;

RESET ROLE;

-- USER is the user who logged in, also inside a definer's rights unit
-- (which runs as its owner): the module knows who called the outermost
-- switch. Without the module no unit switches, and USER is the current user.
SET client_min_messages = warning;
RESET ROLE;
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".ora_user() RETURNS name '
                   'LANGUAGE c STABLE PARALLEL RESTRICTED AS %L, %L', lib, 'ora_login_user');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".ora_user() RETURNS name LANGUAGE sql STABLE AS $f$ SELECT current_user $f$;
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_user() TO PUBLIC;
