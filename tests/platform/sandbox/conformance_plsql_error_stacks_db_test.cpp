// Everyday PL/SQL that fails at run time, and the error stack a caller of the
// client layer gets: the error first, then ORA-06512 lines from the innermost
// frame outward (`at "VZ_STK.P", line N` for a stored unit, `at line N` for
// the anonymous block), ORA-04088 after a trigger's lines. Texts are Oracle's
// documented messages; where Oracle's exact line is not documented, the case
// says so.
#include <gtest/gtest.h>

#include <string>

#include "plsql_client.h"

namespace {

// A statement, the whole error text it ends with ("" for success) and the
// DBMS_OUTPUT lines it prints, "|"-joined.
struct RunCase {
    const char* sql;
    // Compared for equality and not as a prefix, so a missing frame, an extra one or a trailing
    // newline fails the case.
    const char* error;
    // "|" separates DBMS_OUTPUT lines, while a line that itself holds a newline keeps it, as the
    // backtrace cases show. Lines printed before an error count too, so a case can expect both an
    // error and output.
    const char* output;
};

// The tests share one session, one schema and the units they create in it. stk_p2 and stk_p3 come
// from NestedCallsListEveryFrame and are called again by the backtrace, re-raise and trigger
// tests, so those fail when run alone through a filter or in another order.
class PlsqlErrorStacks : public testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. A failed ASSERT returns from
    // this function only, leaving the remaining statements unexecuted.
    static void SetUpTestSuite()
    {
        // The expected texts spell this name out, in frames such as "VZ_STK.STK_P3" and in
        // constraint names such as VZ_STK.T_PK. Changing it means changing them all.
        client_ = new plsqltest::Client("VZ_STK");
        ASSERT_TRUE(client_->ok());
        // The rows are chosen for the cases. Two rows in t make a SELECT INTO without WHERE return
        // too many, while n = -1 finds none. The row (10, 1) in c keeps t's row 1 from being
        // deleted, and q NUMBER(3) refuses 1000. The COMMIT is needed because Check rolls back
        // after each case, which would otherwise remove the rows after the first one.
        for (const char* sql : {
                 "CREATE TABLE t (n NUMBER CONSTRAINT t_pk PRIMARY KEY, s VARCHAR2(10) NOT NULL, q NUMBER(3))",
                 "CREATE TABLE c (id NUMBER, n NUMBER CONSTRAINT c_t_fk REFERENCES t)",
                 "INSERT INTO t VALUES (1, 'one', 1)",
                 "INSERT INTO t VALUES (2, 'two', 2)",
                 "INSERT INTO c VALUES (10, 1)",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    // Runs once after the last test. Deleting is harmless if the client was never made, since the
    // pointer then is still null.
    static void TearDownTestSuite()
    {
        delete client_;
        // Leaves no dangling pointer in the static member, which outlives the suite.
        client_ = nullptr;
    }
    // Runs DDL that must succeed, in the order given, so a unit has to come after those it calls.
    // The ASSERT stops at the first failure but returns from this helper only: the calling test
    // goes on to its Check, whose failures may then just follow from the missing unit. What is
    // created stays for later tests, as Oracle's DDL commits and the ROLLBACK in Check does not
    // undo it.
    static void Create(const std::vector<const char*>& ddl)
    {
        for (const char* sql : ddl)
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    // Runs each case on the shared client and compares the error text, then the output. It uses
    // EXPECT and not ASSERT, so one wrong case does not keep the following ones from running.
    static void Check(const std::vector<RunCase>& cases)
    {
        for (const RunCase& c : cases) {
            // The checks below sit on the same source lines for every case, so a failure could not
            // be told apart without the statement's text in its message.
            SCOPED_TRACE(c.sql);
            // Reads and drops whatever earlier statements printed, such as those of Create, so
            // that the output compared below belongs to this case alone.
            client_->Output();
            // Must come before the output is read, since this is the call that produces it.
            EXPECT_EQ(client_->Run(c.sql), c.error);
            // Checked after failures as well: a block that dies with ORA-01476 must still deliver
            // the 'p2' it printed before the division.
            EXPECT_EQ(client_->Output(), c.output);
            // Ends any transaction the case left open, so the next one starts from the committed
            // rows again. The result is ignored because the ROLLBACK is cleanup and not part of
            // the case.
            client_->Run("ROLLBACK");
        }
    }
    // Static because GoogleTest builds a new fixture object for each test, while the session and
    // its schema have to last for the whole suite.
    static plsqltest::Client* client_;
};
// A static member that is not inline needs this definition outside the class. It stays null until
// SetUpTestSuite runs.
plsqltest::Client* PlsqlErrorStacks::client_ = nullptr;

// The predefined exceptions, unhandled in a block: the error and the line of
// the statement that raised it.
TEST_F(PlsqlErrorStacks, PredefinedErrorsAtTheFailingLine)
{
    Check({
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT n INTO v FROM t WHERE n = -1;\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 4", ""},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT n INTO v FROM t;\nEND;",
         "ORA-01422: exact fetch returns more than requested number of rows\nORA-06512: at line 4", ""},
        {"DECLARE\n  v NUMBER := 0;\nBEGIN\n  v := 10 / v;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 4", ""},
        {"DECLARE\n  v VARCHAR2(3);\nBEGIN\n  v := 'abcd';\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4", ""},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := 'abc';\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\nORA-06512: at line 4",
         ""},
        {"DECLARE\n  v NUMBER(3);\nBEGIN\n  v := 1000;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: number precision too large\nORA-06512: at line 4", ""},
        // The same conversion inside a SQL statement is SQL's error.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT TO_NUMBER('x1') INTO v FROM dual;\nEND;",
         "ORA-01722: invalid number\nORA-06512: at line 4", ""},
        {"DECLARE\n  g CHAR(1) := 'X';\nBEGIN\n  CASE g\n    WHEN 'A' THEN NULL;\n  END CASE;\nEND;",
         "ORA-06592: CASE not found while executing CASE statement\nORA-06512: at line 4", ""},
        {"DECLARE\n  TYPE nt IS TABLE OF NUMBER;\n  l nt;\nBEGIN\n  l(1) := 5;\nEND;",
         "ORA-06531: Reference to uninitialized collection\nORA-06512: at line 5", ""},
        {"DECLARE\n  TYPE va IS VARRAY(2) OF NUMBER;\n  l va := va(1, 2);\nBEGIN\n  l.EXTEND;\nEND;",
         "ORA-06532: Subscript outside of limit\nORA-06512: at line 5", ""},
        {"DECLARE\n  TYPE nt IS TABLE OF NUMBER;\n  l nt := nt(1);\nBEGIN\n  l(2) := 5;\nEND;",
         "ORA-06533: Subscript beyond count\nORA-06512: at line 5", ""},
        {"DECLARE\n  TYPE aa IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n  l aa;\n  v NUMBER;\nBEGIN\n  v := l(7);\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 6", ""},
        {"DECLARE\n  e_late EXCEPTION;\nBEGIN\n  RAISE e_late;\nEND;",
         "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 4", ""},
        {"DECLARE\n  e EXCEPTION;\n  PRAGMA EXCEPTION_INIT(e, -1476);\nBEGIN\n  RAISE e;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 5", ""},
        {"BEGIN\n  RAISE VALUE_ERROR;\nEND;", "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 2", ""},
        {"BEGIN\n  RAISE_APPLICATION_ERROR(-20100, 'Salary too high');\nEND;",
         "ORA-20100: Salary too high\nORA-06512: at line 2", ""},
        {"BEGIN\n  RAISE_APPLICATION_ERROR(-1, 'x');\nEND;",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range\nORA-06512: at line 2",
         ""},
        // The 1000th time round a loop.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  FOR i IN 1 .. 2000 LOOP\n    v := 1 / (1000 - i);\n  END LOOP;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 5", ""},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  EXECUTE IMMEDIATE 'SELECT 1 / 0 FROM dual' INTO v;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 4", ""},
    });
}

// Cursor and collection errors a handler sees by SQLCODE and SQLERRM.
TEST_F(PlsqlErrorStacks, HandlersSeeTheErrorsCodeAndText)
{
    Check({
        {"DECLARE\n  CURSOR c IS SELECT n FROM t;\nBEGIN\n  OPEN c;\n  OPEN c;\n"
         "EXCEPTION\n  WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "-6511 ORA-06511: PL/SQL: cursor already open"},
        {"DECLARE\n  CURSOR c IS SELECT n FROM t;\n  v NUMBER;\nBEGIN\n  FETCH c INTO v;\n"
         "EXCEPTION\n  WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "-1001 ORA-01001: invalid cursor"},
        {"BEGIN\n  RAISE NO_DATA_FOUND;\nEXCEPTION\n  WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "100 ORA-01403: no data found"},
        {"DECLARE\n  e EXCEPTION;\nBEGIN\n  RAISE e;\n"
         "EXCEPTION\n  WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "1 User-Defined Exception"},
        {"BEGIN\n  RAISE_APPLICATION_ERROR(-20001, 'bad value');\n"
         "EXCEPTION\n  WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "-20001 ORA-20001: bad value"},
        {"DECLARE\n  e_bad EXCEPTION;\n  PRAGMA EXCEPTION_INIT(e_bad, -20002);\nBEGIN\n"
         "  RAISE_APPLICATION_ERROR(-20002, 'caught by name');\n"
         "EXCEPTION\n  WHEN e_bad THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "", "ORA-20002: caught by name"},
        {"BEGIN\n  INSERT INTO t VALUES (1, 'dup', 1);\n"
         "EXCEPTION\n  WHEN DUP_VAL_ON_INDEX THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "", "-1 ORA-00001: unique constraint (VZ_STK.T_PK) violated"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\n  DBMS_OUTPUT.PUT_LINE(SQLERRM(-1476));\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLERRM(-6502));\nEND;",
         "",
         "0 ORA-0000: normal, successful completion|ORA-01476: divisor is equal to zero|"
         "ORA-06502: PL/SQL: numeric or value error"},
        // A handler's own error is not handled by its siblings.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := 1 / 0;\nEXCEPTION\n  WHEN ZERO_DIVIDE THEN\n"
         "    SELECT n INTO v FROM t WHERE n = -5;\n  WHEN NO_DATA_FOUND THEN\n    DBMS_OUTPUT.PUT_LINE('sibling');\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 7", ""},
        // The error of a nested block that its handlers do not name goes out
        // to the enclosing block's.
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION\n    WHEN TOO_MANY_ROWS THEN NULL;\n  END;\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 3", ""},
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION\n    WHEN TOO_MANY_ROWS THEN NULL;\n  END;\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\nEXCEPTION\n  WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('outer');\nEND;",
         "", "outer"},
    });
}

// A declaration whose initial value fails raises in the enclosing block:
// the handlers of its own block do not see it.
TEST_F(PlsqlErrorStacks, DeclarationErrorsRaiseInTheEnclosingBlock)
{
    Check({
        {"DECLARE\n  v VARCHAR2(2) := 'abc';\nBEGIN\n  NULL;\nEXCEPTION\n  WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('own');\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 2", ""},
        {"BEGIN\n  DECLARE\n    v VARCHAR2(2) := 'abc';\n  BEGIN\n    NULL;\n  EXCEPTION\n"
         "    WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('inner');\n  END;\nEXCEPTION\n"
         "  WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('outer ' || SQLERRM);\nEND;",
         "", "outer ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE\n  n NUMBER := 0;\n  r NUMBER := 1 / n;\nBEGIN\n  NULL;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 3", ""},
    });
}

// Errors raised in nested calls of stored units list every frame, the
// innermost first.
TEST_F(PlsqlErrorStacks, NestedCallsListEveryFrame)
{
    Create({
        "CREATE OR REPLACE PROCEDURE stk_p3(n NUMBER) IS\n"
        "  v NUMBER;\n"
        "BEGIN\n"
        "  v := 100 / n;\n"
        "END;",
        "CREATE OR REPLACE PROCEDURE stk_p2 IS\n"
        "BEGIN\n"
        "  DBMS_OUTPUT.PUT_LINE('p2');\n"
        "  stk_p3(0);\n"
        "END;",
        "CREATE OR REPLACE FUNCTION stk_f1 RETURN NUMBER IS\n"
        "BEGIN\n"
        "  stk_p2;\n"
        "  RETURN 1;\n"
        "END;",
        "CREATE OR REPLACE PACKAGE stk_pkg IS\n"
        "  e_limit EXCEPTION;\n"
        "  PROCEDURE check_sal(p_sal NUMBER);\n"
        "  FUNCTION bonus(p_sal NUMBER) RETURN NUMBER;\n"
        "  PROCEDURE over_limit;\n"
        "END;",
        "CREATE OR REPLACE PACKAGE BODY stk_pkg IS\n"
        "  PROCEDURE check_sal(p_sal NUMBER) IS\n"
        "  BEGIN\n"
        "    IF p_sal > 5000 THEN\n"
        "      RAISE_APPLICATION_ERROR(-20001, 'Salary ' || p_sal || ' too high');\n"
        "    END IF;\n"
        "  END;\n"
        "  FUNCTION bonus(p_sal NUMBER) RETURN NUMBER IS\n"
        "  BEGIN\n"
        "    check_sal(p_sal);\n"
        "    RETURN p_sal * 0.1;\n"
        "  END;\n"
        "  PROCEDURE over_limit IS\n"
        "  BEGIN\n"
        "    RAISE e_limit;\n"
        "  END;\n"
        "END;",
        "CREATE OR REPLACE FUNCTION stk_name(p NUMBER) RETURN VARCHAR2 IS\n"
        "  v VARCHAR2(10);\n"
        "BEGIN\n"
        "  SELECT s INTO v FROM t WHERE n = p;\n"
        "  RETURN v;\n"
        "END;",
        "CREATE OR REPLACE FUNCTION stk_div(p NUMBER) RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN 1 / p;\n"
        "END;",
    });
    Check({
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := stk_f1;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_P3\", line 4\n"
         "ORA-06512: at \"VZ_STK.STK_P2\", line 4\nORA-06512: at \"VZ_STK.STK_F1\", line 3\nORA-06512: at line 4",
         "p2"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(stk_pkg.bonus(6000));\nEND;",
         "ORA-20001: Salary 6000 too high\nORA-06512: at \"VZ_STK.STK_PKG\", line 5\n"
         "ORA-06512: at \"VZ_STK.STK_PKG\", line 10\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_pkg.over_limit;\nEND;",
         "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at \"VZ_STK.STK_PKG\", line 15\n"
         "ORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_pkg.over_limit;\nEXCEPTION\n  WHEN stk_pkg.e_limit THEN DBMS_OUTPUT.PUT_LINE('limit');\nEND;", "",
         "limit"},
        // A function called from SQL: its own lines, then the block's.
        {"SELECT stk_pkg.bonus(6000) FROM dual",
         "ORA-20001: Salary 6000 too high\nORA-06512: at \"VZ_STK.STK_PKG\", line 5\n"
         "ORA-06512: at \"VZ_STK.STK_PKG\", line 10",
         ""},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT stk_div(0) INTO v FROM dual;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_DIV\", line 3\nORA-06512: at line 4", ""},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(stk_name(99));\nEND;",
         "ORA-01403: no data found\nORA-06512: at \"VZ_STK.STK_NAME\", line 4\nORA-06512: at line 2", ""},
        // A local procedure of a block: each frame is a line of the block.
        {"DECLARE\n  PROCEDURE fail IS\n  BEGIN\n    RAISE_APPLICATION_ERROR(-20005, 'local');\n  END;\n"
         "BEGIN\n  fail;\nEND;",
         "ORA-20005: local\nORA-06512: at line 4\nORA-06512: at line 7", ""},
        // A block run by EXECUTE IMMEDIATE counts its own lines.
        {"BEGIN\n  EXECUTE IMMEDIATE 'BEGIN RAISE_APPLICATION_ERROR(-20006, ''dynamic''); END;';\nEND;",
         "ORA-20006: dynamic\nORA-06512: at line 1\nORA-06512: at line 2", ""},
    });
    // NO_DATA_FOUND ends a function called from a query with no value.
    EXPECT_EQ(client_->Rows("SELECT NVL(stk_name(99), 'none') FROM dual"), "none");
}

// DBMS_UTILITY in a handler: the backtrace from the failing line out to
// the handler's block, and the error's own text.
TEST_F(PlsqlErrorStacks, BacktraceAndErrorStackInAHandler)
{
    // Both functions end their text with a newline, which RTRIM with CHR(10) takes off so that the
    // output compares exactly. The whole backtrace is printed by one PUT_LINE, so its frames are
    // separated by "\n" and only the error stack after it by "|". The units called are those
    // created by NestedCallsListEveryFrame. The backtrace holds only the ORA-06512 frames; the
    // error itself comes from FORMAT_ERROR_STACK.
    Check({
        {"BEGIN\n  stk_p2;\nEXCEPTION\n  WHEN OTHERS THEN\n"
         "    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\n"
         "    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_STACK, CHR(10)));\nEND;",
         "",
         "p2|ORA-06512: at \"VZ_STK.STK_P3\", line 4\nORA-06512: at \"VZ_STK.STK_P2\", line 4\n"
         "ORA-06512: at line 2|ORA-01476: divisor is equal to zero"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT n INTO v FROM t WHERE n = 0;\nEXCEPTION\n  WHEN NO_DATA_FOUND THEN\n"
         "    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\nEND;",
         "", "ORA-06512: at line 4"},
    });
    // A local subprogram's frame is its unit's, and a declaration's default
    // fails at the declaration's line.
    Create({"CREATE OR REPLACE PROCEDURE stk_deep IS\nBEGIN\n  RAISE_APPLICATION_ERROR(-20001, 'deep');\nEND;",
            "CREATE OR REPLACE FUNCTION stk_deep_f RETURN NUMBER IS\nBEGIN\n  stk_deep;\n  RETURN 1;\nEND;",
            "CREATE OR REPLACE PROCEDURE stk$outer IS\n  v NUMBER := stk_deep_f;\n"
            "  PROCEDURE inner IS\n  BEGIN\n    stk_deep;\n  END;\nBEGIN\n  inner;\nEND;",
            "CREATE OR REPLACE PROCEDURE stk_calls_inner IS\n  PROCEDURE inner IS\n  BEGIN\n    stk_deep;\n"
            "  END;\nBEGIN\n  inner;\nEND;"});
    const std::string handler =
        "EXCEPTION\n  WHEN OTHERS THEN\n    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\nEND;";
    // RunCase keeps only a char pointer, so the joined text needs a named string that lives until
    // Check returns. Calling c_str() on a temporary inside the list's initializer would not fit a
    // string that is reused or kept longer.
    const std::string calls_inner = "BEGIN\n  stk_calls_inner;\n" + handler;
    // The same block for the unit whose declaration fails. The "$" in its name is legal in Oracle
    // and has to appear unchanged in the frame.
    const std::string outer = "BEGIN\n  stk$outer;\n" + handler;
    Check({
        {calls_inner.c_str(), "",
         "ORA-06512: at \"VZ_STK.STK_DEEP\", line 3\nORA-06512: at \"VZ_STK.STK_CALLS_INNER\", line 4\n"
         "ORA-06512: at \"VZ_STK.STK_CALLS_INNER\", line 7\nORA-06512: at line 2"},
        {outer.c_str(), "",
         "ORA-06512: at \"VZ_STK.STK_DEEP\", line 3\nORA-06512: at \"VZ_STK.STK_DEEP_F\", line 3\n"
         "ORA-06512: at \"VZ_STK.STK$OUTER\", line 2\nORA-06512: at line 2"},
    });
}

// Re-raising and RAISE_APPLICATION_ERROR in a handler.
TEST_F(PlsqlErrorStacks, RaisingAgainInAHandler)
{
    Check({
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := 1 / 0;\nEXCEPTION\n  WHEN ZERO_DIVIDE THEN\n"
         "    DBMS_OUTPUT.PUT_LINE('caught');\n    RAISE;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 8", "caught"},
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION\n    WHEN OTHERS THEN\n"
         "      RAISE_APPLICATION_ERROR(-20001, 'lookup failed');\n  END;\nEND;",
         "ORA-20001: lookup failed\nORA-06512: at line 6", ""},
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION\n    WHEN OTHERS THEN\n"
         "      RAISE_APPLICATION_ERROR(-20001, 'lookup failed', TRUE);\n  END;\nEND;",
         "ORA-20001: lookup failed\nORA-06512: at line 6\nORA-01403: no data found\nORA-06512: at line 3", ""},
        {"BEGIN\n  stk_p3(0);\nEXCEPTION\n  WHEN OTHERS THEN\n"
         "    RAISE_APPLICATION_ERROR(-20009, 'p3 failed', FALSE);\nEND;",
         "ORA-20009: p3 failed\nORA-06512: at line 5", ""},
    });
}

