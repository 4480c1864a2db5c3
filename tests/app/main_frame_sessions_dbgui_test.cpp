// Sessions in the main frame against the sandbox: logins through the login
// dialog, the combo box and the notebook kept in step, settings pushed into
// every session and errors logged with the time of day.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/regex.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/login_dialog.h"
#include "browser/db_tree.h"
#include "browser/object_menu_rules.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/command_table.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/preferences.h"
#include "core/sql_sheet.h"
#include "db/connection.h"
#include "db/connection_sandbox.h"
#include "db/password_dialog.h"
#include "db/pending_edits.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "widgets/auto_combo_box.h"
#include "widgets/database_wait.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/sql_window.h"

// Last: the X headers define names such as Status.
#include <gtk/gtk.h>

namespace {

class SessionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options::Initialize();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        Options::AddOption("BinPath", wxString(std::getenv("VZ_BINARY_DIR")) + "/bin");
        // The test server listens on a private socket only: an IPC address.
        vz::test::WriteFile(dir.file("tnsnames.ora"),
                            "VZTEST = (DESCRIPTION = (ADDRESS = (PROTOCOL = IPC)(KEY = " +
                                sandbox::test::SocketFolder() +
                                "))(CONNECT_DATA = (SERVICE_NAME = ORCL)))\n");
        wxSetEnv("TNS_ADMIN", wxString::FromUTF8(dir.path()));
        frame = MakeFrame();
    }

    static mainFrame* MakeFrame()
    {
        auto* made = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad - v2.17", wxDefaultPosition,
                                   wxSize(1000, 700), wxDEFAULT_FRAME_STYLE);
        // The start-up login is answered by the tests themselves.
        made->Bind(wxEVT_MENU, [](wxCommandEvent&) {}, ID_NEW_SESSION);
        made->Show();
        vz::test::Pump(100);
        return made;
    }

    void TearDown() override
    {
        if (frame) {
            for (kxConnection* session : frame->Sessions())
                session->Disconnect();
            frame->Destroy();
        }
        vz::test::Pump();
        wxUnsetEnv("TNS_ADMIN");
    }

    // Answers the login dialog as a user typing the login and pressing OK.
    static std::function<int(wxDialog*)> LoginAs(const wxString& user, const wxString& password)
    {
        return [=](wxDialog* dialog) {
            auto* login = dynamic_cast<kxLogin*>(dialog);
            if (!login)
                return int(wxID_NONE);
            login->GetUserCtrl()->SetValue(user);
            login->GetPasswordCtrl()->SetValue(password);
            login->GetAliasCtrl()->SetValue("VZTEST");
            return login->TryConnect() ? int(wxID_OK) : int(wxID_CANCEL);
        };
    }

    vz::test::TempDir dir;
    mainFrame* frame = nullptr;
};

wxTreeItemId ChildOf(kxDbTree* tree, const wxTreeItemId& node, const wxString& prefix)
{
    tree->Expand(node);
    for (int i = 0; i < 2000 && tree->IsLoading(); ++i)
        vz::test::Pump(10);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(node, cookie); c.IsOk(); c = tree->GetNextChild(node, cookie))
        if (tree->GetItemText(c).StartsWith(prefix))
            return c;
    ADD_FAILURE() << "no child " << prefix;
    return wxTreeItemId();
}

// Right-clicks a node and picks a command from the menu that pops up, as the
// toolkit does: the menu closes, then its command goes to the tree.
void PickFromPopup(kxDbTree* tree, const wxTreeItemId& item, int command)
{
    auto pick = [tree, command](wxMenuEvent& event) {
        wxMenu* menu = event.GetMenu();
        event.Skip();
        if (!menu || menu->GetParent())
            return;
        tree->CallAfter([menu, command] {
            gtk_menu_popdown(GTK_MENU(menu->m_menu));
            menu->SendEvent(command);
        });
    };
    tree->Bind(wxEVT_MENU_OPEN, pick);
    wxTreeEvent click(wxEVT_TREE_ITEM_MENU, tree, item);
    click.SetPoint(wxPoint(20, 20));
    tree->GetEventHandler()->ProcessEvent(click);
    tree->Unbind(wxEVT_MENU_OPEN, pick);
    vz::test::Pump();
}

