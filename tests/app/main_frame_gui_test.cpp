/*
 * Runs the main frame on a real display and checks what a user meets there: menus, toolbars,
 * docked panes, session tabs, the message log, help windows and icons. The tests take a frame from
 * NewFrame(), send it events or call its methods, and read the result back from its wxAuiManager,
 * menu bar and toolbars. Where settings must survive, a second frame is started on the
 * vantreldev.ini the test left behind. Modal dialogs are answered by wxExpectModalBase classes or
 * by a timer that plays the user's steps. The message manager and the worksheet maker are shared
 * by the whole program, so their state has to be set with care.
 */
#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/about_box.h"
#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/art.h"
#include "core/command_table.h"
#include "core/embedded_icons.h"
#include "core/error_help.h"
#include "core/fetch_progress.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/panel_base.h"
#include "db/statement_event.h"
#include "frame_fixture.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

// Last: the X headers define names such as Status.
#include <gtk/gtk.h>

namespace {

// Takes the user's place at the error help: copies the dialog's title and text out, then answers
// OK so that the modal call returns.
class ExpectErrorHelp : public wxExpectModalBase<oerrDlg, ExpectErrorHelp> {
public:
    explicit ExpectErrorHelp(wxString* seen) : m_seen(seen) {}

protected:
    int OnInvoked(oerrDlg* dialog) const override
    {
        *m_seen = dialog->GetTitle() + "\n" + dialog->GetTextCtrl()->GetValue();
        return wxID_OK;
    }

private:
    // OnInvoked() is const, so the text leaves through a pointer; the string must live until the
    // dialog has been answered.
    wxString* m_seen;
};

// Works like ExpectErrorHelp for the about box: title, version and build are joined by line
// breaks, and the box is left with Cancel.
class ExpectAbout : public wxExpectModalBase<kxAbout, ExpectAbout> {
public:
    explicit ExpectAbout(wxString* seen) : m_seen(seen) {}

protected:
    int OnInvoked(kxAbout* dialog) const override
    {
        *m_seen = dialog->GetTitle() + "\n" + dialog->GetVersionText()->GetLabel() + "\n" +
                  dialog->GetBuildText()->GetLabel();
        return wxID_CANCEL;
    }

private:
    wxString* m_seen;
};

// The least a tool page needs: it hands the object's data to the base class and builds no
// controls.
class ToolPanel : public kxPanelBase {
public:
    ToolPanel(wxWindow* parent, const COMMOM::kxObjectInfo& info) : kxPanelBase(parent, -1, info)
    {
        init();
    }
    void init() override {}
};

}  // namespace

// Checks the state before any session exists. Most expectations come from the tables MainMenus()
// and MainToolbars(), so an entry added there is covered without a change here.
TEST_F(FrameTest, StartsWithItsMenusToolbarsAndHiddenOutputAndPostsTheLogin)
{
    mainFrame* frame = NewFrame();
    EXPECT_EQ(logins, 1);

    wxMenuBar* bar = frame->GetMenuBar();
    const char* titles[] = {"File", "Edit", "Search", "View", "Session",
                            "Object", "Debug", "Dba", "Tool", "Help"};
    ASSERT_EQ(bar->GetMenuCount(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i), titles[i]);

    wxAuiManager& mgr = frame->GetAuiManager();
    for (const ToolbarDef& def : MainToolbars()) {
        SCOPED_TRACE(def.pane);
        wxAuiPaneInfo& pane = mgr.GetPane(def.pane);
        // GetPane() answers an unknown name with an empty pane instead of failing, so this is
        // asserted before the pane's values are read.
        ASSERT_TRUE(pane.IsOk());
        EXPECT_TRUE(pane.IsToolbar());
        EXPECT_TRUE(pane.IsShown());
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
        EXPECT_EQ(pane.dock_row, def.row);
    }
    // Every accelerator of the tables is one the toolkit understands.
    for (const MenuDef& menu : MainMenus())
        for (const MenuItemDef& item : menu.items)
            if (*item.accel) {
                wxMenuItem* entry = bar->FindItem(item.id);
                ASSERT_NE(entry, nullptr) << item.id;
                // GetAccel() returns a new object that the caller owns, or null when the label's
                // shortcut text cannot be parsed.
                std::unique_ptr<wxAcceleratorEntry> accel(entry->GetAccel());
                EXPECT_NE(accel, nullptr) << item.accel;
            }

    // The Output window's state shows in three places that must agree: the pane, the menu's check
    // mark and the pressed tool.
    EXPECT_FALSE(mgr.GetPane("Output").IsShown());
    EXPECT_FALSE(mgr.GetPane("notebook_content").IsShown());
    EXPECT_FALSE(bar->IsChecked(ID_OUTPUT_WINDOW));
    EXPECT_FALSE(frame->GetToolbar("funcToolBar")->GetToolState(ID_OUTPUT_WINDOW));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Ready");

    // Before any login only the commands that need no session are enabled,
    // in the menus and on the toolbars.
    bar->UpdateMenus();
    // Enabled states are normally refreshed in idle time; asking for it here makes them current
    // before they are read.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The same ids apply to menus and toolbars. A new command that works without a session has to
    // be added here.
    const std::set<int> expected{6042, 6007, 6037, 6038, 6039, 5022, 5009,
                                 6102, 6103, 6104, 5014, 5006};
    std::set<int> enabled;
    for (int id : AllMenuCommandIds())
        if (bar->IsEnabled(id))
            enabled.insert(id);
    // Comparing whole sets finds a command wrongly enabled as well as one that is missing.
    EXPECT_EQ(enabled, expected);
    for (const ToolbarDef& def : MainToolbars()) {
        wxToolBar* tools = frame->GetToolbar(def.pane);
        for (const ToolDef& tool : def.tools) {
            if (tool.kind == ToolKind::Normal || tool.kind == ToolKind::Check) {
                EXPECT_EQ(tools->GetToolEnabled(tool.id), expected.count(tool.id) == 1) << tool.id;
            }
        }
    }

    // Takes a picture only when the variable names a file for it; none of the checks depends on
    // it.
    if (const char* shot = std::getenv("VZ_FRAME_SHOT")) {
        frame->Maximize(true);
        vz::test::Pump(500);
        vz::test::SaveScreenshot(frame, shot);
    }
    Destroy(frame);
}

