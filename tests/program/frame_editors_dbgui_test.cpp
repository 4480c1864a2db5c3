// The main frame working with the object editors and the worksheet it
// frames, on a sandbox session: its menu commands reach the editor that has
// the focus, its unsaved-work checks know the object editors, and an
// editor's paint never makes another window paint inside it.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checklst.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/exit_dialog.h"
#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/command_table.h"
#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/grid.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "objects/plsql_source_panel.h"
#include "objects/table_panel.h"
#include "objects/table_statements.h"
#include "objects/trigger_panel.h"
#include "objects/view_panel.h"
#include "plsql/debug_manager.h"
#include "plsql/plsql_editor.h"
#include "plsql/profiler_browser.h"
#include "plsql/run_window.h"
#include "plsql/workbench_registration.h"
#include "program_settings.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"
#include "tuning/explain_panel.h"
#include "tuning/session_browser.h"
#include "widgets/auto_combo_box.h"
#include "worksheet/data_grid.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/sql_window.h"

using vz::test::Pump;

namespace {

// Gives each test a real main frame logged in as SYSTEM, with its modal dialogs answered by code.
// The helpers act where a user would, through the menu bar and the tab's close event. What the
// tests create lives in SYSTEM's schema and outlasts them unless dropped, hence CREATE OR REPLACE
// and the quiet drops.
class FrameEditors : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterWorksheet();
        RegisterResultGrid();
        RegisterRunWindow();
        RegisterTableEditor();
        RegisterPlsqlWorkbench();
        UseProgramTestSettings(dir);

