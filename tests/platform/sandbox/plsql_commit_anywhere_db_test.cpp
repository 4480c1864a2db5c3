// COMMIT and ROLLBACK inside called units, as Oracle's PL/SQL language
// reference documents them: a unit may end the transaction wherever it is
// called from (a block with exception handlers, dynamic SQL, a job). Its
// COMMIT makes the caller's earlier work permanent too, its ROLLBACK undoes
// it too, and a COMMIT the unit does not reach leaves that work to the
// caller. An error the caller handles keeps the work done before it.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;
using plsqltest::WaitFor;

class CommitAnywhere : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client("VZ_PLSQL_COMMIT_ANYWHERE");
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE tx (n NUMBER)",
                 "CREATE OR REPLACE PROCEDURE commits_row(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO tx VALUES (p_n);\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE PROCEDURE rolls_back IS\nBEGIN\n  ROLLBACK;\nEND;",
                 "CREATE OR REPLACE PROCEDURE maybe_commits(p_n NUMBER, p_do NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO tx VALUES (p_n);\n  IF p_do = 1 THEN\n    COMMIT;\n  END IF;\nEND;",
                 "CREATE OR REPLACE PROCEDURE commits_then_fails(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO tx VALUES (p_n);\n  COMMIT;\n  INSERT INTO tx VALUES (p_n + 1);\n"
                 "  RAISE_APPLICATION_ERROR(-20001, 'late');\nEND;",
                 // Handles everything, around its call of a committing unit.
                 "CREATE OR REPLACE PROCEDURE guarded_caller(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO tx VALUES (p_n);\n  commits_row(p_n + 1);\n  INSERT INTO tx VALUES (p_n + 2);\n"
                 "EXCEPTION WHEN OTHERS THEN\n  NULL;\nEND;",
                 // No handler of its own: its caller's handlers wait for its errors.
                 "CREATE OR REPLACE PROCEDURE relay(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO tx VALUES (p_n);\n  commits_row(p_n + 1);\nEND;",
                 "CREATE OR REPLACE PROCEDURE relay_fail(p_n NUMBER) IS\nBEGIN\n"
                 "  commits_then_fails(p_n);\n  INSERT INTO tx VALUES (p_n + 10);\nEND;",
                 "CREATE OR REPLACE PROCEDURE runs_dynamic(p_n NUMBER) IS\nBEGIN\n"
                 "  EXECUTE IMMEDIATE 'BEGIN commits_row(:n); END;' USING p_n;\nEND;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }

    struct Case {
        const char* block;
        const char* end;  // the caller's COMMIT or ROLLBACK after the block
        const char* rows;
        const char* output;
    };
    // Each block runs after the caller inserted 1 without committing.
    static void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            ASSERT_EQ(client_->Run("DELETE FROM tx"), "");
            ASSERT_EQ(client_->Run("COMMIT"), "");
            client_->Output();
            ASSERT_EQ(client_->Run("INSERT INTO tx VALUES (1)"), "");
            EXPECT_EQ(client_->Run(c.block), "");
            EXPECT_EQ(client_->Output(), c.output);
            EXPECT_EQ(client_->Run(c.end), "");
            EXPECT_EQ(client_->Rows("SELECT n FROM tx ORDER BY n"), c.rows);
        }
    }
    static Client* client_;
};
Client* CommitAnywhere::client_ = nullptr;

TEST_F(CommitAnywhere, OnlyACommitReachedEndsTheCallersWork)
{
    Expect({
        {"BEGIN commits_row(2); END;", "ROLLBACK", "1|2", ""},
        {"BEGIN maybe_commits(2, 0); END;", "ROLLBACK", "", ""},
        {"BEGIN maybe_commits(2, 1); END;", "ROLLBACK", "1|2", ""},
        {"BEGIN IF 1 = 0 THEN commits_row(2); END IF; INSERT INTO tx VALUES (3); END;", "ROLLBACK", "", ""},
        {"BEGIN IF 1 = 0 THEN commits_row(2); END IF; INSERT INTO tx VALUES (3); END;", "COMMIT", "1|3", ""},
        // A unit's ROLLBACK undoes the caller's uncommitted work too.
        {"BEGIN rolls_back; END;", "COMMIT", "", ""},
        {"BEGIN commits_row(2); INSERT INTO tx VALUES (3); rolls_back; INSERT INTO tx VALUES (4); END;", "COMMIT",
         "1|2|4", ""},
        {"BEGIN commits_row(2); INSERT INTO tx VALUES (3); END;", "ROLLBACK", "1|2", ""},
    });
}

