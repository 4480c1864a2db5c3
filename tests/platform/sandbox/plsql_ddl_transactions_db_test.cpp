// DDL that PL/SQL runs through EXECUTE IMMEDIATE ends the transaction as
// Oracle's DDL does: it commits before and after itself, so the work before
// it is permanent and the work after it is a new transaction. Where Oracle
// refuses a commit (a function a SQL statement calls, a trigger) the DDL is
// refused with Oracle's error. Another session tells what became permanent.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_DDL_TX";

class DdlTransactions : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE w (n NUMBER)",
                 "CREATE OR REPLACE PROCEDURE makes_dt IS\nBEGIN\n"
                 "  EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)';\n  INSERT INTO w VALUES (5);\nEND;",
                 // The statement's text is built from a literal.
                 "CREATE OR REPLACE PROCEDURE drops(p_name VARCHAR2) IS\nBEGIN\n"
                 "  INSERT INTO w VALUES (6);\n  EXECUTE IMMEDIATE 'DROP TABLE ' || p_name;\nEND;",
                 "CREATE OR REPLACE FUNCTION ddl_fn RETURN NUMBER IS\nBEGIN\n"
                 "  EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)';\n  RETURN 1;\nEND;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
        other_ = new Client(kUser, Client::kExisting);
        ASSERT_TRUE(other_->ok());
    }
    static void TearDownTestSuite()
    {
        delete other_;
        other_ = nullptr;
        delete client_;
        client_ = nullptr;
    }

    struct Case {
        const char* block;
        const char* result;     // the block's error, "" for none
        const char* output;
        const char* seen;       // the rows of W the caller sees after the block
        const char* committed;  // what another session sees then
        const char* kept;       // the rows after the caller's ROLLBACK
        const char* dt;         // whether table DT exists then: "1" or "0"
    };
    // Each block runs after the caller inserted 1 into W without committing,
    // with no table DT.
    static void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            client_->Run("DROP TABLE dt");
            ASSERT_EQ(client_->Run("DELETE FROM w"), "");
            ASSERT_EQ(client_->Run("COMMIT"), "");
            client_->Output();
            ASSERT_EQ(client_->Run("INSERT INTO w VALUES (1)"), "");
            EXPECT_EQ(client_->Run(c.block), c.result);
            EXPECT_EQ(client_->Output(), c.output);
            EXPECT_EQ(client_->Rows("SELECT n FROM w ORDER BY n"), c.seen);
            EXPECT_EQ(other_->Rows("SELECT n FROM w ORDER BY n"), c.committed);
            EXPECT_EQ(client_->Run("ROLLBACK"), "");
            EXPECT_EQ(client_->Rows("SELECT n FROM w ORDER BY n"), c.kept);
            EXPECT_EQ(other_->Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'DT'"), c.dt);
        }
    }
    static Client* client_;
    static Client* other_;
};
Client* DdlTransactions::client_ = nullptr;
Client* DdlTransactions::other_ = nullptr;

TEST_F(DdlTransactions, DdlCommitsBeforeAndAfterItself)
{
    Expect({
        // The ROLLBACK undoes only what came after the DDL.
        {"BEGIN EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)'; INSERT INTO w VALUES (2); ROLLBACK; END;", "", "",
         "1", "1", "1", "1"},
        {"BEGIN INSERT INTO w VALUES (2); EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)';\n"
         "INSERT INTO w VALUES (3); END;",
         "", "", "1|2|3", "1|2", "1|2", "1"},
        // Text known only when it runs.
        {"DECLARE s VARCHAR2(100) := 'CREATE TABLE dt (a NUMBER)'; BEGIN EXECUTE IMMEDIATE s;\n"
         "INSERT INTO w VALUES (3); END;",
         "", "", "1|3", "1", "1", "1"},
        {"BEGIN EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)'; EXECUTE IMMEDIATE 'INSERT INTO dt VALUES (4)';\n"
         "INSERT INTO w VALUES (2); END;",
         "", "", "1|2", "1", "1", "1"},
        // Dynamic DML ends nothing.
        {"BEGIN EXECUTE IMMEDIATE 'INSERT INTO w VALUES (2)'; END;", "", "", "1|2", "", "", "0"},
        {"DECLARE s VARCHAR2(100) := 'INSERT INTO w VALUES (2)'; BEGIN EXECUTE IMMEDIATE s; END;", "", "", "1|2", "",
         "", "0"},
        // DBMS_SQL runs DDL at PARSE, in a block that may commit.
        {"DECLARE c INTEGER := DBMS_SQL.OPEN_CURSOR; BEGIN INSERT INTO w VALUES (2);\n"
         "DBMS_SQL.PARSE(c, 'CREATE TABLE dt (a NUMBER)', DBMS_SQL.NATIVE); DBMS_SQL.CLOSE_CURSOR(c);\n"
         "INSERT INTO w VALUES (3); ROLLBACK; END;",
         "", "", "1|2", "1|2", "1|2", "1"},
        // A stored procedure's DDL, its work after it left to the caller.
        {"BEGIN makes_dt; END;", "", "", "1|5", "1", "1", "1"},
        {"BEGIN makes_dt; INSERT INTO w VALUES (2); ROLLBACK; END;", "", "", "1", "1", "1", "1"},
    });
}

