// The Find Objects tab on a sandbox session: a search on the search thread
// fills the object list, a large result arrives without freezing the window,
// sorting twice reverses and dates run newest first, and Stop during or
// right after a search, or closing the tab or the program mid-search, ends
// cleanly (this file also runs in an AddressSanitizer build).
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "db/query.h"
#include "db/statement_event.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "plsql/search_object.h"
#include "stall_meter.h"
#include "support/temp_dir.h"

using vz::test::Pump;

namespace {

using Clock = std::chrono::steady_clock;

// A statement of blocks x 200 rows shaped as the search's: name, owner,
// type, created, modified, status; OBJ_i was created i minutes before the
// newest.
kxSearchThread::Statement Generated(int blocks)
{
    kxSearchThread::Statement s;
    s.sql = "select 'OBJ_'||n, 'SCOTT', 'TABLE', date '2024-01-01' - n / 1440, date '2024-01-01', "
            "'VALID' from (select (a.l - 1) * 200 + b.l n from (select level l from dual connect "
            "by level <= :a<int,in>) a, (select level l from dual connect by level <= 200) b) "
            "order by n";
    s.binds.emplace_back(blocks);
    return s;
}

kxSearchThread::Statement Sleeping(int seconds)
{
    kxSearchThread::Statement s;
    s.sql = "select 'X', 'SCOTT', 'TABLE', sysdate, sysdate, 'VALID' from dual where "
            "dbms_lock.sleep(:s<int,in>) is null";
    s.binds.emplace_back(seconds);
    return s;
}

class SearchTabTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::ConnectScott().release());
        SetObjectsFrame(frame->frame);
        tab = new kxSearchObject(frame->tab, -1);
        frame->tab->AddNewEditor(tab);
        Pump(50);
    }
    void TearDown() override
    {
        frame.reset();
        SetObjectsFrame(nullptr);
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }

    // Pumps events until the tab's search has ended; false after the timeout.
    bool Wait(int ms = 30000)
    {
        wxStopWatch watch;
        while (tab->IsSearching() && watch.Time() < ms)
            Pump(10);
        return !tab->IsSearching();
    }
    void PressSearch()
    {
        wxCommandEvent click(wxEVT_BUTTON, kxSearchObject::ID_SEARCH);
        tab->OnSearch(click);
    }
    void ClickColumn(int column)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, tab->GetList()->GetId());
        event.SetEventObject(tab->GetList());
        event.m_col = column;
        tab->GetList()->GetEventHandler()->ProcessEvent(event);
    }
    wxString Cell(long item, int column) const { return tab->GetList()->GetItemText(item, column); }
    wxString Status() const { return tab->GetStatusBar()->GetStatusText(1); }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSearchObject* tab = nullptr;
};

}  // namespace

TEST_F(SearchTabTest, FindsScottsTablesAndOpensNothingWhileSearching)
{
    tab->GetNameBox()->SetValue("scott.%");
    tab->GetTypeChoice()->SetStringSelection("Table");
    PressSearch();
    EXPECT_EQ(tab->GetSearchButton()->GetLabel(), "&Stop");
    ASSERT_TRUE(Wait());
    EXPECT_EQ(tab->GetSearchButton()->GetLabel(), "&Search");
    kxListCtrl* list = tab->GetList();
    std::vector<wxString> names;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        names.push_back(Cell(i, 0));
        EXPECT_EQ(Cell(i, 1), "SCOTT");
        EXPECT_EQ(Cell(i, 2), "TABLE");
        EXPECT_EQ(list->OnGetItemImage(i), int(COMMOM::OT_TABLE));
    }
    for (const char* table : {"BONUS", "DEPT", "EMP", "SALGRADE"})
        EXPECT_NE(std::find(names.begin(), names.end(), table), names.end()) << table;
    EXPECT_EQ(Status(), wxString::Format("%d objects found..", int(names.size())));

    // What the user types is bound, never part of the text: a quote finds nothing.
    tab->GetNameBox()->SetValue("scott.EMP' OR 'X'='X");
    PressSearch();
    ASSERT_TRUE(Wait());
    EXPECT_EQ(Status(), "0 objects found..");
}

