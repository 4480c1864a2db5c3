// TIMESTAMP WITH TIME ZONE values given a zone of their own (a literal's
// offset or region, FROM_TZ, TO_TIMESTAMP_TZ with TZH:TZM) stand for the
// moment at that zone: SYS_EXTRACT_UTC gives its UTC time, comparisons and
// ORDER BY compare moments, a column keeps the moment. The session's own
// offset does not enter any expected value here, so the cases hold in any
// session time zone. Expected values follow Oracle's documented examples
// (SYS_EXTRACT_UTC, FROM_TZ, TO_TIMESTAMP_TZ) and its rule that values of
// this type compare in UTC.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_TIME_ZONES";

class TimeZones : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Utc(const std::string& expr)
    {
        return client_->Rows("SELECT TO_CHAR(SYS_EXTRACT_UTC(" + expr + "), 'YYYY-MM-DD HH24:MI:SS') FROM dual");
    }
    static inline Client* client_ = nullptr;
};

TEST_F(TimeZones, TheMomentIsReadAtTheZoneGiven)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TIMESTAMP '2000-03-28 11:30:00.00 -08:00'", "2000-03-28 19:30:00"},
        {"TIMESTAMP '2024-01-01 10:00:00 +02:00'", "2024-01-01 08:00:00"},
        {"TIMESTAMP '2024-01-01 01:00:00 +05:30'", "2023-12-31 19:30:00"},
        {"TIMESTAMP '2024-01-01 12:00:00 Europe/Berlin'", "2024-01-01 11:00:00"},
        {"FROM_TZ(TIMESTAMP '2000-03-28 08:00:00', '3:00')", "2000-03-28 05:00:00"},
        {"FROM_TZ(TIMESTAMP '2024-07-01 12:00:00', 'Europe/Berlin')", "2024-07-01 10:00:00"},
        {"FROM_TZ(TIMESTAMP '2024-01-01 12:00:00', 'UTC')", "2024-01-01 12:00:00"},
        {"TO_TIMESTAMP_TZ('1999-12-01 11:00:00 -8:00', 'YYYY-MM-DD HH:MI:SS TZH:TZM')", "1999-12-01 19:00:00"},
        {"TO_TIMESTAMP_TZ('2024-01-01 10:00:00 +02:00', 'YYYY-MM-DD HH24:MI:SS TZH:TZM')", "2024-01-01 08:00:00"},
        // Without a model: NLS_TIMESTAMP_TZ_FORMAT (DD-MON-RR HH.MI.SSXFF AM TZR).
        {"TO_TIMESTAMP_TZ('01-JAN-24 10.00.00.000000 AM +02:00')", "2024-01-01 08:00:00"},
    };
    for (const auto& [expr, utc] : cases)
        EXPECT_EQ(Utc(expr), utc) << expr;
}

TEST_F(TimeZones, ValuesOfDifferentZonesCompareAsMoments)
{
    EXPECT_EQ(client_->Rows("SELECT CASE WHEN TIMESTAMP '2024-01-01 10:00:00 +02:00' = "
                            "TIMESTAMP '2024-01-01 08:00:00 +00:00' THEN 'same' ELSE 'differ' END FROM dual"),
              "same");
    EXPECT_EQ(client_->Rows("SELECT CASE WHEN TIMESTAMP '2024-01-01 10:00:00 +02:00' < "
                            "TIMESTAMP '2024-01-01 09:00:00 +00:00' THEN 'earlier' ELSE 'later' END FROM dual"),
              "earlier");
    EXPECT_EQ(client_->Rows("SELECT EXTRACT(HOUR FROM (TIMESTAMP '2024-01-01 10:00:00 +00:00' - "
                            "TIMESTAMP '2024-01-01 10:00:00 +02:00')) FROM dual"),
              "2");
    // A column keeps the moment; rows sort by it.
    ASSERT_EQ(client_->Run("CREATE TABLE meetings (id NUMBER, starts TIMESTAMP WITH TIME ZONE)"), "");
    for (const char* sql : {"INSERT INTO meetings VALUES (1, TIMESTAMP '2024-01-01 10:00:00 +02:00')",
                            "INSERT INTO meetings VALUES (2, TIMESTAMP '2024-01-01 03:30:00 -05:00')",
                            "INSERT INTO meetings VALUES (3, FROM_TZ(TIMESTAMP '2024-01-01 09:00:00', '+00:00'))"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT id || ' ' || TO_CHAR(SYS_EXTRACT_UTC(starts), 'HH24:MI') FROM meetings "
                            "ORDER BY starts"),
              "1 08:00|2 08:30|3 09:00");
    EXPECT_EQ(client_->Rows("SELECT id FROM meetings WHERE starts = TIMESTAMP '2024-01-01 04:00:00 -04:30'"), "2");
}

TEST_F(TimeZones, InPlsql)
{
    plsqltest::ExpectBlocks(
        *client_,
        {{"DECLARE\n"
          "  a TIMESTAMP WITH TIME ZONE := TIMESTAMP '2024-01-01 10:00:00 +02:00';\n"
          "  b TIMESTAMP WITH TIME ZONE := FROM_TZ(TIMESTAMP '2024-01-01 03:00:00', '-05:00');\n"
          "BEGIN\n"
          "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(SYS_EXTRACT_UTC(a), 'HH24:MI') || ' ' || TO_CHAR(SYS_EXTRACT_UTC(b), 'HH24:MI'));\n"
          "  IF a = b THEN DBMS_OUTPUT.PUT_LINE('equal'); END IF;\n"
          "  a := TO_TIMESTAMP_TZ('2024-01-01 10:00:00 -03:00', 'YYYY-MM-DD HH24:MI:SS TZH:TZM');\n"
          "  IF a > b THEN DBMS_OUTPUT.PUT_LINE(TO_CHAR(SYS_EXTRACT_UTC(a), 'HH24:MI')); END IF;\n"
          "END;",
          "08:00 08:00|equal|13:00"}});
}

TEST_F(TimeZones, UnknownRegionsAndRrYears)
{
    EXPECT_EQ(client_->Rows("SELECT FROM_TZ(TIMESTAMP '2024-01-01 10:00:00', 'Nowhere/Land') FROM dual").substr(0, 9),
              "ORA-01882");
    // RR reads a two-digit year within 50 years of this one (until 2050).
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(TO_TIMESTAMP('01-JAN-24 10.00.00 AM', 'DD-MON-RR HH.MI.SS AM'), 'YYYY') "
                            "|| ' ' || TO_CHAR(TO_TIMESTAMP('15-MAR-65 10.00.00 AM', 'DD-MON-RR HH.MI.SS AM'), 'YYYY') "
                            "|| ' ' || TO_CHAR(TO_TIMESTAMP_TZ('01-JAN-24 10.00.00 AM +01:00', "
                            "'DD-MON-RR HH.MI.SS AM TZH:TZM'), 'YYYY') FROM dual"),
              "2024 1965 2024");
    // The year 00 is 2000, as TO_DATE reads it.
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(TO_TIMESTAMP('01-01-00 00:00:00.5', 'DD-MM-RR HH24:MI:SS.FF6'), "
                            "'YYYY-MM-DD HH24:MI:SS.FF1') || ' ' || TO_CHAR(TO_TIMESTAMP_TZ('01-01-00 10:00:00 +01:00', "
                            "'DD-MM-RR HH24:MI:SS TZH:TZM'), 'YYYY') FROM dual"),
              "2000-01-01 00:00:00.5 2000");
}

}  // namespace