// Changes the layout, closes the frame, looks into the ini file and then lets a second frame read
// it.
TEST_F(FrameTest, ClosingWritesTheLayoutAndTheNextStartReadsItBack)
{
    mainFrame* first = NewFrame();
    first->ShowOutputWindow(true);
    // Left() and Row() change just the panes' descriptions; the windows follow with the update
    // below.
    first->GetAuiManager().GetPane("Output").Left();
    first->GetAuiManager().GetPane("objectToolBar").Row(3);
    first->DoUpdate();
    // Closed as a user would do it, because closing is what writes the layout.
    first->Close();
    // A closed frame is deleted later from the event loop, so the loop runs before the file is
    // read and the next frame is made.
    vz::test::Pump(100);

    wxFileConfig ini(wxEmptyString, wxEmptyString, dir.file("vantreldev.ini"));
    ini.SetPath("/General");
    for (const char* key : {"AuiLayout", "ShowOutput", "SessionToolBar", "searchToolBar",
                            "funcToolBar", "editToolBar", "objectToolBar", "toolToolBar",
                            "notebook_content"})
        EXPECT_TRUE(ini.HasEntry(key)) << key;
    // Nothing in this run opened either of these panes, so there is nothing to save for them.
    EXPECT_FALSE(ini.HasEntry("Debugger"));
    EXPECT_FALSE(ini.HasEntry("DbExplore"));
    bool show = false;
    // Read() tells whether the entry exists and show receives its value; both have to be true.
    EXPECT_TRUE(ini.Read("ShowOutput", &show) && show);

    mainFrame* second = NewFrame();
    wxAuiManager& mgr = second->GetAuiManager();
    EXPECT_TRUE(mgr.GetPane("Output").IsShown());
    EXPECT_EQ(mgr.GetPane("Output").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(mgr.GetPane("objectToolBar").dock_row, 3);
    EXPECT_TRUE(second->GetMenuBar()->IsChecked(ID_OUTPUT_WINDOW));
    EXPECT_TRUE(second->GetToolbar("funcToolBar")->GetToolState(ID_OUTPUT_WINDOW));

    // The Output Window item hides the pane and releases the tool.
    wxCommandEvent off(wxEVT_MENU, ID_OUTPUT_WINDOW);
    // The int of a check item's event is its new state: 0 means unchecked.
    off.SetInt(0);
    second->ProcessWindowEvent(off);
    EXPECT_FALSE(mgr.GetPane("Output").IsShown());
    EXPECT_FALSE(second->GetToolbar("funcToolBar")->GetToolState(ID_OUTPUT_WINDOW));
    Destroy(second);
}

TEST_F(FrameTest, AnErrorLineIsRedInGeneralAndOpensItsErrorHelp)
{
    mainFrame* frame = NewFrame();
    ASSERT_NE(msgManager, nullptr);
    // The text holds %s and %d with no arguments to match. It has to appear as it stands, so it
    // must not be used as a format string on its way to the log.
    msgManager->AppendMsg(Message::Error,
                          "12:00:01 ORA-00942: table or view does not exist (100%s %d)",
                          GeneralLogName());
    msgManager->AppendMsg(Message::Information, "plain line", GeneralLogName());

    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog("General"));
    ASSERT_NE(log, nullptr);
    wxTreeCtrl* tree = log->GetTree();
    wxTreeItemIdValue cookie;
    // The lines are children of the root in the order they came. The cookie carries the position
    // from GetFirstChild() to the GetNextChild() below.
    wxTreeItemId error = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(error.IsOk());
    EXPECT_EQ(tree->GetItemText(error), "12:00:01 ORA-00942: table or view does not exist (100%s %d)");
    EXPECT_EQ(tree->GetItemTextColour(error), *wxRED);
    wxTreeItemId plain = tree->GetNextChild(tree->GetRootItem(), cookie);
    EXPECT_NE(tree->GetItemTextColour(plain), *wxRED);
    // Errors show the pane by default.
    EXPECT_TRUE(frame->GetAuiManager().GetPane("Output").IsShown());

    wxString seen;
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, error);
    // The event stands for a double click. ProcessEvent() returns only after the dialog has been
    // answered, so seen is filled by the next line.
    wxTEST_DIALOG(tree->GetEventHandler()->ProcessEvent(activate), ExpectErrorHelp(&seen));
    EXPECT_TRUE(seen.StartsWith("Oracle Error Information\n")) << seen;
    EXPECT_TRUE(seen.Contains("ORA-00942: table or view does not exist")) << seen;
    // These words come from the explanation, not from the error line, so the help text itself must
    // have been found.
    EXPECT_TRUE(seen.Contains("privilege to see")) << seen;

    // A line without an error code opens nothing.
    wxTreeEvent other(wxEVT_TREE_ITEM_ACTIVATED, tree, plain);
    // Sent without wxTEST_DIALOG, since no dialog may open.
    tree->GetEventHandler()->ProcessEvent(other);

    // A session's first message opens its own tab; removing it leaves General.
    msgManager->AppendMsg(Message::ServerOutput, "one\n\ntwo", "SCOTT@ORCL(1)");
    auto* session = dynamic_cast<SimpleListLog*>(msgManager->FindLog("SCOTT@ORCL(1)"));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(msgManager->GetCurrentPage(), session);
    // The text "one\n\ntwo" makes two lines: the empty one in the middle is dropped.
    EXPECT_EQ(session->GetLines().size(), 2u);
    msgManager->RemoveLog("SCOTT@ORCL(1)");
    EXPECT_EQ(msgManager->GetPageCount(), 1u);

    // A worker's error event goes to its session's log; other statuses do not.
    kxStatementEvent done(kxEVT_STATEMENT);
    done.SetStatementStatus(1);
    done.SetMessage("finished");
    done.SetDbAlias("HR@ORCL(2)");
    frame->ProcessWindowEvent(done);
    // Status 1 is no error, so not even a log for the session is created.
    EXPECT_EQ(msgManager->FindLog("HR@ORCL(2)"), nullptr);
    kxStatementEvent failed(kxEVT_STATEMENT);
    // The same event with status -1 creates the session's log and puts the message in it.
    failed.SetStatementStatus(-1);
    failed.SetMessage("ERROR : ORA-00942: table or view does not exist");
    failed.SetDbAlias("HR@ORCL(2)");
    frame->ProcessWindowEvent(failed);
    auto* hr = dynamic_cast<SimpleListLog*>(msgManager->FindLog("HR@ORCL(2)"));
    ASSERT_NE(hr, nullptr);
    ASSERT_EQ(hr->GetLines().size(), 1u);
    EXPECT_EQ(hr->GetLines()[0], "ERROR : ORA-00942: table or view does not exist");
    // The log removed earlier must not come back because of another session's message.
    EXPECT_EQ(msgManager->FindLog("SCOTT@ORCL(1)"), nullptr);
    Destroy(frame);
}