        // Must stand before DoLogin: the login dialog is modal and reaches Answer through this
        // hook, and without it the test would wait for a user.
        answers = std::make_unique<vz::test::ModalAnswers>();
        answers->other = [this](wxDialog* dialog) { return Answer(dialog); };
        frame = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad", wxDefaultPosition, wxSize(1280, 900),
                              wxDEFAULT_FRAME_STYLE);
        SetObjectsFrame(frame);
        frame->Show();
        Pump(50);
        frame->DoLogin();
        Pump(50);
        // A fatal failure here keeps the test body from running, so tests may use Session()
        // without a check. TearDown still runs.
        ASSERT_NE(Session(), nullptr);
        // Hands the frame's session to the loader, which is shared by the whole program; TearDown
        // takes it back before that session is disconnected.
        OraMetaDict::Loader::SetListingSession(Session());
    }

    void TearDown() override
    {
        OraMetaDict::Loader::SetListingSession(nullptr);
        if (frame) {
            // Nothing left to ask about: the frame closes as the test leaves it.
            for (TabCtrl* tab : frame->SessionNotebooks())
                tab->DeleteAllPages();
            // Sessions end only after the pages are deleted, because the pages work on them.
            for (kxConnection* session : frame->Sessions())
                session->Disconnect();
            // Destroy only schedules the deletion of a top-level window. The pumping that follows
            // lets it happen while the answers are still in place for a dialog that might come up.
            frame->Destroy();
        }
        Pump(100);
        SetObjectsFrame(nullptr);
        answers.reset();
        // The environment belongs to the whole process, so the variable must not reach the next
        // test.
        wxUnsetEnv("TNS_ADMIN");
    }

    // The returned id stands for the user's button. The first login and each exit dialog get their
    // own treatment; what remains is counted and cancelled, so a test can tell that an unexpected
    // dialog came up.
    int Answer(wxDialog* dialog)
    {
        // Only the first login dialog is filled in. A later one, even after a failed connect,
        // falls through to the counter and is cancelled.
        if (auto* login = dynamic_cast<kxLogin*>(dialog); login && !loggedIn) {
            loggedIn = true;
            login->GetUserCtrl()->SetValue("system");
            login->GetPasswordCtrl()->SetValue(wxString::FromUTF8(sandbox::test::SystemPassword()));
            login->GetAliasCtrl()->SetValue("VZTEST");
            // Connects as the dialog itself does. After a failure Cancel leaves the frame without
            // a session, and SetUp stops the test there.
            return login->TryConnect() ? int(wxID_OK) : int(wxID_CANCEL);
        }
        if (auto* exit = dynamic_cast<kxExitDlg*>(dialog)) {
            // Holds just the last exit dialog's list. When no dialog comes up the old list stays,
            // so a test that expects none has to clear it first.
            exitListed.clear();
            for (unsigned i = 0; i < exit->GetList()->GetCount(); ++i)
                exitListed.push_back(exit->GetList()->GetString(i));
            return exitAnswer;
        }
        ++otherDialogs;
        return wxID_CANCEL;
    }

    kxConnection* Session() const { return frame->CurrentConnection(); }
    TabCtrl* Tabs() const { return frame->currentTab(); }

    void Run(const wxString& sql)
    {
        std::vector<kxWValue> none;
        Session()->execute(sql, none);
    }

    // For statements that may fail without harm, such as dropping a table that isn't there. Only
    // the connection's own exception is swallowed, and a later check has to show whether the
    // statement worked.
    void RunQuietly(const wxString& sql)
    {
        try {
            Run(sql);
        } catch (const kxConnection::exception&) {
        }
    }

    // Gives the first value of the first row. A count that finds nothing yields "0", while a plain
    // column query without a row yields an empty string.
    wxString One(const wxString& sql)
    {
        kxQuery q(Session(), sql);
        return q.eof() ? wxString() : wxString(q.readValue());
    }

    // Opens the object's editor as a new selected tab.
    kxObjectPanel* Open(COMMOM::ObjectType type, const wxString& name)
    {
        COMMOM::kxObjectInfo info;
        info.name = name;
        info.owner = "SYSTEM";
        info.type = type;
        OpenObjectOnTab(info);
        Pump(50);
        // Null when the selected page is no object panel, for instance because the editor did not
        // open; callers check this before they use it.
        return dynamic_cast<kxObjectPanel*>(frame->Panel());
    }

    wxString SelectedCaption() const { return Tabs()->GetPageText(Tabs()->GetSelection()); }

    // Updates the item's menu as opening it does; its enabled state.
    bool Enabled(int id)
    {
        wxMenu* menu = nullptr;
        // Also returns the menu that directly holds the item, which may be a submenu; that is the
        // one to update.
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id, &menu);
        if (!item)
            return false;
        // The enabled state is only as fresh as the last update, so without this call it could
        // still reflect an earlier focus. An id that isn't in the menu bar counts as disabled.
        menu->UpdateUI(frame);
        return item->IsEnabled();
    }

    // Sends the command without looking at the item's enabled state, so tests check Enabled first
    // where that matters. A missing item fails the test, but the assertion leaves only this
    // method.
    void Choose(int id)
    {
        wxMenu* menu = nullptr;
        ASSERT_NE(frame->GetMenuBar()->FindItem(id, &menu), nullptr) << id;
        menu->SendEvent(id);
        Pump(30);
    }

    // Closes a page as its tab's close button does; whether it closed.
    bool ClosePage(wxWindow* page)
    {
        TabCtrl* tab = Tabs();
        // Goes through the same handlers as a click on the close button, including their question
        // about unsaved changes. A handler that vetoes the event makes the result false.
        wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, tab->GetId());
        close.SetSelection(tab->GetPageIndex(page));
        close.SetEventObject(tab);
        tab->GetEventHandler()->ProcessEvent(close);
        // An allowed event only means that the page may go. This helper deletes nothing itself.
        return close.IsAllowed();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    vz::test::FailOnToolkitComplaints failOnComplaints;
    vz::test::TempDir dir;
    std::unique_ptr<vz::test::ModalAnswers> answers;
    // Not owned by the fixture: a top-level window has to go through Destroy, as TearDown does,
    // and not through delete.
    mainFrame* frame = nullptr;
    bool loggedIn = false;
    std::vector<wxString> exitListed;
    // The answer to the next exit dialog. Cancel is the default, so nothing is saved or closed
    // unless a test asks for it.
    int exitAnswer = wxID_CANCEL;
    int otherDialogs = 0;
    // What the paint test's handlers count; they stay bound until the
    // windows go, after the test body.
    struct PaintCount {
        // Null tells the handlers not to read the status bar any more.
        wxStatusBar* bar = nullptr;
        int field = 0;
        // True from the editor's paint event until its painted notification; the two counters
        // below grow only in that span.
        bool editorPainting = false;
        int updatesInPaint = 0;
        int nestedPaints = 0;
        wxString textAtPaintEnd;
    } paint;
};

// One kind of object editor with a text page, and a change made in it.
struct EditorKind {
    const char* label;
    // Run in this order and quietly: the trigger needs its table, and creating a table left by an
    // earlier run fails without ending the test.
    std::vector<const char*> setup;
    COMMOM::ObjectType type;
    const char* name;
    int textPage;  // the page of the object's page notebook that holds the text; -1: none
    // Only the first occurrence is replaced, and the test fails early if the loaded text doesn't
    // contain it.
    const char* from;
    const char* to;
    const char* check;   // what the server holds once the change is applied
    const char* expect;  // found in that value
    bool positionFields;
    bool runs;  // Session > Run opens the unit's run window
};

// Each check can succeed only when the changed text was compiled. For the view, "1 A" becomes "1
// A, 2 B", so the count of columns named B goes from 0 to 1.
const EditorKind kKinds[] = {
    {"view",
     {"CREATE OR REPLACE VIEW VZ_FE_V AS SELECT 1 A FROM DUAL"},
     COMMOM::OT_VIEW, "VZ_FE_V", 0, "1 A", "1 A, 2 B",
     "SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'VZ_FE_V' AND COLUMN_NAME = 'B'", "1", false, false},
    {"procedure",
     {"CREATE OR REPLACE PROCEDURE VZ_FE_P IS\nBEGIN\n  NULL;\nEND;"},
     COMMOM::OT_PROCEDURE, "VZ_FE_P", -1, "NULL;", "NULL; -- changed",
     "SELECT TEXT FROM USER_SOURCE WHERE NAME = 'VZ_FE_P' AND TEXT LIKE '%changed%'", "changed", true, true},
    {"trigger",
     {"CREATE TABLE VZ_FE_T (ID NUMBER)",
      "CREATE OR REPLACE TRIGGER VZ_FE_TRG BEFORE INSERT ON VZ_FE_T FOR EACH ROW\nBEGIN\n  NULL;\nEND;"},
     COMMOM::OT_TRIGGER, "VZ_FE_TRG", 1, "NULL;", "NULL; -- changed",
     "SELECT TRIGGER_BODY FROM USER_TRIGGERS WHERE TRIGGER_NAME = 'VZ_FE_TRG'", "changed", true, false},
};

}  // namespace

