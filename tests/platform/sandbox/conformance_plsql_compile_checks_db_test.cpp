// What Oracle's compiler refuses beyond the grammar, and how it goes on
// after a missing ";": USER_ERRORS rows (LINE/POSITION TEXT in SEQUENCE
// order) as Oracle documents them. Where Oracle's column or the order of
// two rows at one place is not documented, the case says what is assumed.
#include <algorithm>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlCompileChecks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_COMPILE_CHECKS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE OR REPLACE FUNCTION add_one(a NUMBER) RETURN NUMBER IS BEGIN RETURN a + 1; END;",
                 "CREATE OR REPLACE PROCEDURE log_it(msg VARCHAR2, lvl NUMBER DEFAULT 1) IS BEGIN NULL; END;",
                 "CREATE OR REPLACE PACKAGE tools AS\n  PROCEDURE run(n NUMBER);\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY tools AS\n  PROCEDURE run(n NUMBER) IS BEGIN NULL; END;\nEND;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Errors(const std::string& name, const std::string& type = "")
    {
        return client_->Rows("SELECT line || '/' || position || ' ' || text FROM user_errors WHERE name = '" + name +
                             "'" + (type.empty() ? "" : " AND type = '" + type + "'") + " ORDER BY sequence");
    }
    static std::string Status(const std::string& name, const std::string& type)
    {
        return client_->Rows("SELECT status FROM user_objects WHERE object_name = '" + name + "' AND object_type = '" +
                             type + "'");
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlCompileChecks::client_ = nullptr;

struct UnitCase {
    const char* name;
    const char* ddl;
    const char* errors;  // Errors(name); "" for a unit that compiles
};

void ExpectUnits(plsqltest::Client& client, const std::vector<UnitCase>& cases,
                 std::string (*errors)(const std::string&, const std::string&))
{
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client.Run(c.ddl), "");
        EXPECT_EQ(errors(c.name, ""), c.errors);
        EXPECT_EQ(client.Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name + "'"),
                  *c.errors ? "INVALID" : "VALID");
    }
}

// PLS-00306 stands at the called name (a qualified call at its first part),
// with "Statement ignored" at the statement; both at one place for a call
// statement (their order there is assumed).
TEST_F(PlsqlCompileChecks, WrongArgumentsToASubprogramThatExists)
{
    ExpectUnits(*client_,
                {
                    {"W_COUNT",
                     "CREATE OR REPLACE PROCEDURE w_count IS\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  n := add_one(1, 2);\n"
                     "  log_it;\n"
                     "  tools.run(1, 2);\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/8 PLS-00306: wrong number or types of arguments in call to "
                     "'ADD_ONE'|5/3 PL/SQL: Statement ignored|5/3 PLS-00306: wrong number or types of arguments in "
                     "call to 'LOG_IT'|6/3 PL/SQL: Statement ignored|6/3 PLS-00306: wrong number or types of "
                     "arguments in call to 'RUN'"},
                    // A DATE becomes no NUMBER; a name no parameter has.
                    {"W_TYPES",
                     "CREATE OR REPLACE PROCEDURE w_types IS\n"
                     "BEGIN\n"
                     "  tools.run(SYSDATE);\n"
                     "  log_it(msg => 'x', level => 2);\n"
                     "END;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00306: wrong number or types of arguments in call to "
                     "'RUN'|4/3 PL/SQL: Statement ignored|4/3 PLS-00306: wrong number or types of arguments in call "
                     "to 'LOG_IT'"},
                    // Calls Oracle converts the arguments of, and an undeclared name.
                    {"W_FINE",
                     "CREATE OR REPLACE PROCEDURE w_fine IS\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  n := add_one('41');\n"
                     "  log_it(TO_CHAR(42));\n"
                     "  log_it(lvl => 2, msg => 'x');\n"
                     "END;",
                     ""},
                    {"W_UNKNOWN",
                     "CREATE OR REPLACE PROCEDURE w_unknown IS\n"
                     "BEGIN\n"
                     "  log_them(1);\n"
                     "END;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00201: identifier 'LOG_THEM' must be declared"},
                },
                &Errors);
    // A block: the same errors, raised as ORA-06550 before it runs.
    EXPECT_EQ(client_->Run("BEGIN\n  log_it('a', 1, 2);\nEND;"),
              "ORA-06550: line 2, column 3:\nPLS-00306: wrong number or types of arguments in call to 'LOG_IT'\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");
}

