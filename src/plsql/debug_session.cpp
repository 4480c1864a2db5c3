#include "plsql/debug_session.h"

#include <wx/aui/framemanager.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include "core/enable_rules.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "objects/frame_access.h"
#include "objects/trigger_debugger.h"
#include "widgets/database_wait.h"
#include "plsql/debug_access.h"
#include "plsql/debug_manager.h"
#include "plsql/debug_broadcast.h"
#include "plsql/debug_target.h"
#include "plsql/debugger_engine.h"
#include "plsql/debugger_pane.h"
#include "plsql/debugger_sql.h"

namespace {

// How long ending the debugging session waits for a run still going to
// take its cancel before its connection is cut.
constexpr int kEndRunMilliseconds = 4000;

bool g_stopped = false;
kxDebuggerPanel* g_pane = nullptr;
kxFrameHost* g_paneFrame = nullptr;

// The trigger editor reaches the engine through this.
class TriggerSeam : public kxTriggerDebugger {
public:
    std::vector<breakpoint_info> Breakpoints() const override
    {
        kxDebuger* d = Debuger();
        return d ? d->Breakpoints() : std::vector<breakpoint_info>();
    }
    void SetBreakpoint(int nameSpace, const wxString& name, const wxString& owner, int line) override
    {
        if (kxDebuger* d = Debuger())
            try {
                d->SetBreakpoint(nameSpace, name, owner, line);
            } catch (const kxConnection::exception& e) {
                wxLogError("%s", wxString(e));
            }
    }
    void ClearBreakpoint(const breakpoint_info& info) override
    {
        if (kxDebuger* d = Debuger())
            try {
                breakpoint_info copy = info;
                d->ClearBreakpoint(copy);
            } catch (const kxConnection::exception& e) {
                wxLogError("%s", wxString(e));
            }
    }
};

TriggerSeam g_triggerSeam;

kxDebuggerPanel* ShownPane()
{
    if (!g_pane || !g_paneFrame)
        return nullptr;
    wxAuiPaneInfo& info = g_paneFrame->GetAuiManager().GetPane("Debugger");
    return info.IsOk() && info.IsShown() ? g_pane : nullptr;
}

void DockPane(kxFrameHost* frame)
{
    if (g_pane)
        return;
    g_pane = new kxDebuggerPanel(frame->FrameWindow());
    g_paneFrame = frame;
    wxAuiPaneInfo info;
    info.Name("Debugger").Caption(wxGetTranslation("Debugger")).Bottom().BestSize(350, 200).Hide();
    wxString stored;
    if (frame->GetAppSettings() && frame->GetAppSettings()->Read("Debugger", &stored) && !stored.empty())
        frame->GetAuiManager().LoadPaneInfo(stored, info);
    info.Hide();
    frame->GetAuiManager().AddPane(g_pane, info);
    frame->DoUpdate();
}

bool HoldsDebugManager(wxWindow* window)
{
    if (!window)
        return false;
    if (wxDynamicCast(window, kxDebugPanel))
        return true;
    for (wxWindow* child : window->GetChildren())
        if (HoldsDebugManager(child))
            return true;
    return false;
}

}  // namespace

bool SettleDebugTargetWork(wxWindow* parent)
{
    kxDebugee* target = Debugee();
    kxConnection* session = target ? target->Session() : nullptr;
    if (!session || target->IsSQLExists() || !session->HoldsChanges())
        return true;
    const wxString name = session->GetDisplayName();
    wxMessageDialog ask(parent,
                        wxString::Format(wxGetTranslation("The debug run in %s left changes that are not "
                                                          "committed.\nCommit them before the debug session "
                                                          "ends?"),
                                         name),
                        wxGetTranslation("Uncommitted Changes"),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION | wxCENTRE);
    ask.SetYesNoCancelLabels(wxGetTranslation("&Commit"), wxGetTranslation("&Roll Back"),
                             wxGetTranslation("Cancel"));
    const int answer = ask.ShowModal();
    if (answer != wxID_YES && answer != wxID_NO)
        return false;
    // The target may have gone while the question was open.
    if (Debugee() != target || target->IsSQLExists())
        return true;
    try {
        database_wait::Run(parent, *session, [&] {
            if (answer == wxID_YES)
                session->commit();
            else
                session->rollback();
        });
    } catch (const kxConnection::exception& e) {
        // The debugging session stays, with its work, for the user to see to.
        const wxString what = answer == wxID_YES ? wxGetTranslation("The commit of %s failed:\n%s")
                                                 : wxGetTranslation("The rollback of %s failed:\n%s");
        const wxString message = wxString::Format(what, name, wxString(e));
        if (msgManager)
            msgManager->AppendMsg(Message::Error, message, name);
        wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR | wxCENTRE, parent);
        return false;
    }
    return true;
}