TEST_F(FrameEditors, MenuCommandsReachTheFocusedObjectEditor)
{
    for (const EditorKind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        for (const char* sql : kind.setup)
            RunQuietly(sql);
        kxObjectPanel* panel = Open(kind.type, kind.name);
        ASSERT_NE(panel, nullptr);
        if (kind.textPage >= 0) {
            // The page notebook is a direct child of the panel. The loop stops at the first one
            // and leaves null when there is none.
            wxNotebook* pages = nullptr;
            for (wxWindow* child : panel->GetChildren())
                if ((pages = dynamic_cast<wxNotebook*>(child)))
                    break;
            ASSERT_NE(pages, nullptr);
            pages->SetSelection(kind.textPage);
        }
        TextCtrl* editor = panel->GetEditor();
        ASSERT_NE(editor, nullptr);
        // The menu commands go to the editor that has the focus, so it is set before any of them
        // is tried.
        editor->SetFocus();
        Pump(20);
        const wxString caption = SelectedCaption();
        EXPECT_FALSE(caption.EndsWith("*")) << caption;

        // A change in the text: the tab shows it, the position fields follow
        // the caret.
        wxString text = editor->GetText();
        ASSERT_NE(text.Find(kind.from), wxNOT_FOUND) << text;
        text.Replace(kind.from, kind.to, false);
        editor->SetText(text);
        editor->GotoLine(editor->GetLineCount() - 1);
        Pump(50);
        EXPECT_EQ(SelectedCaption(), caption + "*");
        if (kind.positionFields) {
            EXPECT_EQ(panel->m_statusBar->GetStatusText(4), wxString::Format("Lines: %d", editor->GetLineCount()));
            EXPECT_EQ(panel->m_statusBar->GetStatusText(5), wxString::Format(" %d:1", editor->GetLineCount()));
        }

        // The edit commands follow this editor as they follow a worksheet's.
        EXPECT_FALSE(Enabled(ID_COPY));
        editor->SetSelection(0, 6);
        EXPECT_TRUE(Enabled(ID_COPY));
        EXPECT_TRUE(Enabled(ID_UPPER));
        EXPECT_TRUE(Enabled(ID_FIND));
        Choose(ID_COPY);
        wxTextDataObject copied;
        // The clipboard must be opened before it is read and closed again afterwards, or later
        // copies would find it in use.
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->GetData(copied);
        wxTheClipboard->Close();
        EXPECT_EQ(copied.GetText(), text.Left(6));

        // Save is a worksheet's: here it asks for no file and renames nothing.
        EXPECT_FALSE(frame->Save());
        EXPECT_EQ(otherDialogs, 0);
        EXPECT_EQ(SelectedCaption(), caption + "*");

        // Apply Changes compiles it on the server.
        ASSERT_TRUE(Enabled(ID_APPLY_CHANGES));
        Choose(ID_APPLY_CHANGES);
        EXPECT_NE(One(kind.check).Find(kind.expect), wxNOT_FOUND) << One(kind.check);
        // Status 0 means that nothing is left to apply. The other tests show the remaining values:
        // 2 after a change and 1 for an object that is not yet on the server.
        EXPECT_EQ(panel->GetObjectInfo().status, 0);

        if (kind.runs) {
            editor->SetFocus();
            Pump(10);
            ASSERT_TRUE(Enabled(ID_RUN));
            Choose(ID_RUN);
            EXPECT_NE(dynamic_cast<kxPLSQLrun*>(frame->Panel()), nullptr);
        }
    }
    // On another page of the view editor its text is not what Edit acts on.
    kxObjectPanel* view = Open(COMMOM::OT_VIEW, "VZ_FE_V");
    ASSERT_NE(view, nullptr);
    for (wxWindow* child : view->GetChildren())
        if (auto* pages = dynamic_cast<wxNotebook*>(child))
            pages->SetSelection(1);
    // The view's text is on page 0, so with page 1 in front Paste and the upper-case command have
    // no editor to act on.
    view->SetFocus();
    Pump(10);
    EXPECT_FALSE(Enabled(ID_PASTE));
    EXPECT_FALSE(Enabled(ID_UPPER));
    // Dropping the table removes its trigger as well, and PURGE keeps both out of the recycle bin.
    RunQuietly("DROP TABLE VZ_FE_T PURGE");
}