// PLS-00323 is listed with the body's errors at the line and column of the
// member's name in the specification.
TEST_F(PlsqlCompileChecks, BodyMustDefineWhatItsSpecificationDeclares)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE acct AS\n"
                           "  PROCEDURE open_it(p_id NUMBER, p_name IN VARCHAR2);\n"
                           "  FUNCTION balance(p_id NUMBER) RETURN NUMBER;\n"
                           "  PROCEDURE close_it(p_id NUMBER);\n"
                           "  PROCEDURE fix(p_id NUMBER);\n"
                           "  PROCEDURE fix(p_id VARCHAR2);\n"
                           "  FUNCTION rate RETURN NUMBER;\n"
                           "END acct;"),
              "");
    // open_it: the same heading in other case and spacing, IN left out;
    // balance missing; close_it with another parameter type (a private
    // overload then); one fix of two; rate with another result type.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY acct AS\n"
                           "  procedure OPEN_IT(P_ID  number, p_name varchar2) IS BEGIN NULL; END;\n"
                           "  PROCEDURE close_it(p_id VARCHAR2) IS BEGIN NULL; END;\n"
                           "  PROCEDURE fix(p_id NUMBER) IS BEGIN NULL; END;\n"
                           "  FUNCTION rate RETURN VARCHAR2 IS BEGIN RETURN 'x'; END;\n"
                           "END acct;"),
              "");
    const char* tail = "' is declared in a package specification and must be defined in the package body";
    EXPECT_EQ(Errors("ACCT", "PACKAGE BODY"),
              std::string("3/12 PLS-00323: subprogram or cursor 'BALANCE") + tail +
                  "|4/13 PLS-00323: subprogram or cursor 'CLOSE_IT" + tail +
                  "|6/13 PLS-00323: subprogram or cursor 'FIX" + tail + "|7/12 PLS-00323: subprogram or cursor 'RATE" +
                  tail);
    EXPECT_EQ(Status("ACCT", "PACKAGE BODY"), "INVALID");
    EXPECT_EQ(Status("ACCT", "PACKAGE"), "VALID");

    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY acct AS\n"
                           "  PROCEDURE open_it(p_id NUMBER, p_name IN VARCHAR2) IS BEGIN NULL; END;\n"
                           "  FUNCTION balance(p_id NUMBER) RETURN NUMBER IS BEGIN RETURN 0; END;\n"
                           "  PROCEDURE close_it(p_id NUMBER) IS BEGIN NULL; END;\n"
                           "  PROCEDURE fix(p_id NUMBER) IS BEGIN NULL; END;\n"
                           "  PROCEDURE fix(p_id VARCHAR2) IS BEGIN NULL; END;\n"
                           "  FUNCTION rate RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                           "  PROCEDURE helper IS BEGIN NULL; END;\n"
                           "END acct;"),
              "");
    EXPECT_EQ(Errors("ACCT", "PACKAGE BODY"), "");
    EXPECT_EQ(Status("ACCT", "PACKAGE BODY"), "VALID");

    // A cursor the specification declares without its query.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE curs AS\n"
                           "  CURSOR names RETURN user_objects%ROWTYPE;\n"
                           "  CURSOR given IS SELECT * FROM user_objects;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY curs AS\nEND;"), "");
    EXPECT_EQ(Errors("CURS", "PACKAGE BODY"), std::string("2/10 PLS-00323: subprogram or cursor 'NAMES") + tail);
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY curs AS\n"
                           "  CURSOR names RETURN user_objects%ROWTYPE IS SELECT * FROM user_objects;\n"
                           "END;"),
              "");
    EXPECT_EQ(Status("CURS", "PACKAGE BODY"), "VALID");
}

// Oracle does not analyse a body without its specification; no name of
// the sandbox's own shows.
TEST_F(PlsqlCompileChecks, BodyWithoutItsSpecification)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY lonely AS\n"
                           "  PROCEDURE p IS BEGIN NULL; END;\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("LONELY"), "0/0 PL/SQL: Compilation unit analysis terminated|"
                                "1/14 PLS-00201: identifier 'LONELY' must be declared|"
                                "1/14 PLS-00304: cannot compile body of 'LONELY' without its specification");
    EXPECT_EQ(Status("LONELY", "PACKAGE BODY"), "INVALID");
    // Given its specification, the body compiles.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE lonely AS\n  PROCEDURE p;\nEND;"), "");
    ASSERT_EQ(client_->Run("ALTER PACKAGE lonely COMPILE BODY"), "");
    EXPECT_EQ(Errors("LONELY"), "");
    EXPECT_EQ(client_->Run("BEGIN lonely.p; END;"), "");

    // A specification with errors: the body is not analysed either.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE broken AS\n  g nosuchtype;\n  PROCEDURE p;\nEND;"), "");
    ASSERT_EQ(Status("BROKEN", "PACKAGE"), "INVALID");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY broken AS\n"
                           "  PROCEDURE p IS BEGIN NULL; END;\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("BROKEN", "PACKAGE BODY"),
              "0/0 PL/SQL: Compilation unit analysis terminated|1/14 PLS-00905: object VZ_PLSQL_COMPILE_CHECKS.BROKEN "
              "is invalid");
}