TEST_F(SearchTabTest, FiftyThousandRowsFillTheListWithoutFreezingAndSortBothWays)
{
    StallMeter stalls;
    const auto start = Clock::now();
    tab->StartSearch({Generated(250)});
    ASSERT_TRUE(Wait(120000));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stalls.Stop();
    std::printf("50,000 found rows in %.0f ms; longest stall of the window %.0f ms\n", ms,
                stalls.longest);
    kxListCtrl* list = tab->GetList();
    ASSERT_EQ(list->GetItemCount(), 50000);
    EXPECT_EQ(Status(), "50000 objects found..");
    // Generous for loaded machines and sanitized builds; the figure above is
    // what the window really waited.
    EXPECT_LT(stalls.longest, 400.0);

    // Load order first; a click on Name sorts A to Z, a second click reverses.
    EXPECT_EQ(Cell(0, 0), "OBJ_1");
    ClickColumn(0);
    EXPECT_EQ(Cell(0, 0), "OBJ_1");
    EXPECT_EQ(Cell(1, 0), "OBJ_10");
    EXPECT_EQ(Cell(49999, 0), "OBJ_9999");
    ClickColumn(0);
    EXPECT_EQ(Cell(0, 0), "OBJ_9999");
    EXPECT_EQ(Cell(49999, 0), "OBJ_1");
    // Another column keeps the direction; "Created" runs newest first in the
    // first direction, oldest first in the other.
    const auto sorting = Clock::now();
    ClickColumn(3);
    std::printf("sorting 50,000 rows by date: %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - sorting).count());
    EXPECT_EQ(Cell(0, 0), "OBJ_50000");
    ClickColumn(3);
    EXPECT_EQ(Cell(0, 0), "OBJ_1");
    EXPECT_EQ(Cell(49999, 0), "OBJ_50000");
}

TEST_F(SearchTabTest, StopBreaksARunningSearchAndIsHarmlessRightAfterOne)
{
    tab->StartSearch({Sleeping(20)});
    Pump(300);
    const auto start = Clock::now();
    PressSearch();  // Stop
    ASSERT_TRUE(Wait(10000));
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
    EXPECT_TRUE(Status().Contains("cancel")) << Status();
    EXPECT_EQ(tab->GetList()->GetItemCount(), 0);
    EXPECT_EQ(tab->GetSearchButton()->GetLabel(), "&Search");

    // Stop between the end of the run and the handling of its event.
    tab->StartSearch({Generated(1)});
    while (tab->GetSearchThread()->IsRunning())
        wxMilliSleep(5);
    PressSearch();
    ASSERT_TRUE(Wait());
    EXPECT_EQ(tab->GetList()->GetItemCount(), 200);
    EXPECT_EQ(Status(), "200 objects found..");

    // No statement: finished at once with nothing found; a failing second
    // statement hands over nothing of the first.
    tab->StartSearch({});
    ASSERT_TRUE(Wait());
    EXPECT_EQ(Status(), "0 objects found..");
    kxSearchThread::Statement wrong;
    wrong.sql = "select * from no_such_table";
    tab->StartSearch({Generated(1), wrong});
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(Status().Contains("ORA-00942")) << Status();
    EXPECT_EQ(tab->GetList()->GetItemCount(), 0);

    // The session serves other work afterwards.
    kxQuery after(Session(), "select count(*) from emp");
    EXPECT_FALSE(after.eof());
}

TEST_F(SearchTabTest, ClosingTheTabMidSearchEndsTheSearch)
{
    tab->StartSearch({Sleeping(20)});
    Pump(300);
    const auto start = Clock::now();
    frame->tab->DeletePage(frame->tab->GetPageIndex(tab));
    tab = nullptr;
    Pump(100);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
    kxQuery after(Session(), "select count(*) from emp");
    EXPECT_FALSE(after.eof());
}

TEST_F(SearchTabTest, ClosingTheProgramMidSearchEndsTheSearchBeforeTheSession)
{
    tab->StartSearch({Sleeping(20)});
    Pump(300);
    const auto start = Clock::now();
    frame.reset();
    tab = nullptr;
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
}

TEST_F(SearchTabTest, TheFramesFindObjectsCommandOpensATab)
{
    RegisterSearchTabs();
    const size_t before = frame->tab->GetPageCount();
    wxCommandEvent command(wxEVT_MENU, 6033);
    frame->frame->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(frame->tab->GetPageCount(), before + 1);
    auto* opened = dynamic_cast<kxSearchObject*>(frame->tab->GetPage(before));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(frame->tab->GetPageText(before), "Find Objects");
    EXPECT_EQ(opened->GetNameBox()->GetValue(), "SCOTT.%");
    EXPECT_EQ(opened->GetList()->GetColumnCount(), 6);
}
