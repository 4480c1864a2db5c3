-- External tables read their files: the rows of the LOCATION files, split
-- by the fields clause of the access parameters, are the table's rows. They
-- are read when the table is created and whenever ALTER TABLE changes its
-- directory, access parameters, files or reject limit (Oracle reads them at
-- each query; a file missing then gives no rows here, not an error). Files are read only
-- inside the path of a directory object, by one function whose owner may
-- import a server file and does nothing else, and only through a directory
-- the table's owner may read; a query of the table checks that READ too,
-- as Oracle's reads of the files do.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYS$FILES') THEN
    CREATE ROLE "SYS$FILES" NOLOGIN;
  END IF;
END $$;
-- The one right it has: importing a file as a large object. It holds no
-- role of the server's (pg_read_server_files and its kind stay unheld).
DO $$
BEGIN
  IF pg_has_role('SYS$FILES', 'pg_read_server_files', 'MEMBER') THEN
    REVOKE pg_read_server_files FROM "SYS$FILES";
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION lo_import(text) TO "SYS$FILES";
GRANT USAGE ON SCHEMA "SYS" TO "SYS$FILES";
GRANT SELECT ON "SYS".sandbox_directories TO "SYS$FILES";

SET ROLE "SYS";
-- Whether the owner of table `rel` may read directory `dir`: it holds READ
-- on it (also through PUBLIC or a role), or is a DBA (the sandbox does not
-- keep a directory's creator as a grantee; Oracle's creator holds READ).
CREATE OR REPLACE FUNCTION "SYS".ora_external_may_read(rel oid, dir text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM pg_class c JOIN pg_roles o ON o.oid = c.relowner
                  WHERE c.oid = rel
                    AND (o.rolsuper OR pg_has_role(o.oid, 'DBA', 'MEMBER')
                         OR EXISTS (SELECT FROM "SYS".sandbox_named_privs p
                                     WHERE p.kind = 'DIRECTORY' AND p.owner = 'SYS' AND p.object_name = dir
                                       AND p.privilege = 'READ'
                                       AND (p.grantee = 0 OR pg_has_role(o.oid, p.grantee, 'MEMBER')))))
$$;
REVOKE ALL ON FUNCTION "SYS".ora_external_may_read(oid, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_external_may_read(oid, text) TO "SYS$FILES";

-- What a query of an external table checks first (its row security, set by
-- ora_external_guard): the owner may still read every directory its files
-- are in. Oracle reads the files at each query and refuses one it may not.
-- Says nothing of a table the caller may not query.
CREATE OR REPLACE FUNCTION "SYS".ora_external_readable(rel oid) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  d jsonb;
  dir text;
BEGIN
  IF NOT has_table_privilege(session_user, rel, 'SELECT') THEN
    RETURN true;
  END IF;
  SELECT k.details INTO d FROM "SYS".sandbox_kinds k WHERE k.obj = rel AND k.kind = 'EXTERNAL';
  FOR dir IN SELECT DISTINCT coalesce(l->>'directory', d->>'directory')
               FROM jsonb_array_elements(coalesce(d->'locations', '[]')) AS l LOOP
    IF NOT "SYS".ora_external_may_read(rel, dir) THEN
      RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEOPEN callout%ORA-29400: data cartridge error%KUP-04080: directory object % not found',
        chr(10), chr(10), dir USING ERRCODE = 'P0001';
    END IF;
  END LOOP;
  RETURN true;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_external_readable(oid) TO PUBLIC;

-- Makes every query of external table `rel` check its owner's READ: a row
-- security condition, which also marks the table for the check the module
-- makes before a statement reads it (external_reads.c), rows or none.
-- Writing (the loads) is left as it was.
CREATE OR REPLACE FUNCTION "SYS".ora_external_guard(rel oid) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET client_min_messages = warning AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_kinds k WHERE k.obj = rel AND k.kind = 'EXTERNAL') THEN
    RETURN;
  END IF;
  EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY, FORCE ROW LEVEL SECURITY', rel::regclass);
  EXECUTE format('DROP POLICY IF EXISTS "EXT$READ" ON %s', rel::regclass);
  EXECUTE format('CREATE POLICY "EXT$READ" ON %s FOR SELECT USING ("SYS".ora_external_readable(%s::oid))',
                 rel::regclass, rel);
  EXECUTE format('DROP POLICY IF EXISTS "EXT$INSERT" ON %s', rel::regclass);
  EXECUTE format('CREATE POLICY "EXT$INSERT" ON %s FOR INSERT WITH CHECK (true)', rel::regclass);
  EXECUTE format('DROP POLICY IF EXISTS "EXT$UPDATE" ON %s', rel::regclass);
  EXECUTE format('CREATE POLICY "EXT$UPDATE" ON %s FOR UPDATE USING (true)', rel::regclass);
  EXECUTE format('DROP POLICY IF EXISTS "EXT$DELETE" ON %s', rel::regclass);
  EXECUTE format('CREATE POLICY "EXT$DELETE" ON %s FOR DELETE USING (true)', rel::regclass);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_external_guard(oid) TO PUBLIC;
