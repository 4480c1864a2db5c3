#pragma once
// Switching debugging on and off for the current session: the target
// thread, the engine and the docked "Debugger" pane.
class kxFrameHost;
class kxDebuggerPanel;
class wxWindow;

// Starts the target thread on the current connection, docks the pane and
// attaches the engine. False when debugging could not start (the reason is
// in the Output pane). Nothing happens while an engine exists.
bool StartDebugging(kxFrameHost* frame);

// Lets a running target run to its end (bounded), detaches the engine, stops
// the thread and removes the breakpoint marks. `quiet` when the windows are
// going (a tab or the main window in its destructor): then no event is
// handled meanwhile and no window is touched; a run still going is
// cancelled instead of continued. `cancel`: the run still going is
// cancelled too (the user closed the Debug Manager during a command).
void StopDebugging(kxFrameHost* frame, bool quiet = false, bool cancel = false);

// Ending the debugging session closes the target session, and with it
// what a finished run left in the target's transaction: when there is such
// work, the user is asked to commit or roll it back. False when the user
// cancelled or the end failed (the debugging session then stays). A run
// still going is not asked about: it is cancelled, as before.
bool SettleDebugTargetWork(wxWindow* parent);

// Whether the debugged target stands at a stop in a stored unit (the
// stepping commands apply); the Debug Manager keeps it.
bool DebuggerStopped();
void SetDebuggerStopped(bool stopped);

// The docked pane, or null before debugging was first switched on.
kxDebuggerPanel* DebuggerPane();
// The pane tells when it goes (with the main window).
void ForgetDebuggerPane(kxDebuggerPanel* pane);
// Shows or hides the pane.
void DebugWindowState(bool show);

// Installs the frame's state provider and the trigger editor's seam.
void InstallDebuggerSeams();
