// Compile errors with Oracle's own texts where the server's check would
// give one of its own (or none): a value a call cannot write given to an
// OUT or IN OUT parameter (PLS-00363 at the argument, the statement
// ignored), in stored units and in anonymous blocks; a collection's
// element as the INTO target of EXECUTE IMMEDIATE, which Oracle takes; a
// query whose ";" is missing before the next statement (ORA-00933 where
// the SQL cannot go on); an overload chosen by the type a function's
// %TYPE result converts to.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlCompileErrorTexts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_COMPILE_ERROR_TEXTS");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE t_one (n NUMBER, d DATE)",
                 "CREATE OR REPLACE PACKAGE t_show AS\n"
                 "  PROCEDURE show(n NUMBER);\n"
                 "  PROCEDURE show(s VARCHAR2);\n"
                 "  FUNCTION day RETURN t_one.d%TYPE;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY t_show AS\n"
                 "  PROCEDURE show(n NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('number ' || n); END;\n"
                 "  PROCEDURE show(s VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('text ' || s); END;\n"
                 "  FUNCTION day RETURN t_one.d%TYPE IS BEGIN RETURN DATE '2020-01-02'; END;\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE t_out(a OUT NUMBER) IS BEGIN a := 1; END;",
                 "CREATE OR REPLACE PROCEDURE t_io(a IN OUT NUMBER, b OUT VARCHAR2) IS\n"
                 "BEGIN\n"
                 "  a := a + 1;\n"
                 "  b := 'x';\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE t_pk AS\n"
                 "  PROCEDURE get(n OUT NUMBER);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY t_pk AS\n"
                 "  PROCEDURE get(n OUT NUMBER) IS BEGIN n := 7; END;\n"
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
plsqltest::Client* PlsqlCompileErrorTexts::client_ = nullptr;

TEST_F(PlsqlCompileErrorTexts, AnOutArgumentMustBeSomethingTheCallCanWrite)
{
    // judgment: Oracle's text names the argument; names are taken to be
    // shown as the catalog keeps them and the rest as written.
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"T_TARGETS", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE t_targets(p NUMBER) IS\n"
             "  x NUMBER;\n"
             "  s VARCHAR2(10);\n"
             "  k CONSTANT NUMBER := 3;\n"
             "  PROCEDURE loc(o OUT NUMBER) IS BEGIN o := 2; END;\n"
             "BEGIN\n"
             "  t_out(1);\n"
             "  t_io(x + 1, s);\n"
             "  t_io(x, 'abc');\n"
             "  t_pk.get(p);\n"
             "  loc(k);\n"
             "  loc(-2);\n"
             "  t_io(b => s, a => NULL);\n"
             "  t_io(x, s);\n"
             "  loc(x);\n"
             "  t_pk.get(x);\n"
             "END;",
             "7/3 PL/SQL: Statement ignored|"
             "7/9 PLS-00363: expression '1' cannot be used as an assignment target|"
             "8/3 PL/SQL: Statement ignored|"
             "8/8 PLS-00363: expression 'X + 1' cannot be used as an assignment target|"
             "9/3 PL/SQL: Statement ignored|"
             "9/11 PLS-00363: expression ''abc'' cannot be used as an assignment target|"
             "10/3 PL/SQL: Statement ignored|"
             "10/12 PLS-00363: expression 'P' cannot be used as an assignment target|"
             "11/3 PL/SQL: Statement ignored|"
             "11/7 PLS-00363: expression 'K' cannot be used as an assignment target|"
             "12/3 PL/SQL: Statement ignored|"
             "12/7 PLS-00363: expression '-2' cannot be used as an assignment target|"
             "13/3 PL/SQL: Statement ignored|"
             "13/21 PLS-00363: expression 'NULL' cannot be used as an assignment target"},
        },
        Errors);
    // In a block: Oracle's ORA-06550 stack, nothing run.
    EXPECT_EQ(client_->Run("BEGIN\n  t_out(1);\nEND;"),
              "ORA-06550: line 2, column 9:\n"
              "PLS-00363: expression '1' cannot be used as an assignment target\n"
              "ORA-06550: line 2, column 3:\n"
              "PL/SQL: Statement ignored");
    // Variables, a record's field and a collection's element are written.
    plsqltest::ExpectBlocks(*client_,
                            {{"DECLARE\n"
                              "  TYPE nums IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                              "  TYPE pair IS RECORD (n NUMBER, s VARCHAR2(10));\n"
                              "  v nums;\n"
                              "  r pair;\n"
                              "BEGIN\n"
                              "  r.n := 1;\n"
                              "  t_io(r.n, r.s);\n"
                              "  t_pk.get(v(3));\n"
                              "  DBMS_OUTPUT.PUT_LINE(r.n || r.s || v(3));\n"
                              "END;",
                              "2x7"}});
}

