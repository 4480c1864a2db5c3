-- Foreign keys of a partitioned table that are not validated: ENABLE
-- NOVALIDATE and DISABLE, which Oracle takes on any table. The server takes
-- no unvalidated foreign key on a partitioned table itself, only on its
-- partitions. So a disabled one waits in "SYS".sandbox_constraint_states
-- like any disabled constraint, and an enabled unvalidated one is kept
-- there too (on_partitions) while each partition holds it as the server's
-- unvalidated key of the same name, which checks every new row. Validating
-- it makes it the partitioned table's own key again. Installed after
-- index_constraint_state.sql, whose functions call these; they run with the
-- caller's rights and its search path (the definition a constraint is added
-- with names its tables as the user wrote them).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

ALTER TABLE "SYS".sandbox_constraint_states ADD COLUMN IF NOT EXISTS on_partitions boolean NOT NULL DEFAULT false;

-- The partitions that hold rows (the leaves) of a partitioned table.
CREATE OR REPLACE FUNCTION "SYS".partition_leaves(p_tab oid) RETURNS SETOF oid
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT t.relid::oid FROM pg_partition_tree(p_tab) t WHERE t.isleaf AND t.relid::oid <> p_tab
$$;

-- The enabled unvalidated keys of a partitioned table onto each of its
-- partitions that lacks them (one added or split since).
CREATE OR REPLACE FUNCTION "SYS".partition_fks_follow(p_tab oid) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  k record;
  leaf oid;
BEGIN
  FOR k IN SELECT s.name, s.definition FROM "SYS".sandbox_constraint_states s
            WHERE s.tab = p_tab AND s.on_partitions LOOP
    FOR leaf IN SELECT "SYS".partition_leaves(p_tab) LOOP
      CONTINUE WHEN EXISTS (SELECT FROM pg_constraint c WHERE c.conrelid = leaf AND c.conname = k.name);
      EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I %s NOT VALID', leaf::regclass, k.name,
                     regexp_replace(k.definition, ' NOT VALID$', ''));
    END LOOP;
  END LOOP;
END $$;

