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
  w text[];      -- the significant tokens (no blanks, no comments)
  uw text[];     -- the same, words in upper case
  at int[];      -- where each starts in the source
  n int;
  i int := 1;
  k int;
  depth int;
  name_at int;
  head_end int;  -- the character after the head's last token
  desc_end int;
  ins boolean := false;
  upd boolean := false;
  del boolean := false;
  which text;
  ref_owner text;
BEGIN
  SELECT array_agg(q.t ORDER BY q.n), array_agg(CASE WHEN q.t ~ '^[[:alpha:]]' THEN upper(q.t) ELSE q.t END ORDER BY q.n),
         array_agg(q.s ORDER BY q.n)
    INTO w, uw, at
    FROM (SELECT x.m[1] AS t, x.n, (sum(length(x.m[1])) OVER (ORDER BY x.n) - length(x.m[1]) + 1)::int AS s
            FROM regexp_matches(p_source,
                   -- blanks, comments, q'[...]' and plain literals, quoted
                   -- names, words, numbers, any other character
                   '(\s+|--[^\n]*|/\*(?:[^*]|\*+[^*/])*\*+/'
                   || '|[nN]?[qQ]''(?:\[(?:[^]]|\](?!''))*\]|\((?:[^)]|\)(?!''))*\)|\{(?:[^}]|\}(?!''))*\}|<(?:[^>]|>(?!''))*>)'''
                   || '|[nN]?''(?:[^'']|'''')*''|"[^"]*"|[[:alpha:]][[:alnum:]_$#]*|[0-9]+(?:\.[0-9]+)?|.)', 'g')
                 WITH ORDINALITY AS x(m, n)) q
   WHERE q.t !~ '^(\s|--|/\*)';
  n := coalesce(cardinality(w), 0);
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
  IF i > n OR w[i] !~ '^([[:alpha:]]|")' THEN
    RETURN;
  END IF;
  table_name := CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END;
  IF w[i + 1] = '.' AND w[i + 2] ~ '^([[:alpha:]]|")' THEN
    table_owner := table_name;
    i := i + 2;
    table_name := CASE WHEN w[i] LIKE '"%' THEN replace(btrim(w[i], '"'), '""', '"') ELSE uw[i] END;
  END IF;
  i := i + 1;
  events := concat_ws(' OR ', CASE WHEN ins THEN 'INSERT' END, CASE WHEN upd THEN 'UPDATE' END,
                      CASE WHEN del THEN 'DELETE' END);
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
  head := left(p_source, head_end - 1);
  body := ltrim(substr(p_source, head_end), E' \t\r\n');
  description := rtrim(substr(p_source, name_at, coalesce(desc_end, head_end) - name_at), E' \t\r\n') || E'\n';
END $$;
ALTER FUNCTION "SYS".plsql$trigger_head(text) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".plsql$trigger_head(text) TO PUBLIC;

RESET ROLE;
RESET search_path;
