// Compile errors of declarations and of names used before they are
// declared, as USER_ERRORS lists them: Oracle's texts at the user's line and
// column, and every other error of the unit beside them (a declaration Oracle
// ignores hides nothing). Also calls of overloaded routines with an argument
// whose type only the compiler knows (a query's column, a computed value):
// Oracle converts it to the one overload that can take it.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlDeclarationErrors : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_DECL_ERRS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE d_emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2), "
                 "hiredate DATE)",
                 "INSERT INTO d_emp VALUES (7369, 'SMITH', 800, DATE '1980-12-17')",
                 "COMMIT",
                 "ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    // "line/position text" of the unit's errors in SEQUENCE order, "|"-joined.
    static std::string Errors(const std::string& name, const std::string& type)
    {
        return plsqltest::UnitErrors(*client_, name, type);
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlDeclarationErrors::client_ = nullptr;

using plsqltest::UnitCase;

TEST_F(PlsqlDeclarationErrors, DeclarationsOracleRefusesHideNoOtherError)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            // judgment: PLS-00215 stands alone at the type's name; PLS-00322
            // follows "Item ignored" at the constant's name, and a use of the
            // ignored constant is PLS-00320 (Oracle's documented texts).
            {"D_LENGTHS", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE d_lengths IS\n"
             "  a VARCHAR2(0);\n"
             "  b VARCHAR2(32767);\n"
             "  c CHAR(32768);\n"
             "  k CONSTANT NUMBER;\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  n := nosuch;\n"
             "  n := k + 1;\n"
             "END;",
             "2/5 PLS-00215: String length constraints must be in range (1 .. 32767)|"
             "4/5 PLS-00215: String length constraints must be in range (1 .. 32767)|"
             "5/3 PL/SQL: Item ignored|"
             "5/3 PLS-00322: declaration of a constant 'K' must contain an initialization assignment|"
             "8/3 PL/SQL: Statement ignored|8/8 PLS-00201: identifier 'NOSUCH' must be declared|"
             "9/3 PL/SQL: Statement ignored|9/8 PLS-00320: the declaration of the type of this expression is "
             "incomplete or malformed"},
            {"D_LENGTH_OK", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE d_length_ok IS\n"
             "  a VARCHAR2(32767);\n"
             "  b CHAR(1);\n"
             "  c CONSTANT VARCHAR2(1) := 'x';\n"
             "BEGIN\n"
             "  a := c;\n"
             "END;",
             ""},
            // A wrong initial value or a type of no column: the server's
            // check still looks at the statements.
            {"D_HIDDEN", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE d_hidden IS\n"
             "  b BOOLEAN := 1;\n"
             "  v d_emp.salary%TYPE;\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  SELECT COUNT(*) INTO n FROM d_nosuch;\n"
             "  n := undeclared_x;\n"
             "END;",
             "2/3 PL/SQL: Item ignored|2/16 PLS-00382: expression is of wrong type|"
             "3/3 PL/SQL: Item ignored|3/5 PLS-00302: component 'SALARY' must be declared|"
             "6/3 PL/SQL: SQL Statement ignored|6/31 PL/SQL: ORA-00942: table or view does not exist|"
             "7/3 PL/SQL: Statement ignored|7/8 PLS-00201: identifier 'UNDECLARED_X' must be declared"},
            // Neither an assignment to a name declared nowhere nor a bind
            // variable (which a stored unit cannot have) hides what follows.
            // judgment: PLS-00049 stands alone at the bind's colon, as for a
            // trigger's :NEW of no such column.
            {"D_TARGETS", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE d_targets IS\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  v_total := 1;\n"
             "  n := :x;\n"
             "  :y := n;\n"
             "  n := nosuch;\n"
             "END;",
             "4/3 PL/SQL: Statement ignored|4/3 PLS-00201: identifier 'V_TOTAL' must be declared|"
             "5/8 PLS-00049: bad bind variable 'X'|6/3 PLS-00049: bad bind variable 'Y'|"
             "7/3 PL/SQL: Statement ignored|7/8 PLS-00201: identifier 'NOSUCH' must be declared"},
        },
        &Errors);
}

