// Everyday cursors and expressions as Oracle's PL/SQL language reference
// documents them: an error raised while a cursor FOR loop fetches goes to the
// handlers of the enclosing blocks, and the loop's cursor is closed however
// the loop ends; a package's cursors are package state that other units open,
// fetch and close by their qualified name, with CURSOR_ALREADY_OPEN (ORA-06511)
// and INVALID_CURSOR (ORA-01001); a local explicit cursor is closed when its
// block ends, so the next run of the block opens it again; inside a cursor FOR
// loop the cursor is open and %ROWCOUNT counts the rows fetched. A function
// without parameters is called by its bare name in PL/SQL and in SQL (where a
// column of that name comes first), and ** is PL/SQL's exponent operator,
// which Oracle's SQL does not have (ORA-00936).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_CURSORS";

class EverydayCursors : public plsqltest::SampleTableSuite<kUser> {
protected:
    void TearDown() override { EXPECT_EQ(client_->Run("ROLLBACK"), ""); }
};

TEST_F(EverydayCursors, FetchErrorsOfCursorForLoopsReachTheHandlers)
{
    Expect({
        // The handler of the block takes it; the earlier work stays, and the
        // loop's cursor is closed: the handler runs it again.
        {"DECLARE\n"
         "  CURSOR c(d NUMBER) IS SELECT n, 60 / (n - d) q FROM t WHERE n = 2;\n"
         "BEGIN\n"
         "  UPDATE t SET v = v + 1 WHERE n = 1;\n"
         "  FOR r IN c(2) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('row ' || r.q);\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE('not reached');\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' open=' || CASE WHEN c%ISOPEN THEN 'Y' ELSE 'N' END);\n"
         "  FOR r IN c(0) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('again ' || r.q);\n"
         "  END LOOP;\n"
         "  FOR r IN (SELECT v FROM t WHERE n = 1) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('kept ' || r.v);\n"
         "  END LOOP;\n"
         "END;",
         "-1476 open=N|again 30|kept 11"},
        // A conversion in the cursor's query, two blocks in: the enclosing
        // block that handles INVALID_NUMBER takes it.
        {"DECLARE\n"
         "  CURSOR c IS SELECT TO_NUMBER(s) x FROM t WHERE n = 1;\n"
         "BEGIN\n"
         "  BEGIN\n"
         "    FOR r IN c LOOP\n"
         "      DBMS_OUTPUT.PUT_LINE(r.x);\n"
         "    END LOOP;\n"
         "  EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('inner');\n"
         "  END;\n"
         "EXCEPTION WHEN INVALID_NUMBER THEN DBMS_OUTPUT.PUT_LINE('outer ' || SQLCODE);\n"
         "END;",
         "outer -1722"},
        // Inside the loop the cursor is open and counts its rows; EXIT
        // closes it, so a second loop over it runs.
        {"DECLARE\n"
         "  CURSOR c IS SELECT n FROM t ORDER BY n;\n"
         "BEGIN\n"
         "  FOR r IN c LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.n || ' #' || c%ROWCOUNT || ' ' ||\n"
         "                         CASE WHEN c%ISOPEN AND c%FOUND THEN 'open' END);\n"
         "    EXIT WHEN r.n = 2;\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(CASE WHEN c%ISOPEN THEN 'open' ELSE 'closed' END);\n"
         "  FOR r IN c LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('b' || c%ROWCOUNT);\n"
         "  END LOOP;\n"
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('wrong ' || SQLERRM);\n"
         "END;",
         "1 #1 open|2 #2 open|closed|b1|b2|b3"},
    });
    // Not handled: the error leaves the block at the loop's line.
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  CURSOR c IS SELECT 1 / (n - 2) q FROM t WHERE n = 2;\n"
                           "BEGIN\n"
                           "  FOR r IN c LOOP\n"
                           "    NULL;\n"
                           "  END LOOP;\n"
                           "END;"),
              "ORA-01476: divisor is equal to zero\nORA-06512: at line 4");
}