// A trigger's lines count from its DECLARE or BEGIN; ORA-04088 names it,
// and the statement's caller comes after.
TEST_F(PlsqlErrorStacks, TriggerErrorsNameTheTrigger)
{
    // Each header takes three lines that are not counted. In stk_trg the raise is the sixth line
    // of the text, but the third from BEGIN. In stk_upd_trg the call of stk_p3 is the seventh line
    // of the text and the fourth from DECLARE.
    Create({
        "CREATE OR REPLACE TRIGGER stk_trg\n"
        "  BEFORE INSERT ON t\n"
        "  FOR EACH ROW\n"
        "BEGIN\n"
        "  IF :NEW.n < 0 THEN\n"
        "    RAISE_APPLICATION_ERROR(-20002, 'negative n');\n"
        "  END IF;\n"
        "END;",
        "CREATE OR REPLACE TRIGGER stk_upd_trg\n"
        "  BEFORE UPDATE OF q ON t\n"
        "  FOR EACH ROW\n"
        "DECLARE\n"
        "  v NUMBER;\n"
        "BEGIN\n"
        "  stk_p3(:NEW.q);\n"
        "END;",
    });
    Check({
        {"INSERT INTO t VALUES (-1, 'x', 1)",
         "ORA-20002: negative n\nORA-06512: at \"VZ_STK.STK_TRG\", line 3\n"
         "ORA-04088: error during execution of trigger 'VZ_STK.STK_TRG'",
         ""},
        {"BEGIN\n  INSERT INTO t VALUES (-1, 'x', 1);\nEND;",
         "ORA-20002: negative n\nORA-06512: at \"VZ_STK.STK_TRG\", line 3\n"
         "ORA-04088: error during execution of trigger 'VZ_STK.STK_TRG'\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  UPDATE t SET q = 0 WHERE n = 1;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_P3\", line 4\n"
         "ORA-06512: at \"VZ_STK.STK_UPD_TRG\", line 4\n"
         "ORA-04088: error during execution of trigger 'VZ_STK.STK_UPD_TRG'\nORA-06512: at line 2",
         ""},
    });
    // The triggers sit on t, which later tests change as well. Dropping them keeps those tests'
    // errors free of trigger frames, and it has to wait until the cases above have run.
    Create({"DROP TRIGGER stk_trg", "DROP TRIGGER stk_upd_trg"});
}