RESET ROLE;

-- The text of one file of a directory, for a caller that may fill `rel`.
CREATE OR REPLACE FUNCTION "SYS".ora_external_file(rel oid, dir text, file text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  path text;
  lo oid;
  body text;
BEGIN
  IF NOT has_table_privilege(session_user, rel, 'INSERT') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = 'P0001';
  END IF;
  SELECT d.directory_path INTO path FROM "SYS".sandbox_directories d WHERE d.directory_name = dir;
  IF path IS NULL THEN
    RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEOPEN callout%KUP-04080: directory object % not found',
      chr(10), dir USING ERRCODE = 'P0001';
  END IF;
  -- Only through a directory the table's owner may read (its own error
  -- code: a load passes over such a file, as it does a missing one).
  IF NOT "SYS".ora_external_may_read(rel, dir) THEN
    RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEOPEN callout%ORA-29400: data cartridge error%KUP-04080: directory object % not found',
      chr(10), chr(10), dir USING ERRCODE = '42501';
  END IF;
  -- A location is a file name within its directory, never a path.
  IF file IS NULL OR file = '' OR file ~ '[/\\]' OR file IN ('.', '..') THEN
    RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEOPEN callout%KUP-04076: file name cannot contain a path specification: %',
      chr(10), file USING ERRCODE = 'P0001';
  END IF;
  lo := lo_import(rtrim(path, '/') || '/' || file);
  BEGIN
    body := convert_from(lo_get(lo), 'UTF8');
  EXCEPTION WHEN OTHERS THEN
    PERFORM lo_unlink(lo);
    RAISE;
  END;
  PERFORM lo_unlink(lo);
  RETURN body;
EXCEPTION
  WHEN undefined_file OR io_error THEN
    RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEOPEN callout%KUP-04040: file % in % not found',
      chr(10), file, dir USING ERRCODE = 'P0001';
