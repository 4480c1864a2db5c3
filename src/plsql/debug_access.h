#pragma once
// The running debugger: its engine and its target thread. Both are null
// while debugging is off; the debug session (debug_session.h) sets them
// when it starts and clears them when it ends.
class kxDebuger;
class kxDebugee;

kxDebuger* Debuger();
kxDebugee* Debugee();

void SetDebuggerObjects(kxDebuger* engine, kxDebugee* target);
