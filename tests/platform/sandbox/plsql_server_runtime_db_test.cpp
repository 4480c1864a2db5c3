// What translated PL/SQL finds on the server at run time: the translator for
// dynamic SQL, DBMS_UTILITY's stacks at the user's lines, DBMS_LOCK.SLEEP.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>

#include "db_session.h"
#include "sandbox/instance.h"

namespace {

// Boils one statement's outcome down to a string so that a test can compare it in one line: the
// mapped error message on failure, otherwise the first column of the first row, with SQL NULL
// shown as "<null>". A command without a result set and a query without rows both give "", so
// expecting "" from DDL also checks that no error text came back.
std::string Value(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    std::string out;
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        out = sandbox::MapResultError(r, nullptr).message;
    else if (st == PGRES_TUPLES_OK && PQntuples(r) > 0)
        out = PQgetisnull(r, 0, 0) ? "<null>" : PQgetvalue(r, 0, 0);
    // PQgetvalue points into the result's own storage, so the text has to be copied into `out`
    // before this.
    PQclear(r);
    return out;
}

// A DO block returns no rows, so the count leaves it through a setting. The `false` passed to
// set_config makes the value last for the session; a transaction-local one would be gone by the
// next Value call.
TEST(PlsqlServerRuntime, DynamicSqlIsTranslatedInsideTheServer)
{
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    EXPECT_EQ(Value(s.conn(), R"(SELECT "SYS"."ORA$TRANSLATE"('SELECT ename FROM emp WHERE deptno = :d'))"),
              R"(SELECT "ENAME" FROM "EMP" WHERE "DEPTNO" = $1)");
    // As EXECUTE IMMEDIATE ... INTO ... USING runs it: placeholders in
    // the order of USING, Oracle's functions and row limits.
    EXPECT_EQ(Value(s.conn(), R"(DO $$
DECLARE n numeric;
BEGIN
  EXECUTE "SYS"."ORA$TRANSLATE"('SELECT COUNT(*) FROM emp WHERE deptno = :1 AND NVL(comm, 0) = :2 AND ROWNUM <= 10')
     INTO n USING 30, 0;
  PERFORM set_config('vz_test.n', n::text, false);
END $$)"),
              "");
    // BLAKE, TURNER and JAMES.
    EXPECT_EQ(Value(s.conn(), "SELECT current_setting('vz_test.n')"), "3");
    // The IS NULL test runs on the server, so the answer is a boolean, which libpq delivers as the
    // text "t".
    EXPECT_EQ(Value(s.conn(), R"(SELECT "SYS"."ORA$TRANSLATE"(NULL) IS NULL)"), "t");
}

class PlsqlStacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        password_ = sbtest::FreshUser("VZ_PLSQL_STACK");
        conn_ = std::make_unique<sbtest::Session>("VZ_PLSQL_STACK", password_);
        ASSERT_TRUE(conn_->ok()) << conn_->login_error().message;
        // A procedure that fails on its line 3, and a package whose members
        // report the stacks; bodies padded to the unit's lines.
        ASSERT_EQ(Value(conn_->conn(), R"(SELECT "SYS"."PLSQL$COMPILE"('VZ_PLSQL_STACK', 'LOW', 'PROCEDURE',
E'PROCEDURE low IS\nBEGIN\n  RAISE NO_DATA_FOUND;\nEND;',
ARRAY[E'CREATE OR REPLACE PROCEDURE "VZ_PLSQL_STACK"."LOW"() LANGUAGE plpgsql AS $b$\nBEGIN\n  RAISE EXCEPTION USING MESSAGE = ''ORA-01403: no data found'';\nEND $b$'],
'[]', '[]', '{}', true))"),
                  "0");
        // A body compiles only on its specification.
        ASSERT_EQ(Value(conn_->conn(), R"(SELECT "SYS"."PLSQL$COMPILE"('VZ_PLSQL_STACK', 'TOOLS', 'PACKAGE',
E'PACKAGE tools IS\n  FUNCTION stack RETURN VARCHAR2;\n  FUNCTION trace RETURN VARCHAR2;\nEND;',
ARRAY[]::text[], '[]', '[]', '{}', true))"),
                  "0");
        // The handler in TRACE hands message and context to plsql$remember_error first, because
        // the two format functions after it take no arguments.
        ASSERT_EQ(Value(conn_->conn(), R"(SELECT "SYS"."PLSQL$COMPILE"('VZ_PLSQL_STACK', 'TOOLS', 'PACKAGE BODY',
E'PACKAGE BODY tools IS\n  FUNCTION stack RETURN VARCHAR2 IS\n  BEGIN\n    RETURN dbms_utility.format_call_stack;\n  END;\n  FUNCTION trace RETURN VARCHAR2 IS\n  BEGIN\n    low;\n  EXCEPTION WHEN OTHERS THEN\n    RETURN dbms_utility.format_error_stack || dbms_utility.format_error_backtrace;\n  END;\nEND;',
ARRAY[E'CREATE OR REPLACE FUNCTION "VZ_PLSQL_STACK"."TOOLS.STACK"() RETURNS text LANGUAGE plpgsql AS $b$\n\nBEGIN\n    RETURN dbms_utility.format_call_stack();\nEND $b$',
      E'CREATE OR REPLACE FUNCTION "VZ_PLSQL_STACK"."TOOLS.TRACE"() RETURNS text LANGUAGE plpgsql AS $b$\n\n\n\n\n\nBEGIN\n    CALL "VZ_PLSQL_STACK"."LOW"();\nEXCEPTION WHEN OTHERS THEN DECLARE m text; c text; BEGIN\n    GET STACKED DIAGNOSTICS m = MESSAGE_TEXT, c = PG_EXCEPTION_CONTEXT; PERFORM "SYS".plsql$remember_error(m, c);\n    RETURN dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace(); END;\nEND $b$'],
'[]', '[]', '{}', true))"),
                  "0");
    }
    std::string password_;
    // Held by pointer because the session can only be opened once SetUp has the password.
    std::unique_ptr<sbtest::Session> conn_;
};

