// The session detail on the sandbox: a DBA opens it on another user's
// session that has run a statement. "Current Statement" shows the text, the
// plan from the cursor cache and the cursor's figures; the list pages fill
// when turned to (a lock the session holds, its V$SESSION row, an empty
// "Long Ops" with its columns); a group node leaves every page as it was;
// "Open Cursor" lists the statement with its plan.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/sql_sheet.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/grid.h"
#include "objects/frame_access.h"
#include "support/temp_dir.h"
#include "tuning/plan_tree.h"
#include "tuning/session_detail.h"
#include "tuning/session_statement_pages.h"
#include "widgets/my_list_ctrl.h"

using vz::test::Pump;

namespace {

// Runs the session detail against a live database with two sides: a SYSTEM session that looks, and
// a VZ_DETAIL session that is looked at. SetUp opens both, lets the user run a known statement,
// reads that session's key from v$session and puts the detail in its own window. A test then calls
// SetSelectedSession and turns to a page, in that order, since turning is what fills the page.
// Work on the user's session has to be done before the turn to be seen. Exec runs a statement
// without bound values on either side.
void Exec(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

// Gives the first column of the first row, or an empty string when the query returns no row.
wxString One(kxConnection& session, const wxString& sql)
{
    kxQuery query(&session, sql);
    return query.eof() ? wxString() : wxString(query.readValue());
}

// Walks the tree with a stack instead of recursion. The root's label always comes first, which
// callers use through front(), but siblings come out last to first, so no other order can be
// relied on.
std::vector<wxString> Labels(kxPlanTree& tree)
{
    std::vector<wxString> labels;
    std::vector<wxTreeItemId> todo{tree.GetRootItem()};
    while (!todo.empty()) {
        const wxTreeItemId item = todo.back();
        todo.pop_back();
        // An empty tree has no valid root; it is skipped here and the result is an empty list.
        if (!item.IsOk())
            continue;
        labels.push_back(tree.GetItemText(item));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie))
            todo.push_back(c);
    }
    return labels;
}

bool AnyContains(const std::vector<wxString>& labels, const wxString& part)
{
    for (const wxString& label : labels)
        if (label.Contains(part))
            return true;
    return false;
}

// Finds a column by its caption, ignoring case, and gives -1 when there is none. Looking columns
// up this way keeps the tests free of their order.
int Column(wxListCtrl& list, const wxString& caption)
{
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        wxListItem item;
        // The mask tells GetColumn which fields to fill in; the caption is asked for here.
        item.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, item);
        if (item.GetText().CmpNoCase(caption) == 0)
            return c;
    }
    return -1;
}

class SessionDetailTest : public testing::Test {
protected:
    // Runs once for the whole suite, so the tests share the probe table and must roll back what
    // they change in it.
    static void SetUpTestSuite()
    {
        dbtest::RecreateUser("VZ_DETAIL", "pw");
        auto session = dbtest::Connect("VZ_DETAIL", "pw");
        Exec(*session, "CREATE TABLE probe (n number, s varchar2(10))");
        Exec(*session, "INSERT INTO probe SELECT level, 'S' || level FROM dual CONNECT BY level <= 20");
        // The rows are read from other sessions later, and those see them only once they are
        // committed.
        Exec(*session, "COMMIT");
    }