TEST_F(FrameEditors, ChangedObjectEditorIsNotClosedWithoutAsking)
{
    Run("CREATE OR REPLACE VIEW VZ_FE_W AS SELECT 1 A FROM DUAL");
    kxObjectPanel* view = Open(COMMOM::OT_VIEW, "VZ_FE_W");
    ASSERT_NE(view, nullptr);
    TextCtrl* editor = view->GetEditor();
    editor->SetFocus();
    wxString text = editor->GetText();
    text.Replace("1 A", "1 A, 2 C", false);
    editor->SetText(text);
    Pump(30);
    ASSERT_EQ(view->GetObjectInfo().status, 2);
    const wxString caption = SelectedCaption();

    // Exit lists it; Cancel keeps the window and the editor.
    exitAnswer = wxID_CANCEL;
    EXPECT_FALSE(frame->Close());
    // Exactly one entry: the untouched worksheet of the frame must not be listed.
    EXPECT_EQ(exitListed, std::vector<wxString>{caption});
    ASSERT_NE(Tabs()->GetPageIndex(view), wxNOT_FOUND);

    // Closing its tab asks; Cancel keeps it, Yes applies it and lets it go.
    answers->answers.push_back(wxID_CANCEL);
    EXPECT_FALSE(ClosePage(view));
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages.back(), "Save changes to VZ_FE_W?");
    answers->answers.push_back(wxID_YES);
    EXPECT_TRUE(ClosePage(view));
    // Column C exists only if Yes really compiled the changed view on the server.
    EXPECT_EQ(One("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'VZ_FE_W' AND COLUMN_NAME = 'C'"), "1");

    // A disconnect lists a new object editor too, and OK creates it.
    COMMOM::kxObjectInfo info;
    info.name = "VZ_FE_NEW";
    info.owner = "SYSTEM";
    info.type = COMMOM::OT_PROCEDURE;
    // Marks the unit as new: it exists only in the editor, so it counts as unsaved although the
    // server knows nothing of it.
    info.status = 1;
    auto* created = new kxPLSQLeditor(Tabs(), -1, info, "panel");
    frame->AddObjectPage(created, info);
    Pump(30);
    created->GetEditor()->SetText("PROCEDURE VZ_FE_NEW IS\nBEGIN\n  NULL;\nEND;");
    exitAnswer = wxID_OK;
    EXPECT_TRUE(frame->SaveUnsavedPages({Tabs()}));
    // The view was applied by the Yes above, so only the new procedure is left to list.
    EXPECT_EQ(exitListed.size(), 1u);
    EXPECT_EQ(One("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME = 'VZ_FE_NEW'"), "1");
    RunQuietly("DROP PROCEDURE VZ_FE_NEW");
}

// Ctrl+A, C, X, V and Z are the menu's accelerators: in a result cell's
// editor they act on the cell, not on the worksheet's text.
TEST_F(FrameEditors, EditKeysActOnTheFocusedCellEditor)
{
    RunQuietly("DROP TABLE VZ_FE_G PURGE");
    Run("CREATE TABLE VZ_FE_G (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))");
    Run("INSERT INTO VZ_FE_G VALUES (1, 'first')");
    Run("COMMIT");
    auto* sheet = dynamic_cast<kxSqlWindow*>(frame->Panel());
    ASSERT_NE(sheet, nullptr);
    // Switched on before the query runs, because the test opens a cell editor in its result.
    sheet->SetEditable(true);
    sheet->GetEditor()->SetText("SELECT ID, NAME FROM VZ_FE_G");
    sheet->Executing();
    wxStopWatch watch;
    // Gives the run time to begin before the loop asks IsRunning, which then pumps for at most 30
    // seconds.
    Pump(30);
    while (sheet->IsRunning() && watch.Time() < 30000)
        Pump(20);
    Pump(50);
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    auto* results = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(results, nullptr);
    kxDataGrid* grid = results->GetGrid();
    // NAME is the last column of the query, so counting from the end finds it even if the grid
    // puts columns of its own in front.
    const int col = grid->GetNumberCols() - 1;
    grid->SetGridCursor(0, col);
    grid->EnableCellEditControl();
    Pump(30);
    ASSERT_TRUE(grid->IsCellEditControlShown());
    vzgrid::wxGridCellEditor* cellEditor = grid->GetCellEditor(0, col);
    auto* cell = dynamic_cast<wxTextCtrl*>(cellEditor->GetControl());
    // GetCellEditor hands out a counted reference that has to be given back. The control stays
    // usable, as the grid holds its own reference while the cell is edited.
    cellEditor->DecRef();
    ASSERT_NE(cell, nullptr);
    cell->SetFocus();
    // Puts the caret at the end with nothing selected, so the selection found later can only come
    // from the command: for 'first' it must run from 0 to 5.
    cell->SetInsertionPointEnd();
    Pump(20);
    ASSERT_TRUE(Enabled(ID_SELECT_ALL));
    Choose(ID_SELECT_ALL);
    long from = -1, to = -1;
    cell->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, cell->GetLastPosition());
    // Equal ends mean an empty selection: the worksheet's text was not selected along with the
    // cell.
    EXPECT_EQ(sheet->GetEditor()->GetSelectionStart(), sheet->GetEditor()->GetSelectionEnd());
    grid->DisableCellEditControl();
    RunQuietly("DROP TABLE VZ_FE_G PURGE");
}

