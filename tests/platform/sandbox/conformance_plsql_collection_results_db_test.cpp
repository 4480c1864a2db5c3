// Collections that are values rather than variables, and VARRAY
// subscripts, with the results Oracle documents (PL/SQL Language Reference
// "Collection Comparisons": nested tables compare for equality regardless
// of order; SQL Language Reference "Multiset Operators": their operands are
// nested tables; Error Messages ORA-06532 "a subscript was greater than the
// limit of a varray or non-positive", ORA-06533 "greater than the count").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_COLL_RESULTS";

class PlsqlCollectionResults : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE OR REPLACE PACKAGE cr_pkg AS\n"
                 "  TYPE nt IS TABLE OF NUMBER;\n"
                 "  FUNCTION f(n NUMBER) RETURN nt;\n"
                 "  FUNCTION same_in_body RETURN VARCHAR2;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY cr_pkg AS\n"
                 "  FUNCTION f(n NUMBER) RETURN nt IS\n"
                 "  BEGIN\n"
                 "    RETURN CASE n WHEN 1 THEN nt(1, 2, 3) WHEN 2 THEN nt(3, 2, 1) ELSE nt(1, 2, 2) END;\n"
                 "  END;\n"
                 "  FUNCTION same_in_body RETURN VARCHAR2 IS\n"
                 "  BEGIN\n"
                 "    RETURN CASE WHEN f(1) = f(2) THEN 'T' ELSE 'F' END;\n"
                 "  END;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE cr_vpkg AS\n"
                 "  TYPE va IS VARRAY(3) OF NUMBER;\n"
                 "  pv va := va(1, 2);\n"
                 "  PROCEDURE set_own(i PLS_INTEGER);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY cr_vpkg AS\n"
                 "  PROCEDURE set_own(i PLS_INTEGER) IS BEGIN pv(i) := 5; END;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE cr_mpkg AS\n"
                 "  TYPE item IS RECORD (f NUMBER, g VARCHAR2(10));\n"
                 "  TYPE imap IS TABLE OF item INDEX BY PLS_INTEGER;\n"
                 "  TYPE holder IS RECORD (name VARCHAR2(10), map imap);\n"
                 "  r holder;\n"
                 "  PROCEDURE put(k PLS_INTEGER, v NUMBER);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY cr_mpkg AS\n"
                 "  PROCEDURE put(k PLS_INTEGER, v NUMBER) IS BEGIN r.map(k).f := v; END;\n"
                 "END;",
                 "CREATE TYPE cr_va3 AS VARRAY(3) OF NUMBER",
                 "CREATE TYPE cr_va AS VARRAY(5) OF NUMBER",
                 "CREATE TYPE cr_nt AS TABLE OF NUMBER",
                 "CREATE TABLE cr_tab (id NUMBER, v cr_va, n cr_nt) NESTED TABLE n STORE AS cr_tab_n",
                 "INSERT INTO cr_tab VALUES (1, cr_va(1, 2), cr_nt(2, 1))",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

// `=` and `<>` between two function results or constructors of a local or
// package nested table type: the same elements in another order are equal.
TEST_F(PlsqlCollectionResults, NestedTableResultsCompareAsMultisets)
{
    const std::string head =
        "DECLARE\n"
        "  TYPE lt IS TABLE OF NUMBER;\n"
        "  FUNCTION lf(n NUMBER) RETURN lt IS\n"
        "  BEGIN\n"
        "    RETURN CASE n WHEN 1 THEN lt(1, 2, 3) WHEN 2 THEN lt(3, 2, 1) ELSE lt(1, 2, 2) END;\n"
        "  END;\n"
        "BEGIN\n"
        "  DBMS_OUTPUT.PUT_LINE(CASE WHEN ";
    const std::string tail = " THEN 'T' ELSE 'F' END);\nEND;";
    struct Case {
        const char* condition;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"lf(1) = lf(2)", "T"},
        {"lf(1) <> lf(2)", "F"},
        {"lf(1) = lf(3)", "F"},
        {"lf(1) != lf(3)", "T"},
        {"lt(1, 2) = lt(2, 1)", "T"},
        {"lf(2) = lt(1, 3, 2)", "T"},
        {"cr_pkg.f(1) = cr_pkg.f(2)", "T"},
        {"cr_pkg.f(1) <> cr_pkg.f(2)", "F"},
        {"cr_pkg.f(2) = cr_pkg.f(3)", "F"},
        {"cr_pkg.nt(5, 6) = cr_pkg.nt(6, 5)", "T"},
        {"cr_pkg.f(1) = cr_pkg.nt(2, 3, 1)", "T"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(client_->Run(head + c.condition + tail), "") << c.condition;
        EXPECT_EQ(client_->Output(), c.value) << c.condition;
    }
    EXPECT_EQ(client_->Rows("SELECT cr_pkg.same_in_body FROM dual"), "T");
}