TEST_F(FrameTest, PanesFollowTheirCommandsAndCloseButtons)
{
    mainFrame* frame = NewFrame();
    wxAuiManager& mgr = frame->GetAuiManager();

    wxCommandEvent hideObject(wxEVT_MENU, ID_TB_OBJECT);
    hideObject.SetInt(0);
    frame->ProcessWindowEvent(hideObject);
    EXPECT_FALSE(mgr.GetPane("objectToolBar").IsShown());
    // Switching the debug toolbar off must leave the other five alone; objectToolBar is not in the
    // list, as it was hidden just before.
    wxCommandEvent debug(wxEVT_MENU, ID_TB_DEBUG);
    debug.SetInt(0);
    frame->ProcessWindowEvent(debug);
    for (const char* pane : {"sessionToolBar", "searchToolBar", "funcToolBar", "editToolBar",
                             "toolToolBar"})
        EXPECT_TRUE(mgr.GetPane(pane).IsShown()) << pane;

    frame->ShowOutputWindow(true);
    // The event the manager sends for a pane's close box, built by hand; the handler learns from
    // it which pane is meant.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(&mgr);
    close.SetPane(&mgr.GetPane("Output"));
    frame->ProcessWindowEvent(close);
    EXPECT_FALSE(mgr.GetPane("Output").IsShown());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_OUTPUT_WINDOW));
    EXPECT_FALSE(frame->GetToolbar("funcToolBar")->GetToolState(ID_OUTPUT_WINDOW));

    // A caret refresh with no page open is logged under General.
    frame->UpdatePos();
    auto* general = dynamic_cast<SimpleListLog*>(msgManager->FindLog("General"));
    ASSERT_NE(general, nullptr);
    ASSERT_EQ(general->GetLines().size(), 1u);
    EXPECT_EQ(general->GetLines()[0], "Update Pos can't find the panel ??");
    Destroy(frame);
}

// Builds two sessions without a database. Under one name each gets an entry in the combo box, a
// page in the session notebook and a tree in a docked pane.
TEST_F(FrameTest, AnOpenSessionEnablesItsCommandsAndFocusSelectsIt)
{
    mainFrame* frame = NewFrame();
    wxComboBox* combo = frame->GetConnectionCombo();
    wxAuiNotebook* sessions = frame->GetMainNotebook();
    const char* names[] = {"SCOTT@ORCL(1)", "HR@ORCL(2)"};
    std::vector<wxTreeCtrl*> trees;
    for (const char* name : names) {
        // The cast selects the Append() overload that takes untyped client data, as a bare nullptr
        // would fit more than one. The entry has no connection behind it.
        combo->Append(name, static_cast<void*>(nullptr));
        sessions->AddPage(new TabCtrl(nullptr, sessions, ID_SESSION_NOTEBOOK,
                                      frame->GetSessionNotebookStyle()),
                          name, true);
        auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_DEFAULT_STYLE, wxDefaultValidator, name);
        frame->GetAuiManager().AddPane(tree, wxAuiPaneInfo().Name(name).Caption(name).Left());
        trees.push_back(tree);
    }
    // The second session starts as the current one, so that the later switch to index 0 is a real
    // change.
    combo->SetSelection(1);
    frame->DoUpdate();

    wxMenuBar* bar = frame->GetMenuBar();
    bar->UpdateMenus();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id : {ID_NEW_SQL, ID_OPEN_SQL, ID_DB_EXPLORER, ID_COMMIT, ID_DISCONNECT, ID_DEBUGGER,
                   ID_EXPLAIN, ID_DBA_SESSION, ID_OBJ_CREATE, ID_CODE_SEARCH})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    // An open session is not enough for these; no worksheet is open and no object is selected.
    for (int id : {ID_UNDO, ID_FIND, ID_OBJ_OPEN, ID_TOGGLE_BREAKPOINT})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(frame->GetToolbar("toolToolBar")->GetToolEnabled(ID_EXPLAIN));
    EXPECT_TRUE(frame->GetToolbar("sessionToolBar")->GetToolEnabled(ID_COMMIT));

    // Focus in the first session's tree makes that session current.
    wxChildFocusEvent focus(trees[0]);
    // The event goes directly to the frame, so the test does not depend on the desktop granting
    // real focus.
    frame->ProcessWindowEvent(focus);
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(sessions->GetSelection(), 0);
    EXPECT_EQ(frame->currentTab(), sessions->GetPage(0));
    // The current tab has no pages yet, so there is neither a panel nor an editor to return.
    EXPECT_EQ(frame->Panel(), nullptr);
    EXPECT_EQ(frame->currentEditor(), nullptr);
    Destroy(frame);
}

