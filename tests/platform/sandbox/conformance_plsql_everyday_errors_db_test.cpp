// The mistakes people make daily in units, and what Oracle reports for
// them: USER_ERRORS rows at the user's line and column, and runtime error
// stacks with ORA-06512 at the user's lines. Texts and numbers are Oracle's
// documented messages; where the column Oracle gives is not documented, the
// case says so.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlEverydayErrors : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_DAILY_ERRS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))",
                 "INSERT INTO emp VALUES (7369, 'SMITH', 800)",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    // "line/position text" of the unit's errors in SEQUENCE order, "|"-joined.
    static std::string Errors(const char* name)
    {
        return client_->Rows(std::string("SELECT line || '/' || position || ' ' || text FROM user_errors "
                                         "WHERE name = '") +
                             name + "' ORDER BY sequence");
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlEverydayErrors::client_ = nullptr;

struct CompileCase {
    const char* name;
    const char* ddl;
    const char* errors;  // Errors(name)
};

TEST_F(PlsqlEverydayErrors, CompileErrorsStandAtTheUsersLineAndColumn)
{
    const CompileCase cases[] = {
        {"P_TYPO",
         "CREATE OR REPLACE PROCEDURE p_typo(p_id NUMBER) IS\n"
         "  v_sal NUMBER;\n"
         "BEGIN\n"
         "  SELECT sal INTO v_sal FROM emp WHERE empno = p_id;\n"
         "  v_sal := v_sall * 2;\n"
         "END;",
         "5/3 PL/SQL: Statement ignored|5/12 PLS-00201: identifier 'V_SALL' must be declared"},
        {"P_COLUMN",
         "CREATE OR REPLACE PROCEDURE p_column(p_id NUMBER) IS\n"
         "  v NUMBER;\n"
         "BEGIN\n"
         "  SELECT salary INTO v\n"
         "    FROM emp WHERE empno = p_id;\n"
         "END;",
         "4/3 PL/SQL: SQL Statement ignored|4/10 PL/SQL: ORA-00904: \"SALARY\": invalid identifier"},
        {"P_TABLE",
         "CREATE OR REPLACE PROCEDURE p_table IS\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  SELECT COUNT(*) INTO n FROM employeez;\n"
         "END;",
         "4/3 PL/SQL: SQL Statement ignored|4/31 PL/SQL: ORA-00942: table or view does not exist"},
        // A missing END IF: the END of the unit is taken for it and Oracle
        // wants IF after it.
        {"P_ENDIF",
         "CREATE OR REPLACE PROCEDURE p_endif(n NUMBER) IS\n"
         "BEGIN\n"
         "  IF n > 1 THEN\n"
         "    NULL;\n"
         "END;",
         "5/4 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   if"},
        // Both rows at the statement's first column, "Statement ignored"
        // first, as SHOW ERRORS lists them.
        {"P_IN_PARAM",
         "CREATE OR REPLACE PROCEDURE p_in_param(p NUMBER, q IN OUT NUMBER) IS\n"
         "BEGIN\n"
         "  q := 1;\n"
         "  p := 2;\n"
         "END;",
         "4/3 PL/SQL: Statement ignored|4/3 PLS-00363: expression 'P' cannot be used as an assignment target"},
        {"P_RETURNS",
         "CREATE OR REPLACE PROCEDURE p_returns IS\n"
         "BEGIN\n"
         "  RETURN 1;\n"
         "END;",
         "3/3 PL/SQL: Statement ignored|3/3 PLS-00372: In a procedure, RETURN statement cannot contain an expression"},
        // A trigger's lines count from its block; a column :NEW lacks is a
        // bad bind variable at its colon, with no "Statement ignored".
        {"EMP_BAD_TRG",
         "CREATE OR REPLACE TRIGGER emp_bad_trg BEFORE INSERT ON emp FOR EACH ROW\n"
         "BEGIN\n"
         "  :NEW.salary := 0;\n"
         "  IF :OLD.nosuch > 1 THEN NULL; END IF;\n"
         "END;",
         "2/3 PLS-00049: bad bind variable 'NEW.SALARY'|3/6 PLS-00049: bad bind variable 'OLD.NOSUCH'"},
        // A cursor's query is analysed where it is declared, not where it
        // is opened.
        {"P_CURSOR",
         "CREATE OR REPLACE PROCEDURE p_cursor IS\n"
         "  CURSOR c IS SELECT salary FROM emp;\n"
         "  CURSOR c2 IS\n"
         "    SELECT empno\n"
         "      FROM employeez;\n"
         "BEGIN\n"
         "  FOR r IN c LOOP\n"
         "    NULL;\n"
         "  END LOOP;\n"
         "  OPEN c2;\n"
         "  CLOSE c2;\n"
         "END;",
         "2/15 PL/SQL: SQL Statement ignored|2/22 PL/SQL: ORA-00904: \"SALARY\": invalid identifier|"
         "4/5 PL/SQL: SQL Statement ignored|5/12 PL/SQL: ORA-00942: table or view does not exist"},
        // An exception nothing declares; a member a package lacks and a
        // package that is nowhere, at the dotted name's first part.
        {"P_NAMES",
         "CREATE OR REPLACE PROCEDURE p_names IS\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LIN('x');\n"
         "  no_such_pkg.run(1);\n"
         "END;",
         "3/3 PL/SQL: Statement ignored|3/3 PLS-00302: component 'PUT_LIN' must be declared|"
         "4/3 PL/SQL: Statement ignored|4/3 PLS-00201: identifier 'NO_SUCH_PKG.RUN' must be declared"},
        // x.y outside SQL: a component a declared collection lacks, and a
        // dotted name nothing declares, at the name's first part.
        {"P_DOTTED",
         "CREATE OR REPLACE PROCEDURE p_dotted IS\n"
         "  TYPE num_tab IS TABLE OF NUMBER;\n"
         "  nums num_tab := num_tab(1, 2);\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  n := nums.cnt;\n"
         "  n := nosuch.thing;\n"
         "END;",
         "6/3 PL/SQL: Statement ignored|6/8 PLS-00302: component 'CNT' must be declared|"
         "7/3 PL/SQL: Statement ignored|7/8 PLS-00201: identifier 'NOSUCH.THING' must be declared"},
        // Two parameters of one name (the column Oracle gives is assumed:
        // the second one's).
        {"P_TWICE",
         "CREATE OR REPLACE PROCEDURE p_twice(p_id NUMBER,\n"
         "                                    p_id VARCHAR2) IS\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "2/37 PLS-00410: duplicate fields in RECORD,TABLE or argument list are not permitted"},
        // A type nothing declares: an ignored item or declaration, and in a
        // stand-alone subprogram's heading the end of the analysis.
        {"PKG_TYPES",
         "CREATE OR REPLACE PACKAGE pkg_types IS\n"
         "  SUBTYPE money IS NUMBER(10,2);\n"
         "  total no_such_type;\n"
         "  PROCEDURE pay(amount money, account acct_type);\n"
         "END;",
         "3/3 PL/SQL: Item ignored|3/9 PLS-00201: identifier 'NO_SUCH_TYPE' must be declared|"
         "4/3 PL/SQL: Declaration ignored|4/39 PLS-00201: identifier 'ACCT_TYPE' must be declared"},
        {"PKG_TYPES2",
         "CREATE OR REPLACE PACKAGE pkg_types2 IS\n"
         "  SUBTYPE money IS NUMBER(10,2);\n"
         "  PROCEDURE pay(amount money, account acct_type);\n"
         "END;",
         "3/3 PL/SQL: Declaration ignored|3/39 PLS-00201: identifier 'ACCT_TYPE' must be declared"},
        {"P_PARAM_TYPE",
         "CREATE OR REPLACE PROCEDURE p_param_type(p acct_type) IS\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "0/0 PL/SQL: Compilation unit analysis terminated|1/26 PLS-00201: identifier 'ACCT_TYPE' must be declared"},
        // Statements side by side: "SQL Statement ignored" at the failing one.
        {"P_ONE_LINE", "CREATE OR REPLACE PROCEDURE p_one_line IS n NUMBER; BEGIN n := 1; SELECT salary INTO n FROM emp; END;",
         "1/49 PL/SQL: SQL Statement ignored|1/56 PL/SQL: ORA-00904: \"SALARY\": invalid identifier"},
        {"P_RAISE",
         "CREATE OR REPLACE PROCEDURE p_raise IS\n"
         "BEGIN\n"
         "  RAISE not_declared;\n"
         "END;",
         "3/3 PL/SQL: Statement ignored|3/9 PLS-00201: identifier 'NOT_DECLARED' must be declared"},
        // The bad one of two binds on a line: at its own colon.
        {"EMP_BAD_TRG2",
         "CREATE OR REPLACE TRIGGER emp_bad_trg2 BEFORE INSERT ON emp FOR EACH ROW\n"
         "BEGIN\n"
         "  :NEW.ename := UPPER(:NEW.enam);\n"
         "END;",
         "2/23 PLS-00049: bad bind variable 'NEW.ENAM'"},
        // VALUES with fewer or more values than the columns named: the
        // error at the table's name (where Oracle's SQL*Plus puts its "*"
        // for ORA-00947 / ORA-00913; the column is assumed, not documented).
        {"P_VALUES",
         "CREATE OR REPLACE PROCEDURE p_values IS\n"
         "BEGIN\n"
         "  INSERT INTO emp (empno, ename) VALUES (1);\n"
         "  INSERT INTO emp (empno)\n"
         "    VALUES (2, 'X');\n"
         "END;",
         "3/3 PL/SQL: SQL Statement ignored|3/15 PL/SQL: ORA-00947: not enough values|"
         "4/3 PL/SQL: SQL Statement ignored|4/15 PL/SQL: ORA-00913: too many values"},
        // A function without a RETURN statement compiles (it fails when run).
        {"F_NO_RETURN", "CREATE OR REPLACE FUNCTION f_no_return RETURN NUMBER IS\nBEGIN\n  NULL;\nEND;", ""},
        {"P_HELPER", "CREATE OR REPLACE PROCEDURE p_helper IS\nBEGIN\n  NULL;\nEND;", ""},
        // A function called as a statement, a procedure where a value is
        // wanted, a SELECT without INTO, a bare RETURN in a function.
        {"P_AS_STATEMENT", "CREATE OR REPLACE PROCEDURE p_as_statement IS\nBEGIN\n  f_no_return;\nEND;",
         "3/3 PL/SQL: Statement ignored|3/3 PLS-00221: 'F_NO_RETURN' is not a procedure or is undefined"},
        {"P_NO_INTO",
         "CREATE OR REPLACE PROCEDURE p_no_into IS\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  SELECT COUNT(*) FROM emp;\n"
         "  n := p_helper;\n"
         "END;",
         "4/3 PLS-00428: an INTO clause is expected in this SELECT statement|"
         "5/3 PL/SQL: Statement ignored|5/8 PLS-00222: no function with name 'P_HELPER' exists in this scope"},
        // A column the table lacks in a %TYPE declaration.
        {"P_COLUMN_TYPE",
         "CREATE OR REPLACE PROCEDURE p_column_type IS\n"
         "  v_sal emp.sal%TYPE;\n"
         "  v_bonus emp.bonus%TYPE;\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "3/3 PL/SQL: Item ignored|3/11 PLS-00302: component 'BONUS' must be declared"},
        {"P_ROW_TYPE",
         "CREATE OR REPLACE PROCEDURE p_row_type IS\n"
         "  CURSOR c IS SELECT empno FROM emp;\n"
         "  r1 c%ROWTYPE;\n"
         "  r2 emp%ROWTYPE;\n"
         "  r3 employee%ROWTYPE;\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "5/3 PL/SQL: Item ignored|5/6 PLS-00201: identifier 'EMPLOYEE' must be declared"},
        {"P_PARAM_COLUMN",
         "CREATE OR REPLACE PROCEDURE p_param_column(p emp.bonus%TYPE) IS\nBEGIN\n  NULL;\nEND;",
         "0/0 PL/SQL: Compilation unit analysis terminated|1/28 PLS-00302: component 'BONUS' must be declared"},
        {"PKG_PARAM_COLUMN",
         "CREATE OR REPLACE PACKAGE pkg_param_column IS\n"
         "  PROCEDURE pay(p_sal emp.sal%TYPE, p_bonus emp.bonus%TYPE);\n"
         "END;",
         "2/3 PL/SQL: Declaration ignored|2/45 PLS-00302: component 'BONUS' must be declared"},
        {"F_BARE_RETURN", "CREATE OR REPLACE FUNCTION f_bare_return RETURN NUMBER IS\nBEGIN\n  RETURN;\nEND;",
         "3/3 PL/SQL: Statement ignored|3/3 PLS-00503: RETURN <value> statement required for this return from "
         "function"},
    };
    for (const CompileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client_->Run(c.ddl), "");
        EXPECT_EQ(Errors(c.name), c.errors);
        EXPECT_EQ(client_->Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name + "'"),
                  *c.errors ? "INVALID" : "VALID");
    }
    EXPECT_EQ(client_->Run("DROP TRIGGER emp_bad_trg"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER emp_bad_trg2"), "");
}

struct StackCase {
    const char* sql;
    const char* error;  // the whole error text the caller gets
};

TEST_F(PlsqlEverydayErrors, RuntimeErrorsCarryTheUnitsLines)
{
    for (const char* ddl : {
             "CREATE OR REPLACE PROCEDURE check_sal(p NUMBER) IS\n"
             "BEGIN\n"
             "  IF p > 1000 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20001, 'too big: ' || p);\n"
             "  END IF;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE salary_desk AS\n"
             "  e_custom EXCEPTION;\n"
             "  PROCEDURE run(p NUMBER);\n"
             "  PROCEDURE fail;\n"
             "END salary_desk;",
             "CREATE OR REPLACE PACKAGE BODY salary_desk AS\n"
             "  PROCEDURE run(p NUMBER) IS\n"
             "  BEGIN\n"
             "    check_sal(p);\n"
             "  END run;\n"
             "  PROCEDURE fail IS\n"
             "  BEGIN\n"
             "    RAISE e_custom;\n"
             "  END;\n"
             "END salary_desk;",
             "CREATE OR REPLACE PACKAGE broken_init AS\n"
             "  g NUMBER;\n"
             "  FUNCTION get RETURN NUMBER;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY broken_init AS\n"
             "  FUNCTION get RETURN NUMBER IS BEGIN RETURN g; END;\n"
             "BEGIN\n"
             "  g := 1 / 0;\n"
             "END;",
             "CREATE OR REPLACE FUNCTION no_return RETURN NUMBER IS\nBEGIN\n  NULL;\nEND;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    const StackCase cases[] = {
        {"BEGIN\n  salary_desk.run(5000);\nEND;",
         "ORA-20001: too big: 5000\n"
         "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.CHECK_SAL\", line 4\n"
         "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.SALARY_DESK\", line 4\n"
         "ORA-06512: at line 2"},
        {"BEGIN\n  salary_desk.fail;\nEND;",
         "ORA-06510: PL/SQL: unhandled user-defined exception\n"
         "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.SALARY_DESK\", line 8\n"
         "ORA-06512: at line 2"},
        {"DECLARE\n  e EXCEPTION;\nBEGIN\n  RAISE e;\nEND;",
         "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 4"},
        // The package is instantiated before the call reaches it: its
        // initialisation's line, then the caller's.
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(broken_init.get);\nEND;",
         "ORA-01476: divisor is equal to zero\n"
         "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.BROKEN_INIT\", line 4\n"
         "ORA-06512: at line 2"},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(client_->Run(c.sql), c.error);
    }
    // Falling off a function's end: the function's own line (its END),
    // then the caller's.
    EXPECT_EQ(client_->Run("DECLARE\n  v NUMBER;\nBEGIN\n  v := no_return;\nEND;"),
              "ORA-06503: PL/SQL: Function returned without value\n"
              "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.NO_RETURN\", line 4\nORA-06512: at line 4");
    // The backtrace a handler reads names the failing lines down to it.
    plsqltest::ExpectBlocks(*client_, {{"BEGIN\n  salary_desk.run(5000);\nEXCEPTION WHEN OTHERS THEN\n"
                                        "  DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE);\nEND;",
                                        "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.CHECK_SAL\", line 4\n"
                                        "ORA-06512: at \"VZ_PLSQL_DAILY_ERRS.SALARY_DESK\", line 4\n"
                                        "ORA-06512: at line 2\n"},
                                       {"DECLARE v NUMBER; BEGIN v := no_return; EXCEPTION WHEN OTHERS THEN "
                                        "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
                                        "-6503 ORA-06503: PL/SQL: Function returned without value"}});
}

}  // namespace