TEST_F(CommitAnywhere, UnitsCommitInsideBlocksWithHandlers)
{
    Expect({
        {"BEGIN commits_row(2); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('caught'); END;", "ROLLBACK", "1|2",
         ""},
        {"BEGIN maybe_commits(2, 0); EXCEPTION WHEN OTHERS THEN NULL; END;", "ROLLBACK", "", ""},
        // The unit's work after its COMMIT stays when the caller handles its error.
        {"BEGIN commits_then_fails(2); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;", "ROLLBACK",
         "1|2", "ORA-20001: late"},
        {"BEGIN commits_then_fails(2); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;", "COMMIT",
         "1|2|3", "-20001"},
        {"BEGIN commits_then_fails(2); EXCEPTION WHEN OTHERS THEN INSERT INTO tx VALUES (9); COMMIT; END;",
         "ROLLBACK", "1|2|3|9", ""},
        // A later error of the block's own still reaches its handler.
        {"BEGIN commits_row(2); INSERT INTO tx VALUES (1 / 0);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('zero'); END;",
         "ROLLBACK", "1|2", "zero"},
        {"BEGIN BEGIN commits_row(2); EXCEPTION WHEN NO_DATA_FOUND THEN NULL; END; INSERT INTO tx VALUES (3);\n"
         "EXCEPTION WHEN OTHERS THEN NULL; END;",
         "ROLLBACK", "1|2", ""},
        // A stored unit with a handler around its call.
        {"BEGIN guarded_caller(2); END;", "ROLLBACK", "1|2|3", ""},
        {"BEGIN guarded_caller(2); END;", "COMMIT", "1|2|3|4", ""},
        // A unit without handlers, called where a handler waits for its errors.
        {"BEGIN relay(2); EXCEPTION WHEN OTHERS THEN NULL; END;", "ROLLBACK", "1|2|3", ""},
        {"BEGIN relay_fail(2); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;", "COMMIT", "1|2|3",
         "-20001"},
    });
}

TEST_F(CommitAnywhere, DynamicBlocksCommitAsStaticCallsDo)
{
    Expect({
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN commits_row(2); END;'; END;", "ROLLBACK", "1|2", ""},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN commits_row(:n); END;' USING 2; INSERT INTO tx VALUES (3); END;",
         "ROLLBACK", "1|2", ""},
        {"BEGIN runs_dynamic(2); END;", "ROLLBACK", "1|2", ""},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN rolls_back; END;'; END;", "COMMIT", "", ""},
        // A dynamic block that does not commit leaves the caller's work open.
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN INSERT INTO tx VALUES (2); END;'; END;", "ROLLBACK", "", ""},
        {"DECLARE v NUMBER := 2; BEGIN EXECUTE IMMEDIATE 'BEGIN :a := :a * 2; commits_row(:a); END;' "
         "USING IN OUT v; DBMS_OUTPUT.PUT_LINE(v); END;",
         "ROLLBACK", "1|4", "4"},
        // Its procedure, made in the transaction it rolls back, still hands its binds back.
        {"DECLARE v NUMBER := 2; BEGIN EXECUTE IMMEDIATE 'BEGIN :a := :a * 3; ROLLBACK; END;' "
         "USING IN OUT v; DBMS_OUTPUT.PUT_LINE(v); END;",
         "COMMIT", "", "6"},
    });
}

