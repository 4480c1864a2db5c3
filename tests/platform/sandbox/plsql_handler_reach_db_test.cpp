// Errors the PL/SQL engine raises outside a plain statement reach the
// handlers of the innermost enclosing block that takes them, as Oracle's
// PL/SQL language reference documents: an exception raised in a block's
// declarations goes to the enclosing block's handlers (not the block's
// own); a CASE's selector and WHEN tests, a FOR loop's bounds, a cursor FOR
// loop's query and the conditions of IF, ELSIF, WHILE and EXIT WHEN raise
// their errors for the block's handlers too, and a CASE statement that
// takes no branch and has no ELSE raises CASE_NOT_FOUND (ORA-06592).
// Statements that only compute keep Oracle's semantics when they share a
// guard: variables keep the values assigned before the failing statement.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// The array has to sit at namespace scope: its address is passed as a template argument below, and
// that needs static storage, so neither a string literal nor a local array could take its place.
constexpr char kUser[] = "VZ_PLSQL_REACH";

// The expected outputs depend on T holding exactly three rows: n 1, 2 and 3 with v 10, 20 and 30,
// and s 'one' and 'two' for the first two. Changing a row changes results in several tests, for
// instance the sum of 160 and the row numbers that first_above returns.
class HandlerReach : public plsqltest::SampleTableSuite<kUser> {
protected:
    // Some blocks leave updates of T uncommitted, such as v = 11 on row 1, and the next test
    // counts on the original values. The rollback takes back only uncommitted work, so a block
    // that commits has to restore T itself. It runs after a failed ASSERT in the test body as
    // well.
    void TearDown() override { EXPECT_EQ(client_->Run("ROLLBACK"), ""); }
};

// A block's handlers cover its statements between BEGIN and EXCEPTION. An initial value is
// computed before that, so its error skips the block's own handlers even when one of them names
// the exception. Each case therefore puts a matching handler in the failing block that prints
// 'own', which must not appear in the output.
TEST_F(HandlerReach, ErrorsInDeclarationsGoToTheEnclosingBlock)
{
    // Each pair is a block and its printed lines joined by '|'. In the first, v of row 1 goes from
    // 10 to 11 before the declaration fails, and the outer handler still reads 11, so the update
    // was not undone. SQLCODE must stay -1476 there although the handler's own query loop is
    // running. In the second, 'abc' does not fit VARCHAR2(2). The middle block handles that and
    // ends normally, so 'after' is printed and the outermost handler stays idle.
    Expect({
        // The block's own handler does not take it; the work before stays.
        {"BEGIN\n"
         "  UPDATE t SET v = v + 1 WHERE n = 1;\n"
         "  DECLARE\n"
         "    x NUMBER := 1 / 0;\n"
         "  BEGIN\n"
         "    DBMS_OUTPUT.PUT_LINE('body');\n"
         "  EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('own');\n"
         "  END;\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  FOR r IN (SELECT v FROM t WHERE n = 1) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('outer ' || SQLCODE || ' v=' || r.v);\n"
         "  END LOOP;\n"
         "END;",
         "outer -1476 v=11"},
        // A too long initial value, two blocks in: the middle one takes it.
        {"BEGIN\n"
         "  BEGIN\n"
         "    DECLARE\n"
         "      s VARCHAR2(2) := 'abc';\n"
         "    BEGIN\n"
         "      NULL;\n"
         "    EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('own');\n"
         "    END;\n"
         "  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('middle ' || SQLCODE);\n"
         "  END;\n"
         "  DBMS_OUTPUT.PUT_LINE('after');\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('outer');\n"
         "END;",
         "middle -6502|after"},
    });
}

