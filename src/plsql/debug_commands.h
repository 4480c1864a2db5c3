#pragma once
// The Debug menu's commands, the debugger's seams in the frame, the editor
// and the trigger editor; called once at start-up.
#include <functional>

#include <wx/string.h>

class wxWindow;

void RegisterDebuggerCommands();

// Opens or selects the Debug Manager of the current session (refused while
// one is open on another session) and presets its script when not empty.
void OpenDebugManager(wxWindow* frame, const wxString& script);

// Editors of stored units with a toggle of their own register it here: it
// answers true when the page was theirs.
using PageBreakpointToggle = std::function<bool(wxWindow* page)>;
void AddPageBreakpointToggle(PageBreakpointToggle toggle);
