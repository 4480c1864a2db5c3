// A session that has only read holds no locks once its statement is done:
// in Oracle a query or a block that changes nothing starts no transaction,
// so another session's DDL on the tables read goes ahead at once. Work that
// Oracle keeps in a transaction (changes, row and table locks, savepoints,
// SET TRANSACTION) still waits for its COMMIT or ROLLBACK.
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ocilib/transaction_end.h"
#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_READING_TX";

class ReadingTransactions : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        a_ = plsqltest::ClientWithSampleTable(kUser);
        ASSERT_TRUE(a_->ok());
        for (const char* ddl : {
                 "CREATE OR REPLACE FUNCTION total_v RETURN NUMBER IS\n  s NUMBER;\nBEGIN\n"
                 "  SELECT SUM(v) INTO s FROM t;\n  RETURN s;\nEND;",
                 "CREATE OR REPLACE PACKAGE rows_pkg IS\n  CURSOR c IS SELECT n FROM t ORDER BY n;\nEND;",
                 "CREATE TABLE k (id NUMBER PRIMARY KEY, v NUMBER NOT NULL)",
                 "CREATE TABLE kc (id NUMBER REFERENCES k)",
                 "INSERT INTO k VALUES (1, 1)",
                 "INSERT INTO kc VALUES (1)",
                 "COMMIT",
             })
            ASSERT_EQ(a_->Run(ddl), "") << ddl;
        b_ = new Client(kUser, Client::kExisting);
        ASSERT_TRUE(b_->ok());
    }
    static void TearDownTestSuite()
    {
        delete b_;
        b_ = nullptr;
        delete a_;
        a_ = nullptr;
    }

    // Runs `sql` in session B; "waits" when it has not finished after
    // `seconds` (session A then rolls back, which lets it finish).
    static std::string RunInB(const std::string& sql, int seconds)
    {
        auto done = std::async(std::launch::async, [sql] { return b_->Run(sql); });
        if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
            return done.get();
        a_->Run("ROLLBACK");
        done.get();
        return "waits";
    }

    static Client* a_;
    static Client* b_;
};
Client* ReadingTransactions::a_ = nullptr;
Client* ReadingTransactions::b_ = nullptr;