// PLS-00382 at the expression; "Statement ignored" at the statement, or
// "Item ignored" at a declaration.
TEST_F(PlsqlCompileChecks, ExpressionOfWrongType)
{
    ExpectUnits(*client_,
                {
                    {"T_ASSIGN",
                     "CREATE OR REPLACE PROCEDURE t_assign IS\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  n := SYSDATE;\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/8 PLS-00382: expression is of wrong type"},
                    {"T_DECL",
                     "CREATE OR REPLACE PROCEDURE t_decl IS\n"
                     "  d DATE := 5;\n"
                     "BEGIN\n"
                     "  NULL;\n"
                     "END;",
                     "2/3 PL/SQL: Item ignored|2/13 PLS-00382: expression is of wrong type"},
                    {"T_BOOL",
                     "CREATE OR REPLACE PROCEDURE t_bool IS\n"
                     "  ok BOOLEAN;\n"
                     "BEGIN\n"
                     "  ok := 1;\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/9 PLS-00382: expression is of wrong type"},
                    {"T_TEXT",
                     "CREATE OR REPLACE PROCEDURE t_text IS\n"
                     "  v VARCHAR2(10);\n"
                     "BEGIN\n"
                     "  v := 1 > 0;\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/8 PLS-00382: expression is of wrong type"},
                    {"T_COND",
                     "CREATE OR REPLACE PROCEDURE t_cond(n NUMBER) IS\n"
                     "BEGIN\n"
                     "  IF n THEN\n"
                     "    NULL;\n"
                     "  END IF;\n"
                     "END;",
                     "3/3 PL/SQL: Statement ignored|3/6 PLS-00382: expression is of wrong type"},
                    {"T_RETURN",
                     "CREATE OR REPLACE FUNCTION t_return RETURN NUMBER IS\n"
                     "BEGIN\n"
                     "  RETURN SYSDATE;\n"
                     "END;",
                     "3/3 PL/SQL: Statement ignored|3/10 PLS-00382: expression is of wrong type"},
                    {"T_RETURN_TEXT",
                     "CREATE OR REPLACE FUNCTION t_return_text RETURN VARCHAR2 IS\n"
                     "BEGIN\n"
                     "  RETURN SYSDATE;\n"
                     "END;",
                     ""},
                    // What PL/SQL converts implicitly compiles.
                    {"T_FINE",
                     "CREATE OR REPLACE PROCEDURE t_fine IS\n"
                     "  n NUMBER := '12';\n"
                     "  d DATE := TO_DATE('2020-01-02', 'YYYY-MM-DD');\n"
                     "  v VARCHAR2(30) := SYSDATE;\n"
                     "  b BOOLEAN := n > 1;\n"
                     "BEGIN\n"
                     "  v := n;\n"
                     "  v := 'a' || CASE WHEN n = 1 THEN 'b' END;\n"
                     "  n := LENGTH(v);\n"
                     "  d := d + 1;\n"
                     "  n := d - SYSDATE;\n"
                     "  IF b AND n IS NOT NULL THEN NULL; END IF;\n"
                     "  WHILE b LOOP b := FALSE; END LOOP;\n"
                     "END;",
                     ""},
                },
                &Errors);
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  n := SYSDATE;\nEND;"),
              "ORA-06550: line 4, column 8:\nPLS-00382: expression is of wrong type\n"
              "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored");
}

// PLS-00371 stands where the name is used; a duplicate nobody uses compiles.
TEST_F(PlsqlCompileChecks, NameDeclaredTwice)
{
    ExpectUnits(*client_,
                {
                    {"D_USED",
                     "CREATE OR REPLACE PROCEDURE d_used IS\n"
                     "  x NUMBER;\n"
                     "  x VARCHAR2(10);\n"
                     "BEGIN\n"
                     "  x := 1;\n"
                     "END;",
                     "5/3 PL/SQL: Statement ignored|5/3 PLS-00371: at most one declaration for 'X' is permitted"},
                    {"D_READ",
                     "CREATE OR REPLACE FUNCTION d_read RETURN NUMBER IS\n"
                     "  y NUMBER := 1;\n"
                     "  y NUMBER := 2;\n"
                     "BEGIN\n"
                     "  RETURN y + 1;\n"
                     "END;",
                     "5/3 PL/SQL: Statement ignored|5/10 PLS-00371: at most one declaration for 'Y' is permitted"},
                    {"D_UNUSED",
                     "CREATE OR REPLACE PROCEDURE d_unused IS\n"
                     "  x NUMBER;\n"
                     "  x DATE;\n"
                     "BEGIN\n"
                     "  NULL;\n"
                     "END;",
                     ""},
                    // A parameter named in a call is no use of the variable.
                    {"D_NAMED",
                     "CREATE OR REPLACE PROCEDURE d_named IS\n"
                     "  msg VARCHAR2(10);\n"
                     "  msg VARCHAR2(20);\n"
                     "BEGIN\n"
                     "  log_it(msg => 'x');\n"
                     "END;",
                     ""},
                    // An inner block's own declaration hides the outer pair.
                    {"D_INNER",
                     "CREATE OR REPLACE PROCEDURE d_inner IS\n"
                     "  x NUMBER;\n"
                     "  x NUMBER;\n"
                     "BEGIN\n"
                     "  DECLARE\n"
                     "    x NUMBER := 1;\n"
                     "  BEGIN\n"
                     "    x := x + 1;\n"
                     "  END;\n"
                     "END;",
                     ""},
                },
                &Errors);
}

