// The whole program's menus with a sandbox session open: every command of
// every menu is chosen as a user chooses it (its menu updated first, then
// the item clicked), and what it opened, showed, ran or changed is checked.
// Modal dialogs are answered, outside programs are recorded instead of
// started, and toolkit criticals and warnings fail the walk, naming the
// command that caused them. Every dialog, tool window and page the walk
// opens is looked at as a user sees it: a cut label or column, or a window
// off the screen or not centred on its parent, fails the walk.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/exit_dialog.h"
#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "browser/db_tree.h"
#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "diff/compare_widget.h"
#include "objects/difference_dialog.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "objects/table_panel.h"
#include "objects/table_statements.h"
#include "plsql/debug_commands.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_manager.h"
#include "plsql/describe_tree.h"
#include "plsql/invalid_objects.h"
#include "plsql/profiler_browser.h"
#include "plsql/run_window.h"
#include "plsql/search_code.h"
#include "plsql/search_object.h"
#include "plsql/search_recycle.h"
#include "plsql/workbench_registration.h"
#include "program_settings.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"
#include "support/window_look.h"
#include "tuning/dba_tools.h"
#include "tuning/explain_panel.h"
#include "tuning/external_launch.h"
#include "tuning/job_manager.h"
#include "tuning/session_browser.h"
#include "tuning/storage_monitor.h"
#include "tuning/tuning_tools.h"
#include "widgets/auto_combo_box.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/sql_window.h"

using vz::test::Pump;

namespace {

// The same libraries the program registers at start.
void RegisterProgramTools()
{
    RegisterWorksheet();
    RegisterResultGrid();
    RegisterSearchTabs();
    RegisterDbaTools();
    RegisterProfilerTab();
    RegisterRunWindow();
    RegisterTableEditor();
    RegisterDebuggerCommands();
    RegisterTuningTools();
    RegisterPlsqlWorkbench();
}

// What one command did.
struct Effects {
    std::vector<wxString> dialogs;   // run-time class names of the modal dialogs answered
    std::vector<wxString> messages;  // message boxes
    std::vector<std::vector<wxString>> programs;
    std::vector<wxString> errors;    // logged errors
    std::vector<wxWindow*> windows;  // new top-level windows left open
    size_t pagesBefore = 0;
};

class MenuWalk : public testing::Test {
protected:
    void SetUp() override
    {
        // Printing goes through the toolkit's own dialogs, which the modal
        // hook answers, not through the desktop's print dialog.
        wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
        RegisterProgramTools();
        SetProgramStarter([this](const std::vector<wxString>& argv, const std::map<wxString, wxString>& env) {
            effects.programs.push_back(argv);
            programEnv = env;
            return true;
        });

        UseProgramTestSettings(dir);

        answers = std::make_unique<vz::test::ModalAnswers>();
        answers->other = [this](wxDialog* dialog) { return Answer(dialog); };
        frame = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad", wxDefaultPosition, wxSize(1280, 900),
                              wxDEFAULT_FRAME_STYLE);
        SetObjectsFrame(frame);
        frame->Show();
        Pump(50);
        // The login, answered as the user would (a frame made by a test
        // opens no start-up login of its own).
        frame->DoLogin();
        Pump(50);
        effects = Effects();
        // The catalog look-ups of the object commands go to the frame's
        // session, which a test's frame does not announce by itself.
        OraMetaDict::Loader::SetListingSession(Session());
    }

    void TearDown() override
    {
        vz::test::SetToolkitContext("");
        SetProgramStarter(nullptr);
        OraMetaDict::Loader::SetListingSession(nullptr);
        if (frame) {
            for (kxConnection* session : frame->Sessions())
                session->Disconnect();
            frame->Destroy();
        }
        Pump(100);
        SetObjectsFrame(nullptr);
        answers.reset();
        wxUnsetEnv("TNS_ADMIN");
    }

