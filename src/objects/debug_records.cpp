/*
 * Registers the breakpoint event with wxWidgets and turns the debugger's numeric codes into text.
 * The event carries a whole breakpoint_info by value, so a receiver can change its copy without
 * touching the sender's. The lookups hold no state and end in a default branch, so an unlisted
 * code still yields a text.
 */
#include "objects/debug_records.h"

#include <wx/intl.h>

const wxEventType kxEVT_BREAKPOINT = wxNewEventType();

wxIMPLEMENT_DYNAMIC_CLASS(kxBreakpointEvent, wxNotifyEvent);

kxBreakpointEvent::kxBreakpointEvent(wxEventType type, int id) : wxNotifyEvent(type, id) {}

// Clone() comes through here when wxWidgets queues the event. The base class copies just its own
// part, so a field added to this class must be copied here too, or queued events lose it.
kxBreakpointEvent::kxBreakpointEvent(const kxBreakpointEvent& other)
    : wxNotifyEvent(other), m_info(other.m_info)
{
}

wxString ReasonToString(int reason)
{
    switch (reason) {
    case 0: return wxGetTranslation("none");
    case 2: return wxGetTranslation("Interpreter is starting.");
    case 3: return wxGetTranslation("Hit a breakpoint");
    case 6: return wxGetTranslation("Procedure entry");
    case 7: return wxGetTranslation("Procedure is about to return");
    case 8: return wxGetTranslation("Procedure is finished");
    case 9: return wxGetTranslation("Reached a new line");
    case 10: return wxGetTranslation("An interrupt occurred");
    case 11: return wxGetTranslation("An exception was raised");
    case 15: return wxGetTranslation("Interpreter is exiting (old form)");
    case 16: return wxGetTranslation("Start exception-handler");
    case 17: return wxGetTranslation("A timeout occurred");
    case 20: return wxGetTranslation("Instantiation block");
    case 21: return wxGetTranslation("Interpreter is aborting");
    case 25: return wxGetTranslation("Kernel is exiting");
    default: return wxGetTranslation("Unknown reason");
    }
}

// Code 0 gives an empty string, so a caller can test for emptiness. An unlisted code is shown with
// its number, as in "Not setup error code = 4".
wxString ErrorToString(int code)
{
    switch (code) {
    case 0: return wxString();
    case 2: return wxGetTranslation("<no compile with debug info>");
    case 3: return wxGetTranslation("<No found in current scope>");
    case 5:
    case 6: return wxGetTranslation("Constraint Violation");
    case 7: return wxGetTranslation("Bad Value");
    case 8: return wxGetTranslation("Unknown Error = 8");
    case 11: return wxGetTranslation("Not a scalar lvalue");
    case 17: return wxGetTranslation("Not supported in the current version of Oracle");
    case 27: return wxGetTranslation("Request was deferred");
    case 28: return wxGetTranslation("Exception inside probe");
    case 29: return wxGetTranslation("Generic pipe error");
    case 31: return wxGetTranslation("Timeout");
    case 32: return wxGetTranslation("NULL");
    default:
        return wxString::Format(wxGetTranslation("ErrorToString: Not setup error code = %d "), code);
    }
}

wxString BreakpointStatusToString(int status)
{
    switch (status) {
    case 0: return "Invalid";
    case 1: return "Ok";
    case 4: return "Disable";
    case 8: return "Remote";
    default: return "???";
    }
}
