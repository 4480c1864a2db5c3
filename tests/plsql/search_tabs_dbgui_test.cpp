// The source search and recycle-bin tabs on a sandbox session: a whole-word
// search finds every line holding the word in packages and views; a
// dropped table is found in the recycle bin and flashed back with its rows;
// a tab closed mid-search ends its search.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <chrono>
#include <memory>
#include <set>

#include "objects/object_list.h"
#include "plsql/search_code.h"
#include "plsql/search_object.h"
#include "plsql/search_recycle.h"
#include "user_frame.h"

using vz::test::Pump;

namespace {

// Adds a timed wait to the frame fixture. A test opens its own user's session with Open, puts a
// search panel on frame->tab, starts a search and calls Wait before it reads the list, because the
// search runs on while events are pumped.
class SearchTabsTest : public UserFrameTest {
protected:
    // Needs nothing of the panel but IsSearching(), so it serves both the source search and the
    // recycle-bin tab. It gives up after ms milliseconds, and callers assert the result so that
    // they don't read a half-filled list.
    template <class Tab>
    bool Wait(Tab* tab, int ms = 30000)
    {
        wxStopWatch watch;
        while (tab->IsSearching() && watch.Time() < ms)
            Pump(10);
        // Asks the panel and not the watch, so a search that ended in the last pumping step still
        // counts as finished.
        return !tab->IsSearching();
    }
};

// Answers the rename dialog in the user's place: wxTEST_DIALOG calls OnInvoked when the dialog
// would be shown, the name goes into its field, and the returned wxID_OK becomes the dialog's
// result.
class RenameTo : public wxExpectModalBase<RenameDlg, RenameTo> {
public:
    explicit RenameTo(const wxString& name) : m_name(name) {}

protected:
    int OnInvoked(RenameDlg* dialog) const override
    {
        dialog->GetNewNameField()->SetValue(m_name);
        return wxID_OK;
    }

private:
    wxString m_name;
};

}  // namespace

TEST_F(SearchTabsTest, WholeWordSourceSearchFindsEveryLineInPackagesAndViews)
{
    Open("VZ_SRC_SEARCH");
    // Has to exist before the view, which selects from it.
    Run("create table totals (total number, subtotal number)");
    Run("create or replace package calc as\n"   // 1
        "  total number;\n"                      // 2 hit
        "  procedure add_up;\n"                  // 3
        "end;");
    Run("create or replace package body calc as\n"      // 1
        "  procedure add_up is\n"                        // 2
        "    subtotal number := 0; total_x number;\n"    // 3 hit: underscore is no letter
        "  begin\n"                                      // 4
        "    subtotal := subtotal + 1; total := 1;\n"    // 5 hit at the second occurrence
        "    subtotal := 2;\n"                           // 6 no hit
        "  end;\n"                                       // 7
        "end;");
    Run("create or replace view total_v as\nselect total\n\nfrom totals");

    auto* tab = new kxSearchCodePanel(frame->tab, -1);
    frame->tab->AddNewEditor(tab);
    tab->GetTextBox()->SetValue("total");
    tab->GetWholeWord()->SetValue(true);
    tab->GetTypeBox(7)->SetValue(true);  // View
    wxCommandEvent click(wxEVT_BUTTON, kxSearchCodePanel::ID_SEARCH);
    tab->OnSearch(click);
    ASSERT_TRUE(Wait(tab));

    std::set<std::pair<wxString, wxString>> hits;
    CodeListCtrl* list = tab->GetList();
    for (long i = 0; i < list->GetItemCount(); ++i) {
        hits.insert({list->GetItemText(i, 0), list->GetItemText(i, 1)});
        EXPECT_NE(list->OnGetItemImage(i), 0) << list->GetItemText(i, 2);
    }
    // The view's text starts at its query; "from totals" holds no whole word.
    const std::set<std::pair<wxString, wxString>> expected = {
        {"CALC", "2"}, {"CALC", "3"}, {"CALC", "5"}, {"TOTAL_V", "1"}};
    EXPECT_EQ(hits, expected);
    // The set hides a row listed twice, but this count does not: three lines of CALC and one of
    // TOTAL_V make 4.
    EXPECT_EQ(tab->GetStatusBar()->GetStatusText(0), "Found 4 occurrences..");
}