TEST_F(FrameTest, AboutBoxShowsTheVersion)
{
    mainFrame* frame = NewFrame();
    wxString seen;
    wxCommandEvent about(wxEVT_MENU, ID_STD_ABOUT);
    wxTEST_DIALOG(frame->ProcessWindowEvent(about), ExpectAbout(&seen));
    // Version and build are spelled out here, so a new version number needs a change in this line
    // too.
    EXPECT_EQ(seen, "About Vantrel Zuzoridad\nVersion 2.17\nBuild 20 on 02-July-2011");
    Destroy(frame);
}

// Follows the captions from page to page. The page numbers below depend on the order of the calls.
TEST_F(FrameTest, SessionNotebookCaptionsItsPages)
{
    mainFrame* frame = NewFrame();
    // Created with the frame as its parent, which deletes it, so the test does not.
    TabCtrl& tabs =
        *new TabCtrl(nullptr, frame, ID_SESSION_NOTEBOOK, frame->GetSessionNotebookStyle());

    // Without a worksheet maker nothing opens, but the number is used.
    TabCtrl::UntitledCounter() = 0;
    tabs.AddNewEditor();
    EXPECT_EQ(tabs.GetPageCount(), 0u);

    // The maker is static and serves every notebook until it is replaced. An empty panel is enough
    // here, since only captions are checked.
    TabCtrl::SetWorksheetMaker(
        [](kxSessionNotebook* notebook, const wxString&, bool) { return new wxPanel(notebook); });
    // Starts over, because the failed attempt above used a number. A page for a named file uses
    // one too: first.sql takes 1, the page without a name becomes Untitled2.sql and the recovered
    // one takes 3.
    TabCtrl::UntitledCounter() = 0;
    tabs.AddNewEditor("/tmp/first.sql");
    tabs.AddNewEditor();
    // The first path is the backup that is opened, the second the file it belongs to; the caption
    // shows the latter with "(Recover)".
    tabs.AddNewEditor("/tmp/backup-123.sql", "/tmp/a.sql");
    ASSERT_EQ(tabs.GetPageCount(), 3u);
    EXPECT_EQ(tabs.GetPageText(0), "SQL Editor: first.sql");
    EXPECT_EQ(tabs.GetPageText(1), "SQL Editor: Untitled2.sql");
    EXPECT_EQ(tabs.GetPageText(2), "SQL Editor: a.sql(Recover)");
    EXPECT_EQ(tabs.GetSelection(), 2);
    // The first call adds the star and returns true; the second finds it there, changes nothing
    // and returns false.
    EXPECT_TRUE(tabs.SetTabModified());
    EXPECT_FALSE(tabs.SetTabModified());
    EXPECT_EQ(tabs.GetPageText(2), "SQL Editor: a.sql(Recover)*");
    // The name comes back without the "SQL Editor: " in front and without the star.
    EXPECT_EQ(tabs.GetCurrentPageText(), "a.sql(Recover)");
    // Takes the next number, 4, and drops both the recovery mark and the star.
    tabs.SetCurrentPageUntitled();
    EXPECT_EQ(tabs.GetPageText(2), "SQL Editor: Untitled4.sql");
    TabCtrl::SetWorksheetMaker(nullptr);

    COMMOM::kxObjectInfo info;
    info.name = "EMP";
    info.type = COMMOM::OT_TABLE;
    // A tool page is captioned with the object's name alone and names no help page of its own.
    tabs.AddNewEditor(new ToolPanel(&tabs, info));
    EXPECT_EQ(tabs.GetPageText(3), "EMP");
    EXPECT_EQ(tabs.GetHtmlHelp(), "");
    // Added as an object page, the same info also decides the help page: a table leads to
    // vantrel_table.htm.
    tabs.AddObjectPage(new wxPanel(&tabs), info);
    EXPECT_EQ(tabs.GetPageText(4), "EMP");
    EXPECT_EQ(tabs.GetHtmlHelp(), "vantrel_table.htm");
    Destroy(frame);
}

namespace {

// The selected tab is on its strip whole: drawn, answering a click, and
// ending before the strip's buttons at the right (the arrows and the window
// list), so its close box lies free.
void ExpectSelectedTabWhole(TabCtrl& tabs)
{
    wxWindow* page = tabs.GetPage(tabs.GetSelection());
    wxAuiTabCtrl* strip = nullptr;
    int index = 0;
    // The index counts within the strip that holds the page. A failed ASSERT leaves this helper
    // alone; the calling test goes on.
    ASSERT_TRUE(tabs.FindTab(page, &strip, &index));
    // The strip works out its tabs' rectangles while it draws, so it is redrawn before they are
    // read.
    strip->Refresh();
    strip->Update();
    vz::test::Pump(30);
    // Tabs before the offset are scrolled out on the left.
    ASSERT_GE(index, static_cast<int>(strip->GetTabOffset()));
    const wxRect tab = strip->GetPage(index).rect;
    const int y = tab.y + tab.height / 2;
    wxWindow* hit = nullptr;
    ASSERT_TRUE(strip->TabHitTest(tab.x + tab.width / 2, y, &hit));
    EXPECT_EQ(hit, page);
    // With no button found, the strip's own right edge is the limit.
    int buttons = strip->GetSize().x;
    // Goes right from the tab's left edge, pixel by pixel, to the first button that is not a close
    // box; close boxes lie inside tabs and do not limit them. If an arrow begins at 560 in a strip
    // of 600, the tab has to end before 560.
    for (int x = tab.x; x < strip->GetSize().x; ++x) {
        wxAuiTabContainerButton* button = nullptr;
        if (strip->ButtonHitTest(x, y, &button) && button->id != wxAUI_BUTTON_CLOSE) {
            buttons = x;
            break;
        }
    }
    EXPECT_LT(tab.GetRight(), buttons) << "tab " << index << " of " << tabs.GetPageCount();
}

}  // namespace