// Constraint errors inside a unit name the constraint or column.
TEST_F(PlsqlErrorStacks, ConstraintErrorsInAUnit)
{
    Create({
        "CREATE OR REPLACE PROCEDURE stk_add(p_n NUMBER, p_s VARCHAR2, p_q NUMBER DEFAULT 1) IS\n"
        "BEGIN\n"
        "  INSERT INTO t (n, s, q)\n"
        "  VALUES (p_n, p_s, p_q);\n"
        "END;",
        "CREATE OR REPLACE PROCEDURE stk_child(p_id NUMBER, p_n NUMBER) IS\n"
        "BEGIN\n"
        "  IF p_n IS NULL THEN\n"
        "    DELETE FROM t WHERE n = p_id;\n"
        "  ELSE\n"
        "    INSERT INTO c VALUES (p_id, p_n);\n"
        "  END IF;\n"
        "END;",
    });
    // Each call breaks one rule of the tables made in SetUpTestSuite. Key 1 exists already, s may
    // not be NULL, and 1000 has four digits where q holds three. No row of t has n = 7 for the
    // child to refer to, and row 1 cannot go while c holds (10, 1). Constraints are named as
    // (VZ_STK.T_PK), but columns with each part quoted. The last case has no stored unit, so the
    // block's line is its only frame.
    Check({
        {"BEGIN\n  stk_add(1, 'one');\nEND;",
         "ORA-00001: unique constraint (VZ_STK.T_PK) violated\nORA-06512: at \"VZ_STK.STK_ADD\", line 3\n"
         "ORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_add(5, NULL);\nEND;",
         "ORA-01400: cannot insert NULL into (\"VZ_STK\".\"T\".\"S\")\nORA-06512: at \"VZ_STK.STK_ADD\", line 3\n"
         "ORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_add(5, 'five', 1000);\nEND;",
         "ORA-01438: value larger than specified precision allowed for this column\n"
         "ORA-06512: at \"VZ_STK.STK_ADD\", line 3\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_child(11, 7);\nEND;",
         "ORA-02291: integrity constraint (VZ_STK.C_T_FK) violated - parent key not found\n"
         "ORA-06512: at \"VZ_STK.STK_CHILD\", line 6\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  stk_child(1, NULL);\nEND;",
         "ORA-02292: integrity constraint (VZ_STK.C_T_FK) violated - child record found\n"
         "ORA-06512: at \"VZ_STK.STK_CHILD\", line 4\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  UPDATE t SET s = NULL WHERE n = 1;\nEND;",
         "ORA-01407: cannot update (\"VZ_STK\".\"T\".\"S\") to NULL\nORA-06512: at line 2", ""},
    });
}

