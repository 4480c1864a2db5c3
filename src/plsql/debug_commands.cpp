/*
 * Connects the Debug menu's command ids and the editor hooks to the running debugger and its Debug
 * Manager. RegisterDebuggerCommands installs small handlers that ask Debuger() for the engine when
 * they run, so none of them keeps a pointer from an earlier session. Stepping commands travel as
 * tool events to the selected Debug Manager. A breakpoint toggle may first start the debugger,
 * then tries the registered page toggles, and falls back to the trigger and debug panels.
 */
#include "plsql/debug_commands.h"

#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <vector>

#include "core/command_table.h"
#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/trigger_panel.h"
#include "plsql/debug_access.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_manager.h"
#include "plsql/debug_session.h"
#include "plsql/debugger_engine.h"
#include "plsql/plsql_editor.h"

namespace {

// The list lives in a function-local static, so an editor can register its toggle before or after
// the commands are set up.
std::vector<PageBreakpointToggle>& Toggles()
{
    static std::vector<PageBreakpointToggle> toggles;
    return toggles;
}

kxFrameHost* FrameOf(wxWindow* w)
{
    // The cast is checked at run time: a null window, or one that is not a frame host, gives null,
    // and the callers then do nothing.
    return dynamic_cast<kxFrameHost*>(w);
}

kxDebugPanel* SelectedDebugPanel(kxFrameHost* frame)
{
    return frame ? wxDynamicCast(frame->Panel(), kxDebugPanel) : nullptr;
}

// Returns the first Debug Manager in tab order, or null when the notebook is null or has none.
kxDebugPanel* FindDebugPanel(kxSessionNotebook* tabs)
{
    if (!tabs)
        return nullptr;
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        if (auto* panel = wxDynamicCast(tabs->GetPage(i), kxDebugPanel))
            return panel;
    return nullptr;
}

// Does nothing unless the Debug Manager is the selected panel. The event is processed at once, so
// its handler has run by the time this returns.
void Forward(wxWindow* w, int tool)
{
    if (kxDebugPanel* panel = SelectedDebugPanel(FrameOf(w))) {
        wxCommandEvent event(wxEVT_TOOL, tool);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }
}

// The word at the caret of the Debug Manager's selected source tab.
kxSourcePanel* ActiveSource(kxFrameHost* frame, wxString& word)
{
    kxDebugPanel* panel = SelectedDebugPanel(frame);
    kxSourcePanel* source = panel ? panel->GetActiveSourcePanel() : nullptr;
    if (!source || !source->GetEditor())
        return nullptr;
    word = source->GetEditor()->GetTextUnderCursor();
    return source;
}

wxString CellTips(const wxString& word)
{
    // With debugging off the tip is an empty string, so the editor hook can stay installed.
    kxDebuger* engine = Debuger();
    return engine ? engine->GetCellTips(word) : wxString();
}

bool OwnsCurrentSession()
{
    // Sessions are matched by display name, not by connection pointer.
    kxDebuger* engine = Debuger();
    kxFrameHost* frame = ObjectsFrame();
    kxConnection* current = frame ? frame->CurrentConnection() : nullptr;
    return engine && current && engine->Session()->GetDisplayName() == current->GetDisplayName();
}

bool TakesBreakpoints(wxWindow* page)
{
    return wxDynamicCast(page, kxPLSQLeditor) || wxDynamicCast(page, kxTriggerPanel);
}

// As the Debug menu's rule: the debugger's own session, or stored code of
// any session while no debugger runs (its first breakpoint starts one).
bool ToggleBreakpointOn()
{
    kxFrameHost* frame = ObjectsFrame();
    if (OwnsCurrentSession())
        return true;
    // Reached when the engine does not own the current session; the test for no engine then keeps
    // other sessions from toggling while a debugger runs.
    return frame && frame->CurrentConnection() && !Debuger() && TakesBreakpoints(frame->Panel());
}

bool SuspendedOnDebugPanel()
{
    return DebuggerStopped() && SelectedDebugPanel(ObjectsFrame());
}

}  // namespace

void AddPageBreakpointToggle(PageBreakpointToggle toggle)
{
    Toggles().push_back(std::move(toggle));
}

// Takes the first case that fits: select the manager this session already has, refuse when another
// session has one, or create a new page. So at most one manager is opened through here at a time.
// Without a frame or a current tab it returns silently.
void OpenDebugManager(wxWindow* w, const wxString& script)
{
    kxFrameHost* frame = FrameOf(w);
    if (!frame || !frame->currentTab())
        return;
    if (kxDebugPanel* mine = FindDebugPanel(frame->currentTab())) {
        // A debug run from a run window brings its block along; a script
        // that is being run stays as it is.
        if (!script.empty() && !mine->IsRunning())
            mine->GetScriptEditor()->SetText(script);
        frame->currentTab()->SetSelection(frame->currentTab()->GetPageIndex(mine));
        return;
    }
    for (kxSessionNotebook* tabs : frame->SessionNotebookList())
        if (tabs != frame->currentTab() && FindDebugPanel(tabs)) {
            wxMessageBox(wxGetTranslation("Debug Manager already open on other Session.\n") +
                             wxGetTranslation("Please close it, for continue to debug for this session"),
                         wxGetTranslation("Information"), wxOK, frame->FrameWindow());
            return;
        }
    auto* panel = new kxDebugPanel(frame->currentTab(), -1);
    if (!script.empty())
        panel->GetScriptEditor()->SetText(script);
    frame->AddNewEditor(panel);
}