// The editor sends its update notification while it paints. The position
// fields it asks for must not make their status bar paint inside that paint
// (GTK ends the program then): they follow once the paint is over.
TEST_F(FrameEditors, EditorPaintNeverPaintsTheStatusBarInside)
{
    RunQuietly("CREATE OR REPLACE PROCEDURE VZ_FE_Q IS\nBEGIN\n  NULL;\nEND;");
    struct Case {
        const char* label;
        std::function<TextCtrl*()> open;
        // Called only after open, because the stored-code panel and its status bar don't exist
        // before.
        std::function<wxStatusBar*()> bar;
        int field;
    };
    auto* sheet = dynamic_cast<kxSqlWindow*>(frame->Panel());
    ASSERT_NE(sheet, nullptr);
    // Filled in by the second case's open function and read by its bar function; both capture it
    // by reference.
    kxObjectPanel* code = nullptr;
    const Case cases[] = {
        {"worksheet",
         [&] {
             Tabs()->SetSelection(Tabs()->GetPageIndex(sheet));
             sheet->GetEditor()->SetText("select *\nfrom emp\nwhere 1 = 1");
             return sheet->GetEditor();
         },
         [&] { return sheet->GetStatusBar(); }, 0},
        {"stored code",
         [&] {
             code = Open(COMMOM::OT_PROCEDURE, "VZ_FE_Q");
             return code ? code->GetEditor() : nullptr;
         },
         [&] { return code->m_statusBar; }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextCtrl* editor = c.open();
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        Pump(50);
        // Starts each case from a known caret position, so the field shows " 1:1" before the
        // counting begins.
        editor->GotoLine(0);
        Pump(50);
        wxStatusBar* bar = c.bar();
        ASSERT_EQ(bar->GetStatusText(c.field), " 1:1");
        // The notification comes while the editor paints; what the status
        // bar shows when that paint ends, and whether it painted meanwhile.
        paint = PaintCount();
        // The counts start afresh here. Handlers bound for the earlier case stay on its windows
        // and write to this same object.
        paint.bar = bar;
        paint.field = c.field;
        // Runs before the editor's own paint handler, so the flag is up when painting starts.
        // Without Skip that handler would not run and the editor would never paint.
        editor->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            paint.editorPainting = true;
            event.Skip();
        });
        editor->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& event) {
            // Adds 1 for a notification that arrives during the paint and 0 for one outside it.
            paint.updatesInPaint += paint.editorPainting;
            event.Skip();
        });
        editor->Bind(wxEVT_STC_PAINTED, [this](wxStyledTextEvent& event) {
            paint.editorPainting = false;
            // Keeps the text from the first paint that had a notification inside it; by a later
            // paint the field may already have been updated.
            if (paint.updatesInPaint > 0 && paint.textAtPaintEnd.empty() && paint.bar)
                paint.textAtPaintEnd = paint.bar->GetStatusText(paint.field);
            event.Skip();
        });
        bar->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            // Counts a paint of the status bar only while the editor is still painting, which is
            // the nesting that must not occur.
            paint.nestedPaints += paint.editorPainting;
            event.Skip();
        });
        editor->GotoLine(2);
        // Asks for a repaint, so that the new caret position is notified from inside a paint.
        editor->Refresh();
        Pump(100);
        paint.bar = nullptr;
        // Without a notification inside a paint, the zero nested paints below would prove nothing.
        ASSERT_GT(paint.updatesInPaint, 0);
        EXPECT_EQ(paint.nestedPaints, 0);
        // The caret has moved to line index 2, yet when the paint ends the field must still read "
        // 1:1". Only after the pumping does it read " 3:1".
        EXPECT_EQ(paint.textAtPaintEnd, " 1:1");
        EXPECT_EQ(bar->GetStatusText(c.field), " 3:1");
    }
    RunQuietly("DROP PROCEDURE VZ_FE_Q");
}

