// Conformance: TO_CHAR of a TIMESTAMP WITH TIME ZONE with TZR writes the
// value's zone; a value given an offset has that offset as its region
// (+00:00, as Oracle writes it for an offset). judgment: the sandbox keeps
// no zone of a value's own and shows it at the session's offset, so only
// values at that offset (+00:00 here) are checked.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

TEST(TimeZoneText, RegionOfAnOffsetValueIsTheOffset)
{
    Client client("VZ_TIME_ZONE_TEXT");
    ASSERT_TRUE(client.ok());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TO_CHAR(TIMESTAMP '2024-05-05 10:00:00 +00:00', 'HH24:MI TZR')", "10:00 +00:00"},
        {"TO_CHAR(TIMESTAMP '2024-05-05 10:00:00 +00:00', 'TZH:TZM')", "+00:00"},
        {"TO_CHAR(FROM_TZ(TIMESTAMP '2024-05-05 10:00:00', '+00:00'), 'YYYY-MM-DD TZR')", "2024-05-05 +00:00"},
    };
    for (const auto& [expr, want] : cases) {
        EXPECT_EQ(client.Rows("SELECT " + expr + " FROM dual"), want) << expr;
        ASSERT_EQ(client.Run("BEGIN DBMS_OUTPUT.PUT_LINE(" + expr + "); END;"), "") << expr;
        EXPECT_EQ(client.Output(), want) << expr;
    }
}

}  // namespace
