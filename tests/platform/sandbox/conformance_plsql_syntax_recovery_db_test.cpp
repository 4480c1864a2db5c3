// Everyday slips in the frame of an IF, a loop, a CASE, a handler or in a
// declaration: Oracle's parser names the token it met (PLS-00103), puts the
// word it expected there when it can ("The symbol "THEN" was substituted
// for ... to continue.") and goes on, so later errors of the unit are listed
// too; where it cannot, it stops. The unit is kept INVALID with its source.
// Lists of expected symbols are Oracle's as far as they are documented;
// where a list is worked out from the grammar, the case says so.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlSyntaxRecovery : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_SYNTAX_RECOVERY");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))",
                 "CREATE OR REPLACE PACKAGE pk_slips AS\n"
                 "  PROCEDURE run;\n"
                 "  FUNCTION grade(n NUMBER) RETURN VARCHAR2;\n"
                 "END;",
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
plsqltest::Client* PlsqlSyntaxRecovery::client_ = nullptr;

// What Oracle expects after a comparison whose right side is a literal, or
// a name, where THEN should come.
const std::string kThenAfterLiteral =
    " when expecting one of the following:\n\n"
    "   * & - + / at mod remainder rem then <an exponent (**)> and or\n"
    "   || multiset\n";
const std::string kThenAfterName =
    " when expecting one of the following:\n\n"
    "   . ( * @ % & - + / at mod remainder rem then\n"
    "   <an exponent (**)> and or || multiset\n";
// judgment: LOOP is taken to stand where THEN does in the list above, in
// Oracle's alphabetical order of its words; a FOR loop's bounds take no
// AND or OR.
const std::string kLoopAfterName =
    " when expecting one of the following:\n\n"
    "   . ( * @ % & - + / at loop mod remainder rem\n"
    "   <an exponent (**)> and or || multiset\n";
const std::string kLoopAfterBound =
    " when expecting one of the following:\n\n"
    "   . ( * @ % & - + / at loop mod remainder rem\n"
    "   <an exponent (**)> || multiset\n";
const std::string kAfterNumber =
    " when expecting one of the following:\n\n"
    "   * & = - + ; < / > at in is mod remainder not rem\n"
    "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
    "   like4 likec between || multiset member submultiset\n";
const std::string kDeclarationAfterType =
    " when expecting one of the following:\n\n   := . ( @ % ; not null range default character";

std::string Substituted(const char* word, const char* symbol)
{
    return std::string("The symbol \"") + word + "\" was substituted for \"" + symbol + "\" to continue.";
}

struct SlipCase {
    const char* name;
    const char* type;  // USER_ERRORS.TYPE
    std::string ddl;
    std::string errors;  // "line/position text" in SEQUENCE order, "|"-joined
};

