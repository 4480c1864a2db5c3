-- Stand-ins for the unit compiler's server functions, created only where the
-- server's own (with its catalog of sources, errors and dependencies) is not
-- installed: they run the translated statements and keep nothing.
SET ROLE "SYS";

DO $do$
BEGIN
  IF to_regprocedure('"SYS"."PLSQL$COMPILE"(text,text,text,text,text[],jsonb,jsonb,jsonb,boolean)') IS NULL THEN
    CREATE FUNCTION "SYS"."PLSQL$COMPILE"(p_owner text, p_name text, p_type text, p_source text, p_ddl text[],
        p_errors jsonb, p_arguments jsonb, p_settings jsonb, p_replace boolean) RETURNS integer
    LANGUAGE plpgsql SECURITY INVOKER AS $$
    DECLARE
      s text;
    BEGIN
      IF jsonb_array_length(coalesce(p_errors, '[]')) > 0 THEN
        RETURN jsonb_array_length(p_errors);
      END IF;
      PERFORM set_config('check_function_bodies', 'off', true);
      FOREACH s IN ARRAY coalesce(p_ddl, '{}') LOOP
        EXECUTE s;
      END LOOP;
      RETURN 0;
    END $$;
  END IF;
  IF to_regprocedure('"SYS"."PLSQL$DROP"(text,text,text)') IS NULL THEN
    CREATE FUNCTION "SYS"."PLSQL$DROP"(p_owner text, p_name text, p_type text) RETURNS integer
    LANGUAGE plpgsql SECURITY INVOKER AS $$
    DECLARE
      r record;
      dropped integer := 0;
    BEGIN
      IF p_type = 'TRIGGER' THEN
        FOR r IN SELECT t.tgname, c.oid::regclass AS tab FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
                 JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = p_owner AND t.tgname = p_name LOOP
          EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.tab);
          dropped := dropped + 1;
        END LOOP;
      END IF;
      FOR r IN SELECT p.oid::regprocedure AS sig, p.prokind FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
               WHERE n.nspname = p_owner AND (p.proname = p_name OR p.proname LIKE p_name || '$%'
                     OR (p_type LIKE 'PACKAGE%' AND p.proname LIKE p_name || '.%')) LOOP
        EXECUTE format('DROP ROUTINE %s CASCADE', r.sig);
        dropped := dropped + 1;
      END LOOP;
      IF dropped = 0 THEN
        RAISE EXCEPTION 'ORA-04043: object % does not exist', p_name USING ERRCODE = 'P0001';
      END IF;
      RETURN 0;
    END $$;
  END IF;
  IF to_regprocedure('"SYS"."PLSQL$RECOMPILE"(text,text,text,boolean)') IS NULL THEN
    CREATE FUNCTION "SYS"."PLSQL$RECOMPILE"(p_owner text, p_name text, p_type text, p_debug boolean)
    RETURNS integer LANGUAGE sql AS $$ SELECT 0 $$;
  END IF;
  IF to_regprocedure('"SYS"."PLSQL$ENABLE_TRIGGER"(text,text,boolean)') IS NULL THEN
    CREATE FUNCTION "SYS"."PLSQL$ENABLE_TRIGGER"(p_owner text, p_name text, p_enabled boolean) RETURNS integer
    LANGUAGE plpgsql SECURITY INVOKER AS $$
    DECLARE
      r record;
    BEGIN
      FOR r IN SELECT c.oid::regclass AS tab FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
               JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = p_owner AND t.tgname = p_name LOOP
        EXECUTE format('ALTER TABLE %s %s TRIGGER %I', r.tab, CASE WHEN p_enabled THEN 'ENABLE' ELSE 'DISABLE' END,
                       p_name);
        RETURN 0;
      END LOOP;
      RAISE EXCEPTION 'ORA-04080: trigger ''%'' does not exist', p_name USING ERRCODE = 'P0001';
    END $$;
  END IF;
END $do$;

RESET ROLE;
