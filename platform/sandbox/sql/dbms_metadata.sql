-- DBMS_METADATA: the DDL of schema objects in Oracle's layout, built from the
-- dictionary views (so each caller sees what its ALL_ views show), and the
-- session transform parameters that shape it. Installed after the catalog
-- files, since the grants it extracts come from ALL_TAB_PRIVS.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;

CREATE SCHEMA IF NOT EXISTS dbms_metadata AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_metadata TO PUBLIC;
SET ROLE "SYS";

-- ---------------------------------------------------------------- transforms

-- The handle that names the session's own transform parameters.
CREATE OR REPLACE FUNCTION dbms_metadata.session_transform() RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT -1::numeric $$;

-- Oracle's defaults of the boolean parameters this sandbox knows.
CREATE OR REPLACE FUNCTION dbms_metadata.transform_default(name text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE name
    WHEN 'PRETTY' THEN true WHEN 'SQLTERMINATOR' THEN false WHEN 'TABLESPACE' THEN true
    WHEN 'STORAGE' THEN true WHEN 'SEGMENT_ATTRIBUTES' THEN true WHEN 'CONSTRAINTS' THEN true
    WHEN 'REF_CONSTRAINTS' THEN true WHEN 'CONSTRAINTS_AS_ALTER' THEN false
    WHEN 'EMIT_SCHEMA' THEN true END
$$;

CREATE OR REPLACE FUNCTION dbms_metadata.transform_param(name text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('dbms_metadata.' || lower(name), true), '')::boolean,
                  dbms_metadata.transform_default(name))
$$;

