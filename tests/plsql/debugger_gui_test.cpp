// The debugger's windows without a server: waits for the target leave the
// window responsive, a source tab closed while its outline is parsed leaves
// nothing behind that a late report could reach, the pane shows stops, and
// the breakpoint and watch dialogs edit their lists as the user asks.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/toolbar.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

#include "core/options.h"
#include <wx/weakref.h>

#include "db/connection.h"
#include "db/statement_event.h"
#include "db/tokens.h"
#include "editor/text_ctrl.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_manager.h"
#include "plsql/debug_wait.h"
#include "plsql/debugger_pane.h"
#include "stall_meter.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

using vz::test::Pump;

namespace {


TEST(DebugCallThread, TheWindowStaysResponsiveWhileTheTargetIsWaitedFor)
{
    DebugCallThread calls;
    StallMeter meter;
    Pump(30);
    // A frozen window would show one pause as long as the wait; a loaded
    // machine may delay single ticks a little.
    // A second call reached through the events handled meanwhile is refused
    // as a busy session, not mixed into the first.
    bool refused = false;
    wxTheApp->CallAfter([&] {
        try {
            calls.Run([] {});
        } catch (const kxConnection::exception& e) {
            refused = e.GetCode() == -999;
        }
    });
    calls.Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(900)); });
    EXPECT_GT(meter.ticks, 10);
    EXPECT_LT(meter.longest, 300.0);
    EXPECT_TRUE(refused);
    // Failures come back to the caller.
    EXPECT_THROW(calls.Run([] { throw std::runtime_error("gone"); }), std::runtime_error);
    int n = 0;
    calls.Run([&] { n = 7; });
    EXPECT_EQ(n, 7);
}

TEST(DebugSourceTab, ClosingWhileTheOutlineIsParsedIsSafe)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "debug", wxDefaultPosition, wxSize(600, 400));
    COMMOM::kxObjectInfo unit;
    unit.name = "EMP_PKG";
    unit.owner = "SCOTT";
    auto* kept = new kxSourcePanel(unit, frame, wxID_ANY);
    auto* closed = new kxSourcePanel(unit, frame, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(kept, 1, wxEXPAND);
    sizer->Add(closed, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    closed->Destroy();
    Pump(50);
    wxStopWatch watch;
    while (!kept->IsParseEnded() && watch.Time() < 5000)
        Pump(20);
    // The tab left open hears of its parse; the closed one took its parse
    // along without a report reaching it.
    EXPECT_TRUE(kept->IsParseEnded());
    frame->Destroy();
    Pump(50);
}

TEST(DebuggerPane, ShowsTheStoppedUnitReasonAndStack)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(600, 400));
    auto* pane = new kxDebuggerPanel(frame);
    frame->Show();
    pane->SetProbeVersion("2.4");
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(0), "Api v2.4");

    runtime_info stop;
    stop.reason = 3;
    stop.program.name = "EMP_PKG";
    stop.program.owner = "SCOTT";
    stop.program.name_space = 2;
    pane->SetStatusMessage(stop);
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(1), "EMP_PKG(Body)");
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(2), "Hit a breakpoint");
    stop.program.name_space = 3;
    stop.program.name = "EMP_TRG";
    pane->SetStatusMessage(stop);
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(1), "EMP_TRG(Trigger)");
    runtime_info anonymous;
    anonymous.reason = 9;
    pane->SetStatusMessage(anonymous);
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(1), "");
    EXPECT_EQ(pane->GetStatusBar()->GetStatusText(2), "Reached a new line");

    // Frames are added first to last; the last one shows on top.
    pane->AddStack("[Line:3] x;");
    pane->AddStack("--> [Line:15] y;");
    wxTreeCtrl* tree = pane->GetStackTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(tree->GetItemText(first), "--> [Line:15] y;");
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 2u);
    pane->ClearStack();
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 0u);
    frame->Destroy();
    Pump(20);
}

