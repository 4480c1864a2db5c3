-- SYS's ready-made VARRAY types that everyday SQL and PL/SQL use without
-- declaring a type of their own (a list of strings, numbers, dates or raw
-- values in TABLE(), IN lists, pipelined results): ODCIVARCHAR2LIST,
-- ODCINUMBERLIST, ODCIDATELIST and ODCIRAWLIST, each VARRAY(32767).
--
-- They are made here as CREATE TYPE would make a user's VARRAY (a domain
-- over an array with its VARRAY_LIMIT, the constructors, the COLLECTION
-- specification the translator reads), so they need no translator at
-- install time, and every user may use them as a type of another schema
-- granted to PUBLIC. Nobody but SYS may change them: the schema takes no
-- CREATE from others and the domains are SYS's.
--
-- An existing one is kept as it is: columns and units of users may depend
-- on it.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

DO $$
DECLARE
  t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('ODCIVARCHAR2LIST', 'varchar(4000)'), ('ODCINUMBERLIST', 'numeric'),
                                 ('ODCIDATELIST', 'oracle.date'), ('ODCIRAWLIST', '"SYS"."RAW(2000)"'))
                           AS v(name, elem) LOOP
    IF to_regtype(format('"SYS".%I', t.name)) IS NULL THEN
      EXECUTE format('CREATE DOMAIN "SYS".%I AS %s[] CONSTRAINT "VARRAY_LIMIT" CHECK (cardinality(VALUE) <= 32767)',
                     t.name, t.elem);
      PERFORM "SYS".create_type_constructor('SYS', t.name);
    END IF;
    EXECUTE format('GRANT USAGE ON DOMAIN "SYS".%I TO PUBLIC', t.name);
    INSERT INTO "SYS".plsql_specs (owner, name, type, spec)
      VALUES ('SYS', t.name, 'COLLECTION',
              format(E'spec 1\nE\t%s\t%s\nL\t%s\t32767\n', t.name, t.elem, t.name))
      ON CONFLICT (owner, name, type) DO UPDATE SET spec = excluded.spec;
  END LOOP;
END $$;

RESET ROLE;