// After a missing ";" Oracle reports PLS-00103 at the next token, puts the
// ";" there and parses on: an error in a later statement is reported too.
// Whether Oracle's text ends with a line break is not documented; it is
// taken to end with "to continue.".
TEST_F(PlsqlCompileChecks, MissingSemicolonsAreSubstitutedAndParsingGoesOn)
{
    const std::string after_name =
        " when expecting one of the following:\n\n"
        "   . ( * @ % & = - + ; < / > at in is mod remainder not rem\n"
        "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
        "   like4 likec between || multiset member submultiset\n";
    const std::string after_number =
        " when expecting one of the following:\n\n"
        "   * & = - + ; < / > at in is mod remainder not rem\n"
        "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
        "   like4 likec between || multiset member submultiset\n";
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE s_many IS\n"
                           "  x NUMBER;\n"
                           "  y NUMBER;\n"
                           "BEGIN\n"
                           "  x := y\n"
                           "  y := 2;\n"
                           "  log_it('a')\n"
                           "  x := 3\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("S_MANY"),
              "6/3 PLS-00103: Encountered the symbol \"Y\"" + after_name +
                  "The symbol \";\" was substituted for \"Y\" to continue.|"
                  "8/3 PLS-00103: Encountered the symbol \"X\" when expecting one of the following:\n\n"
                  "   := . ( % ;\nThe symbol \";\" was substituted for \"X\" to continue.|"
                  "9/1 PLS-00103: Encountered the symbol \"END\"" +
                  after_number + "The symbol \";\" was substituted for \"END\" to continue.");
    // A SQL statement runs into its block's END; a CASE's END stays its own.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE s_sql(p NUMBER) IS\n"
                           "  v VARCHAR2(10);\n"
                           "BEGIN\n"
                           "  SELECT CASE WHEN p > 1 THEN 'a' END INTO v FROM dual;\n"
                           "  SELECT ename INTO v FROM emp WHERE empno = p\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("S_SQL"), "6/1 PLS-00103: Encountered the symbol \"END\"" + after_name +
                                   "The symbol \";\" was substituted for \"END\" to continue.");
    // EXIT WHEN and RETURN run into the next line likewise; IS NULL on a
    // line of its own goes on the condition.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION s_exit(x NUMBER) RETURN NUMBER IS\n"
                           "  done BOOLEAN;\n"
                           "BEGIN\n"
                           "  LOOP\n"
                           "    EXIT WHEN x > 1\n"
                           "    done := x IS\n"
                           "      NULL;\n"
                           "  END LOOP;\n"
                           "  RETURN x\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("S_EXIT"), "6/5 PLS-00103: Encountered the symbol \"DONE\"" + after_number +
                                    "The symbol \";\" was substituted for \"DONE\" to continue.|"
                                    "10/1 PLS-00103: Encountered the symbol \"END\"" +
                                    after_name + "The symbol \";\" was substituted for \"END\" to continue.");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE s_null IS\n"
                           "BEGIN\n"
                           "  NULL\n"
                           "  log_it('b');\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("S_NULL"), "4/3 PLS-00103: Encountered the symbol \"LOG_IT\" when expecting one of the "
                                "following:\n\n   ;\nThe symbol \";\" was substituted for \"LOG_IT\" to continue.");
    // A block lists every error in its ORA-06550 stack.
    EXPECT_EQ(client_->Run("BEGIN\n  NULL\n  log_it('c')\nEND;"),
              "ORA-06550: line 3, column 3:\nPLS-00103: Encountered the symbol \"LOG_IT\" when expecting one of the "
              "following:\n\n   ;\nThe symbol \";\" was substituted for \"LOG_IT\" to continue.\n"
              "ORA-06550: line 4, column 1:\nPLS-00103: Encountered the symbol \"END\" when expecting one of the "
              "following:\n\n   := . ( % ;\nThe symbol \";\" was substituted for \"END\" to continue.");
}

// A unit whose text stops right after its END: Oracle reports the end of
// the file where it expected ";", substitutes it and stores the unit
// INVALID. The list after a bare END is Oracle's documented text; after
// END name it is assumed to be ";" alone (not confirmed).
TEST_F(PlsqlCompileChecks, UnitEndingWithoutItsSemicolon)
{
    const std::string after_end =
        "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:\n\n"
        "   ; <an identifier> <a double-quoted delimited-identifier>\n"
        "   current delete exists prior <a single-quoted SQL string>\n"
        "The symbol \";\" was substituted for \"end-of-file\" to continue.";
    const std::string after_name =
        "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:\n\n   ;\n"
        "The symbol \";\" was substituted for \"end-of-file\" to continue.";
    ExpectUnits(*client_,
                {
                    {"F_ONE_LINE", "CREATE OR REPLACE PROCEDURE f_one_line IS BEGIN NULL; END", ("1/40 " + after_end).c_str()},
                    {"F_NAMED", "CREATE OR REPLACE FUNCTION f_named RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND f_named\n",
                     ("4/12 " + after_name).c_str()},
                    {"F_SPEC", "CREATE OR REPLACE PACKAGE f_spec AS\n  PROCEDURE p;\nEND", ("3/4 " + after_end).c_str()},
                    {"F_FINE", "CREATE OR REPLACE PROCEDURE f_fine IS BEGIN NULL; END f_fine;", ""},
                },
                &Errors);
}

