// The width the line-mode client gives a query's expression columns, as
// Oracle's command-line client does: a character column is as wide as the
// length Oracle describes for it (its heading cut to that width), and a
// CURSOR(subquery) column prints each row's nested rows under
// "CURSOR STATEMENT : n".
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_EXPR_WIDTHS";
const char* const kPassword = "pw_expr_widths";

class LineExpressionWidths : public linetest::ScriptFixture {
protected:
    LineExpressionWidths() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(LineExpressionWidths, LiteralsAndDateModelsAreTheirLength)
{
    Expect({
        // A literal is CHAR(3); literals joined are as long as together.
        {"SELECT 'abc' FROM dual;\n", {"\n'AB\n---\nabc\n"}},
        {"SELECT 'ab'||'c' AS x, 'de' y FROM dual;\n", {"\nX   Y\n--- --\nabc de\n"}},
        {"SELECT TO_CHAR(DATE '2020-03-04', 'YYYY') FROM dual;\n", {"\nTO_C\n----\n2020\n"}},
        {"SELECT TO_CHAR(TIMESTAMP '1980-12-17 09:05:00', 'DD-MON-YYYY HH24:MI:SS') FROM dual;\n",
         {"\nTO_CHAR(TIMESTAMP'19\n--------------------\n17-DEC-1980 09:05:00\n"}},
        // judgment: MONTH as long as its longest English name.
        {"SELECT TO_CHAR(DATE '2020-05-04', 'FMMonth') m FROM dual;\n", {"\nM\n---------\nMay\n"}},
    });
}

TEST_F(LineExpressionWidths, CursorExpressionsPrintEachRowsRows)
{
    Expect({
        {"CREATE TABLE staff (name VARCHAR2(10), dept NUMBER);\n"
         "INSERT INTO staff VALUES ('CLARK', 10);\nINSERT INTO staff VALUES ('KING', 10);\n"
         "INSERT INTO staff VALUES ('SMITH', 20);\nCOMMIT;\n",
         {"Commit complete."}},
        {"SELECT d.n, CURSOR(SELECT s.name FROM staff s WHERE s.dept = d.n ORDER BY s.name) team "
         "FROM (SELECT 10 AS n FROM dual UNION ALL SELECT 30 FROM dual) d ORDER BY d.n;\n",
         {"         N TEAM\n---------- --------------------\n        10 CURSOR STATEMENT : 2\n\n"
          "CURSOR STATEMENT : 2\n\nNAME\n----------\nCLARK\nKING\n",
          "         N TEAM\n---------- --------------------\n        30 CURSOR STATEMENT : 2\n\n"
          "CURSOR STATEMENT : 2\n\nno rows selected\n"}},
    });
}

}  // namespace
