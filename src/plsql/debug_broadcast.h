#pragma once
// How a breakpoint change and the end of a run reach the windows of the
// current session: the Debug Manager, the stored-code and trigger editors
// and the debugger pane.
#include <functional>

#include "objects/debug_records.h"

class wxWindow;

// Processes the event at once on every page of the current session's
// notebook (pages handle EVT_KX_BREAKPOINT; trigger editors are told
// directly), then refreshes the shown debugger pane.
void BroadcastBreakpoint(kxBreakpointEvent& event);

// Removes the current-line marks from the editors of the named unit.
void RemoveRunMarks(const wxString& unitName);

// The debugger pane when it is shown, for the refresh after an event.
void SetShownPaneProvider(std::function<class kxDebuggerPanel*()> provider);
