// PRAGMA AUTONOMOUS_TRANSACTION as Oracle documents it: the unit's work is
// committed on its own (the logging row survives the caller's ROLLBACK), it
// sees only committed data, unfinished work ends in ORA-06519, waiting for a
// row the caller holds is a deadlock (ORA-00060), values pass by value, and
// a function that commits can be called from a query.
#include <libpq-fe.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "db_session.h"
#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_AUTONOMOUS";

// Run gives an empty string on success and the full error text otherwise. Rows and Output join
// their rows or lines with a bar, and Output also empties the buffer it reads. Since the session
// is shared, an open transaction or unread output would carry over into the next test.
class PlsqlAutonomous : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client(kUser);
        ASSERT_TRUE(client_->ok());
        // The order counts: tables come before the rows and the units that use them. The COMMIT
        // matters as well, because autonomous units could not see the two accounts without it.
        for (const char* sql :
             {"CREATE TABLE acct (id NUMBER PRIMARY KEY, bal NUMBER)", "CREATE TABLE app_log (msg VARCHAR2(100))",
              "INSERT INTO acct VALUES (1, 100)", "INSERT INTO acct VALUES (2, 50)", "COMMIT",
              "CREATE OR REPLACE PROCEDURE log_msg(p_msg VARCHAR2) IS\n"
              "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
              "BEGIN\n"
              "  INSERT INTO app_log VALUES (p_msg);\n"
              "  COMMIT;\n"
              "END;",
              "CREATE OR REPLACE FUNCTION log_fn(p_msg VARCHAR2) RETURN NUMBER IS\n"
              "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
              "  n NUMBER;\n"
              "BEGIN\n"
              "  INSERT INTO app_log VALUES (p_msg);\n"
              "  COMMIT;\n"
              "  SELECT COUNT(*) INTO n FROM app_log;\n"
              "  RETURN n;\n"
              "END;"})
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    void SetUp() override
    {
        // The ROLLBACK must come first, or the COMMIT below would make permanent whatever the
        // previous test left open.
        ASSERT_EQ(client_->Run("ROLLBACK"), "");
        ASSERT_EQ(client_->Run("DELETE FROM app_log"), "");
        // An uncommitted DELETE would be invisible to an autonomous unit, and log_fn would count
        // old rows.
        ASSERT_EQ(client_->Run("COMMIT"), "");
        // Drops output the previous test did not read.
        client_->Output();
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlAutonomous::client_ = nullptr;

TEST_F(PlsqlAutonomous, LoggingRowSurvivesTheCallersRollback)
{
    // This stays uncommitted while log_msg commits its own row. If that commit reached the
    // caller's work, the balance would stay 0 after the ROLLBACK instead of returning to 50.
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 0 WHERE id = 2"), "");
    EXPECT_EQ(client_->Run("BEGIN log_msg('before rollback'); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT msg FROM app_log"), "before rollback");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 2"), "50");
    // The caller's own work stays its own to commit.
    EXPECT_EQ(client_->Run("BEGIN UPDATE acct SET bal = 60 WHERE id = 2; log_msg('kept'); END;"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 2"), "60");
    // The 60 was committed, so the starting balance has to be restored for the later tests.
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 50 WHERE id = 2"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
}

TEST_F(PlsqlAutonomous, LocalSubprogramsOfAUnitMayBeAutonomous)
{
    // The local procedure note reads v_left, a variable of the enclosing unit, so the value must
    // reach the autonomous transaction. With a balance of 100 and an amount of 30 it is 70, which
    // gives the text withdraw 30 70.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE withdraw(p_amount NUMBER) IS\n"
                           "  v_left NUMBER;\n"
                           "  PROCEDURE note(p_text VARCHAR2) IS\n"
                           "    PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "  BEGIN\n"
                           "    INSERT INTO app_log VALUES (p_text || ' ' || v_left);\n"
                           "    COMMIT;\n"
                           "  END;\n"
                           "BEGIN\n"
                           "  UPDATE acct SET bal = bal - p_amount WHERE id = 1 RETURNING bal INTO v_left;\n"
                           "  note('withdraw ' || p_amount);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN withdraw(30); END;"), "");
    // Takes back the withdrawal, which note did not commit, and leaves the logged row.
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT msg FROM app_log"), "withdraw 30 70");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 1"), "100");
}

