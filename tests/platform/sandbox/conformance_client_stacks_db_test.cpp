// What a caller of the client layer gets for everyday queries and failures
// that the server alone answers differently: the error stack names units
// whose own names hold '$' in full (Oracle allows '$' in names), and a
// CURSOR(subquery) in a select list gives each row a cursor over that row's
// subquery rows. Expected texts are Oracle's documented messages and stack
// layout (`ORA-06512: at "OWNER.UNIT", line N`).
#include <gtest/gtest.h>

#include <string>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

class ClientStacks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_CLSTK");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE dept_t (deptno NUMBER(2), dname VARCHAR2(14), founded DATE)",
                 "CREATE TABLE emp_t (ename VARCHAR2(10), deptno NUMBER(2), hired DATE)",
                 "INSERT INTO dept_t VALUES (10, 'ACCOUNTING', DATE '1990-01-02')",
                 "INSERT INTO dept_t VALUES (20, 'RESEARCH', DATE '1995-06-30')",
                 "INSERT INTO dept_t VALUES (40, 'OPERATIONS', NULL)",
                 "INSERT INTO emp_t VALUES ('KING', 10, DATE '1991-01-01')",
                 "INSERT INTO emp_t VALUES ('CLARK', 10, DATE '1989-05-05')",
                 "INSERT INTO emp_t VALUES ('SMITH', 20, DATE '1996-01-01')",
                 "COMMIT",
                 "CREATE OR REPLACE PACKAGE pkg$util AS\n  PROCEDURE divide(n NUMBER);\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY pkg$util AS\n  PROCEDURE divide(n NUMBER) IS\n    x NUMBER;\n"
                 "  BEGIN\n    x := 1 / n;\n  END;\nEND;",
                 "CREATE OR REPLACE PROCEDURE run$job(n NUMBER) IS\n  PROCEDURE step IS\n  BEGIN\n"
                 "    pkg$util.divide(n);\n  END;\nBEGIN\n  step;\nEND;",
                 "CREATE OR REPLACE PROCEDURE run(n NUMBER) IS\nBEGIN\n  run$job(n);\nEND;",
                 "CREATE OR REPLACE FUNCTION f$half(n NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN 1 / n;\nEND;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* ClientStacks::client_ = nullptr;

// A package, a procedure with a local subprogram and a function, each named
// with '$', failing below each other; and a procedure RUN beside RUN$JOB,
// so that RUN$JOB is told apart from a local subprogram JOB of RUN.
TEST_F(ClientStacks, UnitsNamedWithDollarAreNamedInFull)
{
    struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"BEGIN\n  run(0);\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_CLSTK.PKG$UTIL\", line 5\n"
         "ORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 4\nORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 7\n"
         "ORA-06512: at \"VZ_CLSTK.RUN\", line 3\nORA-06512: at line 2"},
        {"BEGIN\n  pkg$util.divide(0);\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_CLSTK.PKG$UTIL\", line 5\nORA-06512: at line 2"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := f$half(0);\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_CLSTK.F$HALF\", line 3\nORA-06512: at line 4"},
        // In a transaction the stack is named as well, and the work before stays.
        {"INSERT INTO emp_t VALUES ('X', 40, NULL)", ""},
        {"BEGIN\n  run$job(0);\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_CLSTK.PKG$UTIL\", line 5\n"
         "ORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 4\nORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 7\n"
         "ORA-06512: at line 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Run(c.sql), c.error) << c.sql;
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM emp_t WHERE ename = 'X'"), "1");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    // FORMAT_ERROR_BACKTRACE in a handler names them the same way.
    client_->Output();
    EXPECT_EQ(client_->Run("BEGIN\n  run(0);\nEXCEPTION\n  WHEN OTHERS THEN\n"
                           "    DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE);\nEND;"),
              "");
    EXPECT_EQ(client_->Output(),
              "ORA-06512: at \"VZ_CLSTK.PKG$UTIL\", line 5\nORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 4\n"
              "ORA-06512: at \"VZ_CLSTK.RUN$JOB\", line 7\nORA-06512: at \"VZ_CLSTK.RUN\", line 3\n"
              "ORA-06512: at line 2\n");
}

