// COMMIT and ROLLBACK reached from PL/SQL where the server would refuse
// them: in a stored function PL/SQL calls (Oracle refuses transaction
// control only in a function a SQL statement calls, ORA-14552), and in a
// dynamic block run inside a block with exception handlers. Another session
// tells what became permanent.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_COMMITS_IN_PLSQL";

class CommitsInPlsql : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE ft (n NUMBER)",
                 "CREATE OR REPLACE FUNCTION commits_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  INSERT INTO ft VALUES (p_n);\n  COMMIT;\n  RETURN p_n * 10;\nEND;",
                 "CREATE OR REPLACE FUNCTION rolls_back_fn RETURN VARCHAR2 IS\nBEGIN\n"
                 "  ROLLBACK;\n  RETURN 'undone';\nEND;",
                 // The result is converted to the declared type first.
                 "CREATE OR REPLACE FUNCTION int_fn(p_n NUMBER) RETURN PLS_INTEGER IS\nBEGIN\n"
                 "  COMMIT;\n  RETURN p_n;\nEND;",
                 "CREATE OR REPLACE PACKAGE fpk IS\n  FUNCTION f(p_n NUMBER) RETURN NUMBER;\nEND;",
                 "CREATE OR REPLACE PACKAGE BODY fpk IS\n  FUNCTION f(p_n NUMBER) RETURN NUMBER IS\n  BEGIN\n"
                 "    INSERT INTO ft VALUES (p_n);\n    COMMIT;\n    RETURN p_n + 1;\n  END;\nEND;",
                 "CREATE OR REPLACE PROCEDURE commits_proc(p_n NUMBER) IS\nBEGIN\n"
                 "  INSERT INTO ft VALUES (p_n);\n  COMMIT;\nEND;",
                 "CREATE OR REPLACE FUNCTION calls_proc_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  commits_proc(p_n);\n  INSERT INTO ft VALUES (p_n + 1);\n  RETURN p_n;\nEND;",
                 "CREATE OR REPLACE FUNCTION late_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  INSERT INTO ft VALUES (p_n);\n  COMMIT;\n  INSERT INTO ft VALUES (p_n + 1);\n"
                 "  RAISE_APPLICATION_ERROR(-20001, 'late');\nEND;",
                 "CREATE OR REPLACE FUNCTION no_commit_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  INSERT INTO ft VALUES (p_n);\n  RETURN p_n;\nEND;",
                 "CREATE OR REPLACE FUNCTION maybe_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  IF p_n > 0 THEN\n    COMMIT;\n    RETURN p_n;\n  END IF;\nEND;",
                 // Hands on another function's result.
                 "CREATE OR REPLACE FUNCTION returns_fn(p_n NUMBER) RETURN NUMBER IS\nBEGIN\n"
                 "  RETURN commits_fn(p_n);\nEXCEPTION WHEN OTHERS THEN\n  RETURN -1;\nEND;",
                 // A block built from text that starts as a block.
                 "CREATE OR REPLACE PROCEDURE dispatch(p_name VARCHAR2, p_n NUMBER) IS\nBEGIN\n"
                 "  EXECUTE IMMEDIATE 'BEGIN ' || p_name || '(:1); END;' USING p_n;\nEND;",
                 // A stored caller that handles every error.
                 "CREATE OR REPLACE PROCEDURE assigns(p_n NUMBER) IS\n  x NUMBER;\nBEGIN\n"
                 "  x := commits_fn(p_n);\n  INSERT INTO ft VALUES (x);\nEXCEPTION WHEN OTHERS THEN\n  NULL;\nEND;",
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
        const char* output;
        const char* seen;       // the rows the caller sees after the block
        const char* committed;  // what another session sees then
        const char* kept;       // the rows after the caller's ROLLBACK
    };
    // Each block runs after the caller inserted 1 without committing.
    static void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            ASSERT_EQ(client_->Run("DELETE FROM ft"), "");
            ASSERT_EQ(client_->Run("COMMIT"), "");
            client_->Output();
            ASSERT_EQ(client_->Run("INSERT INTO ft VALUES (1)"), "");
            EXPECT_EQ(client_->Run(c.block), "");
            EXPECT_EQ(client_->Output(), c.output);
            EXPECT_EQ(client_->Rows("SELECT n FROM ft ORDER BY n"), c.seen);
            EXPECT_EQ(other_->Rows("SELECT n FROM ft ORDER BY n"), c.committed);
            EXPECT_EQ(client_->Run("ROLLBACK"), "");
            EXPECT_EQ(client_->Rows("SELECT n FROM ft ORDER BY n"), c.kept);
        }
    }
    static Client* client_;
    static Client* other_;
};
Client* CommitsInPlsql::client_ = nullptr;
Client* CommitsInPlsql::other_ = nullptr;

