// Everyday PL/SQL from a rehearsal, against Oracle's documented behaviour:
// a stored function whose last parameters have defaults compiles and runs
// whether or not it changes data (standalone, in a package, autonomous);
// a DATE or TIMESTAMP literal joined by || reads in the session's NLS
// format; DBMS_SQL describes and fetches only a query's own columns.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// Checks PL/SQL behaviour by sending source text through one client session and comparing what
// comes back as strings: error text, printed output or query rows. An empty string from Run means
// success, and several rows or output lines come back joined by a bar. The session is opened once
// for the suite, so tables, session settings and uncommitted rows outlive the test that made them.
// Tests therefore use tables of their own or roll back their inserts.
class RehearsalD : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_REHEARSAL_D");
        // A failed ASSERT returns from this function at once, so the log table is created only on
        // a working session.
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE rd_log (m VARCHAR2(20))"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* RehearsalD::client_ = nullptr;

TEST_F(RehearsalD, FunctionsEndingInDefaultedParametersCompile)
{
    struct Case {
        // Name and type are the keys for looking up compile errors, in upper case as Oracle stores
        // unquoted names.
        const char* name;
        const char* type;
        const char* ddl;
    };
    // Order matters for the package: its specification has to exist before the body is compiled.
    const Case cases[] = {
        {"RD_LOGGED", "FUNCTION",
         "CREATE OR REPLACE FUNCTION rd_logged (p NUMBER, q VARCHAR2 DEFAULT 'd') RETURN NUMBER IS\n"
         "BEGIN\n  INSERT INTO rd_log VALUES (q);\n  RETURN p;\nEND;"},
        {"RD_AUTO", "FUNCTION",
         "CREATE OR REPLACE FUNCTION rd_auto (p NUMBER, q VARCHAR2 DEFAULT 'auto') RETURN NUMBER IS\n"
         "  PRAGMA AUTONOMOUS_TRANSACTION;\nBEGIN\n  INSERT INTO rd_log VALUES (q);\n  COMMIT;\n  RETURN p;\nEND;"},
        {"RD_STR", "PACKAGE",
         "CREATE OR REPLACE PACKAGE rd_str IS\n"
         "  FUNCTION nth_token (p VARCHAR2, p_n PLS_INTEGER, p_sep VARCHAR2 DEFAULT ',') RETURN VARCHAR2;\nEND;"},
        // Two declarations and an IF: no change of data, but a body the
        // translator once took for one that calls other units.
        {"RD_STR", "PACKAGE BODY",
         "CREATE OR REPLACE PACKAGE BODY rd_str IS\n"
         "  FUNCTION nth_token (p VARCHAR2, p_n PLS_INTEGER, p_sep VARCHAR2 DEFAULT ',') RETURN VARCHAR2 IS\n"
         "    v_start PLS_INTEGER;\n    v_end PLS_INTEGER;\n  BEGIN\n"
         "    IF p_n = 1 THEN\n      v_start := 1;\n    ELSE\n"
         "      v_start := INSTR(p, p_sep, 1, p_n - 1);\n      IF v_start = 0 THEN RETURN NULL; END IF;\n"
         "      v_start := v_start + LENGTH(p_sep);\n    END IF;\n"
         "    v_end := INSTR(p, p_sep, v_start);\n    IF v_end = 0 THEN v_end := LENGTH(p) + 1; END IF;\n"
         "    RETURN SUBSTR(p, v_start, v_end - v_start);\n  END;\nEND;"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(client_->Run(k.ddl), "") << k.name;
        // A unit can be created with compile errors while Run still returns an empty string, so
        // the recorded errors are checked separately.
        EXPECT_EQ(plsqltest::UnitErrors(*client_, k.name, k.type), "") << k.name;
    }
    // For 'a,bb,ccc' and token 2, v_start is 2 + 1 = 3 and v_end is 5, giving SUBSTR(p, 3, 2) =
    // 'bb'. For 'a::b::c' and token 3, v_start is 5 + 2 = 7, no separator follows, so v_end is 8
    // and the result is 'c'. Token 4 of 'a,bb' finds no separator and returns NULL, printed as
    // 'none'.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n  x NUMBER;\nBEGIN\n  x := rd_logged(1);\n  x := rd_logged(2, 'two');\n"
         "  x := rd_auto(3);\n  DBMS_OUTPUT.PUT_LINE(x);\nEND;",
         "3"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(rd_str.nth_token('a,bb,ccc', 2) || ' ' || rd_str.nth_token('a::b::c', 3, '::')\n"
         "    || ' ' || NVL(rd_str.nth_token('a,bb', 4), 'none'));\nEND;",
         "bb c none"},
    });
    // The calls above left 'd' from the default, 'two' from the explicit argument and 'auto' from
    // the autonomous function. The session sees its own uncommitted rows too.
    EXPECT_EQ(client_->Rows("SELECT m FROM rd_log ORDER BY m"), "auto|d|two");
    EXPECT_EQ(client_->Rows("SELECT rd_str.nth_token('x;y', 2, ';') FROM dual"), "y");
    client_->Run("ROLLBACK");
    // Only 'auto' survives the rollback, because rd_auto committed it in its own transaction.
    EXPECT_EQ(client_->Rows("SELECT m FROM rd_log"), "auto");
}