// Closing a changed stored-code tab with Yes compiles the unit and lets the
// tab go, although the compile starts a new outline parse. Only a parse
// that runs when the user answers holds the tab; a compile that fails keeps
// it open with its errors.
TEST_F(FrameEditors, StoredCodeTabClosedWithYesIsCompiledAndGoes)
{
    struct Case {
        const char* label;
        COMMOM::ObjectType type;
        const char* name;
        std::vector<const char*> setup;
        unsigned page;  // the source page changed
        const char* from;
        const char* to;
        // Starts an outline parse just before the close, so that it is still running when the
        // question is answered.
        bool parsingAtAnswer;
        bool closes;
        // Null when the change can't compile; the test then checks the shown errors and not the
        // server's source.
        const char* stored;  // found in USER_SOURCE afterwards
    };
    // The last two cases keep their tab for different reasons. "x := ;" doesn't compile, so its
    // errors hold it; "-- held" compiles and reaches the server, but the running parse holds the
    // tab.
    const Case cases[] = {
        {"procedure", COMMOM::OT_PROCEDURE, "VZ_FE_CP", {"CREATE OR REPLACE PROCEDURE VZ_FE_CP IS\nBEGIN\n  NULL;\nEND;"},
         0, "NULL;", "NULL; -- closed", false, true, "-- closed"},
        {"function", COMMOM::OT_FUNCTION, "VZ_FE_CF",
         {"CREATE OR REPLACE FUNCTION VZ_FE_CF RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;"}, 0, "RETURN 1;",
         "RETURN 2;", false, true, "RETURN 2;"},
        {"package body", COMMOM::OT_PACKAGE, "VZ_FE_CK",
         {"CREATE OR REPLACE PACKAGE VZ_FE_CK IS\n  PROCEDURE P;\nEND;",
          "CREATE OR REPLACE PACKAGE BODY VZ_FE_CK IS\n  PROCEDURE P IS\n  BEGIN\n    NULL;\n  END;\nEND;"},
         1, "NULL;", "NULL; -- closed", false, true, "-- closed"},
        {"failing compile", COMMOM::OT_PROCEDURE, "VZ_FE_CX",
         {"CREATE OR REPLACE PROCEDURE VZ_FE_CX IS\nBEGIN\n  NULL;\nEND;"}, 0, "NULL;", "NULL; x := ;", false, false,
         nullptr},
        {"parse running at the answer", COMMOM::OT_PROCEDURE, "VZ_FE_CR",
         {"CREATE OR REPLACE PROCEDURE VZ_FE_CR IS\nBEGIN\n  NULL;\nEND;"}, 0, "NULL;", "NULL; -- held", true, false,
         "-- held"},
    };
    const wxString refusal = "Panel cannot be closed, Parsing is still executing.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* sql : c.setup)
            Run(sql);
        auto* code = dynamic_cast<kxPLSQLeditor*>(Open(c.type, c.name));
        ASSERT_NE(code, nullptr);
        // The user waits until the outline of the loaded unit stands.
        wxStopWatch watch;
        // Loading the unit starts a parse of its own. If it were still running at the answer, it
        // would hold the tab in cases that expect it to close.
        while (code->IsParseInProgress() && watch.Time() < 10000)
            Pump(20);
        ASSERT_FALSE(code->IsParseInProgress());
        code->GetSource()->SetSelection(c.page);
        TextCtrl* editor = code->GetSource()->GetEditor(c.page);
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        wxString text = editor->GetText();
        ASSERT_NE(text.Find(c.from), wxNOT_FOUND) << text;
        text.Replace(c.from, c.to, false);
        editor->SetText(text);
        Pump(50);
        ASSERT_EQ(code->GetObjectInfo().status, 2);
        if (c.parsingAtAnswer) {
            wxCommandEvent sync(wxEVT_MENU, kxPLSQLeditor::ID_SYNC);
            // Nothing is pumped between this command and the close, as pumping could let the parse
            // finish before the question is answered.
            code->GetEventHandler()->ProcessEvent(sync);
            ASSERT_TRUE(code->IsParseInProgress());
        }

        // Old messages are cleared so that the first one is this case's question. The refusal is
        // looked for in the whole list, because it can only come after the answer.
        answers->messages.clear();
        answers->answers.push_back(wxID_YES);
        EXPECT_EQ(ClosePage(code), c.closes);
        ASSERT_FALSE(answers->messages.empty());
        EXPECT_EQ(answers->messages.front(), wxString::Format("Save changes to %s?", c.name));
        const bool refused = std::find(answers->messages.begin(), answers->messages.end(), refusal) !=
                             answers->messages.end();
        EXPECT_EQ(refused, c.parsingAtAnswer);
        // In the format "%%" gives a single percent sign, so "-- closed" is searched as LIKE '%--
        // closed%'. The changed text stands on one line, and USER_SOURCE has a row per line, hence
        // "1".
        if (c.stored)
            EXPECT_EQ(One(wxString::Format("SELECT COUNT(*) FROM USER_SOURCE WHERE NAME = '%s' AND TEXT LIKE '%%%s%%'",
                                           c.name, c.stored)),
                      "1");
        // Only the failing compile stays open without a stored text. Its status remains 2, because
        // the change is still not on the server.
        if (!c.closes && !c.stored) {
            // The errors stay in view on the page that failed.
            EXPECT_EQ(code->GetObjectInfo().status, 2);
            EXPECT_TRUE(code->GetSource()->GetSourcePage(c.page)->IsErrorPaneShown());
            EXPECT_GT(code->GetSource()->GetSourcePage(c.page)->GetErrorTree()->GetCount(), 0u);
        }
        // ClosePage only asks, so the page is still there whichever way the case ended. It is
        // removed here, and code must not be used after this.
        Tabs()->DeletePage(Tabs()->GetPageIndex(code));
        Pump(20);
    }
    for (const char* unit : {"PROCEDURE VZ_FE_CP", "FUNCTION VZ_FE_CF", "PACKAGE VZ_FE_CK", "PROCEDURE VZ_FE_CX",
                             "PROCEDURE VZ_FE_CR"})
        RunQuietly(wxString("DROP ") + unit);
}

