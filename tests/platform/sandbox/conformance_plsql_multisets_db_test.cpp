// Nested tables as multisets, in PL/SQL and in SQL, with the results
// Oracle documents (SQL Language Reference "Multiset Operators",
// "Multiset Conditions", CARDINALITY, SET, CAST; PL/SQL Language Reference
// "Collection Comparisons"): duplicates counted, NULL elements alike for the
// operators, NULL operands giving NULL, empty apart from NULL, and `=`
// regardless of order. Where Oracle leaves the order of a result open the
// tests sort it (ms_show).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_MULTISETS";

class PlsqlMultisets : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TYPE ms_nums AS TABLE OF NUMBER",
                 "CREATE TYPE ms_list AS VARRAY(10) OF NUMBER",
                 // The elements in ascending order, NULLs last ("null" for a
                 // NULL collection, "empty" for none).
                 "CREATE OR REPLACE FUNCTION ms_show(c ms_nums) RETURN VARCHAR2 IS\n"
                 "  s VARCHAR2(4000);\n"
                 "BEGIN\n"
                 "  IF c IS NULL THEN RETURN 'null'; END IF;\n"
                 "  FOR r IN (SELECT column_value v FROM TABLE(c) ORDER BY column_value NULLS LAST) LOOP\n"
                 "    s := s || CASE WHEN s IS NOT NULL THEN ',' END || NVL(TO_CHAR(r.v), '-');\n"
                 "  END LOOP;\n"
                 "  RETURN NVL(s, 'empty');\n"
                 "END;",
                 "CREATE TABLE ms_bag (id NUMBER, items ms_nums) NESTED TABLE items STORE AS ms_bag_items",
                 "INSERT INTO ms_bag VALUES (1, ms_nums(1, 2, 2, 3))",
                 "INSERT INTO ms_bag VALUES (2, ms_nums(2, 4))",
                 "INSERT INTO ms_bag VALUES (3, ms_nums())",
                 "INSERT INTO ms_bag VALUES (4, NULL)",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

// A condition's three values: T, F, or N when it is NULL (neither it nor
// its negation holds).
std::string Tri(const std::string& condition)
{
    return "CASE WHEN " + condition + " THEN 'T' WHEN NOT (" + condition + ") THEN 'F' ELSE 'N' END";
}

// Runs the conditions (PL/SQL expressions over a = (1, 2, 2, 3), b = (2, 3,
// 3, 4), e empty, z NULL, n = (1, NULL)) in one block and compares their
// values, in order.
struct ConditionCase {
    const char* condition;
    const char* value;  // T, F or N
};

void ExpectConditions(plsqltest::Client& client, const std::vector<ConditionCase>& cases)
{
    std::string block =
        "DECLARE a ms_nums := ms_nums(1, 2, 2, 3); b ms_nums := ms_nums(2, 3, 3, 4); e ms_nums := ms_nums();\n"
        "  z ms_nums; n ms_nums := ms_nums(1, NULL);\nBEGIN\n";
    for (const ConditionCase& c : cases)
        block += "  DBMS_OUTPUT.PUT_LINE(" + Tri(c.condition) + ");\n";
    block += "END;";
    ASSERT_EQ(client.Run(block), "") << block;
    std::string got = client.Output();
    // One line per case: name the cases that differ.
    std::vector<std::string> lines;
    for (size_t s = 0, bar; s <= got.size(); s = bar + 1) {
        bar = got.find('|', s);
        if (bar == std::string::npos)
            bar = got.size();
        lines.push_back(got.substr(s, bar - s));
    }
    ASSERT_EQ(lines.size(), cases.size()) << got;
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(lines[k], cases[k].value) << cases[k].condition;
}