TEST_F(SearchTabsTest, ADroppedTableIsFoundAndFlashedBackWithItsRows)
{
    Open("VZ_RECYCLE");
    // The primary key brings an index that is dropped together with the table, so the bin may also
    // show a row of type INDEX.
    Run("create table keep_me (id number primary key, name varchar2(10))");
    Run("insert into keep_me values (1, 'a')");
    Run("insert into keep_me values (2, 'b')");
    Run("insert into keep_me values (3, 'c')");
    Run("create table gone (x number)");
    Session()->commit();
    Run("drop table keep_me");
    Run("drop table gone");

    auto* tab = new kxSearchRecyclePanel(frame->tab, -1);
    frame->tab->AddNewEditor(tab);
    EXPECT_EQ(tab->GetNameBox()->GetValue(), "VZ_RECYCLE.%");
    wxCommandEvent click(wxEVT_BUTTON, kxSearchRecyclePanel::ID_SEARCH);
    tab->OnSearch(click);
    ASSERT_TRUE(Wait(tab));
    kxListCtrl* list = tab->GetList();
    // -1 means not found. Both tables must turn up, while the index row is optional and its menu
    // is checked only when there is one.
    long table = -1, index = -1, gone = -1;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        EXPECT_EQ(list->GetItemText(i, 3), "N/A");
        if (list->GetItemText(i, 2) == "KEEP_ME")
            table = i;
        else if (list->GetItemText(i, 2) == "GONE")
            gone = i;
        else if (list->GetItemText(i, 4) == "INDEX")
            index = i;
    }
    ASSERT_GE(table, 0);
    ASSERT_GE(gone, 0);
    EXPECT_TRUE(tab->GetStatusBar()->GetStatusText(1).EndsWith("objects found.."));

    // What each row offers.
    auto select = [&](std::vector<long> rows) {
        // Clears the old selection first; otherwise the rows of successive calls would add up and
        // MenuEntries would answer for all of them.
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        for (long r : rows)
            list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    };
    using Ids = std::vector<int>;
    // Across the three selections 6002 and 6003 are offered each time, 6004 only while a single
    // row is selected, and 6005 only for a single table.
    select({table});
    EXPECT_EQ(tab->MenuEntries(), (Ids{6002, 6003, 6004, 6005}));
    if (index >= 0) {
        select({index});
        EXPECT_EQ(tab->MenuEntries(), (Ids{6002, 6003, 6004}));
    }
    select({table, gone});
    EXPECT_EQ(tab->MenuEntries(), (Ids{6002, 6003}));

    // Purge one table for good.
    select({gone});
    // The purge asks first and gets Yes. It then runs on like a search, so the count is read only
    // after Wait.
    wxTEST_DIALOG(tab->Purge(), wxExpectModal<wxMessageDialog>(wxID_YES));
    ASSERT_TRUE(Wait(tab));
    EXPECT_EQ(One("select count(*) from user_recyclebin where original_name = 'GONE'"), "0");

    // Flash the other back under a new name: it returns with its rows.
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 2) == "KEEP_ME")
            table = i;
    // The row was looked up again just above, because the purge can change the list and leave the
    // earlier index on another row.
    select({table});
    wxTEST_DIALOG(tab->FlashBack(), RenameTo("kept"));
    ASSERT_TRUE(Wait(tab));
    EXPECT_EQ(One("select count(*) from kept"), "3");
    EXPECT_EQ(One("select count(*) from user_recyclebin where original_name = 'KEEP_ME' and type = 'TABLE'"), "0");
}

TEST_F(SearchTabsTest, ClosingTheSourceSearchMidSearchEndsItsSearch)
{
    Open("VZ_SRC_CLOSE");
    auto* tab = new kxSearchCodePanel(frame->tab, -1);
    frame->tab->AddNewEditor(tab);
    kxSearchThread::Statement sleeping;
    sleeping.sql = "select 'X', 'Y', 'PROCEDURE', 1, 'z' from dual where dbms_lock.sleep(20) is null";
    tab->StartSearch({sleeping});
    Pump(300);
    const auto start = std::chrono::steady_clock::now();
    frame->tab->DeletePage(frame->tab->GetPageIndex(tab));
    Pump(100);
    // The time covers deleting the page and the 100 ms of pumping after it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    // The frame's own session must still answer after the tab is gone.
    EXPECT_EQ(One("select count(*) from dual"), "1");
}

TEST_F(SearchTabsTest, TheFramesCommandsOpenTheSearchTabs)
{
    Open("VZ_SRC_CMDS");
    RegisterSearchTabs();
    for (const auto& command : {std::make_pair(6032, "Source Code Search"), std::make_pair(6034, "Find Recycle Bin")}) {
        // The old count is also the index of the added page: with one page open, the count must
        // become 2 and the new caption stands at index 1.
        const size_t before = frame->tab->GetPageCount();
        wxCommandEvent open(wxEVT_MENU, command.first);
        frame->frame->GetEventHandler()->ProcessEvent(open);
        ASSERT_EQ(frame->tab->GetPageCount(), before + 1);
        EXPECT_EQ(frame->tab->GetPageText(before), command.second);
    }
}
