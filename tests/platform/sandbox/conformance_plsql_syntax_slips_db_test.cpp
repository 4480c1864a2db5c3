// More everyday slips that Oracle's parser names with PLS-00103: BEGIN
// forgotten after the declarations, a call's ")" missing after a literal or
// a ")", END LOOP or END CASE without its ";", a ";" missing before ELSE,
// before an SQL statement or after a declaration's value, a unit cut off
// after its last statement, and the next statement of a script that forgot
// the "/" after the unit. Where Oracle puts a word in and goes on, later
// errors are listed too; the unit is kept INVALID with its whole text as
// source.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlSyntaxSlips : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_SYNTAX_SLIPS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2))",
                 "CREATE OR REPLACE PACKAGE pk_nobegin AS\n"
                 "  PROCEDURE run(n NUMBER);\n"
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
plsqltest::Client* PlsqlSyntaxSlips::client_ = nullptr;

const std::string kDeclarationStart =
    " when expecting one of the following:\n\n"
    "   begin function pragma procedure subtype type <an identifier>\n"
    "   <a double-quoted delimited-identifier> current cursor delete\n"
    "   exists prior";
// What may come after a statement: another one or the end of the list.
const std::string kAfterStatement =
    " when expecting one of the following:\n\n"
    "   ( begin case declare end exception exit for goto if loop mod\n"
    "   null pragma raise return select update while with\n"
    "   <an identifier> <a double-quoted delimited-identifier>\n"
    "   <a bind variable> << continue close current delete fetch lock\n"
    "   insert open rollback savepoint set sql execute commit forall\n"
    "   merge pipe purge";
// What may go on after a complete value that is a literal.
const std::string kAfterValue =
    " when expecting one of the following:\n\n"
    "   * & = - + ; < / > at in is mod remainder not rem\n"
    "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
    "   like4 likec between || multiset member submultiset";
const std::string kParenSubstituted = "The symbol \")\" was substituted for \";\" to continue.";

std::string Substituted(const char* word, const char* symbol)
{
    return std::string("\nThe symbol \"") + word + "\" was substituted for \"" + symbol + "\" to continue.";
}

struct SlipCase {
    const char* name;
    const char* type;  // USER_ERRORS.TYPE
    std::string ddl;
    std::string errors;  // "line/position text" in SEQUENCE order, "|"-joined
};