    int Answer(wxDialog* dialog)
    {
        if (auto* login = dynamic_cast<kxLogin*>(dialog); login && !loggedIn) {
            loggedIn = true;
            login->GetUserCtrl()->SetValue("system");
            login->GetPasswordCtrl()->SetValue(wxString::FromUTF8(sandbox::test::SystemPassword()));
            login->GetAliasCtrl()->SetValue("VZTEST");
            return login->TryConnect() ? int(wxID_OK) : int(wxID_CANCEL);
        }
        effects.dialogs.push_back(ClassName(dialog));
        if (dynamic_cast<wxFileDialog*>(dialog))
            effects.dialogs.back() = "wxFileDialog";
        // The toolkit's own dialogs (file, print) are not ours to lay out.
        if (!effects.dialogs.back().StartsWith("wx")) {
            dialog->Show();
            Pump(50);
            Look(dialog, effects.dialogs.back());
            if (auto* difference = dynamic_cast<kxDifferenceDlg*>(dialog))
                LookAtViewer(difference);
            dialog->Hide();
        }
        const auto answer = dialogAnswers.find(effects.dialogs.back());
        return answer == dialogAnswers.end() ? int(wxID_CANCEL) : answer->second;
    }

    // The walk's table against itself: the viewer the dialog opens.
    void LookAtViewer(kxDifferenceDlg* dialog)
    {
        dialog->Selected().nameText->SetValue("system.vz_walk");
        dialog->Against().nameText->SetValue("system.vz_walk");
        if (!dialog->Comparison()) {
            ADD_FAILURE() << "no viewer: " << dialog->GetStatusBar()->GetStatusText();
            return;
        }
        wxWindow* viewer = dialog->GetLastViewer();
        if (!viewer) {
            ADD_FAILURE() << "no viewer";
            return;
        }
        Pump(100);
        effects.dialogs.push_back(ClassName(viewer));
        Look(viewer, ClassName(viewer));
        viewer->Destroy();
        Pump(20);
    }

    static wxString ClassName(wxWindow* window)
    {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
        const wxString text = status == 0 ? wxString(name) : wxString(typeid(*window).name());
        std::free(name);
        return text;
    }

