/*
 * Runs the grid's data table against a real database session and checks how it loads rows in
 * steps. Reading a cell near the end of the loaded rows widens the wanted window, and a later
 * fetch reads up to it, so the tests call GetValue before fetch. A recorder in place of the grid
 * collects the messages sent when columns or rows are added. Other cases cover NULLs, a busy
 * session, a lost connection and a table with no query.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "worksheet/data_grid_table.h"

namespace {

using vzgrid::wxGridTableMessage;

// Stands in for the grid: records the shape messages the table sends.
class MessageRecorder : public vzgrid::wxGridTableView {
public:
    // Keeps the message id with its count, so a test can check both the order of messages and how
    // many rows or columns each one added.
    bool ProcessTableMessage(wxGridTableMessage& msg) override
    {
        msgs.push_back({msg.GetId(), msg.GetCommandInt()});
        return true;
    }
    int GetNumberRows() override { return 0; }
    int GetNumberCols() override { return 0; }
    std::vector<std::pair<int, int>> msgs;
};

class DataGridTableTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite. The table ends up with 46 rows: 45 numbered ones plus one
        // with a wide integer and a NULL string.
        dbtest::RecreateUser("WS_GRID", "pw");
        auto session = dbtest::Connect("WS_GRID", "pw");
        for (const char* sql :
             {"create table t45 (n number(15), s varchar2(10))",
              "insert into t45 select level, 'r' || level from dual connect by level <= 45",
              "insert into t45 values (12345678901234, null)", "commit"})
            kxQuery(session.get(), wxString(sql));
    }
    // Each test gets its own session, so the one that disconnects does not disturb the others.
    void SetUp() override { session = dbtest::Connect("WS_GRID", "pw"); }

    // The view is set before the first fetch; otherwise the messages about the first columns and
    // rows would not be recorded.
    std::unique_ptr<kxDataGridTable> Open(const wxString& sql)
    {
        auto table = std::make_unique<kxDataGridTable>(new kxQuery(session.get(), sql));
        table->SetMessageView(&view);
        table->initialFetch();
        return table;
    }

    // The query inside each table uses this session. Tests hold their tables as locals, which are
    // destroyed before the fixture's members.
    std::unique_ptr<kxConnection> session;
    MessageRecorder view;
};

TEST_F(DataGridTableTest, FetchesTheFirstWindowThenMoreAsDeeperRowsAreDrawn)
{
    // Sorting by n makes the row contents predictable: row 19 holds 20, and the wide integer comes
    // last.
    auto table = Open("select n, s from t45 order by n");
    ASSERT_EQ(table->GetNumberCols(), 2);
    EXPECT_EQ(table->GetColLabelValue(0), "N");
    EXPECT_EQ(table->GetNumberRows(), 20);
    EXPECT_TRUE(table->isPartial());
    EXPECT_FALSE(table->needsMoreRowsFetched());
    EXPECT_EQ(ResultStatusText(0, table->GetNumberRows(), table->isPartial()),
              "Row 1 of 20(partial)");
    ASSERT_EQ(view.msgs.size(), 2u);
    EXPECT_EQ(view.msgs[0], std::make_pair(int(vzgrid::wxGRIDTABLE_NOTIFY_COLS_APPENDED), 2));
    EXPECT_EQ(view.msgs[1], std::make_pair(int(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_APPENDED), 20));

    // Drawing row 25 asks for 60 rows; only 46 exist.
    EXPECT_EQ(table->GetValue(19, 1), "r20");
    // Row 19 is the last one loaded, so reading it raises the window from 20 to 40. The rows
    // themselves arrive with the next fetch.
    EXPECT_EQ(table->rowWindow(), 40);
    table->fetch();
    EXPECT_EQ(table->GetNumberRows(), 40);
    EXPECT_EQ(table->GetValue(25, 0), "26");
    EXPECT_EQ(table->rowWindow(), 60);
    table->fetch();
    EXPECT_EQ(table->GetNumberRows(), 46);
    EXPECT_FALSE(table->canFetchMoreRows());
    EXPECT_FALSE(table->isPartial());
    EXPECT_EQ(ResultStatusText(45, table->GetNumberRows(), table->isPartial()), "Row 46 of 46");
    // The last message carries the rows added, 46 - 40 = 6, not the new total.
    EXPECT_EQ(view.msgs.back(), std::make_pair(int(vzgrid::wxGRIDTABLE_NOTIFY_ROWS_APPENDED), 6));
}

TEST_F(DataGridTableTest, FetchAllReadsToTheEnd)
{
    auto table = Open("select n from t45");
    table->setFetchAllRecords(true);
    table->fetchAll();
    EXPECT_EQ(table->GetNumberRows(), 46);
    EXPECT_FALSE(table->isPartial());
}

TEST_F(DataGridTableTest, EmptyResultSaysNoRows)
{
    auto table = Open("select n from t45 where 1 = 0");
    EXPECT_EQ(table->GetNumberRows(), 0);
    EXPECT_FALSE(table->canFetchMoreRows());
    EXPECT_EQ(ResultStatusText(0, 0, table->isPartial()), "No rows returned.");
    // The columns are still announced, but no message is sent for zero rows.
    ASSERT_EQ(view.msgs.size(), 1u);
    EXPECT_EQ(view.msgs[0].first, int(vzgrid::wxGRIDTABLE_NOTIFY_COLS_APPENDED));
}

// Large integers keep every digit and NULL is told apart from zero by a
// flag, not by a value that could be real data.
TEST_F(DataGridTableTest, WideIntegersAndNullsKeepTheirValues)
{
    auto table = Open("select n, s, cast(null as number(9)) z, 0 zero, -2147483648 m "
                      "from t45 where n = 12345678901234");
    ASSERT_EQ(table->GetNumberRows(), 1);
    EXPECT_EQ(table->GetValue(0, 0), "12345678901234");
    EXPECT_EQ(table->GetValueAsLong(0, 0), 12345678901234L);
    EXPECT_FALSE(table->IsNullValue(0, 0));
    struct Case {
        int col;
        const char* text;
        bool null;
        long number;
    };
    // Columns 1 and 2 are a NULL string and a NULL number. Both read as 0, just like the real zero
    // in column 3, so the flag alone separates them.
    for (const Case& c : {Case{1, "", true, 0}, Case{2, "", true, 0}, Case{3, "0", false, 0},
                          Case{4, "-2147483648", false, -2147483648L}}) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(table->GetValue(0, c.col), c.text);
        EXPECT_EQ(table->IsNullValue(0, c.col), c.null);
        EXPECT_EQ(table->GetValueAsLong(0, c.col), c.number);
    }
    EXPECT_FALSE(table->isNullCell(0, 1));  // a NULL is a value object, not a missing one
    // Column 9 and row 3 lie outside this result of one row and five columns; such reads give
    // empty text and 0.
    EXPECT_EQ(table->GetValue(0, 9), "");
    EXPECT_EQ(table->GetValueAsLong(3, 0), 0);
}

TEST_F(DataGridTableTest, ABusySessionIsAskedAgainLater)
{
    auto table = Open("select n from t45");
    ASSERT_EQ(table->GetNumberRows(), 20);
    table->GetValue(19, 0);
    {
        // Holds the session until the end of this block, so the fetch inside finds it taken. The
        // wider window survives the refused fetch, and the later one reaches 40 rows.
        kxBusyGuard other(*session);
        ASSERT_EQ(other.Take(), wxSEMA_NO_ERROR);
        table->fetch();
        EXPECT_TRUE(table->busyRetry());
        EXPECT_EQ(table->GetNumberRows(), 20);
        EXPECT_TRUE(table->canFetchMoreRows());
        EXPECT_TRUE(table->needsMoreRowsFetched());
    }
    table->fetch();
    EXPECT_FALSE(table->busyRetry());
    EXPECT_EQ(table->GetNumberRows(), 40);
}

// A fetch that fails ends fetching but keeps the rows and the "(partial)" mark.
TEST_F(DataGridTableTest, AFailedFetchKeepsTheResultPartial)
{
    auto table = Open("select n from t45");
    // Widens the window first, so that the fetch has rows to ask for when the connection is gone.
    table->GetValue(19, 0);
    session->Disconnect();
    table->fetch();
    EXPECT_TRUE(table->fetchFailed());
    EXPECT_FALSE(table->fetchError().empty());
    EXPECT_EQ(table->GetNumberRows(), 20);
    // No more rows can be fetched, yet the result stays partial: the two states differ after a
    // failure, unlike at a normal end of data.
    EXPECT_FALSE(table->canFetchMoreRows());
    EXPECT_EQ(ResultStatusText(0, table->GetNumberRows(), table->isPartial()),
              "Row 1 of 20(partial)");
}

TEST_F(DataGridTableTest, ATableWithoutQueryOrRowsAnswersSafely)
{
    kxDataGridTable table(nullptr);
    table.initialFetch();
    EXPECT_EQ(table.GetNumberRows(), 0);
    EXPECT_EQ(table.GetNumberCols(), 0);
    EXPECT_FALSE(table.canFetchMoreRows());
    EXPECT_EQ(table.GetValue(0, 0), "");
    EXPECT_EQ(table.GetValueAsLong(0, 0), 0);
    EXPECT_FALSE(table.IsNullValue(0, 0));
    // Nothing is checked afterwards; the call just has to return without a query to read from.
    table.fetchAll();
}

}  // namespace
