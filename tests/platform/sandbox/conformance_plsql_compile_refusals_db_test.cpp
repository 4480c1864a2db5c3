// Compile errors Oracle finds before anything runs: a package body's private
// subprogram called before its declaration (PLS-00313), a built-in package's
// routine given arguments it has no overload for (PLS-00306 naming the
// routine, never a routine of the server's own), and syntax slips Oracle
// names at the token it met and reads past. Also overloads chosen by what
// a private function of the body gives.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlCompileRefusals : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_COMPILE_REFUSALS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE OR REPLACE PACKAGE r_order IS\n"
                 "  PROCEDURE a;\n"
                 "  PROCEDURE c;\n"
                 "END;",
                 "CREATE TABLE r_dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14))",
                 "CREATE TABLE r_emp (empno NUMBER(4) PRIMARY KEY, sal NUMBER(7,2), deptno NUMBER(2))",
                 "INSERT INTO r_dept VALUES (20, 'RESEARCH')",
                 "INSERT INTO r_emp VALUES (7369, 800, 20)",
                 "COMMIT",
                 "CREATE OR REPLACE PACKAGE r_item IS\n"
                 "  PROCEDURE a;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE r_fine IS\n"
                 "  PROCEDURE a;\n"
                 "  FUNCTION pub(x NUMBER) RETURN NUMBER;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Errors(const std::string& name, const std::string& type)
    {
        return plsqltest::UnitErrors(*client_, name, type);
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlCompileRefusals::client_ = nullptr;

const std::string kStatementStart =
    " when expecting one of the following:\n\n"
    "   ( begin case declare exit for goto if loop mod null pragma\n"
    "   raise return select update while with <an identifier>\n"
    "   <a double-quoted delimited-identifier> <a bind variable> <<\n"
    "   continue close current delete fetch lock insert open rollback\n"
    "   savepoint set sql execute commit forall merge pipe purge";
const std::string kAfterExpression =
    " when expecting one of the following:\n\n"
    "   * & = - + ; < / > at in is mod remainder not rem\n"
    "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
    "   like4 likec between || multiset member submultiset";

TEST_F(PlsqlCompileRefusals, APrivateSubprogramIsKnownFromItsDeclarationOn)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            // Called as a statement and in an expression before their
            // bodies; called again after them (line 16) it is known.
            {"R_ORDER", "PACKAGE BODY",
             "CREATE OR REPLACE PACKAGE BODY r_order IS\n"
             "  PROCEDURE a IS\n"
             "    n NUMBER;\n"
             "  BEGIN\n"
             "    b;\n"
             "    n := f(1) + 1;\n"
             "  END;\n"
             "  PROCEDURE b IS\n"
             "  BEGIN\n"
             "    NULL;\n"
             "  END;\n"
             "  FUNCTION f(x NUMBER) RETURN NUMBER IS\n"
             "  BEGIN\n"
             "    RETURN x;\n"
             "  END;\n"
             "  PROCEDURE c IS BEGIN b; END;\n"
             "END;",
             "5/5 PL/SQL: Statement ignored|5/5 PLS-00313: 'B' not declared in this scope|"
             "6/5 PL/SQL: Statement ignored|6/10 PLS-00313: 'F' not declared in this scope"},
            // A variable's initial value that calls it ignores the
            // variable's declaration.
            {"R_ITEM", "PACKAGE BODY",
             "CREATE OR REPLACE PACKAGE BODY r_item IS\n"
             "  v NUMBER := f(1);\n"
             "  PROCEDURE a IS BEGIN NULL; END;\n"
             "  FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN x; END;\n"
             "END;",
             "2/3 PL/SQL: Item ignored|2/15 PLS-00313: 'F' not declared in this scope"},
            // A forward declaration makes a private subprogram known; the
            // specification's members are known everywhere in the body; a
            // local routine of the member's own hides the later private one.
            {"R_FINE", "PACKAGE BODY",
             "CREATE OR REPLACE PACKAGE BODY r_fine IS\n"
             "  PROCEDURE b;\n"
             "  PROCEDURE a IS\n"
             "    n NUMBER;\n"
             "    PROCEDURE d IS BEGIN NULL; END;\n"
             "  BEGIN\n"
             "    b;\n"
             "    d;\n"
             "    n := pub(2);\n"
             "  END;\n"
             "  PROCEDURE b IS BEGIN NULL; END;\n"
             "  PROCEDURE d IS BEGIN NULL; END;\n"
             "  FUNCTION pub(x NUMBER) RETURN NUMBER IS BEGIN RETURN x; END;\n"
             "END;",
             ""},
        },
        &Errors);
}