TEST_F(PlsqlAutonomous, AFunctionThatCommitsRunsInAQuery)
{
    // SetUp emptied app_log, so the function finds only the row it has just inserted.
    EXPECT_EQ(client_->Rows("SELECT log_fn('from a query') FROM dual"), "1");
    // The function runs once for each account and commits each time, so the count grows from 2 to
    // 3 within one query.
    EXPECT_EQ(client_->Rows("SELECT log_fn('row ' || id) FROM acct ORDER BY id"), "2|3");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM app_log"), "3");
}

TEST_F(PlsqlAutonomous, SeesOnlyCommittedData)
{
    // The unit only reads, so it can end without COMMIT or ROLLBACK and raises no ORA-06519.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION acct_count RETURN NUMBER IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT COUNT(*) INTO n FROM acct;\n"
                           "  RETURN n;\n"
                           "END;"),
              "");
    // The caller sees its own uncommitted third account, while the function still counts the two
    // committed ones.
    EXPECT_EQ(client_->Run("INSERT INTO acct VALUES (9, 1)"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM acct"), "3");
    EXPECT_EQ(client_->Rows("SELECT acct_count() FROM dual"), "2");
    // The same call from a PL/SQL assignment instead of a query must give the same count.
    EXPECT_EQ(client_->Run("DECLARE n NUMBER; BEGIN n := acct_count(); DBMS_OUTPUT.PUT_LINE(n); END;"), "");
    EXPECT_EQ(client_->Output(), "2");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    // Running off its end is the function's error, as without the pragma.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION no_result(p NUMBER) RETURN NUMBER IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  IF p > 0 THEN\n"
                           "    RETURN p;\n"
                           "  END IF;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT no_result(4) FROM dual"), "4");
    EXPECT_EQ(client_->Run("DECLARE n NUMBER;\nBEGIN\n  n := no_result(0);\nEND;"),
              "ORA-06503: PL/SQL: Function returned without value\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.NO_RESULT\", line 7\n"
              "ORA-06512: at line 3");
}

TEST_F(PlsqlAutonomous, UncommittedWorkRaisesOra06519AndIsRolledBack)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE forgets_commit IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  INSERT INTO app_log VALUES ('lost');\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN\n  forgets_commit;\nEND;"),
              "ORA-06519: active autonomous transaction detected and rolled back\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.FORGETS_COMMIT\", line 5\n"
              "ORA-06512: at line 2");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM app_log"), "0");
    // A unit that rolls back itself ends cleanly.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE undoes IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  INSERT INTO app_log VALUES ('undone');\n"
                           "  ROLLBACK;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN undoes; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM app_log"), "0");
}

