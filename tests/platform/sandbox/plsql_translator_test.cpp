// The PL/SQL translator without a server: bodies keep the user's lines,
// syntax errors carry Oracle's numbers and positions, unit statements become
// the compile calls, and server stacks become ORA-06512 lines.
#include <gtest/gtest.h>

#include <sstream>

#include "sandbox/plsql_stack.h"
#include "sandbox/translator.h"

namespace {

sandbox::Translation Tr(const std::string& sql)
{
    sandbox::SessionState st;
    st.user = "SCOTT";
    return sandbox::Translate(sql, st);
}

// Line `n` (1-based) of the first PL/pgSQL body in `ddl`.
std::string BodyLine(const std::string& ddl, int n)
{
    size_t b = ddl.find("$plsql$");
    std::string body = ddl.substr(b + 7, ddl.rfind("$plsql$") - b - 7);
    std::istringstream in(body);
    std::string line;
    for (int k = 0; k < n && std::getline(in, line); ++k) {
    }
    return line;
}

TEST(PlsqlTranslator, BodiesKeepTheUsersLines)
{
    auto tr = Tr("CREATE OR REPLACE PROCEDURE p(a NUMBER) IS\n"
                 "  v NUMBER := 0;\n"
                 "BEGIN\n"
                 "  v := a\n"
                 "       * 2;\n"
                 "  IF v > 10 THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'big');\n"
                 "  END IF;\n"
                 "END;");
    ASSERT_EQ(tr.type, sandbox::StatementType::Create);
    // The unit's statements sit in the compile call's p_ddl.
    std::string text = tr.text;
    size_t b = text.find("CREATE OR REPLACE PROCEDURE");
    ASSERT_NE(b, std::string::npos) << text;
    std::string ddl = text.substr(b);
    for (size_t at = ddl.find("''"); at != std::string::npos; at = ddl.find("''", at + 1))
        ddl.erase(at, 1);
    EXPECT_NE(BodyLine(ddl, 1).find("#variable_conflict use_column"), std::string::npos);
    EXPECT_NE(BodyLine(ddl, 2).find("\"V\" numeric := 0"), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 4).find("\"V\"  := \"A\""), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 6).find("IF (\"V\" > 10"), std::string::npos) << ddl;
    EXPECT_NE(BodyLine(ddl, 7).find("RAISE EXCEPTION"), std::string::npos) << ddl;
    EXPECT_NE(text.find("\"object_name\":\"P\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"argument_name\":\"A\",\"data_type\":\"NUMBER\",\"in_out\":\"IN\""), std::string::npos);
}

TEST(PlsqlTranslator, PackageSpecificationsListTheirArguments)
{
    auto tr = Tr("CREATE OR REPLACE PACKAGE pkg IS\n"
                 "  PROCEDURE put(p NUMBER);\n"
                 "  PROCEDURE put(p VARCHAR2, q OUT DATE);\n"
                 "  FUNCTION get RETURN BOOLEAN;\n"
                 "END;");
    for (const char* row :
         {"{\"object_name\":\"PUT\",\"package_name\":\"PKG\",\"subprogram_id\":1,\"overload\":\"1\",\"position\":1,"
          "\"sequence\":1,\"data_level\":0,\"argument_name\":\"P\",\"data_type\":\"NUMBER\",\"in_out\":\"IN\"",
          "\"subprogram_id\":2,\"overload\":\"2\",\"position\":2,\"sequence\":2,\"data_level\":0,\"argument_name\":"
          "\"Q\",\"data_type\":\"DATE\",\"in_out\":\"OUT\"",
          "{\"object_name\":\"GET\",\"package_name\":\"PKG\",\"subprogram_id\":3,\"overload\":null,\"position\":0,"
          "\"sequence\":1,\"data_level\":0,\"argument_name\":null,\"data_type\":\"PL/SQL BOOLEAN\",\"in_out\":\"OUT\""})
        EXPECT_NE(tr.text.find(row), std::string::npos) << row << "\n" << tr.text;
}

TEST(PlsqlTranslator, SyntaxErrorsAreStoredWithTheUnit)
{
    auto tr = Tr("CREATE PROCEDURE broken IS\nBEGIN\n  x := 1\n  y := 2;\nEND;");
    EXPECT_NE(tr.text.find("\"line\":4,\"position\":3,\"text\":\"PLS-00103: Encountered the symbol \\\"Y\\\" when "
                           "expecting one of the following:"),
              std::string::npos)
        << tr.text;
    EXPECT_NE(tr.text.find("ARRAY[]::text[]"), std::string::npos);  // nothing to run
    EXPECT_NE(tr.text.find(", false)"), std::string::npos);         // CREATE without OR REPLACE
}

