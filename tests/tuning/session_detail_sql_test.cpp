// The session detail's statements: the session's identifiers, read from the
// server, travel as bound values; each page picks its session by the
// identifiers it needs.
#include <gtest/gtest.h>

#include "tuning/session_detail_sql.h"

namespace {

// Checks the statement texts and their bound values without a database. A query builder returns
// the text together with its values, and the tests look for a typed placeholder in the one and the
// identifier in the other. This key gives the sid, serial number and process address used
// throughout; an empty key stands for a group node and must produce no statement.
const SessionKey kSession{"42", "7", "00000000000A1B2C"};

// Turns the bound values into text in the order they are bound, so a swapped pair would show up in
// a comparison.
std::vector<wxString> Texts(const kxValueList& values)
{
    std::vector<wxString> texts;
    for (const kxWValue& value : values)
        texts.push_back(wxString(value));
    return texts;
}

TEST(SessionDetailSql, EveryPageBindsTheSessionItPicks)
{
    // Most pages need just the sid. The process page goes by the address instead, and the long
    // operations page binds sid and then serial number.
    const struct {
        int page;
        const char* condition;  // as the statement holds it
        std::vector<wxString> values;
    } cases[] = {
        {kPageSession, "SID = TO_NUMBER(:sid<char[40]>)", {"42"}},
        {kPageProcess, "addr = :paddr<char[40]>", {"00000000000A1B2C"}},
        {kPageIO, "SID = TO_NUMBER(:sid<char[40]>)", {"42"}},
        {kPageLocks, "c.SID = TO_NUMBER(:sid<char[40]>) order by b.sid, b.id2", {"42"}},
        {kPageLockedBy, "(select id1 from v$lock where SID = TO_NUMBER(:sid<char[40]>) and lmode=0)", {"42"}},
        {kPageAccess, "FROM v$access WHERE SID = TO_NUMBER(:sid<char[40]>)", {"42"}},
        {kPageLongOps, "(sid = TO_NUMBER(:sid<char[40]>) and serial# = TO_NUMBER(:serial<char[40]>)) order by sid",
         {"42", "7"}},
        {kPageStatistics, "(a.statistic#=b.statistic#) and SID = TO_NUMBER(:sid<char[40]>)", {"42"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const BoundSql sql = SessionPageQuery(c.page, kSession);
        EXPECT_NE(sql.sql.Find(c.condition), wxNOT_FOUND) << sql.sql;
        EXPECT_EQ(Texts(sql.values), c.values);
        // No identifier of the session is pasted into the text.
        EXPECT_EQ(sql.sql.Find("42"), wxNOT_FOUND);
        EXPECT_EQ(sql.sql.Find("A1B2C"), wxNOT_FOUND);
        // An empty key (a group node) runs nothing.
        EXPECT_TRUE(SessionPageQuery(c.page, SessionKey()).IsEmpty());
    }
    // The lock page reads dba_objects whatever the session's views setting.
    EXPECT_NE(SessionPageQuery(kPageLocks, kSession).sql.Find("from dba_objects a"), wxNOT_FOUND);
    // These three pages have no single list query here; they are served by builders of their own,
    // such as CurrentWaitsQuery and OpenCursorsQuery.
    for (int page : {int(kPageWaits), int(kPageStatement), int(kPageOpenCursor)})
        EXPECT_TRUE(SessionPageQuery(page, kSession).IsEmpty());
}

TEST(SessionDetailSql, StatementAndCursorQueriesBindWhatTheServerGave)
{
    // A value of any shape stays a value.
    const SessionKey odd{"1' OR '1'='1", "2", "x"};
    const BoundSql hash = StatementHashQuery(odd);
    // Pasted into the text, this sid would leave a quoted 1 behind. The bound value must come back
    // whole, quotes included.
    EXPECT_EQ(hash.sql.Find("'1'"), wxNOT_FOUND);
    EXPECT_EQ(Texts(hash.values), std::vector<wxString>{"1' OR '1'='1"});

    const BoundSql text = StatementTextQuery("3418765432");
    // The server keeps a long statement in numbered pieces, which make sense only when read in
    // order.
    EXPECT_NE(text.sql.Find("WHERE HASH_VALUE=TO_NUMBER(:hash<char[31]>) ORDER BY PIECE"), wxNOT_FOUND);
    EXPECT_EQ(Texts(text.values), std::vector<wxString>{"3418765432"});

    // When the key names a session, the address and hash value passed beside it go unused: 42 is
    // the only value bound.
    const BoundSql bySession = CursorFiguresQuery(kSession, "ignored", "ignored");
    EXPECT_NE(bySession.sql.Find("FROM v$session\nwhere SID = TO_NUMBER(:sid<char[40]>))"), wxNOT_FOUND);
    EXPECT_EQ(Texts(bySession.values), std::vector<wxString>{"42"});
    // With an empty key the cursor is found by address and then hash value, bound in that order.
    // The address is a raw column, hence hextoraw.
    const BoundSql byCursor = CursorFiguresQuery(SessionKey(), "0000000012345678", "305419896");
    EXPECT_NE(byCursor.sql.Find("WHERE (address = hextoraw(:addr<CHAR[50]>)) and (hash_value = :hash<CHAR[31]>)"),
              wxNOT_FOUND);
    EXPECT_EQ(Texts(byCursor.values), (std::vector<wxString>{"0000000012345678", "305419896"}));

    const BoundSql cursors = OpenCursorsQuery(kSession);
    EXPECT_NE(cursors.sql.Find("and O.SID = TO_NUMBER(:sid<char[40]>)"), wxNOT_FOUND);
    EXPECT_TRUE(OpenCursorsQuery(SessionKey()).IsEmpty());
    EXPECT_TRUE(CurrentWaitsQuery(SessionKey()).IsEmpty());
    EXPECT_NE(TotalWaitsQuery(kSession).sql.Find("FROM v$session_event WHERE SID = TO_NUMBER(:sid<char[40]>) ORDER BY SID"),
              wxNOT_FOUND);
}

TEST(SessionDetailSql, RatiosDivideWholeNumbersAndShowZeroForNoDivisor)
{
    // Division drops the remainder: 10 / 3 gives 3 and 10 / 4 gives 2. A count of zero gives "0"
    // for its own ratio and leaves the other one alone.
    const struct {
        long value, executions, rows;
        const char *total, *perExecution, *perRow;
    } cases[] = {
        {10, 3, 4, "10", "3", "2"},
        {10, 0, 4, "10", "0", "2"},
        {10, 3, 0, "10", "3", "0"},
        {0, 0, 0, "0", "0", "0"},
    };
    for (const auto& c : cases) {
        const CursorRatio ratio = MakeCursorRatio(c.value, c.executions, c.rows);
        EXPECT_EQ(ratio.total, c.total);
        EXPECT_EQ(ratio.perExecution, c.perExecution);
        EXPECT_EQ(ratio.perRow, c.perRow);
    }
    // Spaces around a number are accepted. Empty text and "1.5" both give 0, so a fraction isn't
    // cut down to 1.
    EXPECT_EQ(FigureValue(" 17 "), 17);
    EXPECT_EQ(FigureValue(""), 0);
    EXPECT_EQ(FigureValue("1.5"), 0);
}

}  // namespace
