// Exceptions and transactions across calls, as Oracle's PL/SQL language
// reference documents them: an exception that leaves a called unit undoes
// only the failing SQL statement, so the unit's earlier work stays when a
// caller handles the exception (only an exception that reaches the client
// undoes the client's call); SQLCODE, SQLERRM and the backtrace name the
// failing line in the unit.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_CALL_TX";

class CallTransactions : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        for (const char* ddl : {
                 "CREATE TABLE w (n NUMBER PRIMARY KEY)",
                 "CREATE OR REPLACE PROCEDURE fails_second(p_n NUMBER) IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  INSERT INTO w VALUES (p_n / 0);\n"
                 "END;",
                 // Calls the one that fails, after work of its own.
                 "CREATE OR REPLACE PROCEDURE middle(p_n NUMBER) IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n + 100);\n"
                 "  fails_second(p_n);\n"
                 "END;",
                 // Has a handler, but not for this error.
                 "CREATE OR REPLACE PROCEDURE passes_by(p_n NUMBER) IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n + 200);\n"
                 "  fails_second(p_n);\n"
                 "EXCEPTION WHEN NO_DATA_FOUND THEN\n"
                 "  INSERT INTO w VALUES (-1);\n"
                 "END;",
                 // Logs and raises the error again.
                 "CREATE OR REPLACE PROCEDURE logs_and_reraises(p_n NUMBER) IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
                 "  INSERT INTO w VALUES (p_n + 300);\n"
                 "  RAISE;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE store IS\n"
                 "  PROCEDURE put(p_n NUMBER);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY store IS\n"
                 "  PROCEDURE put(p_n NUMBER) IS\n"
                 "  BEGIN\n"
                 "    INSERT INTO w VALUES (p_n);\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'refused ' || p_n);\n"
                 "  END;\n"
                 "END;",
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
        ASSERT_EQ(client_->Run("DELETE FROM w"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        client_->Output();
    }
    std::string Rows() { return client_->Rows("SELECT n FROM w ORDER BY n"); }
    static inline Client* client_ = nullptr;
};

TEST_F(CallTransactions, AHandledErrorKeepsTheCalledUnitsEarlierWork)
{
    struct Case {
        const char* block;
        const char* output;
        const char* rows;
    };
    const Case cases[] = {
        // The unit's first INSERT stays; its failing one is undone.
        {"BEGIN\n"
         "  fails_second(1);\n"
         "EXCEPTION WHEN OTHERS THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\n"
         "END;",
         "-1476 ORA-01476: divisor is equal to zero", "1"},
        // The caller's caller handles it: every level's work stays, and so
        // does the block's own.
        {"BEGIN\n"
         "  INSERT INTO w VALUES (7);\n"
         "  middle(2);\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught');\n"
         "END;",
         "caught", "2|7|102"},
        // A unit whose handlers do not take the error passes it on.
        {"BEGIN\n"
         "  passes_by(3);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught');\n"
         "END;",
         "caught", "3|203"},
        // A handler in the unit that logs and raises again: the log stays.
        {"BEGIN\n"
         "  logs_and_reraises(4);\n"
         "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('dup ' || SQLCODE);\n"
         "END;",
         "dup -1", "4|304"},
        // A package procedure's RAISE_APPLICATION_ERROR.
        {"BEGIN\n"
         "  store.put(5);\n"
         "EXCEPTION WHEN OTHERS THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "END;",
         "ORA-20001: refused 5", "5"},
        // An inner block handles it; the outer block goes on.
        {"BEGIN\n"
         "  BEGIN\n"
         "    fails_second(6);\n"
         "  EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "    INSERT INTO w VALUES (60);\n"
         "  END;\n"
         "  INSERT INTO w VALUES (61);\n"
         "END;",
         "", "6|60|61"},
        // A local procedure of the block.
        {"DECLARE\n"
         "  PROCEDURE twice(p_n NUMBER) IS\n"
         "  BEGIN\n"
         "    INSERT INTO w VALUES (p_n);\n"
         "    INSERT INTO w VALUES (p_n);\n"
         "  END;\n"
         "BEGIN\n"
         "  twice(8);\n"
         "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('dup');\n"
         "END;",
         "dup", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ASSERT_EQ(client_->Run("DELETE FROM w"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        EXPECT_EQ(client_->Run(c.block), "");
        EXPECT_EQ(client_->Output(), c.output);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(client_->Run("ROLLBACK"), "");
    }
}

TEST_F(CallTransactions, TheHandlerSeesTheUnitsOwnLines)
{
    // FORMAT_ERROR_BACKTRACE runs from the failing line in the unit to the
    // call in the block.
    EXPECT_EQ(client_->Run(
                  "BEGIN\n"
                  "  middle(1);\n"
                  "EXCEPTION WHEN OTHERS THEN\n"
                  "  DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\n"
                  "END;"),
              "");
    EXPECT_EQ(client_->Output(), std::string("ORA-06512: at \"") + kUser +
                                     ".FAILS_SECOND\", line 4\nORA-06512: at \"" + kUser +
                                     ".MIDDLE\", line 4\nORA-06512: at line 2");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(CallTransactions, AnErrorNoHandlerTakesUndoesTheWholeCall)
{
    // Unhandled, or handled only for other errors: the client's call is
    // undone as a whole and the stack names the unit's lines.
    for (const char* block :
         {"BEGIN\n  middle(1);\nEND;",
          "BEGIN\n  middle(1);\nEXCEPTION WHEN NO_DATA_FOUND THEN\n  NULL;\nEND;"}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(client_->Run(block),
                  std::string("ORA-01476: divisor is equal to zero\nORA-06512: at \"") + kUser +
                      ".FAILS_SECOND\", line 4\nORA-06512: at \"" + kUser +
                      ".MIDDLE\", line 4\nORA-06512: at line 2");
        EXPECT_EQ(Rows(), "");
    }
}

} // namespace