TEST_F(DdlTransactions, FailingDdlHasCommittedTheWorkBeforeIt)
{
    // judgment: Oracle commits before it parses the DDL, so the work before a
    // DDL that fails (here ORA-00942) is committed all the same.
    Expect({
        {"BEGIN INSERT INTO w VALUES (2); EXECUTE IMMEDIATE 'DROP TABLE no_such_table';\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); INSERT INTO w VALUES (3); END;",
         "", "-942", "1|2|3", "1|2", "1|2", "0"},
        {"BEGIN drops('no_such_table'); END;",
         "ORA-00942: table or view does not exist\nORA-06512: at \"VZ_PLSQL_DDL_TX.DROPS\", line 4\n"
         "ORA-06512: at line 1",
         "", "1|6", "1|6", "1|6", "0"},
    });
}

TEST_F(DdlTransactions, TheUnitsStateOutlivesTheCommit)
{
    // Variables keep their values and an open cursor goes on fetching.
    Expect({
        {"DECLARE CURSOR c IS SELECT n FROM w ORDER BY n; v NUMBER := 7; x NUMBER;\n"
         "BEGIN OPEN c; EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)'; FETCH c INTO x;\n"
         "DBMS_OUTPUT.PUT_LINE(x || ' ' || v || ' ' || CASE WHEN c%ISOPEN THEN 'open' END); CLOSE c; END;",
         "", "1 7 open", "1", "1", "1", "1"},
    });
}