TEST_F(PlsqlCompileRefusals, ABuiltinRoutineRefusesArgumentsItHasNoOverloadFor)
{
    // The whole block is refused before it runs: nothing is written.
    const struct {
        const char* block;
        const char* errors;
    } cases[] = {
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TRUE); END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'PUT_LINE'\n"
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored"},
        {"BEGIN DBMS_OUTPUT.PUT(1 = 1); END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'PUT'\n"
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE('a', 'b'); END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'PUT_LINE'\n"
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored"},
        // A DATE converts to no NUMBER: SLEEP has no overload for it.
        {"BEGIN DBMS_LOCK.SLEEP(SYSDATE); END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'SLEEP'\n"
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE('before');\n  DBMS_OUTPUT.PUT_LINE();\nEND;",
         "ORA-06550: line 3, column 3:\nPLS-00306: wrong number or types of arguments in call to 'PUT_LINE'\n"
         "ORA-06550: line 3, column 3:\nPL/SQL: Statement ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(client_->Run(c.block), c.errors);
    }
    EXPECT_EQ(client_->Output(), "");
}

TEST_F(PlsqlCompileRefusals, SyntaxSlipsAreNamedAtTheTokenMet)
{
    const std::string stray = "4/16 PLS-00103: Encountered the symbol \";\"" + kStatementStart +
                              "|8/1 PLS-00103: Encountered the symbol \"END\"" + kAfterExpression +
                              "\nThe symbol \";\" was substituted for \"END\" to continue.";
    const std::string word = "4/12 PLS-00103: Encountered the symbol \"ABC\"" + kAfterExpression;
    plsqltest::CompileAndExpect(
        *client_,
        {
            // A stray ";" after THEN: Oracle reads past it, so the missing
            // ";" before END is listed too.
            // judgment: no "substituted" line follows the stray ";".
            {"R_STRAY", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE r_stray(x NUMBER) IS\n"
             "  y NUMBER;\n"
             "BEGIN\n"
             "  IF x > 1 THEN;\n"
             "    y := 1;\n"
             "  END IF;\n"
             "  y := 2\n"
             "END;",
             stray.c_str()},
            // A name right after a literal in an assignment's value.
            {"R_WORD", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE r_word IS\n"
             "  x VARCHAR2(10);\n"
             "BEGIN\n"
             "  x := 'a' abc;\n"
             "END;",
             word.c_str()},
        },
        &Errors);
}

TEST_F(PlsqlCompileRefusals, AnOverloadTakesWhatAPrivateFunctionOrAJoinedColumnGives)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE r_show IS\n"
                           "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2;\n"
                           "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2;\n"
                           "  PROCEDURE run;\n"
                           "END;"),
              "");
    // A NUMBER converts to VARCHAR2, not to BOOLEAN, called by the member's
    // own name or through the package's.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY r_show IS\n"
                           "  FUNCTION what(v VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'text ' || v; END;\n"
                           "  FUNCTION what(b BOOLEAN) RETURN VARCHAR2 IS BEGIN RETURN 'boolean'; END;\n"
                           "  FUNCTION twice(n NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END;\n"
                           "  FUNCTION flag RETURN BOOLEAN IS BEGIN RETURN TRUE; END;\n"
                           "  PROCEDURE run IS\n"
                           "  BEGIN\n"
                           "    DBMS_OUTPUT.PUT_LINE(what(twice(21)));\n"
                           "    DBMS_OUTPUT.PUT_LINE(r_show.what(twice(4)));\n"
                           "    DBMS_OUTPUT.PUT_LINE(what(flag));\n"
                           "    FOR r IN (SELECT e.sal, d.dname FROM r_emp e JOIN r_dept d ON d.deptno = e.deptno)\n"
                           "    LOOP\n"
                           "      DBMS_OUTPUT.PUT_LINE(what(r.sal));\n"
                           "      DBMS_OUTPUT.PUT_LINE(what(r.dname));\n"
                           "    END LOOP;\n"
                           "  END;\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("R_SHOW", "PACKAGE BODY"), "");
    EXPECT_EQ(client_->Run("BEGIN r_show.run; END;"), "");
    EXPECT_EQ(client_->Output(), "text 42|text 8|boolean|text 800|text RESEARCH");
}

}  // namespace
