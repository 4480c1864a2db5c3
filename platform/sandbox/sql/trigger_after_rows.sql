-- AFTER row triggers fire right after their row's change, as Oracle fires
-- them: for each row the BEFORE row triggers, the change with its checks,
-- then that row's AFTER row triggers. The server queues its AFTER row
-- triggers to the statement's end, so a PL/SQL AFTER row trigger T runs
-- its body (the routine "T$TRG"(new, old, tg_op, tg_name)) from here:
--   "~T$FOLLOWS$" (BEFORE, its name sorts after every BEFORE trigger) notes
--     the row as the BEFORE triggers left it;
--   "$UPD$!T" (BEFORE, sorts before them) runs what the rows before noted,
--     once the server has stored and checked them;
--   T itself (AFTER) runs what the statement's last row noted.
-- A row that fails its checks fails the statement, and what it noted goes
-- with the statement's rollback (the notes are transaction-local settings,
-- one per trigger depth, so nested statements keep their own).
SET ROLE "SYS";

-- Notes the row for the AFTER trigger whose helper p_trigger of table
-- p_table fired: its body (the trigger function's namesake, which follows a
-- rename into the recycle bin) runs when the next row starts or the
-- statement ends.
CREATE OR REPLACE FUNCTION "SYS".plsql$after_row_note(p_table oid, p_trigger text, p_op text,
                                                      p_new text, p_old text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  key text := 'vz_plsql.after_rows_' || pg_catalog.pg_trigger_depth();
  noted text := pg_catalog.current_setting(key, true);
  body text;
  tbl text;
  unit text;
BEGIN
  SELECT pg_catalog.format('%I.%I', fn.nspname, p.proname), pg_catalog.format('%I.%I', tn.nspname, c.relname),
         pg_catalog.left(p.proname, -4)
    INTO body, tbl, unit
    FROM pg_catalog.pg_trigger g
    JOIN pg_catalog.pg_proc p ON p.oid = g.tgfoid
    JOIN pg_catalog.pg_namespace fn ON fn.oid = p.pronamespace
    JOIN pg_catalog.pg_class c ON c.oid = g.tgrelid
    JOIN pg_catalog.pg_namespace tn ON tn.oid = c.relnamespace
   WHERE g.tgrelid = p_table AND g.tgname = p_trigger;
  PERFORM pg_catalog.set_config(key,
    (coalesce(NULLIF(noted, ''), '[]')::jsonb
     || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_array(body, tbl, p_op, unit, p_new, p_old)))::text,
    true);
END $$;

-- Runs the bodies noted at this trigger depth, in the order noted.
CREATE OR REPLACE FUNCTION "SYS".plsql$after_rows() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  key text := 'vz_plsql.after_rows_' || pg_catalog.pg_trigger_depth();
  noted text := pg_catalog.current_setting(key, true);
  e jsonb;
BEGIN
  IF coalesce(noted, '') = '' THEN
    RETURN;
  END IF;
  PERFORM pg_catalog.set_config(key, '', true);
  FOR e IN SELECT x FROM pg_catalog.jsonb_array_elements(noted::jsonb) AS x LOOP
    EXECUTE pg_catalog.format('SELECT %s($1::%s, $2::%s, $3, $4)', e->>0, e->>1, e->>1)
      USING e->>4, e->>5, e->>2, e->>3;
  END LOOP;
END $$;

-- A trigger made again drops the helpers an earlier form of it had.
CREATE OR REPLACE FUNCTION "SYS".plsql$after_row_reset(p_dispatch text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  fn regprocedure := pg_catalog.to_regprocedure(p_dispatch);
  g record;
BEGIN
  IF fn IS NULL THEN
    RETURN;
  END IF;
  -- (a partitioned table's helpers take their partitions' copies along)
  FOR g IN SELECT t.tgname, t.tgrelid FROM pg_catalog.pg_trigger t
            WHERE t.tgfoid = fn AND (t.tgname LIKE '~%' OR t.tgname LIKE '$UPD$!%') AND t.tgparentid = 0 LOOP
    PERFORM "SYS".plsql$trigger_exec(pg_catalog.format('DROP TRIGGER %I ON %s', g.tgname, g.tgrelid::regclass));
  END LOOP;
END $$;

GRANT EXECUTE ON FUNCTION "SYS".plsql$after_row_note(oid, text, text, text, text),
  "SYS".plsql$after_rows(), "SYS".plsql$after_row_reset(text) TO PUBLIC;

RESET ROLE;
