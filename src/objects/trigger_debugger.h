#pragma once
// What the trigger editor asks of the PL/SQL debugger. Until a debugger
// installs itself here, there are no breakpoints and a toggle does nothing.
#include <wx/string.h>

#include <vector>

struct breakpoint_info {
    wxString name;
    wxString owner;
    int line = 0;    // 1-based within the body
    int status = 0;  // 0 removed, 1 and 2 set, 4 disabled
    int nameSpace = 3;
};

class kxTriggerDebugger {
  public:
    virtual ~kxTriggerDebugger() = default;
    virtual std::vector<breakpoint_info> Breakpoints() const = 0;
    virtual void SetBreakpoint(int nameSpace, const wxString& name, const wxString& owner, int line) = 0;
    virtual void ClearBreakpoint(const breakpoint_info& info) = 0;
};

// The running debugger, or null.
kxTriggerDebugger* Debuger();
void SetDebuger(kxTriggerDebugger* debugger);
