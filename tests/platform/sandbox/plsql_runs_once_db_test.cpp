// A block or a trigger runs exactly once: what it does outside the
// transaction (DBMS_OUTPUT, package variables, sequences) shows once, also
// when a unit it calls commits and when a statement trigger is compiled
// again as it fires.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class RunsOnce : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_RUNS_ONCE");
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE done (n NUMBER)",
                 "CREATE SEQUENCE ticket",
                 "CREATE OR REPLACE PROCEDURE save_work(p_n NUMBER) IS BEGIN\n"
                 "  INSERT INTO done VALUES (p_n);\n  COMMIT;\nEND;",
                 // Commits only through what it calls.
                 "CREATE OR REPLACE PROCEDURE outer_save(p_n NUMBER) IS BEGIN\n  save_work(p_n);\nEND;",
                 "CREATE OR REPLACE PACKAGE tally IS\n  n NUMBER := 0;\n  PROCEDURE bump_and_save;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY tally IS\n  PROCEDURE bump_and_save IS BEGIN\n"
                 "    n := n + 1;\n    outer_save(n);\n  END;\nEND;",
                 "CREATE OR REPLACE PROCEDURE quiet(p_n NUMBER) IS BEGIN\n  INSERT INTO done VALUES (p_n);\nEND;",
                 "CREATE OR REPLACE PROCEDURE nested_save(p_n NUMBER) IS\n"
                 "  PROCEDURE inner_save(p_v NUMBER) IS BEGIN INSERT INTO done VALUES (p_v); COMMIT; END;\n"
                 "BEGIN\n  inner_save(p_n);\nEND;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(client_->Run("DELETE FROM done"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        client_->Output();
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* RunsOnce::client_ = nullptr;

TEST_F(RunsOnce, BlocksCallingACommittingUnitRunOnce)
{
    struct Case {
        const char* block;
        const char* output;
        const char* rows;
    };
    // Directly, through another procedure, a local procedure of a unit or
    // of the block, a package member; the output, the package counter and
    // the sequence change once.
    const Case cases[] = {
        {"BEGIN DBMS_OUTPUT.PUT_LINE('before'); save_work(1); DBMS_OUTPUT.PUT_LINE('after'); END;", "before|after",
         "1"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE('x'); outer_save(2); END;", "x", "2"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE('n'); nested_save(3); END;", "n", "3"},
        {"DECLARE PROCEDURE l IS BEGIN save_work(4); END; BEGIN DBMS_OUTPUT.PUT_LINE('l'); l; END;", "l", "4"},
        {"BEGIN tally.bump_and_save; tally.bump_and_save; DBMS_OUTPUT.PUT_LINE(tally.n); END;", "2", "1|2"},
        {"DECLARE v NUMBER; BEGIN SELECT ticket.NEXTVAL INTO v FROM dual; DBMS_OUTPUT.PUT_LINE(v); save_work(v); END;",
         "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ASSERT_EQ(client_->Run("DELETE FROM done"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        EXPECT_EQ(client_->Run(c.block), "");
        EXPECT_EQ(client_->Output(), c.output);
        EXPECT_EQ(client_->Rows("SELECT n FROM done ORDER BY n"), c.rows);
    }
    // The sequence moved once for its one NEXTVAL.
    EXPECT_EQ(client_->Rows("SELECT ticket.NEXTVAL FROM dual"), "2");
}

TEST_F(RunsOnce, TheUnitsCommitEndsTheCallersWorkToo)
{
    // ... and no more: what the block does after it is the caller's to
    // commit or roll back.
    ASSERT_EQ(client_->Run("INSERT INTO done VALUES (10)"), "");
    EXPECT_EQ(client_->Run("BEGIN save_work(11); INSERT INTO done VALUES (12); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM done ORDER BY n"), "10|11");
    EXPECT_EQ(client_->Run("BEGIN save_work(13); INSERT INTO done VALUES (14); END;"), "");
    EXPECT_EQ(client_->Run("COMMIT"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM done ORDER BY n"), "10|11|13|14");
    EXPECT_EQ(client_->Run("BEGIN INSERT INTO done VALUES (15); COMMIT; INSERT INTO done VALUES (16); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM done WHERE n > 14"), "15");
}

TEST_F(RunsOnce, BlocksThatDoNotCommitLeaveTheTransactionOpen)
{
    // A procedure without COMMIT, and an autonomous one whose COMMIT ends
    // only its own transaction: the caller's work stays its own to undo.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE note_apart(p_n NUMBER) IS\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\nBEGIN\n"
                           "  INSERT INTO done VALUES (p_n);\n  COMMIT;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("INSERT INTO done VALUES (20)"), "");
    EXPECT_EQ(client_->Run("BEGIN quiet(21); note_apart(22); END;"), "");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM done"), "22");
}

TEST_F(RunsOnce, AStatementTriggerCompiledAgainAsItFiresRunsOnce)
{
    for (const char* ddl : {
             "CREATE TABLE src (n NUMBER)",
             "INSERT INTO src VALUES (1)",
             "INSERT INTO src VALUES (2)",
             "INSERT INTO src VALUES (3)",
             "CREATE TABLE dest (n NUMBER)",
             "CREATE TABLE seen (c NUMBER)",
             "CREATE OR REPLACE TRIGGER dest_count AFTER INSERT OR UPDATE ON dest\n"
             "DECLARE\n  c NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO c FROM dest;\n"
             "  INSERT INTO seen VALUES (c);\n  DBMS_OUTPUT.PUT_LINE('rows ' || c);\nEND;",
             "ALTER TABLE dest ADD (m NUMBER)",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'DEST_COUNT'"), "INVALID");
    client_->Output();
    EXPECT_EQ(client_->Run("INSERT INTO dest (n) SELECT n FROM src"), "");
    EXPECT_EQ(client_->Rows("SELECT c FROM seen"), "3");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'DEST_COUNT'"), "VALID");
    EXPECT_EQ(client_->Output(), "rows 3");
    // Adding a column updates no row: row triggers stay still too.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER dest_scale BEFORE UPDATE ON dest FOR EACH ROW\n"
                           "BEGIN\n  :new.n := :new.n * 10;\nEND;"),
              "");
    EXPECT_EQ(client_->Run("ALTER TABLE dest ADD (k NUMBER)"), "");
    EXPECT_EQ(client_->Rows("SELECT SUM(n) FROM dest"), "6");
    EXPECT_EQ(client_->Rows("SELECT c FROM seen"), "3");
    EXPECT_EQ(client_->Run("INSERT INTO dest (n) VALUES (4)"), "");
    EXPECT_EQ(client_->Rows("SELECT c FROM seen ORDER BY c"), "3|4");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

}  // namespace