// A value too long for its column names "OWNER"."TABLE"."COLUMN" as Oracle
// does, computed or not. judgment: where the value is computed the sandbox
// cannot tell its length and leaves "actual" out, and where two written
// columns have that length it names none.
TEST_F(ClientStacks, ValueTooLargeNamesTheColumn)
{
    ASSERT_EQ(client_->Run("CREATE TABLE fit_t (code VARCHAR2(5), tag VARCHAR2(3), note VARCHAR2(5))"), "");
    struct {
        const char* sql;
        const char* error;
    } cases[] = {
        {"INSERT INTO fit_t (code) VALUES ('abc' || 'defg')",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"CODE\" (actual: 7, maximum: 5)"},
        {"INSERT INTO fit_t (code) VALUES ('abcdefg')",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"CODE\" (actual: 7, maximum: 5)"},
        {"INSERT INTO fit_t VALUES ('a', RPAD('b', 4), 'c')",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"TAG\" (actual: 4, maximum: 3)"},
        {"INSERT INTO fit_t (code, tag) SELECT 'a', ename FROM emp_t WHERE ename = 'SMITH'",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"TAG\" (actual: 5, maximum: 3)"},
        {"INSERT INTO fit_t (code, tag) VALUES ('a', 'b')", ""},
        {"UPDATE vz_clstk.fit_t f SET f.code = LPAD('x', 9)",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"CODE\" (actual: 9, maximum: 5)"},
        {"UPDATE fit_t SET tag = code || 'yyy', code = 'z'",
         "ORA-12899: value too large for column \"VZ_CLSTK\".\"FIT_T\".\"TAG\" (actual: 4, maximum: 3)"},
        {"INSERT INTO fit_t (code, note) VALUES ('a', 'b' || RPAD('c', 8))",
         "ORA-12899: value too large for column (actual: 9, maximum: 5)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Run(c.sql), c.error) << c.sql;
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// Each row's cursor holds the subquery's rows for that row: correlated by a
// number, by a date, by a value that is NULL (no rows), and not at all.
TEST_F(ClientStacks, CursorExpressionsGiveEachRowItsRows)
{
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(st);
    struct {
        const char* sql;
        const char* rows;  // per outer row: "outer:inner,inner;"
    } cases[] = {
        {"SELECT d.dname, CURSOR(SELECT e.ename FROM emp_t e WHERE e.deptno = d.deptno ORDER BY e.ename) "
         "FROM dept_t d ORDER BY d.deptno",
         "ACCOUNTING:CLARK,KING;RESEARCH:SMITH;OPERATIONS:;"},
        {"SELECT dname, CURSOR(SELECT ename FROM emp_t WHERE hired > dept_t.founded ORDER BY ename) AS later "
         "FROM dept_t ORDER BY deptno",
         "ACCOUNTING:KING,SMITH;RESEARCH:SMITH;OPERATIONS:;"},
        {"SELECT 'x', CURSOR(SELECT COUNT(*) FROM emp_t) FROM dual", "x:3;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(OCI_ExecuteStmt(st, ocilib::Widen(c.sql).c_str())) << plsqltest::LastError();
        OCI_Resultset* rs = OCI_GetResultset(st);
        ASSERT_TRUE(rs);
        ASSERT_EQ(OCI_ColumnGetType(OCI_GetColumn(rs, 2)), static_cast<unsigned>(OCI_CDT_CURSOR));
        std::string got;
        while (OCI_FetchNext(rs)) {
            got += ocilib::Narrow(OCI_GetString(rs, 1)) + ":";
            OCI_Statement* inner = OCI_GetStatement(rs, 2);
            ASSERT_TRUE(inner);
            OCI_Resultset* irs = OCI_GetResultset(inner);
            ASSERT_TRUE(irs);
            bool first = true;
            while (OCI_FetchNext(irs)) {
                got += (first ? "" : ",") + ocilib::Narrow(OCI_GetString(irs, 1));
                first = false;
            }
            got += ";";
        }
        EXPECT_EQ(got, c.rows);
    }
    // Oracle heads the column with the expression's text, blanks left out;
    // judgment: cut at 30 characters, as a name before Oracle 12.2.
    ASSERT_TRUE(OCI_ExecuteStmt(st, ocilib::Widen("SELECT CURSOR(SELECT ename FROM emp_t e WHERE "
                                                  "e.deptno = d.deptno) FROM dept_t d").c_str()));
    EXPECT_EQ(ocilib::Narrow(OCI_ColumnGetName(OCI_GetColumn(OCI_GetResultset(st), 1))),
              "CURSOR(SELECTENAMEFROMEMP_TEWH");
    OCI_StatementFree(st);
    EXPECT_EQ(client_->Run("COMMIT"), "");
}

}  // namespace
