// The session browser on the sandbox, driven as a DBA drives it: opened by
// the frame's Session Admin command as SYSTEM, it lists the sessions of two
// logins of one user under that user's node; a session killed from it fails
// its next statement; a trace started from it with a chosen dump size writes
// a trace file cut to that size.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "../worksheet/sheet_frame.h"
#include "app/dba_host_install.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "core/preferences.h"
#include "core/tool_tabs.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"
#include "support/window_look.h"
#include "tuning/dba_host.h"
#include "tuning/session_browser.h"
#include "tuning/session_columns.h"
#include "tuning/session_detail.h"
#include "tuning/session_filters.h"
#include "tuning/session_trace_dialogs.h"
#include "tuning/session_tree.h"
#include "tuning/tkprof_dialog.h"
#include "widgets/my_list_ctrl.h"

using vz::test::Pump;

namespace {

const char* const kUser = "VZ_SESBROWSE";

wxString Scalar(kxConnection& con, const wxString& sql)
{
    kxQuery q(&con, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

wxString OwnSid(kxConnection& con)
{
    return Scalar(con, "select SYS_CONTEXT('USERENV','SID') from dual");
}

// The error of running `sql`, empty when it ran.
wxString ErrorOf(kxConnection& con, const wxString& sql)
{
    try {
        kxQuery q(&con, sql);
        return wxString();
    } catch (const kxConnection::exception& e) {
        return e;
    }
}

std::vector<wxTreeItemId> Children(MyTreeListCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
        items.push_back(c);
    return items;
}

// The column of the tree whose header is `name`.
int ColumnOf(MyTreeListCtrl* tree, const wxString& name)
{
    for (int c = 0; c < tree->GetColumnCount(); ++c)
        if (tree->GetColumnText(c) == name)
            return c;
    return -1;
}

class SessionBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterSessionBrowser();
        ResetColInfos();
        dbtest::RecreateUser(kUser, "pw");
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("SYSTEM", dbtest::Login().systemPassword)
                                                                 .release());
        SetObjectsFrame(frame->frame);
    }
    void TearDown() override
    {
        frame.reset();
        SetObjectsFrame(nullptr);
        ResetColInfos();
    }
    kxDbaSession* OpenBrowser()
    {
        EXPECT_TRUE(RunFrameCommand(6090, frame->frame));
        Pump(50);
        const int page = frame->tab->GetSelection();
        EXPECT_EQ(frame->tab->GetPageText(page), "Session Admin ");
        auto* browser = dynamic_cast<kxDbaSession*>(frame->tab->GetPage(page));
        EXPECT_NE(browser, nullptr);
        EXPECT_EQ(browser ? browser->GetName() : wxString(), "SessionManager");
        return browser;
    }
    void Group(kxDbaSession* browser, const wxString& caption)
    {
        browser->GroupCombo()->SetStringSelection(caption);
        wxCommandEvent choose(wxEVT_COMBOBOX, kxDbaSession::ID_GROUP);
        browser->GroupCombo()->GetEventHandler()->ProcessEvent(choose);
    }
    // The Output pane's lines of the current session.
    wxString Log() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(CurrentSession()->GetDisplayName()));
        return log ? wxJoin(log->GetLines(), '\n') : wxString();
    }
    void Tool(kxDbaSession* browser, int id)
    {
        wxCommandEvent click(wxEVT_TOOL, id);
        browser->GetEventHandler()->ProcessEvent(click);
    }
    // Selects the session item of that SID under the user's node.
    bool Select(kxDbaSession* browser, const wxString& sid)
    {
        MyTreeListCtrl* tree = browser->GetTree();
        const int sidColumn = ColumnOf(tree, "SID");
        for (const wxTreeItemId& item : Children(tree, tree->GetGroupItem(kUser)))
            if (tree->GetItemText(item, sidColumn) == sid) {
                tree->SelectItem(item);
                return true;
            }
        return false;
    }

    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(SessionBrowser, ListsTwoLoginsUnderTheirUserAndKillsOne)
{
    auto first = dbtest::Connect(kUser, "pw");
    auto second = dbtest::Connect(kUser, "pw");
    const wxString firstSid = OwnSid(*first);
    const wxString secondSid = OwnSid(*second);
    ASSERT_FALSE(firstSid.empty());
    ASSERT_NE(firstSid, secondSid);

    kxDbaSession* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    MyTreeListCtrl* tree = browser->GetTree();
    // First use: grouped by program, the default columns, the filters seeded.
    const std::vector<wxString> headers = {"PROGRAM", "TERMINAL", "STATUS", "SID", "SERIAL#", "PROCESS", "LOGON_TIME"};
    std::vector<wxString> shown;
    for (int c = 0; c < tree->GetColumnCount(); ++c)
        shown.push_back(tree->GetColumnText(c));
    EXPECT_EQ(shown, headers);
    EXPECT_EQ(browser->FilterCombo()->GetCount(), 9u);
    EXPECT_EQ(browser->FilterCombo()->GetValue(), "<None>");
    EXPECT_TRUE(browser->ExcludeCheck()->GetValue());

    // Without grouping every session is a top-level item, led by its user.
    Group(browser, "<None>");
    EXPECT_EQ(tree->GetColumnText(0), "USERNAME");
    EXPECT_EQ(tree->GetColumnText(1), "PROGRAM");
    EXPECT_EQ(Children(tree, tree->GetRootItem()).size(), tree->GetRows().size());
    EXPECT_FALSE(tree->GetGroupItem(kUser).IsOk() && tree->HasChildren(tree->GetGroupItem(kUser)));

    Group(browser, "User");
    EXPECT_EQ(tree->GetColumnText(0), "USERNAME");
    const wxTreeItemId node = tree->GetGroupItem(kUser);
    ASSERT_TRUE(node.IsOk());
    const std::vector<wxTreeItemId> sessions = Children(tree, node);
    ASSERT_EQ(sessions.size(), 2u);
    const int sidColumn = ColumnOf(tree, "SID");
    ASSERT_GT(sidColumn, 0);
    std::vector<wxString> sids{tree->GetItemText(sessions[0], sidColumn), tree->GetItemText(sessions[1], sidColumn)};
    std::sort(sids.begin(), sids.end());
    // Read whole at the default width, with room to spare for a longer one.
    for (const wxString& value : sids)
        EXPECT_GT(tree->GetColumnWidth(sidColumn), tree->GetTextExtent(value + "0").x + 8) << value;
    std::vector<wxString> want{firstSid, secondSid};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sids, want);
    // The program's own session stands out under SYSTEM.
    bool ownInRed = false;
    for (const wxTreeItemId& item : Children(tree, tree->GetGroupItem("SYSTEM")))
        if (tree->GetItemText(item, sidColumn) == wxString::Format("%d", tree->GetOwnSid()))
            ownInRed = tree->GetItemTextColour(item) == *wxRED;
    EXPECT_TRUE(ownInRed);

    // A group node names no session: the tools do nothing.
    tree->SelectItem(node);
    int sid = 0;
    int serial = 0;
    EXPECT_FALSE(tree->GetSidSerial(sid, serial));
    EXPECT_EQ(tree->GetWhereSid(), "");

    ASSERT_TRUE(Select(browser, firstSid));
    ASSERT_TRUE(tree->GetSidSerial(sid, serial));
    EXPECT_EQ(wxString::Format("%d", sid), firstSid);
    EXPECT_EQ(tree->GetWhereSid(), "SID = '" + firstSid + "'");
    // The detail below shows the selected session.
    EXPECT_EQ(browser->Detail()->SelectedSession().sid, firstSid);
    // Its first page shows the session's values whole, not cut to the width
    // of their headers.
    MyListCtrl* page = browser->Detail()->PageList(0);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->GetItemCount(), 0);
    for (int col = 0; col < page->GetColumnCount(); ++col) {
        const wxString value = page->OnGetItemText(0, col);
        if (page->GetTextExtent(value).x < 300) {
            EXPECT_GE(page->GetColumnWidth(col), page->GetTextExtent(value).x + 10) << col << " " << value;
        }
    }
    // Side by side at first; Flip puts the detail below the sessions.
    EXPECT_EQ(browser->Splitter()->GetSplitMode(), wxSPLIT_VERTICAL);
    Tool(browser, kxDbaSession::ID_FLIP);
    EXPECT_EQ(browser->Splitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);
    Pump(200);
    if (const char* dir = std::getenv("VZ_BINARY_DIR"))
        vz::test::SaveScreenshot(frame->frame, wxString(dir) + "/session_browser.png");
    // Side by side again: the sessions keep their tool bar row whole.
    Tool(browser, kxDbaSession::ID_FLIP);
    EXPECT_EQ(browser->Splitter()->GetSplitMode(), wxSPLIT_VERTICAL);
    Pump(200);
    EXPECT_EQ(vz::test::CutControls(browser->Splitter()->GetWindow1(), "sessions"), std::vector<wxString>());

    {
        vz::test::ModalAnswers answers;
        wxString title;
        bool postShown = true;
        answers.other = [&](wxDialog* dialog) {
            auto* confirm = dynamic_cast<SesKillDlg*>(dialog);
            if (!confirm)
                return static_cast<int>(wxID_CANCEL);
            title = confirm->GetTitle();
            postShown = confirm->m_postTransaction->IsShown();
            confirm->m_immediate->SetValue(true);
            return static_cast<int>(wxID_OK);
        };
        Tool(browser, kxDbaSession::ID_KILL);
        EXPECT_EQ(title, "Confirm Kill Selected session ?");
        EXPECT_FALSE(postShown);
    }
    EXPECT_EQ(Log().ToStdString(), "");
    const wxString next = ErrorOf(*first, "select count(*) from dual");
    EXPECT_TRUE(next.StartsWith("ORA-00028") || next.StartsWith("ORA-03113")) << next;
    EXPECT_EQ(Scalar(*second, "select count(*) from dual"), "1");

    // The tree shows it gone once refreshed.
    Tool(browser, kxDbaSession::ID_REFRESH);
    EXPECT_EQ(Children(tree, tree->GetGroupItem(kUser)).size(), 1u);

    // Auto refresh re-arms its one-shot timer until it is cleared.
    browser->AutoRefreshCheck()->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, kxDbaSession::ID_AUTO_REFRESH);
    browser->AutoRefreshCheck()->GetEventHandler()->ProcessEvent(tick);
    EXPECT_TRUE(browser->Timer().IsRunning());
    EXPECT_EQ(browser->Timer().GetInterval(), 120000);
    browser->AutoRefreshCheck()->SetValue(false);
    browser->AutoRefreshCheck()->GetEventHandler()->ProcessEvent(tick);
    EXPECT_FALSE(browser->Timer().IsRunning());

    // Closing the tab keeps the layout for the next browser.
    frame->tab->DeletePage(frame->tab->GetSelection());
    Pump(20);
    EXPECT_TRUE(HasSessionLayout(wxString::FromUTF8(config.path()) + "/WIDGET_GUI.INI"));
}