// Lines count from the unit's first word after CREATE OR REPLACE, however
// the header is spread and whatever blank lines or comments come before the
// failing statement.
TEST_F(PlsqlErrorStacks, LinesCountFromTheUnitsFirstLine)
{
    Create({
        "CREATE OR REPLACE\nPROCEDURE stk_lines\n  (p NUMBER)\nIS\n  -- a comment\n  v NUMBER;\nBEGIN\n\n"
        "  v := p / 0;\nEND;",
        "CREATE OR REPLACE PROCEDURE stk_lines2\n/* a header\n   comment */\nIS\nBEGIN\n"
        "  RAISE_APPLICATION_ERROR(-20003, 'x');\nEND;",
        "CREATE OR REPLACE FUNCTION stk_lines3(\n  a NUMBER,\n  b NUMBER\n)\n  RETURN NUMBER\nAS\n"
        "\n\nBEGIN\n  RETURN a / b;\nEND stk_lines3;",
        "CREATE OR REPLACE FUNCTION stk_noret(p NUMBER) RETURN NUMBER IS\n"
        "BEGIN\n"
        "  IF p > 0 THEN\n"
        "    RETURN 1;\n"
        "  END IF;\n"
        "END;",
        "CREATE OR REPLACE FUNCTION stk_noret2(p NUMBER) RETURN NUMBER IS\n"
        "BEGIN\n"
        "  RETURN 1 / p;\n"
        "EXCEPTION\n"
        "  WHEN ZERO_DIVIDE THEN\n"
        "    DBMS_OUTPUT.PUT_LINE('div');\n"
        "END;",
    });
    Check({
        {"BEGIN\n  stk_lines(1);\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_LINES\", line 8\nORA-06512: at line 2", ""},
        {"BEGIN\n  stk_lines2;\nEND;", "ORA-20003: x\nORA-06512: at \"VZ_STK.STK_LINES2\", line 6\nORA-06512: at line 2",
         ""},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(stk_lines3(1, 0));\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_LINES3\", line 10\nORA-06512: at line 2",
         ""},
        {"-- a note first\nBEGIN\n  RAISE NO_DATA_FOUND;\nEND;", "ORA-01403: no data found\nORA-06512: at line 3", ""},
        // judgment: Oracle names the line of the function's final END.
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(stk_noret(0));\nEND;",
         "ORA-06503: PL/SQL: Function returned without value\nORA-06512: at \"VZ_STK.STK_NORET\", line 6\n"
         "ORA-06512: at line 2",
         ""},
        {"SELECT stk_noret(0) FROM dual",
         "ORA-06503: PL/SQL: Function returned without value\nORA-06512: at \"VZ_STK.STK_NORET\", line 6", ""},
        // A handler that ends without RETURN; the function's handlers do
        // not see that error.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  v := stk_noret2(0);\nEND;",
         "ORA-06503: PL/SQL: Function returned without value\nORA-06512: at \"VZ_STK.STK_NORET2\", line 7\n"
         "ORA-06512: at line 4",
         "div"},
    });
}

