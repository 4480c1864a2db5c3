// Collections as Oracle documents them (PL/SQL Language Reference
// "Varrays", "Collection Constructors", "EXTEND Collection Method",
// "Collection Comparisons", "Record Variables"; Error Messages ORA-06532):
// a VARRAY holds no more elements than its limit, whether a constructor or
// EXTEND puts them there; only nested tables compare with `=` and `<>`
// (VARRAYs and index-by tables do not compile); a new element of a
// collection of records starts with the record type's field defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_COLL_LIMITS";

class PlsqlCollectionLimits : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TYPE cl_pair AS VARRAY(2) OF NUMBER",
                 "CREATE OR REPLACE PACKAGE cl_pkg IS\n"
                 "  TYPE trio IS VARRAY(3) OF VARCHAR2(10);\n"
                 "  TYPE item IS RECORD (qty NUMBER := 1, tag VARCHAR2(5) := 'new', note VARCHAR2(20));\n"
                 "  TYPE items IS TABLE OF item;\n"
                 "  TYPE item_map IS TABLE OF item INDEX BY VARCHAR2(10);\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static std::string Errors(const std::string& name, const std::string& type)
    {
        return plsqltest::UnitErrors(*client_, name, type);
    }
};

struct ErrorCase {
    const char* block;
    const char* error;  // the whole error text
};