TEST_F(PlsqlSyntaxRecovery, SlipsAreListedWhereOracleListsThem)
{
    const SlipCase cases[] = {
        // A missing THEN after IF and ELSIF: THEN is put before the first
        // statement and the parse goes on to the missing ";" before END.
        {"S_THEN", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_then(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  IF n > 1\n"
         "    x := 2;\n"
         "  ELSIF n < m_limit\n"
         "    x := 3;\n"
         "  END IF;\n"
         "  x := 4\n"
         "END;",
         "5/5 PLS-00103: Encountered the symbol \"X\"" + kThenAfterLiteral + Substituted("THEN", "X") +
             "|7/5 PLS-00103: Encountered the symbol \"X\"" + kThenAfterName + Substituted("THEN", "X") +
             "|10/1 PLS-00103: Encountered the symbol \"END\"" + kAfterNumber + Substituted(";", "END")},
        // A missing LOOP after WHILE and FOR, in a function.
        {"S_LOOP", "FUNCTION",
         "CREATE OR REPLACE FUNCTION s_loop(n NUMBER) RETURN NUMBER IS\n"
         "  x NUMBER := 0;\n"
         "BEGIN\n"
         "  WHILE x < n\n"
         "    x := x + 1;\n"
         "  END LOOP;\n"
         "  FOR i IN 1 .. n\n"
         "    x := x + i;\n"
         "  END LOOP;\n"
         "  RETURN x;\n"
         "END;",
         "5/5 PLS-00103: Encountered the symbol \"X\"" + kLoopAfterName + Substituted("LOOP", "X") +
             "|8/5 PLS-00103: Encountered the symbol \"X\"" + kLoopAfterBound + Substituted("LOOP", "X")},
        // A handler without THEN and a searched CASE's WHEN without THEN,
        // in two subprograms of a package body: both are listed.
        // judgment: after OTHERS the list is taken to be the one after an
        // exception's name.
        {"PK_SLIPS", "PACKAGE BODY",
         "CREATE OR REPLACE PACKAGE BODY pk_slips AS\n"
         "  PROCEDURE run IS\n"
         "    x NUMBER;\n"
         "  BEGIN\n"
         "    x := 1;\n"
         "  EXCEPTION\n"
         "    WHEN OTHERS\n"
         "      x := 2;\n"
         "  END;\n"
         "  FUNCTION grade(n NUMBER) RETURN VARCHAR2 IS\n"
         "  BEGIN\n"
         "    CASE\n"
         "      WHEN n > 10\n"
         "        RETURN 'high';\n"
         "      ELSE\n"
         "        RETURN 'low';\n"
         "    END CASE;\n"
         "  END;\n"
         "END;",
         "8/7 PLS-00103: Encountered the symbol \"X\" when expecting one of the following:\n\n   . then or\n" +
             Substituted("THEN", "X") + "|14/9 PLS-00103: Encountered the symbol \"RETURN\"" + kThenAfterLiteral +
             Substituted("THEN", "RETURN")},
        // A trigger's lines count from its block.
        {"EMP_CAP", "TRIGGER",
         "CREATE OR REPLACE TRIGGER emp_cap BEFORE INSERT ON emp FOR EACH ROW\n"
         "BEGIN\n"
         "  IF :NEW.sal > 5000\n"
         "    raise_application_error(-20001, 'too much');\n"
         "  END IF;\n"
         "END;",
         "3/5 PLS-00103: Encountered the symbol \"RAISE_APPLICATION_ERROR\"" + kThenAfterLiteral +
             Substituted("THEN", "RAISE_APPLICATION_ERROR")},
        // `=` for `:=` in a declaration and in an assignment inside an IF,
        // and a declaration without its ";": the error lands on the next
        // declaration's first token, and ";" is put there.
        // judgment: Oracle's text after `=` in a declaration is taken to end
        // with its list, as it does after `=` in an assignment.
        {"D_SLIPS", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE d_slips IS\n"
         "  x NUMBER = 0;\n"
         "  y NUMBER\n"
         "  z VARCHAR2(10);\n"
         "BEGIN\n"
         "  y := x;\n"
         "  IF y > 1 THEN\n"
         "    y = 2;\n"
         "  END IF;\n"
         "END;",
         "2/12 PLS-00103: Encountered the symbol \"=\"" + kDeclarationAfterType +
             "|4/3 PLS-00103: Encountered the symbol \"Z\"" + kDeclarationAfterType + "\n" + Substituted(";", "Z") +
             "|8/7 PLS-00103: Encountered the symbol \"=\" when expecting one of the following:\n\n   := . ( @ % ;"},
        // ELSEIF is a name to Oracle: the statement it starts is a call
        // that a name or THEN runs into. judgment: Oracle goes on past it,
        // but where it stops next is not sure, so nothing more is expected.
        {"S_ELSEIF", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_elseif(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  IF n > 1 THEN\n"
         "    x := 1;\n"
         "  ELSEIF n > 0 THEN\n"
         "    x := 2;\n"
         "  END IF;\n"
         "END;",
         "6/10 PLS-00103: Encountered the symbol \"N\" when expecting one of the following:\n\n   := . ( @ % ;\n" +
             Substituted(";", "N")},
        {"S_ELSEIF_PAREN", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_elseif_paren(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  IF n > 1 THEN\n"
         "    x := 1;\n"
         "  ELSEIF (n > 0) THEN\n"
         "    x := 2;\n"
         "  END IF;\n"
         "END;",
         "6/18 PLS-00103: Encountered the symbol \"THEN\" when expecting one of the following:\n\n   := . ( % ;\n" +
             Substituted(";", "THEN")},
        // A call without its ")": Oracle puts it in place of the ";" and
        // goes on. judgment: after a literal Oracle's list is not known, so
        // only a call ending in a name is expected to be listed.
        {"S_PAREN", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_paren(n NUMBER) IS\n"
         "  v VARCHAR2(10);\n"
         "BEGIN\n"
         "  dbms_output.put_line(v;\n"
         "  IF n > 1\n"
         "    v := 'x';\n"
         "  END IF;\n"
         "END;",
         "4/25 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n"
         "   . ( ) , * @ % & | = - + < / > at in is mod remainder not\n"
         "   range rem => .. <an exponent (**)> <> or != or ~= >= <= <>\n"
         "   and or like like2 like4 likec between || multiset member\n"
         "   submultiset\n"
         "The symbol \")\" was substituted for \";\" to continue.|6/5 PLS-00103: Encountered the symbol \"V\"" +
             kThenAfterLiteral + Substituted("THEN", "V")},
        // A reserved word names no variable: the parse stops there. Right
        // after IS the body could also be external.
        {"D_RESERVED", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE d_reserved IS\n"
         "  size NUMBER;\n"
         "  n NUMBER := 1 +;\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "2/3 PLS-00103: Encountered the symbol \"SIZE\" when expecting one of the following:\n\n"
         "   begin function pragma procedure subtype type <an identifier>\n"
         "   <a double-quoted delimited-identifier> current cursor delete\n"
         "   exists prior external language"},
        // A missing END LOOP or END CASE: the unit's END is taken for it and
        // Oracle wants the loop's or the CASE's word at the ";".
        {"E_LOOP", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE e_loop IS\n"
         "  n NUMBER := 0;\n"
         "BEGIN\n"
         "  LOOP\n"
         "    n := n + 1;\n"
         "    EXIT WHEN n > 3;\n"
         "END;",
         "7/4 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   loop"},
        {"E_CASE", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE e_case(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  CASE n\n"
         "    WHEN 1 THEN x := 1;\n"
         "    ELSE x := 2;\n"
         "  END;\n"
         "END;",
         "7/6 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   case"},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client_->Run(c.ddl), "");
        EXPECT_EQ(client_->Rows(std::string("SELECT line || '/' || position || ' ' || text FROM user_errors "
                                            "WHERE name = '") +
                                c.name + "' AND type = '" + c.type + "' ORDER BY sequence"),
                  c.errors);
        EXPECT_EQ(client_->Rows(std::string("SELECT DISTINCT attribute FROM user_errors WHERE name = '") + c.name +
                                "'"),
                  "ERROR");
        EXPECT_EQ(client_->Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name +
                                "' AND object_type = '" + c.type + "'"),
                  "INVALID");
        // The source is kept as written, line for line.
        size_t lines = 1;
        for (char ch : c.ddl)
            lines += ch == '\n';
        EXPECT_EQ(client_->Rows(std::string("SELECT COUNT(*) FROM user_source WHERE name = '") + c.name +
                                "' AND type = '" + c.type + "'"),
                  std::to_string(lines));
    }
}

// Slips that stay well-formed PL/SQL: nothing is listed for them.
TEST_F(PlsqlSyntaxRecovery, HeadsThatOnlyLookLikeSlipsCompile)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE h_fine(n NUMBER) IS\n"
                           "  x NUMBER\n"
                           "    NOT NULL := 0;\n"
                           "  d TIMESTAMP\n"
                           "    WITH TIME ZONE;\n"
                           "  done BOOLEAN := n = 1;\n"
                           "BEGIN\n"
                           "  IF n > 1 AND done\n"
                           "     OR x IS NULL\n"
                           "  THEN\n"
                           "    x := 1;\n"
                           "  END IF;\n"
                           "  WHILE x < n\n"
                           "  LOOP\n"
                           "    x := x + 1;\n"
                           "  END LOOP;\n"
                           "  FOR i IN REVERSE 1 .. n LOOP x := x + i; END LOOP;\n"
                           "  FOR r IN (SELECT ename FROM emp)\n"
                           "  LOOP\n"
                           "    NULL;\n"
                           "  END LOOP;\n"
                           "EXCEPTION\n"
                           "  WHEN no_data_found OR too_many_rows\n"
                           "  THEN\n"
                           "    NULL;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'H_FINE'"), "0");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'H_FINE'"), "VALID");
}

// A block lists every recovered error in its ORA-06550 stack.
TEST_F(PlsqlSyntaxRecovery, ABlockListsEveryRecoveredError)
{
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER := 1;\nBEGIN\n  IF n > 0\n    n := 2;\n  END IF;\n"
                           "  WHILE n < 5\n    n := n + 1;\n  END LOOP;\nEND;"),
              "ORA-06550: line 5, column 5:\nPLS-00103: Encountered the symbol \"N\"" + kThenAfterLiteral +
                  Substituted("THEN", "N") + "\nORA-06550: line 8, column 5:\nPLS-00103: Encountered the symbol \"N\"" +
                  std::string(" when expecting one of the following:\n\n"
                              "   * & - + / at loop mod remainder rem <an exponent (**)> and or\n"
                              "   || multiset\n") +
                  Substituted("LOOP", "N"));
}

}  // namespace
