/*
 * Checks the parts of kxConnection that need no server: how an exception turns an error position
 * into line and column, what it carries, and which direct-login parts are accepted. The position
 * is an offset into m_sql, so line() and pos() depend on that text being set.
 */
#include <gtest/gtest.h>

#include "db/connection.h"

namespace {

TEST(ConnectionExceptionTest, LineAndColumnOfTheErrorPosition)
{
    struct Case {
        const char* sql;
        int position;
        int line;
        int pos;
    };
    const Case cases[] = {
        {"", 13, 0, 0},
        {"SELECT 1\nFROM x", 13, 1, 5},
        {"SELECT 1 FROM x", 7, 0, 7},
        {"a\nb\ncd", 5, 2, 2},
        {"a\nb\ncd", 0, 0, 0},
        {"abc\n", 4, 1, 1},
    };
    for (const Case& c : cases) {
        kxConnection::exception e("ORA-00942: table or view does not exist", c.position);
        e.m_sql = c.sql;
        EXPECT_EQ(e.line(), c.line) << c.sql << " @" << c.position;
        EXPECT_EQ(e.pos(), c.pos) << c.sql << " @" << c.position;
    }
}

TEST(ConnectionExceptionTest, OwnErrorsCarryCodeZeroAndCopiesKeepEverything)
{
    kxConnection::exception own("Invalid Semophore", -1);
    // The message has no ORA number to take a code from, unlike the one in the test above.
    EXPECT_EQ(own.m_code, 0);
    EXPECT_EQ(own.m_position, -1);
    EXPECT_TRUE(own.m_sql.empty());

    const kxConnection::exception busy = BusyException("select 1 from dual");
    const kxConnection::exception copy(busy);
    EXPECT_EQ(wxString(copy), "Task is running. Please Wait");
    EXPECT_EQ(copy.m_code, -999);
    EXPECT_EQ(copy.m_position, 1);
    EXPECT_EQ(copy.m_sql, "select 1 from dual");
}

TEST(ConnectionExceptionTest, DirectLoginDescriptorAndRefusedParts)
{
    wxString descriptor, connectId;
    kxConnection::BuildDirectLogin({"dbhost", "1521", "SERVICE_NAME", "XE"}, descriptor, connectId);
    EXPECT_EQ(descriptor, "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))"
                          "(CONNECT_DATA=(SERVICE_NAME=XE)))");
    EXPECT_EQ(connectId, "//dbhost:1521/XE");

    // Refused are spaces and brackets, a port that is empty or not all digits, an unknown kind of
    // name, an empty name, and a list of fewer than four parts.
    const std::vector<std::vector<wxString>> refused = {
        {"db host", "1521", "SID", "XE"},
        {"dbhost)(PORT=1", "1521", "SID", "XE"},
        {"dbhost", "15x1", "SID", "XE"},
        {"dbhost", "", "SID", "XE"},
        {"dbhost", "1521", "SERVER", "XE"},
        {"dbhost", "1521", "SID", "XE)(X=Y"},
        {"dbhost", "1521", "SID", ""},
        {"dbhost", "1521", "SID"},
    };
    for (const auto& address : refused) {
        EXPECT_THROW(kxConnection::BuildDirectLogin(address, descriptor, connectId),
                     kxConnection::exception)
            << address[0];
    }
}

}  // namespace
