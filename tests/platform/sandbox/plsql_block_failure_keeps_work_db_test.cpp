// A block that may commit (it calls a unit that commits) but fails before
// its first COMMIT is one failed statement, as Oracle's concepts guide
// documents statement-level rollback: its own work is undone, and the
// caller's earlier uncommitted work stays until the caller commits or rolls
// back. Run through the client layer, as the program and the line client
// run blocks.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_KEEPS_WORK";

class BlockFailureKeepsWork : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE kw (n NUMBER)",
                 "CREATE OR REPLACE PROCEDURE kw_fails_before(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO kw VALUES (p_n);\n  IF p_n > 0 THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'early');\n  END IF;\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE PROCEDURE kw_commits(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO kw VALUES (p_n);\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE PROCEDURE kw_outer(p_n NUMBER) IS\nBEGIN\n"
                 "  kw_fails_before(p_n);\nEND;",
                 "CREATE OR REPLACE PROCEDURE kw_maybe(p_n NUMBER, p_do NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO kw VALUES (p_n);\n  IF p_do = 1 THEN\n    COMMIT;\n  END IF;\nEND;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }

    struct Case {
        const char* before;  // the caller's statements before the block
        const char* block;
        const char* error;   // "" when the block succeeds
        const char* seen;    // the rows right after the block
        const char* after;   // the caller's ending statement
        const char* rows;    // the rows once it ran
    };
    static void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.before) + " | " + c.block + " | " + c.after);
            ASSERT_EQ(client_->Run("DELETE FROM kw"), "");
            ASSERT_EQ(client_->Run("COMMIT"), "");
            ASSERT_EQ(client_->Run(c.before), "");
            EXPECT_EQ(client_->Run(c.block), c.error);
            EXPECT_EQ(client_->Rows("SELECT n FROM kw ORDER BY n"), c.seen);
            ASSERT_EQ(client_->Run(c.after), "");
            EXPECT_EQ(client_->Rows("SELECT n FROM kw ORDER BY n"), c.rows);
        }
    }
    static Client* client_;
};
Client* BlockFailureKeepsWork::client_ = nullptr;

TEST_F(BlockFailureKeepsWork, TheCallersRowsStayUntilTheCallerEndsTheTransaction)
{
    const char* early =
        "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_FAILS_BEFORE\", line 5\nORA-06512: at line 1";
    Expect({
        // The unit that commits fails before its COMMIT.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_fails_before(2); END;", early, "1", "ROLLBACK", ""},
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_fails_before(2); END;", early, "1", "COMMIT", "1"},
        // The block's own statement fails before it reaches the unit.
        {"INSERT INTO kw VALUES (1)",
         "BEGIN INSERT INTO kw VALUES (2); INSERT INTO kw VALUES (1 / 0); kw_commits(3); END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 1", "1", "COMMIT", "1"},
        // Through a unit that only calls it, and past a handler that does
        // not take the error.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_outer(2); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_FAILS_BEFORE\", line 5\n"
         "ORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_OUTER\", line 3\nORA-06512: at line 1",
         "1", "COMMIT", "1"},
        {"INSERT INTO kw VALUES (1)",
         "BEGIN\n  BEGIN\n    kw_fails_before(2);\n  EXCEPTION\n    WHEN NO_DATA_FOUND THEN NULL;\n  END;\nEND;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_FAILS_BEFORE\", line 5\nORA-06512: at line 3",
         "1", "ROLLBACK", ""},
        // The caller's transaction goes on after the failure.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_fails_before(5); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_FAILS_BEFORE\", line 5\nORA-06512: at line 1",
         "1", "INSERT INTO kw VALUES (4)", "1|4"},
    });
}

TEST_F(BlockFailureKeepsWork, WhatTheBlockDidBeforeFailingIsUndoneOrCommittedAsItsCommitsSay)
{
    Expect({
        // A COMMIT reached commits the caller's rows with the block's; the
        // work after it goes with the failure.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_fails_before(0); kw_fails_before(3); END;",
         "ORA-20001: early\nORA-06512: at \"VZ_PLSQL_KEEPS_WORK.KW_FAILS_BEFORE\", line 5\nORA-06512: at line 1",
         "0|1", "ROLLBACK", "0|1"},
        // A COMMIT not reached leaves all of it for the caller to end.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_maybe(2, 0); END;", "", "1|2", "ROLLBACK", ""},
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_maybe(2, 0); INSERT INTO kw VALUES (3); END;", "", "1|2|3",
         "COMMIT", "1|2|3"},
        // A handler that takes the error and then commits: a stored
        // subprogram that fails does not roll back its own work (only the
        // client's statement has an implicit savepoint), so its row is
        // committed with the others.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_fails_before(2); EXCEPTION WHEN OTHERS THEN kw_commits(3); END;", "",
         "1|2|3", "ROLLBACK", "1|2|3"},
        // Work the failing block did in a unit it called before that is
        // undone with it too.
        {"INSERT INTO kw VALUES (1)", "BEGIN kw_maybe(2, 0); INSERT INTO kw VALUES (1 / 0); END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 1", "1", "COMMIT", "1"},
    });
}

TEST_F(BlockFailureKeepsWork, NothingOfAFailedBlockStaysBehind)
{
    // A job the block submitted goes with the block's failure, whatever
    // becomes of the caller's rows.
    ASSERT_EQ(client_->Run("DELETE FROM kw"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    ASSERT_EQ(client_->Run("INSERT INTO kw VALUES (1)"), "");
    EXPECT_NE(client_->Run("DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'NULL;', SYSDATE + 1); kw_fails_before(2); END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_jobs"), "0");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM kw WHERE n = 2"), "0");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
}

}  // namespace