TEST_F(SessionsTest, OnlyTheProgramsMainFrameOpensTheStartUpLogin)
{
    vz::test::ModalAnswers answers;
    int logins = 0;
    answers.other = [&](wxDialog* d) {
        logins += dynamic_cast<kxLogin*>(d) != nullptr;
        return int(wxID_CANCEL);
    };
    auto* other = new mainFrame(nullptr, wxID_ANY, "other", wxDefaultPosition, wxSize(600, 400),
                                wxDEFAULT_FRAME_STYLE);
    vz::test::Pump(100);
    EXPECT_EQ(logins, 0);
    // The command itself, from the menu, does open it.
    wxCommandEvent command(wxEVT_MENU, ID_NEW_SESSION);
    other->ProcessWindowEvent(command);
    EXPECT_EQ(logins, 1);
    other->Destroy();
    vz::test::Pump();
}

TEST_F(SessionsTest, LoginsAddSessionsAndTheComboFollowsTheNotebook)
{
    vz::test::ModalAnswers answers;
    answers.other = [](wxDialog* d) { return dynamic_cast<kxLogin*>(d) ? int(wxID_CANCEL) : int(wxID_NONE); };
    EXPECT_FALSE(frame->DoLogin());
    // The preferences come into being at the first login, cancelled or not.
    EXPECT_NE(OptManager, nullptr);
    EXPECT_EQ(frame->GetConnectionCombo()->GetCount(), 0u);

    answers.other = LoginAs("scott", wxString::FromUTF8(sandbox::test::ScottPassword()));
    ASSERT_TRUE(frame->DoLogin());
    answers.other = LoginAs("system", wxString::FromUTF8(sandbox::test::SystemPassword()));
    ASSERT_TRUE(frame->DoLogin());
    EXPECT_TRUE(answers.errors.empty());

    wxComboBox* combo = frame->GetConnectionCombo();
    wxAuiNotebook* book = frame->GetMainNotebook();
    ASSERT_EQ(combo->GetCount(), 2u);
    ASSERT_EQ(book->GetPageCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        auto* session = static_cast<kxConnection*>(combo->GetClientData(i));
        EXPECT_EQ(combo->GetString(i), session->GetDisplayName());
        EXPECT_EQ(book->GetPageText(i), session->GetDisplayName());
        EXPECT_EQ(dynamic_cast<TabCtrl*>(book->GetPage(i))->GetConnection(), session);
    }
    EXPECT_TRUE(combo->GetString(0).StartsWith("SCOTT@VZTEST("));
    EXPECT_TRUE(combo->GetString(1).StartsWith("SYSTEM@VZTEST("));
    EXPECT_EQ(frame->CurrentConnection()->GetUser(), "SYSTEM");
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_TRUE(frame->GetAuiManager().GetPane("notebook_content").IsShown());

    // Picking the first combo entry shows its page; picking a page selects
    // its entry.
    combo->SetSelection(0);
    wxCommandEvent pick(wxEVT_COMBOBOX, ID_CONNECTION_COMBO);
    pick.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(book->GetSelection(), 0);
    book->SetSelection(1);
    vz::test::Pump();
    EXPECT_EQ(combo->GetSelection(), 1);
    frame->SwitchConnection(combo->GetString(0));
    vz::test::Pump();
    EXPECT_EQ(combo->GetSelection(), 0);

    // Settings reach every session.
    frame->ChangeSessionFetchSize(123);
    for (kxConnection* session : frame->Sessions())
        EXPECT_EQ(session->GetFetchSize(), 123);
    wxComboBox mirror(frame, wxID_ANY);
    frame->MirrorAllConnection(&mirror);
    EXPECT_EQ(mirror.GetCount(), 2u);
    EXPECT_EQ(mirror.GetSelection(), 0);

    // Disconnect with nothing unsaved asks nothing and ends the current
    // session only: its entry and page go, the other becomes current.
    wxCommandEvent disconnect(wxEVT_MENU, ID_DISCONNECT);
    frame->ProcessWindowEvent(disconnect);
    vz::test::Pump();
    EXPECT_TRUE(answers.errors.empty());
    ASSERT_EQ(combo->GetCount(), 1u);
    EXPECT_EQ(book->GetPageCount(), 1u);
    EXPECT_TRUE(combo->GetString(0).StartsWith("SYSTEM@VZTEST("));
    ASSERT_NE(frame->CurrentConnection(), nullptr);
    EXPECT_EQ(frame->CurrentConnection()->GetUser(), "SYSTEM");
    frame->ProcessWindowEvent(disconnect);
    vz::test::Pump();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(book->GetPageCount(), 0u);
    EXPECT_EQ(frame->CurrentConnection(), nullptr);
}