TEST(PlsqlTranslator, UnitStatementsBecomeServerCalls)
{
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        // Without REUSE SETTINGS a compile takes the session's warnings.
        {"ALTER PROCEDURE p COMPILE",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'P', 'PROCEDURE', false, 'DISABLE:ALL')"},
        {"ALTER PACKAGE hr.pkg COMPILE DEBUG BODY",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('HR', 'PKG', 'PACKAGE BODY', true, 'DISABLE:ALL')"},
        {"ALTER PACKAGE pkg COMPILE SPECIFICATION REUSE SETTINGS",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'PKG', 'SPECIFICATION', false, NULL)"},
        {"ALTER FUNCTION f COMPILE DEBUG PLSQL_WARNINGS= 'ENABLE:SEVERE'",
         "SELECT \"SYS\".\"PLSQL$RECOMPILE\"('SCOTT', 'F', 'FUNCTION', true, "
         "'DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE')"},
        {"DROP JAVA SOURCE \"Hello\"", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'Hello', 'JAVA SOURCE')"},
        {"ALTER JAVA SOURCE hr.\"Hello\" COMPILE", "SELECT \"SYS\".\"JAVA$COMPILE\"('HR', 'Hello')"},
        {"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\nclass Hello {}",
         "SELECT \"SYS\".\"JAVA$CREATE\"('SCOTT', 'Hello', 'class Hello {}', true)"},
        {"DROP PACKAGE BODY pkg", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'PKG', 'PACKAGE BODY')"},
        {"DROP FUNCTION \"MixedFn\"", "SELECT \"SYS\".\"PLSQL$DROP\"('SCOTT', 'MixedFn', 'FUNCTION')"},
        {"ALTER TRIGGER trg DISABLE", "SELECT \"SYS\".\"PLSQL$ENABLE_TRIGGER\"('SCOTT', 'TRG', false)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tr(c.sql).text, c.text) << c.sql;
}

TEST(PlsqlTranslator, BlocksBecomeTemporaryProceduresWithInOutBinds)
{
    auto tr = Tr("DECLARE v NUMBER := :a; BEGIN :r := v + :a; END;");
    ASSERT_EQ(tr.setup.size(), 1u);
    EXPECT_EQ(tr.binds, (std::vector<std::string>{"A", "R"}));
    EXPECT_EQ(tr.into, tr.binds);
    EXPECT_NE(tr.setup[0].find("(INOUT \"B$A\" $TYPE1$, INOUT \"B$R\" $TYPE2$)"), std::string::npos) << tr.setup[0];
    EXPECT_EQ(tr.text.rfind("CALL pg_temp.\"ANON$", 0), 0u) << tr.text;
    EXPECT_FALSE(tr.block_commits);
    EXPECT_TRUE(Tr("BEGIN INSERT INTO t VALUES (1); COMMIT; END;").block_commits);
    // A syntax error is the block's ORA-06550 at the line and column.
    EXPECT_NE(Tr("BEGIN\n  NULL\nEND;").text.find("line 3, column 1:\nPLS-00103: Encountered the symbol \"END\""),
              std::string::npos);
}

TEST(PlsqlTranslator, ServerStacksBecomeOracleStacks)
{
    std::string context =
        "PL/pgSQL function \"SYS\".\"PLSQL$APPLICATION_ERROR\"(numeric,text) line 4 at RAISE\n"
        "PL/pgSQL function \"CHECK_BAL\"(numeric) line 6 at RAISE\n"
        "SQL statement \"CALL \"CHECK_BAL\"(\"P_ID\")\"\n"
        "PL/pgSQL function \"HR\".\"BANK.RUN\"(numeric) line 4 at CALL\n"
        "PL/pgSQL function \"EMP_AUDIT$TRG\"() line 3 at SQL statement\n"
        "PL/pgSQL function pg_temp_3.\"ANON$0a1b2c3d\"(numeric) line 2 at CALL";
    EXPECT_EQ(sandbox::plsql::ErrorStack(context, "SCOTT"),
              "\nORA-06512: at \"SCOTT.CHECK_BAL\", line 6"
              "\nORA-06512: at \"HR.BANK\", line 4"
              "\nORA-06512: at \"SCOTT.EMP_AUDIT\", line 3"
              "\nORA-04088: error during execution of trigger 'SCOTT.EMP_AUDIT'"
              "\nORA-06512: at line 2");
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function to_number(text) line 3 at RAISE", "SCOTT"), "");
    // An autonomous unit: its body's frame (from its own session) names the
    // unit; the routine that handed the call over adds no line of its own.
    EXPECT_EQ(sandbox::plsql::ErrorStack("PL/pgSQL function \"SCOTT\".\"LOG_MSG$AT\"(text) line 4 at SQL statement\n"
                                         "SQL statement \"CALL \"SCOTT\".\"LOG_MSG$AT\"('x'::text)\"\n"
                                         "PL/pgSQL function \"SCOTT\".\"LOG_MSG\"(text) line 6 at assignment\n"
                                         "PL/pgSQL function \"SCOTT\".\"LOG_MSG\"(text) line 9 at CALL",
                                         "SCOTT"),
              "\nORA-06512: at \"SCOTT.LOG_MSG\", line 4\nORA-06512: at \"SCOTT.LOG_MSG\", line 9");
}

}  // namespace