// The same error is tried with branches that print or run SQL and with branches that only assign
// variables, since both kinds have to reach the handler. The handlers that print 'wrong' turn an
// unexpected error into a readable mismatch.
TEST_F(HandlerReach, CaseSelectorsTestsAndCaseNotFound)
{
    // With v = 0 the selector 1 / v fails before a branch is chosen, so x is still NULL and NVL
    // prints -1. In the searched CASE, v > 0 is false and 10 / v then raises, so the third test,
    // which would hold, is never reached. With v = 3 the second test holds (10 / 3 > 1), the
    // nested CASE prints 'three', and the UPDATE's count of 1 must still be readable in
    // SQL%ROWCOUNT after END CASE.
    Expect({
        // The selector, evaluated once; a branch doing SQL and one only computing.
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  CASE 1 / v\n"
         "    WHEN 1 THEN DBMS_OUTPUT.PUT_LINE('one');\n"
         "    ELSE DBMS_OUTPUT.PUT_LINE('other');\n"
         "  END CASE;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('selector ' || SQLCODE);\n"
         "END;",
         "selector -1476"},
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  CASE 1 / v WHEN 1 THEN x := 1; ELSE x := 2; END CASE;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('computed ' || SQLCODE || ' ' || NVL(x, -1));\n"
         "END;",
         "computed -1476 -1"},
        // Searched CASE: the tests run in order until one holds.
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  CASE\n"
         "    WHEN v > 0 THEN DBMS_OUTPUT.PUT_LINE('positive');\n"
         "    WHEN 10 / v > 1 THEN DBMS_OUTPUT.PUT_LINE('big');\n"
         "    WHEN v = 0 THEN DBMS_OUTPUT.PUT_LINE('zero');\n"
         "  END CASE;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('test ' || SQLCODE);\n"
         "END;",
         "test -1476"},
        {"DECLARE\n"
         "  v NUMBER := 3;\n"
         "BEGIN\n"
         "  CASE\n"
         "    WHEN v > 5 THEN DBMS_OUTPUT.PUT_LINE('big');\n"
         "    WHEN 10 / v > 1 THEN\n"
         "      CASE v WHEN 3 THEN DBMS_OUTPUT.PUT_LINE('three'); ELSE DBMS_OUTPUT.PUT_LINE('else'); END CASE;\n"
         "      UPDATE t SET s = s WHERE n = 3;\n"
         "  END CASE;\n"
         "  DBMS_OUTPUT.PUT_LINE('rows ' || SQL%ROWCOUNT);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "three|rows 1"},
        // No branch and no ELSE: CASE_NOT_FOUND, by name and as OTHERS.
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  CASE v WHEN 1 THEN DBMS_OUTPUT.PUT_LINE('one'); END CASE;\n"
         "EXCEPTION WHEN CASE_NOT_FOUND THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\n"
         "END;",
         "-6592 ORA-06592: CASE not found while executing CASE statement"},
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  CASE WHEN v = 1 THEN x := 1; END CASE;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
         "END;",
         "-6592"},
    });
}

