// The profiler tab on a sandbox session: the tables are made on request, a
// profiled run of a package procedure shows as a run with the package body
// as one unit, per-line counts matching the loop and the unit's source in
// line order; a run without data shows zeros; deleting a run commits none
// of the user's other work.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include <memory>

#include "grid/grid.h"
#include "support/toolkit_log.h"
#include "plsql/profiler_browser.h"
#include "widgets/hz_bar.h"
#include "widgets/my_list_ctrl.h"
#include "widgets/own_gauge.h"
#include "user_frame.h"

using vz::test::Pump;

namespace {

const char kUser[] = "VZ_PROF_GUI";

const char kBody[] =
    "create or replace package body loops as\n"
    "  procedure count_to(n number) is\n"
    "    s number := 0;\n"
    "  begin\n"
    "    for i in 1 .. n loop\n"
    "      s := s + i;\n"
    "    end loop;\n"
    "    if s < 0 then\n"
    "      s := 0;\n"
    "    end if;\n"
    "  end;\n"
    "end;";

class ProfilerTabTest : public UserFrameTest {
protected:
    void SetUp() override { Open(kUser); }
    kxProfiler* OpenTab()
    {
        auto* tab = new kxProfiler(frame->tab, -1, COMMOM::kxObjectInfo());
        frame->tab->AddNewEditor(tab);
        Pump(50);
        return tab;
    }
    // The Summary grid as label -> value.
    std::map<wxString, wxString> Summary(kxProfiler* tab)
    {
        std::map<wxString, wxString> out;
        for (int r = 0; r < tab->GetSummaryGrid()->GetNumberRows(); ++r)
            out[tab->GetSummaryGrid()->GetCellValue(r, 0)] = tab->GetSummaryGrid()->GetCellValue(r, 1);
        return out;
    }
    std::vector<wxString> PageTitles(kxProfiler* tab)
    {
        std::vector<wxString> out;
        for (size_t i = 0; i < tab->GetNotebook()->GetPageCount(); ++i)
            out.push_back(tab->GetNotebook()->GetPageText(i));
        return out;
    }

    vz::test::FailOnToolkitComplaints quiet;
};

}  // namespace

TEST_F(ProfilerTabTest, AProfiledPackageRunShowsItsUnitLinesAndSource)
{
    bool ready = false;
    wxTEST_DIALOG(ready = kxProfiler::CheckSetupProfiler(), wxExpectModal<wxMessageDialog>(wxID_YES));
    ASSERT_TRUE(ready);
    EXPECT_EQ(One("select count(*) from user_sequences where sequence_name = 'PLSQL_PROFILER_RUNNUMBER'"), "1");
    // Present now: no question.
    EXPECT_TRUE(kxProfiler::CheckSetupProfiler());

    Run("create or replace package loops as\n  procedure count_to(n number);\nend;");
    Run(kBody);
    Run("begin\n  sys.dbms_profiler.start_profiler('Run #123456');\n  loops.count_to(12);\n"
        "  sys.dbms_profiler.stop_profiler;\nend;");
    const wxString runText = One("select max(runid) from plsql_profiler_runs where run_comment = 'Run #123456'");
    long run = 0;
    ASSERT_TRUE(runText.ToLong(&run)) << runText;

    kxProfiler* tab = OpenTab();
    tab->InitRunId(int(run));
    ProfilerExplorer* tree = tab->GetExplorer();
    const wxTreeItemId runNode = tree->GetSelection();
    ASSERT_TRUE(runNode.IsOk());
    EXPECT_EQ(tree->GetItemText(runNode), "Run #123456");
    EXPECT_EQ(Summary(tab)["Run Comment"], "Run #123456");
    EXPECT_EQ(Summary(tab)["# of Packages"], "1");
    EXPECT_EQ(PageTitles(tab), (std::vector<wxString>{"Summary", "Coverage", "Time Statistics"}));

    // The package body is one unit under the run.
    tree->Expand(runNode);
    ASSERT_EQ(tree->GetChildrenCount(runNode, false), 1u);
    wxTreeItemIdValue cookie;
    const wxTreeItemId unitNode = tree->GetFirstChild(runNode, cookie);
    EXPECT_EQ(tree->GetItemText(unitNode), "LOOPS");
    EXPECT_EQ(tree->GetItemImage(unitNode), 4);
    tree->SelectItem(unitNode);
    Pump(50);
    EXPECT_EQ(PageTitles(tab), (std::vector<wxString>{"Summary", "Time Statistics", "Source Veiwer"}));
    EXPECT_EQ(Summary(tab)["Unit Name"], "LOOPS");
    EXPECT_TRUE(tab->GetToolBar()->GetToolEnabled(kxProfiler::ID_OPEN));
    EXPECT_FALSE(tab->GetToolBar()->GetToolEnabled(kxProfiler::ID_REMOVE));

    // Per-line counts match the loop; the line that did not run counts 0.
    std::map<long, long> occur;
    MyListCtrl* lines = tab->GetSourceList();
    for (unsigned i = 0; i < unsigned(lines->GetItemCount()); ++i) {
        const auto* row = lines->GetData(i);
        long line = 0, count = 0;
        (*row)[0].ToLong(&line);
        (*row)[2].ToLong(&count);
        occur[line] = count;
        double ms = -1;
        EXPECT_TRUE((*row)[1].ToCDouble(&ms) && ms >= 0) << (*row)[1];
    }
    EXPECT_EQ(occur[6], 12);
    EXPECT_EQ(occur[8], 1);
    EXPECT_EQ(occur[9], 0);
    // Shown in line order.
    EXPECT_EQ((*lines->GetData(0))[0], wxString::Format("%ld", occur.begin()->first));
    EXPECT_FALSE(tab->GetTimeChart()->GetData().empty());
    EXPECT_TRUE(tab->GetTimeChart()->m_title.StartsWith("Line Execution Times(PACKAGE BODY: LOOPS)"))
        << tab->GetTimeChart()->m_title;

    // The stored source, in line order, and the list leads into it.
    ASSERT_TRUE(tab->GetSourceEditor()->IsShown());
    EXPECT_EQ(tab->GetSourceEditor()->GetLine(5), "      s := s + i;\n");
    EXPECT_TRUE(tab->GetSourceEditor()->GetText().StartsWith("package body loops as\n"))
        << tab->GetSourceEditor()->GetText();
    for (unsigned i = 0; i < unsigned(lines->GetItemCount()); ++i)
        if ((*lines->GetData(i))[0] == "6") {
            wxListEvent select(wxEVT_LIST_ITEM_SELECTED, kxProfiler::ID_SOURCE_LIST);
            select.m_itemIndex = long(i);
            tab->OnListSourceSelected(select);
        }
    EXPECT_EQ(tab->GetSourceEditor()->GetCurrentLine(), 5);
    vz::test::SaveScreenshot(frame->frame, wxString(std::getenv("VZ_BINARY_DIR")) + "/profiler_browser.png");
    tab->GetNotebook()->SetSelection(2);
    Pump(50);
    vz::test::SaveScreenshot(frame->frame, wxString(std::getenv("VZ_BINARY_DIR")) + "/profiler_source.png");

    // The body changed after the run (its specification did not): its
    // source is no longer shown.
    wxMilliSleep(1100);
    {
        wxString changed(kBody);
        changed.Replace("s := 0;", "s := 1;");
        Run(changed);
    }
    tree->SelectItem(runNode);
    tree->SelectItem(unitNode);
    Pump(20);
    EXPECT_FALSE(tab->GetSourceEditor()->IsShown());
    EXPECT_TRUE(tab->GetNoteEditor()->IsShown());
}