TEST_F(EverydayCursors, LocalCursorsCloseWithTheirBlock)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE first_row IS\n"
                           "  CURSOR c IS SELECT n FROM t ORDER BY n;\n"
                           "  x NUMBER;\n"
                           "BEGIN\n"
                           "  OPEN c;\n"
                           "  FETCH c INTO x;\n"
                           "  x := x / 0;\n"
                           "  CLOSE c;\n"
                           "EXCEPTION WHEN ZERO_DIVIDE THEN\n"
                           "  DBMS_OUTPUT.PUT_LINE('handled ' || x || CASE WHEN c%ISOPEN THEN ' open' END);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE inner_c IS\n"
                           "  CURSOR c IS SELECT s FROM t WHERE n = 3;\n"
                           "  x VARCHAR2(10);\n"
                           "BEGIN\n"
                           "  OPEN c; FETCH c INTO x; CLOSE c;\n"
                           "  DBMS_OUTPUT.PUT_LINE('inner ' || x);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE outer_c IS\n"
                           "  CURSOR c IS SELECT s FROM t WHERE n = 1;\n"
                           "  x VARCHAR2(10);\n"
                           "BEGIN\n"
                           "  OPEN c; inner_c; FETCH c INTO x; CLOSE c;\n"
                           "  DBMS_OUTPUT.PUT_LINE('outer ' || x);\n"
                           "END;"),
              "");
    Expect({
        // The handler still sees the cursor open; the next call opens it again.
        {"BEGIN first_row; first_row; END;", "handled 1 open|handled 1 open"},
        // Units of their own with cursors of the same name.
        {"BEGIN outer_c; END;", "inner three|outer one"},
        // An inner block's cursor left open by a handled error.
        {"BEGIN\n"
         "  FOR i IN 1 .. 2 LOOP\n"
         "    DECLARE\n"
         "      CURSOR c IS SELECT n FROM t WHERE n = i;\n"
         "      x NUMBER;\n"
         "    BEGIN\n"
         "      OPEN c;\n"
         "      FETCH c INTO x;\n"
         "      RAISE_APPLICATION_ERROR(-20001, 'row ' || x);\n"
         "    EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "    END;\n"
         "  END LOOP;\n"
         "END;",
         "ORA-20001: row 1|ORA-20001: row 2"},
        // Parameters left out, parentheses too: every one takes its default.
        {"DECLARE\n"
         "  CURSOR c(lo NUMBER := 2, hi NUMBER DEFAULT 3) IS SELECT n FROM t WHERE n BETWEEN lo AND hi ORDER BY n;\n"
         "  x NUMBER;\n"
         "BEGIN\n"
         "  FOR r IN c LOOP DBMS_OUTPUT.PUT_LINE(r.n); END LOOP;\n"
         "  OPEN c;\n"
         "  FETCH c INTO x;\n"
         "  CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE('opened ' || x);\n"
         "END;",
         "2|3|opened 2"},
        // Opened twice in one run, closed or fetched when not open.
        {"DECLARE\n"
         "  CURSOR c IS SELECT n FROM t;\n"
         "BEGIN\n"
         "  OPEN c;\n"
         "  OPEN c;\n"
         "EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "END;",
         "ORA-06511: PL/SQL: cursor already open"},
        {"DECLARE\n"
         "  CURSOR c IS SELECT n FROM t;\n"
         "BEGIN\n"
         "  OPEN c;\n"
         "  FOR r IN c LOOP NULL; END LOOP;\n"
         "EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
         "END;",
         "-6511"},
        {"DECLARE\n"
         "  CURSOR c IS SELECT n FROM t;\n"
         "BEGIN\n"
         "  FOR r IN c LOOP NULL; END LOOP;\n"
         "  CLOSE c;\n"
         "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "END;",
         "ORA-01001: invalid cursor"},
    });
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  CURSOR c IS SELECT n FROM t;\n"
                           "  x NUMBER;\n"
                           "BEGIN\n"
                           "  FETCH c INTO x;\n"
                           "END;"),
              "ORA-01001: invalid cursor\nORA-06512: at line 5");
    for (const char* p : {"FIRST_ROW", "INNER_C", "OUTER_C"})
        EXPECT_EQ(client_->Run(std::string("DROP PROCEDURE ") + p), "");
}

