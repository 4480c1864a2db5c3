// Semantic compile errors of everyday units as USER_ERRORS lists them:
// Oracle's message texts at the user's line and column, every error of the
// unit (those the translator finds beside those the server's check finds),
// numbered as SHOW ERRORS lists them. Where an error stands at the very
// start of its statement, SHOW ERRORS (ordered by line, position and
// message number) lists "PL/SQL: Statement ignored" (message number 0)
// first; SEQUENCE follows that listing here.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// Compiles PL/SQL units that are wrong on purpose and compares the error rows recorded for each
// with one expected string. Suite setup opens a single client and creates the table, procedure and
// package specification that the units refer to. The tests then pass lists of cases (unit name,
// type, source, expected rows) to CompileAndExpect, together with Errors as the function that
// reads the rows back. All tests work in the same schema through the shared client_, so an object
// left by one is seen by the next. One test also runs statements against its broken units to see
// how they fail at the caller.
class PlsqlSemanticErrors : public testing::Test {
protected:
    // Runs once, before the first test of the suite. An ASSERT that fails returns from this
    // function at once, so the remaining statements are not tried on top of a missing object.
    static void SetUpTestSuite()
    {
        // The fixture owns this client through a raw pointer until TearDownTestSuite deletes it.
        // The name is also the schema name in the expected ORA-04098 and PLS-00905 texts, so it
        // can't be changed here alone.
        client_ = new plsqltest::Client("VZ_PLSQL_SEMANTIC_ERRS");
        ASSERT_TRUE(client_->ok());
        // Order matters: the INSERT needs the table. The shapes matter too. s_helper takes one
        // parameter, so the call with two arguments in S_ARGS is wrong; s_emp has no SALARY
        // column, which the ORA-00904 and PLS-00302 cases rely on; s_pkg gets only its
        // specification, and its faulty body is compiled by a test. An empty string from Run means
        // success.
        for (const char* sql : {
                 "CREATE TABLE s_emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))",
                 "INSERT INTO s_emp VALUES (7369, 'SMITH', 800)",
                 "COMMIT",
                 "CREATE OR REPLACE PROCEDURE s_helper(a NUMBER) IS\nBEGIN\n  NULL;\nEND;",
                 "CREATE OR REPLACE PACKAGE s_pkg IS\n  PROCEDURE a;\n  PROCEDURE b;\nEND;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        // Leaves no dangling pointer behind in the static member once the client is gone.
        client_ = nullptr;
    }
    // "line/position text" of the unit's errors in SEQUENCE order, "|"-joined.
    static std::string Errors(const std::string& name, const std::string& type)
    {
        // Static, so that its address can be passed to CompileAndExpect as an ordinary function.
        // It dereferences client_, so it may be called only between suite setup and teardown.
        return plsqltest::UnitErrors(*client_, name, type);
    }
    // Static because googletest builds a new fixture object for each test, while the connection
    // and its schema must outlast them all.
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlSemanticErrors::client_ = nullptr;

using plsqltest::UnitCase;

// Both rows of each case carry the same line and position, so only the message number decides
// their order, and 0 comes first. The cases cover both finders of errors, which must give listings
// of the same form.
TEST_F(PlsqlSemanticErrors, AnErrorAtItsStatementsStartComesAfterStatementIgnored)
{
    // Lines count from the CREATE line as 1 and positions from 1, so two spaces of indentation put
    // a statement at position 3. In S_TARGET the assignment follows the CREATE and BEGIN lines,
    // hence 3/3; S_CONSTANT has one declaration more, hence 4/3. The parameter p has no mode,
    // which means IN, so assigning to it is an error just as for a constant.
    plsqltest::CompileAndExpect(*client_,
                {
                    // Found by the server's check.
                    {"S_TARGET", "PROCEDURE", "CREATE OR REPLACE PROCEDURE s_target IS\nBEGIN\n  v_total := 1;\nEND;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00201: identifier 'V_TOTAL' must be declared"},
                    {"S_CALL", "PROCEDURE", "CREATE OR REPLACE PROCEDURE s_call IS\nBEGIN\n  log_them(1);\nEND;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00201: identifier 'LOG_THEM' must be declared"},
                    {"S_ARGS", "PROCEDURE", "CREATE OR REPLACE PROCEDURE s_args IS\nBEGIN\n  s_helper(1, 2);\nEND;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00306: wrong number or types of arguments in call to "
                     "'S_HELPER'"},
                    // Found by the translator.
                    {"S_IN_PARAM", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_in_param(p NUMBER) IS\nBEGIN\n  p := 2;\nEND;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00363: expression 'P' cannot be used as an assignment "
                     "target"},
                    {"S_CONSTANT", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_constant IS\n  c CONSTANT NUMBER := 1;\nBEGIN\n  c := 2;\nEND;",
                     "4/3 PL/SQL: Statement ignored|4/3 PLS-00363: expression 'C' cannot be used as an assignment "
                     "target"},
                },
                &Errors);
}

// Each wrong statement adds its own pair of rows, and checking goes on with the next statement.
// The units mix kinds of errors so that a listing cut short after the first one, or after one
// finder's share, does not match.
TEST_F(PlsqlSemanticErrors, EveryErrorOfTheUnitIsListed)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            // An error the translator finds does not hide those the
            // server's check finds in the other statements.
            {"S_MIXED", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE s_mixed(p IN NUMBER) IS\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  p := 1;\n"
             "  n := nosuch;\n"
             "  SELECT COUNT(*) INTO n FROM nosuch_table;\n"
             "  n := TRUE;\n"
             "END;",
             "4/3 PL/SQL: Statement ignored|4/3 PLS-00363: expression 'P' cannot be used as an assignment target|"
             "5/3 PL/SQL: Statement ignored|5/8 PLS-00201: identifier 'NOSUCH' must be declared|"
             "6/3 PL/SQL: SQL Statement ignored|6/31 PL/SQL: ORA-00942: table or view does not exist|"
             "7/3 PL/SQL: Statement ignored|7/8 PLS-00382: expression is of wrong type"},
            {"S_FN", "FUNCTION",
             "CREATE OR REPLACE FUNCTION s_fn(p NUMBER) RETURN NUMBER IS\n"
             "  v VARCHAR2(10);\n"
             "BEGIN\n"
             "  v := NVL2(p, 'a', 'b');\n"
             "  v := v || undeclared_x;\n"
             "  RETURN;\n"
             "END;",
             "4/3 PL/SQL: Statement ignored|4/8 PLS-00204: function or pseudo-column 'NVL2' may be used inside a "
             "SQL statement only|"
             "5/3 PL/SQL: Statement ignored|5/13 PLS-00201: identifier 'UNDECLARED_X' must be declared|"
             "6/3 PL/SQL: Statement ignored|6/3 PLS-00503: RETURN <value> statement required for this return from "
             "function"},
            {"S_PKG", "PACKAGE BODY",
             "CREATE OR REPLACE PACKAGE BODY s_pkg IS\n"
             "  PROCEDURE a IS\n"
             "  BEGIN\n"
             "    RETURN 1;\n"
             "  END;\n"
             "  PROCEDURE b IS\n"
             "    n NUMBER;\n"
             "  BEGIN\n"
             "    n := zz + 1;\n"
             "    UPDATE s_emp SET salary = 0;\n"
             "  END;\n"
             "END;",
             "4/5 PL/SQL: Statement ignored|4/5 PLS-00372: In a procedure, RETURN statement cannot contain an "
             "expression|"
             "9/5 PL/SQL: Statement ignored|9/10 PLS-00201: identifier 'ZZ' must be declared|"
             "10/5 PL/SQL: SQL Statement ignored|10/22 PL/SQL: ORA-00904: \"SALARY\": invalid identifier"},
            // A trigger's lines count from its DECLARE.
            {"S_TRG", "TRIGGER",
             "CREATE OR REPLACE TRIGGER s_trg BEFORE INSERT ON s_emp FOR EACH ROW\n"
             "DECLARE\n"
             "  n NUMBER;\n"
             "BEGIN\n"
             "  n := TRUE;\n"
             "  SELECT COUNT(*) INTO n FROM nosuch_t;\n"
             "END;",
             "4/3 PL/SQL: Statement ignored|4/8 PLS-00382: expression is of wrong type|"
             "5/3 PL/SQL: SQL Statement ignored|5/31 PL/SQL: ORA-00942: table or view does not exist"},
        },
        &Errors);
    // The trigger is there, INVALID: the statement that fires it fails.
    std::string got = client_->Run("INSERT INTO s_emp VALUES (1, 'X', 1)");
    // The row itself fits the table, with a new key and values within the column sizes, so the
    // trigger is what makes the INSERT fail. Searching for the message allows other text around
    // it.
    EXPECT_NE(got.find("ORA-04098: trigger 'VZ_PLSQL_SEMANTIC_ERRS.S_TRG' is invalid and failed re-validation"),
              std::string::npos)
        << got;
    // s_emp is shared by the suite, and while this invalid trigger exists an INSERT into the table
    // fails.
    EXPECT_EQ(client_->Run("DROP TRIGGER s_trg"), "");
    // The units' routines fail as those of a unit with errors.
    got = client_->Run("BEGIN s_mixed(1); END;");
    // The call passes the one argument s_mixed declares, so the error comes from the unit's state
    // and not from a mismatch in the call.
    EXPECT_NE(got.find("PLS-00905: object VZ_PLSQL_SEMANTIC_ERRS.S_MIXED is invalid"), std::string::npos) << got;
}

