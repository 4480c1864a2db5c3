-- Object types declared NOT INSTANTIABLE: no value of them can be made.
SET ROLE "SYS";

-- Makes the attribute constructor of owner.name (the current schema when
-- owner is NULL) refuse, as Oracle's SQL does.
CREATE OR REPLACE FUNCTION "SYS".plsql$not_instantiable(owner text, name text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  schema text := coalesce(owner, current_schema());
  args text;
BEGIN
  SELECT string_agg(format_type(a.atttypid, NULL), ', ' ORDER BY a.attnum) INTO args
    FROM pg_type y JOIN pg_namespace n ON n.oid = y.typnamespace
    JOIN pg_attribute a ON a.attrelid = y.typrelid AND a.attnum > 0 AND NOT a.attisdropped
   WHERE n.nspname = schema AND y.typname = name;
  EXECUTE format('CREATE OR REPLACE FUNCTION %I.%I(%s) RETURNS %I.%I LANGUAGE plpgsql VOLATILE AS %L',
                 schema, name, args, schema, name,
                 'BEGIN RAISE EXCEPTION ''ORA-22826: cannot construct an instance of a non instantiable type'' '
                 'USING ERRCODE = ''P0001''; END');
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$not_instantiable(text, text) TO PUBLIC;
RESET ROLE;