    void SetUp() override
    {
        // release() gives up the pointer, so the temporary unique_ptr doesn't close the connection
        // that the frame goes on using.
        frame = std::make_unique<wstest::SheetFrame>(config,
                                                     dbtest::Connect("SYSTEM", dbtest::Login().systemPassword).release());
        SetObjectsFrame(frame->frame);
        user = dbtest::Connect("VZ_DETAIL", "pw");
        // Read before the probe query: anything run later on this session would replace that query
        // as its last statement, and the tests expect its text.
        key.sid = One(*user, "select sys_context('USERENV', 'SESSIONID') from dual");
        // The statement the session ran last.
        {
            kxQuery query(user.get(), "select s from probe where s = 'none'");
            while (!query.eof())
                query.readValue();
        }
        kxConnection* dba = CurrentSession();
        ASSERT_NE(dba, nullptr);
        kxValueList values{kxWValue(key.sid)};
        kxQuery row(dba, "select serial#, paddr from v$session where sid = :sid<char[40]>", values);
        // A failed ASSERT ends SetUp and skips the test body, but TearDown still runs. That is why
        // host starts as null.
        ASSERT_FALSE(row.eof());
        // Values are read in the order of the select list, serial# first and then paddr.
        key.serial = wxString(row.readValue());
        key.paddr = wxString(row.readValue());

        host = new wxFrame(frame->frame, wxID_ANY, "Session detail", wxDefaultPosition, wxSize(1000, 650));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        detail = new kxDbaSesDetail(host, nullptr, wxID_ANY,
                                    wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
        sizer->Add(detail, 1, wxEXPAND);
        host->SetSizer(sizer);
        host->Show();
        Pump(100);
    }
    void TearDown() override
    {
        // Null when SetUp stopped early or when a test has already destroyed the window.
        if (host)
            host->Destroy();
        // Destroy only marks a top-level window for deletion. Handling events here lets it really
        // go while the frame and the sessions still exist.
        Pump(50);
        user.reset();
        frame.reset();
        SetObjectsFrame(nullptr);
    }

    // Selects a tab and handles events so that the page can fill. The argument is a position among
    // the open tabs, which equals the kPage constant only as long as no tab before it has been
    // closed.
    void Turn(int page)
    {
        detail->SetSelection(page);
        Pump(50);
    }

    // Declared first and therefore destroyed last, so the directory outlives the frame that was
    // given it.
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    std::unique_ptr<kxConnection> user;
    SessionKey key;
    wxFrame* host = nullptr;
    // A child of host and destroyed with it, so the fixture never deletes it and it mustn't be
    // used once host is gone.
    kxDbaSesDetail* detail = nullptr;
};

TEST_F(SessionDetailTest, CurrentStatementShowsTextPlanAndFigures)
{
    ASSERT_EQ(detail->GetPageCount(), size_t(kPageCount));
    detail->SetSelectedSession(key);
    Turn(kPageStatement);
    StatementNotebook* statement = detail->Statement();
    // As its user wrote it.
    EXPECT_EQ(statement->Editor()->GetText(), "select s from probe where s = 'none'");
    EXPECT_TRUE(statement->Editor()->GetReadOnly());

    const std::vector<wxString> plan = Labels(*statement->Plan());
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(plan.front().StartsWith("SELECT STATEMENT")) << plan.front();
    EXPECT_TRUE(AnyContains(plan, "TABLE ACCESS FULL"));
    EXPECT_TRUE(AnyContains(plan, "VZ_DETAIL.PROBE"));

    wxPropertyGrid* figures = statement->Information()->Properties();
    const wxPGProperty* executions = figures->GetPropertyByName("EXECUTIONS");
    ASSERT_NE(executions, nullptr);
    // At least one rather than exactly one, because SetUp runs the same text for each test and the
    // server may count them on one shared cursor. Text that isn't a number would give 0 and fail.
    EXPECT_GE(FigureValue(executions->GetValueAsString()), 1);
    ASSERT_EQ(statement->Information()->RatioList()->GetItemCount(), 4);
    EXPECT_EQ(statement->Information()->RatioList()->GetItemText(3, 0), "Buffer Gets");

    const wxString shots = wxString(std::getenv("VZ_BINARY_DIR"));
    Pump(100);
    vz::test::SaveScreenshot(host, shots + "/session_detail_statement.png");
    // Tab 1 holds the plan and tab 2 the figures. Events are handled before each picture so that
    // the new tab has been painted.
    statement->SetSelection(1);
    Pump(100);
    vz::test::SaveScreenshot(host, shots + "/session_detail_plan.png");
    statement->SetSelection(2);
    Pump(100);
    vz::test::SaveScreenshot(host, shots + "/session_detail_figures.png");
}

TEST_F(SessionDetailTest, ListPagesFillWhenTurnedToAndAGroupNodeLeavesThem)
{
    // Setting s to itself changes no data, yet it locks the row and the table until the rollback.
    // It has to stay open while the lock page is read.
    Exec(*user, "update probe set s = s where n = 1");
    detail->SetSelectedSession(key);
    Turn(kPageLocks);
    MyListCtrl* locks = detail->PageList(kPageLocks);
    ASSERT_GE(locks->GetItemCount(), 1);
    const int object = Column(*locks, "OBJECT_NAME");
    const int mode = Column(*locks, "LOCK MODE");
    ASSERT_GE(object, 0);
    ASSERT_GE(mode, 0);
    bool tableLock = false;
    // Both texts must be in the same row. The session may hold other locks too, so every row is
    // looked at.
    for (long row = 0; row < locks->GetItemCount(); ++row)
        tableLock |= locks->GetItemText(row, object) == "PROBE" && locks->GetItemText(row, mode) == "Row Excl";
    EXPECT_TRUE(tableLock);
    Exec(*user, "rollback");

    Turn(kPageSession);
    MyListCtrl* session = detail->PageList(kPageSession);
    ASSERT_EQ(session->GetItemCount(), 1);
    EXPECT_EQ(session->GetItemText(0, Column(*session, "SID")), key.sid);
    EXPECT_EQ(session->GetItemText(0, Column(*session, "USERNAME")), "VZ_DETAIL");
    Turn(kPageProcess);
    EXPECT_EQ(detail->PageList(kPageProcess)->GetItemCount(), 1);
    Turn(kPageLongOps);
    // No rows is the expected result, but the columns must still be there.
    EXPECT_EQ(detail->PageList(kPageLongOps)->GetItemCount(), 0);
    EXPECT_GE(detail->PageList(kPageLongOps)->GetColumnCount(), 6);
    Turn(kPageStatistics);
    EXPECT_GT(detail->PageList(kPageStatistics)->GetItemCount(), 0);
    Turn(kPageWaits);
    EXPECT_EQ(detail->CurrentWaits()->GetItemCount(), 1);

    // A group node: nothing runs, the page keeps its rows.
    detail->SetSelectedSession(SessionKey());
    Turn(kPageSession);
    // Asks for a refresh outright, so the row is shown to survive that as well as the turn.
    detail->RefreshPageDetail();
    EXPECT_EQ(detail->PageList(kPageSession)->GetItemCount(), 1);
}

// The user may close a tab: the pages after it move up a place, and each
// still fills itself when turned to.
TEST_F(SessionDetailTest, PagesFillAfterATabBeforeThemIsClosed)
{
    detail->SetSelectedSession(key);
    ASSERT_TRUE(detail->DeletePage(kPageIO));
    EXPECT_EQ(detail->PageList(kPageIO), nullptr);
    // Looked up by window, because the closed tab has moved this one from its constant to one
    // place lower.
    Turn(detail->GetPageIndex(detail->Statement()));
    EXPECT_EQ(detail->GetSelection(), kPageStatement - 1);
    EXPECT_EQ(detail->Statement()->Editor()->GetText(), "select s from probe where s = 'none'");
    // Turn takes a position, hence the minus one, while PageList goes on taking the unchanged
    // constant.
    Turn(kPageStatistics - 1);
    EXPECT_GT(detail->PageList(kPageStatistics)->GetItemCount(), 0);
    // Nothing is left of the closed page to refresh.
    detail->RefreshDetail(kPageIO);
    detail->RefreshPageDetail();
    EXPECT_GT(detail->PageList(kPageStatistics)->GetItemCount(), 0);
}

TEST_F(SessionDetailTest, OpenCursorListsTheStatementWithItsPlan)
{
    detail->SetSelectedSession(key);
    Turn(kPageOpenCursor);
    OpenCursorSplitter* cursors = detail->OpenCursors();
    ASSERT_GE(cursors->Grid()->GetNumberRows(), 1);
    EXPECT_EQ(cursors->Grid()->GetCellValue(0, OpenCursorSplitter::COL_TEXT), "select s from probe where s = 'none'");
    EXPECT_EQ(cursors->Grid()->GetCellValue(0, OpenCursorSplitter::COL_SID), key.sid);
    EXPECT_TRUE(AnyContains(Labels(*cursors->Plan()), "TABLE ACCESS FULL"));
    // The figures of the cursor found by its address and hash value.
    ASSERT_NE(cursors->Information()->Properties()->GetPropertyByName("HASH_VALUE"), nullptr);
    EXPECT_EQ(cursors->Information()->Properties()->GetPropertyByName("HASH_VALUE")->GetValueAsString(),
              cursors->Grid()->GetCellValue(0, OpenCursorSplitter::COL_HASH));
    cursors->Grid()->SetGridCursor(0, 0);
    const wxString full = cursors->GetFullText();
    EXPECT_EQ(full, "select s from probe where s = 'none'");

    // Flip turns the split; Send opens a worksheet holding the whole text.
    const wxSplitMode before = cursors->GetSplitMode();
    // The event is built by hand with the tool's id, so it reaches the same handler as a click on
    // the toolbar.
    wxCommandEvent flip(wxEVT_TOOL, OpenCursorSplitter::ID_FLIP);
    cursors->ProcessWindowEvent(flip);
    EXPECT_NE(cursors->GetSplitMode(), before);
    EXPECT_TRUE(cursors->IsSplit());
    wxCommandEvent send(wxEVT_TOOL, OpenCursorSplitter::ID_SEND);
    cursors->ProcessWindowEvent(send);
    Pump(50);
    SqlSheet* sheet = SqlSheetOf(frame->frame->Panel());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSheetEditor()->GetText(), full);
}

