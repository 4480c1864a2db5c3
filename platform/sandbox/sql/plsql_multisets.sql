-- Nested tables as multisets: the MULTISET operators, SET, CARDINALITY,
-- IS [NOT] A SET, IS [NOT] EMPTY, MEMBER OF, SUBMULTISET OF and the
-- comparison of two nested tables, which Oracle makes regardless of order.
-- Elements are told apart as DISTINCT does (two NULL elements are alike);
-- a NULL operand gives NULL. The results keep the first operand's order,
-- then the second's, which callers must not rely on beyond that.
SET ROLE "SYS";

-- Each element of `a` with its position and its occurrence number among
-- the elements alike before it (1 for the first).
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_occurrences"(a anyarray)
RETURNS TABLE (pos integer, occurrence bigint) LANGUAGE sql IMMUTABLE AS $$
  SELECT i, row_number() OVER (PARTITION BY a[i] ORDER BY i)
    FROM generate_subscripts(a, 1) i
$$;

-- How often x is in a.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_count"(a anycompatiblearray, x anycompatible) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT count(*) FROM generate_subscripts(a, 1) i WHERE a[i] IS NOT DISTINCT FROM x
$$;

-- SET(a): the elements without repeats, each where it first stood.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_set"(a anyarray) RETURNS anyarray
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL THEN NULL ELSE
    ARRAY(SELECT a[o.pos] FROM "SYS"."ora$ms_occurrences"(a) o WHERE o.occurrence = 1 ORDER BY o.pos) END
$$;

-- a MULTISET UNION [ALL | DISTINCT] b
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_union"(a anycompatiblearray, b anycompatiblearray, distinct_only boolean) RETURNS anycompatiblearray
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL
              WHEN distinct_only THEN "SYS"."ora$ms_set"(a || b)
              ELSE a || b END
$$;

-- a MULTISET INTERSECT [ALL | DISTINCT] b: an element m times in a and n
-- times in b is least(m, n) times in the result (once with DISTINCT).
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_intersect"(a anycompatiblearray, b anycompatiblearray, distinct_only boolean) RETURNS anycompatiblearray
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE
    ARRAY(SELECT a[o.pos] FROM "SYS"."ora$ms_occurrences"(a) o
           WHERE o.occurrence <= CASE WHEN distinct_only THEN least("SYS"."ora$ms_count"(b, a[o.pos]), 1)
                                      ELSE "SYS"."ora$ms_count"(b, a[o.pos]) END
           ORDER BY o.pos) END
$$;

-- a MULTISET EXCEPT [ALL | DISTINCT] b: an element m times in a and n
-- times in b is m - n times in the result; with DISTINCT, once when b
-- lacks it.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_except"(a anycompatiblearray, b anycompatiblearray, distinct_only boolean) RETURNS anycompatiblearray
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE
    ARRAY(SELECT a[o.pos] FROM "SYS"."ora$ms_occurrences"(a) o
           WHERE CASE WHEN distinct_only THEN o.occurrence = 1 AND "SYS"."ora$ms_count"(b, a[o.pos]) = 0
                      ELSE o.occurrence > "SYS"."ora$ms_count"(b, a[o.pos]) END
           ORDER BY o.pos) END
$$;

-- CARDINALITY(a): NULL for a NULL and for an empty nested table.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_cardinality"(a anyarray) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(cardinality(a), 0)
$$;

-- a IS A SET: NULL for a NULL nested table; an empty one is a set.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_is_set"(a anyarray) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL THEN NULL
    ELSE NOT EXISTS (SELECT 1 FROM "SYS"."ora$ms_occurrences"(a) o WHERE o.occurrence > 1) END
$$;

-- a IS EMPTY: NULL for a NULL collection.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_is_empty"(a anyarray) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT cardinality(a) = 0
$$;

-- x MEMBER OF a: NULL when x is NULL or a is NULL or empty; when x is not
-- found, NULL if a holds a NULL element (x might be it), else FALSE.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_member"(x anycompatible, a anycompatiblearray) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x IS NULL OR a IS NULL OR cardinality(a) = 0 THEN NULL
              ELSE x = ANY(a) END
$$;

-- The number of elements of a that b cannot match with an equal element of
-- its own: each non-NULL value of a counted by how often a holds it beyond
-- how often b does.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_unmatched"(a anycompatiblearray, b anycompatiblearray) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
  SELECT count(*) FROM "SYS"."ora$ms_occurrences"(a) o
   WHERE a[o.pos] IS NOT NULL AND o.occurrence > "SYS"."ora$ms_count"(b, a[o.pos])
$$;

-- a SUBMULTISET OF b: TRUE when a is empty, or holds no NULL and each of its
-- elements has an equal one of its own in b; NULL when a is NULL, or b is
-- NULL and a is not empty, or only NULL elements (standing for any value)
-- could make the match; else FALSE.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_submultiset"(a anycompatiblearray, b anycompatiblearray) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN a IS NULL THEN NULL
    WHEN cardinality(a) = 0 THEN true
    WHEN b IS NULL THEN NULL
    WHEN cardinality(a) > cardinality(b) THEN false
    WHEN "SYS"."ora$ms_unmatched"(a, b) = 0 AND array_position(a, NULL) IS NULL
         AND array_position(b, NULL) IS NULL THEN true
    WHEN "SYS"."ora$ms_unmatched"(a, b) <= (SELECT count(*) FROM generate_subscripts(b, 1) i WHERE b[i] IS NULL) THEN NULL
    ELSE false END
$$;

-- a = b between nested tables: the same elements as often, in any order.
-- NULL when either is NULL or, being of one size, either holds a NULL
-- element.
CREATE OR REPLACE FUNCTION "SYS"."ora$ms_equal"(a anycompatiblearray, b anycompatiblearray) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN a IS NULL OR b IS NULL THEN NULL
    WHEN cardinality(a) <> cardinality(b) THEN false
    WHEN array_position(a, NULL) IS NOT NULL OR array_position(b, NULL) IS NOT NULL THEN NULL
    ELSE "SYS"."ora$ms_unmatched"(a, b) = 0 END
$$;

GRANT EXECUTE ON FUNCTION "SYS"."ora$ms_occurrences"(anyarray), "SYS"."ora$ms_count"(anycompatiblearray, anycompatible),
  "SYS"."ora$ms_set"(anyarray), "SYS"."ora$ms_union"(anycompatiblearray, anycompatiblearray, boolean),
  "SYS"."ora$ms_intersect"(anycompatiblearray, anycompatiblearray, boolean), "SYS"."ora$ms_except"(anycompatiblearray, anycompatiblearray, boolean),
  "SYS"."ora$ms_cardinality"(anyarray), "SYS"."ora$ms_is_set"(anyarray), "SYS"."ora$ms_is_empty"(anyarray),
  "SYS"."ora$ms_member"(anycompatible, anycompatiblearray), "SYS"."ora$ms_unmatched"(anycompatiblearray, anycompatiblearray),
  "SYS"."ora$ms_submultiset"(anycompatiblearray, anycompatiblearray), "SYS"."ora$ms_equal"(anycompatiblearray, anycompatiblearray) TO PUBLIC;
RESET ROLE;
