#pragma once
// The Debug Manager tab: an anonymous block (kept in pl_script.sql) run
// under the debugger, one source tab per stored unit the run stops in, and
// the tools that run, step and toggle breakpoints.
#include <wx/panel.h>

#include <memory>

#include "core/object_info.h"
#include "core/panel_base.h"
#include "db/statement_event.h"
#include "objects/debug_records.h"

class OutlineParseJob;
class TextCtrl;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxStatusBar;
class wxToolBar;
namespace Additions {
class Token;
}

// One stored unit's source, with the line offset of a trigger's header.
class kxSourcePanel : public wxPanel {
public:
    kxSourcePanel();
    kxSourcePanel(const COMMOM::kxObjectInfo& info, wxWindow* parent, int id);
    ~kxSourcePanel() override;

    TextCtrl* GetEditor() const { return m_editor; }
    const COMMOM::kxObjectInfo& GetInfo() const { return m_info; }
    int GetOffset() const { return m_offset; }
    bool IsParsed() const { return m_parsed; }
    // The parse has reported, done or failed.
    bool IsParseEnded() const { return m_parseEnded; }
    Additions::Token* GetRoot() const { return m_parsed ? m_root : nullptr; }

    void LoadSource();
    void GenerateParseTree();
    void InitBreakpoints();
    // Editor line (0-based) of a debugger line (1-based) of this unit.
    int EditorLine(int debuggerLine, int nameSpace) const;

private:
    void OnStatement(kxStatementEvent& event);

    TextCtrl* m_editor = nullptr;
    COMMOM::kxObjectInfo m_info;
    Additions::Token* m_root = nullptr;
    // The running or finished outline parse; it never outlives the tab.
    std::unique_ptr<OutlineParseJob> m_parse;
    bool m_parsed = false;
    bool m_parseEnded = false;
    int m_offset = 0;

    wxDECLARE_DYNAMIC_CLASS(kxSourcePanel);
    wxDECLARE_EVENT_TABLE();
};

class kxDebugPanel : public kxPanelBase {
public:
    enum {
        ID_RUN = 6000,
        ID_CONTINUE = 6001,
        ID_CURSOR = 6002,
        ID_STEP_OVER = 6003,
        ID_STEP_INTO = 6004,
        ID_STEP_OUT = 6005,
        ID_EXCEPTION = 6006,
        ID_BREAKPOINT = 6007,
    };

    kxDebugPanel() = default;
    kxDebugPanel(wxWindow* parent, int id);
    // Ends the debugging session with the tab.
    ~kxDebugPanel() override;

    void init() override;
    TextCtrl* GetEditor() override;
    kxSourcePanel* GetActiveSourcePanel() const;
    void UpdatePos() override;
    void ToggleBreakpoint();
    void ToggleBreakpoint(breakpoint_info& bp);
    int GetTabBeginLine(runtime_info& info) const;
    void EnableToolBar(bool idle);

    // The tool commands, callable from the frame's Debug menu as well.
    void Run();
    void Continue(int tool);

    TextCtrl* GetScriptEditor() const { return m_script; }
    wxAuiNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    bool IsRunning() const;

private:
    // The tools are off while a command waits for the target; at its end
    // they show the state the run is in.
    struct ToolsWhileWaiting {
        enum State { Idle, Stopped };
        ToolsWhileWaiting(kxDebugPanel* panel, bool idle);
        ~ToolsWhileWaiting();
        ToolsWhileWaiting(const ToolsWhileWaiting&) = delete;
        ToolsWhileWaiting& operator=(const ToolsWhileWaiting&) = delete;
        State after;

    private:
        kxDebugPanel* m_panel;
    };

    void SyncEditorWithSource(runtime_info& info);
    void EndOfRun(int result, runtime_info& info);
    void OnTool(wxCommandEvent& event);
    void OnBreakpointEvent(kxBreakpointEvent& event);
    void OnUpdateBreakpointTool(wxUpdateUIEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnSessionPageClose(wxAuiNotebookEvent& event);
    void RemoveAllRunMarks();

    wxAuiNotebook* m_notebook = nullptr;
    TextCtrl* m_script = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxStatusBar* m_status = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxDebugPanel);
    wxDECLARE_EVENT_TABLE();
};

// The script file, written with a sample block when missing.
wxString DebugScriptPath();
void EnsureDebugScript(const wxString& path);