// Tries the ways a selected tab can slip out of view: new pages, a changed selection, a longer
// caption and a narrower window.
TEST_F(FrameTest, TheSelectedTabOfASessionIsAlwaysInView)
{
    mainFrame* frame = NewFrame();
    wxAuiNotebook* sessions = frame->GetMainNotebook();
    auto* tabs =
        new TabCtrl(nullptr, sessions, ID_SESSION_NOTEBOOK, frame->GetSessionNotebookStyle());
    sessions->AddPage(tabs, "SCOTT@ORCL(1)", true);
    // This pane is hidden when the frame starts; the strip needs to be on screen to get a width
    // and be drawn.
    frame->GetAuiManager().GetPane("notebook_content").Show();
    frame->DoUpdate();
    TabCtrl::SetWorksheetMaker(
        [](kxSessionNotebook* notebook, const wxString&, bool) { return new wxPanel(notebook); });

    // New worksheets beyond the strip's width.
    for (int i = 0; i < 9; ++i) {
        // Checked after every new page, so the moment when the tabs first outgrow the strip is
        // included.
        tabs->AddNewEditor();
        SCOPED_TRACE(i);
        ExpectSelectedTabWhole(*tabs);
    }
    // Back to the first, on to a middle one without events, and a caption
    // that grows.
    tabs->SetSelection(0);
    ExpectSelectedTabWhole(*tabs);
    // Index 8 is the last of the nine pages, so the strip has to scroll from one end to the other.
    tabs->ChangeSelection(8);
    ExpectSelectedTabWhole(*tabs);
    tabs->SetTabModified();
    ExpectSelectedTabWhole(*tabs);

    // Tabs that all but fit: at every width around that, the last tab, the
    // selected one, is whole.
    while (tabs->GetPageCount() > 4)
        tabs->DeletePage(0);
    // Four pages are left, and index 3 is the last of them.
    tabs->SetSelection(3);
    // Wide enough for the four tabs to lie side by side, so that the room they need can be
    // measured.
    frame->SetSize(wxSize(2000, 700));
    vz::test::Pump(100);
    wxAuiTabCtrl* strip = nullptr;
    int index = 0;
    ASSERT_TRUE(tabs->FindTab(tabs->GetPage(3), &strip, &index));
    // GetRight() is the last pixel inside the tab, so one more gives the width the tabs take: an
    // edge at 419 means 420.
    const int fit = strip->GetPage(3).rect.GetRight() + 1;
    // What the frame is wider than the strip; adding it to a wanted strip width gives the frame's
    // width. With a frame of 2000 and a strip of 1980 it is 20.
    const int margin = frame->GetSize().x - strip->GetSize().x;
    // For a fit of 420 this tries strips of 416, 419 and so on up to 458, passing the point where
    // the buttons begin to take room from the last tab.
    for (int width = fit - 4; width <= fit + 40; width += 3) {
        frame->SetSize(wxSize(width + margin, 700));
        vz::test::Pump(50);
        SCOPED_TRACE(width);
        ExpectSelectedTabWhole(*tabs);
    }
    // Removed again, since the maker would otherwise stay in force for later tests.
    TabCtrl::SetWorksheetMaker(nullptr);
    Destroy(frame);
}

TEST_F(FrameTest, FetchProgressDisablesTheOtherWindowsUntilHidden)
{
    mainFrame* frame = NewFrame();
    {
        // Creating the dialog is enough to disable the frame; it has not been shown yet.
        kxProgressDialog progress(frame, wxID_ANY);
        EXPECT_EQ(progress.GetTitle(), "Fetch");
        EXPECT_EQ(progress.GetStatusText()->GetLabel(), "1000 rows fetched");
        EXPECT_FALSE(frame->IsEnabled());
        progress.Show();
        // Update() returns whether the user has cancelled: false here, true after the click on
        // Cancel below.
        EXPECT_FALSE(progress.Update(100));
        EXPECT_EQ(progress.GetStatusText()->GetLabel(), "100 records fetched.");
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        progress.ProcessWindowEvent(cancel);
        EXPECT_TRUE(progress.Update(200));
        // The request stays in force through later updates, and the dialog remains on screen;
        // hiding it is left to the code that fetches.
        EXPECT_TRUE(progress.Update(300));
        EXPECT_TRUE(progress.IsShown());
    }
    // Deleted without being hidden: the other windows work again.
    EXPECT_TRUE(frame->IsEnabled());
    Destroy(frame);
}

