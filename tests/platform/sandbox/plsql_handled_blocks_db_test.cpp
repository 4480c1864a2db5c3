// Blocks with exception handlers, as Oracle's PL/SQL language reference
// documents them: a handled exception undoes only the failing SQL
// statement's work (statement-level rollback), COMMIT and ROLLBACK work
// inside such blocks and their handlers, an unhandled exception undoes only
// the client's call, and SQLCODE, SQLERRM and the ORA-06512 lines name the
// failing statement's line.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_HANDLED";

class HandledBlocks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE h (n NUMBER PRIMARY KEY, note VARCHAR2(30))"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(client_->Run("DELETE FROM h"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        client_->Output();
    }
    std::string Rows() { return client_->Rows("SELECT n || ':' || note FROM h ORDER BY n"); }
    static inline Client* client_ = nullptr;
};

TEST_F(HandledBlocks, AHandledErrorUndoesOnlyTheFailingStatement)
{
    plsqltest::ExpectBlocks(*client_, {
        // The first INSERT stays; the second fails and is handled.
        {"BEGIN\n"
         "  INSERT INTO h VALUES (1, 'first');\n"
         "  INSERT INTO h VALUES (1, 'again');\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\n"
         "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('dup ' || SQLCODE);\n"
         "END;",
         "dup -1"},
        // An UPDATE that fails on its second row changes no row; the work
        // before it, also that of an inner block without handlers, stays.
        {"BEGIN\n"
         "  INSERT INTO h VALUES (2, 'two');\n"
         "  BEGIN\n"
         "    INSERT INTO h VALUES (3, 'three');\n"
         "    UPDATE h SET note = TO_CHAR(10 / (n - 2)) WHERE n IN (1, 2, 3);\n"
         "  END;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "END;",
         "ORA-01476: divisor is equal to zero"},
    });
    EXPECT_EQ(Rows(), "1:first|2:two|3:three");
    // The handler of an inner block takes its error; the outer block goes on.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  bad EXCEPTION;\n"
         "  PRAGMA EXCEPTION_INIT(bad, -20042);\n"
         "BEGIN\n"
         "  FOR i IN 4..6 LOOP\n"
         "    BEGIN\n"
         "      INSERT INTO h VALUES (i, 'row ' || i);\n"
         "      IF i = 5 THEN RAISE_APPLICATION_ERROR(-20042, 'five'); END IF;\n"
         "    EXCEPTION WHEN bad THEN\n"
         "      DBMS_OUTPUT.PUT_LINE('kept ' || i || ': ' || SQLERRM);\n"
         "    END;\n"
         "  END LOOP;\n"
         "  INSERT INTO h VALUES (4, 'dup');\n"
         "EXCEPTION WHEN OTHERS THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('outer ' || SQLCODE);\n"
         "END;",
         "kept 5: ORA-20042: five|outer -1"},
    });
    EXPECT_EQ(Rows(), "1:first|2:two|3:three|4:row 4|5:row 5|6:row 6");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(HandledBlocks, CommitAndRollbackRunInsideBlocksWithHandlers)
{
    // Commit per row; the failing row's work is partly undone (its failing
    // statement) and committed with the next row, as Oracle does.
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n"
         "  FOR i IN 1..5 LOOP\n"
         "    BEGIN\n"
         "      INSERT INTO h VALUES (i, 'new');\n"
         "      UPDATE h SET note = 'done ' || (12 / (n - 3)) WHERE n = i;\n"
         "      COMMIT;\n"
         "    EXCEPTION WHEN OTHERS THEN\n"
         "      DBMS_OUTPUT.PUT_LINE(i || ': ' || SQLERRM);\n"
         "    END;\n"
         "  END LOOP;\n"
         "END;",
         "3: ORA-01476: divisor is equal to zero"},
    });
    Client other(kUser, Client::kExisting);
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.Rows("SELECT n || ':' || note FROM h ORDER BY n"),
              "1:done -6|2:done -12|3:new|4:done 12|5:done 6");
    // ROLLBACK in the handler undoes the failing row's work since the last
    // COMMIT; the handler's own work after it stays.
    ASSERT_EQ(client_->Run("DELETE FROM h"), "");
    ASSERT_EQ(client_->Run("COMMIT"), "");
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n"
         "  FOR i IN 1..4 LOOP\n"
         "    BEGIN\n"
         "      INSERT INTO h VALUES (i, 'new');\n"
         "      UPDATE h SET note = 'done ' || (12 / (n - 3)) WHERE n = i;\n"
         "      COMMIT;\n"
         "    EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "      ROLLBACK;\n"
         "      INSERT INTO h VALUES (-i, 'failed');\n"
         "      COMMIT;\n"
         "    END;\n"
         "  END LOOP;\n"
         "END;",
         ""},
    });
    EXPECT_EQ(other.Rows("SELECT n || ':' || note FROM h ORDER BY n"), "-3:failed|1:done -6|2:done -12|4:done 12");
    // A procedure that commits and has a WHEN OTHERS at its end, called by
    // the client; its handler's ROLLBACK ends the failing call's work.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE save_note(p_n NUMBER, p_note VARCHAR2) IS\n"
                           "BEGIN\n"
                           "  INSERT INTO h VALUES (p_n, p_note);\n"
                           "  COMMIT;\n"
                           "EXCEPTION\n"
                           "  WHEN OTHERS THEN\n"
                           "    ROLLBACK;\n"
                           "    INSERT INTO h VALUES (-p_n, 'failed: ' || SQLCODE);\n"
                           "    COMMIT;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Run("DELETE FROM h"), "");
    EXPECT_EQ(client_->Run("BEGIN save_note(10, 'ten'); END;"), "");
    EXPECT_EQ(client_->Run("BEGIN save_note(10, 'ten again'); END;"), "");
    EXPECT_EQ(other.Rows("SELECT n || ':' || note FROM h ORDER BY n"), "-10:failed: -1|10:ten");
}