// Compares the number of selected columns with the number of INTO targets. SELECT INTO has a
// different message for each direction; the FETCH case has two columns for one target. Statements
// whose counts agree stand between the wrong ones and must add no rows.
TEST_F(PlsqlSemanticErrors, IntoListsOfAnotherLengthThanTheColumns)
{
    plsqltest::CompileAndExpect(*client_,
                {
                    // The ORA- row's column is a judgment (the select list's
                    // first item): Oracle does not document it.
                    {"S_INTO", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_into IS\n"
                     "  a NUMBER;\n"
                     "  b VARCHAR2(10);\n"
                     "  CURSOR c IS SELECT empno, ename FROM s_emp;\n"
                     "BEGIN\n"
                     "  SELECT empno, ename INTO a FROM s_emp WHERE ROWNUM = 1;\n"
                     "  SELECT empno INTO a, b FROM s_emp WHERE ROWNUM = 1;\n"
                     "  SELECT empno, ename INTO a, b FROM s_emp WHERE ROWNUM = 1;\n"
                     "  OPEN c;\n"
                     "  FETCH c INTO a;\n"
                     "  FETCH c INTO a, b;\n"
                     "  CLOSE c;\n"
                     "END;",
                     "6/3 PL/SQL: SQL Statement ignored|6/10 PL/SQL: ORA-00913: too many values|"
                     "7/3 PL/SQL: SQL Statement ignored|7/10 PL/SQL: ORA-00947: not enough values|"
                     "10/3 PL/SQL: SQL Statement ignored|10/3 PLS-00394: wrong number of values in the INTO list "
                     "of a FETCH statement"},
                    {"S_INTO_FINE", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_into_fine IS\n"
                     "  r s_emp%ROWTYPE;\n"
                     "  CURSOR c IS SELECT * FROM s_emp;\n"
                     "  cr c%ROWTYPE;\n"
                     "BEGIN\n"
                     "  SELECT * INTO r FROM s_emp WHERE ROWNUM = 1;\n"
                     "  OPEN c;\n"
                     "  FETCH c INTO cr;\n"
                     "  CLOSE c;\n"
                     "END;",
                     ""},
                },
                &Errors);
}