// ALTER ... COMPILE and the compile on next use read the unit's source
// again: what the translator found goes when what the unit uses changed,
// and stays while it did not.
TEST_F(PlsqlCompileChecks, CompilingAgainFindsTheErrorsAnew)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE limits AS\n  top CONSTANT NUMBER := 1;\nEND;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE raise_top IS\nBEGIN\n  limits.top := 2;\nEND;"), "");
    const char* constant = "3/3 PL/SQL: Statement ignored|3/3 PLS-00363: expression 'LIMITS.TOP' cannot be used as "
                           "an assignment target";
    EXPECT_EQ(Errors("RAISE_TOP"), constant);
    ASSERT_EQ(client_->Run("ALTER PROCEDURE raise_top COMPILE"), "");
    EXPECT_EQ(Errors("RAISE_TOP"), constant);
    EXPECT_EQ(Status("RAISE_TOP", "PROCEDURE"), "INVALID");
    // Called while it still has errors: known, but invalid.
    EXPECT_EQ(client_->Run("BEGIN\n  raise_top;\nEND;"),
              "ORA-06550: line 2, column 3:\nPLS-00905: object VZ_PLSQL_COMPILE_CHECKS.RAISE_TOP is invalid\n"
              "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");

    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE limits AS\n  top NUMBER := 1;\nEND;"), "");
    ASSERT_EQ(client_->Run("ALTER PROCEDURE raise_top COMPILE"), "");
    EXPECT_EQ(Errors("RAISE_TOP"), "");
    EXPECT_EQ(Status("RAISE_TOP", "PROCEDURE"), "VALID");

    // The same on next use: the block compiles the unit, then runs it.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE limits AS\n  top CONSTANT NUMBER := 1;\nEND;"), "");
    ASSERT_EQ(client_->Run("ALTER PROCEDURE raise_top COMPILE"), "");
    EXPECT_EQ(Errors("RAISE_TOP"), constant);
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE limits AS\n  top NUMBER := 1;\nEND;"), "");
    EXPECT_EQ(client_->Run("BEGIN\n  raise_top;\n  IF limits.top <> 2 THEN raise_application_error(-20001, 'x'); END IF;\nEND;"),
              "");
    EXPECT_EQ(Status("RAISE_TOP", "PROCEDURE"), "VALID");
    EXPECT_EQ(Errors("RAISE_TOP"), "");

    // A unit whose table's column changed type compiles on its next call.
    ASSERT_EQ(client_->Run("CREATE TABLE g_tab (c DATE)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE g_use IS\n  x g_tab.c%TYPE;\n  n NUMBER;\nBEGIN\n"
                           "  n := x;\nEND;"),
              "");
    EXPECT_EQ(Errors("G_USE"), "5/3 PL/SQL: Statement ignored|5/8 PLS-00382: expression is of wrong type");
    ASSERT_EQ(client_->Run("ALTER TABLE g_tab DROP COLUMN c"), "");
    ASSERT_EQ(client_->Run("ALTER TABLE g_tab ADD c NUMBER"), "");
    EXPECT_EQ(client_->Run("BEGIN\n  g_use;\nEND;"), "");
    EXPECT_EQ(Status("G_USE", "PROCEDURE"), "VALID");
    EXPECT_EQ(Errors("G_USE"), "");

    // A body that lacked a member its specification no longer declares.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE shrink AS\n  PROCEDURE a;\n  PROCEDURE b;\nEND;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY shrink AS\n  PROCEDURE a IS BEGIN NULL; END;\nEND;"), "");
    EXPECT_EQ(Status("SHRINK", "PACKAGE BODY"), "INVALID");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE shrink AS\n  PROCEDURE a;\nEND;"), "");
    ASSERT_EQ(client_->Run("ALTER PACKAGE shrink COMPILE BODY"), "");
    EXPECT_EQ(Errors("SHRINK", "PACKAGE BODY"), "");
    EXPECT_EQ(Status("SHRINK", "PACKAGE BODY"), "VALID");
    EXPECT_EQ(client_->Run("BEGIN shrink.a; END;"), "");
    // ... and one it lacks once the specification declares it.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE shrink AS\n  PROCEDURE a;\n  PROCEDURE c;\nEND;"), "");
    ASSERT_EQ(client_->Run("ALTER PACKAGE shrink COMPILE BODY"), "");
    EXPECT_EQ(Errors("SHRINK", "PACKAGE BODY"),
              "3/13 PLS-00323: subprogram or cursor 'C' is declared in a package specification and must be defined "
              "in the package body");
    EXPECT_EQ(Status("SHRINK", "PACKAGE BODY"), "INVALID");
}