// MULTISET UNION, INTERSECT and EXCEPT take nested tables only: a VARRAY
// column fails the query; a nested table column still works beside it.
TEST_F(PlsqlCollectionResults, MultisetOperatorsRefuseVarrayColumns)
{
    for (const char* sql : {
             "SELECT v MULTISET UNION v FROM cr_tab",
             "SELECT v MULTISET INTERSECT DISTINCT cr_va(1) FROM cr_tab",
             "SELECT cr_va(1) MULTISET EXCEPT v FROM cr_tab",
         }) {
        // judgment: the "expected ... got ..." detail of Oracle's message is
        // not documented; the error number and its text are.
        EXPECT_EQ(client_->Rows(sql).rfind("ORA-00932: inconsistent datatypes", 0), 0u) << sql;
    }
    EXPECT_EQ(client_->Rows("SELECT CARDINALITY(n MULTISET UNION n) FROM cr_tab"), "4");
}

// A VARRAY(3) holding two elements: subscript 3 is beyond its count, 4
// outside its limit, read or assigned, for every kind of VARRAY variable.
TEST_F(PlsqlCollectionResults, VarraySubscriptsPastTheLimitAreOutsideIt)
{
    struct Case {
        const char* statement;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"x := l(3)", "ORA-06533: Subscript beyond count"},
        {"x := l(4)", "ORA-06532: Subscript outside of limit"},
        {"l(4) := 1", "ORA-06532: Subscript outside of limit"},
        {"x := l(0)", "ORA-06532: Subscript outside of limit"},
        {"x := s(4)", "ORA-06532: Subscript outside of limit"},
        {"s(3) := 1", "ORA-06533: Subscript beyond count"},
        {"s(4) := 1", "ORA-06532: Subscript outside of limit"},
        {"x := cr_vpkg.pv(4)", "ORA-06532: Subscript outside of limit"},
        {"cr_vpkg.pv(4) := 1", "ORA-06532: Subscript outside of limit"},
        {"cr_vpkg.set_own(4)", "ORA-06532: Subscript outside of limit"},
        {"cr_vpkg.set_own(3)", "ORA-06533: Subscript beyond count"},
        {"x := r.l(4)", "ORA-06532: Subscript outside of limit"},
        {"r.l(4) := 1", "ORA-06532: Subscript outside of limit"},
        {"r.l(3) := 1", "ORA-06533: Subscript beyond count"},
    };
    for (const Case& c : cases) {
        const std::string block =
            "DECLARE\n"
            "  TYPE va IS VARRAY(3) OF NUMBER;\n"
            "  TYPE rt IS RECORD (l cr_vpkg.va);\n"
            "  l va := va(1, 2);\n"
            "  s cr_va3 := cr_va3(1, 2);\n"
            "  r rt;\n"
            "  x NUMBER;\n"
            "BEGIN\n"
            "  r.l := cr_vpkg.va(1, 2);\n"
            "  BEGIN\n"
            "    " +
            std::string(c.statement) +
            ";\n"
            "  EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
            "  END;\n"
            "END;";
        ASSERT_EQ(client_->Run(block), "") << c.statement;
        EXPECT_EQ(client_->Output(), c.error) << c.statement;
    }
}

// A field of a record element of an index-by table held in a record field:
// assigning it creates a missing element (its other fields NULL) or changes
// the one there, locally and in a package's record.
TEST_F(PlsqlCollectionResults, FieldsOfIndexByElementsInRecordFieldsAreSet)
{
    Expect({
        {"DECLARE\n"
         "  TYPE item IS RECORD (f NUMBER, g VARCHAR2(10));\n"
         "  TYPE imap IS TABLE OF item INDEX BY VARCHAR2(10);\n"
         "  TYPE holder IS RECORD (name VARCHAR2(10), map imap);\n"
         "  r holder;\n"
         "  k VARCHAR2(10);\n"
         "BEGIN\n"
         "  r.map('b').f := 2;\n"
         "  r.map('a').f := 1;\n"
         "  r.map('a').g := 'x';\n"
         "  r.map('a').f := r.map('a').f + 10;\n"
         "  k := r.map.FIRST;\n"
         "  WHILE k IS NOT NULL LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(k || ' ' || r.map(k).f || ' ' || NVL(r.map(k).g, '-'));\n"
         "    k := r.map.NEXT(k);\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.map.COUNT);\n"
         "END;",
         "a 11 x|b 2 -|2"},
        {"BEGIN\n"
         "  cr_mpkg.put(3, 30);\n"
         "  cr_mpkg.put(1, 10);\n"
         "  cr_mpkg.r.map(2).f := 20;\n"
         "  cr_mpkg.r.map(3).g := 'z';\n"
         "  DBMS_OUTPUT.PUT_LINE(cr_mpkg.r.map.COUNT || ' ' || cr_mpkg.r.map(1).f || ' ' || cr_mpkg.r.map(2).f ||\n"
         "    ' ' || cr_mpkg.r.map(3).f || cr_mpkg.r.map(3).g || ' ' || cr_mpkg.r.map.FIRST);\n"
         "END;",
         "3 10 20 30z 1"},
    });
}

}  // namespace
