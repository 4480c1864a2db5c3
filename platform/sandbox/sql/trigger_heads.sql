-- A trigger's head as PL/SQL reads it: token by token, so that a comment, a
-- literal or a quoted name never passes for one of its words (WHEN (x =
-- 'BEGIN'), "ON", -- before ...). The catalog reads a trigger's source once
-- through this; the text it hands back is the source's own.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SET ROLE "SYS";

-- From the source (CREATE [OR REPLACE] TRIGGER name ... or TRIGGER name ...):
--   head         the text up to the end of the head's last clause;
--   body         what follows it, from its first character that is no blank
--                (the block, or for a trigger kept with errors what stands
--                there);
--   timing       BEFORE, AFTER, INSTEAD OF, or FOR (a compound trigger);
--   events       INSERT, UPDATE, DELETE joined by OR, in that order;
--   each_row     FOR EACH ROW is written;
--   table_owner  the table's owner when written (NULL: the unit's schema);
--   table_name   a quoted name keeps its case, others are upper case;
--   description  from the trigger's name to the end of the clause before
--                WHEN (or before the block), and a line end;
--   when_clause  inside WHEN's parentheses, as written;
--   new_name, old_name  the REFERENCING names as written;
--   disabled     DISABLE is written (the last of ENABLE and DISABLE);
--   orderings    FOLLOWS and PRECEDES: [{"type", "owner", "name"}], owner
--                null when not written.
-- All are NULL when no timing, no ON or no table is found.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_head(p_source text, OUT head text, OUT body text, OUT timing text,
    OUT events text, OUT each_row boolean, OUT table_owner text, OUT table_name text, OUT description text,
    OUT when_clause text, OUT new_name text, OUT old_name text, OUT disabled boolean, OUT orderings jsonb)
