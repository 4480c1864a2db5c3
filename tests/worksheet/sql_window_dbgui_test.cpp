/*
 * Drives a worksheet in a real main frame against a live database and reads back what a user would
 * see: messages, line markers, tool states, result tabs, status line and keyboard focus. The
 * fixture gives each test a newly created user, a frame that owns the session, and one sheet. A
 * test puts text in the editor, starts the run, pumps events until it has ended, and then looks at
 * the widgets; reading them earlier would catch a run half shown. The last test is one long chain
 * whose steps build on the tables, results and focus left by those before.
 */
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <chrono>
#include <functional>

#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "core/recent_files.h"
#include "core/object_info.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "objects/table_panel.h"
#include "plsql/plsql_editor.h"
#include "db/query.h"
#include "editor/goto_dialog.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "support/toolkit_log.h"
#include "worksheet/data_grid.h"
#include "worksheet/param_dialog.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/result_preview.h"

namespace {

using vz::test::Pump;

// Members are destroyed in reverse order, so the temporary directory outlives the frame that was
// configured with it, and the complaint watcher outlives both.
class WorksheetRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Starting from a new user lets each test create its tables without meeting those of an
        // earlier one.
        dbtest::RecreateUser("WS_GUI", "pw");
        // release() gives the session up to the frame, which deletes it; keeping the smart pointer
        // would delete it twice.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("WS_GUI", "pw").release());
        sheet = frame->AddSheet();
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks frame for null.
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetConnection(), nullptr);
    }
    void TearDown() override
    {
        // The maker is set through a free function, not through the frame, so it would outlast the
        // test. One test expects ResultPreview tabs, while those that call RegisterResultGrid
        // expect kxSqlGridPanel.
        SetResultTabMaker(nullptr);
        // The frame deletes its sessions without ending them; an open
        // transaction would keep the next test from dropping the user.
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        // SheetFrame's destructor pumps events after Destroy(), because wxWidgets puts off
        // deleting a top-level window until idle time.
        frame.reset();
    }

    // Replaces the whole text, so marker lines in the tests count from 0 at the start of the
    // script. The assertion leaves this helper but not its caller, which goes on with its own
    // checks after a timeout.
    void Run(const wxString& text)
    {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    }
    // Leaves out empty lines, so an index into the answer counts messages and not rows of the
    // pane.
    wxArrayString MessageLines() const
    {
        wxArrayString lines;
        for (int i = 0; i < sheet->GetMessagePane()->GetNumberOfLines(); ++i)
            if (!sheet->GetMessagePane()->GetLineText(i).empty())
                lines.Add(sheet->GetMessagePane()->GetLineText(i));
        return lines;
    }
    // MarkerGet answers a bit mask with one bit for each marker number, and lines count from 0.
    // Marker 3, for example, is tested with the value 8.
    bool HasMarker(int line, int marker) const
    {
        return (sheet->GetEditor()->MarkerGet(line) & (1 << marker)) != 0;
    }

    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSqlWindow* sheet = nullptr;
};

