-- CREATE OR REPLACE VIEW whose columns change (fewer, renamed, reordered or
-- of another type): Oracle replaces the view and the views that read it go
-- INVALID, where the server refuses to drop or change a view's columns. The
-- client runs this before the statement: it makes the view anew when the
-- server would refuse, keeping its grants and comments, so that the
-- statement itself then replaces it as written.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE OR REPLACE FUNCTION "SYS".ora_view_make_way(p_create text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  name text := (regexp_match(p_create,
    '^\s*create\s+or\s+replace\s+(?:[a-z]+\s+)*?view\s+((?:"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_$#]*)(?:\s*\.\s*(?:"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_$#]*))?)',
    'i'))[1];
  rel oid := CASE WHEN name IS NULL THEN NULL ELSE pg_catalog.to_regclass(name) END;
  acl aclitem[];
  grant_row record;
  comment text;
  column_comments jsonb;
  c record;
BEGIN
  IF rel IS NULL OR NOT EXISTS (SELECT FROM pg_catalog.pg_class k WHERE k.oid = rel AND k.relkind = 'v'
                                  AND pg_catalog.pg_has_role(session_user, k.relowner, 'USAGE')) THEN
    RETURN;
  END IF;
  BEGIN
    -- A trial, undone either way: only the server knows whether it would
    -- take the new columns.
    EXECUTE p_create;
    RAISE EXCEPTION USING ERRCODE = 'VZ001';
  EXCEPTION
    WHEN invalid_table_definition THEN
      NULL;
    WHEN OTHERS THEN
      -- it takes them, or the statement fails for a reason of its own
      RETURN;
  END;
  SELECT k.relacl INTO acl FROM pg_catalog.pg_class k WHERE k.oid = rel;
  comment := pg_catalog.obj_description(rel, 'pg_class');
  PERFORM "SYS".ora_keep_views_of(rel, NULL);
  SELECT pg_catalog.jsonb_object_agg(a.attname, pg_catalog.col_description(rel, a.attnum)) INTO column_comments
    FROM pg_catalog.pg_attribute a
   WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped
     AND pg_catalog.col_description(rel, a.attnum) IS NOT NULL;
  -- The view made anew keeps its creation time (object_times.sql).
  PERFORM pg_catalog.set_config('sandbox.replaced_view_created',
                                coalesce((SELECT t.created::text FROM "SYS".sandbox_object_times t WHERE t.obj = rel), ''),
                                true);
  EXECUTE pg_catalog.format('DROP VIEW %s', rel::regclass);
  EXECUTE p_create;
  rel := pg_catalog.to_regclass(name);
  FOR grant_row IN SELECT g.grantee, g.privilege_type, g.is_grantable
                     FROM pg_catalog.aclexplode(acl) g
                     JOIN pg_catalog.pg_class k ON k.oid = rel
                    WHERE g.grantee <> k.relowner LOOP
    EXECUTE pg_catalog.format('GRANT %s ON %s TO %s%s', grant_row.privilege_type, rel::regclass,
                              CASE WHEN grant_row.grantee = 0 THEN 'PUBLIC'
                                   ELSE pg_catalog.quote_ident(pg_catalog.pg_get_userbyid(grant_row.grantee)) END,
                              CASE WHEN grant_row.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
  IF comment IS NOT NULL THEN
    EXECUTE pg_catalog.format('COMMENT ON VIEW %s IS %L', rel::regclass, comment);
  END IF;
  FOR c IN SELECT j.key, j.value FROM pg_catalog.jsonb_each_text(coalesce(column_comments, '{}')) j LOOP
    IF EXISTS (SELECT FROM pg_catalog.pg_attribute a WHERE a.attrelid = rel AND a.attname = c.key
                 AND NOT a.attisdropped) THEN
      EXECUTE pg_catalog.format('COMMENT ON COLUMN %s.%I IS %L', rel::regclass, c.key, c.value);
    END IF;
  END LOOP;
END $$;
ALTER FUNCTION "SYS".ora_view_make_way(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".ora_view_make_way(text) TO PUBLIC;