// A tab carries "*" exactly when the exit check would list its page: after
// the user's change, not after Apply Changes, and never for text that the
// program writes into a tool tab.
TEST_F(FrameEditors, TabMarkShowsExactlyWhatIsUnsaved)
{
    RunQuietly("DROP TABLE VZ_FE_MT PURGE");
    Run("CREATE TABLE VZ_FE_MT (ID NUMBER, NAME VARCHAR2(10))");
    Run("CREATE OR REPLACE VIEW VZ_FE_MV AS SELECT 1 A FROM DUAL");
    Run("CREATE OR REPLACE PROCEDURE VZ_FE_MP IS\nBEGIN\n  NULL;\nEND;");
    Run("CREATE OR REPLACE PACKAGE VZ_FE_MK IS\n  PROCEDURE P;\nEND;");
    Run("CREATE OR REPLACE PACKAGE BODY VZ_FE_MK IS\n  PROCEDURE P IS\n  BEGIN\n    NULL;\n  END;\nEND;");
    // The "new view" case creates this view, so one left by an earlier run must be gone first.
    RunQuietly("DROP VIEW VZ_FE_MN");

    // Describes an object as the editors expect it: status 0 for one that exists on the server, 1
    // for one still to be created.
    auto info = [](COMMOM::ObjectType type, const char* name, int status) {
        COMMOM::kxObjectInfo object;
        object.name = name;
        object.owner = "SYSTEM";
        object.type = type;
        object.status = status;
        return object;
    };
    auto tool = [this](kxPanelBase* panel) {
        frame->AddNewEditor(panel);
        return panel;
    };
    // Replaces a text in the page's current editor as typing it does.
    auto retype = [](const char* from, const char* to) {
        // The returned function keeps only the two pointers, which is enough because callers pass
        // string literals, and these live as long as the program.
        return [from, to](wxWindow* page) {
            TextCtrl* editor = dynamic_cast<kxObjectPanel*>(page)->GetEditor();
            wxString text = editor->GetText();
            text.Replace(from, to, false);
            editor->SetFocus();
            editor->SetText(text);
        };
    };
    // What the program shows in a tool tab: a statement, a source, a preview.
    auto fillEveryEditor = [](wxWindow* page) {
        int filled = 0;
        // Held in a std::function so that the lambda can call itself by name while it goes down
        // the window tree.
        std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
            if (auto* editor = dynamic_cast<TextCtrl*>(window)) {
                const bool readOnly = editor->GetReadOnly();
                // The editor ignores new text while it is read-only, so the flag is lifted for the
                // change and then put back as it was.
                editor->SetReadOnly(false);
                editor->SetText("SELECT * FROM DUAL");
                editor->SetReadOnly(readOnly);
                ++filled;
            }
            for (wxWindow* child : window->GetChildren())
                walk(child);
        };
        walk(page);
        // A panel in which no editor was found would pass the check without having been tested.
        EXPECT_GT(filled, 0);
    };

    struct Case {
        const char* label;
        std::function<wxWindow*()> open;
        bool unsavedAtOpen;
        std::function<void(wxWindow*)> change;  // the user's edit, or none
        std::function<void(wxWindow*)> fill;    // the program's, or none
        std::function<void(wxWindow*)> focus;   // where Apply Changes is chosen; none: no Apply
    };
    auto focusEditor = [](wxWindow* page) { dynamic_cast<kxObjectPanel*>(page)->GetEditor()->SetFocus(); };
    // A worksheet is changed but has no Apply step, tool tabs are only filled by the program, and
    // object editors go through change and apply. The new view is the one page that is unsaved
    // from the start.
    const Case cases[] = {
        {"worksheet", [this] { return frame->Panel(); }, false,
         [](wxWindow* page) { dynamic_cast<kxSqlWindow*>(page)->GetEditor()->AddText("select 1 from dual"); },
         nullptr, nullptr},
        {"view", [this] { return Open(COMMOM::OT_VIEW, "VZ_FE_MV"); }, false, retype("1 A", "1 A, 2 B"), nullptr,
         focusEditor},
        {"new view",
         [&] {
             auto* view = new kxViewPanel(Tabs(), -1, info(COMMOM::OT_VIEW, "VZ_FE_MN", 1), "panel");
             frame->AddObjectPage(view, view->GetObjectInfo());
             return view;
         },
         true, [](wxWindow* page) { dynamic_cast<kxViewPanel*>(page)->GetEditor()->SetText("select 1 a from dual"); },
         nullptr, focusEditor},
        {"procedure", [this] { return Open(COMMOM::OT_PROCEDURE, "VZ_FE_MP"); }, false,
         retype("NULL;", "NULL; -- marked"), nullptr, focusEditor},
        {"package",
         [this] {
             auto* code = dynamic_cast<kxPLSQLeditor*>(Open(COMMOM::OT_PACKAGE, "VZ_FE_MK"));
             // Brings the body to the front: "NULL;" occurs only there, and retype works on the
             // page's current editor.
             code->GetSource()->SetSelection(1);
             return code;
         },
         false, retype("NULL;", "NULL; -- marked"), nullptr, focusEditor},
        {"table",
         [this] { return Open(COMMOM::OT_TABLE, "VZ_FE_MT"); }, false,
         [](wxWindow* page) {
             auto* table = dynamic_cast<kxTablePanel*>(page);
             table->m_columnGrid->SetCellValue(1, COL_COMMENT, "who");
             // Setting a cell from code sends no event, so the change event of a user's edit is
             // sent by hand. Row 1 is NAME, the table's second column.
             table->m_columnGrid->SendEvent(vzgrid::wxEVT_GRID_CELL_CHANGE, 1, COL_COMMENT);
         },
         nullptr, [](wxWindow* page) { dynamic_cast<kxTablePanel*>(page)->m_columnGrid->SetFocus(); }},
        {"run window",
         [&] { return tool(new kxPLSQLrun(Tabs(), -1, info(COMMOM::OT_PROCEDURE, "VZ_FE_MP", 0))); }, false,
         nullptr,
         // Code Preview: the page shows the block it would run.
         [](wxWindow* page) { dynamic_cast<kxPLSQLrun*>(page)->GetNotebook()->SetSelection(2); }, nullptr},
        {"debugger", [&] { return tool(new kxDebugPanel(Tabs(), -1)); }, false, nullptr, fillEveryEditor, nullptr},
        {"profiler", [&] { return tool(new kxProfiler(Tabs(), -1, COMMOM::kxObjectInfo())); }, false, nullptr,
         fillEveryEditor, nullptr},
        {"explain plan", [&] { return tool(new kxExplainPanel(Tabs(), -1, COMMOM::kxObjectInfo())); }, false,
         nullptr, fillEveryEditor, nullptr},
        {"session admin",
         [&] {
             auto* admin = new kxDbaSession(Tabs(), wxID_ANY, COMMOM::kxObjectInfo(), "SessionManager");
             frame->AddObjectPage(admin, admin->GetObjectInfo());
             return admin;
         },
         false, nullptr, fillEveryEditor, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxWindow* page = c.open();
        ASSERT_NE(page, nullptr);
        Pump(50);
        const int index = Tabs()->GetPageIndex(page);
        ASSERT_NE(index, wxNOT_FOUND);
        // The caption's mark, and whether closing the window would list the page.
        auto expectUnsaved = [&](bool unsaved, const char* step) {
            SCOPED_TRACE(step);
            Pump(50);
            // Reads the caption anew at each step, because the mark is part of it and the exit
            // dialog lists the page with it.
            const wxString caption = Tabs()->GetPageText(Tabs()->GetPageIndex(page));
            EXPECT_EQ(caption.EndsWith("*"), unsaved) << caption;
            // If nothing is unsaved no exit dialog may come up, and the names of the previous step
            // would still be there.
            exitListed.clear();
            // Cancel lets the check look at the list without saving anything, so the page goes
            // into its next step unchanged.
            exitAnswer = wxID_CANCEL;
            frame->SaveUnsavedPages({Tabs()});
            // Pages of earlier cases stay open, and the changed worksheet stays unsaved, so the
            // list may hold other names. Only this page's caption counts.
            EXPECT_EQ(std::find(exitListed.begin(), exitListed.end(), caption) != exitListed.end(), unsaved);
        };
        expectUnsaved(c.unsavedAtOpen, "opened");
        if (c.fill) {
            c.fill(page);
            // Text written by the program must leave the mark as it was at opening.
            expectUnsaved(c.unsavedAtOpen, "filled by the program");
        }
        if (c.change) {
            c.change(page);
            expectUnsaved(true, "changed");
        }
        if (c.focus) {
            c.focus(page);
            Pump(20);
            // Checked before choosing, because Choose sends the command even when the item is
            // disabled.
            ASSERT_TRUE(Enabled(ID_APPLY_CHANGES));
            Choose(ID_APPLY_CHANGES);
            expectUnsaved(false, "applied");
        }
    }
    // The pages go before their objects are dropped. Deleting them directly also spares the
    // question about the worksheet, which is still unsaved.
    for (TabCtrl* tab : frame->SessionNotebooks())
        tab->DeleteAllPages();
    RunQuietly("DROP VIEW VZ_FE_MN");
    RunQuietly("DROP VIEW VZ_FE_MV");
    RunQuietly("DROP PROCEDURE VZ_FE_MP");
    RunQuietly("DROP PACKAGE VZ_FE_MK");
    RunQuietly("DROP TABLE VZ_FE_MT PURGE");
}