TEST_F(PlsqlSyntaxSlips, SlipsAreListedWhereOracleListsThem)
{
    const SlipCase cases[] = {
        // BEGIN forgotten: Oracle puts it before the first statement and
        // goes on, so the missing ";" before END is listed too.
        {"B_PROC", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE b_proc(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "  IF n > 0 THEN\n"
         "    x := 1;\n"
         "  END IF;\n"
         "  x := 2\n"
         "END;",
         "3/3 PLS-00103: Encountered the symbol \"IF\"" + kDeclarationStart + Substituted("begin", "IF") +
             "|7/1 PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n"
             "   * & = - + ; < / > at in is mod remainder not rem\n"
             "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
             "   like4 likec between || multiset member submultiset" +
             Substituted(";", "END")},
        // DECLARE written after IS: BEGIN is put before it, the DECLARE
        // block becomes the first statement, and the body's END is missing
        // at the end of the text. Right after IS the body could also be
        // external.
        {"B_DECLARE", "FUNCTION",
         "CREATE OR REPLACE FUNCTION b_declare RETURN NUMBER IS\n"
         "DECLARE\n"
         "  x NUMBER := 1;\n"
         "BEGIN\n"
         "  RETURN x;\n"
         "END;",
         "2/1 PLS-00103: Encountered the symbol \"DECLARE\"" + kDeclarationStart + " external language" +
             Substituted("begin", "DECLARE") + "|6/5 PLS-00103: Encountered the symbol \"end-of-file\"" +
             kAfterStatement},
        // A trigger's lines count from its DECLARE.
        {"B_TRG", "TRIGGER",
         "CREATE OR REPLACE TRIGGER b_trg BEFORE INSERT ON emp FOR EACH ROW\n"
         "DECLARE\n"
         "  v NUMBER := 5000;\n"
         "  NULL;\n"
         "END;",
         "3/3 PLS-00103: Encountered the symbol \"NULL\"" + kDeclarationStart + Substituted("begin", "NULL")},
        // A package body's subprogram: the other one is parsed too.
        {"PK_NOBEGIN", "PACKAGE BODY",
         "CREATE OR REPLACE PACKAGE BODY pk_nobegin AS\n"
         "  PROCEDURE run(n NUMBER) IS\n"
         "    x NUMBER;\n"
         "    FOR i IN 1 .. n LOOP\n"
         "      x := i;\n"
         "    END LOOP;\n"
         "  END;\n"
         "  PROCEDURE other IS\n"
         "  BEGIN\n"
         "    NULL\n"
         "  END;\n"
         "END;",
         "4/5 PLS-00103: Encountered the symbol \"FOR\"" + kDeclarationStart + Substituted("begin", "FOR") +
             "|11/3 PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n   ;" +
             Substituted(";", "END")},
        // A call where the declarations go on: no type starts with ".".
        // judgment: how Oracle goes on from there is not sure, so nothing
        // more is expected.
        {"B_CALL", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE b_call IS\n"
         "  x NUMBER;\n"
         "  dbms_output.put_line('x');\n"
         "END;",
         "3/14 PLS-00103: Encountered the symbol \".\" when expecting one of the following:\n\n"
         "   constant exception <an identifier>\n   <a double-quoted delimited-identifier> table long double ref\n"
         "   char time timestamp interval date binary national character\n   nchar"},
        // A call's ")" missing after a literal, a number and a call: ")" is
        // put for the ";" each time. judgment: Oracle's list after a
        // literal is taken to be its list after a name without what only
        // goes on a name.
        {"P_LITERAL", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE p_literal(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  dbms_output.put_line('a';\n"
         "  x := round(2.5;\n"
         "  x := round(abs(n);\n"
         "END;",
         "4/27 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   ) , * & |"
         " = - + < / > at in is mod remainder not range rem =>\n"
         "   .. <an exponent (**)> <> or != or ~= >= <= <> and or like\n"
         "   like2 like4 likec between || multiset member submultiset\n" +
             kParenSubstituted +
             "|5/17 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   ) , * & |"
             " = - + < / > at in is mod remainder not range rem =>\n"
             "   .. <an exponent (**)> <> or != or ~= >= <= <> and or like\n"
             "   like2 like4 likec between || multiset member submultiset\n" +
             kParenSubstituted +
             "|6/20 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n"
             "   . ( ) , * % & | = - + < / > at in is mod remainder not range\n"
             "   rem => .. <an exponent (**)> <> or != or ~= >= <= <> and or\n"
             "   like like2 like4 likec between || multiset member submultiset\n" +
             kParenSubstituted},
        // END LOOP and END CASE without ";" before a reserved word: no
        // label can be that word, so ";" is put before it.
        // judgment: the list is taken to be what Oracle lists where a name
        // may stand.
        {"E_LABEL", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE e_label(n NUMBER) IS\n"
         "  x NUMBER := 0;\n"
         "BEGIN\n"
         "  LOOP\n"
         "    x := x + 1;\n"
         "    EXIT WHEN x > n;\n"
         "  END LOOP\n"
         "  CASE x\n"
         "    WHEN 1 THEN x := 2;\n"
         "    ELSE x := 3;\n"
         "  END CASE\n"
         "END;",
         "8/3 PLS-00103: Encountered the symbol \"CASE\" when expecting one of the following:\n\n"
         "   ; <an identifier> <a double-quoted delimited-identifier>\n   current delete exists prior" +
             Substituted(";", "CASE") +
             "|12/1 PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n"
             "   ; <an identifier> <a double-quoted delimited-identifier>\n   current delete exists prior" +
             Substituted(";", "END")},
        // END IF without its ";" before the body's END: ";" is put there.
        {"E_ENDIF", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE e_endif(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  IF n > 0 THEN\n"
         "    x := 1;\n"
         "  END IF\n"
         "END;",
         "7/1 PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n   ;" +
             Substituted(";", "END")},
        // END IF written as END: the body's END is taken for the IF's, and
        // IF is wanted at its ";".
        {"E_IF", "FUNCTION",
         "CREATE OR REPLACE FUNCTION e_if(n NUMBER) RETURN NUMBER IS\n"
         "BEGIN\n"
         "  IF n > 0 THEN\n"
         "    RETURN 1;\n"
         "  END;\n"
         "  RETURN 0;\n"
         "END;",
         "5/6 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   if"},
        // The text ends inside the body: its END is missing.
        {"E_EOF", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE e_eof IS\n"
         "BEGIN\n"
         "  NULL;",
         "3/8 PLS-00103: Encountered the symbol \"end-of-file\"" + kAfterStatement},
        // judgment: a ";" alone where a statement must start is named with
        // Oracle's list; what Oracle puts in its place to go on is not
        // sure, so nothing after it is expected.
        {"S_SEMI", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_semi(n NUMBER) IS\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  IF n > 0 THEN;\n"
         "    x := 1;\n"
         "  END IF;\n"
         "END;",
         "4/16 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n"
         "   ( begin case declare exit for goto if loop mod null pragma\n"
         "   raise return select update while with <an identifier>\n"
         "   <a double-quoted delimited-identifier> <a bind variable> <<\n"
         "   continue close current delete fetch lock insert open rollback\n"
         "   savepoint set sql execute commit forall merge pipe purge"},
        // A ";" missing before ELSE: Oracle meets the ELSE, not the
        // statement after it.
        {"S_ELSE", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_else(n NUMBER) IS\n"
         "  v VARCHAR2(10);\n"
         "BEGIN\n"
         "  IF n > 0 THEN\n"
         "    v := 'x'\n"
         "  ELSE\n"
         "    v := 'y';\n"
         "  END IF;\n"
         "END;",
         "6/3 PLS-00103: Encountered the symbol \"ELSE\"" + kAfterValue + Substituted(";", "ELSE")},
        // A declaration's value that runs into the next declaration.
        {"S_DEFAULT", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE s_default IS\n"
         "  v VARCHAR2(10) := 'x'\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  n := 1;\n"
         "END;",
         "3/3 PLS-00103: Encountered the symbol \"N\"" + kAfterValue + Substituted(";", "N")},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client_->Run(c.ddl), "");
        EXPECT_EQ(client_->Rows(std::string("SELECT line || '/' || position || ' ' || text FROM user_errors "
                                            "WHERE name = '") +
                                c.name + "' AND type = '" + c.type + "' ORDER BY sequence"),
                  c.errors);
        EXPECT_EQ(client_->Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name +
                                "' AND object_type = '" + c.type + "'"),
                  "INVALID");
        size_t lines = 1;
        for (char ch : c.ddl)
            lines += ch == '\n';
        EXPECT_EQ(client_->Rows(std::string("SELECT COUNT(*) FROM user_source WHERE name = '") + c.name +
                                "' AND type = '" + c.type + "'"),
                  std::to_string(lines));
    }
}

// A statement without its ";" before an embedded SQL statement: Oracle meets
// the SQL statement's first word, lists what could have followed the
// statement before, puts the ";" there and parses the SQL statement on.
TEST_F(PlsqlSyntaxSlips, MissingSemicolonBeforeASqlStatement)
{
    const std::string after_paren =
        " when expecting one of the following:\n\n"
        "   . ( * % & = - + ; < / > at in is mod remainder not rem\n"
        "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
        "   like4 likec between || multiset member submultiset";
    const std::string after_name =
        " when expecting one of the following:\n\n"
        "   . ( * @ % & = - + ; < / > at in is mod remainder not rem\n"
        "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
        "   like4 likec between || multiset member submultiset";
    const std::string after_call = " when expecting one of the following:\n\n   := . ( % ;";
    struct Before {
        const char* tag;
        const char* statement;
        const std::string& expecting;
    };
    const Before befores[] = {
        {"A", "v := v * (1 + p / 100)", after_paren},
        {"C", "DBMS_OUTPUT.PUT_LINE(v)", after_call},
        {"R", "RETURN v", after_name},
    };
    const struct {
        const char* tag;
        const char* word;
        const char* statement;
    } sqls[] = {
        {"SEL", "SELECT", "SELECT sal INTO v FROM emp WHERE empno = p;"},
        {"INS", "INSERT", "INSERT INTO emp (empno, sal) VALUES (p, v);"},
        {"UPD", "UPDATE", "UPDATE emp SET sal = v WHERE empno = p;"},
        {"DEL", "DELETE", "DELETE FROM emp WHERE empno = p;"},
        {"MRG", "MERGE",
         "MERGE INTO emp e USING (SELECT p empno FROM dual) s ON (e.empno = s.empno)\n"
         "    WHEN MATCHED THEN UPDATE SET e.sal = v;"},
        {"COM", "COMMIT", "COMMIT;"},
        {"RBK", "ROLLBACK", "ROLLBACK;"},
        {"SVP", "SAVEPOINT", "SAVEPOINT before_raise;"},
        {"LCK", "LOCK", "LOCK TABLE emp IN EXCLUSIVE MODE;"},
    };
    for (const Before& b : befores) {
        for (const auto& q : sqls) {
            std::string name = std::string("Q_") + b.tag + "_" + q.tag;
            SCOPED_TRACE(name);
            ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION " + name + "(p NUMBER) RETURN NUMBER IS\n" +
                                   "  v NUMBER := 1;\n"
                                   "BEGIN\n"
                                   "  " +
                                   b.statement + "\n  " + q.statement + "\n  RETURN v;\nEND;"),
                      "");
            EXPECT_EQ(client_->Rows("SELECT line || '/' || position || ' ' || text FROM user_errors WHERE name = '" +
                                    name + "' AND type = 'FUNCTION' ORDER BY sequence"),
                      std::string("5/3 PLS-00103: Encountered the symbol \"") + q.word + "\"" + b.expecting +
                          Substituted(";", q.word));
            EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = '" + name + "'"), "INVALID");
        }
    }
    // Values that go on over lines, and a collection's DELETE, stay valid.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION q_valid(p NUMBER) RETURN NUMBER IS\n"
                           "  TYPE t_tab IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                           "  t t_tab;\n"
                           "  v NUMBER := 1;\n"
                           "BEGIN\n"
                           "  t(1) := p;\n"
                           "  v := t.COUNT\n"
                           "    MOD 2;\n"
                           "  v := CASE WHEN v > 0 THEN (p + 1) ELSE 2 END\n"
                           "    + p;\n"
                           "  t.DELETE;\n"
                           "  RETURN v\n"
                           "    * 2;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'Q_VALID'"), "0");
}