// Only %ISOPEN answers for an explicit cursor that is not open: %FOUND,
// %NOTFOUND and %ROWCOUNT raise INVALID_CURSOR (ORA-01001), also after a
// cursor FOR loop, which closes its cursor however it ends.
TEST_F(EverydayCursors, AttributesOfACursorThatIsNotOpen)
{
    struct State {
        const char* name;
        const char* statements;  // leave c not open
    } states[] = {
        {"never opened", "NULL;"},
        {"closed", "OPEN c; FETCH c INTO x; CLOSE c;"},
        {"after its FOR loop", "FOR r IN c LOOP x := r.n; END LOOP;"},
        {"after EXIT from its FOR loop", "FOR r IN c LOOP EXIT WHEN r.n = 2; END LOOP;"},
    };
    for (const State& st : states)
        for (const char* use : {"IF c%FOUND THEN NULL; END IF;", "IF c%NOTFOUND THEN NULL; END IF;",
                                "x := c%ROWCOUNT;"}) {
            const std::string block = std::string("DECLARE\n"
                                                  "  CURSOR c IS SELECT n FROM t ORDER BY n;\n"
                                                  "  x NUMBER;\n"
                                                  "BEGIN\n  ") +
                                      st.statements +
                                      "\n"
                                      "  DBMS_OUTPUT.PUT_LINE(CASE WHEN c%ISOPEN THEN 'open' ELSE 'closed' END);\n  " +
                                      use +
                                      "\n"
                                      "  DBMS_OUTPUT.PUT_LINE('answered');\n"
                                      "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
                                      "END;";
            EXPECT_EQ(client_->Run(block), "") << block;
            EXPECT_EQ(client_->Output(), "closed|-1001") << st.name << ": " << use;
        }
    Expect({
        // Inside the loop the count goes on; an open cursor not yet fetched
        // has %FOUND NULL and %ROWCOUNT 0.
        {"DECLARE\n"
         "  CURSOR c IS SELECT n FROM t ORDER BY n;\n"
         "  k NUMBER;\n"
         "BEGIN\n"
         "  FOR r IN c LOOP k := c%ROWCOUNT; END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(k);\n"
         "  OPEN c;\n"
         "  DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT || CASE WHEN c%FOUND IS NULL THEN ' null' END);\n"
         "  CLOSE c;\n"
         "END;",
         "3|0 null"},
    });
    // Unhandled, in a block without handlers of its own.
    EXPECT_EQ(client_->Run("DECLARE\n"
                           "  CURSOR c IS SELECT n FROM t;\n"
                           "BEGIN\n"
                           "  FOR r IN c LOOP NULL; END LOOP;\n"
                           "  DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT);\n"
                           "END;"),
              "ORA-01001: invalid cursor\nORA-06512: at line 5");
    // A package's cursor the same, used from another unit.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE cur_pkg IS\n  CURSOR c IS SELECT n FROM t ORDER BY n;\nEND;"), "");
    Expect({
        {"DECLARE\n"
         "  k NUMBER;\n"
         "BEGIN\n"
         "  FOR r IN cur_pkg.c LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(cur_pkg.c%ROWCOUNT || CASE WHEN cur_pkg.c%FOUND THEN ' found' END);\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(CASE WHEN cur_pkg.c%ISOPEN THEN 'open' ELSE 'closed' END);\n"
         "  k := cur_pkg.c%ROWCOUNT;\n"
         "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
         "END;",
         "1 found|2 found|3 found|closed|-1001"},
        {"DECLARE\n"
         "  k NUMBER;\n"
         "BEGIN\n"
         "  OPEN cur_pkg.c;\n"
         "  FETCH cur_pkg.c INTO k;\n"
         "  DBMS_OUTPUT.PUT_LINE(cur_pkg.c%ROWCOUNT);\n"
         "  CLOSE cur_pkg.c;\n"
         "  IF cur_pkg.c%NOTFOUND THEN NULL; END IF;\n"
         "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
         "END;",
         "1|-1001"},
    });
    EXPECT_EQ(client_->Run("DROP PACKAGE cur_pkg"), "");
}

