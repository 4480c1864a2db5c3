-- Nested tables and VARRAYs as Oracle has them: a declared collection is
-- atomically NULL until something is assigned to it, and DELETE(n) of a
-- nested table leaves a hole that keeps its place. The elements live in a
-- server array; a nested table variable keeps the indexes deleted from it
-- beside it (integer[], NULL when there are none), so its internal size is
-- still the array's length, which EXTEND and TRIM count from as Oracle's do.
SET ROLE "SYS";

-- The functions that only raise take no arguments, so they are VOLATILE: the
-- planner evaluates a STABLE call with constant arguments while it estimates
-- a WHERE clause's selectivity, and the generic plan a statement gets after
-- its fifth run would then raise the error of an arm never taken.

-- A method other than EXISTS on an atomically NULL collection.
CREATE OR REPLACE FUNCTION "SYS"."plsql$null_collection"() RETURNS integer
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P0001';
END $$;

-- The array an element is read from, when it is NULL: the server would read
-- no subscript of it and give NULL.
CREATE OR REPLACE FUNCTION "SYS"."plsql$not_null"(arr anyarray) RETURNS anyarray
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P0001';
END $$;

-- The subscript of an element read from a nested table with holes: a
-- deleted one is NO_DATA_FOUND, as in an index-by table.
CREATE OR REPLACE FUNCTION "SYS".plsql$deleted_element() RETURNS integer
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01403: no data found' USING ERRCODE = 'P0002';
END $$;

-- (With the server module, its C function: collection_subscripts.c.)
DO $do$
BEGIN
  IF current_setting('sandbox.translate_lib', true) IS NOT DISTINCT FROM ''
     OR to_regprocedure('"SYS"."plsql$at_nt"(anyarray, numeric, integer[])') IS NULL THEN
    CREATE OR REPLACE FUNCTION "SYS"."plsql$at_nt"(arr anyarray, i numeric, holes integer[]) RETURNS integer
    LANGUAGE sql STABLE AS $$
      SELECT CASE WHEN round(i) BETWEEN 1 AND cardinality(arr)
                  THEN CASE WHEN holes IS NULL OR NOT round(i)::integer = ANY(holes) THEN round(i)::integer
                            ELSE "SYS".plsql$deleted_element() END
                  ELSE "SYS".plsql$subscript_error(arr IS NULL, i) END
    $$;
  END IF;
END $do$;

-- A nested table with holes handed on whole to a routine (or back from
-- one) or a record field: the holes cannot go along, and closing them up
-- would renumber the elements, so it is refused. (SQL sees the elements
-- left: plsql$compact.)
CREATE OR REPLACE FUNCTION "SYS".plsql$sparse_whole() RETURNS integer
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  RAISE EXCEPTION 'PLS-00999: implementation restriction (may be temporary) a nested table with deleted elements used as a whole'
    USING ERRCODE = 'P0001';
END $$;

CREATE OR REPLACE FUNCTION "SYS"."plsql$dense"(arr anyarray, holes integer[]) RETURNS anyarray
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN holes IS NULL OR arr IS NULL THEN arr
              ELSE arr[1:"SYS".plsql$sparse_whole()] END
$$;

-- The existing index after (forward) or before i, NULL when there is none.
CREATE OR REPLACE FUNCTION "SYS".plsql$nt_neighbour(size integer, holes integer[], i numeric, forward boolean)
RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN forward
    THEN (SELECT min(g) FROM generate_series(greatest(floor(i)::bigint + 1, 1)::integer, size) g
           WHERE NOT coalesce(g = ANY(holes), false))
    ELSE (SELECT max(g) FROM generate_series(1, least(ceil(i)::bigint - 1, size)::integer) g
           WHERE NOT coalesce(g = ANY(holes), false))
  END
$$;

-- DELETE(m, n): the holes after deleting the existing indexes m..n (none
-- when m > n).
CREATE OR REPLACE FUNCTION "SYS".plsql$nt_delete(size integer, holes integer[], m numeric, n numeric)
RETURNS integer[] LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN m IS NULL OR n IS NULL OR m > n THEN holes ELSE
    (SELECT array_agg(DISTINCT h ORDER BY h) FROM (
       SELECT unnest(coalesce(holes, '{}')) h
       UNION ALL
       SELECT g FROM generate_series(greatest(ceil(m), 1)::integer, least(floor(n), size)::integer) g) d)
  END
$$;

-- The holes left once the collection is cut to `size` elements.
CREATE OR REPLACE FUNCTION "SYS".plsql$nt_trimmed(holes integer[], size integer) RETURNS integer[]
LANGUAGE sql STABLE AS $$
  SELECT nullif(ARRAY(SELECT h FROM unnest(holes) h WHERE h <= size), '{}')
$$;

-- EXTEND(n) (grow; a VARRAY's limit given) and TRIM(n) of a collection of
-- `size` elements, checked: the number of elements to add, or the size left.
CREATE OR REPLACE FUNCTION "SYS".plsql$resize(size integer, n numeric, size_limit integer, grow boolean)
RETURNS integer LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF size IS NULL THEN
    RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P0001';
  ELSIF n IS NULL OR n < 0 THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'P0001';
  ELSIF grow AND size_limit IS NOT NULL AND size + n > size_limit THEN
    RAISE EXCEPTION 'ORA-06532: Subscript outside of limit' USING ERRCODE = 'P0001';
  ELSIF NOT grow AND n > size THEN
    RAISE EXCEPTION 'ORA-06533: Subscript beyond count' USING ERRCODE = 'P0001';
  END IF;
  RETURN CASE WHEN grow THEN n::integer ELSE size - n::integer END;
END $$;

-- FORALL ... SAVE EXCEPTIONS: the error it ends with when iterations failed.
CREATE OR REPLACE FUNCTION "SYS".plsql$bulk_errors(failed integer[]) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  IF cardinality(failed) > 0 THEN
    RAISE EXCEPTION 'ORA-24381: error(s) in array DML' USING ERRCODE = 'P0001';
  END IF;
END $$;

-- SQL%BULK_ROWCOUNT(i): the rows the iteration for index i touched.
CREATE OR REPLACE FUNCTION "SYS".plsql$bulk_rowcount(keys integer[], counts integer[], i numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce(counts[array_position(keys, round(i)::integer)],
                  "SYS".plsql$subscript_error(false, CASE WHEN i IS NULL THEN NULL ELSE 0 END))
$$;

GRANT EXECUTE ON FUNCTION "SYS"."plsql$null_collection"(), "SYS"."plsql$not_null"(anyarray), "SYS".plsql$deleted_element(),
  "SYS"."plsql$at_nt"(anyarray, numeric, integer[]), "SYS".plsql$sparse_whole(),
  "SYS"."plsql$dense"(anyarray, integer[]), "SYS".plsql$nt_neighbour(integer, integer[], numeric, boolean),
  "SYS".plsql$nt_delete(integer, integer[], numeric, numeric), "SYS".plsql$nt_trimmed(integer[], integer),
  "SYS".plsql$resize(integer, numeric, integer, boolean),
  "SYS".plsql$bulk_errors(integer[]), "SYS".plsql$bulk_rowcount(integer[], integer[], numeric) TO PUBLIC;
RESET ROLE;