// The first block commits inside its query loop, so the cursor must go on fetching after each
// COMMIT. It then subtracts the 1 it added and commits again, because TearDown could not undo it;
// without that step the later sum would be 163, not 160. The fetch case leaves its extra 100 on
// row 1 uncommitted, so the blocks after it read only n and s, not v.
TEST_F(HandlerReach, LoopBoundsQueriesAndConditions)
{
    // In the nested loops, EXIT rows leaves both query loops at r.n = 2, and the next i must open
    // them again from row 1, which gives 1:1:1 and 2:1:1. REVERSE 1 .. 6 / 2 counts 3, 2 and
    // stops. The WHILE test is 4 / 2, then 4 / 1, then 4 / 0, so 2 and 1 are printed and the
    // handler sees v = 0. The EXIT WHEN test is 1 / 1 > 5, which is false, and then 1 / 0.
    Expect({
        // A loop over rows that commits as it goes.
        {"BEGIN\n"
         "  FOR r IN (SELECT n FROM t ORDER BY n) LOOP\n"
         "    UPDATE t SET v = v + 1 WHERE n = r.n;\n"
         "    COMMIT;\n"
         "    DBMS_OUTPUT.PUT_LINE(r.n);\n"
         "  END LOOP;\n"
         "  UPDATE t SET v = v - 1;\n"
         "  COMMIT;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "1|2|3"},
        // FOR bounds, labelled loops still named by EXIT.
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  <<outer>>\n"
         "  FOR i IN 1 .. 10 / v LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(i);\n"
         "    EXIT outer;\n"
         "  END LOOP outer;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('bounds ' || SQLCODE);\n"
         "END;",
         "bounds -1476"},
        {"DECLARE\n"
         "  v NUMBER := 2;\n"
         "BEGIN\n"
         "  <<outer>>\n"
         "  FOR i IN REVERSE 1 .. 6 / v LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(i);\n"
         "    EXIT outer WHEN i = 2;\n"
         "  END LOOP outer;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "3|2"},
        // A NULL bound is VALUE_ERROR, in a loop doing SQL and in one only computing.
        {"DECLARE\n"
         "  n NUMBER;\n"
         "  x NUMBER := 0;\n"
         "BEGIN\n"
         "  BEGIN\n"
         "    FOR i IN 1 .. n LOOP\n"
         "      DBMS_OUTPUT.PUT_LINE(i);\n"
         "    END LOOP;\n"
         "  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('null bound ' || SQLCODE);\n"
         "  END;\n"
         "  FOR i IN n .. 3 LOOP\n"
         "    x := x + i;\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('computed ' || SQLCODE);\n"
         "END;",
         "null bound -6502|computed -6502"},
        // A query loop whose fetch fails; the work before it stays.
        {"BEGIN\n"
         "  UPDATE t SET v = v + 100 WHERE n = 1;\n"
         "  FOR r IN (SELECT n, 10 / (n - n) q FROM t) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.q);\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  FOR r IN (SELECT SUM(v) s FROM t) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('fetch ' || SQLCODE || ' sum=' || r.s);\n"
         "  END LOOP;\n"
         "END;",
         "fetch -1476 sum=160"},
        // Left early and entered again; labelled; nested.
        {"BEGIN\n"
         "  FOR i IN 1 .. 2 LOOP\n"
         "    <<rows>>\n"
         "    FOR r IN (SELECT n FROM t ORDER BY n) LOOP\n"
         "      FOR s IN (SELECT n FROM t WHERE n <= r.n ORDER BY n) LOOP\n"
         "        EXIT rows WHEN r.n = 2;\n"
         "        DBMS_OUTPUT.PUT_LINE(i || ':' || r.n || ':' || s.n);\n"
         "      END LOOP;\n"
         "    END LOOP rows;\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "1:1:1|2:1:1"},
        // Two loops over rows with one record name, with and without handlers.
        {"BEGIN\n"
         "  FOR r IN (SELECT n FROM t WHERE n = 1) LOOP DBMS_OUTPUT.PUT_LINE(r.n); END LOOP;\n"
         "  FOR r IN (SELECT s FROM t WHERE n = 2) LOOP DBMS_OUTPUT.PUT_LINE(r.s); END LOOP;\n"
         "END;",
         "1|two"},
        {"BEGIN\n"
         "  FOR r IN (SELECT n FROM t WHERE n = 1) LOOP DBMS_OUTPUT.PUT_LINE(r.n); END LOOP;\n"
         "  FOR i IN 1 .. 2 LOOP\n"
         "    FOR r IN (SELECT s FROM t WHERE n = i) LOOP DBMS_OUTPUT.PUT_LINE(r.s); END LOOP;\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "1|one|two"},
        // Conditions that call nothing.
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  IF 1 / v > 0 THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('then');\n"
         "  END IF;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('if ' || SQLCODE);\n"
         "END;",
         "if -1476"},
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  IF v > 0 THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('then');\n"
         "  ELSIF 1 / v > 0 THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('elsif');\n"
         "  END IF;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('elsif ' || SQLCODE);\n"
         "END;",
         "elsif -1476"},
        {"DECLARE\n"
         "  v NUMBER := 2;\n"
         "BEGIN\n"
         "  WHILE 4 / v > 1 LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(v);\n"
         "    v := v - 1;\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('while ' || SQLCODE || ' v=' || v);\n"
         "END;",
         "2|1|while -1476 v=0"},
        {"DECLARE\n"
         "  v NUMBER := 2;\n"
         "BEGIN\n"
         "  LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(v);\n"
         "    v := v - 1;\n"
         "    EXIT WHEN 1 / v > 5;\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('exit ' || SQLCODE);\n"
         "END;",
         "2|1|exit -1476"},
    });
}

// RETURN leaves the cursor loop before its last row, and the next call has to start again at the
// first one. The function's WHEN OTHERS turns any error into -1, which is no row's n, so a cursor
// that cannot be opened again shows up as a wrong number instead of an error.
TEST_F(HandlerReach, AFunctionLeavingItsCursorLoopEarlyRunsAgain)
{
    // It is a stored function because a query calls it below, and SQL cannot call a function
    // declared inside a block. The comparison is strict: a row whose v equals p does not count.
    // The CREATE commits, which is harmless here because the previous test's TearDown has left
    // nothing pending.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION first_above(p NUMBER) RETURN NUMBER IS\n"
                           "  CURSOR c IS SELECT n, v FROM t ORDER BY n;\n"
                           "BEGIN\n"
                           "  FOR r IN c LOOP\n"
                           "    IF r.v > p THEN\n"
                           "      RETURN r.n;\n"
                           "    END IF;\n"
                           "  END LOOP;\n"
                           "  RETURN NULL;\n"
                           "EXCEPTION WHEN OTHERS THEN\n"
                           "  RETURN -1;\n"
                           "END;"),
              "");
    // Three calls in one expression stop at different rows: 5 is below v = 10 of row 1, 15 is
    // below 20 of row 2 and 25 is below 30 of row 3.
    Expect({{"BEGIN DBMS_OUTPUT.PUT_LINE(first_above(5) || ' ' || first_above(15) || ' ' || first_above(25)); END;",
             "1 2 3"}});
    // Called from SQL, once for each row, with p = 10, 20 and 30. The strict comparison passes
    // over the row whose v equals p, so the answers are rows 2 and 3 and then none. That last call
    // runs the loop to its end and must give NULL, not the handler's -1.
    EXPECT_EQ(client_->Rows("SELECT first_above(n * 10) FROM t ORDER BY n"), "2|3|<null>");
}