TEST_F(SessionBrowser, TraceUsesTheChosenDumpSizeAndKeepsTheSettings)
{
    auto traced = dbtest::Connect(kUser, "pw");
    const wxString sid = OwnSid(*traced);
    // The user's own filters are theirs: the browser never seeds over them.
    const wxString filters = wxString::FromUTF8(config.path()) + "/SESSION_FILTER.INI";
    WriteSessionFilters(filters, {{"MINE", "s.USERNAME = 'VZ_SESBROWSE'"}});

    kxDbaSession* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->FilterCombo()->GetCount(), 2u);
    EXPECT_EQ(browser->FilterCombo()->GetString(1), "MINE");
    browser->FilterCombo()->SetSelection(1);
    wxCommandEvent choose(wxEVT_COMBOBOX, kxDbaSession::ID_FILTER);
    browser->FilterCombo()->GetEventHandler()->ProcessEvent(choose);
    Group(browser, "User");
    MyTreeListCtrl* tree = browser->GetTree();
    ASSERT_EQ(Children(tree, tree->GetRootItem()).size(), 1u);
    ASSERT_TRUE(Select(browser, sid));

    {
        vz::test::ModalAnswers answers;
        answers.other = [&](wxDialog* dialog) {
            auto* trace = dynamic_cast<TraceDlg*>(dialog);
            if (!trace)
                return static_cast<int>(wxID_CANCEL);
            // The server's values first: timed statistics on, no OS
            // statistics, no dump limit.
            EXPECT_TRUE(trace->m_timedStatistics->GetValue());
            EXPECT_FALSE(trace->m_timedOs->GetValue());
            EXPECT_FALSE(trace->m_interval->IsEnabled());
            EXPECT_TRUE(trace->m_unlimited->GetValue());
            EXPECT_FALSE(trace->m_dumpSize->IsEnabled());
            trace->m_showLast->SetValue(true);
            trace->m_limited->SetValue(true);
            trace->m_dumpSize->SetValue(2);
            trace->m_binds->SetValue(true);
            trace->WriteIni();
            return static_cast<int>(wxID_OK);
        };
        Tool(browser, kxDbaSession::ID_TRACE_START);
    }
    for (int i = 0; i < 20; ++i)
        Scalar(*traced, wxString::Format("select %d from dual", 7000 + i));
    Tool(browser, kxDbaSession::ID_TRACE_STOP);
    EXPECT_EQ(Log().ToStdString(), "");

    const wxString dest = Scalar(*CurrentSession(), "select value from v$parameter where name = 'user_dump_dest'");
    wxFFile file(dest + "/orcl_ora_" + sid + ".trc");
    ASSERT_TRUE(file.IsOpened()) << dest;
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text));
    // Two blocks of 512 bytes, then Oracle's notice.
    EXPECT_TRUE(text.StartsWith("Trace file "));
    EXPECT_TRUE(text.EndsWith("*** DUMP FILE SIZE IS LIMITED TO 1024 BYTES ***\n")) << text.Right(200);
    EXPECT_LE(text.utf8_str().length(), 1024u + 60u);

    wxFileConfig ini(wxString(), wxString(), filters, wxString(), wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(ini.Read("/SessionTrace/Dumpfile", ""), "2");
    EXPECT_EQ(ini.ReadLong("/SessionTrace/IncludeBinds", 0), 1);
    EXPECT_EQ(ini.ReadLong("/Settings/FilterCount", 0), 1);
}

