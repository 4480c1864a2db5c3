-- A block run again in the same session is not compiled and checked again,
-- as Oracle finds it parsed already in its shared pool, unless what it may
-- depend on changed meanwhile. A counter moves on every definition change
-- (DDL, grants) made in any session, except on the session's own temporary
-- objects (a block's procedure); a block's check is remembered in the
-- session with the counter's value and the text of the procedure it made.

CREATE SEQUENCE IF NOT EXISTS "SYS".plsql$ddl_generation;
GRANT SELECT ON SEQUENCE "SYS".plsql$ddl_generation TO PUBLIC;

CREATE OR REPLACE FUNCTION "SYS".plsql$ddl_moves_on() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_EVENT = 'sql_drop' THEN
    IF EXISTS (SELECT FROM pg_event_trigger_dropped_objects() WHERE NOT is_temporary) THEN
      PERFORM nextval('"SYS".plsql$ddl_generation');
    END IF;
  ELSIF EXISTS (SELECT FROM pg_event_trigger_ddl_commands() WHERE schema_name IS DISTINCT FROM 'pg_temp')
        OR NOT EXISTS (SELECT FROM pg_event_trigger_ddl_commands()) THEN
    PERFORM nextval('"SYS".plsql$ddl_generation');
  END IF;
END $$;

DROP EVENT TRIGGER IF EXISTS sandbox_ddl_generation;
DROP EVENT TRIGGER IF EXISTS sandbox_ddl_generation_drop;
CREATE EVENT TRIGGER sandbox_ddl_generation ON ddl_command_end EXECUTE FUNCTION "SYS".plsql$ddl_moves_on();
CREATE EVENT TRIGGER sandbox_ddl_generation_drop ON sql_drop EXECUTE FUNCTION "SYS".plsql$ddl_moves_on();

CREATE OR REPLACE FUNCTION "SYS".plsql$ddl_generation_now() RETURNS bigint
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT last_value FROM "SYS".plsql$ddl_generation
$$;

-- The session's note of a block: the counter and a digest of its procedure.
CREATE OR REPLACE FUNCTION "SYS".plsql$block_note(p_ddl text) RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT "SYS".plsql$ddl_generation_now()::text || ':' || md5(p_ddl)
$$;

-- True when this session checked exactly this procedure and nothing it may
-- depend on changed since: the procedure stands as it was made then.
CREATE OR REPLACE FUNCTION "SYS".plsql$block_checked(p_ddl text, p_block text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT current_setting('vz_block.b' || md5(p_block), true) = "SYS".plsql$block_note(p_ddl)
     AND to_regprocedure(p_block) IS NOT NULL
$$;

-- Remembered only when no definition changed while the check ran. A
-- rolled-back transaction forgets it along with the procedure.
CREATE OR REPLACE FUNCTION "SYS".plsql$remember_block_checked(p_ddl text, p_block text, p_note text) RETURNS void
LANGUAGE sql SET search_path = pg_catalog AS $$
  SELECT set_config('vz_block.b' || md5(p_block), p_note, false)
   WHERE p_note = "SYS".plsql$block_note(p_ddl)
$$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$ddl_generation_now(), "SYS".plsql$block_note(text),
  "SYS".plsql$block_checked(text, text), "SYS".plsql$remember_block_checked(text, text, text) TO PUBLIC;