// A package whose initialisation section fails: its line, then the caller's.
TEST_F(PlsqlErrorStacks, PackageInitialisationErrors)
{
    Create({
        "CREATE OR REPLACE PACKAGE stk_init IS\n"
        "  g NUMBER;\n"
        "  PROCEDURE show;\n"
        "END;",
        "CREATE OR REPLACE PACKAGE BODY stk_init IS\n"
        "  PROCEDURE show IS\n"
        "  BEGIN\n"
        "    DBMS_OUTPUT.PUT_LINE(g);\n"
        "  END;\n"
        "BEGIN\n"
        "  g := 1 / 0;\n"
        "END;",
    });
    // The empty output shows that show never started. There is also no frame for it, only the
    // initialisation line and the line of the call.
    Check({
        {"BEGIN\n  stk_init.show;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_STK.STK_INIT\", line 7\nORA-06512: at line 2", ""},
    });
}

// More everyday failures: re-raising in a unit, a package variable's
// default, values that do not fit, errors in loops and dynamic SQL.
TEST_F(PlsqlErrorStacks, EverydayFailuresInUnitsAndLoops)
{
    Create({
        "CREATE OR REPLACE PROCEDURE stk_rr IS\n"
        "  v NUMBER;\n"
        "BEGIN\n"
        "  SELECT n INTO v FROM t WHERE n = -1;\n"
        "EXCEPTION\n"
        "  WHEN NO_DATA_FOUND THEN\n"
        "    DBMS_OUTPUT.PUT_LINE('logging');\n"
        "    RAISE;\n"
        "END;",
        "CREATE OR REPLACE PACKAGE stk_cfg IS\n"
        "  g_code VARCHAR2(2) := 'abc';\n"
        "  PROCEDURE show;\n"
        "END;",
        "CREATE OR REPLACE PACKAGE BODY stk_cfg IS\n"
        "  PROCEDURE show IS\n"
        "  BEGIN\n"
        "    DBMS_OUTPUT.PUT_LINE(g_code);\n"
        "  END;\n"
        "END;",
    });
    Check({
        {"BEGIN\n  stk_rr;\nEND;", "ORA-01403: no data found\nORA-06512: at \"VZ_STK.STK_RR\", line 8\nORA-06512: at line 2",
         "logging"},
        {"BEGIN\n  stk_cfg.show;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
         "ORA-06512: at \"VZ_STK.STK_CFG\", line 2\nORA-06512: at line 2",
         ""},
        {"DECLARE\n  s VARCHAR2(2);\nBEGIN\n  SELECT 'abc' INTO s FROM dual;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4", ""},
        {"DECLARE\n  s VARCHAR2(3);\nBEGIN\n  s := 12345;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4", ""},
        {"DECLARE\n  i PLS_INTEGER := 2147483647;\nBEGIN\n  i := i + 1;\nEND;",
         "ORA-01426: numeric overflow\nORA-06512: at line 4", ""},
        {"DECLARE\n  v NUMBER NOT NULL := 1;\n  w NUMBER;\nBEGIN\n  v := w;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 5", ""},
        {"DECLARE\n  TYPE aa IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n  l aa;\n  k PLS_INTEGER;\nBEGIN\n  l(k) := 1;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: NULL index table key value\nORA-06512: at line 6", ""},
        {"DECLARE\n  TYPE nt IS TABLE OF NUMBER;\n  l nt := nt(1, 2, 3);\nBEGIN\n  l.DELETE(2);\n"
         "  DBMS_OUTPUT.PUT_LINE(l(2));\nEND;",
         "ORA-01403: no data found\nORA-06512: at line 6", ""},
        {"DECLARE\n  TYPE nt IS TABLE OF NUMBER;\n  l nt := nt(1);\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(l(5));\nEND;",
         "ORA-06533: Subscript beyond count\nORA-06512: at line 5", ""},
        {"DECLARE\n  CURSOR c IS SELECT n FROM t;\n  v NUMBER;\nBEGIN\n  OPEN c;\n  CLOSE c;\n  FETCH c INTO v;\n"
         "EXCEPTION\n  WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;",
         "", "ORA-01001: invalid cursor"},
        // The row of a cursor loop that fails, and a loop that goes on.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  FOR r IN (SELECT n FROM t ORDER BY n) LOOP\n    v := 1 / (r.n - 2);\n"
         "    DBMS_OUTPUT.PUT_LINE(r.n);\n  END LOOP;\nEND;",
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 5", "1"},
        {"DECLARE\n  v NUMBER;\nBEGIN\n  FOR i IN 1 .. 3 LOOP\n    BEGIN\n      v := 1 / (i - 2);\n"
         "      DBMS_OUTPUT.PUT_LINE('ok ' || i);\n    EXCEPTION\n"
         "      WHEN ZERO_DIVIDE THEN DBMS_OUTPUT.PUT_LINE('skip ' || i);\n    END;\n  END LOOP;\nEND;",
         "", "ok 1|skip 2|ok 3"},
        {"BEGIN\n  BEGIN\n    RAISE NO_DATA_FOUND;\n  EXCEPTION\n    WHEN NO_DATA_FOUND THEN\n"
         "      RAISE_APPLICATION_ERROR(-20010, 'not found');\n  END;\nEXCEPTION\n  WHEN OTHERS THEN\n"
         "    DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "    DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, CHR(10)));\nEND;",
         "", "ORA-20010: not found|ORA-06512: at line 6"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(NVL(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE, 'none'));\nEND;", "", "none"},
        {"BEGIN\n  EXECUTE IMMEDIATE 'CREATE TABLE t (x NUMBER)';\nEND;",
         "ORA-00955: name is already used by an existing object\nORA-06512: at line 2", ""},
        {"DECLARE\n  k NUMBER := 1;\nBEGIN\n  NULL;\n  EXECUTE IMMEDIATE 'INSERT INTO t VALUES (:1, :2, :3)' USING k, 'dup', 1;\nEND;",
         "ORA-00001: unique constraint (VZ_STK.T_PK) violated\nORA-06512: at line 5", ""},
    });
}

}  // namespace