TEST_F(PlsqlMultisets, OperatorsCountDuplicatesAndKeepNullElements)
{
    const std::string decl =
        "DECLARE a ms_nums := ms_nums(1, 2, 2, 3); b ms_nums := ms_nums(2, 3, 3, 4); e ms_nums := ms_nums();\n"
        "  z ms_nums; n ms_nums := ms_nums(1, NULL, NULL); r ms_nums;\nBEGIN\n";
    struct Case {
        const char* expression;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"a MULTISET UNION b", "1,2,2,2,3,3,3,4"},
        {"a MULTISET UNION ALL b", "1,2,2,2,3,3,3,4"},
        {"a MULTISET UNION DISTINCT b", "1,2,3,4"},
        // An element m times in one and n times in the other: min(m, n).
        {"a MULTISET INTERSECT b", "2,3"},
        {"a MULTISET INTERSECT ALL a", "1,2,2,3"},
        {"a MULTISET INTERSECT DISTINCT a", "1,2,3"},
        // m - n times, none when m <= n.
        {"a MULTISET EXCEPT b", "1,2"},
        {"a MULTISET EXCEPT ALL b", "1,2"},
        {"a MULTISET EXCEPT DISTINCT b", "1"},
        {"b MULTISET EXCEPT a", "3,4"},
        {"a MULTISET EXCEPT e", "1,2,2,3"},
        {"e MULTISET INTERSECT a", "empty"},
        {"a MULTISET UNION e", "1,2,2,3"},
        // NULL elements are duplicates of each other.
        {"n MULTISET UNION DISTINCT ms_nums(NULL, 1)", "1,-"},
        {"n MULTISET EXCEPT ms_nums(NULL, 5)", "1,-"},
        {"n MULTISET EXCEPT DISTINCT ms_nums(5, NULL)", "1"},
        {"n MULTISET INTERSECT ms_nums(NULL, NULL, NULL)", "-,-"},
        // judgment: a NULL operand makes the result an atomically NULL nested table.
        {"a MULTISET UNION z", "null"},
        {"z MULTISET INTERSECT a", "null"},
        {"a MULTISET EXCEPT z", "null"},
        // Left to right, and with constructors and parentheses.
        {"a MULTISET UNION b MULTISET EXCEPT ms_nums(2, 2, 3)", "1,2,3,3,4"},
        {"ms_nums(5) MULTISET UNION (a MULTISET INTERSECT b)", "2,3,5"},
        // SET: without duplicates (one NULL of several).
        {"SET(a)", "1,2,3"},
        {"SET(n)", "1,-"},
        {"SET(e)", "empty"},
        {"SET(z)", "null"},
        {"SET(a MULTISET UNION b)", "1,2,3,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        ASSERT_EQ(client_->Run(decl + "  r := " + c.expression + ";\n  DBMS_OUTPUT.PUT_LINE(ms_show(r));\nEND;"), "");
        EXPECT_EQ(client_->Output(), c.shown);
        // The same as an argument, with no variable between.
        ASSERT_EQ(client_->Run(decl + "  DBMS_OUTPUT.PUT_LINE(ms_show(" + c.expression + "));\nEND;"), "");
        EXPECT_EQ(client_->Output(), c.shown);
    }
}

TEST_F(PlsqlMultisets, ConditionsGiveNullWhereOracleDocumentsIt)
{
    ExpectConditions(*client_, {
                                   {"a IS A SET", "F"},
                                   {"SET(a) IS A SET", "T"},
                                   {"e IS A SET", "T"},
                                   {"z IS A SET", "N"},
                                   {"a IS NOT A SET", "T"},
                                   {"e IS EMPTY", "T"},
                                   {"a IS EMPTY", "F"},
                                   {"a IS NOT EMPTY", "T"},
                                   {"z IS EMPTY", "N"},
                                   {"z IS NOT EMPTY", "N"},
                                   {"2 MEMBER OF a", "T"},
                                   {"2 MEMBER a", "T"},
                                   {"9 MEMBER OF a", "F"},
                                   {"9 NOT MEMBER OF a", "T"},
                                   {"1 + 1 MEMBER OF a", "T"},
                                   {"NULL MEMBER OF a", "N"},
                                   {"9 MEMBER OF n", "N"},
                                   {"1 MEMBER OF n", "T"},
                                   {"9 MEMBER OF z", "N"},
                                   // Documented: NULL when the nested table is empty.
                                   {"9 MEMBER OF e", "N"},
                                   {"ms_nums(2, 2) SUBMULTISET OF a", "T"},
                                   {"ms_nums(3, 2, 1) SUBMULTISET a", "T"},
                                   {"ms_nums(2, 2, 2) SUBMULTISET OF a", "F"},
                                   {"ms_nums(2, 2, 2) NOT SUBMULTISET OF a", "T"},
                                   {"a SUBMULTISET OF a", "T"},
                                   {"e SUBMULTISET OF a", "T"},
                                   {"e SUBMULTISET OF z", "T"},
                                   {"z SUBMULTISET OF a", "N"},
                                   {"a SUBMULTISET OF z", "N"},
                                   // NULL elements could stand for what is missing.
                                   {"ms_nums(1, 7) SUBMULTISET OF n", "N"},
                                   {"n SUBMULTISET OF a", "N"},
                                   {"ms_nums(7, 8) SUBMULTISET OF n", "F"},
                                   {"ms_nums(7) SUBMULTISET OF a", "F"},
                                   {"CARDINALITY(a) = 4", "T"},
                                   {"CARDINALITY(SET(a)) = 3", "T"},
                                   // Documented: NULL for an empty nested table as for a NULL one.
                                   {"CARDINALITY(e) IS NULL", "T"},
                                   {"CARDINALITY(z) IS NULL", "T"},
                                   {"CARDINALITY(a MULTISET UNION b) = 8", "T"},
                                   {"a MULTISET INTERSECT b IS A SET", "T"},
                                   {"3 MEMBER OF a AND 4 MEMBER OF b", "T"},
                               });
}