LANGUAGE plpgsql IMMUTABLE STRICT COST 1000 SET search_path = pg_catalog AS $$
DECLARE
  -- blanks, comments, q'[...]' and plain literals, quoted names, words,
  -- numbers, any other character
  token_re constant text := '(\s+|--[^\n]*|/\*(?:[^*]|\*+[^*/])*\*+/'
    || '|[nN]?[qQ]''(?:\[(?:[^]]|\](?!''))*\]|\((?:[^)]|\)(?!''))*\)|\{(?:[^}]|\}(?!''))*\}|<(?:[^>]|>(?!''))*>)'''
    || '|[nN]?''(?:[^'']|'''')*''|"[^"]*"|[[:alpha:]][[:alnum:]_$#]*|[0-9]+(?:\.[0-9]+)?|.)';
  total constant int := length(p_source);
  w text[];      -- the significant tokens (no blanks, no comments)
  uw text[];     -- the same, words in upper case
  at int[];      -- where each starts in the source
  tok text;
  pos int;
  cut int := 0;
  n int;
  i int;
  k int;
  depth int;
  name_at int;
  head_end int;  -- the character after the head's last token
  desc_end int;
  ins boolean;
  upd boolean;
  del boolean;
  which text;
  ref_owner text;
BEGIN
  -- The head ends where its block begins: the text is read up to the next
  -- BEGIN, DECLARE or COMPOUND, and further when that word stood in a
  -- literal, a quoted name or a comment of the head (a cut one leaves a
  -- lone quote or /* behind), or the head has not ended by then.
  <<reading>>
  LOOP
    cut := CASE WHEN cut >= total THEN 0 ELSE regexp_instr(p_source, '\m(BEGIN|DECLARE|COMPOUND)\M', cut + 1, 1, 1, 'i') - 1 END;
    IF cut <= 0 THEN
      cut := total;
    END IF;
    w := '{}';
    uw := '{}';
    at := '{}';
    pos := 1;
    FOR tok IN SELECT m[1] FROM regexp_matches(left(p_source, cut), token_re, 'g') AS m LOOP
      IF tok !~ '^(\s|--|/\*)' THEN
        w := w || tok;
        uw := uw || CASE WHEN tok ~ '^[[:alpha:]]' THEN upper(tok) ELSE tok END;
        at := at || pos;
      END IF;
      pos := pos + length(tok);
    END LOOP;
    n := cardinality(w);
    timing := NULL;
    table_owner := NULL;
    table_name := NULL;
    when_clause := NULL;
    new_name := NULL;
    old_name := NULL;
    desc_end := NULL;
    ins := false;
    upd := false;
    del := false;
    i := 1;
    IF uw[i] = 'CREATE' THEN
      i := i + 1;
      IF uw[i] = 'OR' AND uw[i + 1] = 'REPLACE' THEN
        i := i + 2;
      END IF;
    END IF;
    IF uw[i] IN ('EDITIONABLE', 'NONEDITIONABLE') THEN
      i := i + 1;
    END IF;
    IF uw[i] IS DISTINCT FROM 'TRIGGER' OR i + 1 > n THEN
      CONTINUE reading WHEN cut < total;
      RETURN;
    END IF;
    i := i + 1;
    name_at := at[i];
    i := i + 1;
    IF w[i] = '.' THEN
      i := i + 2;
    END IF;
    IF uw[i] IN ('BEFORE', 'AFTER', 'FOR') THEN
      timing := uw[i];
      i := i + 1;
    ELSIF uw[i] = 'INSTEAD' AND uw[i + 1] = 'OF' THEN
      timing := 'INSTEAD OF';
      i := i + 2;
    ELSE
      CONTINUE reading WHEN cut < total;
      RETURN;
    END IF;
    -- The events (and an UPDATE's columns) run to ON.
    WHILE i <= n AND uw[i] IS DISTINCT FROM 'ON' LOOP
      ins := ins OR uw[i] = 'INSERT';
      upd := upd OR uw[i] = 'UPDATE';
      del := del OR uw[i] = 'DELETE';
      i := i + 1;
    END LOOP;
    i := i + 1;
    -- ON NESTED TABLE column OF view
    IF uw[i] = 'NESTED' AND uw[i + 1] = 'TABLE' AND uw[i + 3] = 'OF' THEN
      i := i + 4;
    END IF;
    IF i > n OR w[i] !~ '^([[:alpha:]]|"[^"]*"$)' THEN
      CONTINUE reading WHEN cut < total;
      RETURN;
    END IF;
    table_name := CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END;
    IF w[i + 1] = '.' AND w[i + 2] ~ '^([[:alpha:]]|"[^"]*"$)' THEN
      table_owner := table_name;
      i := i + 2;
      table_name := CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END;
    END IF;
    i := i + 1;
    each_row := false;
    disabled := false;
    orderings := '[]';
    head_end := at[i - 1] + length(w[i - 1]);
    LOOP
      IF uw[i] = 'REFERENCING' THEN
        i := i + 1;
        WHILE uw[i] IN ('NEW', 'OLD', 'PARENT') AND i + 1 <= n LOOP
          which := uw[i];
          i := i + 1;
          IF uw[i] = 'AS' THEN
            i := i + 1;
          END IF;
          IF which = 'NEW' THEN
            new_name := w[i];
          ELSIF which = 'OLD' THEN
            old_name := w[i];
          END IF;
          i := i + 1;
        END LOOP;
      ELSIF uw[i] = 'FOR' AND uw[i + 1] = 'EACH' AND uw[i + 2] = 'ROW' THEN
        each_row := true;
        i := i + 3;
      ELSIF uw[i] IN ('FOLLOWS', 'PRECEDES') THEN
        which := uw[i];
        LOOP
          i := i + 1;
          EXIT WHEN i > n OR w[i] !~ '^([[:alpha:]]|")';
          ref_owner := NULL;
          IF w[i + 1] = '.' AND w[i + 2] ~ '^([[:alpha:]]|")' THEN
            ref_owner := CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END;
            i := i + 2;
          END IF;
          orderings := orderings || jsonb_build_array(jsonb_build_object(
            'type', which, 'owner', ref_owner,
            'name', CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END));
          i := i + 1;
          EXIT WHEN w[i] IS DISTINCT FROM ',';
        END LOOP;
      ELSIF uw[i] IN ('ENABLE', 'DISABLE') THEN
        disabled := uw[i] = 'DISABLE';
        i := i + 1;
      ELSIF uw[i] = 'WHEN' AND w[i + 1] = '(' THEN
        desc_end := head_end;
        -- The condition runs to its closing parenthesis; literals and
        -- quoted names are tokens of their own.
        depth := 0;
        k := i + 1;
        LOOP
          IF w[k] = '(' THEN
            depth := depth + 1;
          ELSIF w[k] = ')' THEN
            depth := depth - 1;
          END IF;
          EXIT WHEN depth = 0 OR k >= n;
          k := k + 1;
        END LOOP;
        IF depth = 0 THEN
          when_clause := substr(p_source, at[i + 1] + 1, at[k] - at[i + 1] - 1);
        ELSE
          when_clause := substr(p_source, at[i + 1] + 1);
        END IF;
        i := k + 1;
      ELSE
        EXIT;
      END IF;
      head_end := at[i - 1] + length(w[i - 1]);
    END LOOP;
    EXIT reading WHEN cut >= total;
    -- Read on when the head did not end in the text read, or what was read
    -- of it holds a cut literal, quoted name or comment.
    CONTINUE reading WHEN i > n;
    FOR k IN 1 .. i LOOP
      CONTINUE reading WHEN w[k] IN ('''', '"') OR (w[k] = '/' AND w[k + 1] = '*');
    END LOOP;
    EXIT reading;
  END LOOP;
  events := concat_ws(' OR ', CASE WHEN ins THEN 'INSERT' END, CASE WHEN upd THEN 'UPDATE' END,
                      CASE WHEN del THEN 'DELETE' END);
  head := left(p_source, head_end - 1);
  body := ltrim(substr(p_source, head_end), E' \t\r\n');
  description := rtrim(substr(p_source, name_at, coalesce(desc_end, head_end) - name_at), E' \t\r\n') || E'\n';