TEST_F(EverydayCursors, AnotherPackagesCursor)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE rows_pkg IS\n"
                           "  CURSOR c(lo NUMBER) IS SELECT n, s FROM t WHERE n >= lo ORDER BY n;\n"
                           "  CURSOR every IS SELECT n FROM t ORDER BY n;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE next_row IS\n"
                           "  x NUMBER;\n"
                           "  y VARCHAR2(10);\n"
                           "BEGIN\n"
                           "  IF NOT rows_pkg.c%ISOPEN THEN\n"
                           "    OPEN rows_pkg.c(2);\n"
                           "  END IF;\n"
                           "  FETCH rows_pkg.c INTO x, y;\n"
                           "  IF rows_pkg.c%FOUND THEN\n"
                           "    DBMS_OUTPUT.PUT_LINE(x || ' ' || y || ' #' || rows_pkg.c%ROWCOUNT);\n"
                           "  ELSIF rows_pkg.c%NOTFOUND THEN\n"
                           "    CLOSE rows_pkg.c;\n"
                           "    DBMS_OUTPUT.PUT_LINE('done');\n"
                           "  END IF;\n"
                           "END;"),
              "");
    Expect({
        // Package state: the cursor stays open between calls.
        {"BEGIN next_row; END;", "2 two #1"},
        {"BEGIN next_row; next_row; next_row; END;", "3 three #2|done|2 two #1"},
        {"BEGIN\n"
         "  OPEN rows_pkg.c(1);\n"
         "EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN\n"
         "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || CASE WHEN rows_pkg.c%ISOPEN THEN 'open' END);\n"
         "  CLOSE rows_pkg.c;\n"
         "END;",
         "-6511 open"},
        {"DECLARE\n"
         "  x NUMBER;\n"
         "  y VARCHAR2(10);\n"
         "BEGIN\n"
         "  FETCH rows_pkg.c INTO x, y;\n"
         "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLERRM);\n"
         "END;",
         "ORA-01001: invalid cursor"},
        {"DECLARE\n"
         "  TYPE nums IS TABLE OF NUMBER;\n"
         "  TYPE strs IS TABLE OF VARCHAR2(10);\n"
         "  a nums;\n"
         "  b strs;\n"
         "BEGIN\n"
         "  OPEN rows_pkg.c(1);\n"
         "  FETCH rows_pkg.c BULK COLLECT INTO a, b LIMIT 2;\n"
         "  CLOSE rows_pkg.c;\n"
         "  DBMS_OUTPUT.PUT_LINE(a.COUNT || ' ' || b(2));\n"
         "END;",
         "2 two"},
        // Cursor FOR loops over it, with and without arguments.
        {"BEGIN\n"
         "  FOR r IN rows_pkg.c(3) LOOP DBMS_OUTPUT.PUT_LINE(r.s); END LOOP;\n"
         "  FOR r IN rows_pkg.every LOOP DBMS_OUTPUT.PUT_LINE(r.n); END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(CASE WHEN rows_pkg.every%ISOPEN THEN 'open' ELSE 'closed' END);\n"
         "END;",
         "three|1|2|3|closed"},
    });
    EXPECT_EQ(client_->Run("DROP PROCEDURE next_row"), "");
    EXPECT_EQ(client_->Run("DROP PACKAGE rows_pkg"), "");
}