namespace {

// What the toolkit writes to standard error while it lives (GTK's warnings
// and criticals go there, not through the program's log).
class CapturedStderr {
public:
    // Redirects descriptor 2 itself instead of the stream object, so text that libraries write
    // there is caught too. The temporary file vanishes when it is closed.
    CapturedStderr() : m_file(std::tmpfile())
    {
        // Text still buffered from before belongs to the old target and is pushed out first.
        std::fflush(stderr);
        m_saved = dup(2);
        dup2(fileno(m_file), 2);
    }
    // Standard error is put back before the file is closed; otherwise descriptor 2 would go on
    // leading to the temporary file.
    ~CapturedStderr()
    {
        Release();
        std::fclose(m_file);
    }
    // Ends the capture and returns what came in. A second call gives the same text, as Release()
    // then does nothing.
    std::string Text()
    {
        Release();
        std::string text;
        // The redirected descriptor shares its position with this file, which therefore stands at
        // the end of what was written.
        std::rewind(m_file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, n);
        return text;
    }

private:
    // Called from both Text() and the destructor; m_saved tells whether there is still something
    // to put back.
    void Release()
    {
        if (m_saved < 0)
            return;
        // Buffered text has to reach the file while descriptor 2 still points to it.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::FILE* m_file;
    // A copy of the original descriptor, or -1 once it has been restored.
    int m_saved = -1;
};

}  // namespace

TEST_F(FrameTest, TheOutputPaneShowsSeveralLinesWithoutToolkitWarnings)
{
    mainFrame* frame = NewFrame();
    for (int i = 1; i <= 8; ++i)
        msgManager->AppendMsg(Message::Information, wxString::Format("line %d", i),
                              GeneralLogName());
    // A session's tab made while the pane is hidden is shown as well.
    msgManager->AppendMsg(Message::ServerOutput, "hello", "SCOTT@ORCL(1)");
    // The session's first message brought its own tab to the front; the tree measured below is on
    // General, the first page.
    msgManager->SetSelection(0);
    // Begins just before the pane is shown, so warnings from starting the frame are not counted.
    CapturedStderr err;
    frame->ShowOutputWindow(true);
    // Layout and drawing happen in the event loop, and so would the warnings.
    vz::test::Pump(300);
    const std::string said = err.Text();
    EXPECT_EQ(said.find("Gtk-CRITICAL"), std::string::npos) << said;
    EXPECT_EQ(said.find("Gtk-WARNING"), std::string::npos) << said;

    auto* log = static_cast<SimpleListLog*>(msgManager->FindLog(GeneralLogName()));
    wxTreeCtrl* tree = log->GetTree();
    wxTreeItemIdValue cookie;
    wxRect row;
    // Fails when the item is not visible, so the first line has to be in view; its rectangle gives
    // the height of a row.
    ASSERT_TRUE(tree->GetBoundingRect(tree->GetFirstChild(tree->GetRootItem(), cookie), row));
    // Room for at least five rows: with rows of 20 pixels the tree must be 100 or more high.
    EXPECT_GE(tree->GetClientSize().y, 5 * row.height)
        << "tree " << tree->GetClientSize().y << " px, row " << row.height << " px";
    Destroy(frame);
}

// Drags the pane's sash with a simulated mouse, closes the frame and compares the height in the
// next one.
TEST_F(FrameTest, TheOutputPaneComesBackAtTheHeightTheUserGaveIt)
{
    mainFrame* first = NewFrame();
    first->ShowOutputWindow(true);
    vz::test::Pump(100);
    const int before = msgManager->GetSize().y;

    // Drag the sash above the pane's caption 80 pixels up.
    wxAuiDockArt* art = first->GetAuiManager().GetArtProvider();
    const wxRect pane = msgManager->GetScreenRect();
    // Climbs from the window's top edge over the caption, the border and half the sash, and one
    // pixel more. With 500 for the top and 20, 1 and 4 for the sizes it aims at 500 - 20 - 1 - 2 -
    // 1 = 476.
    const int sashY = pane.y - art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE) -
                      art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) -
                      art->GetMetric(wxAUI_DOCKART_SASH_SIZE) / 2 - 1;
    const int x = pane.x + pane.width / 2;
    wxUIActionSimulator mouse;
    mouse.MouseMove(x, sashY);
    vz::test::Pump(50);
    mouse.MouseDown();
    vz::test::Pump(50);
    // Moves in eight steps of 10 pixels and lets events run after each, so that the manager sees a
    // drag and not a single jump.
    for (int step = 1; step <= 8; ++step) {
        mouse.MouseMove(x, sashY - 10 * step);
        vz::test::Pump(20);
    }
    mouse.MouseUp();
    vz::test::Pump(200);
    const int dragged = msgManager->GetSize().y;
    // Half of the 80 pixels is enough to tell a real drag from none. Without it the comparison
    // after the restart would prove nothing.
    ASSERT_GT(dragged, before + 40) << "the drag did not reach the sash";
    first->Close();
    vz::test::Pump(100);

    mainFrame* second = NewFrame();
    EXPECT_TRUE(second->GetAuiManager().GetPane("Output").IsShown());
    // msgManager now belongs to the second frame; a difference of two pixels is allowed.
    EXPECT_NEAR(msgManager->GetSize().y, dragged, 2);
    Destroy(second);
}

TEST_F(FrameTest, AnOutputPaneSavedTenPixelsHighComesBackReadable)
{
    // What older versions saved: a pane of 150 x 50 with that as its minimum.
    mainFrame* first = NewFrame();
    // A copy, so the small sizes do not touch the live frame; it serves to have the manager write
    // them in its own text format.
    wxAuiPaneInfo old = first->GetAuiManager().GetPane("Output");
    old.BestSize(150, 50).MinSize(150, 50);
    const wxString saved = first->GetAuiManager().SavePaneInfo(old);
    // The first frame is gone before the file is written, so it cannot overwrite the prepared
    // entries.
    Destroy(first);
    {
        // The block ends the config object's life, which writes its changes to disk before the
        // second frame reads them.
        wxFileConfig ini(wxEmptyString, wxEmptyString, dir.file("vantreldev.ini"));
        ini.Write("/General/AuiLayout", saved);
        ini.Write("/General/ShowOutput", true);
    }
    mainFrame* second = NewFrame();
    vz::test::Pump(100);
    // With characters 16 pixels high this asks for 5 * 16 + 40 = 120, well above the saved 50.
    EXPECT_GE(msgManager->GetSize().y, 5 * msgManager->GetCharHeight() + 40);
    Destroy(second);
}

