#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "support/toolkit_log.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"

namespace {

using vz::test::Pump;

class ResultGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::ConnectScott().release());
        RegisterResultGrid();
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override
    {
        SetResultTabMaker(nullptr);
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    kxSqlGridPanel* Run(const wxString& text)
    {
        return dynamic_cast<kxSqlGridPanel*>(wstest::SheetFrame::RunToFirstResult(sheet, text));
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSqlWindow* sheet = nullptr;
};

TEST_F(ResultGridTest, ASelectShowsItsRowsInTheGrid)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    EXPECT_EQ(ResultTabGrid(tab), grid);
    Pump(200);
    ASSERT_EQ(grid->GetNumberRows(), 14);
    EXPECT_EQ(grid->GetColLabelValue(0), "EMPNO");
    EXPECT_EQ(grid->GetCellValue(0, 0), "7369");
    EXPECT_FALSE(grid->getDataGridTable()->isPartial());
    EXPECT_TRUE(tab->GetStatusText().StartsWith("Row ")) << tab->GetStatusText();
    EXPECT_TRUE(tab->GetStatusText().EndsWith(" of 14")) << tab->GetStatusText();
}

TEST_F(ResultGridTest, MoreRowsComeWhenIdleAndFetchAllReadsTheRest)
{
    kxSqlGridPanel* tab = Run("select level n from dual connect by level <= 500;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(300);
    // The rows drawn ask for the next ones; never the whole result.
    EXPECT_GT(grid->GetNumberRows(), 20);
    EXPECT_LT(grid->GetNumberRows(), 500);
    EXPECT_TRUE(tab->GetStatusText().EndsWith("(partial)")) << tab->GetStatusText();

    tab->FetchAll();
    Pump(100);
    EXPECT_EQ(grid->GetNumberRows(), 500);
    EXPECT_EQ(grid->GetCellValue(499, 0), "500");
    EXPECT_EQ(tab->GetStatusText(), "Row 500 of 500");
}

// Last's progress box lets the idle fetch in while Last holds the session:
// that is no other statement keeping it busy, and once every row is in the
// status line says nothing of a busy session.
TEST_F(ResultGridTest, AfterLastFetchedEveryRowTheStatusSaysNothingOfABusySession)
{
    kxSqlGridPanel* tab = Run("select level n from dual connect by level <= 60000;\n");
    ASSERT_NE(tab, nullptr);
    kxDataGrid* grid = tab->GetGrid();
    Pump(100);
    tab->FetchAll();
    Pump(100);
    ASSERT_EQ(grid->GetNumberRows(), 60000);
    EXPECT_EQ(tab->GetStatusText(), "Row 60000 of 60000");
    grid->SetGridCursor(10, 0);
    Pump(50);
    EXPECT_EQ(tab->GetStatusText(), "Row 11 of 60000");
}

TEST_F(ResultGridTest, ResultsKeepRoomForTheirToolBarWhenTheWindowGetsShorter)
{
    kxSqlGridPanel* tab = Run("select * from emp;\n");
    ASSERT_NE(tab, nullptr);
    wxToolBar* tools = nullptr;
    for (wxWindow* child : tab->GetChildren())
        if (auto* bar = dynamic_cast<wxToolBar*>(child))
            tools = bar;
    ASSERT_NE(tools, nullptr);
    // As when the output pane opens below the sheet: the sheet loses most of
    // its height at once, and the sash stays where it was.
    vz::test::FailOnToolkitComplaints quiet;
    frame->frame->SetSize(wxSize(1100, 480));
    Pump(300);
    EXPECT_GE(tools->GetSize().GetHeight(), tools->GetBestSize().GetHeight());
}

}  // namespace