TEST_F(PlsqlAutonomous, UpdatingARowTheCallerLockedIsADeadlock)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE bump(p_id NUMBER) IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  UPDATE acct SET bal = bal + 1 WHERE id = p_id;\n"
                           "  COMMIT;\n"
                           "END;"),
              "");
    // Changes no row itself, so it needs no COMMIT. Its purpose is the extra level between the
    // caller and bump.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE bump_via(p_id NUMBER) IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  bump(p_id);\n"
                           "END;"),
              "");
    // The handler has to end the transaction with ROLLBACK, or leaving the unit could raise
    // ORA-06519 after the deadlock was already handled.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE try_bump(p_id NUMBER) IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  UPDATE acct SET bal = bal + 1 WHERE id = p_id;\n"
                           "  COMMIT;\n"
                           "EXCEPTION WHEN OTHERS THEN\n"
                           "  DBMS_OUTPUT.PUT_LINE('caught ' || SQLCODE);\n"
                           "  ROLLBACK;\n"
                           "END;"),
              "");
    // The caller now holds the lock on account 1 while it waits for bump, and bump waits for that
    // lock. Neither could ever go on by itself.
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 0 WHERE id = 1"), "");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client_->Run("BEGIN\n  bump(1);\nEND;"),
              "ORA-00060: deadlock detected while waiting for resource\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.BUMP\", line 4\n"
              "ORA-06512: at line 2");
    // Bounds the wait, so a deadlock that is reported only after a long timeout fails the test as
    // well.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Also through an autonomous unit that calls another.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(client_->Run("BEGIN\n  bump_via(1);\nEND;"),
              "ORA-00060: deadlock detected while waiting for resource\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.BUMP\", line 4\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.BUMP_VIA\", line 4\n"
              "ORA-06512: at line 2");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The autonomous unit may handle the deadlock itself.
    client_->Output();
    // The handler swallows the error, so the caller's block succeeds and only the printed code -60
    // shows that the deadlock happened.
    EXPECT_EQ(client_->Run("BEGIN try_bump(1); END;"), "");
    EXPECT_EQ(client_->Output(), "caught -60");
    // The caller's transaction goes on; a row it does not hold is free.
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 1"), "0");
    // Both calls commit one step each on account 2, so 50 becomes 52 and survives the ROLLBACK.
    // Account 1 returns to 100 because its change to 0 belonged to the caller.
    EXPECT_EQ(client_->Run("BEGIN bump(2); bump_via(2); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct ORDER BY id"), "100|52");
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = 50 WHERE id = 2"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
}

TEST_F(PlsqlAutonomous, ValuesOutputStateAndErrorsCrossBack)
{
    // The package variables test both directions: the caller sets g_tag for note to read, and note
    // raises g_calls for the caller to read.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE audit_pkg IS\n"
                           "  g_tag VARCHAR2(20) := 'none';\n"
                           "  g_calls NUMBER := 0;\n"
                           "  PROCEDURE note(p_n IN NUMBER, p_twice OUT NUMBER, p_text IN OUT VARCHAR2,\n"
                           "                 p_day IN OUT DATE);\n"
                           "  FUNCTION fail(p_code NUMBER) RETURN NUMBER;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY audit_pkg IS\n"
                           "  PROCEDURE note(p_n IN NUMBER, p_twice OUT NUMBER, p_text IN OUT VARCHAR2,\n"
                           "                 p_day IN OUT DATE) IS\n"
                           "    PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "  BEGIN\n"
                           "    p_twice := p_n * 2;\n"
                           "    p_text := p_text || ' it''s ' || g_tag;\n"
                           "    p_day := p_day + 1;\n"
                           "    g_calls := g_calls + 1;\n"
                           "    DBMS_OUTPUT.PUT_LINE('noted ' || p_n);\n"
                           "  END;\n"
                           "  FUNCTION fail(p_code NUMBER) RETURN NUMBER IS\n"
                           "    PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "  BEGIN\n"
                           "    DBMS_OUTPUT.PUT_LINE('failing');\n"
                           "    RAISE_APPLICATION_ERROR(p_code, 'failed on purpose');\n"
                           "  END;\n"
                           "END;"),
              "");
    // The first call turns 21 into 42, appends text with an apostrophe to x and moves 28 February
    // 2024 to the 29th, since that is a leap year. The second passes NULL, which must come back as
    // NULL and print nothing after noted, while g_calls still reaches 2.
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  t NUMBER; s VARCHAR2(60) := 'x'; d DATE := DATE '2024-02-28';\n"
                           "BEGIN\n"
                           "  audit_pkg.g_tag := 'set';\n"
                           "  audit_pkg.note(21, t, s, d);\n"
                           "  DBMS_OUTPUT.PUT_LINE(t || '|' || s || '|' || TO_CHAR(d, 'YYYY-MM-DD') || '|' ||\n"
                           "                       audit_pkg.g_calls);\n"
                           "  audit_pkg.note(NULL, t, s, d);\n"
                           "  DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(t), 'null') || '|' || audit_pkg.g_calls);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Output(), "noted 21|42|x it's set|2024-02-29|1|noted |null|2");
    // Output written before the error must still reach the caller, which the next check confirms.
    EXPECT_EQ(client_->Run("DECLARE n NUMBER;\nBEGIN\n  n := audit_pkg.fail(-20042);\nEND;"),
              "ORA-20042: failed on purpose\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.AUDIT_PKG\", line 16\n"
              "ORA-06512: at line 3");
    EXPECT_EQ(client_->Output(), "failing");
    // The caller's handler must see the original code -20043, and the unit's own line must come
    // before the handler's.
    EXPECT_EQ(client_->Run("DECLARE n NUMBER;\nBEGIN\n  n := audit_pkg.fail(-20043);\n"
                           "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;"),
              "");
    EXPECT_EQ(client_->Output(), "failing|-20043");
}