TEST_F(SessionsTest, ARightClickActsOnTheTreeThatWasClicked)
{
    vz::test::ModalAnswers answers;
    answers.other = LoginAs("scott", wxString::FromUTF8(sandbox::test::ScottPassword()));
    ASSERT_TRUE(frame->DoLogin());
    answers.other = LoginAs("system", wxString::FromUTF8(sandbox::test::SystemPassword()));
    ASSERT_TRUE(frame->DoLogin());
    wxComboBox* combo = frame->GetConnectionCombo();
    kxDbTree* scott = frame->TreeOf(combo->GetString(0));
    kxDbTree* system = frame->TreeOf(combo->GetString(1));
    ASSERT_TRUE(scott && system);
    // As the application does: the tree asks the frame for the current
    // session and its object menu.
    SetFrameHost(frame);
    struct Unset {
        ~Unset() { SetFrameHost(nullptr); }
    } unset;

    const wxTreeItemId dept = ChildOf(scott, ChildOf(scott, ChildOf(scott, scott->GetRootItem(), "My Schema"), "Tables"),
                                      "DEPT");
    ASSERT_TRUE(dept.IsOk());
    scott->SelectItem(dept);
    const wxTreeItemId systemTables = ChildOf(system, ChildOf(system, system->GetRootItem(), "My Schema"), "Tables");
    system->SelectItem(systemTables);
    vz::test::Pump();
    ASSERT_EQ(frame->CurrentConnection()->GetUser(), "SYSTEM");

    // DEPT is still selected in SCOTT's tree: the pop-up selects nothing new.
    answers.answers.push_back(wxID_NO);
    PickFromPopup(scott, dept, CMD_DROP);
    EXPECT_EQ(frame->CurrentConnection()->GetUser(), "SCOTT");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].Contains("SCOTT.DEPT")) << answers.messages[0];

    // A plain click into the other tree makes its session current too.
    wxFocusEvent focus(wxEVT_SET_FOCUS, system->GetId());
    focus.SetEventObject(system);
    system->GetEventHandler()->ProcessEvent(focus);
    vz::test::Pump();
    EXPECT_EQ(frame->CurrentConnection()->GetUser(), "SYSTEM");
}

TEST_F(SessionsTest, SessionCommandsLogDatabaseErrorsWithTheTimeOfDay)
{
    vz::test::ModalAnswers answers;
    answers.other = LoginAs("scott", wxString::FromUTF8(sandbox::test::ScottPassword()));
    ASSERT_TRUE(frame->DoLogin());
    kxConnection* session = frame->CurrentConnection();
    const wxString log = session->GetDisplayName();

    wxCommandEvent commit(wxEVT_MENU, ID_COMMIT);
    frame->ProcessWindowEvent(commit);
    EXPECT_EQ(msgManager->FindLog(log), nullptr);

    // DBA views: SCOTT may not read them, so the flag stays off.
    frame->DoEnableDbaViews(*session);
    EXPECT_FALSE(session->UseDbaViews());

    // A statement that fails is logged as "<hh:mm:ss> <message>".
    frame->ChangeSesssionDateformat();
    session->Disconnect();
    wxCommandEvent rollback(wxEVT_MENU, ID_ROLLBACK);
    frame->ProcessWindowEvent(rollback);
    auto* tab = dynamic_cast<SimpleListLog*>(msgManager->FindLog(log));
    ASSERT_NE(tab, nullptr);
    const wxArrayString lines = tab->GetLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(wxRegEx("^[0-9]{2}:[0-9]{2}:[0-9]{2} ").Matches(lines[0])) << lines[0];
    EXPECT_TRUE(answers.errors.empty());
}