TEST_F(PlsqlStacks, CallStackNamesUnitsAndLinesAsOracleDoes)
{
    // An anonymous block as the client runs it: a temporary procedure.
    PGconn* c = conn_->conn();
    // A pg_temp procedure exists only in the session that made it, so the CALL must use the same
    // connection and name the schema.
    ASSERT_EQ(Value(c, R"(CREATE PROCEDURE pg_temp."ANON_1"(INOUT r text) LANGUAGE plpgsql AS $b$
BEGIN
  r := "VZ_PLSQL_STACK"."TOOLS.STACK"();
END $b$)"),
              "");
    // CALL returns INOUT parameters as a row, which is how Value gets the stack; the NULL only
    // fills the argument's place.
    std::string stack = Value(c, R"(CALL pg_temp."ANON_1"(NULL))");
    // Handles differ per run; the rest is Oracle's layout.
    std::string expected_head =
        "----- PL/SQL Call Stack -----\n  object      line  object\n  handle    number  name\n0x";
    ASSERT_EQ(stack.substr(0, expected_head.size()), expected_head) << stack;
    EXPECT_NE(stack.find("         4  package body VZ_PLSQL_STACK.TOOLS\n0x"), std::string::npos) << stack;
    EXPECT_NE(stack.find("         3  anonymous block\n"), std::string::npos) << stack;
    // The formatting function's own frame must not show up in the stack it reports.
    EXPECT_EQ(stack.find("format_call_stack"), std::string::npos) << stack;
}

TEST_F(PlsqlStacks, ErrorBacktraceGoesFromTheFailingLineToTheHandler)
{
    EXPECT_EQ(Value(conn_->conn(), R"(SELECT "VZ_PLSQL_STACK"."TOOLS.TRACE"())"),
              "ORA-01403: no data found\n"
              "ORA-06512: at \"VZ_PLSQL_STACK.LOW\", line 3\n"
              "ORA-06512: at \"VZ_PLSQL_STACK.TOOLS\", line 8\n");
    // The frames above the handler are not part of it.
    ASSERT_EQ(Value(conn_->conn(), R"(CREATE PROCEDURE pg_temp."ANON_2"(INOUT r text) LANGUAGE plpgsql AS $b$
BEGIN
  r := "VZ_PLSQL_STACK"."TOOLS.TRACE"();
END $b$)"),
              "");
    EXPECT_EQ(Value(conn_->conn(), R"(CALL pg_temp."ANON_2"(NULL))"),
              "ORA-01403: no data found\n"
              "ORA-06512: at \"VZ_PLSQL_STACK.LOW\", line 3\n"
              "ORA-06512: at \"VZ_PLSQL_STACK.TOOLS\", line 8\n");
    // Feeds the formatter a literal context line: a frame of a temporary ANON_ procedure keeps its
    // line number but gets no unit name.
    EXPECT_EQ(Value(conn_->conn(), R"(SELECT "SYS".plsql$format_backtrace(
        'PL/pgSQL function pg_temp_9."ANON_7"(text) line 12 at CALL'))"),
              "ORA-06512: at line 12\n");
}

TEST(PlsqlServerRuntime, DbmsLockSleepWaitsOnTheServer)
{
    sbtest::Session s;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.Run("BEGIN DBMS_LOCK.SLEEP(0.3); END;").error.failed());
    // Only a lower bound is checked, so a slow server cannot fail the test; 0.3 seconds is 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

}  // namespace