-- The partitions' copies of a key go (it is disabled, dropped or becomes
-- the partitioned table's own).
CREATE OR REPLACE FUNCTION "SYS".partition_fks_drop(p_tab oid, p_name text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  leaf oid;
BEGIN
  FOR leaf IN SELECT "SYS".partition_leaves(p_tab) LOOP
    IF EXISTS (SELECT FROM pg_constraint c WHERE c.conrelid = leaf AND c.conname = p_name AND c.conparentid = 0) THEN
      EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', leaf::regclass, p_name);
    END IF;
  END LOOP;
END $$;

-- ALTER TABLE t ADD CONSTRAINT name FOREIGN KEY ... ENABLE NOVALIDATE or
-- DISABLE on a partitioned table; p_ddl is the server's ALTER TABLE of the
-- plain key. The key is made (unvalidated) on one partition, so that the
-- server reads its definition as for any other table; kept from there as
-- add_constraint keeps a disabled one.
CREATE OR REPLACE FUNCTION "SYS".partition_fk_unvalidated(p_tab oid, p_name text, p_ddl text, p_enable boolean)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  clause text := substring(p_ddl FROM '(?is)^\s*ALTER\s+TABLE\s+(?:ONLY\s+)?(?:"(?:[^"]|"")*"|[^\s".]+)'
                                       '(?:\.(?:"(?:[^"]|"")*"|[^\s".]+))?\s+ADD\s+(.*?)\s*$');
  leaf oid := (SELECT l FROM "SYS".partition_leaves(p_tab) l LIMIT 1);
BEGIN
  IF clause ~ '^\(.*\)$' THEN
    clause := substr(clause, 2, length(clause) - 2);
  END IF;
  IF clause IS NULL OR leaf IS NULL THEN
    EXECUTE p_ddl || ' NOT VALID';  -- the server's own refusal
  END IF;
  IF EXISTS (SELECT FROM pg_catalog.pg_constraint c WHERE c.conrelid = p_tab AND c.conname = p_name)
     OR EXISTS (SELECT FROM "SYS".sandbox_constraint_states s WHERE s.tab = p_tab AND s.name = p_name) THEN
    PERFORM "SYS".ora_error(2264, 'name already used by an existing constraint');
  END IF;
  EXECUTE pg_catalog.format('ALTER TABLE %s ADD %s NOT VALID', leaf::regclass, clause);
  -- kept as a disabled key of the partitioned table, as the server read it
  PERFORM "SYS".disable_server_constraint(leaf, p_name);
  UPDATE "SYS".sandbox_constraint_states s SET tab = p_tab, enabled = p_enable, on_partitions = p_enable
   WHERE s.tab = leaf AND s.name = p_name;
  IF p_enable THEN
    PERFORM "SYS".partition_fks_follow(p_tab);
  END IF;
  RETURN NULL;
END $$;

-- ALTER TABLE t {ENABLE | DISABLE} [VALIDATE | NOVALIDATE] CONSTRAINT name
-- for such a key (constraint_state's part): NULL when it is none of them,
-- else '' on success or the Oracle error the statement ends with.
CREATE OR REPLACE FUNCTION "SYS".partition_fk_state(p_tab oid, p_name text, p_enable boolean, p_validate boolean,
                                                    p_exc_owner text, p_exc text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  saved record;
  failure text;
BEGIN
  SELECT * INTO saved FROM "SYS".sandbox_constraint_states s WHERE s.tab = p_tab AND s.name = p_name;
  IF saved.tab IS NULL OR saved.contype <> 'f' OR (SELECT c.relkind FROM pg_class c WHERE c.oid = p_tab) <> 'p' THEN
    RETURN NULL;
  END IF;
  IF NOT saved.enabled THEN
    IF NOT p_enable OR coalesce(p_validate, true) THEN
      RETURN NULL;  -- stays disabled, or is validated as the table's own key
    END IF;
    UPDATE "SYS".sandbox_constraint_states s SET enabled = true, on_partitions = true
     WHERE s.tab = p_tab AND s.name = p_name;
    PERFORM "SYS".partition_fks_follow(p_tab);
    RETURN '';
  END IF;
  IF NOT saved.on_partitions THEN
    RETURN NULL;
  END IF;
  IF NOT p_enable THEN
    PERFORM "SYS".partition_fks_drop(p_tab, p_name);
    UPDATE "SYS".sandbox_constraint_states s SET enabled = false, on_partitions = false
     WHERE s.tab = p_tab AND s.name = p_name;
    RETURN '';
  END IF;
  IF NOT coalesce(p_validate, true) THEN
    RETURN '';
  END IF;
  PERFORM "SYS".partition_fks_drop(p_tab, p_name);
  failure := "SYS".create_server_constraint(p_tab, p_name, 'f', saved.definition, true, p_exc_owner, p_exc);
  IF failure IS NOT NULL THEN
    -- Oracle keeps it enabled and not validated
    PERFORM "SYS".partition_fks_follow(p_tab);
    RETURN failure;
  END IF;
  DELETE FROM "SYS".sandbox_constraint_states s WHERE s.tab = p_tab AND s.name = p_name;
  RETURN '';
END $$;

-- ALTER TABLE t DROP CONSTRAINT name of a constraint kept here and not by
-- the server (a disabled one, or one above), called by the server module
-- (kept_constraint_drops.c): true when it was one and is gone.
CREATE OR REPLACE FUNCTION "SYS".drop_kept_constraint(p_tab oid, p_name text) RETURNS boolean
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_constraint_states s
                  WHERE s.tab = p_tab AND s.name = p_name AND (NOT s.enabled OR s.on_partitions)) THEN
    RETURN false;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = p_tab AND pg_has_role(current_user, c.relowner, 'USAGE'))
     AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  PERFORM "SYS".partition_fks_drop(p_tab, p_name);
  DELETE FROM "SYS".sandbox_constraint_states s WHERE s.tab = p_tab AND s.name = p_name;
  RETURN true;
END $$;

RESET ROLE;