TEST_F(ProfilerTabTest, ARunWithoutDataShowsZerosAndRemoveCommitsNothingElse)
{
    ASSERT_TRUE(kxProfiler::CreateProfilerTable());
    Run("begin dbms_profiler.start_profiler('empty'); dbms_profiler.stop_profiler; end;");
    Run("create table unrelated (x number)");
    Session()->commit();
    const long run = [&] {
        long r = 0;
        One("select max(runid) from plsql_profiler_runs").ToLong(&r);
        return r;
    }();

    kxProfiler* tab = OpenTab();
    tab->InitRunId(0);
    EXPECT_EQ(Summary(tab)["# of Runs"], "1");
    EXPECT_EQ(Summary(tab)["# of Executable lines"], "0");
    EXPECT_EQ(Summary(tab)["Average Execution Time per line"], "0.00 ms");
    tab->InitRunId(int(run));
    EXPECT_EQ(Summary(tab)["Run Comment"], "empty");
    EXPECT_EQ(Summary(tab)["Average Execution Time per line"], "0.00 ms");
    EXPECT_EQ(Summary(tab)["# of lines Executing Longer than the Average"], "0");
    EXPECT_EQ(tab->GetGauge()->m_fraction, 0.0f);
    EXPECT_TRUE(tab->GetToolBar()->GetToolEnabled(kxProfiler::ID_REMOVE));
    // A second tab beside the first lists the same runs.
    kxProfiler* second = OpenTab();
    second->InitRunId(0);
    EXPECT_EQ(Summary(second)["# of Runs"], "1");
    frame->tab->SetSelection(size_t(frame->tab->GetPageIndex(tab)));
    Pump(50);

    // Unrelated work in progress on the same session stays uncommitted; the
    // session the removal commits on is not left behind.
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    const wxString sessions = wxString::Format("select count(*) from v$session where username = '%s'", kUser);
    auto count = [&] {
        kxQuery q(dba.get(), sessions);
        return wxString(q.readValue());
    };
    const wxString before = count();
    Run("insert into unrelated values (1)");
    wxTEST_DIALOG(tab->Remove(), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(tab->GetExplorer()->GetChildrenCount(tab->GetExplorer()->GetRootItem(), false), 0u);
    // A session that ended may linger for a moment in the server's list.
    wxString after = count();
    for (int i = 0; i < 40 && after != before; ++i) {
        wxMilliSleep(50);
        after = count();
    }
    EXPECT_EQ(after, before);
    Session()->rollback();
    EXPECT_EQ(One("select count(*) from unrelated"), "0");
    EXPECT_EQ(One("select count(*) from plsql_profiler_runs"), "0");

    // A run this session has not committed yet: deleting it asks first, as
    // it commits the session's work with it.
    Run("begin dbms_profiler.start_profiler('pending'); dbms_profiler.stop_profiler; end;");
    tab->GetExplorer()->Load();
    wxTreeItemIdValue cookie;
    tab->GetExplorer()->SelectItem(tab->GetExplorer()->GetFirstChild(tab->GetExplorer()->GetRootItem(), cookie));
    wxTEST_DIALOG(tab->Remove(), wxExpectModal<wxMessageDialog>(wxID_YES),
                  wxExpectModal<wxMessageDialog>(wxID_NO));
    EXPECT_EQ(One("select count(*) from plsql_profiler_runs"), "1");
}
