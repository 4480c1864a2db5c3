-- Nested tables with holes (DELETE(n)) handed on whole.
SET ROLE "SYS";

-- The collection SQL sees (TABLE(v), CARDINALITY(v), a value stored): the
-- elements in index order, the deleted ones left out, as Oracle's SQL
-- collections have no holes.
CREATE OR REPLACE FUNCTION "SYS"."plsql$compact"(arr anyarray, holes integer[]) RETURNS anyarray
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN holes IS NULL OR arr IS NULL THEN arr
              ELSE ARRAY(SELECT arr[g] FROM generate_series(1, cardinality(arr)) g
                          WHERE NOT g = ANY(holes) ORDER BY g) END
$$;

GRANT EXECUTE ON FUNCTION "SYS"."plsql$compact"(anyarray, integer[]) TO PUBLIC;
RESET ROLE;