// The road from a user's session to a tkprof report, as a DBA walks it: the
// programs chosen by their full paths in the preferences, a trace started
// on the user's session in the browser, a query run there, the trace
// stopped, then the Tkprof dialog runs tkprof on that trace file and the
// text editor is handed the report.
TEST_F(SessionBrowser, TraceOfAUsersSessionReadsAsATkprofReport)
{
    const char* binary = std::getenv("VZ_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    const wxString tkprof = wxString(binary) + "/bin/tkprof";
    const wxString viewer = wxString::FromUTF8(config.path()) + "/show report";
    {
        wxFFile script(viewer, "w");
        ASSERT_TRUE(script.Write("#!/bin/sh\ncp \"$1\" \"$1.shown\"\n"));
    }
    ASSERT_EQ(chmod(viewer.utf8_str(), 0755), 0);
    InstallDbaHost();
    struct HostReset {
        ~HostReset() { SetDbaHost(nullptr); }
    } hostReset;
    {
        kxOptions chosen(nullptr);
        chosen.GetGrid()->ChangePropertyValue(kxOptions::LabelOf(kxOptions::TKPROF_PATH), wxVariant(tkprof));
        chosen.GetGrid()->SetPropertyValueString(kxOptions::LabelOf(kxOptions::TEXT_EDITOR), viewer);
        chosen.WriteToFile();
    }
    // As the next start reads them.
    OptManager = new kxOptions(frame->frame);
    ASSERT_EQ(OptManager->GetValueString(kxOptions::TKPROF_PATH), tkprof);
    ASSERT_EQ(OptManager->GetValueString(kxOptions::TEXT_EDITOR), viewer);

    auto user = dbtest::Connect(kUser, "pw");
    const wxString sid = OwnSid(*user);
    kxDbaSession* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    Group(browser, "User");
    ASSERT_TRUE(Select(browser, sid));
    {
        vz::test::ModalAnswers answers;
        answers.other = [](wxDialog* dialog) {
            return static_cast<int>(dynamic_cast<TraceDlg*>(dialog) ? wxID_OK : wxID_CANCEL);
        };
        Tool(browser, kxDbaSession::ID_TRACE_START);
    }
    EXPECT_EQ(Scalar(*user, "select count(*) from all_users where username = 'VZ_SESBROWSE'"), "1");
    Tool(browser, kxDbaSession::ID_TRACE_STOP);
    EXPECT_EQ(Log().ToStdString(), "");
    const wxString dest = Scalar(*CurrentSession(), "select value from v$parameter where name = 'user_dump_dest'");
    const wxString trace = dest + "/orcl_ora_" + sid + ".trc";
    ASSERT_TRUE(wxFileExists(trace)) << trace;
    const wxString report = dest + "/orcl_ora_" + sid + ".out";
    ASSERT_FALSE(wxFileExists(report));

    {
        kxTkprof dialog(frame->frame, wxID_ANY, "Tkprof Shell", wxDefaultPosition, wxSize(671, 510),
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        dialog.GetFileList()->Append(trace);
        wxCommandEvent run(wxEVT_BUTTON, kxTkprof::ID_RUN);
        dialog.GetEventHandler()->ProcessEvent(run);
    }
    for (int i = 0; i < 100 && !wxFileExists(report + ".shown"); ++i)
        Pump(50);
    wxString shown;
    ASSERT_TRUE(wxFFile(report + ".shown").ReadAll(&shown)) << "the text editor got no report";
    EXPECT_TRUE(shown.Upper().Contains("ALL_USERS")) << shown;
    EXPECT_TRUE(shown.Contains("Fetch")) << shown;
    EXPECT_EQ(Log().ToStdString(), "");
    wxRemoveFile(report);
    wxRemoveFile(report + ".shown");
    wxRemoveFile(trace);
}

}  // namespace