TEST_F(CommitsInPlsql, AFunctionAssignedInPlsqlEndsTheTransaction)
{
    Expect({
        {"DECLARE x NUMBER; BEGIN x := commits_fn(2); DBMS_OUTPUT.PUT_LINE(x); END;", "20", "1|2", "1|2", "1|2"},
        {"DECLARE s VARCHAR2(10); BEGIN INSERT INTO ft VALUES (2); s := rolls_back_fn; DBMS_OUTPUT.PUT_LINE(s); END;",
         "undone", "", "", ""},
        {"DECLARE x NUMBER; BEGIN x := fpk.f(2); DBMS_OUTPUT.PUT_LINE(x); END;", "3", "1|2", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN x := int_fn(2.7); DBMS_OUTPUT.PUT_LINE(x); END;", "3", "1", "1", "1"},
        // Work after the function's COMMIT stays the caller's to end.
        {"DECLARE x NUMBER; BEGIN x := commits_fn(2); INSERT INTO ft VALUES (3); END;", "", "1|2|3", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN x := calls_proc_fn(2); END;", "", "1|2|3", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN x := returns_fn(2); DBMS_OUTPUT.PUT_LINE(x); END;", "20", "1|2", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN x := maybe_fn(0); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-6503", "1", "", ""},
        // A function that does not commit leaves everything open.
        {"DECLARE x NUMBER; BEGIN x := no_commit_fn(2); DBMS_OUTPUT.PUT_LINE(x); END;", "2", "1|2", "", ""},
    });
}

TEST_F(CommitsInPlsql, CallersHandlersStillTakeACommittingFunctionsErrors)
{
    Expect({
        {"DECLARE x NUMBER := 5; BEGIN x := late_fn(2);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM || ' x=' || x); END;",
         "ORA-20001: late x=5", "1|2|3", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN x := commits_fn(2); DBMS_OUTPUT.PUT_LINE(x);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('caught'); END;",
         "20", "1|2", "1|2", "1|2"},
        {"BEGIN assigns(2); END;", "", "1|2|20", "1|2", "1|2"},
        // The result does not fit the target: the function's work is done.
        {"DECLARE s VARCHAR2(2); BEGIN s := commits_fn(20);\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('value_error ' || NVL(s, 'null')); END;",
         "value_error null", "1|20", "1|20", "1|20"},
    });
}

TEST_F(CommitsInPlsql, AFunctionAssignedToABindCommits)
{
    // As a tool runs a function: its result goes to a bind of the block.
    ASSERT_EQ(client_->Run("DELETE FROM ft"), "");
    ASSERT_EQ(client_->Run("INSERT INTO ft VALUES (1)"), "");
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_Prepare(st, L"BEGIN :x := commits_fn(:n); END;"));
    int n = 2, x = 0;
    ASSERT_TRUE(OCI_BindInt(st, L":x", &x)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_BindInt(st, L":n", &n)) << plsqltest::LastError();
    ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    OCI_StatementFree(st);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(other_->Rows("SELECT n FROM ft ORDER BY n"), "1|2");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(CommitsInPlsql, AFunctionCalledFromSqlCannotCommit)
{
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DECLARE x NUMBER; BEGIN SELECT int_fn(1) INTO x FROM dual; END;"),
              "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML\n"
              "ORA-06512: at \"VZ_PLSQL_COMMITS_IN_PLSQL.INT_FN\", line 3\n"
              "ORA-06512: at line 1");
    // The procedure form beside the function is no object of the user's.
    EXPECT_EQ(client_->Rows("SELECT object_name FROM user_objects WHERE object_name LIKE 'COMMITS%' "
                            "ORDER BY object_name"),
              "COMMITS_FN|COMMITS_PROC");
}

TEST_F(CommitsInPlsql, DynamicBlocksCommitInsideBlocksWithHandlers)
{
    Expect({
        {"BEGIN dispatch('commits_proc', 2); END;", "", "1|2", "1|2", "1|2"},
        {"DECLARE v VARCHAR2(20) := 'commits_proc(2)'; BEGIN EXECUTE IMMEDIATE 'BEGIN ' || v || '; END;';\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "", "1|2", "1|2", "1|2"},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN commits_proc(2); END;';\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "", "1|2", "1|2", "1|2"},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN commits_proc(2); END;'; INSERT INTO ft VALUES (3);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "", "1|2|3", "1|2", "1|2"},
        {"DECLARE x NUMBER; BEGIN EXECUTE IMMEDIATE 'DECLARE y NUMBER; BEGIN y := commits_fn(2); END;';\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "", "1|2", "1|2", "1|2"},
        // Blocks that do not commit still hand their errors to the handlers,
        // with what they did before undone.
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN INSERT INTO ft VALUES (2); INSERT INTO ft VALUES (1 / 0); END;';\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('zero'); END;",
         "zero", "1", "", ""},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN no_such_unit; END;';\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-6550", "1", "", ""},
    });
}

}  // namespace