// Nested tables are equal when they hold the same elements as often, in any
// order; a NULL element makes the comparison NULL.
TEST_F(PlsqlMultisets, NestedTablesCompareAsMultisets)
{
    ExpectConditions(*client_, {
                                   {"a = ms_nums(3, 2, 1, 2)", "T"},
                                   {"ms_nums(3, 2, 1, 2) = a", "T"},
                                   {"a = ms_nums(1, 2, 3, 3)", "F"},
                                   {"a = ms_nums(1, 2, 3)", "F"},
                                   {"a <> ms_nums(2, 1, 3, 2)", "F"},
                                   {"a != b", "T"},
                                   {"a = a", "T"},
                                   {"e = ms_nums()", "T"},
                                   {"a = z", "N"},
                                   {"z = z", "N"},
                                   {"n = ms_nums(NULL, 1)", "N"},
                                   {"a = b MULTISET UNION ms_nums(1)", "F"},
                               });
    // Local types and IF, as everyday code writes it.
    Expect({{"DECLARE TYPE t IS TABLE OF VARCHAR2(10); x t := t('a', 'b', 'b'); y t := t('b', 'a', 'b');\n"
             "BEGIN\n"
             "  IF x = y THEN DBMS_OUTPUT.PUT_LINE('equal'); END IF;\n"
             "  y.EXTEND; y(y.LAST) := 'c';\n"
             "  IF x <> y THEN DBMS_OUTPUT.PUT_LINE('different ' || y.COUNT); END IF;\n"
             "  x := x MULTISET UNION DISTINCT y;\n"
             "  DBMS_OUTPUT.PUT_LINE(x.COUNT || ' ' || CARDINALITY(x));\n"
             "  IF 'c' MEMBER OF x AND x IS A SET THEN DBMS_OUTPUT.PUT_LINE('set with c'); END IF;\n"
             "  x.TRIM; x.EXTEND(2); DBMS_OUTPUT.PUT_LINE(x.COUNT);\n"
             "END;",
             "equal|different 4|3 3|set with c|4"},
            // The operators read the elements DELETE left.
            {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2, 3, 2);\n"
             "BEGIN\n"
             "  v.DELETE(2);\n"
             "  DBMS_OUTPUT.PUT_LINE(CARDINALITY(v) || ' ' || CARDINALITY(SET(v)) || ' ' ||\n"
             "                       CARDINALITY(v MULTISET EXCEPT t(3)));\n"
             "  IF 2 MEMBER OF v AND v IS A SET THEN DBMS_OUTPUT.PUT_LINE('2 once'); END IF;\n"
             "  v.DELETE(1, 4);\n"
             "  IF v IS EMPTY THEN DBMS_OUTPUT.PUT_LINE('empty ' || v.COUNT); END IF;\n"
             "END;",
             "3 3 2|2 once|empty 0"}});
}

// The MULTISET operators take nested tables: a VARRAY or an index-by table
// does not compile.
TEST_F(PlsqlMultisets, VarraysAndIndexByTablesAreRefused)
{
    struct Case {
        const char* block;
        const char* error;
    };
    // judgment: Oracle names the operator's function in PLS-00306 this way.
    for (const Case& c : std::vector<Case>{
             {"DECLARE a ms_list := ms_list(1); b ms_list := ms_list(2); BEGIN a := a MULTISET UNION b; END;",
              "PLS-00306: wrong number or types of arguments in call to 'MULTISET_UNION_ALL'"},
             {"DECLARE TYPE v IS VARRAY(3) OF NUMBER; a v := v(1); BEGIN a := a MULTISET EXCEPT DISTINCT a; END;",
              "PLS-00306: wrong number or types of arguments in call to 'MULTISET_EXCEPT_DISTINCT'"},
             {"DECLARE TYPE m IS TABLE OF NUMBER INDEX BY PLS_INTEGER; a m; b ms_nums := ms_nums(1);\n"
              "BEGIN b := b MULTISET INTERSECT a; END;",
              "PLS-00306: wrong number or types of arguments in call to 'MULTISET_INTERSECT_ALL'"},
         }) {
        std::string error = client_->Run(c.block);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.block << "\n" << error;
    }
}