TEST_F(PlsqlCompileErrorTexts, ExecuteImmediateFillsCollectionElements)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE t_dyn_into IS\n"
                           "  TYPE nums IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                           "  TYPE names IS TABLE OF VARCHAR2(20);\n"
                           "  TYPE pair IS RECORD (n NUMBER, s VARCHAR2(10));\n"
                           "  TYPE pairs IS TABLE OF pair INDEX BY VARCHAR2(5);\n"
                           "  v nums;\n"
                           "  w names := names(NULL, NULL);\n"
                           "  r pairs;\n"
                           "  k PLS_INTEGER := 2;\n"
                           "BEGIN\n"
                           "  EXECUTE IMMEDIATE 'SELECT 1, ''b'' FROM dual' INTO v(1), w(k);\n"
                           "  EXECUTE IMMEDIATE 'SELECT :x * 2 FROM dual' INTO r('a').n USING 21;\n"
                           "  DBMS_OUTPUT.PUT_LINE(v(1) || w(2) || r('a').n || ' ' || SQL%ROWCOUNT);\n"
                           "  EXECUTE IMMEDIATE 'SELECT 3 FROM dual' INTO w(3);\n"
                           "END;"),
              "");
    EXPECT_EQ(Errors("T_DYN_INTO", "PROCEDURE"), "");
    // A nested table's element past its count fails as Oracle's does.
    EXPECT_EQ(client_->Run("BEGIN t_dyn_into; END;"),
              "ORA-06533: Subscript beyond count\n"
              "ORA-06512: at \"VZ_PLSQL_COMPILE_ERROR_TEXTS.T_DYN_INTO\", line 14\n"
              "ORA-06512: at line 1");
    EXPECT_EQ(client_->Output(), "1b42 1");
}

TEST_F(PlsqlCompileErrorTexts, AQueryWithoutItsSemicolonIsNotProperlyEnded)
{
    plsqltest::CompileAndExpect(
        *client_,
        {
            {"T_NO_SEMI", "FUNCTION",
             "CREATE OR REPLACE FUNCTION t_no_semi(p NUMBER) RETURN NUMBER IS\n"
             "  v NUMBER;\n"
             "BEGIN\n"
             "  SELECT 1 INTO v FROM dual WHERE 1 = p\n"
             "  RETURN v;\n"
             "END;",
             "4/3 PL/SQL: SQL Statement ignored|5/3 PL/SQL: ORA-00933: SQL command not properly ended"},
            // A call on the next line, and then a table named without an
            // alias: the word after it is taken for one. judgment: Oracle's
            // SQL is taken to stop at the token after the alias.
            {"T_NO_SEMI2", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE t_no_semi2(p NUMBER) IS\n"
             "  v NUMBER;\n"
             "BEGIN\n"
             "  SELECT count(*) INTO v FROM dual WHERE dummy = 'X'\n"
             "  DBMS_OUTPUT.PUT_LINE(v);\n"
             "  SELECT count(*) INTO v FROM dual\n"
             "  v := v + 1;\n"
             "END;",
             "4/3 PL/SQL: SQL Statement ignored|5/3 PL/SQL: ORA-00933: SQL command not properly ended|"
             "6/3 PL/SQL: SQL Statement ignored|7/5 PL/SQL: ORA-00933: SQL command not properly ended"},
            // Clauses on lines of their own are the query's.
            {"T_SEMI_FINE", "FUNCTION",
             "CREATE OR REPLACE FUNCTION t_semi_fine RETURN NUMBER IS\n"
             "  v NUMBER;\n"
             "BEGIN\n"
             "  SELECT count(*)\n"
             "    INTO v\n"
             "    FROM dual d\n"
             "   WHERE d.dummy = 'X'\n"
             "     AND upper(d.dummy) = 'X'\n"
             "   ORDER BY 1\n"
             "   FETCH FIRST 1 ROWS ONLY;\n"
             "  SELECT n INTO v FROM t_one\n"
             "   FOR UPDATE;\n"
             "  RETURN v;\n"
             "END;",
             ""},
        },
        Errors);
}

TEST_F(PlsqlCompileErrorTexts, AColumnTypedResultPicksTheOverloadItConvertsTo)
{
    // A DATE converts to VARCHAR2, not to NUMBER.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'"), "");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN t_show.show(t_show.day); END;", "text 2020-01-02"}});
}

}  // namespace