// The handler must find each variable as the last completed assignment left it. The failing
// statement assigns nothing, and what follows it does not run. This has to hold for straight runs
// of assignments, for loops and for package variables alike.
TEST_F(HandlerReach, StatementsThatOnlyComputeShareAGuard)
{
    // The package has to exist before the block that names reach_state.v can compile. Its variable
    // starts at 0, so the 5 read later can only come from the assignment before the error.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE reach_state IS v NUMBER := 0; END;"), "");
    // In the first block y becomes 1 / 1 - 1 = 0 and x becomes 2, then 1 / y fails, leaving "2 0".
    // In the loop x is 1+2+3+4+5 = 15 when i = 5 divides by zero, and y keeps 10 / (5 - 4) = 10.
    // For the labels, x is 6, then 7; each of three outer passes adds 10 once before CONTINUE,
    // giving 37, and the last step makes 137. 'abcd' does not fit VARCHAR2(3), so s stays 'ab'.
    Expect({
        // Values assigned before the failing statement stay.
        {"DECLARE\n"
         "  x NUMBER := 0;\n"
         "  y NUMBER := 0;\n"
         "BEGIN\n"
         "  x := 1;\n"
         "  y := 1 / x - 1;\n"
         "  x := 2;\n"
         "  y := 1 / y;\n"
         "  x := 3;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE(x || ' ' || y);\n"
         "END;",
         "2 0"},
        {"DECLARE\n"
         "  x NUMBER := 0;\n"
         "  y NUMBER;\n"
         "BEGIN\n"
         "  FOR i IN 1 .. 10 LOOP\n"
         "    x := x + i;\n"
         "    IF x > 100 THEN x := 0; END IF;\n"
         "    y := 10 / (5 - i);\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE(x || ' ' || y);\n"
         "END;",
         "15 10"},
        // Labels keep naming their own block and loop.
        {"DECLARE\n"
         "  x NUMBER := 0;\n"
         "BEGIN\n"
         "  <<inner>>\n"
         "  DECLARE\n"
         "    y NUMBER := 5;\n"
         "  BEGIN\n"
         "    y := y + 1;\n"
         "    x := y;\n"
         "  END inner;\n"
         "  x := x + 1;\n"
         "  <<outer>>\n"
         "  FOR i IN 1 .. 3 LOOP\n"
         "    FOR j IN 1 .. 3 LOOP\n"
         "      CONTINUE outer WHEN j = 2;\n"
         "      x := x + 10;\n"
         "    END LOOP;\n"
         "  END LOOP outer;\n"
         "  x := x + 100;\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "137"},
        // Package state is session state, not a local variable: it stays too.
        {"DECLARE\n"
         "  x NUMBER := 0;\n"
         "BEGIN\n"
         "  reach_state.v := 5;\n"
         "  x := 1 / x;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE(reach_state.v);\n"
         "END;",
         "5"},
        // A handled error inside such a run: SQLCODE and the backtrace's line.
        {"DECLARE\n"
         "  x NUMBER := 0;\n"
         "  s VARCHAR2(3);\n"
         "BEGIN\n"
         "  x := 1;\n"
         "  s := 'ab';\n"
         "  s := s || 'cd';\n"
         "  x := 2;\n"
         "EXCEPTION WHEN VALUE_ERROR THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || x || ' ' || s);\n"
         "  DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\n"
         "END;",
         "-6502 1 ab|ORA-06512: at line 7"},
    });
}

// Each block has a handler, but none that takes the error, so the error goes on to the client.
// Having passed through a block with handlers must not change the line it reports.
TEST_F(HandlerReach, UnhandledErrorsNameTheirOwnLine)
{
    struct Case {
        const char* block;
        // The whole text is compared, the message and its single ORA-06512 line, so an extra stack
        // line fails the case as well.
        const char* error;
    };
    const Case cases[] = {
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  CASE 1 / v WHEN 1 THEN DBMS_OUTPUT.PUT_LINE('one'); END CASE;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 4"},
        {"DECLARE\n"
         "  v NUMBER := 0;\n"
         "BEGIN\n"
         "  CASE v\n"
         "    WHEN 1 THEN DBMS_OUTPUT.PUT_LINE('one');\n"
         "  END CASE;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-06592: CASE not found while executing CASE statement\nORA-06512: at line 4"},
        {"DECLARE\n"
         "  x NUMBER := 1;\n"
         "BEGIN\n"
         "  x := x + 1;\n"
         "  x := x * 2;\n"
         "  x := x / (x - 4);\n"
         "  x := 0;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 6"},
        {"BEGIN\n"
         "  DECLARE\n"
         "    x NUMBER := 1 / 0;\n"
         "  BEGIN\n"
         "    NULL;\n"
         "  EXCEPTION WHEN ZERO_DIVIDE THEN NULL;\n"
         "  END;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 3"},
        {"BEGIN\n"
         "  FOR r IN (SELECT 1 / (n - n) q FROM t) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.q);\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 2"},
        {"DECLARE\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  FOR i IN 1 .. n LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(i);\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN NULL;\n"
         "END;",
         "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 4"},
    };
    for (const Case& c : cases) {
        // A mismatch prints the block, as the error text alone would not tell which case failed,
        // and the remaining cases still run.
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
        // Discards anything the block printed, so that a case which wrongly gets past its error
        // cannot leave lines for a later reader of the output.
        client_->Output();
    }
}

}  // namespace