TEST_F(WorksheetRunTest, AScriptShowsEachResultAndStoresTheTextAsTyped)
{
    Run("create table t (a number, b varchar2(20));\ninsert into t values (1, 'Smith');\n"
        "select * from t;\n");
    // Three statements give three messages, numbered from 1 in script order, while the markers
    // below use editor lines from 0.
    const wxArrayString lines = MessageLines();
    ASSERT_EQ(lines.size(), 3u) << sheet->GetMessagePane()->GetValue();
    EXPECT_TRUE(lines[0].StartsWith("[1]: Statement process in "));
    EXPECT_TRUE(lines[1].StartsWith("[2]: 1 row(s) inserted in "));
    EXPECT_TRUE(lines[2].StartsWith("[3]: Statement process in "));
    EXPECT_TRUE(HasMarker(0, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(HasMarker(1, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(HasMarker(2, TextCtrl::MARKER_SQL_SELECT));
    // The running marker must be gone once the statement has ended, leaving the one that tells its
    // kind.
    EXPECT_FALSE(HasMarker(2, TextCtrl::MARKER_SQL_RUN));
    EXPECT_TRUE(sheet->GetInnerSplitter()->IsSplit());
    EXPECT_TRUE(sheet->GetOuterSplitter()->IsSplit());
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageText(0), "Result1");
    auto* preview = dynamic_cast<ResultPreview*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetList()->GetItemCount(), 1);
    // Columns count from 0, so column 1 is b, the second column of the table.
    EXPECT_EQ(preview->GetList()->GetItemText(0, 1), "Smith");
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));
    EXPECT_FALSE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_STOP));
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_EXPAND));
    vz::test::SaveScreenshot(frame->frame,
                             wxString(std::getenv("VZ_BINARY_DIR")) + "/worksheet_run.png");

    // The next run starts clean: an error is marked and the caret is on it.
    Run("select 1 from dual;\nselect * from no_such_table;\n");
    // The failed statement opens no tab, so the one page belongs to the select from dual; had the
    // earlier Result1 stayed, there would be two.
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    EXPECT_TRUE(HasMarker(1, TextCtrl::MARKER_SQL_ERROR));
    EXPECT_FALSE(HasMarker(0, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(sheet->GetMessagePane()->GetValue().Contains("ORA-00942"));
}

TEST_F(WorksheetRunTest, ScanDefinesAsksAndBindsTheValuesAsTyped)
{
    // Stands in for the user at the parameter dialog: wxWidgets calls OnInvoked in place of
    // showing it modally and takes the returned id as the button pressed.
    class EnterName : public wxExpectModalBase<kxParamGet, EnterName> {
    protected:
        int OnInvoked(kxParamGet* dialog) const override
        {
            // The apostrophe is the point of the value: pasted into the statement as a literal, it
            // would end the string early and raise an error, while a bound value passes unchanged.
            dialog->GetGrid()->SetPropertyValue("NAME", wxString("O'Brien"));
            return wxID_OK;
        }
    };
    // The program's result tab, whose grid reports its row to the worksheet.
    RegisterResultGrid();
    std::vector<kxWValue> none;
    sheet->GetConnection()->execute("create table emp (empno number, ename varchar2(10))", none);
    sheet->GetConnection()->execute("insert into emp values (7369, 'SMITH')", none);
    // A result shown before: the result tabs come back at the size they had.
    Run("select ename from emp;\n");
    sheet->GetToolBar()->ToggleTool(kxSqlWindow::ID_SCAN_DEFINES, true);
    sheet->GetEditor()->SetText("select * from emp where ename = :name");
    // As typed: the caret at the end, moved to the statement as it runs.
    sheet->GetEditor()->GotoPos(sheet->GetEditor()->GetLength());
    Pump(20);
    // Sends the Run tool's command instead of calling Executing(), so the test takes the path of a
    // user pressing the button. wxTEST_DIALOG fails the test if the expected dialog does not
    // appear.
    wxCommandEvent run(wxEVT_MENU, kxSqlWindow::ID_RUN);
    wxTEST_DIALOG(sheet->ProcessWindowEvent(run), EnterName());
    // The run ends, its result tab opens and the worksheet's status line
    // changes, all in idle time before GTK next lays the window out: so it
    // goes now and then, and the status line then painted the new tab.
    for (int i = 0; i < 400 && sheet->IsRunning(); ++i) {
        wxMilliSleep(5);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    // The value is kept under the parameter's name, without added quotes or a doubled apostrophe.
    EXPECT_EQ(STCMapStore()["NAME"], "O'Brien");
    EXPECT_FALSE(sheet->GetMessagePane()->GetValue().Contains("ERROR"))
        << sheet->GetMessagePane()->GetValue();
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    auto* tab = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(tab, nullptr);
    // The table's one row is SMITH, so O'Brien matches nothing, yet the tab still opens with an
    // empty grid.
    EXPECT_EQ(tab->GetGrid()->GetNumberRows(), 0);
    // The placeholder is still in the statement, which shows that the value was bound and not
    // written into the text.
    EXPECT_EQ(tab->GetQuery()->GetSql(), "select * from emp where ename = :name");
    // The status line keeps what the result tab said over the editor's late
    // report of the caret moved at the start, until the caret moves again.
    Pump(100);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(0).utf8_string(), "No rows returned.");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5).utf8_string(), "Read Only");
    sheet->GetEditor()->GotoPos(6);
    Pump(100);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(0).utf8_string(), " 1:7");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5).utf8_string(), "Insert");
}

