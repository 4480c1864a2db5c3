// Transactions in PL/SQL and the built-in packages programs use around them,
// with Oracle's documented behaviour as the expectation: ROLLBACK TO undoes
// the work since the savepoint and the statements after it run on (PL/SQL
// Language Reference, "ROLLBACK statement"); a function called from a query
// may not change data, nor may anything it calls (ORA-14551); the client
// identifier and application info a session sets are what SYS_CONTEXT
// reports, and no rollback takes them back; DBMS_STATS fills USER_TABLES'
// statistics.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_TX_BUILTINS";

class TransactionsBuiltins : public plsqltest::SampleTableSuite<kUser> {};

// ROLLBACK TO in an IF's arm, with statements after it in the arm: they run
// after the rollback, and so does the rest of the block; an arm that does
// not roll back goes on as written.
TEST_F(TransactionsBuiltins, StatementsAfterRollbackToInAnArmRun)
{
    Expect({
        {"DECLARE x NUMBER; BEGIN SAVEPOINT s; UPDATE t SET v = 0 WHERE n = 1;\n"
         "IF SQL%ROWCOUNT = 1 THEN ROLLBACK TO s; DBMS_OUTPUT.PUT_LINE('undone'); x := 5; END IF;\n"
         "SELECT v INTO x FROM t WHERE n = 1; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "undone|10"},
        // In a later arm; the arms before it are not run again.
        {"DECLARE k NUMBER := 2; x NUMBER; BEGIN SAVEPOINT s; UPDATE t SET v = v + 1;\n"
         "IF k = 1 THEN DBMS_OUTPUT.PUT_LINE('one');\n"
         "ELSIF k = 2 THEN ROLLBACK TO s; DBMS_OUTPUT.PUT_LINE('two');\n"
         "ELSE DBMS_OUTPUT.PUT_LINE('else'); END IF;\n"
         "SELECT SUM(v) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "two|60"},
        // An arm taken before the one that rolls back: the others stay untaken.
        {"DECLARE k NUMBER := 1; x NUMBER; BEGIN SAVEPOINT s; UPDATE t SET v = v + 1;\n"
         "IF k = 1 THEN DBMS_OUTPUT.PUT_LINE('one');\n"
         "ELSIF k = 2 THEN ROLLBACK TO s; DBMS_OUTPUT.PUT_LINE('two');\n"
         "ELSE DBMS_OUTPUT.PUT_LINE('else'); END IF;\n"
         "SELECT SUM(v) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "one|63"},
        // IFs in IFs: the outer arm goes on after the inner one rolled back,
        // and also when the inner arm is not taken.
        {"DECLARE x NUMBER; BEGIN FOR k IN 1 .. 2 LOOP SAVEPOINT s; UPDATE t SET v = v + 100 WHERE n = k;\n"
         "IF k > 0 THEN\n  IF k = 2 THEN ROLLBACK TO s; DBMS_OUTPUT.PUT_LINE('inner ' || k); END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE('outer ' || k);\nEND IF; END LOOP;\n"
         "SELECT SUM(v) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "outer 1|inner 2|outer 2|160"},
        // Work after the rollback is kept, and a later ROLLBACK TO undoes it again.
        {"DECLARE x NUMBER; BEGIN SAVEPOINT s; UPDATE t SET v = 1;\n"
         "IF TRUE THEN ROLLBACK TO s; UPDATE t SET v = 2 WHERE n = 1; END IF;\n"
         "SELECT SUM(v) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x);\n"
         "ROLLBACK TO s; SELECT SUM(v) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "52|60"},
        // The usual loop: keep good rows, roll back and report the others.
        {"DECLARE x NUMBER; BEGIN FOR k IN 4 .. 7 LOOP SAVEPOINT row_sp; INSERT INTO t VALUES (k, 'n', k);\n"
         "IF MOD(k, 2) = 1 THEN ROLLBACK TO row_sp; DBMS_OUTPUT.PUT_LINE('skipped ' || k); CONTINUE; END IF;\n"
         "DBMS_OUTPUT.PUT_LINE('kept ' || k); END LOOP;\n"
         "SELECT COUNT(*) INTO x FROM t; DBMS_OUTPUT.PUT_LINE(x); ROLLBACK; END;",
         "kept 4|skipped 5|kept 6|skipped 7|5"},
    });
}

// A function a query calls may not change data through another function or
// a procedure either; called from PL/SQL the same chain does its work.
TEST_F(TransactionsBuiltins, DmlBelowAFunctionOfAQueryIsRefused)
{
    for (const char* ddl : {
             "CREATE TABLE audit_log (msg VARCHAR2(40))",
             "CREATE OR REPLACE FUNCTION log_it(p VARCHAR2) RETURN NUMBER IS\n"
             "BEGIN\n  INSERT INTO audit_log VALUES (p);\n  RETURN 1;\nEND;",
             "CREATE OR REPLACE PROCEDURE log_proc(p VARCHAR2) IS\nBEGIN\n  INSERT INTO audit_log VALUES (p);\nEND;",
             "CREATE OR REPLACE FUNCTION via_function(p VARCHAR2) RETURN NUMBER IS\n  r NUMBER;\n"
             "BEGIN\n  r := log_it(p);\n  RETURN r;\nEND;",
             "CREATE OR REPLACE FUNCTION via_procedure(p VARCHAR2) RETURN NUMBER IS\n"
             "BEGIN\n  log_proc(p);\n  RETURN 2;\nEND;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Rows("SELECT via_function('q') FROM dual"),
              "ORA-14551: cannot perform a DML operation inside a query\n"
              "ORA-06512: at \"VZ_PLSQL_TX_BUILTINS.LOG_IT\", line 3\n"
              "ORA-06512: at \"VZ_PLSQL_TX_BUILTINS.VIA_FUNCTION\", line 4");
    EXPECT_EQ(client_->Rows("SELECT via_procedure('q') FROM dual"),
              "ORA-14551: cannot perform a DML operation inside a query\n"
              "ORA-06512: at \"VZ_PLSQL_TX_BUILTINS.LOG_PROC\", line 3\n"
              "ORA-06512: at \"VZ_PLSQL_TX_BUILTINS.VIA_PROCEDURE\", line 3");
    Expect({
        {"DECLARE n NUMBER; BEGIN n := via_function('a') + via_procedure('b'); DBMS_OUTPUT.PUT_LINE(n); END;", "3"},
        {"DECLARE n NUMBER; BEGIN SELECT via_function('c') INTO n FROM dual;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-14551"},
    });
    EXPECT_EQ(client_->Rows("SELECT msg FROM audit_log ORDER BY msg"), "a|b");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// The client identifier and application info: SYS_CONTEXT('USERENV', ...)
// and DBMS_APPLICATION_INFO.READ_* report what was set; a rollback keeps it.
TEST_F(TransactionsBuiltins, SessionIdentifierAndApplicationInfo)
{
    EXPECT_EQ(client_->Run("BEGIN DBMS_SESSION.SET_IDENTIFIER('web_user_7');\n"
                           "DBMS_APPLICATION_INFO.SET_MODULE('billing', 'close month');\n"
                           "DBMS_APPLICATION_INFO.SET_CLIENT_INFO('desk 4'); END;"),
              "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT SYS_CONTEXT('USERENV', 'CLIENT_IDENTIFIER') || '/' || "
                            "SYS_CONTEXT('USERENV', 'MODULE') || '/' || SYS_CONTEXT('USERENV', 'ACTION') || '/' || "
                            "SYS_CONTEXT('USERENV', 'CLIENT_INFO') FROM dual"),
              "web_user_7/billing/close month/desk 4");
    Expect({
        {"DECLARE m VARCHAR2(48); a VARCHAR2(32); c VARCHAR2(64); BEGIN\n"
         "DBMS_APPLICATION_INFO.SET_ACTION('post');\n"
         "DBMS_APPLICATION_INFO.READ_MODULE(m, a); DBMS_APPLICATION_INFO.READ_CLIENT_INFO(c);\n"
         "DBMS_OUTPUT.PUT_LINE(m || ',' || a || ',' || c); END;",
         "billing,post,desk 4"},
        {"BEGIN DBMS_SESSION.CLEAR_IDENTIFIER;\n"
         "DBMS_OUTPUT.PUT_LINE(NVL(SYS_CONTEXT('USERENV', 'CLIENT_IDENTIFIER'), 'none')); END;",
         "none"},
    });
}

// DBMS_STATS.GATHER_TABLE_STATS / GATHER_SCHEMA_STATS: USER_TABLES' NUM_ROWS
// and LAST_ANALYZED; names are taken in capitals unless quoted.
TEST_F(TransactionsBuiltins, GatherStatsFillsUserTables)
{
    ASSERT_EQ(client_->Run("CREATE TABLE stats_a (x NUMBER)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO stats_a SELECT LEVEL FROM dual CONNECT BY LEVEL <= 4"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    const char* q = "SELECT table_name || ':' || num_rows || ':' || NVL2(last_analyzed, 'y', 'n') FROM user_tables "
                    "WHERE table_name IN ('T', 'STATS_A') ORDER BY table_name";
    EXPECT_EQ(client_->Run("BEGIN DBMS_STATS.GATHER_TABLE_STATS(ownname => USER, tabname => 't'); END;"), "");
    EXPECT_EQ(client_->Rows(q), "STATS_A::n|T:3:y");
    EXPECT_EQ(client_->Run("BEGIN DBMS_STATS.GATHER_SCHEMA_STATS(USER, estimate_percent => "
                           "DBMS_STATS.AUTO_SAMPLE_SIZE, cascade => TRUE); END;"),
              "");
    EXPECT_EQ(client_->Rows(q), "STATS_A:4:y|T:3:y");
    std::string missing = client_->Run("BEGIN DBMS_STATS.GATHER_TABLE_STATS(USER, 'NO_SUCH_TABLE'); END;");
    EXPECT_EQ(missing.substr(0, missing.find('\n')),
              "ORA-20000: Unable to analyze TABLE \"VZ_PLSQL_TX_BUILTINS\".\"NO_SUCH_TABLE\", "
              "insufficient privileges or does not exist");
}

// A CLOB selected FOR UPDATE (or returned by the INSERT that made its row)
// is a locator of the row: DBMS_LOB's writes through it change the row.
TEST_F(TransactionsBuiltins, LobWritesThroughARowsLocatorChangeTheRow)
{
    ASSERT_EQ(client_->Run("CREATE TABLE notes (id NUMBER, body CLOB)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO notes VALUES (1, 'Hello')"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    Expect({
        {"DECLARE c CLOB; BEGIN SELECT body INTO c FROM notes WHERE id = 1 FOR UPDATE;\n"
         "DBMS_LOB.WRITEAPPEND(c, 6, ' world'); DBMS_LOB.WRITEAPPEND(c, 1, '!');\n"
         "DBMS_OUTPUT.PUT_LINE(DBMS_LOB.GETLENGTH(c)); END;",
         "12"},
        {"DECLARE c CLOB; BEGIN INSERT INTO notes VALUES (2, EMPTY_CLOB()) RETURNING body INTO c;\n"
         "DBMS_LOB.WRITEAPPEND(c, 3, 'abc'); DBMS_LOB.WRITE(c, 1, 2, 'X'); END;",
         ""},
    });
    EXPECT_EQ(client_->Rows("SELECT id || '=' || body FROM notes ORDER BY id"), "1=Hello world!|2=aXc");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT id || '=' || body FROM notes ORDER BY id"), "1=Hello");
}

}  // namespace