TEST_F(SessionsTest, DateFormatGoesToEverySessionAndARefusedPasswordIsNeverSent)
{
    vz::test::ModalAnswers answers;
    const wxString scott = wxString::FromUTF8(sandbox::test::ScottPassword());
    for (int i = 0; i < 3; ++i) {
        answers.other = LoginAs("scott", scott);
        ASSERT_TRUE(frame->DoLogin());
    }
    const std::vector<kxConnection*> sessions = frame->Sessions();
    // The second session has lost its server: one line, the others change.
    sessions[1]->Disconnect();
    frame->ChangeSesssionDateformat();
    const wxString log = frame->CurrentConnection()->GetDisplayName();
    auto* tab = dynamic_cast<SimpleListLog*>(msgManager->FindLog(log));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetLines().size(), 1u);
    for (kxConnection* session : {sessions[0], sessions[2]}) {
        kxQuery q(session, wxS("SELECT TO_CHAR(TO_DATE('03-02-01 10:20 AM')) FROM dual"));
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(wxString(q.readValue()), "03-02-01 10:20 AM");
    }

    // A new password with a double quote: refused before anything is sent.
    answers.other = [](wxDialog* dialog) {
        auto* change = dynamic_cast<kxPasswordDlg*>(dialog);
        if (!change)
            return int(wxID_NONE);
        change->OldPasswordCtrl()->SetValue("x");
        change->NewPasswordCtrl()->SetValue("a\"b");
        change->VerificationCtrl()->SetValue("a\"b");
        return int(wxID_OK);
    };
    wxCommandEvent command(wxEVT_MENU, ID_CHANGE_PASSWORD);
    frame->ProcessWindowEvent(command);
    EXPECT_EQ(tab->GetLines().size(), 2u);
    EXPECT_TRUE(tab->GetLines().Last().Contains("double quote"));
    EXPECT_FALSE(tab->GetLines().Last().Contains("a\"b"));
    // The session still logs in with the password it had.
    std::unique_ptr<kxConnection> copy(new kxConnection(*frame->CurrentConnection()));
    copy->Disconnect();
}