bool DebuggerStopped()
{
    return g_stopped && Debuger();
}

void SetDebuggerStopped(bool stopped)
{
    g_stopped = stopped;
}

kxDebuggerPanel* DebuggerPane()
{
    return g_pane;
}

void ForgetDebuggerPane(kxDebuggerPanel* pane)
{
    if (g_pane == pane) {
        g_pane = nullptr;
        g_paneFrame = nullptr;
    }
}

void DebugWindowState(bool show)
{
    if (!g_pane || !g_paneFrame)
        return;
    wxAuiPaneInfo& info = g_paneFrame->GetAuiManager().GetPane("Debugger");
    if (info.IsOk() && info.IsShown() != show) {
        info.Show(show);
        g_paneFrame->DoUpdate();
    }
}

bool StartDebugging(kxFrameHost* frame)
{
    if (Debuger() || !frame)
        return Debuger() != nullptr;
    kxConnection* current = frame->CurrentConnection();
    if (!current)
        return false;
    wxString id;
    auto* target = new kxDebugee(current, id, frame->FrameWindow());
    if (!target->IsReady()) {
        // A thread made but never run waits to be started: it is run into
        // its stop request, so that its end can be joined.
        target->SetAbort();
        target->Run();
        target->Delete();
        delete target;
        return false;
    }
    target->Run();
    DockPane(frame);
    kxDebuger* engine = nullptr;
    try {
        engine = new kxDebuger(current, id, g_pane);
    } catch (const kxConnection::exception& e) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error,
                                  wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), wxString(e)),
                                  current->GetDisplayName());
        target->SetAbort();
        target->Delete();
        delete target;
        return false;
    }
    SetDebuggerObjects(engine, target);
    g_stopped = false;
    g_pane->SetProbeVersion(engine->GetProbeVersion());
    return true;
}

void StopDebugging(kxFrameHost*, bool quiet, bool cancel)
{
    kxDebugee* target = Debugee();
    kxDebuger* engine = Debuger();
    if (!target)
        return;
    // From here on no report of the target goes to a window that may be
    // on its way out.
    if (quiet)
        target->ForgetNotify();
    if (quiet || cancel) {
        // A run still going is cancelled, as the user's cancel would, not
        // let go on without its debugger. Held at a stop, the target takes
        // the cancel when the detach lets it go on.
        if (target->IsSQLExists() && target->Session())
            target->Session()->cancelAll();
    }
    try {
        // A run still standing in the debugger is let go to its end first.
        if (!quiet && !cancel && engine && target->IsSQLExists())
            engine->RunToEnd(0);
        if (!quiet && engine && !target->IsSQLExists()) {
            target->SetSQL(SQLDebugOff);
            if (engine->Sync() >= 0)
                engine->RunToEnd(0);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError("%s", wxString(e));
    }
    std::vector<breakpoint_info> marks = engine ? engine->Breakpoints() : std::vector<breakpoint_info>();
    SetDebuggerObjects(nullptr, nullptr);
    g_stopped = false;
    // Detaching lets a target held in the debugger go on; one that would not
    // end must not hold the thread's join: its call is ended, within seconds
    // whatever the server does.
    delete engine;
    target->EndRun(kEndRunMilliseconds);
    target->SetAbort();
    target->Delete();
    delete target;
    if (quiet)
        return;
    for (breakpoint_info bp : marks) {
        bp.status = 0;
        kxBreakpointEvent event(kxEVT_BREAKPOINT, -1);
        event.SetBreakpointInfo(bp);
        BroadcastBreakpoint(event);
    }
    DebugWindowState(false);
}

void InstallDebuggerSeams()
{
    SetTriggerDebugger(&g_triggerSeam);
    SetDebugTargetSettler([](wxWindow* parent, wxWindow* within) {
        return !HoldsDebugManager(within) || SettleDebugTargetWork(parent);
    });
    SetShownPaneProvider(&ShownPane);
    SetDebuggerStateProvider([](FrameState& s) {
        kxDebuger* engine = Debuger();
        s.debuggerExists = engine != nullptr;
        s.debuggerStopped = DebuggerStopped();
        s.debuggerSessionName = engine ? engine->Session()->GetDisplayName() : wxString();
    });
}
