-- CURSOR(subquery) in a select list (cursor_expressions.cpp): the subquery's
-- server text in pieces, and between them the outer row's values as typed
-- literals (quote_nullable(v) || '::' || pg_typeof(v)). The cursor is the
-- caller's, read like one a function returning SYS_REFCURSOR opened; the
-- subquery's names resolve as the caller's statement resolves them.
SET client_min_messages = warning;
RESET ROLE;
SET search_path = pg_catalog, public;

CREATE OR REPLACE FUNCTION "SYS".ora_cursor_expr(p_pieces text[], p_values text[]) RETURNS refcursor
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  q text := p_pieces[1];
  c refcursor;
BEGIN
  FOR i IN 1 .. coalesce(pg_catalog.array_length(p_values, 1), 0) LOOP
    q := q || p_values[i] || p_pieces[i + 1];
  END LOOP;
  OPEN c FOR EXECUTE q;
  RETURN c;
END $$;

ALTER FUNCTION "SYS".ora_cursor_expr(text[], text[]) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION "SYS".ora_cursor_expr(text[], text[]) TO PUBLIC;
