#pragma once
// What the trigger editor asks of the PL/SQL debugger. Until a debugger
// installs itself here, there are no breakpoints and a toggle does nothing.
#include <wx/string.h>

#include <vector>

#include "objects/debug_records.h"

class kxTriggerDebugger {
  public:
    virtual ~kxTriggerDebugger() = default;
    virtual std::vector<breakpoint_info> Breakpoints() const = 0;
    virtual void SetBreakpoint(int nameSpace, const wxString& name, const wxString& owner, int line) = 0;
    virtual void ClearBreakpoint(const breakpoint_info& info) = 0;
};

// The installed debugger seam, or null.
kxTriggerDebugger* TriggerDebugger();
void SetTriggerDebugger(kxTriggerDebugger* debugger);