END $$;
ALTER FUNCTION "SYS".ora_external_file(oid, text, text) OWNER TO "SYS$FILES";
REVOKE ALL ON FUNCTION "SYS".ora_external_file(oid, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_external_file(oid, text, text) TO PUBLIC;

SET ROLE "SYS";

-- The fields of one record: separated by `sep`, optionally enclosed in
-- `encl` (an enclosure inside an enclosed field is written twice).
CREATE OR REPLACE FUNCTION "SYS".ora_external_fields(line text, sep text, encl text) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  fields text[] := '{}';
  field text := '';
  i int := 1;
  n int := length(line);
  c text;
  quoted boolean := false;
BEGIN
  WHILE i <= n LOOP
    c := substr(line, i, 1);
    IF quoted THEN
      IF c = encl THEN
        IF substr(line, i + 1, 1) = encl THEN
          field := field || c;
          i := i + 1;
        ELSE
          quoted := false;
        END IF;
      ELSE
        field := field || c;
      END IF;
    ELSIF encl <> '' AND c = encl AND btrim(field) = '' THEN
      quoted := true;
      field := '';
    ELSIF substr(line, i, length(sep)) = sep THEN
      fields := fields || field;
      field := '';
      i := i + length(sep) - 1;
    ELSE
      field := field || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN fields || field;
END $$;

-- Fills an external table from its files. Runs with the caller's rights: the
-- caller creates or alters the table.
CREATE OR REPLACE FUNCTION "SYS".ora_external_load(rel oid) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  d jsonb;
  params text;
  sep text;
  encl text;
  skip int;
  lim text;
  rejected int := 0;
  cols text[];
  loc jsonb;
  body text;
  line text;
  fields text[];
  vals text;
  row_no int;
BEGIN
  SELECT k.details INTO d FROM "SYS".sandbox_kinds k WHERE k.obj = rel AND k.kind = 'EXTERNAL';
  IF d IS NULL THEN
    RETURN;
  END IF;
  params := coalesce(d->>'access_parameters', '');
  sep := coalesce(substring(params FROM '(?i)TERMINATED\s+BY\s+''([^'']*)'''), ',');
  IF params ~* 'TERMINATED\s+BY\s+WHITESPACE' THEN
    sep := ' ';
  END IF;
  encl := coalesce(substring(params FROM '(?i)ENCLOSED\s+BY\s+''([^'']*)'''), '');
  skip := coalesce(substring(params FROM '(?i)SKIP\s+(\d+)')::int, 0);
  lim := upper(coalesce(d->>'reject_limit', '0'));
  SELECT array_agg(format('%I', a.attname) ORDER BY a.attnum) INTO cols
    FROM pg_attribute a WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid <> '"SYS"."ROWID"'::regtype;
  EXECUTE format('DELETE FROM %s', rel::regclass);
  FOR loc IN SELECT * FROM jsonb_array_elements(coalesce(d->'locations', '[]')) LOOP
    BEGIN
      body := "SYS".ora_external_file(rel, coalesce(loc->>'directory', d->>'directory'), loc->>'location');
    EXCEPTION
      WHEN raise_exception OR sqlstate 'P0001' THEN
        -- As in Oracle, a file that is not there does not stop CREATE or
        -- ALTER; it gives no rows.
        IF SQLERRM NOT LIKE '%KUP-04040%' THEN
          RAISE;
        END IF;
        CONTINUE;
      WHEN insufficient_privilege THEN
        -- Nor does a directory the owner may not read: Oracle reads no file
        -- then, and its queries of the table are refused.
        CONTINUE;
    END;
    row_no := 0;
    FOREACH line IN ARRAY regexp_split_to_array(body, E'\r?\n') LOOP
      row_no := row_no + 1;
      CONTINUE WHEN row_no <= skip OR line = '';
      fields := "SYS".ora_external_fields(line, sep, encl);
      SELECT string_agg(CASE WHEN i <= cardinality(fields) AND fields[i] <> '' THEN quote_literal(fields[i])
                             ELSE 'NULL' END, ', ' ORDER BY i)
        INTO vals FROM generate_series(1, cardinality(cols)) AS i;
      BEGIN
        EXECUTE format('INSERT INTO %s (%s) VALUES (%s)', rel::regclass, array_to_string(cols, ', '), vals);
      EXCEPTION WHEN OTHERS THEN
        -- A record that does not convert is rejected, up to the limit.
        rejected := rejected + 1;
        IF lim <> 'UNLIMITED' AND rejected > lim::int THEN
          RAISE EXCEPTION 'ORA-29913: error in executing ODCIEXTTABLEFETCH callout%ORA-30653: reject limit reached',
            chr(10) USING ERRCODE = 'P0001';
        END IF;
      END;
    END LOOP;
  END LOOP;
END $$;

-- The table an ALTER of a kind's options names: an error unless it exists
-- and is of that kind (`code` and `message` say what Oracle says then).
CREATE OR REPLACE FUNCTION "SYS".ora_kind_table(p_owner text, p_name text, p_kind text, code int,
                                                 message text) RETURNS oid
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel oid;
BEGIN
  SELECT c.oid INTO rel FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.relname = p_name AND n.nspname = p_owner AND c.relkind IN ('r', 'p');
  IF rel IS NULL THEN
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  -- These options live in the personality's own record, which the server's
  -- ownership check never guards: the owner, a DBA or a holder of ALTER ANY
  -- TABLE may change them; a user who may only read or write the table is
  -- refused, and one with no right on it is not told that it exists.
  IF NOT (pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = rel), 'USAGE')
          OR "SYS".is_dba()
          OR pg_has_role(session_user, 'SYS$ALTER ANY TABLE', 'MEMBER')) THEN
    IF has_table_privilege(session_user, rel, 'SELECT, INSERT, UPDATE, DELETE') THEN
      PERFORM "SYS".ora_error(1031, 'insufficient privileges');
    END IF;
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_kinds k WHERE k.obj = rel AND k.kind = p_kind) THEN
    PERFORM "SYS".ora_error(code, message);
  END IF;
  RETURN rel;