TEST_F(RehearsalD, DatetimeLiteralsJoinedReadInTheSessionFormat)
{
    // Both formats are set explicitly so that the expected texts do not depend on the session's
    // defaults.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'"), "");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'DD-MON-RR HH.MI.SSXFF AM'"), "");
    struct Case {
        const char* expr;
        const char* value;
    };
    // February 2024 has 29 days, hence the difference of 29.
    const Case cases[] = {
        {"DATE '2024-02-01' || 'x'", "01-FEB-24x"},
        {"'x' || DATE '2024-02-01'", "x01-FEB-24"},
        // judgment: a literal's fraction shows nine digits, as Oracle prints
        // a TIMESTAMP literal's value.
        {"TIMESTAMP '2024-02-01 10:00:00' || ''", "01-FEB-24 10.00.00.000000000 AM"},
        // - and || stand at one level, from the left: the days, then the text.
        {"DATE '2024-03-01' - DATE '2024-02-01' || ' days'", "29 days"},
        {"DATE '2024-03-01' + 1 || ''", "02-MAR-24"},
    };
    for (const Case& k : cases) {
        // Each expression is evaluated in a query and again as a PL/SQL argument, and both must
        // give the same text.
        EXPECT_EQ(client_->Rows(std::string("SELECT ") + k.expr + " FROM dual"), k.value) << k.expr;
        EXPECT_EQ(client_->Run(std::string("BEGIN DBMS_OUTPUT.PUT_LINE(") + k.expr + "); END;"), "") << k.expr;
        EXPECT_EQ(client_->Output(), k.value) << k.expr;
    }
}

// The report reuses n: first the described column count, then the result of EXECUTE. That is why
// the header is printed before EXECUTE and the fetch loop counts with cols.COUNT. An extra column
// would show in the count, the header and the row.
TEST_F(RehearsalD, DbmsSqlShowsOnlyTheQuerysColumns)
{
    ASSERT_EQ(client_->Run("CREATE TABLE rd_a (a NUMBER, b VARCHAR2(5))"), "");
    ASSERT_EQ(client_->Run("CREATE TABLE rd_b (c NUMBER, d VARCHAR2(5))"), "");
    // One row per table keeps the cross joins to a single row, and the distinct values reveal the
    // column order.
    ASSERT_EQ(client_->Run("INSERT INTO rd_a VALUES (1, 'x')"), "");
    ASSERT_EQ(client_->Run("INSERT INTO rd_b VALUES (2, 'y')"), "");
    // The describe-and-print loop of a generic report.
    const std::string report =
        "DECLARE\n"
        "  c INTEGER := DBMS_SQL.OPEN_CURSOR;\n  n INTEGER;\n  v VARCHAR2(100);\n  line VARCHAR2(400);\n"
        "  cols DBMS_SQL.DESC_TAB;\n"
        "BEGIN\n"
        "  DBMS_SQL.PARSE(c, :q, DBMS_SQL.NATIVE);\n"
        "  DBMS_SQL.DESCRIBE_COLUMNS(c, n, cols);\n"
        "  FOR i IN 1 .. n LOOP\n"
        "    line := line || cols(i).col_name || ' ';\n"
        "    DBMS_SQL.DEFINE_COLUMN(c, i, v, 100);\n"
        "  END LOOP;\n"
        "  DBMS_OUTPUT.PUT_LINE(n || ': ' || RTRIM(line));\n"
        "  n := DBMS_SQL.EXECUTE(c);\n"
        "  WHILE DBMS_SQL.FETCH_ROWS(c) > 0 LOOP\n"
        "    line := NULL;\n"
        "    FOR i IN 1 .. cols.COUNT LOOP\n"
        "      DBMS_SQL.COLUMN_VALUE(c, i, v);\n"
        "      line := line || v || ';';\n"
        "    END LOOP;\n"
        "    DBMS_OUTPUT.PUT_LINE(line);\n"
        "  END LOOP;\n"
        "  DBMS_SQL.CLOSE_CURSOR(c);\n"
        "END;";
    struct Case {
        const char* query;
        const char* output;
    };
    const Case cases[] = {
        {"SELECT * FROM rd_a", "2: A B|1;x;"},
        {"SELECT * FROM rd_a, rd_b", "4: A B C D|1;x;2;y;"},
        {"SELECT rd_b.*, rd_a.a FROM rd_a, rd_b", "3: C D A|2;y;1;"},
    };
    for (const Case& k : cases) {
        std::string block = report;
        // Each pass works on a fresh copy, so the placeholder is there to replace. The query
        // becomes a quoted PL/SQL literal, so it must not contain a single quote itself.
        block.replace(block.find(":q"), 2, std::string("'") + k.query + "'");
        EXPECT_EQ(client_->Run(block), "") << k.query;
        EXPECT_EQ(client_->Output(), k.output) << k.query;
    }
    client_->Run("ROLLBACK");
}

}  // namespace