END $$;
ALTER FUNCTION "SYS".plsql$trigger_head(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_head(text) TO PUBLIC;

-- The source with its head's table named as the table p_rel the trigger is
-- on now. A trigger follows its table through ALTER TABLE ... RENAME TO and
-- FLASHBACK TABLE ... RENAME TO, as in Oracle, while its kept source names
-- the table as it was written; compiled again from that text it would look
-- for a table that is gone. The kept source stays as it was written.
CREATE OR REPLACE FUNCTION "SYS".plsql$trigger_source_on(p_source text, p_rel oid) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  token_re constant text := '(\s+|--[^\n]*|/\*(?:[^*]|\*+[^*/])*\*+/'
    || '|[nN]?[qQ]''(?:\[(?:[^]]|\](?!''))*\]|\((?:[^)]|\)(?!''))*\)|\{(?:[^}]|\}(?!''))*\}|<(?:[^>]|>(?!''))*>)'''
    || '|[nN]?''(?:[^'']|'''')*''|"[^"]*"|[[:alpha:]][[:alnum:]_$#]*|[0-9]+(?:\.[0-9]+)?|.)';
  rel_name text;
  head_table text;
  head_len int;
  tok text;
  pos int := 1;
  w text[] := '{}';
  at int[] := '{}';
  i int;
BEGIN
  SELECT c.relname INTO rel_name FROM pg_class c WHERE c.oid = p_rel;
  SELECT h.table_name, length(h.head) INTO head_table, head_len FROM "SYS".plsql$trigger_head(p_source) h;
  IF rel_name IS NULL OR head_table IS NULL OR head_table = rel_name THEN
    RETURN p_source;
  END IF;
  FOR tok IN SELECT m[1] FROM regexp_matches(left(p_source, head_len), token_re, 'g') AS m LOOP
    IF tok !~ '^(\s|--|/\*)' THEN
      w := w || tok;
      at := at || pos;
    END IF;
    pos := pos + length(tok);
  END LOOP;
  -- ON [NESTED TABLE c OF] [owner.]table: the head's first ON (a trigger
  -- or an UPDATE OF column named so is quoted).
  i := array_position(ARRAY(SELECT upper(x) FROM unnest(w) x), 'ON');
  IF i IS NULL THEN
    RETURN p_source;
  END IF;
  i := i + 1;
  IF upper(w[i]) = 'NESTED' AND upper(w[i + 1]) = 'TABLE' AND upper(w[i + 3]) = 'OF' THEN
    i := i + 4;
  END IF;
  IF w[i + 1] = '.' THEN
    i := i + 2;
  END IF;
  IF i > cardinality(w) OR w[i] !~ '^([[:alpha:]]|")' THEN
    RETURN p_source;
  END IF;
  RETURN left(p_source, at[i] - 1) || '"' || replace(rel_name, '"', '""') || '"' || substr(p_source, at[i] + length(w[i]));
END $$;
ALTER FUNCTION "SYS".plsql$trigger_source_on(text, oid) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_source_on(text, oid) TO PUBLIC;

RESET ROLE;
RESET search_path;