// An anonymous block lists them all as ORA-06550, each error before the row
// that says what was ignored.
TEST_F(PlsqlDeclarationErrors, ABlockListsTheTranslatorsAndTheChecksErrors)
{
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  b BOOLEAN := 1;\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  n := SYSDATE;\n"
                           "  n := nosuch;\n"
                           "  SELECT COUNT(*) INTO n FROM d_nosuch;\n"
                           "END;"),
              "ORA-06550: line 2, column 16:\nPLS-00382: expression is of wrong type\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Item ignored\n"
              "ORA-06550: line 5, column 8:\nPLS-00382: expression is of wrong type\n"
              "ORA-06550: line 5, column 3:\nPL/SQL: Statement ignored\n"
              "ORA-06550: line 6, column 8:\nPLS-00201: identifier 'NOSUCH' must be declared\n"
              "ORA-06550: line 6, column 3:\nPL/SQL: Statement ignored\n"
              "ORA-06550: line 7, column 31:\nPL/SQL: ORA-00942: table or view does not exist\n"
              "ORA-06550: line 7, column 3:\nPL/SQL: SQL Statement ignored");
    // The block that compiles runs as before.
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;"), "");
}

TEST_F(PlsqlDeclarationErrors, ALocalSubprogramCalledBeforeItsDeclaration)
{
    plsqltest::CompileAndExpect(*client_,
                {
                    {"D_ORDER", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE d_order IS\n"
                     "  n NUMBER;\n"
                     "  PROCEDURE a IS\n"
                     "  BEGIN\n"
                     "    b;\n"
                     "    n := f(1);\n"
                     "  END;\n"
                     "  PROCEDURE b IS\n"
                     "  BEGIN\n"
                     "    NULL;\n"
                     "  END;\n"
                     "  FUNCTION f(x NUMBER) RETURN NUMBER IS\n"
                     "  BEGIN\n"
                     "    RETURN x;\n"
                     "  END;\n"
                     "BEGIN\n"
                     "  a;\n"
                     "  b;\n"
                     "END;",
                     "5/5 PL/SQL: Statement ignored|5/5 PLS-00313: 'B' not declared in this scope|"
                     "6/5 PL/SQL: Statement ignored|6/10 PLS-00313: 'F' not declared in this scope"},
                    // A forward declaration makes it known.
                    {"D_FORWARD", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE d_forward IS\n"
                     "  PROCEDURE b;\n"
                     "  PROCEDURE a IS\n"
                     "  BEGIN\n"
                     "    b;\n"
                     "  END;\n"
                     "  PROCEDURE b IS\n"
                     "  BEGIN\n"
                     "    NULL;\n"
                     "  END;\n"
                     "BEGIN\n"
                     "  a;\n"
                     "END;",
                     ""},
                },
                &Errors);
}

TEST_F(PlsqlDeclarationErrors, AnOverloadTakesWhatItsArgumentConvertsTo)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE d_show IS\n"
                           "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2;\n"
                           "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY d_show IS\n"
                           "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'text ' || v; END;\n"
                           "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2 IS BEGIN RETURN 'boolean'; END;\n"
                           "END;"),
              "");
    // A NUMBER or a DATE converts to VARCHAR2, not to BOOLEAN.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION d_calls RETURN VARCHAR2 IS\n"
                           "  s VARCHAR2(400);\n"
                           "  n NUMBER := 7;\n"
                           "  CURSOR c IS SELECT e.sal, e.hiredate AS hired FROM d_emp e;\n"
                           "  cr c%ROWTYPE;\n"
                           "BEGIN\n"
                           "  FOR r IN (SELECT sal, hiredate, sal * 2 twice FROM d_emp) LOOP\n"
                           "    s := d_show.what(r.sal) || '; ' || d_show.what(r.hiredate) || '; ' ||\n"
                           "         d_show.what(r.twice);\n"
                           "  END LOOP;\n"
                           "  FOR q IN c LOOP\n"
                           "    s := s || '; ' || d_show.what(q.sal);\n"
                           "  END LOOP;\n"
                           "  OPEN c;\n"
                           "  FETCH c INTO cr;\n"
                           "  CLOSE c;\n"
                           "  s := s || '; ' || d_show.what(cr.hired) || '; ' || d_show.what(n + 1) || '; ' ||\n"
                           "       d_show.what(ABS(-5)) || '; ' || d_show.what(TRUNC(n / 2)) || '; ' ||\n"
                           "       d_show.what(NVL(n, 0) * 10) || '; ' || d_show.what(n > 1);\n"
                           "  RETURN s;\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("D_CALLS", "FUNCTION"), "");
    EXPECT_EQ(client_->Rows("SELECT d_calls FROM dual"),
              "text 800; text 17-DEC-80; text 1600; text 800; text 17-DEC-80; text 8; text 5; text 3; text 70; "
              "boolean");
}

}  // namespace