// A right click on a row of the Watcher or the Breakpoints list offers the
// commands for it, on the last row as on the others; below the rows, only
// those that need no row.
TEST(DebuggerPane, TheMenuOfARowOffersItsCommandsOnTheLastRowToo)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(0, 0), wxSize(700, 400));
    auto* pane = new kxDebuggerPanel(frame);
    frame->Show();
    frame->Raise();
    Pump(80);

    std::map<wxString, bool> offered;
    pane->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || menu->GetParent())
            return;
        for (const wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                offered[item->GetItemLabelText()] = item->IsEnabled();
        pane->CallAfter([menu] { gtk_menu_popdown(GTK_MENU(menu->m_menu)); });
    });

    wxUIActionSimulator sim;
    const struct {
        const char* list;
        int rows;
        int clicked;  // -1: below the rows
        std::vector<const char*> rowCommands;
    } cases[] = {
        {"Watcher", 1, 0, {"Delete"}},
        {"Watcher", 3, 2, {"Delete"}},
        {"Watcher", 3, 0, {"Delete"}},
        {"Watcher", 1, -1, {"Delete"}},
        {"Breakpoints", 1, 0, {"Enable", "Edit..", "Delete"}},
        {"Breakpoints", 2, 1, {"Enable", "Edit..", "Delete"}},
        {"Breakpoints", 2, -1, {"Enable", "Edit..", "Delete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%s, %d rows, row %d clicked", c.list, c.rows, c.clicked).utf8_string());
        const bool watches = wxString(c.list) == "Watcher";
        wxListCtrl* list = watches ? pane->GetWatchList() : pane->GetBreakpointList();
        auto* book = dynamic_cast<wxNotebook*>(list->GetParent());
        ASSERT_NE(book, nullptr);
        book->SetSelection(watches ? 0 : 1);
        list->DeleteAllItems();
        for (int i = 0; i < c.rows; ++i) {
            const long item = list->InsertItem(i, wxString::Format("%d", 10 + i));
            list->SetItemData(item, i);
        }
        Pump(60);
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(c.clicked < 0 ? c.rows - 1 : c.clicked, row));
        wxPoint point(row.x + 20, row.y + row.height / 2);
        if (c.clicked < 0)
            point.y += 2 * row.height;
        ASSERT_LT(point.y, list->GetClientSize().y);
        offered.clear();
        sim.MouseMove(list->ClientToScreen(point));
        Pump(30);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(150);
        ASSERT_FALSE(offered.empty()) << "no menu opened";
        EXPECT_TRUE(offered["Add.."]);
        for (const char* command : c.rowCommands)
            EXPECT_EQ(offered[command], c.clicked >= 0) << command;
    }
    frame->Destroy();
    Pump(20);
}

breakpoint_info Breakpoint(int line, int number, int status)
{
    breakpoint_info bp;
    bp.name = "EMP_PKG";
    bp.owner = "SCOTT";
    bp.line = line;
    bp.number = number;
    bp.status = status;
    return bp;
}

TEST(DebuggerDialogs, BreakpointListAndPropertiesEditInPlace)
{
    std::vector<breakpoint_info> list{Breakpoint(10, 1, 1), Breakpoint(12, -100, 0), Breakpoint(15, 2, 4)};
    {
        kxBreakpointPanel all(nullptr, list);
        // A breakpoint cleared before the server knew it is not listed.
        ASSERT_EQ(all.GetList()->GetItemCount(), 2);
        EXPECT_EQ(all.GetList()->GetItemText(0, 0), "SCOTT.EMP_PKG");
        EXPECT_EQ(all.GetList()->GetItemText(0, 1), "15");
        EXPECT_EQ(all.GetList()->GetItemText(0, 3), "Disable");
    }
    {
        kxBreakpointProperties props(nullptr, list, list[0]);
        EXPECT_EQ(props.GetLineField()->GetValue(), "10");
        EXPECT_FALSE(props.GetLineField()->IsEnabled());
        EXPECT_TRUE(props.GetEnableBox()->GetValue());
        props.GetEnableBox()->SetValue(false);
        props.GetConditionField()->SetValue("v_sal > 2500.5");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        props.OnOKClick(ok);
        EXPECT_EQ(list[0].status, 4);
        EXPECT_EQ(list[0].condition, "v_sal > 2500.5");
        EXPECT_EQ(list[0].line, 10);
    }
    {
        breakpoint_info fresh = Breakpoint(0, 0, 1);
        kxBreakpointProperties props(nullptr, list, fresh);
        EXPECT_TRUE(props.GetLineField()->IsEnabled());
        EXPECT_EQ(props.GetLineField()->GetValue(), "");
        props.GetLineField()->SetValue(" 21 ");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        props.OnOKClick(ok);
        EXPECT_EQ(fresh.line, 21);
        EXPECT_EQ(fresh.status, 1);
    }
}