TEST_F(PlsqlAutonomous, TriggersAuditWhatTheCallerRollsBack)
{
    // Each firing commits its own row, so the audit trail outlives the statement that caused it.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_audit AFTER INSERT OR DELETE ON acct FOR EACH ROW\n"
                           "DECLARE\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  IF INSERTING THEN\n"
                           "    INSERT INTO app_log VALUES ('insert ' || :NEW.id || ' ' || :NEW.bal);\n"
                           "  ELSE\n"
                           "    INSERT INTO app_log VALUES ('delete ' || :OLD.id);\n"
                           "  END IF;\n"
                           "  COMMIT;\n"
                           "END;"),
              "");
    // A BEFORE trigger's changes to :NEW come back from its own session.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_floor BEFORE INSERT ON acct FOR EACH ROW\n"
                           "DECLARE\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  :NEW.bal := GREATEST(:NEW.bal, 5);\n"
                           "END;"),
              "");
    // The floor trigger raises the balance from 1 to 5 before the row is stored, so the audit
    // trigger, which fires after the insert, logs 5.
    EXPECT_EQ(client_->Run("INSERT INTO acct VALUES (7, 1)"), "");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct WHERE id = 7"), "5");
    EXPECT_EQ(client_->Run("DELETE FROM acct WHERE id = 7"), "");
    // Undoes both the insert and the delete of account 7, but not the two audit rows.
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT msg FROM app_log ORDER BY msg"), "delete 7|insert 7 5");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM acct"), "2");
    // This replacement leaves out the COMMIT and fires on insert only, so the next INSERT must
    // fail.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_audit AFTER INSERT ON acct FOR EACH ROW\n"
                           "DECLARE\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  INSERT INTO app_log VALUES ('unfinished');\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("INSERT INTO acct VALUES (8, 10)"),
              "ORA-06519: active autonomous transaction detected and rolled back\n"
              "ORA-06512: at \"VZ_PLSQL_AUTONOMOUS.ACCT_AUDIT\", line 5\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_AUTONOMOUS.ACCT_AUDIT'");
    // Both triggers have to go, or later inserts into acct would still fire them.
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_audit"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_floor"), "");
    // Only the two earlier audit rows remain; the unfinished one was rolled back along with its
    // transaction.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM app_log"), "2");
    // A statement trigger too.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER acct_touched AFTER UPDATE ON acct\n"
                           "DECLARE\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  INSERT INTO app_log VALUES ('updated');\n"
                           "  COMMIT;\n"
                           "END;"),
              "");
    // Two rows change, but a statement trigger fires once, so a single row is expected in the log.
    EXPECT_EQ(client_->Run("UPDATE acct SET bal = bal + 1"), "");
    // Comes before the DROP because DDL in Oracle commits open work, which would keep the raised
    // balances.
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER acct_touched"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM app_log WHERE msg = 'updated'"), "1");
    EXPECT_EQ(client_->Rows("SELECT bal FROM acct ORDER BY id"), "100|50");
}

