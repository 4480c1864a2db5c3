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
                 // Assigns its OUT and IN OUT parameters, then fails.
                 "CREATE OR REPLACE PROCEDURE sets_then_fails(p_out OUT NUMBER, p_io IN OUT NUMBER) IS\n"
                 "BEGIN\n"
                 "  p_out := 5;\n"
                 "  p_io := 6;\n"
                 "  INSERT INTO w VALUES (9);\n"
                 "  RAISE NO_DATA_FOUND;\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE computes_then_fails(p_out OUT NUMBER, p_io IN OUT NUMBER) IS\n"
                 "BEGIN\n"
                 "  p_out := 5;\n"
                 "  p_io := p_io + 10;\n"
                 "  RAISE NO_DATA_FOUND;\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE hands_on(p_out OUT NUMBER, p_io IN OUT NUMBER) IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (13);\n"
                 "  sets_then_fails(p_out, p_io);\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION out_then_fails(p_out OUT NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  p_out := 5;\n"
                 "  RAISE NO_DATA_FOUND;\n"
                 "END;",
                 // Wraps the error of the unit it calls.
                 "CREATE OR REPLACE PROCEDURE wraps(p_keep BOOLEAN) IS\n"
                 "BEGIN\n"
                 "  fails_second(1);\n"
                 "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
                 "  RAISE_APPLICATION_ERROR(-20002, 'wrapped', p_keep);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE store IS\n"
                 "  PROCEDURE put(p_n NUMBER);\n"
                 "  FUNCTION take(p_n NUMBER) RETURN NUMBER;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY store IS\n"
                 "  PROCEDURE put(p_n NUMBER) IS\n"
                 "  BEGIN\n"
                 "    INSERT INTO w VALUES (p_n);\n"
                 "    RAISE_APPLICATION_ERROR(-20001, 'refused ' || p_n);\n"
                 "  END;\n"
                 "  FUNCTION take(p_n NUMBER) RETURN NUMBER IS\n"
                 "  BEGIN\n"
                 "    INSERT INTO w VALUES (p_n);\n"
                 "    RETURN p_n / 0;\n"
                 "  END;\n"
                 "END;",
                 // Functions that do work, then fail.
                 "CREATE OR REPLACE FUNCTION ins_then_fails(p_n NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  INSERT INTO w VALUES (p_n / 0);\n"
                 "  RETURN 1;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION test_fails(p_n NUMBER) RETURN BOOLEAN IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  RAISE_APPLICATION_ERROR(-20003, 'no test');\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION no_args RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (8);\n"
                 "  RETURN 1 / 0;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION ok_fn(p_n NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  RETURN p_n + 1;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION returns_call(p_n NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n + 100);\n"
                 "  RETURN ins_then_fails(p_n);\n"
                 "END;",
                 // f calls p calls g, each after work of its own.
                 "CREATE OR REPLACE FUNCTION g_fails(p_n NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n + 2);\n"
                 "  RAISE_APPLICATION_ERROR(-20005, 'g failed');\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE p_calls_g(p_n NUMBER) IS\n"
                 "  v NUMBER;\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n + 1);\n"
                 "  v := g_fails(p_n);\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION f_calls_p(p_n NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  p_calls_g(p_n);\n"
                 "  RETURN 0;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION sets_out_fails(p_out OUT NUMBER, p_io IN OUT NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  p_out := 5;\n"
                 "  p_io := 6;\n"
                 "  INSERT INTO w VALUES (9);\n"
                 "  RAISE NO_DATA_FOUND;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION out_inserts(p_out OUT NUMBER) RETURN NUMBER IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (33);\n"
                 "  p_out := 3;\n"
                 "  RETURN 4;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION ok_test(p_n NUMBER) RETURN BOOLEAN IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  RETURN TRUE;\n"
                 "END;",
                 // TRUE below the limit; fails when it reaches it.
                 "CREATE OR REPLACE FUNCTION below(p_n NUMBER, p_limit NUMBER) RETURN BOOLEAN IS\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  IF p_n >= p_limit THEN\n"
                 "    RAISE_APPLICATION_ERROR(-20004, 'limit ' || p_n);\n"
                 "  END IF;\n"
                 "  RETURN TRUE;\n"
                 "END;",
                 // Work of its own, then a choice whose call fails on one path.
                 "CREATE OR REPLACE PROCEDURE chooses(p_n NUMBER) IS\n"
                 "  x NUMBER;\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  x := CASE WHEN p_n < 0 THEN 0\n"
                 "            ELSE ins_then_fails(p_n + 1) END;\n"
                 "  INSERT INTO w VALUES (p_n + 2);\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE nests(p_n NUMBER) IS\n"
                 "  x NUMBER;\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (p_n);\n"
                 "  x := ok_fn(ok_fn(p_n + 1));\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE tests_in_unit(p_n NUMBER) IS\n"
                 "  i NUMBER := p_n;\n"
                 "BEGIN\n"
                 "  INSERT INTO w VALUES (-p_n);\n"
                 "  IF p_n < 0 OR ok_test(p_n) THEN\n"
                 "    i := i + 1;\n"
                 "  END IF;\n"                 "  CASE\n"
                 "    WHEN p_n < 0 THEN\n"
                 "      NULL;\n"
                 "    WHEN ok_test(p_n + 100) THEN\n"
                 "      i := i + 0;\n"
                 "  END CASE;\n"
                 "  WHILE below(i, p_n + 3) LOOP\n"
                 "    i := i + 1;\n"
                 "  END LOOP;\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE raises_kept(p_keep BOOLEAN) IS\n"
                 "BEGIN\n"
                 "  RAISE_APPLICATION_ERROR(-20009, 'from unit', p_keep);\n"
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
    // Each block runs on an empty table and is rolled back after.
    struct Case {
        const char* block;
        const char* output;
        const char* rows;
    };
    template <size_t N> void ExpectCases(const Case (&cases)[N])
    {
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
    static inline Client* client_ = nullptr;
};