TEST_F(EverydayCursors, FunctionsCalledWithoutParentheses)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION two RETURN NUMBER IS BEGIN RETURN 2; END;"), "");
    // A function named like a column of t.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION v RETURN NUMBER IS BEGIN RETURN 99; END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE consts IS FUNCTION seven RETURN NUMBER; END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY consts IS\n"
                           "  FUNCTION seven RETURN NUMBER IS BEGIN RETURN 7; END;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_defaults(a NUMBER DEFAULT two,\n"
                           "                                          b NUMBER DEFAULT consts.seven) IS\n"
                           "  x NUMBER := two;\n"
                           "BEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE(a || ' ' || b || ' ' || x);\n"
                           "END;"),
              "");
    // The client's own SQL.
    EXPECT_EQ(client_->Rows("SELECT two FROM dual"), "2");
    EXPECT_EQ(client_->Rows("SELECT two * 10 + consts.seven FROM dual"), "27");
    EXPECT_EQ(client_->Rows("SELECT s FROM t WHERE n = two"), "two");
    EXPECT_EQ(client_->Rows("SELECT v FROM t WHERE n = 1"), "10");
    EXPECT_EQ(client_->Rows("SELECT v FROM dual"), "99");
    EXPECT_EQ(client_->Run("UPDATE t SET v = two WHERE n = 3"), "");
    EXPECT_EQ(client_->Rows("SELECT v FROM t WHERE n = 3"), "2");
    EXPECT_EQ(client_->Rows("SELECT nothing_here FROM dual"), "ORA-00904: \"NOTHING_HERE\": invalid identifier");
    Expect({
        {"DECLARE\n"
         "  x NUMBER := two;\n"
         "  y NUMBER;\n"
         "BEGIN\n"
         "  SELECT two + v INTO y FROM t WHERE n = 1;\n"
         "  IF two = 2 AND consts.seven = 7 THEN\n"
         "    DBMS_OUTPUT.PUT_LINE(x || ' ' || y || ' ' || (two + consts.seven));\n"
         "  END IF;\n"
         "  show_defaults;\n"
         "  show_defaults(b => 5);\n"
         "END;",
         "2 12 9|2 7 2|2 5 2"},
    });
    EXPECT_EQ(client_->Run("DROP PROCEDURE show_defaults"), "");
}

TEST_F(EverydayCursors, ExponentOperator)
{
    Expect({
        {"DECLARE\n"
         "  x NUMBER := 2;\n"
         "  i PLS_INTEGER := 3;\n"
         "  r t%ROWTYPE;\n"
         "BEGIN\n"
         "  SELECT * INTO r FROM t WHERE n = 1;\n"
         "  DBMS_OUTPUT.PUT_LINE(x ** 3);\n"
         "  DBMS_OUTPUT.PUT_LINE(-2 ** 2);\n"        // ** binds tighter than the sign
         "  DBMS_OUTPUT.PUT_LINE(2 ** -1);\n"
         "  DBMS_OUTPUT.PUT_LINE(3 * x ** 2 + 1);\n"
         "  DBMS_OUTPUT.PUT_LINE((x + 1) ** i);\n"
         "  DBMS_OUTPUT.PUT_LINE(r.v ** 2 || ' ' || ABS(-x) ** 2);\n"
         "  IF x ** 10 = 1024 THEN DBMS_OUTPUT.PUT_LINE('kilo'); END IF;\n"
         "END;",
         "8|-4|.5|13|27|100 4|kilo"},
    });
    EXPECT_EQ(client_->Rows("SELECT 2 ** 3 FROM dual"), "ORA-00936: missing expression");
    std::string compiled = client_->Run("DECLARE x NUMBER; BEGIN SELECT 2 ** 3 INTO x FROM dual; END;");
    EXPECT_NE(compiled.find("PL/SQL: ORA-00936: missing expression"), std::string::npos) << compiled;
}

}  // namespace