// What session A ran last changes nothing: B's DDL on the table goes ahead,
// A sees the change at once, and A's later changes are still its own to
// roll back.
TEST_F(ReadingTransactions, ReadersBlockNoDdl)
{
    struct Case {
        const char* reads;  // session A, succeeding or failing
        const char* ddl;    // session B
        const char* seen;   // A's query after the DDL
        const char* want;
        const char* refused = nullptr;  // session A's change the server refuses, before the reads
    };
    const std::vector<Case> cases = {
        {"SELECT n FROM t", "ALTER TABLE t ADD (c1 NUMBER)",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'T'", "4"},
        {"DECLARE\n  s NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO s FROM t;\n  DBMS_OUTPUT.PUT_LINE(s);\nEND;",
         "CREATE OR REPLACE VIEW tv AS SELECT n, s FROM t", "SELECT COUNT(*) FROM tv", "3"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;", "ALTER TABLE t DROP COLUMN c1",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'T'", "3"},
        {"SELECT total_v FROM dual", "CREATE OR REPLACE VIEW tv AS SELECT n FROM t",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'TV'", "1"},
        // Failing statements leave nothing either.
        {"SELECT 1 / (n - 1) FROM t", "DROP VIEW tv", "SELECT COUNT(*) FROM user_views", "0"},
        {"DECLARE\n  s NUMBER;\nBEGIN\n  SELECT n INTO s FROM t;\nEND;", "CREATE TABLE t2 AS SELECT * FROM t",
         "SELECT COUNT(*) FROM t2", "3"},
        {"BEGIN\n  FOR r IN (SELECT n FROM t2) LOOP\n    DBMS_OUTPUT.PUT_LINE(r.n);\n  END LOOP;\nEND;",
         "TRUNCATE TABLE t2", "SELECT COUNT(*) FROM t2", "0"},
        {"SELECT COUNT(*) FROM t2", "DROP TABLE t2", "SELECT COUNT(*) FROM user_tables WHERE table_name = 'T2'",
         "0"},
        // A refused change leaves nothing to keep: not its rows, not the
        // locks of the reads after it.
        {"SELECT COUNT(*) FROM k", "ALTER TABLE k ADD (q1 NUMBER)",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'K'", "3", "INSERT INTO k VALUES (NULL, 2)"},
        {"SELECT COUNT(*) FROM k", "ALTER TABLE k DROP COLUMN q1",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'K'", "2", "INSERT INTO k VALUES (1, 2)"},
        {"SELECT v FROM k", "ALTER TABLE k ADD (q2 NUMBER)",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'K'", "3", "DELETE FROM k"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;", "ALTER TABLE k DROP COLUMN q2",
         "SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'K'", "2",
         "BEGIN\n  UPDATE k SET v = NULL;\nEND;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        if (c.refused) {
            EXPECT_NE(a_->Run(c.refused), "") << c.refused;
        }
        a_->Run(c.reads);
        if (c.refused) {
            // Nothing a commit would keep: closing the session asks nothing.
            bool holds = true;
            EXPECT_TRUE(OCI_TransactionHoldsChanges(a_->con(), &holds));
            EXPECT_FALSE(holds) << c.refused;
        }
        a_->Output();
        EXPECT_EQ(RunInB(c.ddl, 30), "") << c.ddl;
        EXPECT_EQ(a_->Rows(c.seen), c.want);
    }
    // A block that may commit (its EXECUTE IMMEDIATE's text starts like DDL)
    // and writes nothing, as the program's own setting of the date format:
    // later reads hold nothing either.
    ASSERT_EQ(a_->Run("BEGIN\nEXECUTE IMMEDIATE 'ALTER SESSION SET NLS_DATE_FORMAT=''DD-MON-RR''';\nEND;"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "3");
    EXPECT_EQ(RunInB("ALTER TABLE t ADD (c2 NUMBER)", 30), "");
    // So is ALTER SESSION itself, which the program runs at its login.
    ASSERT_EQ(a_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "3");
    EXPECT_EQ(RunInB("ALTER TABLE t DROP COLUMN c2", 30), "");
    EXPECT_EQ(a_->Rows("SELECT TO_CHAR(DATE '2024-03-05') FROM dual"), "2024-03-05");
    ASSERT_EQ(a_->Run("INSERT INTO t VALUES (4, 'four', 40)"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "4");
    EXPECT_EQ(b_->Rows("SELECT COUNT(*) FROM t"), "3");
    ASSERT_EQ(a_->Run("ROLLBACK"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "3");
}

// Reading after a change, or a block that changes something, leaves the
// change uncommitted: only the session's own ROLLBACK or COMMIT ends it.
TEST_F(ReadingTransactions, ChangesStayInTheTransaction)
{
    struct Case {
        const char* change;
        const char* then;  // a reading statement after it, or ""
    };
    const std::vector<Case> cases = {
        {"INSERT INTO t VALUES (4, 'four', 40)", "BEGIN\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;"},
        {"INSERT INTO t VALUES (4, 'four', 40)", "SELECT n FROM t"},
        {"BEGIN\n  INSERT INTO t VALUES (4, 'four', 40);\nEND;", ""},
        {"BEGIN\n  UPDATE t SET v = v + 1 WHERE n = 1;\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;",
         "SELECT total_v FROM dual"},
        {"DECLARE\n  k NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO k FROM t;\n  DELETE FROM t WHERE n = k;\nEND;",
         "BEGIN\n  NULL;\nEND;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_EQ(a_->Run(c.change), "");
        if (*c.then) {
            ASSERT_EQ(a_->Run(c.then), "");
        }
        EXPECT_NE(a_->Rows("SELECT n || ':' || v FROM t ORDER BY n"), "1:10|2:20|3:30");
        EXPECT_EQ(b_->Rows("SELECT n || ':' || v FROM t ORDER BY n"), "1:10|2:20|3:30");
        ASSERT_EQ(a_->Run("ROLLBACK"), "");
        EXPECT_EQ(a_->Rows("SELECT n || ':' || v FROM t ORDER BY n"), "1:10|2:20|3:30");
    }
    a_->Output();
}

// Row locks, table locks, savepoints and SET TRANSACTION keep the
// transaction, with whatever the session read after them.
TEST_F(ReadingTransactions, LocksAndSettingsKeepTheTransaction)
{
    // Another session's change of a locked row waits.
    ASSERT_EQ(a_->Run("DECLARE\n  x NUMBER;\nBEGIN\n  SELECT v INTO x FROM t WHERE n = 1 FOR UPDATE;\nEND;"), "");
    ASSERT_EQ(a_->Run("SELECT n FROM t"), "");
    EXPECT_EQ(RunInB("UPDATE t SET v = 11 WHERE n = 1", 3), "waits");
    ASSERT_EQ(b_->Run("ROLLBACK"), "");
    // LOCK TABLE, however the lock was taken, keeps DDL off the table: as
    // Oracle's, it answers at once that the table is busy.
    for (const char* lock : {"LOCK TABLE t IN EXCLUSIVE MODE",
                             "BEGIN\n  EXECUTE IMMEDIATE 'LOCK TABLE t IN SHARE MODE';\nEND;"}) {
        SCOPED_TRACE(lock);
        ASSERT_EQ(a_->Run(lock), "");
        ASSERT_EQ(a_->Run("BEGIN\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;"), "");
        EXPECT_EQ(RunInB("ALTER TABLE t ADD (c2 NUMBER)", 3),
                  "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
        ASSERT_EQ(a_->Run("ROLLBACK"), "");
    }
    // A savepoint set before reading is still there to roll back to.
    ASSERT_EQ(a_->Run("SAVEPOINT s1"), "");
    ASSERT_EQ(a_->Run("BEGIN\n  DBMS_OUTPUT.PUT_LINE(total_v);\nEND;"), "");
    ASSERT_EQ(a_->Run("SELECT n FROM t"), "");
    EXPECT_EQ(a_->Run("ROLLBACK TO s1"), "");
    ASSERT_EQ(a_->Run("ROLLBACK"), "");
    // A serializable transaction reads as of its start until it ends.
    ASSERT_EQ(a_->Run("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "3");
    ASSERT_EQ(b_->Run("INSERT INTO t VALUES (5, 'five', 50)"), "");
    ASSERT_EQ(b_->Run("COMMIT"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "3");
    ASSERT_EQ(a_->Run("COMMIT"), "");
    EXPECT_EQ(a_->Rows("SELECT COUNT(*) FROM t"), "4");
    ASSERT_EQ(a_->Run("DELETE FROM t WHERE n = 5"), "");
    ASSERT_EQ(a_->Run("COMMIT"), "");
    a_->Output();
}

// A package cursor opened by one call is fetched by the next, whatever
// ended between them.
TEST_F(ReadingTransactions, OpenCursorsGoOn)
{
    plsqltest::ExpectBlocks(*a_, {
                                     {"BEGIN\n  OPEN rows_pkg.c;\nEND;", ""},
                                     {"DECLARE\n  x NUMBER;\nBEGIN\n  FETCH rows_pkg.c INTO x;\n"
                                      "  DBMS_OUTPUT.PUT_LINE(x);\nEND;",
                                      "1"},
                                 });
    EXPECT_EQ(a_->Rows("SELECT n FROM t WHERE n > 2"), "3");
    plsqltest::ExpectBlocks(*a_, {
                                     {"DECLARE\n  x NUMBER;\nBEGIN\n  FETCH rows_pkg.c INTO x;\n"
                                      "  DBMS_OUTPUT.PUT_LINE(x);\n  CLOSE rows_pkg.c;\nEND;",
                                      "2"},
                                 });
    // Closed, it holds nothing any more.
    a_->Run("SELECT n FROM t");
    EXPECT_EQ(RunInB("ALTER TABLE t ADD (c3 NUMBER)", 30), "");
    EXPECT_EQ(RunInB("ALTER TABLE t DROP COLUMN c3", 30), "");
}

}  // namespace