TEST_F(FrameTest, HelpTopicRendersThePageAsHtml)
{
    mainFrame* frame = NewFrame();
    // This is what the desktop's MIME table says of a help page here; some
    // tables say application/xhtml+xml, which showed pages as source text.
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(
        fs.OpenFile(Options::GetOption("BinPath") + "/VantrelHelp.zip#zip:index.htm"));
    ASSERT_TRUE(file);
    // A failure further down then shows which type this machine gave the page.
    SCOPED_TRACE("MIME type of .htm: " + file->GetMimeType());

    wxCommandEvent help(wxEVT_MENU, ID_STD_HELP);
    frame->ProcessWindowEvent(help);  // no session: the contents page
    vz::test::Pump(200);
    ASSERT_NE(frame->GetHelp()->GetHelpWindow(), nullptr);
    wxHtmlWindow* page = frame->GetHelp()->GetHelpWindow()->GetHtmlWindow();
    // The title is known only if the page was parsed as HTML; shown as source, the tags would turn
    // up in the text below.
    EXPECT_EQ(page->GetOpenedPageTitle(), "Vantrel Zuzoridad Help");
    const wxString text = page->ToText();
    EXPECT_TRUE(text.Contains("SQL Editor")) << text;
    EXPECT_FALSE(text.Contains("<title>")) << text;
    EXPECT_FALSE(text.Contains("href=")) << text;
    // Its links are links: one leads to the worksheet's page.
    std::function<bool(const wxHtmlCell*)> linksToWorksheet = [&](const wxHtmlCell* cell) {
        for (; cell; cell = cell->GetNext()) {
            if (cell->GetFirstChild() ? linksToWorksheet(cell->GetFirstChild())
                                      : cell->GetLink() &&
                                            cell->GetLink()->GetHref() == "vantrel_sqleditor.htm")
                return true;
        }
        return false;
    };
    EXPECT_TRUE(linksToWorksheet(page->GetInternalRepresentation()));
    // The help has a window of its own, which is closed before the main frame goes.
    frame->GetHelp()->GetFrame()->Close(true);
    vz::test::Pump(50);
    Destroy(frame);
}

namespace {

// The help windows on screen.
std::vector<wxTopLevelWindow*> HelpWindows()
{
    // The list of top-level windows can still hold one that waits for its deletion, so hidden and
    // dying windows are left out. Help may come as a dialog or as a frame, and both count.
    std::vector<wxTopLevelWindow*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && !window->IsBeingDeleted() &&
            (wxDynamicCast(window, wxHtmlHelpDialog) || wxDynamicCast(window, wxHtmlHelpFrame)))
            found.push_back(static_cast<wxTopLevelWindow*>(window));
    return found;
}

// What the window manager sends for the close box.
void WindowManagerClose(wxTopLevelWindow* window)
{
    // Feeds a delete event to GTK, so the window closes by the same path as with a real click on
    // its close box, which a call of Close() would bypass.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    // Freeing the event gives up a reference to its window, so the event gets one of its own here.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()))));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A user's steps, taken from the event loop whichever modal window runs it:
// each step waits until its condition holds (at most 5 s, then it is
// reported and taken all the same), and none of them waits for a window.
class Steps : public wxTimer {
public:
    void Then(std::function<bool()> ready, std::function<void()> act, const char* what)
    {
        m_steps.push_back({std::move(ready), std::move(act), what});
    }
    // A step that waits for time alone. The clock restarts with each step taken, so ms counts from
    // the step before.
    void After(int ms, std::function<void()> act, const char* what)
    {
        Then([this, ms] { return m_since.Time() >= ms; }, std::move(act), what);
    }
    // Takes one step at most per tick, which gives the program time to handle events in between.
    void Notify() override
    {
        if (m_at >= m_steps.size())
            return Stop();
        // Refers into the vector, so no step may be added while an action runs.
        Step& step = m_steps[m_at];
        const bool late = m_since.Time() > 5000;
        if (!step.ready() && !late)
            return;
        if (late)
            ADD_FAILURE() << "waited in vain before: " << step.what;
        // The index and the clock move on before the action. An action may open a modal loop in
        // which further ticks arrive, and these have to find the next step, not this one again.
        ++m_at;
        m_since.Start();
        step.act();
    }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
        // Just the pointer is kept, so the text must outlive the steps; the callers pass literals.
        const char* what;
    };
    std::vector<Step> m_steps;
    size_t m_at = 0;
    wxStopWatch m_since;
};

}  // namespace