void RegisterDebuggerCommands()
{
    InstallDebuggerSeams();
    TextCtrl::Hooks& hooks = TextCtrl::GetHooks();
    hooks.cellTips = &CellTips;
    hooks.debuggerOwnsCurrentSession = &OwnsCurrentSession;
    hooks.debuggerSuspendedOnDebugPanel = &SuspendedOnDebugPanel;
    hooks.breakpointToggleOn = &ToggleBreakpointOn;

    RegisterFrameCommand(ID_DEBUGGER, [](wxWindow* w) {
        kxFrameHost* frame = FrameOf(w);
        if (!frame || !frame->CurrentConnection())
            return;
        kxDebuger* engine = Debuger();
        // An engine of another session must not reach StartDebugging, so this branch leaves after
        // OpenDebugManager.
        if (engine && engine->Session()->GetDisplayName() != frame->CurrentConnection()->GetDisplayName()) {
            OpenDebugManager(w, wxString());  // shows the refusal
            return;
        }
        StartDebugging(frame);
        OpenDebugManager(w, wxString());
    });
    RegisterFrameCommand(ID_DBG_CONTINUE, [](wxWindow* w) { Forward(w, kxDebugPanel::ID_CONTINUE); });
    RegisterFrameCommand(ID_DBG_RUN_TO_CURSOR, [](wxWindow* w) { Forward(w, kxDebugPanel::ID_CURSOR); });
    RegisterFrameCommand(ID_DBG_STEP_OVER, [](wxWindow* w) { Forward(w, kxDebugPanel::ID_STEP_OVER); });
    RegisterFrameCommand(ID_DBG_STEP_INTO, [](wxWindow* w) { Forward(w, kxDebugPanel::ID_STEP_INTO); });
    RegisterFrameCommand(ID_DBG_STEP_OUT, [](wxWindow* w) { Forward(w, kxDebugPanel::ID_STEP_OUT); });
    RegisterFrameCommand(ID_TOGGLE_BREAKPOINT, [](wxWindow* w) {
        kxFrameHost* frame = FrameOf(w);
        wxWindow* page = frame ? frame->Panel() : nullptr;
        if (!page)
            return;
        // The first breakpoint toggled in stored code starts the debugger
        // for the session, with its Debug Manager as Debug > PL/SQL Debugger
        // does (closing it ends the debugging): the breakpoints are the
        // debugger's, and the next debug run stops at them.
        if (!Debuger() && TakesBreakpoints(page)) {
            // If the debugger does not start, the toggle is dropped before a manager is opened or
            // a breakpoint set.
            if (!StartDebugging(frame))
                return;
            OpenDebugManager(w, wxString());
            // Opening the manager can move the selection to it, so the page being edited is
            // selected again. Its index is looked up only now, when the manager's tab is already
            // in place.
            kxSessionNotebook* tabs = frame->currentTab();
            const int at = tabs ? tabs->GetPageIndex(page) : wxNOT_FOUND;
            if (at != wxNOT_FOUND)
                tabs->SetSelection(at);
        }
        // The first toggle that answers true ends the command, so registered editors come before
        // the two panels below.
        for (const PageBreakpointToggle& toggle : Toggles())
            if (toggle(page))
                return;
        if (auto* trigger = wxDynamicCast(page, kxTriggerPanel))
            trigger->ToggleBreakpoint();
        else if (auto* debug = wxDynamicCast(page, kxDebugPanel))
            debug->ToggleBreakpoint();
    });
    RegisterFrameCommand(ID_LIST_BREAKPOINTS, [](wxWindow*) {
        if (kxDebuger* engine = Debuger())
            engine->ShowBreakpoints();
    });
    RegisterFrameCommand(ID_LIST_WATCHES, [](wxWindow*) {
        if (kxDebuger* engine = Debuger())
            engine->ShowWatches();
    });
    RegisterFrameCommand(ID_ADD_WATCH, [](wxWindow* w) {
        kxFrameHost* frame = FrameOf(w);
        kxDebuger* engine = Debuger();
        wxString word;
        kxSourcePanel* source = ActiveSource(frame, word);
        // An empty word is accepted here, since the name can be typed into the dialog; Evaluate
        // needs a word to start with.
        if (!source || !engine)
            return;
        // The watch belongs to the tab's unit whatever the caret is on: a
        // name typed into the dialog is watched in that unit too (its unit
        // field changes only through Browse).
        watch_info watch;
        watch.name = word;
        watch.program = source->GetInfo().name;
        watch.owner = source->GetInfo().owner;
        // A source tab without an owner is taken to be a unit of the connected user.
        if (watch.owner.empty() && frame->CurrentConnection())
            watch.owner = frame->CurrentConnection()->GetUser();
        // The dialog keeps references to both the engine's list and this local record, which is
        // sound because ShowModal returns before the record goes away.
        kxWatchProperties dialog(frame->FrameWindow(), engine->watches, watch);
        dialog.ShowModal();
    });
    RegisterFrameCommand(ID_EVALUATE, [](wxWindow* w) {
        kxFrameHost* frame = FrameOf(w);
        wxString word;
        if (!ActiveSource(frame, word) || word.empty() || !Debuger())
            return;
        kxEvaluateDlg dialog(frame->FrameWindow(), word);
        dialog.ShowModal();
    });
    RegisterFrameCommand(ID_DEBUGGER_WINDOW, [](wxWindow*) { DebugWindowState(true); });
}
