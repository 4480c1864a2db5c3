// A block the client runs is one statement, as Oracle's concepts guide
// documents statement-level atomicity: when it fails unhandled, only its own
// uncommitted work is undone, and the caller's earlier work and savepoints
// stay; what the block committed before failing stays committed. A unit's
// error that a handler of the block takes undoes nothing more than the
// failing statement.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_STMT_ROLLBACK";

class StatementRollback : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE sr (n NUMBER)",
                 "CREATE OR REPLACE PROCEDURE fails_before(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO sr VALUES (p_n);\n  IF p_n > 0 THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'early');\n  END IF;\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE PROCEDURE fails_after(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO sr VALUES (p_n);\n  COMMIT;\n  INSERT INTO sr VALUES (p_n + 1);\n"
                 "  RAISE_APPLICATION_ERROR(-20002, 'late');\nEND;",
                 "CREATE OR REPLACE PROCEDURE commits_row(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO sr VALUES (p_n);\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE PROCEDURE maybe_commits(p_n NUMBER, p_do NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO sr VALUES (p_n);\n  IF p_do = 1 THEN\n    COMMIT;\n  END IF;\nEND;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }

    struct Case {
        const char* before;  // the caller's statements before the block, "" for none
        const char* block;
        const char* error;  // "" when the block succeeds
        const char* after;  // the caller's statements after it
        const char* rows;   // what stays when they have run
    };
    static void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.before) + " | " + c.block + " | " + c.after);
            ASSERT_EQ(client_->Run("DELETE FROM sr"), "");
            ASSERT_EQ(client_->Run("COMMIT"), "");
            RunAll(c.before);
            EXPECT_EQ(client_->Run(c.block), c.error);
            RunAll(c.after);
            EXPECT_EQ(client_->Rows("SELECT n FROM sr ORDER BY n"), c.rows);
        }
    }
    // Statements separated by ";", each of which must succeed.
    static void RunAll(const std::string& statements)
    {
        size_t from = 0;
        while (from < statements.size()) {
            size_t end = statements.find(';', from);
            if (end == std::string::npos)
                end = statements.size();
            std::string one = statements.substr(from, end - from);
            if (one.find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(client_->Run(one), "") << one;
            }
            from = end + 1;
        }
    }
    static Client* client_;
};
Client* StatementRollback::client_ = nullptr;

TEST_F(StatementRollback, AFailedBlockKeepsWhatItCommitted)
{
    // judgment: the block's work after its COMMIT goes with the failed
    // statement, as Oracle's statement-level rollback undoes all the
    // uncommitted work of the call that failed.
    Expect({
        {"INSERT INTO sr VALUES (1)", "BEGIN fails_after(2); END;",
         "ORA-20002: late\nORA-06512: at \"VZ_PLSQL_STMT_ROLLBACK.FAILS_AFTER\", line 6\nORA-06512: at line 1",
         "ROLLBACK", "1|2"},
        {"INSERT INTO sr VALUES (1)",
         "BEGIN INSERT INTO sr VALUES (2); COMMIT; INSERT INTO sr VALUES (3); INSERT INTO sr VALUES (1 / 0); END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 1", "ROLLBACK", "1|2"},
        // Nothing of the caller's before it: only the block's work goes.
        {"", "BEGIN fails_before(2); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_STMT_ROLLBACK.FAILS_BEFORE\", line 5\nORA-06512: at line 1",
         "COMMIT", ""},
        {"", "BEGIN INSERT INTO sr VALUES (2); INSERT INTO sr VALUES (1 / 0); commits_row(3); END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 1", "COMMIT", ""},
        // Handled in the block, the unit's error undoes only what failed.
        {"INSERT INTO sr VALUES (1)", "BEGIN fails_before(2); EXCEPTION WHEN OTHERS THEN NULL; END;", "", "COMMIT",
         "1|2"},
        {"INSERT INTO sr VALUES (1)", "BEGIN fails_after(2); EXCEPTION WHEN OTHERS THEN NULL; END;", "", "ROLLBACK",
         "1|2"},
    });
}

TEST_F(StatementRollback, ABlockThatMayCommitKeepsTheCallersSavepoints)
{
    Expect({
        // Failed, the block leaves the caller's work and savepoint as they were.
        {"INSERT INTO sr VALUES (1); SAVEPOINT s; INSERT INTO sr VALUES (2)", "BEGIN fails_before(3); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_STMT_ROLLBACK.FAILS_BEFORE\", line 5\nORA-06512: at line 1",
         "ROLLBACK TO s; COMMIT", "1"},
        {"INSERT INTO sr VALUES (1); SAVEPOINT s; INSERT INTO sr VALUES (2)", "BEGIN fails_before(3); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_STMT_ROLLBACK.FAILS_BEFORE\", line 5\nORA-06512: at line 1",
         "COMMIT", "1|2"},
        // A COMMIT not reached leaves the savepoint to the caller.
        {"INSERT INTO sr VALUES (1); SAVEPOINT s", "BEGIN maybe_commits(2, 0); END;", "", "ROLLBACK TO s; COMMIT",
         "1"},
    });
}

// Oracle commits before and after every DDL statement, also one a block
// runs through EXECUTE IMMEDIATE.
TEST_F(StatementRollback, DdlOfABlockCommitsAsItWouldAlone)
{
    Expect({{"INSERT INTO sr VALUES (1)", "BEGIN EXECUTE IMMEDIATE 'CREATE TABLE sr_made (n NUMBER)'; END;", "",
             "ROLLBACK", "1"}});
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM sr_made"), "0");
    Expect({{"INSERT INTO sr VALUES (1)", "BEGIN EXECUTE IMMEDIATE 'DROP TABLE sr_made'; END;", "", "ROLLBACK",
             "1"}});
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM sr_made"), "ORA-00942: table or view does not exist");
}

// Not as in Oracle, which commits here: the server cannot end a savepoint
// under a running call, so a COMMIT inside a savepoint of the caller's fails
// as a function's would, and leaves the caller's work and savepoint.
TEST_F(StatementRollback, ACommitInsideTheCallersSavepointIsRefusedAloud)
{
    Expect({
        {"INSERT INTO sr VALUES (1); SAVEPOINT s; INSERT INTO sr VALUES (2)", "BEGIN commits_row(3); END;",
         "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML\n"
         "ORA-06512: at \"VZ_PLSQL_STMT_ROLLBACK.COMMITS_ROW\", line 4\nORA-06512: at line 1",
         "ROLLBACK TO s; COMMIT", "1"},
    });
}

}  // namespace