-- SET_TRANSFORM_PARAM(handle, name, value [, object_type]): only the session
-- transform is kept; 'DEFAULT' puts every parameter back.
CREATE OR REPLACE FUNCTION dbms_metadata.set_transform_param(transform_handle numeric, name text,
    value boolean, object_type text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  p text := upper(name);
  n text;
BEGIN
  IF transform_handle IS DISTINCT FROM -1 THEN
    PERFORM "SYS".ora_raise(31600, format('invalid input value %s for parameter HANDLE in function SET_TRANSFORM_PARAM',
                                          transform_handle));
  END IF;
  IF p = 'DEFAULT' THEN
    FOREACH n IN ARRAY ARRAY['PRETTY', 'SQLTERMINATOR', 'TABLESPACE', 'STORAGE', 'SEGMENT_ATTRIBUTES',
                             'CONSTRAINTS', 'REF_CONSTRAINTS', 'CONSTRAINTS_AS_ALTER', 'EMIT_SCHEMA'] LOOP
      PERFORM set_config('dbms_metadata.' || lower(n), '', false);
    END LOOP;
    RETURN;
  END IF;
  IF dbms_metadata.transform_default(p) IS NULL OR value IS NULL THEN
    PERFORM "SYS".ora_raise(31600, format('invalid input value %s for parameter NAME in function SET_TRANSFORM_PARAM',
                                          coalesce(name, 'NULL')));
  END IF;
  PERFORM set_config('dbms_metadata.' || lower(p), value::text, false);
END $$;

-- ---------------------------------------------------------------- pieces

CREATE OR REPLACE FUNCTION dbms_metadata.q(name text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT '"' || replace(name, '"', '""') || '"' $$;

-- "OWNER"."NAME", or "NAME" alone when EMIT_SCHEMA is off.
CREATE OR REPLACE FUNCTION dbms_metadata.qn(owner text, name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN dbms_metadata.transform_param('EMIT_SCHEMA')
              THEN dbms_metadata.q(owner) || '.' ELSE '' END || dbms_metadata.q(name)
$$;

CREATE OR REPLACE FUNCTION dbms_metadata.terminator() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN dbms_metadata.transform_param('SQLTERMINATOR') THEN ';' ELSE '' END
$$;

-- A column's type as Oracle writes it in DDL: a length in characters as
-- written (VARCHAR2(n CHAR), NVARCHAR2(n)), not the bytes it may take, so
-- that the DDL run again makes the same column.
DROP FUNCTION IF EXISTS dbms_metadata.column_type(text, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION dbms_metadata.column_type(data_type text, data_length numeric,
    data_precision numeric, data_scale numeric, char_length numeric, char_used text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN data_type = 'NUMBER' AND data_precision IS NOT NULL
      THEN format('NUMBER(%s,%s)', data_precision, coalesce(data_scale, 0))
    WHEN data_type = 'NUMBER' AND data_scale IS NOT NULL THEN format('NUMBER(*,%s)', data_scale)
    WHEN data_type = 'FLOAT' THEN format('FLOAT(%s)', coalesce(data_precision, 126))
    WHEN data_type IN ('VARCHAR2', 'CHAR') AND char_used = 'C' AND char_length > 0
      THEN format('%s(%s CHAR)', data_type, char_length)
    WHEN data_type IN ('NVARCHAR2', 'NCHAR') AND char_length > 0 THEN format('%s(%s)', data_type, char_length)
    WHEN data_type IN ('VARCHAR2', 'CHAR', 'NVARCHAR2', 'NCHAR', 'RAW')
      THEN format('%s(%s)', data_type, data_length)
    WHEN data_type ~ '^(TIMESTAMP|INTERVAL)' THEN regexp_replace(data_type, '(\w)\(', '\1 (', 'g')
    ELSE data_type END
$$;

-- The physical attributes and storage of a table or an index segment, as
-- far as the transform parameters ask for them; empty without
-- SEGMENT_ATTRIBUTES. Each line starts on a new line, indented by two.
CREATE OR REPLACE FUNCTION dbms_metadata.segment_clause(is_index boolean, pct_free numeric,
    pct_used numeric, ini_trans numeric, max_trans numeric, initial_extent numeric,
    next_extent numeric, min_extents numeric, max_extents numeric, pct_increase numeric,
    freelists numeric, freelist_groups numeric, buffer_pool text, tablespace text, logging text)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  out text := '';
BEGIN
  IF NOT dbms_metadata.transform_param('SEGMENT_ATTRIBUTES') THEN
    RETURN '';
  END IF;
  IF is_index THEN
    out := format(E'PCTFREE %s INITRANS %s MAXTRANS %s COMPUTE STATISTICS ',
                  coalesce(pct_free, 10), coalesce(ini_trans, 2), coalesce(max_trans, 255));
  ELSE
    out := format(E'\n  PCTFREE %s PCTUSED %s INITRANS %s MAXTRANS %s NOCOMPRESS %s',
                  coalesce(pct_free, 10), coalesce(pct_used, 40), coalesce(ini_trans, 1),
                  coalesce(max_trans, 255),
                  CASE WHEN logging = 'NO' THEN 'NOLOGGING' ELSE 'LOGGING' END);
  END IF;
  IF dbms_metadata.transform_param('STORAGE') THEN
    out := out || format(E'\n  STORAGE(INITIAL %s NEXT %s MINEXTENTS %s MAXEXTENTS %s\n  '
                         'PCTINCREASE %s FREELISTS %s FREELIST GROUPS %s BUFFER_POOL %s '
                         'FLASH_CACHE DEFAULT CELL_FLASH_CACHE DEFAULT)',
                         coalesce(initial_extent, 65536), coalesce(next_extent, 1048576),
                         coalesce(min_extents, 1), coalesce(max_extents, 2147483645),
                         coalesce(pct_increase, 0), coalesce(freelists, 1),
                         coalesce(freelist_groups, 1), coalesce(buffer_pool, 'DEFAULT'));
  END IF;
  IF dbms_metadata.transform_param('TABLESPACE') AND tablespace IS NOT NULL THEN
    out := out || E'\n  TABLESPACE ' || dbms_metadata.q(tablespace) || ' ';
  END IF;
  RETURN out;
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.index_segment(owner text, name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT dbms_metadata.segment_clause(true, i."PCT_FREE", NULL, i."INI_TRANS", i."MAX_TRANS",
           i."INITIAL_EXTENT", i."NEXT_EXTENT", i."MIN_EXTENTS", i."MAX_EXTENTS", i."PCT_INCREASE",
           i."FREELISTS", i."FREELIST_GROUPS", i."BUFFER_POOL", i."TABLESPACE_NAME", i."LOGGING")
    FROM "SYS"."ALL_INDEXES" i WHERE i."OWNER" = owner AND i."INDEX_NAME" = name
$$;

-- ("A", "B") of a constraint's columns.
CREATE OR REPLACE FUNCTION dbms_metadata.constraint_columns(owner text, name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT '(' || string_agg(dbms_metadata.q(c."COLUMN_NAME"), ', ' ORDER BY c."POSITION") || ')'
    FROM "SYS"."ALL_CONS_COLUMNS" c WHERE c."OWNER" = owner AND c."CONSTRAINT_NAME" = name
$$;

-- A constraint's state as Oracle writes it: ENABLE, ENABLE NOVALIDATE for
-- one that does not vouch for the rows already there, DISABLE.
CREATE OR REPLACE FUNCTION dbms_metadata.state_clause(status text, validated text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN status = 'DISABLED' THEN 'DISABLE'
              WHEN validated = 'NOT VALIDATED' THEN 'ENABLE NOVALIDATE' ELSE 'ENABLE' END
$$;

-- The body of a constraint after its name: PRIMARY KEY ("A") USING INDEX ...
-- ENABLE, FOREIGN KEY ... REFERENCES ..., CHECK (...) ENABLE.
CREATE OR REPLACE FUNCTION dbms_metadata.constraint_body(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  c record;
  ref record;
  body text;
  seg text;
BEGIN
  SELECT * INTO c FROM "SYS"."ALL_CONSTRAINTS" k WHERE k."OWNER" = owner AND k."CONSTRAINT_NAME" = name;
  IF c."CONSTRAINT_TYPE" IN ('P', 'U') THEN
    body := CASE c."CONSTRAINT_TYPE" WHEN 'P' THEN 'PRIMARY KEY ' ELSE 'UNIQUE ' END
            || dbms_metadata.constraint_columns(owner, name);
    seg := coalesce(dbms_metadata.index_segment(coalesce(c."INDEX_OWNER", owner),
                                                coalesce(c."INDEX_NAME", name)), '');
    IF seg <> '' THEN
      body := body || E'\n  USING INDEX ' || seg;
    END IF;
    body := body || CASE WHEN seg <> '' THEN ' ' ELSE ' ' END;
  ELSIF c."CONSTRAINT_TYPE" = 'R' THEN
    SELECT * INTO ref FROM "SYS"."ALL_CONSTRAINTS" k
     WHERE k."OWNER" = c."R_OWNER" AND k."CONSTRAINT_NAME" = c."R_CONSTRAINT_NAME";
    body := 'FOREIGN KEY ' || dbms_metadata.constraint_columns(owner, name)
            || E'\n\t  REFERENCES ' || dbms_metadata.qn(ref."OWNER", ref."TABLE_NAME") || ' '
            || dbms_metadata.constraint_columns(ref."OWNER", ref."CONSTRAINT_NAME")
            || CASE c."DELETE_RULE" WHEN 'CASCADE' THEN ' ON DELETE CASCADE'
                                    WHEN 'SET NULL' THEN ' ON DELETE SET NULL' ELSE '' END || ' ';
  ELSE
    body := 'CHECK (' || c."SEARCH_CONDITION" || ') ';
  END IF;
  IF c."DEFERRABLE" = 'DEFERRABLE' THEN
    body := body || 'DEFERRABLE ' || CASE WHEN c."DEFERRED" = 'DEFERRED' THEN 'INITIALLY DEFERRED ' ELSE '' END;
  END IF;
  RETURN body || dbms_metadata.state_clause(c."STATUS", c."VALIDATED");
END $$;

-- Whether a check condition is a column's NOT NULL.
CREATE OR REPLACE FUNCTION dbms_metadata.is_not_null(search text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT search ~* '^\s*"?[^"]+"?\s+IS\s+NOT\s+NULL\s*$' $$;

-- Whether a constraint is one the table's DDL shows: NOT NULL checks stay
-- with their column; the others as the CONSTRAINTS and REF_CONSTRAINTS
-- transforms say.
CREATE OR REPLACE FUNCTION dbms_metadata.shown_constraint(kind text, search text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN kind = 'R' THEN dbms_metadata.transform_param('REF_CONSTRAINTS')
    WHEN kind IN ('P', 'U') THEN dbms_metadata.transform_param('CONSTRAINTS')
    WHEN kind = 'C' THEN NOT dbms_metadata.is_not_null(search)
                         AND dbms_metadata.transform_param('CONSTRAINTS')
    ELSE false END
$$;

CREATE OR REPLACE FUNCTION dbms_metadata.not_found(object_type text, name text, schema text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".ora_raise(31603, format('object "%s" of type %s not found in schema "%s"',
                                        name, object_type, schema));
  RETURN NULL;
END $$;

-- ("A", "B") of a partitioning's key columns.
CREATE OR REPLACE FUNCTION dbms_metadata.key_columns(owner text, name text, sub boolean) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT '(' || string_agg(dbms_metadata.q(k."COLUMN_NAME"), ', ' ORDER BY k."COLUMN_POSITION") || ')'
    FROM (SELECT c."OWNER", c."NAME", c."COLUMN_NAME", c."COLUMN_POSITION" FROM "SYS"."ALL_PART_KEY_COLUMNS" c
           WHERE NOT sub
          UNION ALL
          SELECT c."OWNER", c."NAME", c."COLUMN_NAME", c."COLUMN_POSITION" FROM "SYS"."ALL_SUBPART_KEY_COLUMNS" c
           WHERE sub) k
   WHERE k."OWNER" = owner AND k."NAME" = name
$$;

-- A (sub)partition's name and bound as its table's partitioning writes
-- them: VALUES LESS THAN (...) for RANGE, VALUES (...) for LIST, the name
-- alone for HASH.
CREATE OR REPLACE FUNCTION dbms_metadata.partition_item(item text, name text, kind text, high_value text)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT item || ' ' || dbms_metadata.q(name) || ' '
         || CASE kind WHEN 'RANGE' THEN ' VALUES LESS THAN (' || high_value || ') '
                      WHEN 'LIST' THEN ' VALUES (' || high_value || ') ' ELSE '' END
$$;

-- PARTITION BY ... [SUBPARTITION BY ...] and the partitions with their
-- names and bounds (and subpartitions), so that the DDL run again makes
-- the same partitions. Segment attributes of the partitions are not
-- written: the sandbox keeps none of its own for them.
CREATE OR REPLACE FUNCTION dbms_metadata.partition_clause(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  pt record;
  p record;
  sp record;
  out text;
  subs text;
  n int := 0;
BEGIN
  SELECT * INTO pt FROM "SYS"."ALL_PART_TABLES" x WHERE x."OWNER" = owner AND x."TABLE_NAME" = name;
  IF NOT FOUND THEN
    RETURN '';
  END IF;
  out := E'\n  PARTITION BY ' || pt."PARTITIONING_TYPE" || ' ' || dbms_metadata.key_columns(owner, name, false) || ' '
         || CASE WHEN pt."INTERVAL" IS NOT NULL THEN 'INTERVAL (' || pt."INTERVAL" || ') ' ELSE '' END
         || CASE WHEN pt."SUBPARTITIONING_TYPE" NOT IN ('NONE')
                 THEN E'\n  SUBPARTITION BY ' || pt."SUBPARTITIONING_TYPE" || ' '
                      || dbms_metadata.key_columns(owner, name, true) || ' ' ELSE '' END;
  FOR p IN SELECT * FROM "SYS"."ALL_TAB_PARTITIONS" x
            WHERE x."TABLE_OWNER" = owner AND x."TABLE_NAME" = name ORDER BY x."PARTITION_POSITION" LOOP
    out := out || CASE WHEN n = 0 THEN E'\n (' ELSE E', \n ' END
           || dbms_metadata.partition_item('PARTITION', p."PARTITION_NAME", pt."PARTITIONING_TYPE", p."HIGH_VALUE");
    subs := '';
    FOR sp IN SELECT * FROM "SYS"."ALL_TAB_SUBPARTITIONS" x
               WHERE x."TABLE_OWNER" = owner AND x."TABLE_NAME" = name AND x."PARTITION_NAME" = p."PARTITION_NAME"
               ORDER BY x."SUBPARTITION_POSITION" LOOP
      subs := subs || CASE WHEN subs = '' THEN E'\n ( ' ELSE E', \n  ' END
              || dbms_metadata.partition_item('SUBPARTITION', sp."SUBPARTITION_NAME", pt."SUBPARTITIONING_TYPE",
                                              sp."HIGH_VALUE");
    END LOOP;
    IF subs <> '' THEN
      out := out || subs || ') ';
    END IF;
    n := n + 1;
  END LOOP;
  RETURN out || CASE WHEN n > 0 THEN ') ' ELSE '' END;
END $$;

-- ---------------------------------------------------------------- object DDL

CREATE OR REPLACE FUNCTION dbms_metadata.table_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
  col record;
  k record;
  cols text := '';
  inline text := '';
  alters text := '';
  as_alter boolean := dbms_metadata.transform_param('CONSTRAINTS_AS_ALTER');
  term text := dbms_metadata.terminator();
  nn record;
BEGIN
  SELECT * INTO t FROM "SYS"."ALL_TABLES" x WHERE x."OWNER" = owner AND x."TABLE_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('TABLE', name, owner);
  END IF;
  FOR col IN SELECT * FROM "SYS"."ALL_TAB_COLUMNS" c
              WHERE c."OWNER" = owner AND c."TABLE_NAME" = name ORDER BY c."COLUMN_ID" LOOP
    cols := cols || CASE WHEN cols = '' THEN E'\t' ELSE E', \n\t' END
            || dbms_metadata.q(col."COLUMN_NAME") || ' '
            || dbms_metadata.column_type(col."DATA_TYPE", col."DATA_LENGTH", col."DATA_PRECISION", col."DATA_SCALE",
                                      col."CHAR_LENGTH", col."CHAR_USED");
    IF col."DATA_DEFAULT" IS NOT NULL THEN
      cols := cols || ' DEFAULT ' || col."DATA_DEFAULT";
    END IF;
    IF col."NULLABLE" = 'N' THEN
      -- A named NOT NULL check keeps its name, a generated one is plain; a
      -- key column without a check of its own shows none.
      SELECT k2."CONSTRAINT_NAME", k2."GENERATED", k2."STATUS", k2."VALIDATED" INTO nn
        FROM "SYS"."ALL_CONSTRAINTS" k2 JOIN "SYS"."ALL_CONS_COLUMNS" cc
          ON cc."OWNER" = k2."OWNER" AND cc."CONSTRAINT_NAME" = k2."CONSTRAINT_NAME"
       WHERE k2."OWNER" = owner AND k2."TABLE_NAME" = name AND k2."CONSTRAINT_TYPE" = 'C'
         AND cc."COLUMN_NAME" = col."COLUMN_NAME"
         AND dbms_metadata.is_not_null(k2."SEARCH_CONDITION")
       LIMIT 1;
      IF FOUND AND nn."GENERATED" = 'USER NAME' THEN
        cols := cols || ' CONSTRAINT ' || dbms_metadata.q(nn."CONSTRAINT_NAME") || ' NOT NULL '
                || dbms_metadata.state_clause(nn."STATUS", nn."VALIDATED");
      ELSIF FOUND THEN
        cols := cols || ' NOT NULL ' || dbms_metadata.state_clause(nn."STATUS", nn."VALIDATED");
      END IF;
    END IF;
  END LOOP;
  FOR k IN SELECT * FROM "SYS"."ALL_CONSTRAINTS" c
            WHERE c."OWNER" = owner AND c."TABLE_NAME" = name
              AND dbms_metadata.shown_constraint(c."CONSTRAINT_TYPE", c."SEARCH_CONDITION")
            ORDER BY CASE c."CONSTRAINT_TYPE" WHEN 'C' THEN 1 WHEN 'P' THEN 2 WHEN 'U' THEN 3 ELSE 4 END,
                     c."CONSTRAINT_NAME" LOOP
    -- A generated name (SYS_Cn) is left out: the server makes a new one.
    IF as_alter THEN
      alters := alters || E'\n  ALTER TABLE ' || dbms_metadata.qn(owner, name) || ' ADD '
                || CASE WHEN k."GENERATED" = 'USER NAME'
                        THEN 'CONSTRAINT ' || dbms_metadata.q(k."CONSTRAINT_NAME") || ' ' ELSE '' END
                || dbms_metadata.constraint_body(owner, k."CONSTRAINT_NAME") || term;
    ELSE
      inline := inline || E', \n\t '
                || CASE WHEN k."GENERATED" = 'USER NAME'
                        THEN 'CONSTRAINT ' || dbms_metadata.q(k."CONSTRAINT_NAME") || ' ' ELSE '' END
                || dbms_metadata.constraint_body(owner, k."CONSTRAINT_NAME");
    END IF;
  END LOOP;
  -- A partitioned table has no segment of its own: its partitions have.
  RETURN E'\n  CREATE TABLE ' || dbms_metadata.qn(owner, name) || E' \n   (' || cols || inline
         || E'\n   ) '
         || CASE WHEN dbms_metadata.transform_param('SEGMENT_ATTRIBUTES') AND t."PARTITIONED" <> 'YES'
                 THEN 'SEGMENT CREATION IMMEDIATE ' ELSE '' END
         || dbms_metadata.segment_clause(false, t."PCT_FREE", t."PCT_USED", t."INI_TRANS", t."MAX_TRANS",
              t."INITIAL_EXTENT", t."NEXT_EXTENT", t."MIN_EXTENTS", t."MAX_EXTENTS", t."PCT_INCREASE",
              t."FREELISTS", t."FREELIST_GROUPS", t."BUFFER_POOL", t."TABLESPACE_NAME", t."LOGGING")
         || CASE WHEN t."PARTITIONED" = 'YES' THEN dbms_metadata.partition_clause(owner, name) ELSE '' END
         || term || alters;
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.index_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  i record;
  cols text;
BEGIN
  SELECT * INTO i FROM "SYS"."ALL_INDEXES" x WHERE x."OWNER" = owner AND x."INDEX_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('INDEX', name, owner);
  END IF;
  SELECT string_agg(dbms_metadata.q(c."COLUMN_NAME") || CASE WHEN c."DESCEND" = 'DESC' THEN ' DESC' ELSE '' END,
                    ', ' ORDER BY c."COLUMN_POSITION") INTO cols
    FROM "SYS"."ALL_IND_COLUMNS" c WHERE c."INDEX_OWNER" = owner AND c."INDEX_NAME" = name;
  RETURN E'\n  CREATE ' || CASE WHEN i."UNIQUENESS" = 'UNIQUE' THEN 'UNIQUE ' WHEN i."INDEX_TYPE" = 'BITMAP' THEN 'BITMAP ' ELSE '' END
         || 'INDEX ' || dbms_metadata.qn(owner, name) || ' ON ' || dbms_metadata.qn(i."TABLE_OWNER", i."TABLE_NAME")
         || ' (' || coalesce(cols, '') || E') \n  '
         || coalesce(dbms_metadata.index_segment(owner, name), '') || dbms_metadata.terminator();
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.constraint_ddl(kind text, owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  c record;
BEGIN
  SELECT * INTO c FROM "SYS"."ALL_CONSTRAINTS" k
   WHERE k."OWNER" = owner AND k."CONSTRAINT_NAME" = name
     AND (k."CONSTRAINT_TYPE" = 'R') = (kind = 'REF_CONSTRAINT')
     AND k."CONSTRAINT_TYPE" IN ('P', 'U', 'R', 'C');
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found(kind, name, owner);
  END IF;
  RETURN E'\n  ALTER TABLE ' || dbms_metadata.qn(owner, c."TABLE_NAME") || ' ADD CONSTRAINT '
         || dbms_metadata.q(name) || ' ' || dbms_metadata.constraint_body(owner, name)
         || dbms_metadata.terminator();
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.view_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v record;
  cols text;
BEGIN
  SELECT * INTO v FROM "SYS"."ALL_VIEWS" x WHERE x."OWNER" = owner AND x."VIEW_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('VIEW', name, owner);
  END IF;
  SELECT string_agg(dbms_metadata.q(c."COLUMN_NAME"), ', ' ORDER BY c."COLUMN_ID") INTO cols
    FROM "SYS"."ALL_TAB_COLUMNS" c WHERE c."OWNER" = owner AND c."TABLE_NAME" = name;
  RETURN E'\n  CREATE OR REPLACE FORCE VIEW ' || dbms_metadata.qn(owner, name) || ' (' || coalesce(cols, '')
         || E') AS \n  ' || rtrim(v."TEXT", E' \t\n;') || dbms_metadata.terminator();
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.sequence_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  s record;
BEGIN
  SELECT * INTO s FROM "SYS"."ALL_SEQUENCES" x WHERE x."SEQUENCE_OWNER" = owner AND x."SEQUENCE_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('SEQUENCE', name, owner);
  END IF;
  RETURN format(E'\n   CREATE SEQUENCE  %s  MINVALUE %s MAXVALUE %s INCREMENT BY %s START WITH %s %s %s  %s ',
                dbms_metadata.qn(owner, name), s."MIN_VALUE", s."MAX_VALUE", s."INCREMENT_BY", s."LAST_NUMBER",
                CASE WHEN s."CACHE_SIZE" > 0 THEN 'CACHE ' || s."CACHE_SIZE" ELSE 'NOCACHE' END,
                CASE WHEN s."ORDER_FLAG" = 'Y' THEN 'ORDER' ELSE 'NOORDER' END,
                CASE WHEN s."CYCLE_FLAG" = 'Y' THEN 'CYCLE' ELSE 'NOCYCLE' END)
         || dbms_metadata.terminator();
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.synonym_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  s record;
BEGIN
  SELECT * INTO s FROM "SYS"."ALL_SYNONYMS" x WHERE x."OWNER" = owner AND x."SYNONYM_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('SYNONYM', name, owner);
  END IF;
  RETURN E'\n  CREATE OR REPLACE '
         || CASE WHEN owner = 'PUBLIC' THEN 'PUBLIC SYNONYM ' || dbms_metadata.q(name)
                 ELSE 'SYNONYM ' || dbms_metadata.qn(owner, name) END
         || ' FOR ' || dbms_metadata.qn(s."TABLE_OWNER", s."TABLE_NAME")
         || CASE WHEN s."DB_LINK" IS NOT NULL THEN '@' || dbms_metadata.q(s."DB_LINK") ELSE '' END
         || dbms_metadata.terminator();
END $$;

-- The stored text of a PL/SQL unit from ALL_SOURCE, its first words turned
-- into CREATE OR REPLACE <kind> "OWNER"."NAME".
CREATE OR REPLACE FUNCTION dbms_metadata.source_ddl(kind text, owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  src text;
BEGIN
  SELECT string_agg(s."TEXT", '' ORDER BY s."LINE") INTO src
    FROM "SYS"."ALL_SOURCE" s WHERE s."OWNER" = owner AND s."NAME" = name AND s."TYPE" = kind;
  IF src IS NULL THEN
    RETURN NULL;
  END IF;
  src := regexp_replace(src,
    '^\s*' || replace(kind, ' ', '\s+') || '\s+("[^"]+"|[A-Za-z0-9_$#]+)(\s*\.\s*("[^"]+"|[A-Za-z0-9_$#]+))?', '', 'i');
  RETURN E'\n  CREATE OR REPLACE ' || kind || ' ' || dbms_metadata.qn(owner, name) || ' ' || ltrim(src, ' ')
         || CASE WHEN dbms_metadata.transform_param('SQLTERMINATOR')
                 THEN CASE WHEN right(src, 1) = E'\n' THEN '' ELSE E'\n' END || '/' ELSE '' END;
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.trigger_ddl(owner text, name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
  body text;
  term text := dbms_metadata.terminator();
BEGIN
  SELECT * INTO t FROM "SYS"."ALL_TRIGGERS" x WHERE x."OWNER" = owner AND x."TRIGGER_NAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('TRIGGER', name, owner);
  END IF;
  body := dbms_metadata.source_ddl('TRIGGER', owner, name);
  IF body IS NULL THEN
    -- DESCRIPTION starts with the trigger's name, as Oracle keeps it.
    body := E'\n  CREATE OR REPLACE TRIGGER ' || dbms_metadata.qn(owner, name) || ' '
            || regexp_replace(t."DESCRIPTION", '^\s*("[^"]+"|[A-Za-z0-9_$#.]+)\s*', E'\n', 'i')
            || CASE WHEN t."WHEN_CLAUSE" IS NOT NULL THEN 'WHEN (' || t."WHEN_CLAUSE" || E')\n' ELSE '' END
            || t."TRIGGER_BODY"
            || CASE WHEN term <> '' THEN CASE WHEN right(t."TRIGGER_BODY", 1) = E'\n' THEN '' ELSE E'\n' END || '/' ELSE '' END;
  END IF;
  RETURN body || E'\nALTER TRIGGER ' || dbms_metadata.qn(owner, name) || ' '
         || CASE WHEN t."STATUS" = 'DISABLED' THEN 'DISABLE' ELSE 'ENABLE' END || term;
END $$;

CREATE OR REPLACE FUNCTION dbms_metadata.user_ddl(name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  u record;
BEGIN
  IF name <> current_user AND NOT "SYS".is_dba() THEN
    RETURN dbms_metadata.not_found('USER', name, '');
  END IF;
  SELECT * INTO u FROM "SYS"."DBA_USERS" x WHERE x."USERNAME" = name;
  IF NOT FOUND THEN
    RETURN dbms_metadata.not_found('USER', name, '');
  END IF;
  -- The server keeps password verifiers out of reach: the statement names
  -- the user and its tablespaces only.
  RETURN E'\n   CREATE USER ' || dbms_metadata.q(name)
         || E' \n      DEFAULT TABLESPACE ' || dbms_metadata.q(coalesce(u."DEFAULT_TABLESPACE", 'USERS'))
         || E'\n      TEMPORARY TABLESPACE ' || dbms_metadata.q(coalesce(u."TEMPORARY_TABLESPACE", 'TEMP'))
         || dbms_metadata.terminator();
END $$;

-- A database link as CREATE DATABASE LINK makes it; its password, which
-- Oracle never writes out, as the placeholder Oracle writes instead (the
-- sandbox keeps none).
CREATE OR REPLACE FUNCTION dbms_metadata.db_link_ddl(link_owner text, link_name text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  l record;
BEGIN
  SELECT d."USERNAME", d."HOST", coalesce(k.shared, false) AS shared INTO l
    FROM "SYS"."ALL_DB_LINKS" d
    LEFT JOIN "SYS".sandbox_db_links k ON k.owner = d."OWNER" AND k.db_link = d."DB_LINK"
   WHERE d."OWNER" = link_owner AND d."DB_LINK" = link_name;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN E'\n  CREATE ' || CASE WHEN l.shared THEN 'SHARED ' ELSE '' END
         || CASE WHEN link_owner = 'PUBLIC' THEN 'PUBLIC ' ELSE '' END
         || 'DATABASE LINK ' || dbms_metadata.q(link_name)
         || CASE WHEN coalesce(l."USERNAME", '') <> ''
                 THEN E'\n   CONNECT TO ' || dbms_metadata.q(l."USERNAME") || ' IDENTIFIED BY VALUES '':1''' ELSE '' END
         || CASE WHEN l."HOST" IS NOT NULL THEN E'\n   USING ' || quote_literal(l."HOST") ELSE '' END
         || dbms_metadata.terminator();
END $$;

-- GET_DDL(object_type, name [, schema]): schema defaults to the caller.
CREATE OR REPLACE FUNCTION dbms_metadata.get_ddl(object_type text, name text, schema text DEFAULT NULL,
    version text DEFAULT 'COMPATIBLE', model text DEFAULT 'ORACLE', transform text DEFAULT 'DDL')
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  kind text := upper(object_type);
  owner text := coalesce(schema, current_user);
  ddl text;
  body text;
BEGIN
  IF name IS NULL THEN
    PERFORM "SYS".ora_raise(31600, 'invalid input value NULL for parameter NAME in function GET_DDL');
  END IF;
  CASE kind
  WHEN 'TABLE' THEN ddl := dbms_metadata.table_ddl(owner, name);
  WHEN 'INDEX' THEN ddl := dbms_metadata.index_ddl(owner, name);
  WHEN 'CONSTRAINT', 'REF_CONSTRAINT' THEN ddl := dbms_metadata.constraint_ddl(kind, owner, name);
  WHEN 'VIEW' THEN ddl := dbms_metadata.view_ddl(owner, name);
  WHEN 'SEQUENCE' THEN ddl := dbms_metadata.sequence_ddl(owner, name);
  WHEN 'SYNONYM' THEN ddl := dbms_metadata.synonym_ddl(owner, name);
  WHEN 'TRIGGER' THEN ddl := dbms_metadata.trigger_ddl(owner, name);
  WHEN 'USER' THEN ddl := dbms_metadata.user_ddl(name);
  WHEN 'PROCEDURE', 'FUNCTION', 'TYPE_BODY', 'PACKAGE_BODY', 'JAVA_SOURCE' THEN
    ddl := dbms_metadata.source_ddl(replace(kind, '_', ' '), owner, name);
  WHEN 'PACKAGE', 'TYPE', 'PACKAGE_SPEC', 'TYPE_SPEC' THEN
    -- PACKAGE and TYPE give the specification and, when there is one, the body.
    ddl := dbms_metadata.source_ddl(split_part(kind, '_', 1), owner, name);
    IF ddl IS NOT NULL AND kind IN ('PACKAGE', 'TYPE') THEN
      body := dbms_metadata.source_ddl(kind || ' BODY', owner, name);
      ddl := ddl || coalesce(E'\n' || body, '');
    END IF;
  WHEN 'DB_LINK' THEN ddl := dbms_metadata.db_link_ddl(owner, name);
  WHEN 'CLUSTER', 'MATERIALIZED_VIEW', 'MATERIALIZED_VIEW_LOG', 'LIBRARY', 'QUEUE',
       'JAVA_CLASS', 'JAVA_RESOURCE', 'DIRECTORY' THEN
    ddl := NULL;  -- the sandbox keeps none of these
  ELSE
    PERFORM "SYS".ora_raise(31600, format('invalid input value %s for parameter OBJECT_TYPE in function GET_DDL',
                                          object_type));
  END CASE;
  IF ddl IS NULL THEN
    RETURN dbms_metadata.not_found(kind, name, owner);
  END IF;
  RETURN ddl;
END $$;

-- GET_DEPENDENT_DDL(object_type, base_object_name [, base_object_schema]):
-- the DDL of the base object's indexes, triggers, constraints, comments or
-- grants; ORA-31608 when it has none of that kind.
CREATE OR REPLACE FUNCTION dbms_metadata.get_dependent_ddl(object_type text, base_object_name text,
    base_object_schema text DEFAULT NULL, version text DEFAULT 'COMPATIBLE', model text DEFAULT 'ORACLE',
    transform text DEFAULT 'DDL', object_count numeric DEFAULT 10000)
RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  kind text := upper(object_type);
  owner text := coalesce(base_object_schema, current_user);
  name text := base_object_name;
  out text := '';
  r record;
  term text := dbms_metadata.terminator();
BEGIN
  IF kind NOT IN ('INDEX', 'TRIGGER', 'CONSTRAINT', 'REF_CONSTRAINT', 'COMMENT', 'OBJECT_GRANT') THEN
    PERFORM "SYS".ora_raise(31600, format('invalid input value %s for parameter OBJECT_TYPE in function GET_DEPENDENT_DDL',
                                          object_type));
  END IF;
  IF NOT EXISTS (SELECT FROM "SYS"."ALL_OBJECTS" o WHERE o."OWNER" = owner AND o."OBJECT_NAME" = name) THEN
    RETURN dbms_metadata.not_found('TABLE', name, owner);
  END IF;
  IF kind = 'INDEX' THEN
    FOR r IN SELECT i."OWNER", i."INDEX_NAME" FROM "SYS"."ALL_INDEXES" i
              WHERE i."TABLE_OWNER" = owner AND i."TABLE_NAME" = name ORDER BY i."INDEX_NAME" LOOP
      out := out || dbms_metadata.index_ddl(r."OWNER", r."INDEX_NAME");
    END LOOP;
  ELSIF kind = 'TRIGGER' THEN
    FOR r IN SELECT t."OWNER", t."TRIGGER_NAME" FROM "SYS"."ALL_TRIGGERS" t
              WHERE t."TABLE_OWNER" = owner AND t."TABLE_NAME" = name ORDER BY t."TRIGGER_NAME" LOOP
      out := out || dbms_metadata.trigger_ddl(r."OWNER", r."TRIGGER_NAME");
    END LOOP;
  ELSIF kind IN ('CONSTRAINT', 'REF_CONSTRAINT') THEN
    FOR r IN SELECT c."CONSTRAINT_NAME" FROM "SYS"."ALL_CONSTRAINTS" c
              WHERE c."OWNER" = owner AND c."TABLE_NAME" = name
                AND CASE WHEN kind = 'REF_CONSTRAINT' THEN c."CONSTRAINT_TYPE" = 'R'
                         ELSE c."CONSTRAINT_TYPE" IN ('P', 'U')
                              OR (c."CONSTRAINT_TYPE" = 'C'
                                  AND NOT dbms_metadata.is_not_null(c."SEARCH_CONDITION")) END
              ORDER BY c."CONSTRAINT_NAME" LOOP
      out := out || dbms_metadata.constraint_ddl(kind, owner, r."CONSTRAINT_NAME");
    END LOOP;
  ELSIF kind = 'COMMENT' THEN
    -- The table's comment first, then its columns' in column order.
    SELECT coalesce(E'\n   COMMENT ON TABLE ' || dbms_metadata.qn(owner, name) || '  IS '
                    || quote_literal(c."COMMENTS") || term, '') INTO out
      FROM "SYS"."ALL_TAB_COMMENTS" c WHERE c."OWNER" = owner AND c."TABLE_NAME" = name;
    out := coalesce(out, '');
    FOR r IN SELECT c."COLUMN_NAME", c."COMMENTS" FROM "SYS"."ALL_COL_COMMENTS" c
               JOIN "SYS"."ALL_TAB_COLUMNS" t ON t."OWNER" = c."OWNER" AND t."TABLE_NAME" = c."TABLE_NAME"
                AND t."COLUMN_NAME" = c."COLUMN_NAME"
              WHERE c."OWNER" = owner AND c."TABLE_NAME" = name AND c."COMMENTS" IS NOT NULL
              ORDER BY t."COLUMN_ID" LOOP
      out := out || E'\n   COMMENT ON COLUMN ' || dbms_metadata.qn(owner, name) || '.'
             || dbms_metadata.q(r."COLUMN_NAME") || ' IS ' || quote_literal(r."COMMENTS") || term;
    END LOOP;
  ELSE
    FOR r IN SELECT p."PRIVILEGE", p."GRANTEE", p."GRANTABLE" FROM "SYS"."ALL_TAB_PRIVS" p
              WHERE p."TABLE_SCHEMA" = owner AND p."TABLE_NAME" = name
              ORDER BY p."GRANTEE", p."PRIVILEGE" LOOP
      out := out || E'\n  GRANT ' || r."PRIVILEGE" || ' ON ' || dbms_metadata.qn(owner, name) || ' TO '
             || dbms_metadata.q(r."GRANTEE")
             || CASE WHEN r."GRANTABLE" = 'YES' THEN ' WITH GRANT OPTION' ELSE '' END || term;
    END LOOP;
  END IF;
  IF out = '' THEN
    PERFORM "SYS".ora_raise(31608, format('specified object of type %s not found', kind));
  END IF;
  RETURN out;
END $$;

-- The callers' search path holds the Oracle operators of SYS: these
-- functions use the server's own.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = 'dbms_metadata'::regnamespace LOOP
    EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog', f);
  END LOOP;
END $$;

RESET ROLE;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_metadata TO PUBLIC;