TEST_F(CallTransactions, AHandledErrorKeepsTheCalledUnitsEarlierWork)
{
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
    ExpectCases(cases);
}

TEST_F(CallTransactions, AHandledErrorKeepsTheCalledFunctionsEarlierWork)
{
    // The same rule for functions called in expressions: the function's
    // work before the failing statement stays, and nothing of the statement
    // after the failing call runs (neither the assignment nor later calls).
    const Case cases[] = {
        {"DECLARE\n  x NUMBER := 5;\nBEGIN\n  x := ins_then_fails(1);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught ' || x);\nEND;",
         "caught 5", "1"},
        {"BEGIN\n  IF test_fails(2) THEN\n    DBMS_OUTPUT.PUT_LINE('then');\n  END IF;\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "ORA-20003: no test", "2"},
        {"DECLARE\n  x NUMBER;\nBEGIN\n  IF 1 = 2 THEN\n    NULL;\n  ELSIF test_fails(21) THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('then');\n  END IF;\nEXCEPTION WHEN OTHERS THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;",
         "-20003", "21"},
        // RETURN f(...) in a function: both functions' work stays.
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := returns_call(3);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "3|103"},
        // p(f(...)): f fails, p does not run.
        {"BEGIN\n  middle(ins_then_fails(4));\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "4"},
        // p(f(...)): f's work stays when p fails.
        {"BEGIN\n  fails_second(ok_fn(41));\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "41|42"},
        // A call whose argument failed does not run.
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := ok_fn(ins_then_fails(52)) + 1;\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\nEXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught ' || NVL(TO_CHAR(x), 'null'));\nEND;",
         "caught null", "52"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE('value ' || ins_then_fails(7));\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "7"},
        // Without parentheses; a package's function.
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := no_args;\nEXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "8"},
        {"DECLARE\n  x NUMBER;\nBEGIN\n  INSERT INTO w VALUES (90);\n  x := store.take(9);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "9|90"},
        // f calls p calls g: every level's work stays.
        {"DECLARE\n  x NUMBER := 7;\nBEGIN\n  x := f_calls_p(10);\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM || ' ' || x);\nEND;",
         "ORA-20005: g failed 7", "10|11|12"},
        // A handler inside a unit takes a function's error.
        {"DECLARE\n  PROCEDURE local_block IS\n    x NUMBER;\n  BEGIN\n    INSERT INTO w VALUES (14);\n"
         "    x := ins_then_fails(15);\n  EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('inner');\n  END;\nBEGIN\n  local_block;\nEND;",
         "inner", "14|15"},
        // The statement fails after the functions completed: their work stays.
        {"DECLARE\n  x NUMBER := 5;\nBEGIN\n  x := ok_fn(16) / 0;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught ' || x);\nEND;",
         "caught 5", "16"},
        {"DECLARE\n  x NUMBER := 5;\nBEGIN\n  x := CASE WHEN ok_test(17) THEN ok_fn(18) END / 0;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught ' || x);\nEND;",
         "caught 5", "17|18"},
        {"BEGIN\n  IF ok_fn(19) / 0 > 1 THEN\n    NULL;\n  END IF;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "19"},
        // OUT and IN OUT parameters of a function keep their values, as does the target.
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\n  r NUMBER := 0;\nBEGIN\n  r := sets_out_fails(v, u);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u || ' ' || r);\nEND;",
         "1 2 0", "9"},
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\n  r NUMBER := 0;\nBEGIN\n"
         "  r := 10 + sets_out_fails(v, u);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u || ' ' || r);\nEND;",
         "1 2 0", "9"},
    };
    ExpectCases(cases);
}