TEST_F(WorksheetRunTest, StopEndsALongCallWithinASecondAndRunWorksAgain)
{
    sheet->GetEditor()->SetText("begin dbms_lock.sleep(30); end;\n/\n");
    // Run() is no use here, as it would wait for the call to end; the test has to act while the
    // call is still busy.
    sheet->Executing();
    // Gives the run half a second to get into the sleep, so that Stop meets a call in progress and
    // not one about to start.
    Pump(500);
    ASSERT_TRUE(sheet->IsRunning());
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_STOP));
    EXPECT_FALSE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));
    const auto stop = std::chrono::steady_clock::now();
    wxCommandEvent press(wxEVT_MENU, kxSqlWindow::ID_STOP);
    sheet->ProcessWindowEvent(press);
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet, 5000));
    // The call would sleep for 30 seconds, so ending within one second means it was cut short. The
    // limit includes the pauses WaitRun itself makes while pumping.
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
    // ORA-01013 is Oracle's report of a call cancelled on request, which tells this ending from
    // any other failure.
    EXPECT_TRUE(sheet->GetMessagePane()->GetValue().Contains("ORA-01013"))
        << sheet->GetMessagePane()->GetValue();
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));

    // A run after the cancelled one checks that both the session and the sheet can still be used.
    Run("select 42 from dual;\n");
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
}

TEST_F(WorksheetRunTest, ClosingAWorksheetDuringARunStopsItsWorkerFirst)
{
    sheet->GetEditor()->SetText("begin dbms_lock.sleep(30); end;\n/\n");
    sheet->Executing();
    Pump(500);
    ASSERT_TRUE(sheet->IsRunning());
    const auto start = std::chrono::steady_clock::now();
    // Deletes the sheet, so the sheet pointer must not be used from here on; the rest of the test
    // and TearDown reach the session through the tab control.
    frame->tab->DeletePage(frame->tab->GetPageIndex(sheet));
    Pump(100);
    // If closing waited for the sleep to finish, this would take close to 30 seconds; the limit of
    // two includes the 100 ms pumped above.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The session is free again.
    kxQuery after(frame->tab->GetConnection(), "select 1 from dual");
    EXPECT_FALSE(after.eof());
}

}  // namespace

namespace {

// A window counts as within itself, and a null window is within nothing. The grid needs this walk
// up the parents because the focus may sit in one of its child windows.
bool Within(wxWindow* window, wxWindow* outer)
{
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w == outer)
            return true;
    return false;
}

// The keyboard is in `window` for the program and for the toolkit: the
// program may name a window the toolkit does not send the keys to.
bool HasKeyboard(wxWindow* window)
{
    // The program's view comes first: when wxWidgets names another window, what GTK thinks no
    // longer matters.
    if (!window || wxWindow::FindFocus() != window)
        return false;
    // Windows that wxWidgets draws itself have an inner widget, m_wxwindow, that takes the keys;
    // native controls have just m_widget.
    GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
    // A native control may pass it on to a part of its own (a combo box to
    // its entry, a radio box to a button).
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    // Asks the top-level window which of its widgets holds the focus. GTK answers this even while
    // the window is not the active one on the screen, so the check does not hang on the window
    // manager.
    GtkWidget* focused =
        top && GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    return focused && (focused == widget || gtk_widget_is_ancestor(focused, widget));
}

// Answers a file chooser with a path.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile> {
public:
    explicit ChooseFile(const wxString& path) : m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(m_path);
        // The chooser finishes what the path set off while it lives.
        Pump(100);
        return wxID_OK;
    }

private:
    wxString m_path;
};