TEST_F(PlsqlCollectionLimits, AVarrayTakesNoMoreElementsThanItsLimit)
{
    for (const ErrorCase& c : std::vector<ErrorCase>{
             // A constructor fails when it runs, at its line: in a
             // declaration, an assignment, an argument.
             {"DECLARE\n"
              "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
              "  p pair := pair(1, 2, 3);\n"
              "BEGIN\n"
              "  NULL;\n"
              "END;",
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 3"},
             {"DECLARE\n"
              "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
              "  p pair := pair(1, 2);\n"
              "BEGIN\n"
              "  p := pair(1, 2, 3);\n"
              "END;",
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 5"},
             {"DECLARE\n"
              "  t cl_pkg.trio;\n"
              "BEGIN\n"
              "  t := cl_pkg.trio('a', 'b', 'c', 'd');\n"
              "END;",
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 4"},
             // EXTEND past the limit, one element or several.
             {"DECLARE\n"
              "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
              "  p pair := pair(1, 2);\n"
              "BEGIN\n"
              "  p.EXTEND;\n"
              "END;",
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 5"},
             {"DECLARE\n"
              "  p cl_pair := cl_pair(1);\n"
              "BEGIN\n"
              "  p.EXTEND(2);\n"
              "END;",
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 4"},
         })
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    // Up to the limit they work, and the error is SUBSCRIPT_OUTSIDE_LIMIT.
    Expect({{"DECLARE\n"
             "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
             "  p pair := pair(1, 2);\n"
             "  t cl_pkg.trio := cl_pkg.trio('a', 'b', 'c');\n"
             "BEGIN\n"
             "  DBMS_OUTPUT.PUT_LINE(p.COUNT || t.COUNT || t(3));\n"
             "  p := pair(7, 8, 9);\n"
             "EXCEPTION\n"
             "  WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE('outside ' || p.COUNT || p(1));\n"
             "END;",
             "23c|outside 21"}});
}

TEST_F(PlsqlCollectionLimits, ASchemaVarrayConstructorChecksItsLimit)
{
    // judgment: a schema type's constructor run by PL/SQL fails as a
    // PL/SQL VARRAY's does.
    EXPECT_EQ(client_->Run("DECLARE\n  p cl_pair;\nBEGIN\n  p := cl_pair(1, 2, 3);\nEND;"),
              "ORA-06532: Subscript outside of limit\nORA-06512: at line 4");
    EXPECT_EQ(client_->Rows("SELECT CARDINALITY(cl_pair(1, 2)) FROM dual"), "2");
    // judgment: SQL's constructor names its own error, as the Error
    // Messages give it for VARRAY construction.
    EXPECT_EQ(client_->Rows("SELECT CARDINALITY(cl_pair(1, 2, 3)) FROM dual").rfind(
                  "ORA-22909: exceeded maximum VARRAY limit", 0),
              0u);
}

TEST_F(PlsqlCollectionLimits, OnlyNestedTablesCompareForEquality)
{
    struct Case {
        const char* block;
        const char* error;  // the start of the error text, "" when the block runs
    };
    const std::string kEq = "PLS-00306: wrong number or types of arguments in call to '='";
    const std::string kNe = "PLS-00306: wrong number or types of arguments in call to '!='";
    // judgment: the column Oracle gives is that of the first operand.
    for (const Case& c : std::vector<Case>{
             {"DECLARE\n"
              "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
              "  a pair := pair(1, 2); b pair := pair(1, 2);\n"
              "BEGIN\n"
              "  IF a = b THEN DBMS_OUTPUT.PUT_LINE('equal'); END IF;\n"
              "END;",
              "ORA-06550: line 5, column 6:\n"},
             {"DECLARE\n"
              "  a cl_pair := cl_pair(1); b cl_pair := cl_pair(2);\n"
              "BEGIN\n"
              "  IF a <> b THEN NULL; END IF;\n"
              "END;",
              "ORA-06550: line 4, column 6:\n"},
             {"DECLARE\n"
              "  TYPE m IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
              "  a m; b m;\n"
              "  same BOOLEAN;\n"
              "BEGIN\n"
              "  same := a = b;\n"
              "END;",
              "ORA-06550: line 6, column 11:\n"},
             // Not even with NULL (IS NULL is the test).
             {"DECLARE\n"
              "  t cl_pkg.trio;\n"
              "BEGIN\n"
              "  IF t = NULL THEN NULL; END IF;\n"
              "END;",
              "ORA-06550: line 4, column 6:\n"},
         }) {
        std::string error = client_->Run(c.block);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.block << "\n" << error;
        EXPECT_TRUE(error.find(kEq) != std::string::npos || error.find(kNe) != std::string::npos)
            << c.block << "\n" << error;
    }
    EXPECT_NE(client_->Run("DECLARE\n  a cl_pair := cl_pair(1);\nBEGIN\n  IF a <> a THEN NULL; END IF;\nEND;").find(kNe),
              std::string::npos);
    // Nested tables compare; VARRAYs' elements, counts and IS NULL do.
    Expect({{"DECLARE\n"
             "  TYPE pair IS VARRAY(2) OF NUMBER;\n"
             "  TYPE nums IS TABLE OF NUMBER;\n"
             "  a pair := pair(1, 2); b pair := pair(1, 3); z pair;\n"
             "  x nums := nums(1, 2); y nums := nums(2, 1);\n"
             "BEGIN\n"
             "  IF x = y THEN DBMS_OUTPUT.PUT_LINE('nested equal'); END IF;\n"
             "  IF a(1) = b(1) AND a.COUNT = b.COUNT AND a(2) <> b(2) THEN DBMS_OUTPUT.PUT_LINE('elements'); END IF;\n"
             "  IF z IS NULL AND a IS NOT NULL THEN DBMS_OUTPUT.PUT_LINE('null test'); END IF;\n"
             "END;",
             "nested equal|elements|null test"}});
    // A stored unit keeps the error in USER_ERRORS at the comparison.
    plsqltest::CompileAndExpect(*client_,
                                {{"CL_SAME", "FUNCTION",
                                  "CREATE OR REPLACE FUNCTION cl_same(a cl_pair, b cl_pair) RETURN BOOLEAN IS\n"
                                  "BEGIN\n"
                                  "  RETURN a = b;\n"
                                  "END;",
                                  "3/3 PL/SQL: Statement ignored|3/10 PLS-00306: wrong number or types of arguments "
                                  "in call to '='"}},
                                &Errors);
}

TEST_F(PlsqlCollectionLimits, ANewRecordElementStartsWithTheFieldDefaults)
{
    Expect({
        // EXTEND of a nested table and a VARRAY, a new key of an index-by
        // table created by assigning one field.
        {"DECLARE\n"
         "  TYPE r IS RECORD (a NUMBER := 5, b VARCHAR2(10) := 'x', c DATE);\n"
         "  TYPE nt IS TABLE OF r;\n"
         "  TYPE va IS VARRAY(3) OF r;\n"
         "  TYPE ib IS TABLE OF r INDEX BY PLS_INTEGER;\n"
         "  n nt := nt();\n"
         "  v va := va();\n"
         "  m ib;\n"
         "BEGIN\n"
         "  n.EXTEND;\n"
         "  v.EXTEND(2);\n"
         "  m(7).c := DATE '2024-01-01';\n"
         "  DBMS_OUTPUT.PUT_LINE(n(1).a || n(1).b || NVL(TO_CHAR(n(1).c), 'null'));\n"
         "  DBMS_OUTPUT.PUT_LINE(v(2).a || v(2).b || v.COUNT);\n"
         "  DBMS_OUTPUT.PUT_LINE(m(7).a || m(7).b || TO_CHAR(m(7).c, 'YYYY'));\n"
         "  m(7).a := 6;\n"
         "  DBMS_OUTPUT.PUT_LINE(m(7).a || m(7).b || TO_CHAR(m(7).c, 'YYYY'));\n"
         "END;",
         "5xnull|5x2|5x2024|6x2024"},
        // A package's record type, from another unit.
        {"DECLARE\n"
         "  l cl_pkg.items := cl_pkg.items();\n"
         "  m cl_pkg.item_map;\n"
         "BEGIN\n"
         "  l.EXTEND;\n"
         "  m('k').note := 'hi';\n"
         "  DBMS_OUTPUT.PUT_LINE(l(1).qty || l(1).tag || NVL(l(1).note, '-'));\n"
         "  DBMS_OUTPUT.PUT_LINE(m('k').qty || m('k').tag || m('k').note);\n"
         "END;",
         "1new-|1newhi"},
    });
}

}  // namespace