// Covers expressions whose parts exist but don't fit where they stand, and record fields that
// don't exist. For the SQL-only functions the place decides: NVL2 is accepted in a query and
// refused in a PL/SQL expression.
TEST_F(PlsqlSemanticErrors, ValuesOfTheWrongTypeAndSqlOnlyFunctions)
{
    plsqltest::CompileAndExpect(*client_,
                {
                    // The fields of a RECORD type have their declared types.
                    {"S_REC", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_rec IS\n"
                     "  TYPE pair IS RECORD (a NUMBER, b VARCHAR2(10));\n"
                     "  r pair;\n"
                     "  d DATE;\n"
                     "BEGIN\n"
                     "  r.a := TRUE;\n"
                     "  d := r.a;\n"
                     "  IF r.b THEN NULL; END IF;\n"
                     "  r.b := d;\n"
                     "END;",
                     "6/3 PL/SQL: Statement ignored|6/10 PLS-00382: expression is of wrong type|"
                     "7/3 PL/SQL: Statement ignored|7/8 PLS-00382: expression is of wrong type|"
                     "8/3 PL/SQL: Statement ignored|8/6 PLS-00382: expression is of wrong type"},
                    // A field a record lacks, at the record's name.
                    {"S_FIELDS", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_fields IS\n"
                     "  r s_emp%ROWTYPE;\n"
                     "BEGIN\n"
                     "  r.salary := 1;\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/3 PLS-00302: component 'SALARY' must be declared"},
                    {"S_LOOP_FIELD", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_loop_field IS\n"
                     "  v NUMBER;\n"
                     "BEGIN\n"
                     "  FOR e IN (SELECT empno FROM s_emp) LOOP\n"
                     "    v := e.salary;\n"
                     "  END LOOP;\n"
                     "END;",
                     "5/5 PL/SQL: Statement ignored|5/10 PLS-00302: component 'SALARY' must be declared"},
                    // Functions PL/SQL's STANDARD lacks, outside SQL; inside
                    // a query they are fine.
                    {"S_SQL_ONLY", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_sql_only(p NUMBER) IS\n"
                     "  s VARCHAR2(20);\n"
                     "BEGIN\n"
                     "  SELECT NVL2(p, 'a', 'b') INTO s FROM dual;\n"
                     "  s := LNNVL(p > 1);\n"
                     "  s := VSIZE(s);\n"
                     "  IF MEDIAN(p) > 1 THEN NULL; END IF;\n"
                     "END;",
                     "5/3 PL/SQL: Statement ignored|5/8 PLS-00204: function or pseudo-column 'LNNVL' may be used "
                     "inside a SQL statement only|"
                     "6/3 PL/SQL: Statement ignored|6/8 PLS-00204: function or pseudo-column 'VSIZE' may be used "
                     "inside a SQL statement only|"
                     "7/3 PL/SQL: Statement ignored|7/6 PLS-00204: function or pseudo-column 'MEDIAN' may be used "
                     "inside a SQL statement only"},
                    {"S_SQL_ONLY_ITEM", "PROCEDURE",
                     "CREATE OR REPLACE PROCEDURE s_sql_only_item IS\n"
                     "  s VARCHAR2(1) := NVL2(1, 'a', 'b');\n"
                     "BEGIN\n"
                     "  NULL;\n"
                     "END;",
                     "2/3 PL/SQL: Item ignored|2/20 PLS-00204: function or pseudo-column 'NVL2' may be used inside a "
                     "SQL statement only"},
                },
                &Errors);
}

}  // namespace
