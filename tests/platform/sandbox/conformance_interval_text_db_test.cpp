// Conformance: INTERVAL values written as text, in PL/SQL and SQL, and read
// by the client, in the forms Oracle prints (+01-02, +01 02:03:04.000000).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

TEST(ConformanceIntervalText, PlsqlAndSqlWriteIntervalsAsOracle)
{
    plsqltest::Client c("VZ_IV_TEXT");
    ASSERT_TRUE(c.ok());
    plsqltest::ExpectBlocks(
        c, {
               {"DECLARE i INTERVAL DAY TO SECOND := INTERVAL '1 02:03:04' DAY TO SECOND; s VARCHAR2(40); "
                "BEGIN s := i; DBMS_OUTPUT.PUT_LINE(s); DBMS_OUTPUT.PUT_LINE(i); "
                "DBMS_OUTPUT.PUT_LINE('i=' || i); DBMS_OUTPUT.PUT_LINE(TO_CHAR(-i)); END;",
                "+01 02:03:04.000000|+01 02:03:04.000000|i=+01 02:03:04.000000|-01 02:03:04.000000"},
               {"DECLARE y INTERVAL YEAR TO MONTH := INTERVAL '1-2' YEAR TO MONTH; "
                "BEGIN DBMS_OUTPUT.PUT_LINE(y || ';' || TO_CHAR(INTERVAL '-3' MONTH)); END;",
                "+01-02;-00-03"},
               {"DECLARE t0 TIMESTAMP := TIMESTAMP '2024-01-01 10:00:00'; "
                "BEGIN DBMS_OUTPUT.PUT_LINE(TIMESTAMP '2024-01-01 10:00:01.25' - t0); END;",
                "+000000000 00:00:01.250000000"},  // a TIMESTAMP difference: DAY(9) TO SECOND(9)
           });
    EXPECT_EQ(c.Rows("SELECT 'x' || INTERVAL '5' MINUTE FROM dual"), "x+00 00:05:00.000000");
    // The client shows an interval column as Oracle's client does.
    EXPECT_EQ(c.Rows("SELECT INTERVAL '1 02:03:04' DAY TO SECOND FROM dual"), "+01 02:03:04.000000");
    EXPECT_EQ(c.Rows("SELECT INTERVAL '3-4' YEAR TO MONTH FROM dual"), "+03-04");
}

// A leading minus makes the whole interval negative, as Oracle reads a
// negative interval's text wherever it becomes an interval: a literal, a
// CAST, a string stored into a column, a bind, a PL/SQL variable, and the
// text the client shows (which an export writes and replays) read back.
TEST(ConformanceIntervalText, ALeadingMinusNegatesTheWholeInterval)
{
    plsqltest::Client c("VZ_IV_NEG");
    ASSERT_TRUE(c.ok());
    struct Case {
        const char* sql;
        const char* rows;
    };
    const Case reads[] = {
        {"SELECT INTERVAL '-1 02:00:00' DAY TO SECOND FROM dual", "-01 02:00:00.000000"},
        {"SELECT INTERVAL '-0 00:00:01.5' DAY TO SECOND FROM dual", "-00 00:00:01.500000"},
        {"SELECT INTERVAL '-1 2:3' DAY TO MINUTE FROM dual", "-01 02:03:00.000000"},
        {"SELECT INTERVAL '-2:30' HOUR TO MINUTE FROM dual", "-00 02:30:00.000000"},
        {"SELECT INTERVAL '-1 02:00:00' DAY TO SECOND + INTERVAL '1 02:00:00' DAY TO SECOND FROM dual",
         "+00 00:00:00.000000"},
        {"SELECT EXTRACT(HOUR FROM INTERVAL '-1 02:00:00' DAY TO SECOND) FROM dual", "-2"},
        {"SELECT CAST('-1 02:00:00' AS INTERVAL DAY TO SECOND) FROM dual", "-01 02:00:00.000000"},
        {"SELECT TO_DSINTERVAL('-1 02:00:00') FROM dual", "-01 02:00:00.000000"},
        {"SELECT INTERVAL '-1-2' YEAR TO MONTH FROM dual", "-01-02"},
        {"SELECT INTERVAL '-0-6' YEAR TO MONTH FROM dual", "-00-06"},
        {"SELECT CAST('-1-2' AS INTERVAL YEAR TO MONTH) FROM dual", "-01-02"},
        {"SELECT TO_CHAR(INTERVAL '-0 00:00:01.5' DAY TO SECOND) FROM dual", "-00 00:00:01.500000"},
    };
    for (const Case& k : reads)
        EXPECT_EQ(c.Rows(k.sql), k.rows) << k.sql;
    ASSERT_EQ(c.Run("CREATE TABLE iv (n NUMBER, d INTERVAL DAY TO SECOND, y INTERVAL YEAR TO MONTH)"), "");
    for (const char* sql : {
             "INSERT INTO iv VALUES (1, '-1 02:00:00', '-1-2')",
             "INSERT INTO iv VALUES (2, '-0 00:00:01.5', '-0-6')",
             // the client's own text, as the SQL export writes it for replay
             "INSERT INTO iv VALUES (3, '-01 02:00:00.000000', '-01-02')",
             "INSERT INTO iv VALUES (4, NULL, NULL)",
             "UPDATE iv SET d = '-2 01:00:00' WHERE n = 4",
         })
        EXPECT_EQ(c.Run(sql), "") << sql;
    // Texts bound where an interval is stored, as the grid's cell editor
    // binds what is typed.
    OCI_Statement* st = OCI_StatementCreate(c.con());
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO iv VALUES (5, :d, :y)"));
    wchar_t d[32] = L"-0 00:00:01.5";
    wchar_t y[32] = L"-1-2";
    ASSERT_TRUE(OCI_BindString(st, L":d", d, 31));
    ASSERT_TRUE(OCI_BindString(st, L":y", y, 31));
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    OCI_StatementFree(st);
    st = OCI_StatementCreate(c.con());
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(OCI_Prepare(st, L"UPDATE iv SET y = :y WHERE n = 4"));
    wchar_t y4[32] = L"-0-6";
    ASSERT_TRUE(OCI_BindString(st, L":y", y4, 31));
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    OCI_StatementFree(st);
    EXPECT_EQ(c.Rows("SELECT d FROM iv ORDER BY n"),
              "-01 02:00:00.000000|-00 00:00:01.500000|-01 02:00:00.000000|-02 01:00:00.000000|-00 00:00:01.500000");
    EXPECT_EQ(c.Rows("SELECT y FROM iv ORDER BY n"), "-01-02|-00-06|-01-02|-00-06|-01-02");
    EXPECT_EQ(c.Rows("SELECT COUNT(*) FROM iv WHERE d < INTERVAL '0' SECOND AND y < INTERVAL '0' MONTH"), "5");
}

TEST(ConformanceIntervalText, PlsqlReadsANegativeIntervalText)
{
    plsqltest::Client c("VZ_IV_NEG_PLSQL");
    ASSERT_TRUE(c.ok());
    plsqltest::ExpectBlocks(
        c, {
               {"DECLARE d INTERVAL DAY TO SECOND := '-1 02:00:00'; y INTERVAL YEAR TO MONTH := '-0-6'; "
                "BEGIN DBMS_OUTPUT.PUT_LINE(d || ';' || y); "
                "d := INTERVAL '-0 00:00:01.5' DAY TO SECOND; DBMS_OUTPUT.PUT_LINE(d); END;",
                "-01 02:00:00.000000;-00-06|-00 00:00:01.500000"},
           });
}

}  // namespace