// A function's declared result tells the value's type (a stored function
// or a package member, with or without parentheses); every statement of
// the wrong type is listed, as Oracle ignores each and analyses the rest.
// DATE and NUMBER do not convert into each other, nor BOOLEAN into
// anything; VARCHAR2 does both ways.
TEST_F(PlsqlCompileChecks, ResultTypesOfCalledFunctions)
{
    for (const char* sql : {
             "CREATE OR REPLACE FUNCTION r_today RETURN DATE IS BEGIN RETURN SYSDATE; END;",
             "CREATE OR REPLACE FUNCTION r_twice(n NUMBER) RETURN NUMBER IS BEGIN RETURN 2 * n; END;",
             "CREATE OR REPLACE PACKAGE r_calc AS\n"
             "  FUNCTION due(n NUMBER) RETURN DATE;\n"
             "  FUNCTION name_of(n NUMBER) RETURN VARCHAR2;\n"
             "  FUNCTION ok RETURN BOOLEAN;\n"
             "  FUNCTION either(n NUMBER) RETURN NUMBER;\n"
             "  FUNCTION either(d DATE) RETURN DATE;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY r_calc AS\n"
             "  FUNCTION due(n NUMBER) RETURN DATE IS BEGIN RETURN SYSDATE + n; END;\n"
             "  FUNCTION name_of(n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN TO_CHAR(n); END;\n"
             "  FUNCTION ok RETURN BOOLEAN IS BEGIN RETURN TRUE; END;\n"
             "  FUNCTION either(n NUMBER) RETURN NUMBER IS BEGIN RETURN n; END;\n"
             "  FUNCTION either(d DATE) RETURN DATE IS BEGIN RETURN d; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    const char* wrong = "PLS-00382: expression is of wrong type";
    auto row = [&](int line, int column) {
        return std::to_string(line) + "/3 PL/SQL: Statement ignored|" + std::to_string(line) + "/" +
               std::to_string(column) + " " + wrong;
    };
    std::string expected = row(7, 8) + "|" + row(8, 8) + "|" + row(9, 8) + "|" + row(10, 8) + "|" + row(13, 8) +
                           "|" + row(14, 8);
    ExpectUnits(*client_,
                {
                    {"R_CALLS",
                     "CREATE OR REPLACE PROCEDURE r_calls IS\n"
                     "  n NUMBER;\n"
                     "  d DATE;\n"
                     "  v VARCHAR2(30);\n"
                     "  b BOOLEAN;\n"
                     "BEGIN\n"
                     "  n := r_today;\n"
                     "  n := r_today();\n"
                     "  d := r_twice(2);\n"
                     "  n := r_calc.due(1);\n"
                     "  v := r_calc.due(1);\n"
                     "  n := r_calc.name_of(1);\n"
                     "  n := r_calc.ok;\n"
                     "  b := r_twice(1);\n"
                     "END;",
                     expected.c_str()},
                    // The unit's own functions.
                    {"R_LOCAL",
                     "CREATE OR REPLACE PROCEDURE r_local IS\n"
                     "  n NUMBER;\n"
                     "  FUNCTION born RETURN DATE IS BEGIN RETURN SYSDATE; END;\n"
                     "  FUNCTION age(d DATE) RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                     "BEGIN\n"
                     "  n := born;\n"
                     "  n := age(born);\n"
                     "END;",
                     "6/3 PL/SQL: Statement ignored|6/8 PLS-00382: expression is of wrong type"},
                    // Overloads of other result types, and conversions PL/SQL makes.
                    {"R_FINE",
                     "CREATE OR REPLACE PROCEDURE r_fine IS\n"
                     "  n NUMBER;\n"
                     "  v VARCHAR2(30);\n"
                     "  d DATE;\n"
                     "BEGIN\n"
                     "  n := r_calc.either(1);\n"
                     "  v := r_today;\n"
                     "  d := r_calc.name_of(1);\n"
                     "  IF r_calc.ok THEN n := r_twice(2); END IF;\n"
                     "END;",
                     ""},
                },
                &Errors);
    // With a syntax error as well, only the syntax error is reported:
    // Oracle does not analyse a unit that did not parse.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE r_both IS\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  n := r_today;\n"
                           "  NULL\n"
                           "  n := 1;\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("R_BOTH"), "6/3 PLS-00103: Encountered the symbol \"N\" when expecting one of the following:\n\n"
                                "   ;\nThe symbol \";\" was substituted for \"N\" to continue.");
}

// A bad token inside a simple statement: Oracle reports it and parses on
// from the next statement, so an independent error further on is listed
// at its own place too, in any statement list. An error in the frame of
// an IF, LOOP or block still stops the parse (Oracle's recovery there is
// not known well enough to copy).
TEST_F(PlsqlCompileChecks, ParsingGoesOnAfterABadStatement)
{
    const std::string no_value =
        "PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n"
        "   ( - + case mod new not null <an identifier>\n";
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE b_two IS\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  n := ;\n"
                           "  n := 1;\n"
                           "  IF n > 0 THEN\n"
                           "    n := ;\n"
                           "  END IF;\n"
                           "  n := SYSDATE;\n"
                           "END;"),
              "");
    std::string rows = Errors("B_TWO");
    // Two rows, one per bad statement; nothing from analysis (the SYSDATE).
    ASSERT_EQ(std::count(rows.begin(), rows.end(), '|'), 1) << rows;
    EXPECT_EQ(rows.substr(0, 4 + no_value.size()), "4/8 " + no_value) << rows;
    EXPECT_NE(rows.find("|7/10 " + no_value), std::string::npos) << rows;
    EXPECT_EQ(Status("B_TWO", "PROCEDURE"), "INVALID");
    // A block lists both in its ORA-06550 stack.
    std::string block = client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  n := ;\n  n := ;\nEND;");
    EXPECT_EQ(block.rfind("ORA-06550: line 4, column 8:\n" + no_value, 0), 0u) << block;
    EXPECT_NE(block.find("\nORA-06550: line 5, column 8:\n" + no_value), std::string::npos) << block;
}

// Unknown names at Oracle's places: a name in an assignment at the name; a
// member of a package nobody has as 'PKG.MEMBER' at the package's name; a
// member a package lacks (the user's or a built-in one) as a component at
// the member; an unknown table as SQL's ORA-00942 at the table. Where two
// rows share a place their order is assumed.
TEST_F(PlsqlCompileChecks, UnknownNamesAtOraclesPlaces)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE u_pk AS\n  PROCEDURE a;\nEND;"), "");
    ExpectUnits(*client_,
                {
                    {"U_NAMES",
                     "CREATE OR REPLACE PROCEDURE u_names IS\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  n := zz;\n"
                     "  pkgx.foo;\n"
                     "  SELECT 1 INTO n FROM nosuch;\n"
                     "  dbms_output.nosuch(1);\n"
                     "  n := pkgx.bar(1);\n"
                     "END;",
                     "4/3 PL/SQL: Statement ignored|4/8 PLS-00201: identifier 'ZZ' must be declared|"
                     "5/3 PL/SQL: Statement ignored|5/3 PLS-00201: identifier 'PKGX.FOO' must be declared|"
                     "6/3 PL/SQL: SQL Statement ignored|6/24 PL/SQL: ORA-00942: table or view does not exist|"
                     "7/3 PL/SQL: Statement ignored|7/3 PLS-00302: component 'NOSUCH' must be declared|"
                     "8/3 PL/SQL: Statement ignored|8/8 PLS-00201: identifier 'PKGX.BAR' must be declared"},
                    // A member the package's header does not declare is
                    // found by the translator; at one place SHOW ERRORS lists
                    // "Statement ignored" (message number 0) first.
                    {"U_MEMBER", "CREATE OR REPLACE PROCEDURE u_member IS\nBEGIN\n  u_pk.b;\nEND;",
                     "3/3 PL/SQL: Statement ignored|3/3 PLS-00302: component 'B' must be declared"},
                },
                &Errors);
}

