#pragma once
// The plain records the PL/SQL debugger shares with every view of its
// breakpoints (they mirror DBMS_DEBUG's record types), the event that
// announces a breakpoint change, and the texts of DBMS_DEBUG's codes.
// They live below the object editors because the trigger editor shows
// breakpoints too.
#include <wx/event.h>
#include <wx/string.h>

struct breakpoint_info {
    wxString name;   // unit name, upper case as the catalog has it
    wxString owner;
    wxString dblink;  // always empty
    int line = 0;     // 1-based
    int libunittype = 0;
    // 0 none (cleared), 1 and 2 active, 4 disabled, 8 remote
    int status = 0;
    // The server's number; 0 while the server has none, -100 when cleared
    // before the server knew it (dropped at the next synchronisation).
    int number = 0;
    // 1 top-level unit or package spec, 2 package body, 3 trigger
    int name_space = 0;
    wxString condition;  // "variable op value"; empty: unconditional
};

struct program_info {
    int name_space = 0;
    wxString name;  // empty for an anonymous block
    wxString owner;
    wxString dblink;
    int line = 0;
    int libunittype = 0;
    wxString entry_point_name;
};

struct runtime_info {
    int line = 0;
    int terminated = 0;
    int breakpoint = 0;
    int stack_depth = 0;
    int interpreter_depth = 0;
    int reason = 0;
    program_info program;
};

struct watch_info {
    wxString name;
    wxString program;
    wxString owner;
    int scope = 0;  // 0 "Local", 1 "Body", 2 "Spec"
    wxString value;
    wxString data_type;  // "Unknown", "String", "Number", "Date", "Boolean"
};

// DBMS_DEBUG stop reasons, result codes and breakpoint statuses as texts.
wxString ReasonToString(int reason);
wxString ErrorToString(int code);
wxString BreakpointStatusToString(int status);

class kxBreakpointEvent : public wxNotifyEvent {
public:
    kxBreakpointEvent(wxEventType type = wxEVT_NULL, int id = 0);
    kxBreakpointEvent(const kxBreakpointEvent& other);

    wxEvent* Clone() const override { return new kxBreakpointEvent(*this); }

    breakpoint_info GetBreakpointInfo() const { return m_info; }
    void SetBreakpointInfo(const breakpoint_info& info) { m_info = info; }

private:
    breakpoint_info m_info;

    wxDECLARE_DYNAMIC_CLASS(kxBreakpointEvent);
};

extern const wxEventType kxEVT_BREAKPOINT;

typedef void (wxEvtHandler::*kxBreakpointEventFunction)(kxBreakpointEvent&);
#define kxBreakpointEventHandler(func) wxEVENT_HANDLER_CAST(kxBreakpointEventFunction, func)
#define EVT_KX_BREAKPOINT(id, fn)                                                            \
    wx__DECLARE_EVT1(kxEVT_BREAKPOINT, id, kxBreakpointEventHandler(fn))