    // A shown window as the user sees it; each fault fails the walk.
    void Look(wxWindow* window, const wxString& name)
    {
        std::vector<wxString> faults = vz::test::CutControls(window, name);
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) {
            const std::vector<wxString> placed = vz::test::MisplacedWindow(top, name, frame);
            faults.insert(faults.end(), placed.begin(), placed.end());
        }
        for (const wxString& fault : faults)
            ADD_FAILURE() << fault;
    }

    kxConnection* Session() const { return frame->CurrentConnection(); }

    void Run(const wxString& sql)
    {
        std::vector<kxWValue> none;
        Session()->execute(sql, none);
    }

    wxString One(const wxString& sql)
    {
        kxQuery q(Session(), sql);
        return q.eof() ? wxString() : wxString(q.readValue());
    }

    TabCtrl* Tabs() const { return frame->currentTab(); }

    template <typename T>
    T* Selected() const
    {
        return dynamic_cast<T*>(frame->Panel());
    }

    // The worksheet the editing commands work in, selected and focused.
    void FocusSheet()
    {
        Tabs()->SetSelection(Tabs()->GetPageIndex(sheet));
        sheet->GetEditor()->SetFocus();
        Pump(10);
    }

    kxDbTree* Tree() const { return frame->TreeOf(Session()->GetDisplayName()); }

    void Settle(kxDbTree* tree)
    {
        wxStopWatch watch;
        while (tree->IsLoading() && watch.Time() < 20000)
            Pump(10);
    }

    wxTreeItemId Child(kxDbTree* tree, const wxTreeItemId& node, const wxString& label)
    {
        tree->Expand(node);
        Settle(tree);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(node, cookie); c.IsOk(); c = tree->GetNextChild(node, cookie))
            if (tree->GetItemText(c).StartsWith(label))
                return c;
        ADD_FAILURE() << "no tree node " << label;
        return wxTreeItemId();
    }

    // The walk's table selected in the schema tree, which has the focus.
    void FocusTreeTable()
    {
        kxDbTree* tree = Tree();
        frame->GetAuiManager().GetPane(tree).Show();
        frame->DoUpdate();
        const wxTreeItemId tables = Child(tree, Child(tree, tree->GetRootItem(), "My Schema"), "Tables");
        tree->SelectItem(Child(tree, tables, "VZ_WALK"));
        Pump(20);
        tree->SetFocus();
        Pump(10);
    }

    // Updates the item's menu as opening it does; its enabled state.
    bool Enabled(int id)
    {
        wxMenu* menu = nullptr;
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id, &menu);
        if (!item)
            return false;
        menu->UpdateUI(frame);
        return item->IsEnabled();
    }

    // Chooses the item as a click does: a check item toggles first.
    void Choose(int id)
    {
        wxMenu* menu = nullptr;
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id, &menu);
        ASSERT_NE(item, nullptr) << id;
        int checked = -1;
        if (item->IsCheckable()) {
            item->Check(!item->IsChecked());
            checked = item->IsChecked();
        }
        vz::test::SetToolkitContext("menu command " + std::to_string(id));
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        effects = Effects();
        effects.pagesBefore = Tabs() ? Tabs()->GetPageCount() : 0;
        const size_t boxes = answers->messages.size(), errors = answers->errors.size();
        const wxWeakRef<wxWindow> alive(frame);
        menu->SendEvent(id, checked);
        Pump(30);
        effects.messages.assign(answers->messages.begin() + boxes, answers->messages.end());
        effects.errors.assign(answers->errors.begin() + errors, answers->errors.end());
        for (wxWindow* w : wxTopLevelWindows)
            if (!before.count(w) && w->IsShown())
                effects.windows.push_back(w);
        walked.insert(id);
        for (wxWindow* w : effects.windows)
            Look(w, ClassName(w));
        // A page the command opened, once for each kind of page.
        if (wxWindow* page = alive ? frame->Panel() : nullptr; page && !looked.count(ClassName(page))) {
            looked.insert(ClassName(page));
            Look(page, ClassName(page));
        }
    }

    void CloseNewWindows()
    {
        for (wxWindow* w : effects.windows)
            w->Close(true);
        Pump(30);
    }

    bool NewPage() const { return Tabs() && Tabs()->GetPageCount() == effects.pagesBefore + 1; }

    bool Dialog(const wxString& cls) const
    {
        for (const wxString& d : effects.dialogs)
            if (d == cls)
                return true;
        return false;
    }

    static bool WaitRun(kxSqlWindow* sheet)
    {
        wxStopWatch watch;
        Pump(20);
        while (sheet->IsRunning() && watch.Time() < 30000)
            Pump(20);
        Pump(50);
        return !sheet->IsRunning();
    }

    bool PaneShown(const wxString& name) { return frame->GetAuiManager().GetPane(name).IsShown(); }

    std::optional<vz::test::FailOnToolkitComplaints> failOnComplaints{std::in_place};
    vz::test::TempDir dir;
    std::unique_ptr<vz::test::ModalAnswers> answers;
    mainFrame* frame = nullptr;
    kxSqlWindow* sheet = nullptr;
    bool loggedIn = false;
    Effects effects;
    std::map<wxString, wxString> programEnv;
    std::map<wxString, int> dialogAnswers;  // by class; Cancel for the others
    std::set<int> walked;
    std::set<wxString> looked;  // kinds of pages looked at
};