// Help from the Login, by F1 and by its button: one help window in front of
// the Login with the connection page; its close box and Escape close it for
// good, and the Login takes keys again.
TEST_F(FrameTest, HelpFromTheLoginIsOneWindowClosedForGoodAndTheLoginAnswersAfterwards)
{
    mainFrame* frame = NewFrame();
    // On the heap, as it is ended with Destroy() below.
    auto* login = new kxLogin(frame, wxID_ANY);
    wxTextCtrl* user = login->GetUserCtrl();
    // What was on screen at the moment the help appeared, kept because the windows are gone when
    // the checks run.
    struct Opened {
        size_t windows = 0;
        wxString page;
        wxString text;
        bool overLogin = false;
    };
    std::vector<Opened> opened;
    std::vector<size_t> leftAfterClosing;
    // Records the state, adds an entry even when no help is open, and returns the first help
    // window or null.
    auto look = [&] {
        Opened seen;
        const auto windows = HelpWindows();
        seen.windows = windows.size();
        if (!windows.empty()) {
            seen.overLogin = windows[0]->GetParent() == login;
            if (auto* dialog = wxDynamicCast(windows[0], wxHtmlHelpDialog)) {
                seen.page = dialog->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
                seen.text = dialog->GetHelpWindow()->GetHtmlWindow()->ToText();
            }
        }
        opened.push_back(seen);
        return windows.empty() ? nullptr : windows[0];
    };
    auto helpShown = [] { return !HelpWindows().empty(); };

    Steps steps;
    // The simulated key goes to the window with the focus, so the user field gets it first.
    steps.After(100, [&] { user->SetFocus(); }, "the Login shows");
    steps.After(200, [] { wxUIActionSimulator().Char(WXK_F1); }, "F1");
    steps.Then(helpShown, [&] {
        if (wxTopLevelWindow* help = look())
            WindowManagerClose(help);
    }, "help by F1");
    // The pause gives a closed help time to come back, should it do so; the count must be 0.
    steps.After(600, [&] {
        leftAfterClosing.push_back(HelpWindows().size());
        wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
        click.SetEventObject(login->FindWindow(wxID_HELP));
        // Posted instead of processed on the spot: the help may run its own modal loop, and this
        // step would then not return until it is closed.
        login->FindWindow(wxID_HELP)->GetEventHandler()->AddPendingEvent(click);
    }, "the close box");
    steps.Then(helpShown, [&] {
        if (wxTopLevelWindow* help = look()) {
            // Escape is typed next and has to reach the help, so it is brought to the front and
            // its page gets the focus.
            help->Raise();
            if (auto* dialog = wxDynamicCast(help, wxHtmlHelpDialog))
                dialog->GetHelpWindow()->GetHtmlWindow()->SetFocus();
        }
    }, "help by the button");
    steps.After(300, [] { wxUIActionSimulator().Char(WXK_ESCAPE); }, "focus in the help");
    steps.After(600, [&] {
        leftAfterClosing.push_back(HelpWindows().size());
        user->SetFocus();
    }, "Escape");
    steps.After(300, [] { wxUIActionSimulator().Text("scott"); }, "focus back in the Login");
    // Waits until the typed text has arrived, which shows that the Login takes keys again, and
    // then cancels it.
    steps.Then([&] { return user->GetValue() == "scott"; }, [&] {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(login->FindWindow(wxID_CANCEL));
        login->FindWindow(wxID_CANCEL)->GetEventHandler()->AddPendingEvent(click);
    }, "typing in the Login");
    // Only when Cancel did not end the Login: nothing is left running.
    steps.After(3000, [&] {
        for (wxTopLevelWindow* help : HelpWindows())
            help->Close(true);
        // Ends the loop with a result other than Cancel, so the test fails below instead of
        // hanging.
        if (login->IsModal())
            login->EndModal(wxID_ABORT);
    }, "Cancel");
    steps.Start(50);
    // Its modal loop delivers the timer's ticks, so all the steps are played before this returns.
    EXPECT_EQ(login->ShowModal(), wxID_CANCEL);
    // After a normal Cancel the last step is still waiting; it uses the Login, which is destroyed
    // soon.
    steps.Stop();

    ASSERT_EQ(opened.size(), 2u);
    for (const Opened& seen : opened) {
        EXPECT_EQ(seen.windows, 1u);
        EXPECT_TRUE(seen.overLogin);
        EXPECT_TRUE(seen.page.EndsWith(":vantrel_connect.htm")) << seen.page;
        EXPECT_TRUE(seen.text.Contains("Bypass tnsname.ora")) << seen.text;
    }
    EXPECT_EQ(leftAfterClosing, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(user->GetValue(), "scott");
    login->Destroy();
    vz::test::Pump(50);
    Destroy(frame);
}

// Goes through the toolbar pictures, the program's own SVG drawings and the menu pictures in turn.
TEST_F(FrameTest, EveryToolAndMenuPictureIsARealIconCrispAtTwiceTheSize)
{
    mainFrame* frame = NewFrame();
    for (const ToolbarDef& bar : MainToolbars()) {
        wxToolBar* tools = frame->GetToolbar(bar.pane);
        for (const ToolDef& tool : bar.tools) {
            // Other kinds of entry, such as separators, have no button picture to check.
            if (tool.kind != ToolKind::Normal && tool.kind != ToolKind::Check)
                continue;
            SCOPED_TRACE(tool.image);
            const wxBitmapBundle image =
                FrameBitmapBundle(tool.image, wxART_TOOLBAR, wxSize(24, 24));
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(image.GetBitmap(wxSize(24, 24)).GetSize(), wxSize(24, 24));
            EXPECT_EQ(image.GetBitmap(wxSize(48, 48)).GetSize(), wxSize(48, 48));
            EXPECT_TRUE(tools->FindById(tool.id)->GetNormalBitmap().IsOk());
        }
    }
    // Every drawing of our own renders, with something on it.
    for (const EmbeddedIcon& icon : EmbeddedIcons()) {
        SCOPED_TRACE(icon.name);
        // Drawn at 48 pixels from a drawing declared as 24, as on a screen with double scaling.
        const wxImage image =
            wxBitmapBundle::FromSVG(icon.svg, wxSize(24, 24)).GetBitmap(wxSize(48, 48))
                .ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        // Counts the pixels that are not fully transparent; in an image without an alpha channel
        // all of them count.
        int inked = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                inked += !image.HasAlpha() || image.GetAlpha(x, y) > 0;
        // One twentieth of 2304 pixels is 115, so at least 116 must be drawn; an empty drawing
        // fails here.
        EXPECT_GT(inked, 48 * 48 / 20);
    }
    // Menu pictures are real icons or none, never a stand-in.
    for (const MenuDef& menu : MainMenus()) {
        for (const MenuItemDef& item : menu.items) {
            if (*item.image && item.kind == ItemKind::Normal) {
                // Passes when there is no picture of that name, or when the menu item really
                // carries one.
                EXPECT_TRUE(!FrameBitmapBundle(item.image, wxART_MENU, wxSize(16, 16)).IsOk() ||
                            frame->GetMenuBar()->FindItem(item.id)->GetBitmap().IsOk())
                    << item.image;
            }
        }
    }
    // As with VZ_FRAME_SHOT, a picture is taken on request only, here with the Output pane open.
    if (const char* shot = std::getenv("VZ_TOOLBAR_SHOT")) {
        frame->ShowOutputWindow(true);
        vz::test::Pump(300);
        vz::test::SaveScreenshot(frame, shot);
    }
    Destroy(frame);
}
