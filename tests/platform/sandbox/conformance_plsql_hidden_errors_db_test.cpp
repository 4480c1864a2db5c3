// Compile errors that used to hide others or go unreported, as USER_ERRORS
// lists them: a type nothing declares beside the unit's other errors, each
// bad declaration of a package specification, built-in functions called
// with a wrong number of arguments (PLS-00306), and items declared after
// subprogram bodies (PLS-00103).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlHiddenErrors : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_HIDDEN_ERRS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE h_emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))",
                 "INSERT INTO h_emp VALUES (7369, 'SMITH', 800)",
                 "COMMIT",
                 "CREATE OR REPLACE PROCEDURE h_raise(p_empno NUMBER, p_pct NUMBER) IS BEGIN NULL; END;",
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
plsqltest::Client* PlsqlHiddenErrors::client_ = nullptr;

// Oracle ignores a declaration of a type nothing declares and analyses the
// rest of the unit: every unknown name is listed, in line order.
TEST_F(PlsqlHiddenErrors, AnUnknownTypeHidesNoOtherError)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"H_TYPES", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE h_types IS\n"
             "  v no_such_type;\n"
             "  n NUMBER;\n"
             "  w no_such_type := 1;\n"
             "BEGIN\n"
             "  n := nosuch_var;\n"
             "  SELECT COUNT(*) INTO n FROM nosuch_table;\n"
             "  SELECT sal INTO n FROM h_emp WHERE empno = 7369;\n"
             "END;",
             "2/3 PL/SQL: Item ignored|2/5 PLS-00201: identifier 'NO_SUCH_TYPE' must be declared|"
             "4/3 PL/SQL: Item ignored|4/5 PLS-00201: identifier 'NO_SUCH_TYPE' must be declared|"
             "6/3 PL/SQL: Statement ignored|6/8 PLS-00201: identifier 'NOSUCH_VAR' must be declared|"
             "7/3 PL/SQL: SQL Statement ignored|7/31 PL/SQL: ORA-00942: table or view does not exist"},
            {"H_TYPES_FN", "FUNCTION",
             "CREATE OR REPLACE FUNCTION h_types_fn RETURN NUMBER IS\n"
             "  TYPE num_tab IS TABLE OF NUMBER;\n"
             "  r h_missing_t;\n"
             "  t num_tab := num_tab(1, 2);\n"
             "BEGIN\n"
             "  RETURN t.COUNT + undeclared_n;\n"
             "END;",
             "3/3 PL/SQL: Item ignored|3/5 PLS-00201: identifier 'H_MISSING_T' must be declared|"
             "6/3 PL/SQL: Statement ignored|6/20 PLS-00201: identifier 'UNDECLARED_N' must be declared"},
            // Each bad declaration of a specification, whoever finds it.
            {"H_SPEC", "PACKAGE",
             "CREATE OR REPLACE PACKAGE h_spec IS\n"
             "  v1 no_type1;\n"
             "  c1 CONSTANT NUMBER;\n"
             "  v2 no_type2;\n"
             "  PROCEDURE p(a no_type3);\n"
             "  v3 h_emp.nosuch%TYPE;\n"
             "  v4 no_type4;\n"
             "END;",
             "2/3 PL/SQL: Item ignored|2/6 PLS-00201: identifier 'NO_TYPE1' must be declared|"
             "3/3 PL/SQL: Item ignored|"
             "3/3 PLS-00322: declaration of a constant 'C1' must contain an initialization assignment|"
             "4/3 PL/SQL: Item ignored|4/6 PLS-00201: identifier 'NO_TYPE2' must be declared|"
             "5/3 PL/SQL: Declaration ignored|5/17 PLS-00201: identifier 'NO_TYPE3' must be declared|"
             "6/3 PL/SQL: Item ignored|6/6 PLS-00302: component 'NOSUCH' must be declared|"
             "7/3 PL/SQL: Item ignored|7/6 PLS-00201: identifier 'NO_TYPE4' must be declared"},
        },
        &Errors);
    // So does a block, each error before what was ignored.
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  v no_such_type;\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  n := nosuch_var;\n"
                           "END;"),
              "ORA-06550: line 2, column 5:\nPLS-00201: identifier 'NO_SUCH_TYPE' must be declared\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Item ignored\n"
              "ORA-06550: line 5, column 8:\nPLS-00201: identifier 'NOSUCH_VAR' must be declared\n"
              "ORA-06550: line 5, column 3:\nPL/SQL: Statement ignored");
}