TEST_F(CommitAnywhere, JobsCommitAndRollBackAsTheirOwner)
{
    for (const char* ddl : {"CREATE TABLE jtx (n NUMBER)", "CREATE TABLE ran_as (who VARCHAR2(30))",
                            "CREATE OR REPLACE PROCEDURE job_step(p_n NUMBER) IS\nBEGIN\n"
                            "  INSERT INTO jtx VALUES (p_n);\n  COMMIT;\nEND;"})
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    // Fails after its COMMIT: the committed row stays, the failure counts.
    ASSERT_EQ(client_->Run("DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, "
                           "'job_step(1); RAISE_APPLICATION_ERROR(-20001, ''late'');', SYSDATE, 'SYSDATE + 1'); END;"),
              "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    EXPECT_EQ(WaitFor([] { return client_->Rows("SELECT failures FROM user_jobs"); }, "1", 15), "1");
    EXPECT_EQ(client_->Rows("SELECT n FROM jtx"), "1");
    // Its ROLLBACK undoes only what followed its COMMIT, and what follows
    // the ROLLBACK still runs as the job's owner.
    ASSERT_EQ(client_->Run("DECLARE j NUMBER; BEGIN FOR r IN (SELECT job FROM user_jobs) LOOP DBMS_JOB.REMOVE(r.job); "
                           "END LOOP; DBMS_JOB.SUBMIT(j, 'job_step(2); INSERT INTO jtx VALUES (3); ROLLBACK; "
                           "INSERT INTO ran_as VALUES (USER);', SYSDATE, NULL); END;"),
              "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    EXPECT_EQ(WaitFor([] { return client_->Rows("SELECT COUNT(*) FROM user_jobs"); }, "0", 15), "0");
    EXPECT_EQ(client_->Rows("SELECT n FROM jtx ORDER BY n"), "1|2");
    EXPECT_EQ(client_->Rows("SELECT who FROM ran_as"), "VZ_PLSQL_COMMIT_ANYWHERE");
}

TEST_F(CommitAnywhere, DbmsJobRunCommitsTheJobAndTheCallersWork)
{
    ASSERT_EQ(client_->Run("CREATE TABLE jr (n NUMBER)"), "");
    Client other("VZ_PLSQL_COMMIT_ANYWHERE", Client::kExisting);
    ASSERT_TRUE(other.ok());
    struct Case {
        const char* what;
        const char* committed;  // what another session sees after the run
    };
    for (const Case& c : {
             Case{"INSERT INTO jr VALUES (2);", "1|2"},
             // The job's own ROLLBACK undoes the caller's work before it too.
             Case{"INSERT INTO jr VALUES (2); ROLLBACK; INSERT INTO jr VALUES (3);", "3"},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(client_->Run("DELETE FROM jr"), "");
        // Due tomorrow, run now by hand; without an interval it is done after.
        ASSERT_EQ(client_->Run(std::string("DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, '") + c.what +
                               "', SYSDATE + 1); END;"),
                  "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        std::string job = client_->Rows("SELECT job FROM user_jobs WHERE what LIKE '%jr%'");
        ASSERT_EQ(client_->Run("INSERT INTO jr VALUES (1)"), "");
        EXPECT_EQ(client_->Run("BEGIN DBMS_JOB.RUN(" + job + "); END;"), "");
        EXPECT_EQ(other.Rows("SELECT n FROM jr ORDER BY n"), c.committed);
        EXPECT_EQ(other.Rows("SELECT COUNT(*) FROM user_jobs WHERE what LIKE '%jr%'"), "0");
        EXPECT_EQ(client_->Run("ROLLBACK"), "");
    }
}

TEST_F(CommitAnywhere, BindsOfABlockThatCommitsComeBack)
{
    ASSERT_EQ(client_->Run("DELETE FROM tx"), "");
    ASSERT_EQ(client_->Run("INSERT INTO tx VALUES (1)"), "");
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    OCI_Statement* cur = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN commits_row(:n); :x := :n * 10; OPEN :c FOR SELECT n FROM tx ORDER BY n; END;"));
    int n = 2, x = 0;
    ASSERT_TRUE(OCI_BindInt(st, L":n", &n)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_BindInt(st, L":x", &x)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_BindStatement(st, L":c", cur)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    EXPECT_EQ(x, 20);
    OCI_Resultset* rs = OCI_GetResultset(cur);
    ASSERT_NE(rs, nullptr) << plsqltest::LastError();
    std::vector<int> rows;
    while (OCI_FetchNext(rs))
        rows.push_back(OCI_GetInt(rs, 1));
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    OCI_StatementFree(cur);
    OCI_StatementFree(st);
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Rows("SELECT n FROM tx ORDER BY n"), "1|2");
    // So do those of a block that rolls back the work written before it,
    // and the block's own procedure with it.
    ASSERT_EQ(client_->Run("INSERT INTO tx VALUES (3)"), "");
    st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :x := :n * 10; ROLLBACK; END;"));
    n = 4;
    ASSERT_TRUE(OCI_BindInt(st, L":n", &n)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_BindInt(st, L":x", &x)) << plsqltest::LastError();
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    EXPECT_EQ(x, 40);
    OCI_StatementFree(st);
    EXPECT_EQ(client_->Rows("SELECT n FROM tx ORDER BY n"), "1|2");
}

TEST_F(CommitAnywhere, TriggersCannotEndTheTransaction)
{
    for (const char* ddl : {"CREATE TABLE trg_t (n NUMBER)",
                            "CREATE OR REPLACE TRIGGER trg_t_commits AFTER INSERT ON trg_t\nBEGIN\n  COMMIT;\nEND;",
                            "CREATE OR REPLACE TRIGGER trg_t_rolls_back BEFORE DELETE ON trg_t FOR EACH ROW\n"
                            "BEGIN\n  NULL;\n  ROLLBACK;\nEND;"})
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Run("INSERT INTO trg_t VALUES (1)"),
              "ORA-04092: cannot COMMIT in a trigger\n"
              "ORA-06512: at \"VZ_PLSQL_COMMIT_ANYWHERE.TRG_T_COMMITS\", line 2\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_COMMIT_ANYWHERE.TRG_T_COMMITS'");
    ASSERT_EQ(client_->Run("ALTER TRIGGER trg_t_commits DISABLE"), "");
    ASSERT_EQ(client_->Run("INSERT INTO trg_t VALUES (2)"), "");
    EXPECT_EQ(client_->Run("DELETE FROM trg_t"),
              "ORA-04092: cannot ROLLBACK in a trigger\n"
              "ORA-06512: at \"VZ_PLSQL_COMMIT_ANYWHERE.TRG_T_ROLLS_BACK\", line 3\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_COMMIT_ANYWHERE.TRG_T_ROLLS_BACK'");
    EXPECT_EQ(client_->Rows("SELECT n FROM trg_t"), "2");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
    // Nor can a function a query calls.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION commits_in_query(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                           "  COMMIT;\n  RETURN p_n;\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT commits_in_query(3) FROM dual"),
              "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML\n"
              "ORA-06512: at \"VZ_PLSQL_COMMIT_ANYWHERE.COMMITS_IN_QUERY\", line 3");
}

}  // namespace