TEST_F(PlsqlMultisets, SqlOverNestedTableColumns)
{
    struct Case {
        const char* query;
        const char* rows;
    };
    for (const Case& c : std::vector<Case>{
             {"SELECT id || ':' || NVL(TO_CHAR(CARDINALITY(items)), 'null') FROM ms_bag ORDER BY id",
              "1:4|2:2|3:null|4:null"},
             {"SELECT id FROM ms_bag WHERE 2 MEMBER OF items ORDER BY id", "1|2"},
             {"SELECT id FROM ms_bag WHERE 4 NOT MEMBER OF items ORDER BY id", "1"},
             {"SELECT id FROM ms_bag WHERE items IS A SET ORDER BY id", "2|3"},
             {"SELECT id FROM ms_bag WHERE items IS NOT A SET ORDER BY id", "1"},
             {"SELECT id FROM ms_bag WHERE items IS EMPTY ORDER BY id", "3"},
             {"SELECT id FROM ms_bag WHERE items IS NOT EMPTY ORDER BY id", "1|2"},
             {"SELECT id FROM ms_bag WHERE items SUBMULTISET OF ms_nums(1, 2, 3, 4, 2) ORDER BY id", "1|2|3"},
             {"SELECT id FROM ms_bag WHERE ms_nums(2) SUBMULTISET OF items ORDER BY id", "1|2"},
             {"SELECT id || ':' || ms_show(SET(items)) FROM ms_bag ORDER BY id", "1:1,2,3|2:2,4|3:empty|4:null"},
             {"SELECT id || ':' || ms_show(items MULTISET UNION DISTINCT ms_nums(4, 5)) FROM ms_bag ORDER BY id",
              "1:1,2,3,4,5|2:2,4,5|3:4,5|4:null"},
             {"SELECT id || ':' || ms_show(items MULTISET EXCEPT ms_nums(2)) FROM ms_bag ORDER BY id",
              "1:1,2,3|2:4|3:empty|4:null"},
             {"SELECT ms_show(x.items MULTISET INTERSECT y.items) FROM ms_bag x, ms_bag y WHERE x.id = 1 AND y.id = 2",
              "2"},
             {"SELECT COUNT(*) FROM ms_bag b, TABLE(b.items MULTISET UNION ALL ms_nums(9)) WHERE b.id = 1", "5"},
             // CAST(MULTISET(subquery) AS type): the rows as a nested table.
             {"SELECT ms_show(CAST(MULTISET(SELECT n FROM t WHERE n > 1) AS ms_nums)) FROM dual", "2,3"},
             {"SELECT ms_show(CAST(MULTISET(SELECT n FROM t WHERE n > 9) AS ms_nums)) FROM dual", "empty"},
             {"SELECT SUM(column_value) FROM TABLE(CAST(MULTISET(SELECT v FROM t) AS ms_nums))", "60"},
             {"SELECT CARDINALITY(CAST(MULTISET(SELECT n FROM t) AS ms_nums) MULTISET UNION ms_nums(1)) FROM dual",
              "4"},
         }) {
        EXPECT_EQ(client_->Rows(c.query), c.rows) << c.query;
    }
    // In a unit's SQL and into a nested table column.
    Expect({{"DECLARE v ms_nums; k NUMBER; s VARCHAR2(100);\n"
             "BEGIN\n"
             "  SELECT CAST(MULTISET(SELECT n FROM t ORDER BY n) AS ms_nums) INTO v FROM dual;\n"
             "  SELECT COUNT(*) INTO k FROM ms_bag WHERE items SUBMULTISET OF v;\n"
             "  DBMS_OUTPUT.PUT_LINE(ms_show(v) || ' ' || k);\n"
             "  UPDATE ms_bag SET items = items MULTISET UNION DISTINCT v WHERE id = 2;\n"
             "  SELECT ms_show(items) INTO s FROM ms_bag WHERE id = 2;\n"
             "  DBMS_OUTPUT.PUT_LINE(s);\n"
             "  ROLLBACK;\n"
             "  SELECT v MULTISET EXCEPT ms_nums(1), CARDINALITY(v) INTO v, k FROM dual;\n"
             "  DBMS_OUTPUT.PUT_LINE(ms_show(v) || ' ' || k);\n"
             "END;",
             "1,2,3 1|1,2,3,4|2,3 3"}});
}

}  // namespace
