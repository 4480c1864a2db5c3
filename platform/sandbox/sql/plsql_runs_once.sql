-- A block that may commit is called so that it may from the start: a
-- procedure the server calls inside a transaction block fails at its
-- COMMIT, and a block run a second time after that would repeat what no
-- rollback undoes (DBMS_OUTPUT lines, package variables, sequences,
-- autonomous work).
SET client_min_messages = warning;
RESET ROLE;

-- Whether the statement running now is inside a transaction block the
-- client opened; without the module, a transaction that started before
-- this statement is taken for one.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$in_transaction_block() RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_in_transaction_block');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$in_transaction_block() RETURNS boolean LANGUAGE sql VOLATILE AS $f$
      SELECT pg_catalog.transaction_timestamp() <> pg_catalog.statement_timestamp()
    $f$;
  END IF;
END $$;
-- The next top-level CALL of the named temporary procedure (a block that
-- may commit) may commit inside the client's transaction block, and leaves
-- the work it did after its last COMMIT uncommitted, as Oracle does;
-- without the module the block runs outside a transaction block (the
-- client commits its work first) and that work is committed with the call.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$keep_transaction_after(text) RETURNS void '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_keep_transaction_after');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$keep_transaction_after(text) RETURNS void LANGUAGE sql VOLATILE AS $f$
      SELECT NULL::void
    $f$;
  END IF;
  -- The block named so (the client names a block that may commit before it
  -- makes and checks it); '' for none.
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$block_named() RETURNS text '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_block_named');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$block_named() RETURNS text LANGUAGE sql VOLATILE AS $f$
      SELECT ''::text
    $f$;
  END IF;
