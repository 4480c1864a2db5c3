// A query's cursor column in the application (the worksheet's grid reads
// cells through kxQuery): each cell shows what Oracle's command-line client
// prints for a nested cursor, the label "CURSOR STATEMENT : n" (n the
// column's place) and the cursor's rows under their headings.
#include <gtest/gtest.h>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

TEST(QueryCursorCells, ACursorExpressionsCellShowsItsRows)
{
    auto c = dbtest::ConnectScott();
    ASSERT_TRUE(c);
    kxValueList none;
    kxQuery q(c.get(),
              "SELECT d.deptno, CURSOR(SELECT e.ename, e.sal FROM emp e WHERE e.deptno = d.deptno "
              "AND e.sal >= 2450 ORDER BY e.ename) FROM dept d WHERE d.deptno IN (10, 40) ORDER BY d.deptno",
              none);
    ASSERT_EQ(q.columns(), 2);
    const char* const expected[] = {
        // judgment: a number's column is at least 10 wide, as for any query.
        "CURSOR STATEMENT : 2\n\nENAME        SAL\n----- ----------\nCLARK       2450\n"
        "KING        5000",
        "CURSOR STATEMENT : 2\n\nno rows selected",
    };
    for (const char* want : expected) {
        ASSERT_FALSE(q.eof());
        q.readValue();
        std::unique_ptr<kxWValue> cell(q.readValue1());
        ASSERT_TRUE(cell);
        EXPECT_EQ(wxString(*cell), wxString(want));
    }
    EXPECT_TRUE(q.eof());
    c->Disconnect();
}

}  // namespace
