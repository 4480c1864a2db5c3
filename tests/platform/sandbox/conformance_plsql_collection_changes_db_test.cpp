// Collections as Oracle documents them (SQL Language Reference "Comparison
// Conditions" for nested tables, COLLECT; PL/SQL Language Reference
// "Collection Comparisons", "Collection Exceptions"): `=` and `<>` of nested
// tables regardless of order wherever the types meet (columns, constructors,
// function results, variables), COLLECT gathering a nested table, an
// attribute of a collection's object element assigned in place, an
// index-by table changed inside a record field, and a collection held in a
// field of a collection's record element (tab(i).list(j)).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plsql_client.h"

namespace {

// A named array rather than a literal, because C++ does not accept a string literal directly as a
// template argument and the fixture's base class takes this name as one.
constexpr char kUser[] = "VZ_PLSQL_COLL_CHANGES";

// The schema objects are created once for the suite and shared by its tests. The tests read
// cc_pairs without changing it, so its six rows can be relied on in whatever order the tests run;
// a test that needs a further procedure or package creates it itself with CREATE OR REPLACE. In
// the expected texts '|' stands between result rows or between DBMS_OUTPUT lines.
class PlsqlCollectionChanges : public plsqltest::SampleTableSuite<kUser> {
protected:
    // GoogleTest calls this static function by name, and it hides the base class's function of the
    // same name, so the base's setup runs only because it is called explicitly here.
    static void SetUpTestSuite()
    {
        // This has to come before the loop, which already talks to the database through the
        // inherited client_.
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        // Order matters: cc_pt precedes the collections of it, and cc_names precedes the function
        // and the table that use it. An empty string from Run means success, and the first failure
        // leaves the setup. Each row of cc_pairs is a case of its own: 1 the same elements
        // reordered, 2 one element different, 3 a NULL element on both sides, 4 equal sizes but
        // different repeats, 5 different sizes, 6 a NULL table.
        for (const char* sql : {
                 "CREATE TYPE cc_names AS TABLE OF VARCHAR2(20)",
                 "CREATE TYPE cc_pt AS OBJECT (x NUMBER, y NUMBER)",
                 "CREATE TYPE cc_pts AS VARRAY(3) OF cc_pt",
                 "CREATE TYPE cc_ptn AS TABLE OF cc_pt",
                 "CREATE OR REPLACE FUNCTION cc_ba RETURN cc_names IS BEGIN RETURN cc_names('B', 'A'); END;",
                 "CREATE TABLE cc_pairs (id NUMBER, a cc_names, b cc_names)"
                 " NESTED TABLE a STORE AS cc_pairs_a NESTED TABLE b STORE AS cc_pairs_b",
                 "INSERT INTO cc_pairs VALUES (1, cc_names('A', 'B'), cc_names('B', 'A'))",
                 "INSERT INTO cc_pairs VALUES (2, cc_names('A', 'B'), cc_names('A', 'C'))",
                 "INSERT INTO cc_pairs VALUES (3, cc_names('A', NULL), cc_names(NULL, 'A'))",
                 "INSERT INTO cc_pairs VALUES (4, cc_names('A', 'A', 'B'), cc_names('A', 'B', 'B'))",
                 "INSERT INTO cc_pairs VALUES (5, cc_names('A', 'B'), cc_names('A', 'B', 'B'))",
                 "INSERT INTO cc_pairs VALUES (6, cc_names('A'), NULL)",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

// T, F, or N when the condition is NULL.
std::string Tri(const std::string& condition)
{
    // A NULL condition satisfies neither WHEN, since NOT NULL is NULL again, and so reaches ELSE.
    // The parentheses make NOT cover the whole condition even if it contains AND or OR. The
    // condition's text appears twice, so a function named in it may be called twice for one row.
    return "CASE WHEN " + condition + " THEN 'T' WHEN NOT (" + condition + ") THEN 'F' ELSE 'N' END";
}

// In row 4 both sides have three elements, but 'A' occurs twice on the left and once on the right,
// so the answer is F rather than N. In row 5 the sizes 2 and 3 settle it. The PL/SQL block repeats
// the comparison with v as ('A', 'B'): one b matches it, while a matches in rows 1, 2 and 5, of
// which id < 5 keeps 1 and 2.
TEST_F(PlsqlCollectionChanges, SqlComparesNestedTablesAsMultisets)
{
    // The same elements as often in any order are equal; a NULL element
    // makes equal sizes NULL; a NULL table gives NULL.
    struct Case {
        // Owns its text, because several queries are concatenated around Tri() and a pointer into
        // such a temporary would dangle.
        std::string query;
        // Each query selects a single column, so every '|' here separates two rows.
        const char* rows;
    };
    // The first two queries show all three outcomes; those with the comparison in WHERE keep a row
    // only when it is true, so NULL drops out just as false does. For b <> ('B', 'A'), row 1 is
    // equal, rows 3 and 6 are NULL, and 2, 4 and 5 remain.
    for (const Case& c : std::vector<Case>{
             {"SELECT id || " + Tri("a = b") + " FROM cc_pairs ORDER BY id", "1T|2F|3N|4F|5F|6N"},
             {"SELECT id || " + Tri("a <> b") + " FROM cc_pairs ORDER BY id", "1F|2T|3N|4T|5T|6N"},
             {"SELECT id FROM cc_pairs WHERE a = cc_names('B', 'A') ORDER BY id", "1|2|5"},
             {"SELECT id FROM cc_pairs WHERE cc_names('B', 'A') = b ORDER BY id", "1"},
             // (3: (NULL, 'A') may hold 'B' in its NULL's place.)
             {"SELECT id FROM cc_pairs WHERE b <> cc_names('B', 'A') ORDER BY id", "2|4|5"},
             {"SELECT id FROM cc_pairs WHERE a = cc_ba ORDER BY id", "1|2|5"},
             {"SELECT id FROM cc_pairs WHERE cc_ba() = b ORDER BY id", "1"},
             {"SELECT " + Tri("cc_ba() = cc_names('A', 'B')") + " FROM dual", "T"},
             {"SELECT " + Tri("cc_names('A', 'B', 'B') = cc_names('B', 'A', 'A')") + " FROM dual", "F"},
         })
        EXPECT_EQ(client_->Rows(c.query), c.rows) << c.query;
    // In PL/SQL: a variable and a function's result (named with and without
    // parentheses), a column and a variable in the unit's SQL.
    Expect({{"DECLARE\n"
             "  v cc_names := cc_names('A', 'B');\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  DBMS_OUTPUT.PUT_LINE(CASE WHEN v = cc_ba THEN 'eq' ELSE 'ne' END);\n"
             "  DBMS_OUTPUT.PUT_LINE(CASE WHEN cc_ba = v THEN 'eq' ELSE 'ne' END);\n"
             "  IF cc_ba() <> v THEN DBMS_OUTPUT.PUT_LINE('ne'); ELSE DBMS_OUTPUT.PUT_LINE('eq'); END IF;\n"
             "  SELECT COUNT(*) INTO n FROM cc_pairs WHERE b = v;\n"
             "  DBMS_OUTPUT.PUT_LINE(n);\n"
             "  FOR r IN (SELECT id FROM cc_pairs WHERE a = v AND id < 5 ORDER BY id) LOOP\n"
             "    DBMS_OUTPUT.PUT_LINE(r.id);\n"
             "  END LOOP;\n"
             "END;",
             "eq|eq|eq|1|1|2"}});
}

// COLLECT's result is cast to cc_names each time, which gives it a named type that CARDINALITY,
// `=` and a PL/SQL variable can work with. The expected values rest on table t holding n from 1 to
// 3 with s as 'one', 'two' and 'three'; other sample rows would change nearly every result.
TEST_F(PlsqlCollectionChanges, CollectGathersANestedTable)
{
    // judgment: as the SQL Language Reference says of all aggregates but
    // COUNT, COLLECT leaves NULLs out and gives NULL for no rows.
    struct Case {
        const char* query;
        const char* rows;
    };
    // DISTINCT MOD(n, 2) leaves 0 and 1, hence 2. The CASE without ELSE is NULL for n = 1, so two
    // elements are gathered. Grouping puts n = 2 under 0, and 1 and 3 under 1. The last query
    // needs no ORDER BY inside COLLECT, since nested tables compare regardless of order.
    for (const Case& c : std::vector<Case>{
             {"SELECT CARDINALITY(CAST(COLLECT(s) AS cc_names)) FROM t", "3"},
             {"SELECT CARDINALITY(CAST(COLLECT(DISTINCT MOD(n, 2)) AS cc_names)) FROM t", "2"},
             {"SELECT CARDINALITY(CAST(COLLECT(CASE WHEN n > 1 THEN s END) AS cc_names)) FROM t", "2"},
             {"SELECT NVL2(CAST(COLLECT(s) AS cc_names), 'set', 'null') FROM t WHERE n > 9", "null"},
             {"SELECT MOD(n, 2) || ':' || CARDINALITY(CAST(COLLECT(s) AS cc_names)) FROM t GROUP BY MOD(n, 2)"
              " ORDER BY 1",
              "0:1|1:2"},
             {"SELECT CASE WHEN CAST(COLLECT(s) AS cc_names) = cc_names('two', 'three', 'one') THEN 'eq' END"
              " FROM t",
              "eq"},
         })
        EXPECT_EQ(client_->Rows(c.query), c.rows) << c.query;
    // Here elements are read by position, so COLLECT needs its own ORDER BY. By s the order is
    // alphabetical, 'one', 'three', 'two', which makes v(3) 'two'; by n DESC it is 'three', 'two',
    // 'one'. The second SELECT INTO replaces the whole of v rather than adding to it.
    Expect({{"DECLARE\n"
             "  v cc_names;\n"
             "BEGIN\n"
             "  SELECT CAST(COLLECT(s ORDER BY s) AS cc_names) INTO v FROM t;\n"
             "  DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || v(1) || ' ' || v(3));\n"
             "  SELECT CAST(COLLECT(s ORDER BY n DESC) AS cc_names) INTO v FROM t;\n"
             "  DBMS_OUTPUT.PUT_LINE(v(1) || ' ' || v(2) || ' ' || v(3));\n"
             "END;",
             "3 one two|three two one"}});
}

// Creating cc_set_in returns an empty string although its body does not compile, so the rejected
// assignment is looked up with UnitErrors. The 3/3 is the line and column of c(1).x within the
// procedure.
TEST_F(PlsqlCollectionChanges, AnAttributeOfAnObjectElementIsAssignedInPlace)
{
    // In the first block c(1).y stays 2, which shows that setting x leaves the element's other
    // attribute alone. In the second, each statement has its own handler so that the block goes on
    // to the next. EXTEND gives c a second, NULL element: c(2) exists but holds no object, c(3) is
    // past the count of 2 though within the limit of 3, and c(0) is outside any VARRAY's range.
    // 'toolong' has 7 characters for a VARCHAR2(5).
    Expect({
        {"DECLARE\n"
         "  c cc_pts := cc_pts(cc_pt(1, 2), cc_pt(3, 4));\n"
         "  n cc_ptn := cc_ptn(cc_pt(5, 6));\n"
         "  TYPE rec_t IS RECORD (a NUMBER, b VARCHAR2(5));\n"
         "  TYPE recs_t IS TABLE OF rec_t;\n"
         "  r recs_t := recs_t();\n"
         "BEGIN\n"
         "  c(1).x := 40;\n"
         "  c(2).y := c(1).x + 1;\n"
         "  n(1).x := 50;\n"
         "  r.EXTEND(2);\n"
         "  r(2).b := 'two';\n"
         "  DBMS_OUTPUT.PUT_LINE(c(1).x || ' ' || c(1).y || ' ' || c(2).y || ' ' || n(1).x || ' ' || r(2).b);\n"
         "END;",
         "40 2 41 50 two"},
        // ORA-06530 for an element holding no object, ORA-06531 for a NULL
        // collection, ORA-06533 beyond the count, ORA-06532 below 1.
        {"DECLARE\n"
         "  c cc_pts := cc_pts(cc_pt(1, 2));\n"
         "  z cc_pts;\n"
         "  TYPE rec_t IS RECORD (a NUMBER, b VARCHAR2(5));\n"
         "  TYPE recs_t IS TABLE OF rec_t;\n"
         "  r recs_t := recs_t(NULL);\n"
         "BEGIN\n"
         "  c.EXTEND;\n"
         "  BEGIN c(2).x := 1; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN z(1).x := 1; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN c(3).x := 1; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN c(0).x := 1; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN r(1).b := 'toolong'; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "END;",
         "-6530|-6531|-6533|-6532|-6502"},
    });
    // An IN parameter's elements are read-only; IN OUT ones change the caller's.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE cc_set_in(c IN cc_pts) IS\n"
                           "BEGIN\n"
                           "  c(1).x := 1;\n"
                           "END;"),
              "");
    // judgment: the target as written, as Oracle names a record field's.
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "CC_SET_IN", "PROCEDURE"),
              "3/3 PL/SQL: Statement ignored|3/3 PLS-00363: expression 'C(1).X' cannot be used as an assignment target");
    // The procedure must come first, as the block after it calls it. The 11 is printed from the
    // caller's own c, so it proves that the changed element was passed back.
    Expect({{"CREATE OR REPLACE PROCEDURE cc_set_in_out(c IN OUT cc_pts) IS\n"
             "BEGIN\n"
             "  c(1).x := 11;\n"
             "END;",
             ""},
            {"DECLARE\n"
             "  c cc_pts := cc_pts(cc_pt(1, 2));\n"
             "BEGIN\n"
             "  cc_set_in_out(c);\n"
             "  DBMS_OUTPUT.PUT_LINE(c(1).x);\n"
             "END;",
             "11"}});
}

// Nothing initializes the map fields: an index-by table starts empty, never atomically NULL, and
// assigning to a new key creates the element. Reading a missing key raises NO_DATA_FOUND instead,
// which is why cc_tally.add tests EXISTS before it adds to a total.
TEST_F(PlsqlCollectionChanges, AnIndexByTableInARecordFieldChanges)
{
    // String keys are walked in sort order, not in order of insertion, so 'a' comes before 'c',
    // and NEXT returns NULL after the last key, which ends the loop. In the second block keys 10
    // to 50 lose 20 and 30, leaving three, with 40 next after 10. In the package 'a' becomes 1 + 5
    // = 6; adding 'z' and deleting 'b' keeps the count at 2.
    Expect({
        {"DECLARE\n"
         "  TYPE map_t IS TABLE OF NUMBER INDEX BY VARCHAR2(10);\n"
         "  TYPE rec_t IS RECORD (name VARCHAR2(10), map map_t);\n"
         "  r rec_t;\n"
         "  k VARCHAR2(10);\n"
         "BEGIN\n"
         "  r.map('b') := 2;\n"
         "  r.map('a') := 1;\n"
         "  r.map('c') := 3;\n"
         "  r.map('a') := r.map('a') + 10;\n"
         "  r.map.DELETE('b');\n"
         "  DBMS_OUTPUT.PUT_LINE(r.map.COUNT || CASE WHEN r.map.EXISTS('b') THEN ' b' ELSE ' no b' END);\n"
         "  k := r.map.FIRST;\n"
         "  WHILE k IS NOT NULL LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(k || '=' || r.map(k));\n"
         "    k := r.map.NEXT(k);\n"
         "  END LOOP;\n"
         "  r.map.DELETE;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.map.COUNT);\n"
         "END;",
         "2 no b|a=11|c=3|0"},
        {"DECLARE\n"
         "  TYPE map_t IS TABLE OF VARCHAR2(3) INDEX BY PLS_INTEGER;\n"
         "  TYPE rec_t IS RECORD (id NUMBER, map map_t);\n"
         "  r rec_t;\n"
         "BEGIN\n"
         "  FOR i IN 1 .. 5 LOOP r.map(i * 10) := 'v' || i; END LOOP;\n"
         "  r.map.DELETE(20, 30);\n"
         "  DBMS_OUTPUT.PUT_LINE(r.map.COUNT || ' ' || r.map.FIRST || ' ' || r.map.LAST || ' ' || r.map.NEXT(10));\n"
         "  BEGIN r.map(1) := 'long'; EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('value'); END;\n"
         "  BEGIN DBMS_OUTPUT.PUT_LINE(r.map(20)); EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('none');"
         " END;\n"
         "END;",
         "3 10 50 40|value|none"},
        // A package's record, in its body and from another unit.
        {"CREATE OR REPLACE PACKAGE cc_tally AS\n"
         "  TYPE map_t IS TABLE OF NUMBER INDEX BY VARCHAR2(20);\n"
         "  TYPE rec_t IS RECORD (name VARCHAR2(10), totals map_t);\n"
         "  g rec_t;\n"
         "  PROCEDURE add(k VARCHAR2, n NUMBER);\n"
         "END;",
         ""},
        {"CREATE OR REPLACE PACKAGE BODY cc_tally AS\n"
         "  PROCEDURE add(k VARCHAR2, n NUMBER) IS\n"
         "  BEGIN\n"
         "    IF g.totals.EXISTS(k) THEN\n"
         "      g.totals(k) := g.totals(k) + n;\n"
         "    ELSE\n"
         "      g.totals(k) := n;\n"
         "    END IF;\n"
         "  END;\n"
         "END;",
         ""},
        {"BEGIN\n"
         "  cc_tally.add('a', 1); cc_tally.add('b', 2); cc_tally.add('a', 5);\n"
         "  DBMS_OUTPUT.PUT_LINE(cc_tally.g.totals('a') || ' ' || cc_tally.g.totals.COUNT);\n"
         "  cc_tally.g.totals('z') := 9;\n"
         "  cc_tally.g.totals.DELETE('b');\n"
         "  DBMS_OUTPUT.PUT_LINE(cc_tally.g.totals.COUNT || ' ' || cc_tally.g.totals.LAST);\n"
         "END;",
         "6 2|2 z"},
    });
}

// The nested table t must be extended before t(1) can be used, while m(7) comes into being when
// its list field is assigned. In both, the new record's list is atomically NULL until a
// constructor fills it.
TEST_F(PlsqlCollectionChanges, ACollectionInAnElementsFieldTakesSubscriptsAndMethods)
{
    // TRIM takes the added 'c' away again, so the loop builds 'ab', and the CASE without ELSE adds
    // nothing for the missing third element. m(7).list grows from 1 to 3, giving '3z'. The errors
    // differ by the level that fails: t(2) exists but its list is NULL (-6531), list(5) is past
    // that list's count of 2 and t(3) past the outer count of 2 (both -6533), and m(8) is a
    // missing key, reported as NO_DATA_FOUND, whose SQLCODE is 100.
    Expect({
        {"DECLARE\n"
         "  TYPE list_t IS TABLE OF VARCHAR2(5);\n"
         "  TYPE rec_t IS RECORD (name VARCHAR2(10), list list_t);\n"
         "  TYPE tab_t IS TABLE OF rec_t;\n"
         "  TYPE map_t IS TABLE OF rec_t INDEX BY PLS_INTEGER;\n"
         "  t tab_t := tab_t();\n"
         "  m map_t;\n"
         "  s VARCHAR2(100);\n"
         "BEGIN\n"
         "  t.EXTEND(2);\n"
         "  t(1).list := list_t('a', 'b');\n"
         "  t(1).list.EXTEND;\n"
         "  t(1).list(3) := 'c';\n"
         "  t(1).list.TRIM;\n"
         "  FOR j IN 1 .. t(1).list.COUNT LOOP s := s || t(1).list(j); END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(s || ' ' || t(1).list.LAST || CASE WHEN t(1).list.EXISTS(3) THEN ' 3' END);\n"
         "  m(7).list := list_t('x');\n"
         "  m(7).list.EXTEND(2);\n"
         "  m(7).list(3) := 'z';\n"
         "  DBMS_OUTPUT.PUT_LINE(m(7).list.COUNT || m(7).list(3));\n"
         "  BEGIN t(2).list.EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN t(1).list(5) := 'x'; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN t(1).list(1) := 'toolong'; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN t(3).list.EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "  BEGIN m(8).list.EXTEND; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;\n"
         "END;",
         "ab 2|3z|-6531|-6533|-6502|-6533|100"},
    });
}

}  // namespace