TEST_F(PlsqlAutonomous, WhatCannotPassIsRefusedAtCompileTime)
{
    // Creating the unit reports no error here. The refusal shows only in its INVALID status and in
    // user_errors, as for other compile errors in Oracle.
    EXPECT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE takes_row(p_row acct%ROWTYPE) IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  NULL;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'TAKES_ROW'"), "INVALID");
    EXPECT_EQ(client_->Rows("SELECT line || ',' || position || ' ' || text FROM user_errors WHERE name = 'TAKES_ROW'"),
              "1,1 PLS-00999: implementation restriction (may be temporary) parameter P_ROW of an autonomous "
              "transaction: only scalar types pass");
    EXPECT_EQ(client_->Run("DECLARE\n  PRAGMA AUTONOMOUS_TRANSACTION;\nBEGIN\n  NULL;\nEND;"),
              "ORA-06550: line 2, column 10:\n"
              "PLS-00999: implementation restriction (may be temporary) PRAGMA AUTONOMOUS_TRANSACTION in an "
              "anonymous block");
}

TEST_F(PlsqlAutonomous, TheCallersTimeoutEndsTheWorker)
{
    // Sleeps far longer than the limits below, so an early return can only mean that the call was
    // interrupted.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE slow IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "BEGIN\n"
                           "  DBMS_LOCK.SLEEP(60);\n"
                           "END;"),
              "");
    auto start = std::chrono::steady_clock::now();
    // Run blocks this thread, so the break has to come from another one. The second of delay gives
    // the call time to get under way.
    std::thread breaker([] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        OCI_Break(client_->con());
    });
    std::string error = client_->Run("BEGIN slow; END;");
    // A thread that is still joinable when destroyed ends the program, so the join comes before
    // any assertion that may return early.
    breaker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Compares just the ten characters of the code with its colon; the text after it is left open.
    EXPECT_EQ(error.substr(0, 10), "ORA-01013:") << error;
    // A separate connection does the counting, so it does not depend on the client that was just
    // interrupted.
    sbtest::Session s(kUser, "pw");
    ASSERT_TRUE(s.ok());
    // Polls up to 50 times with 100 ms between tries, about 5 seconds, because a worker may need a
    // moment to end. It starts at 1 so that the loop is entered, and returns the last value seen.
    auto workers_left = [&s] {
        std::string left = "1";
        for (int i = 0; i < 50 && left != "0"; ++i) {
            PGresult* res = PQexec(s.conn(), "SELECT count(*) FROM pg_stat_activity "
                                             "WHERE backend_type = 'vantrel autonomous transaction'");
            // The value points into the result, so it is copied into the string before PQclear
            // frees it. A failed query gives a question mark, which is not 0 and is therefore
            // tried again.
            left = PQresultStatus(res) == PGRES_TUPLES_OK ? PQgetvalue(res, 0, 0) : "?";
            PQclear(res);
            if (left != "0")
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return left;
    };
    // The worker went with the caller's statement...
    EXPECT_EQ(workers_left(), "0");
    // ...and goes with a caller whose client is gone.
    {
        // The inner block limits the life of this session: it is destroyed at the closing brace
        // while its call is still running.
        sbtest::Session gone(kUser, "pw");
        ASSERT_TRUE(gone.ok());
        // PQsendQuery returns without waiting for the result, and 1 means the query was sent. The
        // names are quoted because PostgreSQL folds unquoted ones to lower case.
        ASSERT_EQ(PQsendQuery(gone.conn(), "CALL \"VZ_PLSQL_AUTONOMOUS\".\"SLOW\"()"), 1);
        // Gives the worker time to start, since a count of 0 would prove nothing if it had never
        // run.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // The polling ends long before the 60 seconds of sleep are over, so a 0 cannot come from the
    // procedure finishing normally.
    EXPECT_EQ(workers_left(), "0");
}

}  // namespace