// Built-in functions take the arguments STANDARD declares them with; any
// other number is PLS-00306 at the function's name, in a statement or in a
// declaration's value.
TEST_F(PlsqlHiddenErrors, BuiltinsCalledWithAWrongNumberOfArguments)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"H_BUILTINS", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE h_builtins IS\n"
             "  n NUMBER;\n"
             "  s VARCHAR2(10);\n"
             "  m NUMBER := NVL(1);\n"
             "BEGIN\n"
             "  n := LENGTH('a', 'b');\n"
             "  s := SUBSTR(1);\n"
             "  s := UPPER();\n"
             "  n := NVL(n);\n"
             "  IF LENGTH(s, 2) > 1 THEN NULL; END IF;\n"
             "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(1, 2, 3, 4));\n"
             "  n := ROUND(1, 2, 3) + MOD(5);\n"
             "END;",
             "4/3 PL/SQL: Item ignored|4/15 PLS-00306: wrong number or types of arguments in call to 'NVL'|"
             "6/3 PL/SQL: Statement ignored|6/8 PLS-00306: wrong number or types of arguments in call to 'LENGTH'|"
             "7/3 PL/SQL: Statement ignored|7/8 PLS-00306: wrong number or types of arguments in call to 'SUBSTR'|"
             "8/3 PL/SQL: Statement ignored|8/8 PLS-00306: wrong number or types of arguments in call to 'UPPER'|"
             "9/3 PL/SQL: Statement ignored|9/8 PLS-00306: wrong number or types of arguments in call to 'NVL'|"
             "10/3 PL/SQL: Statement ignored|"
             "10/6 PLS-00306: wrong number or types of arguments in call to 'LENGTH'|"
             "11/3 PL/SQL: Statement ignored|"
             "11/24 PLS-00306: wrong number or types of arguments in call to 'TO_CHAR'|"
             "12/3 PL/SQL: Statement ignored|12/8 PLS-00306: wrong number or types of arguments in call to 'ROUND'"},
            // Every form STANDARD has compiles, and a name of the unit's own
            // comes before the built-in.
            {"H_BUILTINS_OK", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE h_builtins_ok IS\n"
             "  s VARCHAR2(100);\n"
             "  n NUMBER;\n"
             "  FUNCTION upper(a VARCHAR2, b VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN a || b; END;\n"
             "BEGIN\n"
             "  s := SUBSTR('abc', 2) || SUBSTR('abc', 1, 2) || LPAD('x', 3) || RPAD('x', 3, '.')\n"
             "       || TO_CHAR(SYSDATE) || TO_CHAR(SYSDATE, 'YYYY') || ROUND(1.5) || TRUNC(1.5, 1)\n"
             "       || NVL(s, 'x') || INSTR('abc', 'b', 1, 1) || REPLACE('abc', 'b') || upper('a', 'b');\n"
             "  n := GREATEST(1, 2, 3) + LEAST(4) + LENGTH(s) + MOD(5, 2) + POWER(2, 3);\n"
             "END;",
             ""},
        },
        &Errors);
}

// Items come before the subprogram bodies of their declarative part: one
// declared after a body is PLS-00103 at its first token.
// judgment: the lists are those Oracle's parser is taken to name there (a
// package body may also end there).
TEST_F(PlsqlHiddenErrors, ItemsDeclaredAfterSubprogramBodies)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"H_ORDER", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE h_order IS\n"
             "  PROCEDURE p IS BEGIN NULL; END;\n"
             "  v NUMBER;\n"
             "BEGIN\n"
             "  p;\n"
             "END;",
             "3/3 PLS-00103: Encountered the symbol \"V\" when expecting one of the following:\n\n"
             "   begin function pragma procedure"},
            {"H_ORDER_PKG", "PACKAGE", "CREATE OR REPLACE PACKAGE h_order_pkg IS\n  PROCEDURE p;\nEND;", ""},
            {"H_ORDER_PKG", "PACKAGE BODY",
             "CREATE OR REPLACE PACKAGE BODY h_order_pkg IS\n"
             "  PROCEDURE p IS BEGIN NULL; END;\n"
             "  g_count NUMBER := 0;\n"
             "END;",
             "3/3 PLS-00103: Encountered the symbol \"G_COUNT\" when expecting one of the following:\n\n"
             "   begin end function pragma procedure"},
            // Cursors, pragmas and more subprograms may follow a body.
            {"H_ORDER_OK", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE h_order_ok IS\n"
             "  v NUMBER := 1;\n"
             "  PROCEDURE q;\n"
             "  PROCEDURE q IS BEGIN v := v + 1; END;\n"
             "  CURSOR c IS SELECT ename FROM h_emp;\n"
             "  FUNCTION f RETURN NUMBER IS BEGIN RETURN v; END;\n"
             "BEGIN\n"
             "  q;\n"
             "END;",
             ""},
        },
        &Errors);
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  PROCEDURE p IS BEGIN NULL; END;\n"
                           "  v NUMBER;\n"
                           "BEGIN\n"
                           "  p;\n"
                           "END;"),
              "ORA-06550: line 3, column 3:\n"
              "PLS-00103: Encountered the symbol \"V\" when expecting one of the following:\n\n"
              "   begin function pragma procedure");
}

// A call of a procedure without a required argument, as EXEC sends it.
TEST_F(PlsqlHiddenErrors, ACallWithoutARequiredArgument)
{
    EXPECT_EQ(client_->Run("BEGIN h_raise(7369); END;"),
              "ORA-06550: line 1, column 7:\n"
              "PLS-00306: wrong number or types of arguments in call to 'H_RAISE'\n"
              "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored");
    EXPECT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(LENGTH('a', 'b')); END;"),
              "ORA-06550: line 1, column 28:\n"
              "PLS-00306: wrong number or types of arguments in call to 'LENGTH'\n"
              "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored");
}

}  // namespace