TEST_F(HandledBlocks, AnUnhandledErrorUndoesOnlyTheClientsCall)
{
    ASSERT_EQ(client_->Run("INSERT INTO h VALUES (1, 'before')"), "");
    // No handler takes ZERO_DIVIDE: the block's work goes, the earlier
    // statement's stays; the stack names the failing line.
    std::string error = client_->Run("BEGIN\n"
                                     "  INSERT INTO h VALUES (2, 'in block');\n"
                                     "  BEGIN\n"
                                     "    UPDATE h SET note = TO_CHAR(1 / 0);\n"
                                     "  EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
                                     "  END;\n"
                                     "EXCEPTION WHEN TOO_MANY_ROWS THEN NULL;\n"
                                     "END;");
    EXPECT_EQ(error, "ORA-01476: divisor is equal to zero\nORA-06512: at line 4");
    EXPECT_EQ(Rows(), "1:before");
    // A handler that logs and re-raises: the stack names the RAISE, as
    // Oracle's does for an exception raised again.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE add_twice(p_n NUMBER) IS\n"
                           "BEGIN\n"
                           "  INSERT INTO h VALUES (p_n, 'once');\n"
                           "  INSERT INTO h VALUES (p_n, 'twice');\n"
                           "EXCEPTION\n"
                           "  WHEN DUP_VAL_ON_INDEX THEN\n"
                           "    DBMS_OUTPUT.PUT_LINE('add_twice: ' || SQLCODE);\n"
                           "    RAISE;\n"
                           "END;"),
              "");
    // What the translation adds is no finding of the user's.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors"), "0");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'ADD_TWICE'"), "VALID");
    error = client_->Run("BEGIN add_twice(3); END;");
    EXPECT_EQ(error.substr(0, 10), "ORA-00001:") << error;
    EXPECT_NE(error.find("ORA-06512: at \"VZ_PLSQL_HANDLED.ADD_TWICE\", line 8\nORA-06512: at line 1"),
              std::string::npos)
        << error;
    EXPECT_EQ(client_->Output(), "add_twice: -1");
    EXPECT_EQ(Rows(), "1:before");
    // Handled by the caller.
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN add_twice(4); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('caller: ' || SQLCODE); END;",
         "add_twice: -1|caller: -1"},
    });
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(HandledBlocks, HandlersSeeTheErrorAndWhereItCameFrom)
{
    plsqltest::ExpectBlocks(*client_, {
        // User exceptions by name, through nested blocks; an error in a
        // handler goes to the enclosing block's handlers.
        {"DECLARE\n"
         "  e_first EXCEPTION;\n"
         "  e_second EXCEPTION;\n"
         "BEGIN\n"
         "  BEGIN\n"
         "    RAISE e_first;\n"
         "  EXCEPTION\n"
         "    WHEN e_first THEN\n"
         "      DBMS_OUTPUT.PUT_LINE('first ' || SQLCODE || ' ' || SQLERRM);\n"
         "      RAISE e_second;\n"
         "  END;\n"
         "EXCEPTION\n"
         "  WHEN e_first THEN DBMS_OUTPUT.PUT_LINE('wrong');\n"
         "  WHEN e_second THEN DBMS_OUTPUT.PUT_LINE('second');\n"
         "END;",
         "first 1 User-Defined Exception|second"},
        // The backtrace names the failing line; RAISE in a handler raises
        // the same error again for the outer handler.
        {"DECLARE\n"
         "  v NUMBER;\n"
         "BEGIN\n"
         "  BEGIN\n"
         "    v := 1;\n"
         "    SELECT n INTO v FROM h WHERE n = -1;\n"
         "  EXCEPTION WHEN OTHERS THEN\n"
         "    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\n"
         "    RAISE;\n"
         "  END;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLERRM || ' v=' || v);\n"
         "END;",
         "ORA-06512: at line 6|ORA-01403: no data found v=1"},
        // Errors of assignments and of a function's RETURN are handled too.
        {"DECLARE\n"
         "  s VARCHAR2(3);\n"
         "  FUNCTION f(x NUMBER) RETURN NUMBER IS\n"
         "  BEGIN\n"
         "    RETURN 1 / x;\n"
         "  EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "    RETURN -1;\n"
         "  END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(f(0) || ' ' || f(4));\n"
         "  s := 'too long';\n"
         "EXCEPTION WHEN VALUE_ERROR THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('value ' || SQLCODE);\n"
         "END;",
         "-1 .25|value -6502"},
        // A condition that calls a failing function is handled too.
        {"DECLARE\n"
         "  FUNCTION ratio(x NUMBER) RETURN NUMBER IS BEGIN RETURN 10 / x; END;\n"
         "BEGIN\n"
         "  IF ratio(5) > 1 THEN DBMS_OUTPUT.PUT_LINE('five'); END IF;\n"
         "  IF ratio(5) > 3 THEN NULL; ELSIF ratio(0) > 1 THEN DBMS_OUTPUT.PUT_LINE('not reached'); END IF;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('zero in a condition');\n"
         "END;",
         "five|zero in a condition"},
    });
}

TEST_F(HandledBlocks, ASavepointBlockInsideABlockWithHandlersHandlesItsOwnErrors)
{
    // The inner handler rolls back to the savepoint and the loop goes on;
    // the outer handler only sees what the inner one lets through.
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n"
         "  INSERT INTO h VALUES (100, 'before');\n"
         "  FOR i IN 1..3 LOOP\n"
         "    SAVEPOINT one_row;\n"
         "    BEGIN\n"
         "      INSERT INTO h VALUES (i, 'row');\n"
         "      IF i = 2 THEN INSERT INTO h VALUES (i, 'dup'); END IF;\n"
         "    EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
         "      ROLLBACK TO one_row;\n"
         "      DBMS_OUTPUT.PUT_LINE('skipped ' || i);\n"
         "    END;\n"
         "  END LOOP;\n"
         "  INSERT INTO h VALUES (100, 'again');\n"
         "EXCEPTION WHEN OTHERS THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('outer ' || SQLCODE);\n"
         "END;",
         "skipped 2|outer -1"},
    });
    EXPECT_EQ(Rows(), "1:row|3:row|100:before");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

}  // namespace
