/*
 * Declares a view that keeps no breakpoints or watches of its own: the lists are copies of the
 * engine's, and the pane itself remembers only the last stop and a template for new watches.
 * SetStatusMessage supplies both, and the refreshes without an argument repeat the work for that
 * stop.
 */
#pragma once
// The docked "Debugger" pane: the call stack, the watches and the
// breakpoints of the stopped unit, and the probe version, unit and reason.
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "objects/debug_records.h"

class wxNotebook;
class wxSplitterWindow;

class kxDebuggerPanel : public wxPanel {
public:
    explicit kxDebuggerPanel(wxWindow* parent);
    ~kxDebuggerPanel() override;

    void SetProbeVersion(const wxString& version);
    void SetStatusMessage(runtime_info& info);
    void AddStack(const wxString& line);
    void ClearStack();
    void RefreshBreakpoint(runtime_info& where);
    // For callers that changed a breakpoint and don't know the stop. Before the first stop it
    // matches against an empty record.
    void RefreshBreakpoint() { RefreshBreakpoint(last_stop); }
    void RefreshUserWatch(runtime_info& where);
    void RefreshUserWatch();

    // For the dialogs and tests.
    wxTreeCtrl* GetStackTree() const { return m_stack; }
    wxListCtrl* GetWatchList() const { return m_watches; }
    wxListCtrl* GetBreakpointList() const { return m_breakpoints; }
    wxStatusBar* GetStatusBar() const { return m_status; }
    const runtime_info& LastStop() const { return last_stop; }

    // Here `at` is in this pane's client coordinates, and list_id is the window id of one of the
    // two lists.
    void ShowContextMenu(int list_id, const wxPoint& at);

private:
    // Window ids of the controls and command ids of the menus share this one range, so each value
    // must stay unique.
    enum {
        ID_STACK = 6000,
        ID_WATCHES = 6001,
        ID_WATCH_ADD = 6002,
        ID_WATCH_DELETE = 6004,
        ID_WATCH_LIST_ALL = 6005,
        ID_BREAKPOINTS = 6006,
        ID_BREAKPOINT_ADD = 6007,
        ID_BREAKPOINT_EDIT = 6009,
        ID_BREAKPOINT_ENABLE = 6010,
        ID_BREAKPOINT_DELETE = 6011,
        ID_BREAKPOINT_LIST_ALL = 6012,
    };

    void Init();
    void OnContextMenu(wxContextMenuEvent& event);
    void WatchAdd(wxCommandEvent&);
    void WatchDelete(wxCommandEvent&);
    void ListAllWatch(wxCommandEvent&);
    void BreakpointAdd(wxCommandEvent&);
    void BreakpointEdit(wxCommandEvent&);
    void BreakpointEnable(wxCommandEvent&);
    void BreakpointDelete(wxCommandEvent&);
    void ListAllBreakpoint(wxCommandEvent&);
    wxString WatchValue(const wxString& name, runtime_info& where);

    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_stackPanel = nullptr;
    wxTreeCtrl* m_stack = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxListCtrl* m_watches = nullptr;
    wxListCtrl* m_breakpoints = nullptr;
    wxStatusBar* m_status = nullptr;
    // Unit and owner given to the dialog for a new watch; rebuilt at each stop.
    watch_info watch_template;
    runtime_info last_stop;
    bool m_stopShown = false;  // last_stop holds a stop (of a unit or a block)

    wxDECLARE_EVENT_TABLE();
};