// A table column's %TYPE and the fields of a table's %ROWTYPE have the
// column's type (EMP's HIREDATE is a DATE, SAL a NUMBER, ENAME a VARCHAR2).
TEST_F(PlsqlCompileChecks, ColumnTypesOfDeclarations)
{
    ASSERT_EQ(client_->Run("CREATE TABLE c_emp (ename VARCHAR2(10), sal NUMBER(7,2), hiredate DATE)"), "");
    const char* wrong = "PLS-00382: expression is of wrong type";
    auto row = [&](int line, int column) {
        return std::to_string(line) + "/3 PL/SQL: Statement ignored|" + std::to_string(line) + "/" +
               std::to_string(column) + " " + wrong;
    };
    std::string expected = row(7, 8) + "|" + row(8, 8) + "|" + row(9, 8) + "|" + row(10, 8) + "|" + row(11, 12);
    ExpectUnits(*client_,
                {
                    {"C_WRONG",
                     "CREATE OR REPLACE PROCEDURE c_wrong IS\n"
                     "  n NUMBER;\n"
                     "  x c_emp.hiredate%TYPE;\n"
                     "  r c_emp%ROWTYPE;\n"
                     "  b BOOLEAN;\n"
                     "BEGIN\n"
                     "  n := x;\n"
                     "  n := r.hiredate;\n"
                     "  x := n;\n"
                     "  b := r.ename;\n"
                     "  r.sal := SYSDATE;\n"
                     "END;",
                     expected.c_str()},
                    {"C_ITEM",
                     "CREATE OR REPLACE PROCEDURE c_item IS\n"
                     "  d c_emp.hiredate%TYPE := 5;\n"
                     "BEGIN\n"
                     "  NULL;\n"
                     "END;",
                     "2/3 PL/SQL: Item ignored|2/28 PLS-00382: expression is of wrong type"},
                    {"C_FINE",
                     "CREATE OR REPLACE PROCEDURE c_fine IS\n"
                     "  v c_emp.ename%TYPE := 'x';\n"
                     "  n c_emp.sal%TYPE := v;\n"
                     "  r c_emp%ROWTYPE;\n"
                     "BEGIN\n"
                     "  r.hiredate := SYSDATE;\n"
                     "  r.sal := n + 1;\n"
                     "  r.ename := r.hiredate;\n"
                     "  v := r.sal;\n"
                     "END;",
                     ""},
                },
                &Errors);
}

// Slips only the server would otherwise find: a statement that goes on
// past its call or target (a comparison where ":=" belongs), and an
// operator without its operand. Oracle names the token met, at its place,
// and parses on from the next statement. After a missing operand Oracle's
// list goes on past "<an identifier>" (bind variables, literals, ...); only
// its head is taken as sure here. Whether Oracle adds a line saying it
// substituted ":=" for "=" is not documented; none is expected.
TEST_F(PlsqlCompileChecks, ExpressionSlipsAtTheirPlace)
{
    const std::string after_name = " when expecting one of the following:\n\n   := . ( @ % ;";
    const std::string after_call = " when expecting one of the following:\n\n   := . ( % ;";
    const std::string operand =
        " when expecting one of the following:\n\n   ( - + case mod new not null <an identifier>";
    const std::string unit = "4/5 PLS-00103: Encountered the symbol \"=\"" + after_name +
                             "|5/11 PLS-00103: Encountered the symbol \";\"" + operand +
                             "|6/15 PLS-00103: Encountered the symbol \"=\"" + after_call +
                             "|7/5 PLS-00103: Encountered the symbol \"+\"" + after_name +
                             "|8/16 PLS-00103: Encountered the symbol \")\"" + operand +
                             "|9/16 PLS-00103: Encountered the symbol \"THEN\"" + operand;
    const std::string returns = "3/13 PLS-00103: Encountered the symbol \";\"" + operand;
    ExpectUnits(*client_,
                {
                    {"X_SLIPS",
                     "CREATE OR REPLACE PROCEDURE x_slips IS\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  n = 2;\n"
                     "  n := 1 +;\n"
                     "  log_it('a') = 1;\n"
                     "  n + 1;\n"
                     "  tools.run(n *);\n"
                     "  IF n > 1 AND THEN\n"
                     "    NULL;\n"
                     "  END IF;\n"
                     "END;",
                     unit.c_str()},
                    {"X_RETURN", "CREATE OR REPLACE FUNCTION x_return RETURN NUMBER IS\nBEGIN\n  RETURN 2 *;\nEND;",
                     returns.c_str()},
                    // Signs, count(*) in SQL and every comparison stay fine.
                    {"X_FINE",
                     "CREATE OR REPLACE PROCEDURE x_fine IS\n"
                     "  n NUMBER := -1;\n"
                     "BEGIN\n"
                     "  n := 2 * -3 + add_one(a => +1) - -n;\n"
                     "  IF n <> 1 AND n != 2 AND n >= -1 AND NOT n <= 0 AND n ** 2 > 0 THEN n := n / 2; END IF;\n"
                     "  SELECT COUNT(*) INTO n FROM dual WHERE 1 = 1;\n"
                     "  log_it('x' || n, -1);\n"
                     "END;",
                     ""},
                },
                &Errors);
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  n = 2;\nEND;"),
              "ORA-06550: line 4, column 5:\nPLS-00103: Encountered the symbol \"=\"" + after_name);
}