TEST(DebuggerDialogs, DeletingWatchesRemovesEachSelectedOnce)
{
    auto watch = [](const char* name) {
        watch_info w;
        w.name = name;
        w.program = "EMP_PKG";
        w.owner = "SCOTT";
        w.scope = 1;
        return w;
    };
    std::vector<watch_info> list{watch("a"), watch("b"), watch("b"), watch("c")};
    kxWatchesDialog dialog(nullptr, list);
    wxListCtrl* view = dialog.GetList();
    ASSERT_EQ(view->GetItemCount(), 4);
    EXPECT_EQ(view->GetItemText(0, 2), "Body");
    // Rows are listed last first: rows 1 and 2 are the two "b" watches.
    view->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxCommandEvent del(wxEVT_BUTTON, 6001);
    dialog.OnDelete(del);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "a");
    EXPECT_EQ(list[1].name, "c");
    EXPECT_EQ(view->GetItemCount(), 2);
}

}  // namespace

namespace {

TEST(DebugManager, StartsIdleWithTheSampleScriptWhenNoDebuggerRuns)
{
    vz::test::TempDir config;
    Options::AddOption("ConfigPath", wxString(config.path()));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "manager", wxDefaultPosition, wxSize(700, 500));
    auto* book = new wxAuiNotebook(frame, wxID_ANY);
    auto* manager = new kxDebugPanel(book, -1);
    book->AddPage(manager, "Debugger", true);
    frame->Show();
    Pump(50);
    // The script file is made with the sample block and shown.
    EXPECT_TRUE(wxFileName::FileExists(DebugScriptPath()));
    EXPECT_NE(manager->GetScriptEditor()->GetText().Find("DBMS_OUTPUT.PUT_LINE('Finish Debug PL/SQL');"),
              wxNOT_FOUND);
    EXPECT_EQ(manager->GetEditor(), manager->GetScriptEditor());
    EXPECT_EQ(manager->GetActiveSourcePanel(), nullptr);
    // Without a debugger nothing can run or step.
    wxToolBar* tools = manager->GetToolBar();
    for (int id = kxDebugPanel::ID_RUN; id <= kxDebugPanel::ID_STEP_OUT; ++id)
        EXPECT_FALSE(tools->GetToolEnabled(id)) << id;
    // The script page cannot be closed.
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, manager->GetNotebook()->GetId());
    close.SetSelection(0);
    close.SetEventObject(manager->GetNotebook());
    manager->GetNotebook()->GetEventHandler()->ProcessEvent(close);
    EXPECT_FALSE(close.IsAllowed());
    frame->Destroy();
    Pump(50);
    Options::AddOption("ConfigPath", "");
}

// Between the calls of one command the window goes on, but a window that
// holds the debugger is not closed under the command: the close waits for
// its end, and the command hears of it.
TEST(DebugManager, AWindowClosedBetweenACommandsCallsClosesWhenItEnds)
{
    vz::test::TempDir config;
    Options::AddOption("ConfigPath", wxString(config.path()));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "manager", wxDefaultPosition, wxSize(700, 500));
    auto* book = new wxAuiNotebook(frame, wxID_ANY);
    book->AddPage(new kxDebugPanel(book, -1), "Debugger", true);
    frame->Show();
    Pump(50);
    wxWeakRef<wxFrame> alive(frame);
    DebugCallThread calls;
    EXPECT_FALSE(calls.CloseAsked());
    wxTheApp->CallAfter([frame] { frame->Close(); });
    calls.Yield();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->IsShown());
    EXPECT_TRUE(calls.CloseAsked());
    // The command ends (it goes back to the event loop): the window closes.
    Pump(50);
    EXPECT_FALSE(alive && alive->IsShown());
    if (alive)
        alive->Destroy();
    Pump(50);
    Options::AddOption("ConfigPath", "");
}

// The script Run saved (the editor writes a byte-order mark) is the script
// the next Debug Manager runs, with no mark in front of the block.
TEST(DebugManager, TheSavedScriptComesBackAsWritten)
{
    vz::test::TempDir config;
    Options::AddOption("ConfigPath", wxString(config.path()));
    const wxString script = "DECLARE x NUMBER; BEGIN x := 1; END;";
    for (int round = 0; round < 2; ++round) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "manager", wxDefaultPosition, wxSize(700, 500));
        auto* book = new wxAuiNotebook(frame, wxID_ANY);
        auto* manager = new kxDebugPanel(book, -1);
        book->AddPage(manager, "Debugger", true);
        if (round == 0) {
            manager->GetScriptEditor()->SetText(script);
            ASSERT_TRUE(manager->GetScriptEditor()->SaveFile(DebugScriptPath()));
        } else {
            EXPECT_EQ(manager->GetScriptEditor()->GetText().utf8_string(), script.utf8_string());
            EXPECT_FALSE(manager->GetScriptEditor()->GetModify());
        }
        frame->Destroy();
        Pump(20);
    }
    Options::AddOption("ConfigPath", "");
}

}  // namespace