// A script that forgot the "/" after a unit hands the next statement over
// as the unit's text: Oracle keeps the unit INVALID with that text in its
// source and names the statement's first word, which only the end of the
// text may follow.
TEST_F(PlsqlSyntaxSlips, TextAfterAUnitsEndIsNamed)
{
    const char* next = "\nCREATE OR REPLACE PROCEDURE t_next IS\nBEGIN\n  NULL;\nEND;";
    const SlipCase cases[] = {
        {"T_PROC", "PROCEDURE", std::string("CREATE OR REPLACE PROCEDURE t_proc IS\nBEGIN\n  NULL;\nEND;") + next,
         "5/1 PLS-00103: Encountered the symbol \"CREATE\""},
        {"T_FUNC", "FUNCTION",
         std::string("CREATE OR REPLACE FUNCTION t_func RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND t_func;") + next,
         "5/1 PLS-00103: Encountered the symbol \"CREATE\""},
        {"T_PKG", "PACKAGE", std::string("CREATE OR REPLACE PACKAGE t_pkg AS\n  PROCEDURE run;\nEND;") + next,
         "4/1 PLS-00103: Encountered the symbol \"CREATE\""},
        {"T_PKG", "PACKAGE BODY",
         std::string("CREATE OR REPLACE PACKAGE BODY t_pkg AS\n  PROCEDURE run IS\n  BEGIN\n    NULL;\n  END;\n"
                     "END t_pkg;") +
             next,
         "7/1 PLS-00103: Encountered the symbol \"CREATE\""},
        // A trigger's lines count from its BEGIN.
        {"T_TRG", "TRIGGER",
         "CREATE OR REPLACE TRIGGER t_trg BEFORE INSERT ON emp FOR EACH ROW\nBEGIN\n  NULL;\nEND;\n"
         "SELECT * FROM emp;",
         "4/1 PLS-00103: Encountered the symbol \"SELECT\""},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.type);
        ASSERT_EQ(client_->Run(c.ddl), "");
        EXPECT_EQ(client_->Rows(std::string("SELECT line || '/' || position || ' ' || text FROM user_errors "
                                            "WHERE name = '") +
                                c.name + "' AND type = '" + c.type + "' ORDER BY sequence"),
                  c.errors);
        EXPECT_EQ(client_->Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name +
                                "' AND object_type = '" + c.type + "'"),
                  "INVALID");
        EXPECT_EQ(client_->Rows(std::string("SELECT COUNT(*) FROM user_source WHERE name = '") + c.name +
                                "' AND type = '" + c.type + "' AND text LIKE 'CREATE OR REPLACE PROCEDURE t_next%'"),
                  c.ddl.find("t_next") == std::string::npos ? "0" : "1");
    }
    // The statement after it was not run.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name = 'T_NEXT'"), "0");
    // A block is named the same way, and does not run.
    EXPECT_EQ(client_->Run("BEGIN\n  dbms_output.put_line('ran');\nEND;\nSELECT 1 FROM dual"),
              "ORA-06550: line 4, column 1:\nPLS-00103: Encountered the symbol \"SELECT\"");
    EXPECT_EQ(client_->Output(), "");
}

}  // namespace