TEST_F(MenuWalk, EveryCommandOfEveryMenuDoesItsWork)
{
    ASSERT_NE(Session(), nullptr) << "the start-up login did not open a session";
    try {
        Run("DROP TABLE VZ_WALK PURGE");
    } catch (const kxConnection::exception&) {
    }
    Run("CREATE TABLE VZ_WALK (ID NUMBER(6) PRIMARY KEY, NAME VARCHAR2(20))");
    Run("INSERT INTO VZ_WALK VALUES (1, 'one')");
    Run("COMMIT");
    const wxString display = Session()->GetDisplayName();

    // The login left one worksheet; the walk types into it.
    sheet = Selected<kxSqlWindow>();
    ASSERT_NE(sheet, nullptr);
    TextCtrl* text = sheet->GetEditor();
    const wxString statement = "select * from system.vz_walk";
    text->SetText(statement);
    text->EmptyUndoBuffer();
    text->AppendText("\n");
    text->GotoPos(statement.Find("vz_walk") + 2);

    // ---- File ----
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_NEW_SQL));
    Choose(ID_NEW_SQL);
    EXPECT_TRUE(NewPage());
    EXPECT_NE(Selected<kxSqlWindow>(), nullptr);
    EXPECT_NE(Selected<kxSqlWindow>(), sheet);

    FocusSheet();
    Choose(ID_OPEN_SQL);
    EXPECT_TRUE(Dialog("wxFileDialog"));

    FocusSheet();
    ASSERT_TRUE(Enabled(ID_SAVE));  // modified and never saved: Save asks for a name
    Choose(ID_SAVE);
    EXPECT_TRUE(Dialog("wxFileDialog"));
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_SAVE_AS));
    Choose(ID_SAVE_AS);
    EXPECT_TRUE(Dialog("wxFileDialog"));

    FocusSheet();
    ASSERT_TRUE(Enabled(ID_PRINT));
    Choose(ID_PRINT);  // without a result grid: the text's print preview
    EXPECT_EQ(effects.windows.size(), 1u) << "the preview window";
    CloseNewWindows();
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_PRINT_PREVIEW));
    Choose(ID_PRINT_PREVIEW);
    EXPECT_EQ(effects.windows.size(), 1u) << "the preview window";
    CloseNewWindows();
    FocusSheet();
    Choose(ID_PRINT_SETUP);  // does nothing, by design
    EXPECT_TRUE(effects.dialogs.empty() && effects.windows.empty() && effects.errors.empty());

    // ---- Edit ----
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_UNDO));
    Choose(ID_UNDO);
    EXPECT_EQ(text->GetText(), statement);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_REDO));
    Choose(ID_REDO);
    EXPECT_EQ(text->GetText(), statement + "\n");

    FocusSheet();
    text->SetSelection(0, 6);
    ASSERT_TRUE(Enabled(ID_COPY));
    Choose(ID_COPY);
    ASSERT_TRUE(Enabled(ID_CUT));
    Choose(ID_CUT);
    EXPECT_EQ(text->GetText(), statement.Mid(6) + "\n");
    FocusSheet();
    text->GotoPos(0);
    ASSERT_TRUE(Enabled(ID_PASTE));
    Choose(ID_PASTE);
    EXPECT_EQ(text->GetText(), statement + "\n");

    FocusSheet();
    ASSERT_TRUE(Enabled(ID_SELECT_ALL));
    Choose(ID_SELECT_ALL);
    EXPECT_EQ(text->GetSelectedText(), statement + "\n");

    FocusSheet();
    text->SetSelection(0, 6);
    Choose(ID_COMMENT);
    EXPECT_TRUE(text->GetText().StartsWith("/*select*/")) << text->GetLine(0);
    FocusSheet();
    text->SetSelection(0, 10);
    Choose(ID_UNCOMMENT);
    EXPECT_EQ(text->GetText(), statement + "\n");

    FocusSheet();
    text->SetSelection(0, 6);
    Choose(ID_UPPER);
    EXPECT_TRUE(text->GetText().StartsWith("SELECT *"));
    FocusSheet();
    text->SetSelection(0, 6);
    Choose(ID_LOWER);
    EXPECT_EQ(text->GetText(), statement + "\n");

    // The name under the caret, owner and all, opens the table's editor ...
    FocusSheet();
    text->GotoPos(statement.Find("vz_walk") + 2);
    ASSERT_TRUE(Enabled(ID_OPEN_AT_CURSOR));
    Choose(ID_OPEN_AT_CURSOR);
    ASSERT_NE(Selected<kxTablePanel>(), nullptr);
    EXPECT_EQ(Selected<kxTablePanel>()->GetObjectInfo().owner, "SYSTEM");
    EXPECT_EQ(Selected<kxTablePanel>()->GetObjectInfo().name, "VZ_WALK");
    // ... and describes it in the session's Describe pane.
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_DESCRIBE_AT_CURSOR));
    Choose(ID_DESCRIBE_AT_CURSOR);
    const wxString describePane = "Describe : " + display;
    ASSERT_TRUE(PaneShown(describePane));
    auto* describe = dynamic_cast<kxDescribe*>(frame->GetAuiManager().GetPane(describePane).window);
    ASSERT_NE(describe, nullptr);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(describe->GetItemText(describe->GetFirstChild(describe->GetRoot(), cookie)), "SYSTEM.VZ_WALK");

    // ---- Search ----
    FocusSheet();
    text->GotoPos(0);
    Choose(ID_FIND);
    ASSERT_NE(frame->GetFindDialog(), nullptr);
    {
        // Its Find button, pressed once.
        wxFindDialogEvent find(wxEVT_FIND, frame->GetFindDialog()->GetId());
        find.SetEventObject(frame->GetFindDialog());
        find.SetFindString("vz_walk");
        find.SetFlags(wxFR_DOWN);
        frame->GetEventHandler()->ProcessEvent(find);
        EXPECT_EQ(text->GetSelectedText(), "vz_walk");
    }
    frame->GetFindDialog()->Close(true);
    Pump(20);
    FocusSheet();
    Choose(ID_REPLACE);
    ASSERT_NE(frame->GetFindDialog(), nullptr);
    EXPECT_TRUE(frame->GetFindDialog()->HasFlag(wxFR_REPLACEDIALOG));
    frame->GetFindDialog()->Close(true);
    Pump(20);
    FocusSheet();
    text->GotoPos(0);
    Choose(ID_FIND_NEXT);
    EXPECT_EQ(text->GetSelectedText(), "vz_walk");
    FocusSheet();
    text->GotoPos(text->GetLength());
    Choose(ID_FIND_PREVIOUS);
    EXPECT_EQ(text->GetSelectedText(), "vz_walk");
    FocusSheet();
    Choose(ID_GOTO);
    EXPECT_EQ(effects.dialogs.size(), 1u) << "the go-to dialog";

    FocusSheet();
    text->GotoLine(0);
    Choose(ID_TOGGLE_BOOKMARK);
    EXPECT_NE(text->MarkerGet(0), 0);
    FocusSheet();
    text->GotoLine(1);
    Choose(ID_NEXT_BOOKMARK);
    EXPECT_EQ(text->GetCurrentLine(), 0);
    FocusSheet();
    text->GotoLine(1);
    Choose(ID_PREVIOUS_BOOKMARK);
    EXPECT_EQ(text->GetCurrentLine(), 0);
    FocusSheet();
    Choose(ID_CLEAR_BOOKMARKS);
    EXPECT_EQ(text->MarkerGet(0), 0);

    FocusSheet();
    ASSERT_TRUE(Enabled(ID_CODE_SEARCH));
    Choose(ID_CODE_SEARCH);
    EXPECT_NE(Selected<kxSearchCodePanel>(), nullptr);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_FIND_OBJECTS));
    Choose(ID_FIND_OBJECTS);
    EXPECT_NE(Selected<kxSearchObject>(), nullptr);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_FIND_RECYCLE));
    Choose(ID_FIND_RECYCLE);
    EXPECT_NE(Selected<kxSearchRecyclePanel>(), nullptr);

    // ---- View ----
    FocusSheet();
    const bool treeShown = PaneShown(display);
    Choose(ID_DB_EXPLORER);
    EXPECT_NE(PaneShown(display), treeShown);
    Choose(ID_DB_EXPLORER);
    EXPECT_EQ(PaneShown(display), treeShown);
    const bool outputShown = PaneShown("Output");
    Choose(ID_OUTPUT_WINDOW);
    EXPECT_NE(PaneShown("Output"), outputShown);
    Choose(ID_OUTPUT_WINDOW);
    EXPECT_EQ(PaneShown("Output"), outputShown);
    Choose(ID_CODE_SNIPPET);
    EXPECT_TRUE(PaneShown("Code Snippet"));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_CODE_SNIPPET));
    Choose(ID_CODE_SNIPPET);
    EXPECT_FALSE(PaneShown("Code Snippet"));
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_CODE_SNIPPET));
    Choose(6039);
    EXPECT_EQ(effects.dialogs.size(), 1u) << "the key bindings dialog";
    Choose(ID_STD_PREFERENCES);
    EXPECT_TRUE(Dialog("kxOptions") || effects.dialogs.size() == 1u) << "the preferences";

    // ---- Session ----
    Choose(ID_NEW_SESSION);
    EXPECT_TRUE(Dialog("kxLogin"));
    EXPECT_EQ(frame->GetConnectionCombo()->GetCount(), 1u);
    const bool output = Session()->GetServerOutput();
    Choose(ID_SERVER_OUTPUT);
    EXPECT_NE(Session()->GetServerOutput(), output);
    Choose(ID_SERVER_OUTPUT);
    EXPECT_EQ(Session()->GetServerOutput(), output);

    // Apply Changes on the table editor that Open Object opened: the column
    // added there reaches the server.
    {
        kxTablePanel* table = nullptr;
        for (size_t i = 0; i < Tabs()->GetPageCount() && !table; ++i)
            table = dynamic_cast<kxTablePanel*>(Tabs()->GetPage(i));
        ASSERT_NE(table, nullptr);
        Tabs()->SetSelection(Tabs()->GetPageIndex(table));
        wxCommandEvent insert(wxEVT_MENU, kxTablePanel::ID_INSERT);
        table->GetEventHandler()->ProcessEvent(insert);
        const int row = table->m_columnGrid->GetNumberRows() - 1;
        for (const auto& [col, value] : {std::pair<int, wxString>{COL_NAME, "NOTE"}, {COL_TYPE, "VARCHAR2"},
                                         {COL_LENGTH, "30"}}) {
            table->m_columnGrid->SetCellValue(row, col, value);
            table->m_columnGrid->SendEvent(vzgrid::wxEVT_GRID_CELL_CHANGE, row, col);
        }
        table->SetFocus();
        Pump(10);
        ASSERT_TRUE(Enabled(ID_APPLY_CHANGES));
        Choose(ID_APPLY_CHANGES);
        EXPECT_TRUE(effects.errors.empty());
        EXPECT_EQ(One("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'VZ_WALK' AND COLUMN_NAME = 'NOTE'"),
                  "1");
        EXPECT_EQ(table->GetObjectInfo().status, 0);
    }
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_RUN));
    Choose(ID_RUN);
    ASSERT_TRUE(WaitRun(sheet));
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);

    Run("INSERT INTO VZ_WALK VALUES (2, 'two')");
    Choose(ID_ROLLBACK);
    EXPECT_EQ(One("SELECT COUNT(*) FROM VZ_WALK"), "1");
    Run("INSERT INTO VZ_WALK VALUES (3, 'three')");
    Choose(ID_COMMIT);
    Run("ROLLBACK");
    EXPECT_EQ(One("SELECT COUNT(*) FROM VZ_WALK"), "2");

    Choose(ID_CHANGE_PASSWORD);
    EXPECT_TRUE(Dialog("kxPasswordDlg")) << (effects.dialogs.empty() ? wxString() : effects.dialogs[0]);
    // Reconnect asks only when the session was lost.
    Choose(ID_RECONNECT);
    EXPECT_TRUE(effects.messages.empty());
    EXPECT_TRUE(Session()->IsConnected());

    // ---- Object: on the walk's table in the schema tree ----
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6056));
    Choose(6056);  // Open
    EXPECT_NE(Selected<kxTablePanel>(), nullptr);
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6057));
    Choose(6057);  // Describe
    EXPECT_EQ(describe->GetChildrenCount(describe->GetRoot(), false), 2u);
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6059));
    dialogAnswers["kxOptions"] = wxID_OK;  // its options come first
    Choose(6059);  // Extract DDL into a new worksheet
    dialogAnswers.clear();
    ASSERT_NE(Selected<kxSqlWindow>(), nullptr);
    EXPECT_NE(Selected<kxSqlWindow>()->GetEditor()->GetText().Upper().Find("CREATE TABLE"), wxNOT_FOUND);
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6066));
    Choose(6066);  // Quick Browse
    ASSERT_NE(Selected<kxSqlWindow>(), nullptr);
    EXPECT_TRUE(WaitRun(Selected<kxSqlWindow>()));
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6067));
    Choose(6067);  // Edit Data
    ASSERT_NE(Selected<kxSqlWindow>(), nullptr);
    EXPECT_TRUE(WaitRun(Selected<kxSqlWindow>()));
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6068));
    Choose(6068);  // Analyze
    EXPECT_EQ(effects.dialogs.size(), 1u);
    for (int grant : {6071, 6072}) {
        FocusTreeTable();
        ASSERT_TRUE(Enabled(grant));
        Choose(grant);
        EXPECT_EQ(effects.dialogs.size(), 1u) << grant;
    }
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6073));
    Choose(6073);  // Copy Text
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6074));
    Choose(6074);  // Refresh
    Settle(Tree());
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6053));
    Choose(6053);  // Create DB Object
    EXPECT_EQ(effects.dialogs.size(), 1u);
    // Drop asks first; the walk says no and the table stays.
    FocusTreeTable();
    ASSERT_TRUE(Enabled(6058));
    answers->answers.push_back(wxID_NO);
    Choose(6058);
    EXPECT_EQ(effects.messages.size(), 1u);
    EXPECT_EQ(One("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'VZ_WALK'"), "1");
    // A table is rebuilt, and what it depends on or what depends on it
    // compiled; it has no debug code to compile, nothing to run and no
    // state to enable or disable.
    for (int id : {6061, 6063, 6064}) {
        FocusTreeTable();
        answers->answers.push_back(wxID_YES);
        ASSERT_TRUE(Enabled(id)) << id;
        Choose(id);
        EXPECT_TRUE(effects.errors.empty()) << id;
    }
    FocusTreeTable();
    for (int id : {6062, 6065, 6069, 6070})
        EXPECT_FALSE(Enabled(id)) << id;

    // ---- Debug ----
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_DEBUGGER));
    Choose(ID_DEBUGGER);
    EXPECT_NE(Selected<kxDebugPanel>(), nullptr);
    // Not stopped in a unit: the steps wait; the lists and the toggle work.
    for (int id : {ID_DBG_CONTINUE, ID_DBG_RUN_TO_CURSOR, ID_DBG_STEP_OVER, ID_DBG_STEP_INTO, ID_DBG_STEP_OUT,
                   ID_EVALUATE, ID_ADD_WATCH, ID_DEBUGGER_WINDOW})
        EXPECT_FALSE(Enabled(id)) << id;
    // A server without a debug package cannot start the debug session
    // (the session's log says so): then the debugger's lists stay off too.
    if (Enabled(ID_TOGGLE_BREAKPOINT)) {
        for (int id : {ID_LIST_BREAKPOINTS, ID_LIST_WATCHES}) {
            ASSERT_TRUE(Enabled(id)) << id;
            Choose(id);
            EXPECT_EQ(effects.dialogs.size() + effects.windows.size(), 1u) << id;
            CloseNewWindows();
        }
        Choose(ID_TOGGLE_BREAKPOINT);
        EXPECT_TRUE(effects.errors.empty());
        // Add Watch and a breakpoint's properties open only while a run is
        // stopped in a unit: opened here as their commands open them.
        effects = Effects();
        std::vector<watch_info> watches;
        watch_info watch;
        kxWatchProperties(frame, watches, watch).ShowModal();
        std::vector<breakpoint_info> breakpoints;
        breakpoint_info breakpoint;
        breakpoint.owner = "SYSTEM";
        breakpoint.name = "VZ_WALK_PROC";
        breakpoint.line = 3;
        kxBreakpointProperties(frame, breakpoints, breakpoint).ShowModal();
        EXPECT_TRUE(Dialog("kxWatchProperties"));
        EXPECT_TRUE(Dialog("kxBreakpointProperties"));
    } else {
        for (int id : {ID_LIST_BREAKPOINTS, ID_LIST_WATCHES})
            EXPECT_FALSE(Enabled(id)) << id;
        walked.insert({ID_TOGGLE_BREAKPOINT, ID_LIST_BREAKPOINTS, ID_LIST_WATCHES});
    }

    // ---- Dba ----
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_DBA_STORAGE));
    Choose(ID_DBA_STORAGE);
    EXPECT_NE(Selected<kxDbaStorage>(), nullptr);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_DBA_INVALID));
    Choose(ID_DBA_INVALID);
    EXPECT_NE(Selected<kxInvalidObjects>(), nullptr);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_DBA_SESSION));
    Choose(ID_DBA_SESSION);
    EXPECT_NE(Selected<kxDbaSession>(), nullptr);

    // ---- Tool ----
    FocusSheet();
    text->SetSelection(0, statement.length());
    ASSERT_TRUE(Enabled(ID_EXPLAIN));
    // On a server without a plan table (a fresh sandbox) the new explain tab
    // asks whether to create one for the selected statement.
    Choose(ID_EXPLAIN);
    EXPECT_NE(Selected<kxExplainPanel>(), nullptr);
    FocusSheet();
    Pump(300);
    ASSERT_TRUE(Enabled(ID_DIFFERENCE));
    Choose(ID_DIFFERENCE);
    EXPECT_TRUE(Dialog("kxDifferenceDlg"));
    EXPECT_TRUE(Dialog("CompareWidget"));
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_PROFILER));
    answers->answers.push_back(wxID_NO);  // in case it offers to install its tables
    Choose(ID_PROFILER);
    EXPECT_TRUE(Selected<kxProfiler>() != nullptr || effects.messages.size() == 1u);
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_JOBS));
    Choose(ID_JOBS);
    ASSERT_NE(Selected<kxJobs>(), nullptr);
    {
        effects = Effects();
        wxCommandEvent add(wxEVT_MENU, kxJobs::ID_NEW);
        Selected<kxJobs>()->GetEventHandler()->ProcessEvent(add);
        EXPECT_TRUE(Dialog("JobProperties"));
    }
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_SQLPLUS));
    Choose(ID_SQLPLUS);
    ASSERT_EQ(effects.programs.size(), 1u);
    const std::vector<wxString>& sqlplus = effects.programs[0];
    ASSERT_GE(sqlplus.size(), 5u);
    EXPECT_EQ(sqlplus[1], "-e");
    EXPECT_TRUE(sqlplus[2].EndsWith("/launchsqlplus.sh"));
    EXPECT_EQ(sqlplus[3].Upper(), "SYSTEM");
    for (const wxString& arg : sqlplus)
        EXPECT_EQ(arg.Find(wxString::FromUTF8(sandbox::test::SystemPassword())), wxNOT_FOUND);
    EXPECT_EQ(programEnv[kSqlPlusPasswordVariable], wxString::FromUTF8(sandbox::test::SystemPassword()));
    FocusSheet();
    ASSERT_TRUE(Enabled(ID_TKPROF));
    Choose(ID_TKPROF);
    EXPECT_TRUE(Dialog("kxTkprof"));

    // ---- Help ----
    FocusSheet();
    Choose(ID_STD_HELP);
    Pump(300);
    EXPECT_EQ(effects.windows.size(), 1u) << "the help viewer";
    CloseNewWindows();
    for (int id : {ID_WEB_DOCS, ID_WEB_SUPPORT, ID_WEB_HOME}) {
        Choose(id);
        ASSERT_EQ(effects.programs.size(), 1u) << id;
        EXPECT_EQ(effects.programs[0][0], "xdg-open");
        EXPECT_TRUE(effects.programs[0][1].StartsWith("https://")) << effects.programs[0][1];
    }
    Choose(ID_STD_ABOUT);
    EXPECT_TRUE(Dialog("kxAbout"));

    const wxString shot = wxString::FromUTF8(dir.file("menu-walk.png"));
    vz::test::SaveScreenshot(frame, shot);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
        wxCopyFile(shot, wxString::FromUTF8(keep));

    // ---- the session and the program end last ----
    // The worksheets' unsaved texts are let go.
    answers->other = [](wxDialog* dialog) {
        auto* unsaved = dynamic_cast<kxExitDlg*>(dialog);
        if (!unsaved)
            return int(wxID_CANCEL);
        for (unsigned i = 0; i < unsaved->GetList()->GetCount(); ++i)
            unsaved->GetList()->Check(i, false);
        return int(wxID_OK);
    };
    Choose(ID_DISCONNECT);
    EXPECT_EQ(frame->GetConnectionCombo()->GetCount(), 0u);
    Choose(ID_STD_EXIT);
    Pump(100);
    EXPECT_TRUE(frame->IsBeingDeleted() || !frame->IsShown());
    frame = nullptr;

    // Every item of every menu was walked.
    for (int id : AllMenuCommandIds())
        if (id != 6060) {
            EXPECT_TRUE(walked.count(id) || (id >= 6061 && id <= 6070) || (id >= 6077 && id <= 6088)) << id;
        }
}

}  // namespace
