#include "plsql/workbench_wiring.h"

#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "core/tool_tabs.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "plsql/debug_access.h"
#include "plsql/debug_commands.h"
#include "plsql/debug_session.h"
#include "plsql/debugger_engine.h"
#include "plsql/plsql_editor.h"
#include "plsql/profiler_browser.h"
#include "plsql/run_window.h"

namespace {

// The breakpoint toggle of a stored-code editor page, on the caret line of
// the page the user looks at (a package's spec or body).
bool ToggleEditorBreakpoint(wxWindow* page)
{
    auto* editor = wxDynamicCast(page, kxPLSQLeditor);
    if (!editor)
        return false;
    kxDebuger* engine = Debuger();
    const COMMOM::kxObjectInfo unit = editor->GetObjectInfo();
    TextCtrl* text = editor->GetEditor();
    if (!engine || !text)
        return true;
    const int line = text->GetCurrentLine();
    // A package's or type's declaration page (its header) is the unit's first
    // name space, its body page the second; a procedure or function has one.
    const bool topLevel = unit.type == COMMOM::OT_PROCEDURE || unit.type == COMMOM::OT_FUNCTION;
    const int nameSpace = topLevel || editor->GetSource()->GetSelection() != 1 ? 1 : 2;
    try {
        if (text->HasBreakpoint(line) || text->HasBreakpointDisable(line)) {
            breakpoint_info bp;
            bp.name = unit.name;
            bp.owner = unit.owner;
            bp.line = line + 1;
            engine->ClearBreakpoint(bp);
        } else {
            engine->SetBreakpoint(nameSpace, unit.name, unit.owner, line + 1);
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return true;
}

void OpenProfilerRun(int runId)
{
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* tab = frame ? frame->currentTab() : nullptr;
    if (!tab)
        return;
    if (auto* profiler = dynamic_cast<kxProfiler*>(MakeToolTab(6096, tab))) {
        tab->AddNewEditor(profiler);
        profiler->InitRunId(runId);
    }
}

}  // namespace

void WireWorkbench()
{
    SetRunWindowOpener([](const COMMOM::kxObjectInfo& unit) { OpenRunWindow(unit); });
    SetDebugRunStarter([](const wxString& block) {
        kxFrameHost* frame = ObjectsFrame();
        if (frame && StartDebugging(frame))
            OpenDebugManager(frame->FrameWindow(), block);
    });
    SetDebuggerActiveQuery([] { return Debuger() != nullptr; });
    SetRunProfilerHooks({[] { return kxProfiler::CheckSetupProfiler(); }, OpenProfilerRun});
    AddPageBreakpointToggle(ToggleEditorBreakpoint);
}