END $$;

-- ALTER TABLE of an external table: DEFAULT DIRECTORY, ACCESS PARAMETERS,
-- LOCATION and REJECT LIMIT go into its record, then the files are read
-- again.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_external(p_owner text, p_name text, opts jsonb,
                                                     p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel oid := "SYS".ora_kind_table(coalesce(p_owner, p_schema), p_name, 'EXTERNAL', 30657,
                                  'operation not supported on external organized table');
BEGIN
  UPDATE "SYS".sandbox_kinds SET details = details || opts WHERE obj = rel;
  PERFORM "SYS".note_object_altered(rel);
  PERFORM "SYS".ora_external_load(rel);
END $$;

-- ALTER TABLE of an index-organized table: PCTTHRESHOLD, ADD OVERFLOW and
-- INCLUDING go into its record.
CREATE OR REPLACE FUNCTION "SYS".ora_alter_iot(p_owner text, p_name text, opts jsonb,
                                                p_schema text DEFAULT current_schema())
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  rel oid := "SYS".ora_kind_table(coalesce(p_owner, p_schema), p_name, 'IOT', 25182,
                                  'feature not currently available for index-organized tables');
BEGIN
  IF opts ? 'including' AND NOT EXISTS (SELECT FROM pg_attribute a WHERE a.attrelid = rel
       AND a.attname = opts->>'including' AND NOT a.attisdropped) THEN
    PERFORM "SYS".ora_error(904, format('"%s": invalid identifier', opts->>'including'));
  END IF;
  UPDATE "SYS".sandbox_kinds SET details = details || opts WHERE obj = rel;
  PERFORM "SYS".note_object_altered(rel);
END $$;

-- The overflow segment of an index-organized table is a table of its own
-- in ALL_ALL_TABLES and DBA_ALL_TABLES (IOT_TYPE IOT_OVERFLOW, IOT_NAME the
-- table), with Oracle's default segment values.
DO $$
DECLARE
  sel text;
  cols text;
  user_cols text;
BEGIN
  SELECT string_agg(format('(%s)::%s%s AS %I',
           CASE attname
             WHEN 'TABLE_NAME' THEN '''SYS_IOT_OVER_'' || k.obj'
             WHEN 'IOT_NAME' THEN 't."TABLE_NAME"'
             WHEN 'IOT_TYPE' THEN '''IOT_OVERFLOW'''
             WHEN 'TABLESPACE_NAME' THEN 'coalesce(k.details->>''overflow_tablespace'', ''USERS'')'
             WHEN 'PCT_FREE' THEN '10' WHEN 'PCT_USED' THEN '40' WHEN 'INI_TRANS' THEN '1'
             WHEN 'MAX_TRANS' THEN '255' WHEN 'INITIAL_EXTENT' THEN '65536' WHEN 'NEXT_EXTENT' THEN '1048576'
             WHEN 'MIN_EXTENTS' THEN '1' WHEN 'MAX_EXTENTS' THEN '2147483645' WHEN 'FREELISTS' THEN '1'
             WHEN 'FREELIST_GROUPS' THEN '1' WHEN 'LOGGING' THEN '''YES'''
             ELSE format('t.%I', attname) END,
           format_type(atttypid, atttypmod),
           -- The union's columns keep the collation the views have.
           (SELECT format(' COLLATE %I.%I', cn.nspname, co.collname) FROM pg_collation co
              JOIN pg_namespace cn ON cn.oid = co.collnamespace WHERE co.oid = a.attcollation),
           attname), ', ' ORDER BY attnum)
    INTO sel
    FROM pg_attribute a WHERE attrelid = '"SYS"."ALL_TABLES$"'::regclass AND attnum > 0 AND NOT attisdropped;
  -- Driven by the few tables that have an overflow segment: a look-up of
  -- one table by name (the segment's name is computed, no index serves it)
  -- must not read every table of the schema. The fence (OFFSET 0) keeps the
  -- planner from joining the table views first.
  EXECUTE 'CREATE OR REPLACE VIEW "SYS"."IOT_OVERFLOW$" AS SELECT ' || sel ||
          ' FROM "SYS".sandbox_kinds k JOIN pg_class c ON c.oid = k.obj'
          ' JOIN pg_namespace n ON n.oid = c.relnamespace'
          ' CROSS JOIN LATERAL (SELECT * FROM "SYS"."ALL_TABLES$" a'
          '   WHERE a."OWNER" = n.nspname AND a."TABLE_NAME" = c.relname OFFSET 0) t'
          ' WHERE k.kind = ''IOT'' AND k.details ? ''overflow''';
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO cols
    FROM pg_attribute WHERE attrelid = '"SYS"."ALL_TABLES$"'::regclass AND attnum > 0 AND attname NOT LIKE '%$';
  SELECT string_agg(format('%I', attname), ', ' ORDER BY attnum) INTO user_cols
    FROM pg_attribute WHERE attrelid = '"SYS"."ALL_TABLES$"'::regclass AND attnum > 0 AND attname NOT LIKE '%$'
     AND attname <> 'OWNER';
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."DBA_ALL_TABLES" AS SELECT %s FROM "SYS"."ALL_TABLES$" '
                 'UNION ALL SELECT %s FROM "SYS"."IOT_OVERFLOW$"', cols, cols);
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."ALL_ALL_TABLES" AS SELECT %s FROM "SYS"."ALL_TABLES$" '
                 'WHERE "VISIBLE$" UNION ALL SELECT %s FROM "SYS"."IOT_OVERFLOW$" WHERE "VISIBLE$"', cols, cols);
  EXECUTE format('CREATE OR REPLACE VIEW "SYS"."USER_ALL_TABLES" AS SELECT %s FROM "SYS"."ALL_TABLES$" '
                 'WHERE "OWNER$" = current_user UNION ALL SELECT %s FROM "SYS"."IOT_OVERFLOW$" '
                 'WHERE "OWNER$" = current_user', user_cols, user_cols);
END $$;

-- The files of a new external table are read at the end of its CREATE,
-- after the kind trigger has kept its definition.
CREATE OR REPLACE FUNCTION "SYS".load_external_tables() RETURNS event_trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  cmd record;
BEGIN
  FOR cmd IN SELECT c.objid FROM pg_event_trigger_ddl_commands() c
              JOIN "SYS".sandbox_kinds k ON k.obj = c.objid
             WHERE c.command_tag = 'CREATE TABLE' AND k.kind = 'EXTERNAL' LOOP
    PERFORM "SYS".ora_external_guard(cmd.objid);
    PERFORM "SYS".ora_external_load(cmd.objid);
  END LOOP;
END $$;

RESET ROLE;
DROP EVENT TRIGGER IF EXISTS sandbox_kinds_external;
CREATE EVENT TRIGGER sandbox_kinds_external ON ddl_command_end WHEN TAG IN ('CREATE TABLE')
  EXECUTE FUNCTION "SYS".load_external_tables();