TEST_F(DdlTransactions, CommitAndRollbackEraseSavepoints)
{
    Expect({
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); COMMIT; INSERT INTO w VALUES (3); END;", "", "", "1|2|3",
         "1|2", "1|2", "0"},
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); ROLLBACK TO a; INSERT INTO w VALUES (3); COMMIT; END;", "", "",
         "1|3", "1|3", "1|3", "0"},
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); ROLLBACK; INSERT INTO w VALUES (3); END;", "", "", "3", "", "",
         "0"},
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); COMMIT;\nROLLBACK TO a; END;",
         "ORA-01086: savepoint 'A' never established in this session or is invalid\nORA-06512: at line 2", "", "1|2",
         "1|2", "1|2", "0"},
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); COMMIT; ROLLBACK TO a;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); INSERT INTO w VALUES (3); END;",
         "", "-1086", "1|2|3", "1|2", "1|2", "0"},
        // Ended in an inner statement list, by DDL too.
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); IF 1 = 1 THEN COMMIT; END IF; INSERT INTO w VALUES (3); END;",
         "", "", "1|2|3", "1|2", "1|2", "0"},
        {"BEGIN SAVEPOINT a; FOR i IN 2 .. 3 LOOP INSERT INTO w VALUES (i); COMMIT; END LOOP; END;", "", "", "1|2|3",
         "1|2|3", "1|2|3", "0"},
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)';\n"
         "ROLLBACK TO a; END;",
         "ORA-01086: savepoint 'A' never established in this session or is invalid\nORA-06512: at line 2", "", "1|2",
         "1|2", "1|2", "1"},
        // A savepoint never set: the failed statement leaves the caller's work.
        {"BEGIN ROLLBACK TO nosuch; END;",
         "ORA-01086: savepoint 'NOSUCH' never established in this session or is invalid\nORA-06512: at line 1", "",
         "1", "", "", "0"},
    });
    // The client's own: a COMMIT erases it, and the transaction goes on.
    ASSERT_EQ(client_->Run("SAVEPOINT a"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    ASSERT_EQ(client_->Run("INSERT INTO w VALUES (8)"), "");
    EXPECT_EQ(client_->Run("ROLLBACK TO a"),
              "ORA-01086: savepoint 'A' never established in this session or is invalid");
    EXPECT_EQ(client_->Run("INSERT INTO w VALUES (9)"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM w WHERE n IN (8, 9)"), "2");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(DdlTransactions, AMaterializedViewsRefreshCommitsAsDdlDoes)
{
    ASSERT_EQ(client_->Run("CREATE MATERIALIZED VIEW wmv REFRESH COMPLETE WITH ROWID AS SELECT n FROM w"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE refreshes IS\nBEGIN\n"
                           "  DBMS_MVIEW.REFRESH('WMV', 'C');\nEND;"),
              "");
    struct {
        const char* block;
        const char* seen;       // the rows of W the caller sees after the block
        const char* committed;  // what another session sees of W then
        const char* kept;       // the rows of W after the caller's ROLLBACK
    } cases[] = {
        {"BEGIN DBMS_MVIEW.REFRESH('WMV', '?'); END;", "1", "1", "1"},
        {"BEGIN INSERT INTO w VALUES (2);\nDBMS_SNAPSHOT.REFRESH(list => '\"VZ_PLSQL_DDL_TX\".\"WMV\"', "
         "method => 'C');\nINSERT INTO w VALUES (3); END;",
         "1|2|3", "1|2", "1|2"},
        {"BEGIN SYS.DBMS_MVIEW.REFRESH('WMV'); INSERT INTO w VALUES (2);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "1|2", "1", "1"},
        // It erases the block's savepoints as a COMMIT does.
        {"BEGIN SAVEPOINT a; INSERT INTO w VALUES (2); DBMS_MVIEW.REFRESH('WMV'); INSERT INTO w VALUES (3); END;",
         "1|2|3", "1|2", "1|2"},
        // A stored procedure's refresh, its work after it left to the caller.
        {"BEGIN INSERT INTO w VALUES (2); refreshes; INSERT INTO w VALUES (3); END;", "1|2|3", "1|2", "1|2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ASSERT_EQ(client_->Run("DELETE FROM w"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        ASSERT_EQ(client_->Run("INSERT INTO w VALUES (1)"), "");
        EXPECT_EQ(client_->Run(c.block), "");
        EXPECT_EQ(client_->Output(), "");
        EXPECT_EQ(client_->Rows("SELECT n FROM w ORDER BY n"), c.seen);
        EXPECT_EQ(other_->Rows("SELECT n FROM w ORDER BY n"), c.committed);
        // The refreshed rows are committed: another session sees them, and
        // its own refresh takes no lock the caller still holds.
        ASSERT_EQ(other_->Rows("SELECT n FROM wmv ORDER BY n"), c.committed);
        EXPECT_EQ(other_->Run("BEGIN DBMS_MVIEW.REFRESH('WMV'); END;"), "");
        EXPECT_EQ(client_->Run("ROLLBACK"), "");
        EXPECT_EQ(client_->Rows("SELECT n FROM w ORDER BY n"), c.kept);
    }
    EXPECT_EQ(client_->Run("DROP MATERIALIZED VIEW wmv"), "");
}

// Every DBMS_AQADM procedure commits before and after itself, whatever
// AUTO_COMMIT says: another session sees the queue's change at once, and
// the caller's work before the call is committed with it.
TEST_F(DdlTransactions, QueueAdministrationCommitsAsDdlDoes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE retries(n NUMBER) IS\nBEGIN\n"
                           "  DBMS_AQADM.ALTER_QUEUE(queue_name => 'Q', max_retries => n);\nEND;"),
              "");
    const std::string queue = "SELECT max_retries || ',' || trim(enqueue_enabled) || ',' || user_comment "
                              "FROM all_queues WHERE owner = USER AND name = 'Q'";
    struct {
        const char* block;
        const char* result;  // the block's error, "" for none
        const char* check;   // what another session then reads
        const char* seen;
        const char* w;  // the rows of W another session sees
    } cases[] = {
        {"BEGIN DBMS_AQADM.CREATE_QUEUE_TABLE(queue_table => 'QT', queue_payload_type => 'RAW'); END;", "",
         "SELECT queue_table FROM user_queue_tables", "QT", "1"},
        {"BEGIN SYS.DBMS_AQADM.CREATE_QUEUE(queue_name => 'Q', queue_table => 'QT', auto_commit => FALSE); "
         "INSERT INTO w VALUES (2); END;",
         "", queue.c_str(), "5,NO,", "1"},
        // The queue dialog's call.
        {"begin sys.dbms_aqadm.alter_queue(queue_name => 'Q', max_retries => to_number('7'), comment => 'c'); end;",
         "", queue.c_str(), "7,NO,c", "1"},
        {"BEGIN DBMS_AQADM.START_QUEUE('Q'); END;", "", queue.c_str(), "7,YES,c", "1"},
        {"BEGIN retries(9); INSERT INTO w VALUES (2); END;", "", queue.c_str(), "9,YES,c", "1"},
        {"BEGIN DBMS_AQADM.GRANT_QUEUE_PRIVILEGE('ENQUEUE', 'Q', 'SCOTT'); END;", "",
         "SELECT privilege FROM user_tab_privs WHERE table_name = 'Q'", "ENQUEUE", "1"},
        {"BEGIN DBMS_AQADM.REVOKE_QUEUE_PRIVILEGE('ENQUEUE', 'Q', 'SCOTT'); END;", "",
         "SELECT count(*) FROM user_tab_privs WHERE table_name = 'Q'", "0", "1"},
        // A call that fails has committed what came before it.
        {"BEGIN DBMS_AQADM.DROP_QUEUE('Q'); END;",
         "ORA-24011: cannot drop QUEUE, VZ_PLSQL_DDL_TX.Q should be stopped first", queue.c_str(), "9,YES,c", "1"},
        {"BEGIN DBMS_AQADM.STOP_QUEUE('Q'); END;", "", queue.c_str(), "9,NO,c", "1"},
        {"BEGIN DBMS_AQADM.DROP_QUEUE('Q'); END;", "", queue.c_str(), "", "1"},
        {"BEGIN DBMS_AQADM.DROP_QUEUE_TABLE('QT'); END;", "", "SELECT count(*) FROM user_queue_tables", "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ASSERT_EQ(client_->Run("DELETE FROM w"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        ASSERT_EQ(client_->Run("INSERT INTO w VALUES (1)"), "");
        const std::string result = client_->Run(c.block);
        EXPECT_EQ(result.substr(0, result.find('\n')), c.result);
        EXPECT_EQ(other_->Rows(c.check), c.seen);
        EXPECT_EQ(other_->Rows("SELECT n FROM w ORDER BY n"), c.w);
        // Nothing of it is left for the caller to lose.
        EXPECT_EQ(client_->Run("ROLLBACK"), "");
        EXPECT_EQ(client_->Rows(c.check), c.seen);
        EXPECT_EQ(client_->Rows("SELECT n FROM w ORDER BY n"), std::string("1"));
    }
    // In a trigger it is refused, as a COMMIT is.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER w_queues BEFORE INSERT ON w FOR EACH ROW\nBEGIN\n"
                           "  DBMS_AQADM.CREATE_QUEUE_TABLE('QT9', 'RAW');\nEND;"),
              "");
    EXPECT_EQ(client_->Run("INSERT INTO w VALUES (3)").substr(0, 36), "ORA-04092: cannot COMMIT in a trigge");
    EXPECT_EQ(client_->Run("DROP TRIGGER w_queues"), "");
    EXPECT_EQ(client_->Rows("SELECT count(*) FROM user_queue_tables"), "0");
}

TEST_F(DdlTransactions, DdlIsRefusedWhereACommitIs)
{
    EXPECT_EQ(client_->Rows("SELECT ddl_fn FROM dual"),
              "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML\n"
              "ORA-06512: at \"VZ_PLSQL_DDL_TX.DDL_FN\", line 3");
    ASSERT_EQ(client_->Run("INSERT INTO w VALUES (9)"), "");
    EXPECT_EQ(client_->Run("UPDATE w SET n = ddl_fn"),
              "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML\n"
              "ORA-06512: at \"VZ_PLSQL_DDL_TX.DDL_FN\", line 3");
    ASSERT_EQ(client_->Run("CREATE TABLE trg_t (n NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER trg_t_ddl BEFORE INSERT ON trg_t FOR EACH ROW\nBEGIN\n"
                           "  EXECUTE IMMEDIATE 'CREATE TABLE dt (a NUMBER)';\nEND;"),
              "");
    EXPECT_EQ(client_->Run("INSERT INTO trg_t VALUES (1)"),
              "ORA-04092: cannot COMMIT in a trigger\n"
              "ORA-06512: at \"VZ_PLSQL_DDL_TX.TRG_T_DDL\", line 2\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_DDL_TX.TRG_T_DDL'");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(other_->Rows("SELECT COUNT(*) FROM user_tables WHERE table_name = 'DT'"), "0");
}

}  // namespace