// Each command gives the keyboard to what it opens or acts on, and a message
// takes it from nowhere.
TEST_F(WorksheetRunTest, EachCommandGivesTheKeyboardToWhatItOpensOrActsOn)
{
    RegisterResultGrid();
    Run("create table kb (n number primary key, s varchar2(10));\n"
        "insert into kb values (1, 'a');\ncommit;\n");
    kxSqlWindow* other = frame->AddSheet();
    ASSERT_NE(other, nullptr);
    TextCtrl* editor = sheet->GetEditor();
    // Looks the tab up anew on each call, since a run or F5 may replace the tab or its grid and
    // leave a kept pointer dangling.
    auto result = [&] {
        return dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    };
    auto show = [&](kxSqlWindow* page) {
        frame->tab->SetSelection(frame->tab->GetPageIndex(page));
        Pump(50);
    };
    // Sends a press and a release straight to the row label window, 2 pixels below the row's top
    // edge. This holds for a grid that is not scrolled, as with the one-row table here.
    auto clickRowLabel = [&](int row) {
        vzgrid::wxGrid* grid = result()->GetGrid();
        wxWindow* labels = grid->GetGridRowLabelWindow();
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.m_x = 5;
        press.m_y = grid->GetRowTop(row) + 2;
        press.SetEventObject(labels);
        labels->HandleWindowEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.m_x = press.m_x;
        release.m_y = press.m_y;
        release.SetEventObject(labels);
        labels->HandleWindowEvent(release);
    };
    // Starts at the focused window and lets the event climb through its parents, as a real key
    // does, so the result depends on where the keyboard is when F5 is pressed.
    auto f5 = [&] {
        wxWindow* focused = wxWindow::FindFocus();
        ASSERT_NE(focused, nullptr);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(focused);
        key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        focused->HandleWindowEvent(key);
    };
    // Accepts any child of the grid, as the grid may hand the focus to its cell area.
    auto gridHasIt = [&] {
        return result() && result()->GetGrid() && Within(wxWindow::FindFocus(), result()->GetGrid());
    };
    auto editorHasIt = [&] { return wxWindow::FindFocus() == editor; };
    // Stricter than editorHasIt: GTK must also send its keys to the editor, not just wxWidgets
    // name it as focused.
    auto editorHasItForTheToolkitToo = [&] { return HasKeyboard(editor); };
    auto fromTheGrid = [&] {
        result()->GetGrid()->SetFocus();
        Pump(20);
    };
    const wxString recent = wxString::FromUTF8(config.file("recent.sql"));
    const wxString opened = wxString::FromUTF8(config.file("opened.sql"));
    vz::test::WriteFile(config.file("recent.sql"), "select 'recent' from dual;\n");
    vz::test::WriteFile(config.file("opened.sql"), "select 'opened' from dual;\n");
    frame->frame->GetFileHistory()->AddFileToHistory(recent);
    // Marks the text as saved first, so a command that replaces it finds no unsaved changes to ask
    // about; a question box would stop the test.
    auto tool = [&](int id) {
        sheet->GetEditor()->SetSavePoint();
        wxCommandEvent command(wxEVT_MENU, id);
        sheet->ProcessWindowEvent(command);
        Pump(100);
    };

    // The cases run in this order and lean on each other: the row inserted in one is undone in the
    // next, and the second F5 case starts from the focus the click left. Moving or dropping one
    // changes what the next one tests.
    const struct {
        const char* command;
        std::function<void()> act;
        std::function<bool()> keyboardWhereItBelongs;
    } cases[] = {
        {"the first failing statement of a session, the Output pane hidden",
         [&] {
             // The Output list once had the keyboard; GTK remembers it.
             if (MessageLog* general = msgManager->FindLog(GeneralLogName()))
                 general->SetFocus();
             Pump(20);
             frame->frame->ShowOutputWindow(false);
             editor->SetFocus();
             Pump(20);
             Run("select * from no_such_table;\n");
         },
         editorHasIt},
        {"Insert Row after a tab switch",
         [&] {
             // Set before the run, so that the result it opens is one that rows can be inserted
             // into.
             sheet->SetEditable(true);
             Run("select * from kb;\n");
             show(other);
             show(sheet);
             editor->SetFocus();
             Pump(20);
             wxCommandEvent insert(wxEVT_TOOL, kxSqlGridPanel::ID_INSERT);
             result()->GetEventHandler()->ProcessEvent(insert);
             Pump(20);
         },
         gridHasIt},
        {"a click on a row number after F5",
         [&] {
             // Drops the row the previous case inserted, so F5 does not meet a pending edit.
             result()->UndoEdit();
             result()->GetGrid()->SetFocus();
             Pump(20);
             f5();
             Pump(100);
             // Moves the keyboard away from the grid, so that the click has to bring it back for
             // the check to pass.
             editor->SetFocus();
             Pump(20);
             clickRowLabel(0);
             Pump(20);
         },
         gridHasIt},
        {"F5 after that click",
         [&] {
             // The new grid may take the old one's address.
             result()->GetGrid()->SetName("before F5");
             f5();
             Pump(100);
             EXPECT_NE(result()->GetGrid()->GetName(), wxString("before F5")) << "the query did not run again";
         },
         gridHasIt},
        {"a recent file picked while the result has the keyboard",
         [&] {
             fromTheGrid();
             tool(5051);
             EXPECT_TRUE(editor->GetText().Contains("'recent'"));
         },
         editorHasItForTheToolkitToo},
        {"the Open tool while the result has the keyboard",
         [&] {
             // Puts a fresh result in place for the grid to take the focus, and replaces the text,
             // so finding 'opened' afterwards proves that the file was loaded.
             Run("select * from kb;\n");
             fromTheGrid();
             wxTEST_DIALOG(tool(kxSqlWindow::ID_OPEN), ChooseFile(opened));
             EXPECT_TRUE(editor->GetText().Contains("'opened'"));
         },
         editorHasItForTheToolkitToo},
        {"New while the result has the keyboard",
         [&] {
             Run("select * from kb;\n");
             fromTheGrid();
             tool(kxSqlWindow::ID_NEW_FILE);
             EXPECT_TRUE(editor->GetText().empty());
         },
         editorHasItForTheToolkitToo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        c.act();
        EXPECT_TRUE(c.keyboardWhereItBelongs())
            << "the keyboard is in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                                                : L"nothing");
    }

    // Object > Open of each kind, while the result or the text has the
    // keyboard: the keyboard goes to what the editor is worked in, and keys
    // there wake no toolkit complaint.
    {
        // The test user cannot grant itself these rights, so SYSTEM does. System privileges
        // granted directly to a user count at once in its open sessions, so the sheet need not
        // connect again.
        auto system = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
        std::vector<kxWValue> none;
        system->execute("grant create view, create synonym, create sequence, create cluster, "
                        "create materialized view, create database link, create type, "
                        "create trigger, create procedure to ws_gui",
                        none);
        system->Disconnect();
    }
    // Units with a PL/SQL body end with a slash line because they contain semicolons of their own.
    // The materialized view and its log rely on the primary key kb was created with.
    Run("create view kb_v as select * from kb;\n"
        "create procedure kb_p as begin null; end;\n/\n"
        "create function kb_f return number as begin return 1; end;\n/\n"
        "create package kb_pkg as procedure p; end;\n/\n"
        "create package body kb_pkg as procedure p is begin null; end; end;\n/\n"
        "create sequence kb_s;\n"
        "create trigger kb_t before insert on kb for each row begin null; end;\n/\n"
        "create index kb_i on kb (s);\n"
        "create synonym kb_syn for kb;\n"
        "create type kb_nt as table of varchar2(10);\n/\n"
        "create type kb_o as object (a number);\n/\n"
        "alter table kb add constraint kb_chk check (n > 0);\n"
        "create cluster kb_c (n number);\n"
        "create materialized view kb_mv as select * from kb;\n"
        "create materialized view log on kb;\n"
        "create database link kb_link connect to scott identified by tiger using 'SANDBOX';\n");
    EXPECT_FALSE(sheet->GetMessagePane()->GetValue().Contains("ERROR"))
        << sheet->GetMessagePane()->GetValue();
    // Opens a result again, since each round below begins with the keyboard in its grid.
    Run("select * from kb;\n");
    using namespace COMMOM;
    // Room for every editor as a user's screen gives it: squeezed, GTK
    // complains of the controls it cannot fit.
    frame->frame->ShowOutputWindow(false);
    frame->frame->SetSize(1500, 1150);
    Pump(100);
    // The frame and the editors are registered before the first OpenObjectOnTab in the loop below.
    SetObjectsFrame(frame->frame);
    RegisterTableEditor();
    RegisterPlsqlEditor();
    // Names are in upper case because Oracle stores unquoted names that way: kb_v becomes KB_V.
    // The log's name, MLOG$_KB, is the one Oracle derives from its table, and the package and its
    // body share a name, so the type tells them apart.
    const struct {
        ObjectType type;
        const char* name;
        bool fixed;  // nothing on its page can change: the keys go to the page tabs
    } kinds[] = {
        {OT_TABLE, "KB", false},          {OT_VIEW, "KB_V", false},
        {OT_PROCEDURE, "KB_P", false},    {OT_FUNCTION, "KB_F", false},
        {OT_PACKAGE, "KB_PKG", false},    {OT_PACKAGE_BODY, "KB_PKG", false},
        {OT_SEQUENCE, "KB_S", false},     {OT_TRIGGER, "KB_T", false},
        {OT_INDEX, "KB_I", false},        {OT_SYNONYM, "KB_SYN", true},
        {OT_COLLECTION, "KB_NT", false},  {OT_TYPE, "KB_O", false},
        {OT_CHECK_CONSTRAINT, "KB_CHK", false}, {OT_CLUSTER, "KB_C", false},
        {OT_MVIEW, "KB_MV", false},       {OT_MVIEW_LOG, "MLOG$_KB", false},
        {OT_DB_LINK, "KB_LINK", true},    {OT_USER, "WS_GUI", false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(wxString::Format("%s %s", ObjectType2String(k.type), k.name));
        // Going back to the sheet and its grid each time keeps the focus left by one object's
        // editor from passing the check for the next.
        show(sheet);
        fromTheGrid();
        kxObjectInfo info;
        info.owner = "WS_GUI";
        info.name = k.name;
        info.type = k.type;
        OpenObjectOnTab(info);
        Pump(300);
        auto* page =
            dynamic_cast<kxObjectPanel*>(frame->tab->GetPage(frame->tab->GetSelection()));
        ASSERT_NE(page, nullptr);
        wxWindow* focus = wxWindow::FindFocus();
        const wxString where =
            focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("nothing");
        // Both halves are needed: the focus must be real for GTK, and it must lie inside the page
        // just opened, not in the worksheet behind it.
        EXPECT_TRUE(HasKeyboard(focus) && Within(focus, page)) << where;
        if (page->GetEditor() && page->IsOnTextEditor())
            EXPECT_EQ(focus, page->GetEditor()) << where;
        // Not the chooser naming the object; the row of page tabs only when
        // there is nothing to change.
        auto* combo = dynamic_cast<wxComboBox*>(focus);
        // A focus that is no combo box passes, and so does a combo box that can be typed into; a
        // read-only one fails.
        EXPECT_FALSE(combo && combo->HasFlag(wxCB_READONLY)) << where;
        // Compares both ways: KB_SYN must have the focus on the page tabs, while for KB the tabs
        // would be a failure.
        EXPECT_EQ(dynamic_cast<wxBookCtrlBase*>(focus) != nullptr, k.fixed) << where;
        // Keys go there without a toolkit complaint, and into a chooser too.
        wxUIActionSimulator keys;
        // The simulator sends keys through the windowing system to whatever holds the keyboard,
        // unlike the events built by hand above, so a toolkit complaint can arise as it would for
        // a user.
        keys.Char(WXK_DOWN);
        Pump(50);
        if (k.type == OT_TABLE) {
            wxWindow* chooser = nullptr;
            // Looks through the page's direct children and keeps the first match.
            for (wxWindow* w : page->GetChildren())
                if (!chooser && dynamic_cast<wxBitmapComboBox*>(w))
                    chooser = w;
            ASSERT_NE(chooser, nullptr);
            chooser->SetFocus();
            Pump(50);
            keys.Char(WXK_DOWN);
            keys.Char('a');
            Pump(50);
        }
    }

    // Go to Line with letters in its field: Escape and the close box cancel.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // A local object shown without a modal loop, so the test can go on sending it events.
        // Cancelling has to hide the dialog and not delete it, as IsShown() is read afterwards and
        // the block's end destroys it.
        GoToDialog dialog(editor, editor);
        dialog.Show();
        // Letters are no line number, so this catches a check on the field that would refuse to
        // let the dialog close.
        dialog.GetLineField()->SetValue("ab");
        dialog.GetLineField()->SetFocus();
        Pump(20);
        if (escape) {
            // Sent to the field and left to climb, so the dialog gets Escape the way it would
            // while the user is typing.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(dialog.GetLineField());
            key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
            dialog.GetLineField()->HandleWindowEvent(key);
        } else {
            dialog.Close();
        }
        Pump(20);
        EXPECT_FALSE(dialog.IsShown());
    }
}

}  // namespace