// Closing a session whose transaction holds written work asks, in front of
// the main window, what becomes of it: Commit keeps it, Roll back removes
// it, Cancel leaves the session open as it was, and a commit the server
// refuses keeps the session with the error shown, which says that the
// transaction was rolled back. The answer's commit waits as every call
// does, in a box whose Cancel ends it. Disconnect asks for its session,
// Exit for each session that holds work; a session without work, or whose
// connection is lost, asks nothing. A statement still running is stopped
// first, and only the work left is asked about.
TEST_F(SessionsTest, DisconnectAndExitAskWhatBecomesOfWrittenWork)
{
    dbtest::RecreateUser("VZ_CLOSING", "pw");
    auto watcher = dbtest::Connect("VZ_CLOSING", "pw");
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    for (const char* sql : {"create table t (n number check (n < 100))", "insert into t values (0)",
                            "create table d (n number primary key deferrable initially deferred)",
                            "create table u (n number primary key)", "insert into u values (1)",
                            "create table uc (n number references u)", "insert into uc values (1)",
                            "create table r (n number)", "insert into r values (0)", "commit"})
        kxQuery(watcher.get(), wxString(sql));
    const auto held = [&] {
        kxQuery q(watcher.get(), wxS("select n || '/' || (select count(*) from d) from t"));
        return wxString(q.readValue());
    };
    const auto seen = [](kxConnection* session) {
        kxQuery q(session, wxS("select n || '/' || (select count(*) from d) from t"));
        return wxString(q.readValue());
    };
    // A statement written "!..." is one the server refuses.
    const auto run = [](kxConnection* session, const char* sql) {
        std::vector<kxWValue> none;
        const bool refused = *sql == '!';
        try {
            session->execute(wxString(sql + (refused ? 1 : 0)), none);
            EXPECT_FALSE(refused) << sql;
        } catch (const kxConnection::exception& e) {
            EXPECT_TRUE(refused) << sql << ": " << e;
        }
    };

    enum Road { Disconnect, Exit };
    const struct {
        const char* name;
        Road road;
        std::vector<const char*> work;
        int answer;        // to the question; 0 when none may come
        const char* kept;  // what the database holds after
        bool stays;        // the session (and for Exit the frame) is still open
        bool lost = false;  // its server session was killed after the work
        // The commit waits for a key another session holds, and the box's
        // Cancel is pressed.
        bool cancelled = false;
        // A statement its worksheet runs when the close comes: it waits for
        // a row another session holds, or reads for long.
        const char* running = nullptr;
        // Typed into the result's last row and left with Return: not yet written.
        const char* edit = nullptr;
    } cases[] = {
        {"disconnect, read only", Disconnect, {"select n from t"}, 0, "0/0", false},
        {"disconnect, cancel", Disconnect, {"update t set n = 1"}, wxID_CANCEL, "0/0", true},
        {"disconnect, roll back", Disconnect, {"update t set n = 2"}, wxID_NO, "0/0", false},
        {"disconnect, commit", Disconnect, {"update t set n = 3"}, wxID_YES, "3/0", false},
        {"disconnect, refused commit", Disconnect,
         {"insert into d values (1)", "insert into d values (1)"}, wxID_YES, "3/0", true},
        {"disconnect, connection lost", Disconnect, {"update t set n = 7"}, 0, "3/0", false, true},
        {"exit, nothing written", Exit, {}, 0, "3/0", false},
        {"exit, cancel", Exit, {"update t set n = 4"}, wxID_CANCEL, "3/0", true},
        {"exit, roll back", Exit, {"update t set n = 5"}, wxID_NO, "3/0", false},
        {"exit, commit", Exit, {"update t set n = 6"}, wxID_YES, "6/0", false},
        {"disconnect, commit cancelled while it waits", Disconnect,
         {"update t set n = 7", "insert into d values (5)"}, wxID_YES, "6/0", true, false, true},
        {"exit, commit cancelled while it waits", Exit,
         {"update t set n = 7", "insert into d values (5)"}, wxID_YES, "6/0", true, false, true},
        {"exit, a read still running", Exit, {}, 0, "6/0", false, false, false,
         "select count(*) from (select level from dual connect by level <= 1000000000)"},
        {"disconnect, a statement waiting for a row", Disconnect, {"update t set n = 8"}, wxID_YES, "8/0",
         false, false, false, "update r set n = 3"},
        {"exit, a statement waiting for a row", Exit, {"update t set n = 9"}, wxID_NO, "8/0", false, false,
         false, "update r set n = 3"},
        // Refused changes wrote nothing, and neither did a row lock.
        {"disconnect, refused changes and a row lock", Disconnect,
         {"!insert into d values (null)", "!insert into u values (1)", "!delete from u",
          "select n from t for update", "select n from t"},
         0, "8/0", false},
        {"exit, a refused change and a read", Exit, {"!insert into u values (1)", "select count(*) from u"}, 0,
         "8/0", false},
        {"disconnect, edit not yet written, roll back", Disconnect, {}, wxID_NO, "8/0", false, false, false,
         nullptr, "10"},
        {"disconnect, edit not yet written, commit", Disconnect, {}, wxID_YES, "10/0", false, false, false,
         nullptr, "10"},
        {"disconnect, edit refused", Disconnect, {}, wxID_YES, "10/0", true, false, false, nullptr, "500"},
        {"exit, edit not yet written, roll back", Exit, {}, wxID_NO, "10/0", false, false, false, nullptr,
         "11"},
        {"exit, edit not yet written, commit", Exit, {}, wxID_YES, "11/0", false, false, false, nullptr,
         "11"},
    };
    RegisterResultGrid();
    // An editable result of t in a new worksheet of the current session,
    // its last row changed and Return pressed: the row stays current.
    const auto editLastRow = [&](const char* value) {
        TabCtrl* tab = frame->currentTab();
        ASSERT_NE(tab, nullptr);
        tab->AddNewEditor();
        auto* sheet = dynamic_cast<kxSqlWindow*>(tab->GetPage(tab->GetPageCount() - 1));
        ASSERT_NE(sheet, nullptr);
        sheet->SetEditable(true);
        sheet->GetEditor()->SetText("select * from t;\n");
        sheet->Executing();
        vz::test::Pump(20);
        for (int i = 0; i < 1500 && sheet->IsRunning(); ++i)
            vz::test::Pump(20);
        vz::test::Pump(100);
        sheet->GetEditor()->SetSavePoint();
        ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u)
            << sheet->GetMessagePane()->GetValue();
        auto* result = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
        ASSERT_NE(result, nullptr);
        kxDataGrid* grid = result->GetGrid();
        const int last = grid->GetNumberRows() - 1;
        ASSERT_GE(last, 0);
        grid->SetGridCursor(last, 0);
        // What the cell editor stores on Return.
        grid->SetCellValue(last, 0, value);
        ASSERT_EQ(grid->GetGridCursorRow(), last);
        ASSERT_TRUE(grid->getDataGridTable()->isDirty());
    };
    // Each login opens a worksheet, as in the program.
    RegisterWorksheet();
    struct NoSheets {
        ~NoSheets() { kxSessionNotebook::SetWorksheetMaker(nullptr); }
    } noSheets;
    vz::test::ModalAnswers answers;
    for (const auto& c : cases) {
        if (!frame)
            frame = MakeFrame();
        answers.other = LoginAs("vz_closing", "pw");
        // Exit also passes over a session that holds nothing.
        if (c.road == Exit) {
            ASSERT_TRUE(frame->DoLogin()) << c.name;
        }
        ASSERT_TRUE(frame->DoLogin()) << c.name;
        answers.other = nullptr;
        kxConnection* session = frame->CurrentConnection();
        ASSERT_NE(session, nullptr) << c.name;
        // Held first: a key that clashes when inserted is checked again at
        // the commit, which waits for the session that holds it.
        if (c.cancelled)
            kxQuery(watcher.get(), wxS("insert into d values (5)"));
        for (const char* sql : c.work)
            run(session, sql);
        if (c.edit) {
            SCOPED_TRACE(c.name);
            editLastRow(c.edit);
        }
        const wxString before = seen(session);
        const wxString name = session->GetDisplayName();
        if (c.running) {
            kxQuery(watcher.get(), wxS("update r set n = 2"));
            SqlSheet* sheet = nullptr;
            for (TabCtrl* notebook : frame->SessionNotebooks())
                if (notebook->GetConnection() == session && notebook->GetPageCount() > 0)
                    sheet = SqlSheetOf(notebook->GetPage(0));
            ASSERT_NE(sheet, nullptr) << c.name;
            // Text typed and not saved would be asked about first.
            sheet->GetSheetEditor()->SetText(wxString(c.running) + ";\n");
            sheet->GetSheetEditor()->SetSavePoint();
            sheet->Executing();
            vz::test::Pump(600);
        }
        if (c.lost) {
            kxQuery own(session, wxS("select sys_context('USERENV', 'SID') from dual"));
            const wxString sid = wxString(own.readValue());
            kxQuery serial(dba.get(), "select serial# from v$session where sid = " + sid);
            ASSERT_FALSE(serial.eof()) << c.name;
            std::vector<kxWValue> none;
            dba->execute("alter system kill session '" + sid + "," + wxString(serial.readValue()) + "' immediate",
                         none);
        }
        answers.messages.clear();
        answers.captions.clear();
        answers.parents.clear();
        answers.answers = {c.answer};

        // Cancel in the box of the waiting commit. Should the commit hold
        // the window instead, the key is let go after a while: the commit
        // then goes through, and the case fails rather than hangs.
        bool pressed = false;
        wxTimer cancel;
        cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxWindow* box = database_wait::ShownBox();
            if (!box || pressed)
                return;
            pressed = true;
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(box);
            box->GetEventHandler()->AddPendingEvent(click);
        });
        std::atomic<bool> closed{false};
        std::thread letGo;
        if (c.cancelled) {
            cancel.Start(20);
            letGo = std::thread([&] {
                for (int k = 0; k < 100 && !closed; ++k)
                    wxMilliSleep(100);
                if (!closed && !pressed)
                    watcher->rollback();
            });
        }
        bool open = true;
        if (c.road == Disconnect) {
            wxCommandEvent disconnect(wxEVT_MENU, ID_DISCONNECT);
            frame->ProcessWindowEvent(disconnect);
            vz::test::Pump();
            const std::vector<kxConnection*> left = frame->Sessions();
            open = std::find(left.begin(), left.end(), session) != left.end();
        } else {
            open = !frame->Close();
            EXPECT_EQ(frame->IsShown(), open) << c.name;
        }
        closed = true;
        if (letGo.joinable())
            letGo.join();
        cancel.Stop();
        EXPECT_EQ(pressed, c.cancelled) << c.name;
        if (c.cancelled || c.running)
            watcher->rollback();
        EXPECT_EQ(open, c.stays) << c.name;
        const size_t questions = c.answer ? 1 : 0;
        ASSERT_GE(answers.messages.size(), questions) << c.name;
        for (size_t k = 0; k < questions; ++k) {
            EXPECT_EQ(answers.captions[k], "Uncommitted Changes") << c.name;
            EXPECT_TRUE(answers.messages[k].Contains(name)) << c.name;
            EXPECT_EQ(answers.parents[k], frame) << c.name;
        }
        // A refused commit is shown; nothing else comes up.
        const bool refused = c.stays && c.answer == wxID_YES;
        ASSERT_EQ(answers.messages.size(), questions + (refused ? 1 : 0)) << c.name;
        if (refused && c.edit) {
            // The edit's write was refused before any commit.
            EXPECT_TRUE(answers.messages.back().Contains("could not be written, so nothing was committed"))
                << answers.messages.back();
        } else if (refused) {
            EXPECT_TRUE(answers.messages.back().Contains("was rolled back instead of committed"))
                << answers.messages.back();
            EXPECT_TRUE(answers.messages.back().Contains(c.cancelled ? "ORA-01013" : "ORA-00001"))
                << answers.messages.back();
        }
        EXPECT_EQ(held(), c.kept) << c.name;
        if (c.stays && !refused) {
            EXPECT_EQ(seen(session), before) << c.name;
            session->rollback();
        }
        if (refused && c.edit) {
            // The edit stays, for the user to mend or drop.
            EXPECT_TRUE(pending_edits::Any(*session)) << c.name;
            pending_edits::DiscardAll(*session);
            session->rollback();
        }
        if (!open) {
            if (c.road == Exit) {
                vz::test::Pump();
                frame = nullptr;
            }
            continue;
        }
        // With nothing left to keep the session goes unasked.
        answers.messages.clear();
        for (kxConnection* other : frame->Sessions()) {
            (void)other;
            wxCommandEvent disconnect(wxEVT_MENU, ID_DISCONNECT);
            frame->ProcessWindowEvent(disconnect);
        }
        vz::test::Pump();
        EXPECT_TRUE(answers.messages.empty()) << c.name;
        EXPECT_TRUE(frame->Sessions().empty()) << c.name;
    }
    EXPECT_TRUE(answers.errors.empty());
}

}  // namespace