// A trigger counts rows into a package variable and reads it back: the
// package's state is the session's, as from any other unit.
TEST_F(PlsqlCompileChecks, TriggersSetAndReadPackageVariables)
{
    for (const char* sql : {
             "CREATE TABLE t_rows (a NUMBER, seq NUMBER)",
             "CREATE OR REPLACE PACKAGE t_count AS\n  n NUMBER := 0;\nEND;",
             "CREATE OR REPLACE TRIGGER t_rows_bi BEFORE INSERT ON t_rows REFERENCING NEW AS nw FOR EACH ROW\n"
             "BEGIN\n"
             "  t_count.n := t_count.n + 1;\n"
             "  :nw.seq := t_count.n;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(Errors("T_ROWS_BI"), "");
    EXPECT_EQ(Status("T_ROWS_BI", "TRIGGER"), "VALID");
    ASSERT_EQ(client_->Run("INSERT INTO t_rows (a) VALUES (10)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO t_rows (a) SELECT 20 FROM dual UNION ALL SELECT 30 FROM dual"), "");
    EXPECT_EQ(client_->Rows("SELECT a || ':' || seq FROM t_rows ORDER BY seq"), "10:1|20:2|30:3");
    EXPECT_EQ(client_->Run("BEGIN\n  IF t_count.n <> 3 THEN raise_application_error(-20001, TO_CHAR(t_count.n)); END IF;\nEND;"),
              "");
}

// DECODE and the aggregates are SQL's alone: in a PL/SQL expression Oracle
// refuses them with PLS-00204 at the name (a declaration's item ignored,
// else its statement). In SQL inside the unit, and a collection's COUNT,
// they are fine. NVL2, documented as SQL-only as well, is left as it is:
// Oracle's error for it is not documented.
TEST_F(PlsqlCompileChecks, SqlOnlyFunctionsInPlsql)
{
    auto only = [](const char* name) {
        return std::string("PLS-00204: function or pseudo-column '") + name +
               "' may be used inside a SQL statement only";
    };
    std::string decode = "4/3 PL/SQL: Statement ignored|4/8 " + only("DECODE");
    std::string count = "4/3 PL/SQL: Statement ignored|4/6 " + only("COUNT");
    std::string item = "2/3 PL/SQL: Item ignored|2/15 " + only("MAX");
    ExpectUnits(*client_,
                {
                    {"Q_DECODE",
                     "CREATE OR REPLACE PROCEDURE q_decode(k NUMBER) IS\n  n NUMBER;\nBEGIN\n"
                     "  n := DECODE(k, 1, 'one', 'other');\nEND;",
                     decode.c_str()},
                    {"Q_COUNT",
                     "CREATE OR REPLACE PROCEDURE q_count IS\n  n NUMBER;\nBEGIN\n"
                     "  IF COUNT(n) > 0 THEN NULL; END IF;\nEND;",
                     count.c_str()},
                    {"Q_ITEM", "CREATE OR REPLACE PROCEDURE q_item IS\n  n NUMBER := MAX(1, 2);\nBEGIN\n  NULL;\nEND;",
                     item.c_str()},
                    {"Q_FINE",
                     "CREATE OR REPLACE PROCEDURE q_fine(k NUMBER) IS\n"
                     "  TYPE list IS TABLE OF NUMBER;\n"
                     "  l list := list(1, 2);\n"
                     "  n NUMBER;\n"
                     "BEGIN\n"
                     "  SELECT DECODE(k, 1, 2, 3) + COUNT(*) + SUM(1) INTO n FROM dual;\n"
                     "  n := l.COUNT;\n"
                     "END;",
                     ""},
                },
                &Errors);
}

// A table named only by a declaration's %TYPE or %ROWTYPE (or a
// parameter's) is a dependency like one a statement reads: it is listed,
// and changing its column makes the unit INVALID until its next use.
TEST_F(PlsqlCompileChecks, DeclaredTypesAreDependencies)
{
    for (const char* sql : {
             "CREATE TABLE d_tab (c NUMBER, d DATE)",
             "CREATE OR REPLACE PROCEDURE d_col IS\n  x d_tab.c%TYPE;\nBEGIN\n  x := 1;\nEND;",
             "CREATE OR REPLACE PROCEDURE d_row IS\n  r d_tab%ROWTYPE;\nBEGIN\n  r.c := 1;\nEND;",
             "CREATE OR REPLACE PROCEDURE d_arg(x d_tab.c%TYPE) IS\nBEGIN\n  NULL;\nEND;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT name || ' ' || referenced_name || ' ' || referenced_type FROM user_dependencies "
                            "WHERE name LIKE 'D\\_%' ESCAPE '\\' AND referenced_name = 'D_TAB' ORDER BY name"),
              "D_ARG D_TAB TABLE|D_COL D_TAB TABLE|D_ROW D_TAB TABLE");
    ASSERT_EQ(client_->Run("ALTER TABLE d_tab MODIFY c VARCHAR2(10)"), "");
    for (const char* name : {"D_COL", "D_ROW", "D_ARG"})
        EXPECT_EQ(Status(name, "PROCEDURE"), "INVALID") << name;
    // A block translated while the unit it calls is INVALID converts its
    // arguments for the parameters the unit had: d_arg is compiled first.
    EXPECT_EQ(client_->Run("ALTER PROCEDURE d_arg COMPILE"), "");
    EXPECT_EQ(client_->Run("BEGIN\n  d_col;\n  d_row;\n  d_arg('x');\nEND;"), "");
    for (const char* name : {"D_COL", "D_ROW", "D_ARG"})
        EXPECT_EQ(Status(name, "PROCEDURE"), "VALID") << name;
}

}  // namespace