TEST_F(CallTransactions, AFunctionCalledOnSomePathsKeepsItsWorkWhereItRan)
{
    // PL/SQL evaluates AND and OR left to right and stops once the result is
    // known (NULL AND x still needs x); a CASE evaluates its WHEN tests in
    // order and only the chosen result; COALESCE stops at the first value
    // that is not NULL. A function that runs keeps its work when the error
    // is handled; a function not reached inserts nothing.
    const Case cases[] = {
        {"DECLARE\n  v NUMBER;\nBEGIN\n  IF 1 = 2 AND test_fails(1) THEN\n    NULL;\n  END IF;\n"
         "  IF 1 = 1 OR test_fails(2) THEN\n    NULL;\n  END IF;\n"
         "  IF v > 0 AND test_fails(3) THEN\n    NULL;\n  END IF;\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "ORA-20003: no test", "3"},
        {"DECLARE\n  b BOOLEAN;\n  x NUMBER := 3;\nBEGIN\n"
         "  b := x BETWEEN 1 AND 2 OR (x > 2 AND NOT ok_test(4)) OR test_fails(5);\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;",
         "-20003", "4|5"},
        // A call in a condition's later part inside a procedure's argument.
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(CASE WHEN 1 = 1 OR test_fails(6) THEN 'short' END);\n"
         "  middle(CASE WHEN ok_test(7) AND 1 = 2 THEN 0 ELSE ins_then_fails(8) END);\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "short|caught", "7|8"},
        {"BEGIN\n  wraps(p_keep => 1 = 2 OR ok_test(9));\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;",
         "-20002", "1|9"},
        {"DECLARE\n  x NUMBER := 1;\nBEGIN\n"
         "  x := CASE WHEN x IS NULL THEN ok_fn(10)\n"
         "            WHEN ok_test(11) THEN ins_then_fails(12)\n"
         "            ELSE ok_fn(13) END;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught ' || x);\nEND;",
         "caught 1", "11|12"},
        {"DECLARE\n  x NUMBER;\nBEGIN\n"
         "  x := CASE ok_fn(20) WHEN 0 THEN ok_fn(21) WHEN 21 THEN ins_then_fails(22) END;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "20|22"},
        {"DECLARE\n  v NUMBER;\n  x NUMBER;\nBEGIN\n"
         "  x := COALESCE(v, ok_fn(30), ins_then_fails(31));\n  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  x := 2 * COALESCE(v, ins_then_fails(32), ok_fn(33));\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught ' || x);\nEND;",
         "31|caught 31", "30|32"},
        // Every path gives a value of its own type; the statement reads each.
        {"DECLARE\n  x NUMBER;\nBEGIN\n  FOR k IN 1 .. 3 LOOP\n"
         "    x := CASE k WHEN 1 THEN ok_fn(40) WHEN 2 THEN 7 ELSE 2.5 END;\n"
         "    DBMS_OUTPUT.PUT_LINE(x);\n  END LOOP;\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "41|7|2.5", "40"},
        // A function with OUT parameters on one path.
        {"DECLARE\n  x NUMBER;\n  o NUMBER;\nBEGIN\n"
         "  x := CASE WHEN 1 = 1 THEN out_inserts(o) ELSE ok_fn(34) END;\n  DBMS_OUTPUT.PUT_LINE(x || ' ' || o);\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "4 3", "33"},
        // In a unit the caller's handler arms: the unit's earlier work stays.
        {"BEGIN\n  chooses(50);\nEXCEPTION WHEN ZERO_DIVIDE THEN\n  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "50|51"},
        {"BEGIN\n  chooses(-60);\n  chooses(60);\nEXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "caught", "-60|-58|60|61"},
        // Called where no handler waits: the plain form.
        {"BEGIN\n  chooses(-90);\nEND;", "", "-90|-88"},
        {"BEGIN\n  nests(80);\nEND;", "", "80|81|82"},
    };
    ExpectCases(cases);
}

TEST_F(CallTransactions, AFunctionInALoopOrCaseConditionKeepsItsWorkEachTimeItRan)
{
    // The condition of WHILE and of EXIT WHEN is evaluated on each iteration,
    // a CASE statement's tests in order until one holds.
    const Case cases[] = {
        {"DECLARE\n  i NUMBER := 1;\nBEGIN\n  WHILE below(i, 3) LOOP\n    i := i + 1;\n  END LOOP;\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM || ' ' || i);\nEND;",
         "ORA-20004: limit 3 3", "1|2|3"},
        {"DECLARE\n  i NUMBER := 10;\nBEGIN\n  WHILE i < 20 AND below(i, 12) LOOP\n    i := i + 1;\n"
         "  END LOOP;\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || i);\nEND;",
         "-20004 12", "10|11|12"},
        {"DECLARE\n  i NUMBER := 20;\nBEGIN\n  LOOP\n    EXIT WHEN NOT below(i, 22);\n    i := i + 1;\n"
         "  END LOOP;\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || i);\nEND;",
         "-20004 22", "20|21|22"},
        {"DECLARE\n  i NUMBER := 30;\nBEGIN\n  CASE\n    WHEN i = 1 THEN\n      DBMS_OUTPUT.PUT_LINE('one');\n"
         "    WHEN test_fails(31) THEN\n      DBMS_OUTPUT.PUT_LINE('then');\n    WHEN test_fails(32) THEN\n"
         "      NULL;\n  END CASE;\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "ORA-20003: no test", "31"},
        {"DECLARE\n  i NUMBER := 40;\nBEGIN\n  CASE ok_fn(i)\n    WHEN 40 THEN\n      NULL;\n"
         "    WHEN ok_fn(42) - 2 THEN\n      DBMS_OUTPUT.PUT_LINE('second');\n"
         "    WHEN ins_then_fails(44) THEN\n      NULL;\n  END CASE;\n  CASE\n    WHEN ok_test(45) THEN\n"
         "      i := ins_then_fails(46);\n  END CASE;\nEXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE('caught');\nEND;",
         "second|caught", "40|42|45|46"},
        // The tests of a unit the caller's handler arms.
        {"BEGIN\n  tests_in_unit(70);\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "ORA-20004: limit 73", "-70|70|71|72|73|170"},
    };
    ExpectCases(cases);
}

TEST_F(CallTransactions, AFunctionWithOutParametersChangesDataWhenPlsqlCallsIt)
{
    // Only a function a query calls may not change data (ORA-14551).
    const Case cases[] = {
        {"DECLARE\n  v NUMBER;\n  r NUMBER;\nBEGIN\n  r := out_inserts(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(v || ' ' || r);\nEND;",
         "3 4", "33"},
        {"DECLARE\n  v NUMBER;\n  r NUMBER;\nBEGIN\n  r := 1 + out_inserts(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(v || ' ' || r);\nEXCEPTION WHEN OTHERS THEN\n  NULL;\nEND;",
         "3 5", "33"},
    };
    ExpectCases(cases);
}

TEST_F(CallTransactions, AFunctionsErrorNoHandlerTakesUndoesTheWholeCall)
{
    const std::string unit = std::string("\"") + kUser;
    EXPECT_EQ(client_->Run("DECLARE\n  x NUMBER;\nBEGIN\n  x := returns_call(1);\n"
                           "EXCEPTION WHEN NO_DATA_FOUND THEN\n  NULL;\nEND;"),
              "ORA-01476: divisor is equal to zero\nORA-06512: at " + unit + ".INS_THEN_FAILS\", line 4\n"
              "ORA-06512: at " + unit + ".RETURNS_CALL\", line 4\nORA-06512: at line 4");
    EXPECT_EQ(Rows(), "");
    // The handler's backtrace runs from the function's failing line.
    EXPECT_EQ(client_->Run("DECLARE\n  x NUMBER;\nBEGIN\n  x := ins_then_fails(1);\nEXCEPTION WHEN OTHERS THEN\n"
                           "  DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\nEND;"),
              "");
    EXPECT_EQ(client_->Output(), "ORA-06512: at " + unit + ".INS_THEN_FAILS\", line 4\nORA-06512: at line 4");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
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

TEST_F(CallTransactions, AFailedCallLeavesTheCallersVariablesAsTheyWere)
{
    // OUT and IN OUT parameters are copied back only when the unit completes.
    const Case cases[] = {
        // A unit that does work (the caller's handler keeps it).
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\nBEGIN\n  sets_then_fails(v, u);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u);\nEND;",
         "1 2", "9"},
        // Named notation.
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\nBEGIN\n  sets_then_fails(p_io => u, p_out => v);\n"
         "EXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u);\nEND;",
         "1 2", "9"},
        // Through a unit that hands its own parameters on.
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\nBEGIN\n  hands_on(v, u);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u);\nEND;",
         "1 2", "9|13"},
        // Inside a unit: its own handler sees its variables unchanged.
        {"DECLARE\n  PROCEDURE inner_block IS\n    v NUMBER := 1;\n    u NUMBER := 2;\n  BEGIN\n"
         "    INSERT INTO w VALUES (14);\n    BEGIN\n      sets_then_fails(v, u);\n"
         "    EXCEPTION WHEN NO_DATA_FOUND THEN\n      DBMS_OUTPUT.PUT_LINE(v || ' ' || u);\n    END;\n"
         "  END;\nBEGIN\n  inner_block;\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE('outer');\nEND;",
         "1 2", "9|14"},
        // A record's fields.
        {"DECLARE\n  TYPE pair IS RECORD (a NUMBER, b NUMBER);\n  r pair;\nBEGIN\n  r.a := 1;\n  r.b := 2;\n"
         "  sets_then_fails(r.a, p_io => r.b);\nEXCEPTION WHEN NO_DATA_FOUND THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(r.a || ' ' || r.b);\nEND;",
         "1 2", "9"},
        // A unit that only computes.
        {"DECLARE\n  v NUMBER := 1;\n  u NUMBER := 2;\nBEGIN\n  computes_then_fails(v, u);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || u);\nEND;",
         "1 2", ""},
        // A function with an OUT parameter: neither it nor the result is assigned.
        {"DECLARE\n  v NUMBER := 1;\n  r NUMBER := 0;\nBEGIN\n  r := out_then_fails(v);\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN\n  DBMS_OUTPUT.PUT_LINE(v || ' ' || r);\nEND;",
         "1 0", ""},
    };
    ExpectCases(cases);
}

TEST_F(CallTransactions, RaiseApplicationErrorKeepsTheStackOnlyWhenAsked)
{
    // keep_errors TRUE puts the new error on top of the handled one (with
    // its ORA-06512 lines); FALSE, the default, replaces the stack.
    const std::string unit = std::string("\"") + kUser;
    struct Case {
        const char* block;
        std::string error;
    };
    const Case cases[] = {
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION WHEN OTHERS THEN\n"
         "  RAISE_APPLICATION_ERROR(-20001, 'wrapped', TRUE);\nEND;",
         "ORA-20001: wrapped\nORA-06512: at line 4\nORA-01403: no data found\nORA-06512: at line 2"},
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION WHEN OTHERS THEN\n"
         "  RAISE_APPLICATION_ERROR(-20001, 'wrapped', FALSE);\nEND;",
         "ORA-20001: wrapped\nORA-06512: at line 4"},
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION WHEN OTHERS THEN\n"
         "  RAISE_APPLICATION_ERROR(-20001, 'wrapped');\nEND;",
         "ORA-20001: wrapped\nORA-06512: at line 4"},
        {"BEGIN\n  wraps(TRUE);\nEND;",
         "ORA-20002: wrapped\nORA-06512: at " + unit + ".WRAPS\", line 5\nORA-06512: at line 2\n"
         "ORA-01476: divisor is equal to zero\nORA-06512: at " + unit + ".FAILS_SECOND\", line 4\n"
         "ORA-06512: at " + unit + ".WRAPS\", line 3"},
        {"BEGIN\n  wraps(FALSE);\nEND;",
         "ORA-20002: wrapped\nORA-06512: at " + unit + ".WRAPS\", line 5\nORA-06512: at line 2"},
        // In a unit the handler calls: the handled error is still on the stack.
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION WHEN OTHERS THEN\n  raises_kept(TRUE);\nEND;",
         "ORA-20009: from unit\nORA-06512: at " + unit + ".RAISES_KEPT\", line 3\nORA-06512: at line 4\n"
         "ORA-01403: no data found\nORA-06512: at line 2"},
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION WHEN OTHERS THEN\n  raises_kept(FALSE);\nEND;",
         "ORA-20009: from unit\nORA-06512: at " + unit + ".RAISES_KEPT\", line 3\nORA-06512: at line 4"},
        // Outside a handler there is nothing to keep.
        {"BEGIN\n  raises_kept(TRUE);\nEND;",
         "ORA-20009: from unit\nORA-06512: at " + unit + ".RAISES_KEPT\", line 3\nORA-06512: at line 2"},
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION WHEN OTHERS THEN\n    NULL;\n  END;\n"
         "  raises_kept(TRUE);\nEND;",
         "ORA-20009: from unit\nORA-06512: at " + unit + ".RAISES_KEPT\", line 3\nORA-06512: at line 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(client_->Run(c.block), c.error);
    }
    // A handler further out: SQLERRM is the new error alone,
    // FORMAT_ERROR_STACK lists the kept one below it.
    for (bool keep : {true, false}) {
        EXPECT_EQ(client_->Run(std::string("BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION WHEN OTHERS THEN\n"
                                           "    RAISE_APPLICATION_ERROR(-20001, 'wrapped', ") +
                               (keep ? "TRUE" : "FALSE") +
                               ");\n  END;\nEXCEPTION WHEN OTHERS THEN\n  DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
                               "  DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_STACK);\nEND;"),
                  "");
        std::string out = client_->Output();
        SCOPED_TRACE(out);
        EXPECT_EQ(out.rfind("ORA-20001: wrapped|ORA-20001: wrapped", 0), 0u);  // lines joined by |
        EXPECT_EQ(out.find("ORA-01403: no data found") != std::string::npos, keep);
    }
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

} // namespace