TEST_F(SessionDetailTest, LockedByNamesTheSessionThatBlocksIt)
{
    // A second session of the same user: its open update holds row 2, which the user's session
    // will then wait for.
    auto blocker = dbtest::Connect("VZ_DETAIL", "pw");
    const wxString blockerSid = One(*blocker, "select sys_context('USERENV', 'SESSIONID') from dual");
    Exec(*blocker, "update probe set s = s where n = 2");
    // The update doesn't return until the blocker lets go, so it needs a thread of its own. Until
    // the join, only this thread may use the user's connection. An exception leaving the thread
    // would end the whole program, so it is caught here.
    std::thread waiter([this] {
        try {
            Exec(*user, "update probe set s = s where n = 2");
        } catch (const kxConnection::exception&) {
        }
    });
    // The user's session waits for the blocker's row.
    kxConnection* dba = CurrentSession();
    bool waiting = false;
    // Asks up to 50 times, 100 ms apart, so about five seconds at most. A lock row with lmode 0 is
    // a request that hasn't been granted.
    for (int i = 0; i < 50 && !waiting; ++i) {
        kxValueList values{kxWValue(key.sid)};
        kxQuery query(dba, "select count(*) from v$lock where sid = :sid<char[40]> and lmode = 0", values);
        waiting = !query.eof() && query.readValue().toInt() > 0;
        if (!waiting)
            wxMilliSleep(100);
    }
    // Must not be an ASSERT: returning here would destroy a thread that hasn't been joined, which
    // ends the program.
    EXPECT_TRUE(waiting);
    detail->SetSelectedSession(key);
    Turn(kPageLockedBy);
    MyListCtrl* lockedBy = detail->PageList(kPageLockedBy);
    // The results are kept in locals and checked after the join, so the lock is released first
    // whatever they are.
    const long rows = lockedBy->GetItemCount();
    const wxString first = rows > 0 ? lockedBy->GetItemText(0, Column(*lockedBy, "SID")) : wxString();
    // The order matters. The blocker's rollback frees the waiting update; joining before it would
    // wait forever. The user's update has then gone through and needs a rollback of its own.
    Exec(*blocker, "rollback");
    waiter.join();
    Exec(*user, "rollback");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(first, blockerSid);
}

TEST_F(SessionDetailTest, ListLayoutsAreKeptInTheSessionManagersGroup)
{
    detail->SetSelectedSession(key);
    Turn(kPageIO);
    ASSERT_GT(detail->PageList(kPageIO)->GetColumnCount(), 1);
    // The layout is expected in the file once the window has gone. Clearing host keeps TearDown
    // from destroying it again, and the event handling completes the deletion before the file is
    // read.
    host->Destroy();
    host = nullptr;
    Pump(50);
    // This local hides the fixture's directory of the same name.
    std::unique_ptr<wxFileConfig> config(GetGuiConfig());
    config->SetPath("/SessionManager");
    wxString entry;
    long cookie = 0;
    std::vector<wxString> keys;
    for (bool more = config->GetFirstEntry(entry, cookie); more; more = config->GetNextEntry(entry, cookie))
        keys.push_back(entry);
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const wxString& k) { return k.StartsWith("IO"); }))
        << keys.size();
}

}  // namespace
