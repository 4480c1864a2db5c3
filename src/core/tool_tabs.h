#pragma once
// Tool tabs and frame commands that live in libraries above the frame (the
// PL/SQL workbench, the tuning and DBA tools) plug in here, by the frame
// command that opens them; the frame knows none of their classes.
#include <wx/string.h>

#include <functional>

class kxPanelBase;
class wxWindow;

using ToolTabMaker = std::function<kxPanelBase*(wxWindow* notebook)>;

void RegisterToolTab(int commandId, ToolTabMaker maker);
// The new tab as a child of the notebook, or null when none is registered.
kxPanelBase* MakeToolTab(int commandId, wxWindow* notebook);
bool HasToolTab(int commandId);

// A command that is not a tab (a dialog, a debugger step, a launcher): the
// handler gets the main frame as the parent of whatever it opens.
using FrameCommand = std::function<void(wxWindow* frame)>;

void RegisterFrameCommand(int commandId, FrameCommand handler);
// False when no handler is registered (the command then does nothing).
bool RunFrameCommand(int commandId, wxWindow* frame);
bool HasFrameCommand(int commandId);

// The debugger's part of the frame's state (debuggerExists, debuggerStopped,
// debuggerSessionName), filled by the library that runs the debugger.
struct FrameState;
using DebuggerStateProvider = std::function<void(FrameState& state)>;
void SetDebuggerStateProvider(DebuggerStateProvider provider);
// Leaves the state as it is while no provider is installed.
void FillDebuggerState(FrameState& state);

// Before a session page (or the main window) goes with the debugger in it:
// work a debug run left uncommitted in the debugger's own session is asked
// about. `within`: the window going; false when the user kept it.
using DebugTargetSettler = std::function<bool(wxWindow* parent, wxWindow* within)>;
void SetDebugTargetSettler(DebugTargetSettler settler);
// True while no settler is installed.
bool SettleDebugTarget(wxWindow* parent, wxWindow* within);

// The run window of a stored program, opened by the schema tree's Execute
// and by the stored-code editor; false when no run window is registered.
namespace COMMOM {
struct kxObjectInfo;
}
using ProgramRunner = std::function<void(const COMMOM::kxObjectInfo& object)>;
void RegisterProgramRunner(ProgramRunner runner);
bool RunStoredProgram(const COMMOM::kxObjectInfo& object);

// The Describe pane of the current session, for the schema tree's Describe;
// false when none is registered.
using ObjectDescriber = std::function<void(const wxString& owner, const wxString& name)>;
void RegisterObjectDescriber(ObjectDescriber describer);
bool DescribeSchemaObject(const wxString& owner, const wxString& name);
