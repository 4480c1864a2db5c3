// Conformance: INTERVAL values written as text, in PL/SQL and SQL, and read
// by the client, in the forms Oracle prints (+01-02, +01 02:03:04.000000).
#include <gtest/gtest.h>

#include "db_session.h"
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
    std::string pw = sbtest::FreshUser("VZ_IV_NEG");
    sbtest::Session s("vz_iv_neg", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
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
        {"SELECT EXTRACT(DAY FROM INTERVAL '-1 02:00:00' DAY TO SECOND), "
         "EXTRACT(HOUR FROM INTERVAL '-1 02:00:00' DAY TO SECOND) FROM dual",
         "-1|-2"},
        {"SELECT CAST('-1 02:00:00' AS INTERVAL DAY TO SECOND) FROM dual", "-01 02:00:00.000000"},
        {"SELECT TO_DSINTERVAL('-1 02:00:00') FROM dual", "-01 02:00:00.000000"},
        {"SELECT INTERVAL '-1-2' YEAR TO MONTH, INTERVAL '-0-6' YEAR TO MONTH FROM dual", "-01-02|-00-06"},
        {"SELECT CAST('-1-2' AS INTERVAL YEAR TO MONTH), TO_YMINTERVAL('-0-6') FROM dual", "-01-02|-00-06"},
    };
    for (const Case& k : reads)
        EXPECT_EQ(s.Rows(k.sql), k.rows) << k.sql;
    ASSERT_FALSE(s.Run("CREATE TABLE iv (n NUMBER, d INTERVAL DAY TO SECOND, y INTERVAL YEAR TO MONTH)").error.failed());
    const Case stores[] = {
        {"INSERT INTO iv VALUES (1, '-1 02:00:00', '-1-2')", "-01 02:00:00.000000|-01-02"},
        {"INSERT INTO iv VALUES (2, '-0 00:00:01.5', '-0-6')", "-00 00:00:01.500000|-00-06"},
        // the client's own text, as the SQL export writes it for replay
        {"INSERT INTO iv VALUES (3, '-01 02:00:00.000000', '-01-02')", "-01 02:00:00.000000|-01-02"},
        {"INSERT INTO iv VALUES (4, NULL, NULL)", "<null>|<null>"},
    };
    for (const Case& k : stores) {
        auto r = s.Run(k.sql);
        EXPECT_FALSE(r.error.failed()) << k.sql << ": " << r.error.message;
    }
    ASSERT_FALSE(s.Run("UPDATE iv SET d = '-2 01:00:00' WHERE n = 4").error.failed());
    ASSERT_FALSE(s.Run("UPDATE iv SET y = :y WHERE n = :n", {{"y", "-0-6"}, {"n", "4"}}).error.failed());
    auto bound = s.Run("INSERT INTO iv VALUES (5, :d, :y)", {{"d", "-0 00:00:01.5"}, {"y", "-1-2"}});
    EXPECT_FALSE(bound.error.failed()) << bound.error.message;
    EXPECT_EQ(s.Rows("SELECT d, y FROM iv ORDER BY n"),
              "-01 02:00:00.000000|-01-02;-00 00:00:01.500000|-00-06;-01 02:00:00.000000|-01-02;"
              "-02 01:00:00.000000|-00-06;-00 00:00:01.500000|-01-02");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM iv WHERE d < INTERVAL '0' SECOND AND y < INTERVAL '0' MONTH"), "5");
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