END $$;
-- Whether a COMMIT of the procedure asking would end the transaction: it
-- runs non-atomic (called so that it may commit) and in no subtransaction.
-- Without the module, never.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$may_end_transaction() RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_may_end_transaction');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$may_end_transaction() RETURNS boolean LANGUAGE sql VOLATILE AS $f$
      SELECT false
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$may_end_transaction() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$may_end_transaction() TO PUBLIC;
ALTER FUNCTION "SYS".plsql$block_named() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$block_named() TO PUBLIC;
ALTER FUNCTION "SYS".plsql$keep_transaction_after(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$keep_transaction_after(text) TO PUBLIC;
ALTER FUNCTION "SYS".plsql$in_transaction_block() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$in_transaction_block() TO PUBLIC;

-- What a translated routine calls, read from its text: whether it commits
-- or rolls back itself (translated COMMIT and ROLLBACK first hold the open
-- cursors; a dynamic block written in it may, and so does DBMS_JOB.RUN), and the routines it names: quoted names followed by their
-- arguments (calls and CALLs, qualified or found in p_schema or pg_temp;
-- string literals left out, such as the CALL an autonomous unit hands to
-- its own session), and the units named to PLSQL$VALIDATE_CALL(ARRAY[name
-- parts]), found as that call finds them when it runs: the schema's own
-- unit, OWNER.UNIT, then synonyms. Reading the text runs nothing of the
-- routine, so no debugger breakpoint set in it can stop here.
CREATE OR REPLACE FUNCTION "SYS".plsql$calls_of(p_fn oid, p_schema text, OUT commits boolean, OUT callees oid[])
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  WITH src AS (
    SELECT p.prosrc AS text,
           regexp_replace(p.prosrc, '''([^'']|'''')*''', '''''', 'g') AS code
      FROM pg_proc p JOIN pg_language l ON l.oid = p.prolang
     WHERE p.oid = p_fn AND l.lanname = 'plpgsql'),
  lists AS (
    SELECT k.n, k.m[1] AS list
      FROM src, regexp_matches(src.text,
                               '"SYS"\."PLSQL\$VALIDATE_CALL"\(ARRAY\[((''([^'']|'''')*''(, *)?)+)\]\)', 'g')
             WITH ORDINALITY AS k(m, n)),
  calls AS (
    SELECT l.n, array_agg(replace(e.x[1], '''''', '''') ORDER BY e.o) AS parts
      FROM lists l, regexp_matches(l.list, '''((?:[^'']|'''')*)''', 'g') WITH ORDINALITY AS e(x, o)
     GROUP BY l.n),
  cand AS (
    SELECT c.n, 1 AS rank, p_schema AS owner, c.parts[1] AS name, c.parts FROM calls c
    UNION ALL SELECT c.n, 2, c.parts[1], c.parts[2], c.parts FROM calls c WHERE cardinality(c.parts) > 1
    UNION ALL SELECT c.n, 3, y.table_owner::text, y.table_name::text, c.parts
                FROM calls c JOIN "SYS".sandbox_synonyms y ON y.owner = p_schema AND y.synonym_name = c.parts[1]
    UNION ALL SELECT c.n, 4, y.table_owner::text, y.table_name::text, c.parts
                FROM calls c JOIN "SYS".sandbox_synonyms y ON y.owner = 'PUBLIC' AND y.synonym_name = c.parts[1]),
  unit AS (
    SELECT DISTINCT ON (c.n) c.n, c.owner, c.name, c.parts
      FROM cand c WHERE EXISTS (SELECT FROM "SYS".plsql_units u WHERE u.owner = c.owner AND u.name = c.name)
     ORDER BY c.n, c.rank),
  by_unit AS (
    SELECT r.oid
      FROM unit, "SYS".plsql_units u, pg_proc r
     WHERE u.owner = unit.owner AND u.name = unit.name AND r.oid = ANY (u.routines)
       AND (r.proname = u.name OR r.proname = u.name || '.' || unit.parts[cardinality(unit.parts)])),
  named AS (
    SELECT CASE WHEN c.m[2] = 'pg_temp' THEN 'pg_temp' ELSE replace(c.m[3], '""', '"') END AS schema,
           replace(c.m[4], '""', '"') AS name
      FROM src, regexp_matches(src.code, '(?:^|[^A-Za-z0-9_$".])((pg_temp|"((?:[^"]|"")+)")\.)?"((?:[^"]|"")+)" *\(', 'g')
             AS c(m)),
  by_name AS (
    SELECT r.oid
      FROM named k
      JOIN pg_namespace n ON n.oid = CASE WHEN k.schema = 'pg_temp' THEN pg_my_temp_schema() END
                          OR n.nspname = k.schema
                          OR (k.schema IS NULL AND (n.nspname = p_schema OR n.oid = pg_my_temp_schema()))
      JOIN pg_proc r ON r.pronamespace = n.oid AND r.proname = k.name
     WHERE n.nspname <> 'SYS')
  SELECT coalesce((SELECT src.code ~ ('"SYS"\.plsql\$hold_cursors\(\); *(COMMIT|ROLLBACK) *;|"SYS"\.plsql\$call_block\('
                                       '|"SYS"\."DBMS_JOB\.RUN"\(')
                     FROM src), false),
         (SELECT coalesce(array_agg(DISTINCT x.oid), '{}')
            FROM (SELECT oid FROM by_unit UNION SELECT oid FROM by_name) x)
$$;
ALTER FUNCTION "SYS".plsql$calls_of(oid, text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$calls_of(oid, text) TO PUBLIC;

-- Whether running a routine may reach a COMMIT or ROLLBACK: its own or one
-- of a routine it calls, however deep. An autonomous unit hands its body to
-- a session of its own by name, so its COMMIT is not followed here, as it
-- ends no transaction of the caller's.
CREATE OR REPLACE FUNCTION "SYS".plsql$may_commit(p_fn oid, p_schema text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  seen oid[] := ARRAY[p_fn];
  todo oid[] := ARRAY[p_fn];
  f oid;
  c record;
  next oid[];
BEGIN
  WHILE pg_catalog.cardinality(todo) > 0 LOOP
    f := todo[1];
    todo := todo[2:];
    c := "SYS".plsql$calls_of(f, p_schema);
    IF c.commits THEN
      RETURN true;
    END IF;
    next := ARRAY(SELECT DISTINCT x FROM pg_catalog.unnest(c.callees) x WHERE x <> ALL (seen));
    todo := todo || next;
    seen := seen || next;
  END LOOP;
  RETURN false;
END $$;
ALTER FUNCTION "SYS".plsql$may_commit(oid, text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$may_commit(oid, text) TO PUBLIC;

-- Called by PLSQL$CHECK_BLOCK once the block compiled: a block the client
-- runs inside its transaction block that may commit fails here, before it
-- ran anything, with the server's SQLSTATE for a COMMIT refused there,
-- unless the client named it to run so that it may; the client then names
-- it and runs it again. A block run by another routine (EXECUTE IMMEDIATE)
-- is left to run: the call it is in decides.
CREATE OR REPLACE FUNCTION "SYS".plsql$call_outside_if_commits(p_block regprocedure, p_nested boolean)
RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  IF NOT p_nested AND "SYS".plsql$in_transaction_block()
     AND (SELECT p.proname FROM pg_catalog.pg_proc p WHERE p.oid = p_block) IS DISTINCT FROM "SYS".plsql$block_named()
     AND "SYS".plsql$may_commit(p_block, pg_catalog.current_schema()) THEN
    RAISE EXCEPTION 'the block may commit: it is called so that it may' USING ERRCODE = '2D000';
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$call_outside_if_commits(regprocedure, boolean) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$call_outside_if_commits(regprocedure, boolean) TO PUBLIC;

-- Whether a call of the unit named (the quoted, qualified name a guarded
-- call gives its routine) may reach a COMMIT or ROLLBACK: such a call runs
-- outside its guard, as the server commits in no subtransaction. Any
-- routine of that name counts.
CREATE OR REPLACE FUNCTION "SYS".plsql$may_commit_unit_now(p_name text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  parts text[] := pg_catalog.parse_ident(p_name);
  found boolean;
BEGIN
  -- A block's temporary procedure names the units of the current schema.
  SELECT coalesce(bool_or("SYS".plsql$may_commit(p.oid, CASE WHEN n.oid = pg_catalog.pg_my_temp_schema()
                                                             THEN pg_catalog.current_schema() ELSE n.nspname END)),
                  false) INTO found
    FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
   WHERE p.proname = parts[pg_catalog.cardinality(parts)]
     AND CASE WHEN pg_catalog.cardinality(parts) = 1 THEN n.nspname = ANY (pg_catalog.current_schemas(false))
                                                       OR n.oid = pg_catalog.pg_my_temp_schema()
              WHEN parts[1] = 'pg_temp' THEN n.oid = pg_catalog.pg_my_temp_schema()
              ELSE n.nspname = parts[1] END;
  RETURN found;
END $$;
ALTER FUNCTION "SYS".plsql$may_commit_unit_now(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$may_commit_unit_now(text) TO PUBLIC;

-- A CALL known only at run time (a dynamic block, a job's WHAT), with its
-- $1, $2 ... given as texts of the types named: it may commit where its
-- caller may, as a static CALL would (PL/pgSQL's EXECUTE runs it so that
-- it cannot). The output row's texts come back in `vals`. Without the
-- module the values stand in the statement as literals, and it runs as
-- EXECUTE runs it.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE PROCEDURE "SYS".plsql$call(statement text, INOUT vals text[], types text[]) '
                   'LANGUAGE c AS %L, %L', lib, 'ora_nonatomic_call');
    EXECUTE format('CREATE OR REPLACE PROCEDURE "SYS".plsql$call_block(statement text, INOUT vals text[], types text[]) '
                   'LANGUAGE c AS %L, %L', lib, 'ora_nonatomic_call');
    -- Whether a unit may commit, remembered in the session until a routine
    -- changes (without the module every call reads it anew).
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$may_commit_unit(p_name text) RETURNS boolean '
                   'LANGUAGE c STRICT VOLATILE AS %L, %L', lib, 'ora_may_commit_unit');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$may_commit_unit(p_name text) RETURNS boolean LANGUAGE sql STABLE AS $f2$
      SELECT "SYS".plsql$may_commit_unit_now(p_name)
    $f2$;
    CREATE OR REPLACE PROCEDURE "SYS".plsql$call(statement text, INOUT vals text[], types text[])
    LANGUAGE plpgsql AS $f$
    DECLARE
      stmt text := statement;
      r record;
    BEGIN
      FOR k IN REVERSE coalesce(pg_catalog.cardinality(types), 0) .. 1 LOOP
        stmt := pg_catalog.replace(stmt, '$' || k, pg_catalog.quote_nullable(vals[k]) || '::' || types[k]);
      END LOOP;
      IF coalesce(pg_catalog.cardinality(types), 0) = 0 THEN
        EXECUTE stmt;
      ELSE
        EXECUTE stmt INTO r;
        vals := ARRAY(SELECT e.value FROM pg_catalog.json_each_text(pg_catalog.row_to_json(r)) e);
      END IF;
    END $f$;
  END IF;
END $$;
-- The same for a block written as such in a unit: the unit may commit.
DO $$
BEGIN
  IF to_regprocedure('"SYS".plsql$call_block(text, text[], text[])') IS NULL THEN
    CREATE PROCEDURE "SYS".plsql$call_block(statement text, INOUT vals text[], types text[])
    LANGUAGE plpgsql AS $f$ BEGIN CALL "SYS".plsql$call(statement, vals, types); END $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$may_commit_unit(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$may_commit_unit(text) TO PUBLIC;
ALTER PROCEDURE "SYS".plsql$call(text, text[], text[]) OWNER TO "SYS";
ALTER PROCEDURE "SYS".plsql$call_block(text, text[], text[]) OWNER TO "SYS";
GRANT EXECUTE ON PROCEDURE "SYS".plsql$call(text, text[], text[]), "SYS".plsql$call_block(text, text[], text[])
  TO PUBLIC;
-- A transaction that has only read ends with the client's statement, so
-- the session holds no locks between statements (Oracle's readers hold
-- none): the mark comes after a block's own set-up, and the end (0 ended,
-- 1 written since the mark, 2 kept) is the statement's last step; whether
-- it holds rows written (what closing the session would lose) is asked
-- apart. Without the module, the transaction is always kept, and any
-- transaction id counts as written.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$reading_mark() RETURNS void '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_reading_mark');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$end_reading() RETURNS int4 '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_end_reading');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$holds_written() RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_holds_written');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$reading_mark() RETURNS void LANGUAGE sql VOLATILE AS $f$
      SELECT NULL::void
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$end_reading() RETURNS int4 LANGUAGE sql VOLATILE AS $f$
      SELECT 2
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$holds_written() RETURNS boolean LANGUAGE sql VOLATILE AS $f$
      SELECT pg_catalog.pg_current_xact_id_if_assigned() IS NOT NULL
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$reading_mark() OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$end_reading() OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$holds_written() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$reading_mark(), "SYS".plsql$end_reading(), "SYS".plsql$holds_written()
  TO PUBLIC;
-- A block that may commit and fails before its first COMMIT undoes its own
-- work alone: its procedures begin a savepoint of their own as they start
-- (a declaration's default), and it ends right before their COMMIT or
-- ROLLBACK (statement_guard.c). Without the module, neither does anything.
DO $$
DECLARE
  lib text := coalesce(current_setting('sandbox.translate_lib', true), '');
BEGIN
  IF lib <> '' THEN
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$statement_begins() RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_statement_begins');
    EXECUTE format('CREATE OR REPLACE FUNCTION "SYS".plsql$statement_ends() RETURNS boolean '
                   'LANGUAGE c VOLATILE AS %L, %L', lib, 'ora_statement_ends');
  ELSE
    CREATE OR REPLACE FUNCTION "SYS".plsql$statement_begins() RETURNS boolean LANGUAGE sql VOLATILE AS $f$
      SELECT false
    $f$;
    CREATE OR REPLACE FUNCTION "SYS".plsql$statement_ends() RETURNS boolean LANGUAGE sql VOLATILE AS $f$
      SELECT true
    $f$;
  END IF;
END $$;
ALTER FUNCTION "SYS".plsql$statement_begins() OWNER TO "SYS";
ALTER FUNCTION "SYS".plsql$statement_ends() OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$statement_begins(), "SYS".plsql$statement_ends() TO PUBLIC;
