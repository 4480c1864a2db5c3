#pragma once
// The debugging side of the PL/SQL debugger: a session of its own attached
// through DBMS_DEBUG to the target session, which runs the block under debug
// on the target thread. It owns the breakpoint and watch lists; every change
// of a breakpoint is announced with kxBreakpointEvent.
#include <wx/string.h>

#include <memory>
#include <vector>

#include "objects/debug_records.h"

class DebugCallThread;
class DebugCalls;
class kxConnection;
class kxDebuggerPanel;
namespace Additions {
class Token;
}

// DBMS_DEBUG's break flags, as CONTINUE takes them.
enum DebugBreakFlags {
    kBreakNone = 0,
    kBreakException = 2,
    kBreakAnyCall = 12,
    kBreakNextLine = 32,
    kBreakAnyReturn = 512,
    kBreakRunStart = 14,
};

class kxDebuger {
public:
    // Opens the debugging session as a copy of `current` and attaches it to
    // the target; raises kxConnection::exception. The pane it shows stops in
    // is the docked one (DebuggerPane()), which may go before the engine.
    kxDebuger(kxConnection* current, const wxString& target_id, kxDebuggerPanel* pane);
    virtual ~kxDebuger();
    kxDebuger(const kxDebuger&) = delete;
    kxDebuger& operator=(const kxDebuger&) = delete;

    bool IsTargetRunning();
    // A call waits for the target: the session takes no other until it is back.
    bool Busy();
    // Between the calls of one command (the passes over false conditions):
    // the window handles its events; a close asked meanwhile ends the
    // command at its next stop.
    void LetWindowAnswer();
    bool CloseAsked() const;
    void ForgetCloseAsked();
    wxString GetProbeVersion();

    int Sync();
    int ContinueExecution(int flags, runtime_info& info);
    int ContinueToCursor(int flags, runtime_info& info, program_info& target);
    void ShowRuntimeResult(int result, runtime_info& info, int trigger_offset);
    void ShowBackTrace(int trigger_offset);
    void PollServerOutput();
    void RemovePreviousRunMarks();

    int SetBreakpoint(int name_space, const wxString& name, const wxString& owner, int line);
    int DisableBreakpoint(int number);
    int EnableBreakpoint(int number);
    void ClearBreakpoint(breakpoint_info& bp);
    void SyncBreakpoint();
    // Clears, for each number, the first breakpoint that has it; a failure
    // is shown and the others go on.
    void ClearBreakpointNumbers(const std::vector<int>& numbers);

    int GetValue(const wxString& name, wxString& value);
    wxString GetValueGlobal(const wxString& name, runtime_info& where);
    int SetValue(const wxString& assignment);
    bool IsHitBreakpointCondition(const wxString& condition);
    wxString GetCellTips(const wxString& word);

    void ShowBreakpoints();
    void ShowWatches();

    const std::vector<breakpoint_info>& Breakpoints() const { return breakpoints; }
    // The condition of a breakpoint is the only thing its owner may change
    // outside the server calls (the breakpoint dialog sets it).
    void SetCondition(size_t index, const wxString& condition);
    // The entry the breakpoint dialogs edit in place (line, status,
    // condition); null for an index out of range.
    breakpoint_info* EditableBreakpoint(size_t index);
    // Lets a finished run's target run to its end, bounded.
    void RunToEnd(int flags);

    std::vector<watch_info> watches;

    kxConnection* Session() const { return session; }
    void SetParseTree(Additions::Token* root) { parse_tree = root; }
    const runtime_info& LastStop() const { return last_stop; }

private:
    void Announce(const breakpoint_info& bp);
    int SetBreakpointState(int number, bool enable);
    // A server breakpoint that is in no list and announced to no one (Run to
    // Cursor's); gives SET_BREAKPOINT's result.
    int SetHiddenBreakpoint(const program_info& where, int& number);
    int DeleteOnServer(int number);
    int LocalValue(const wxString& name, wxString& value);

    std::vector<breakpoint_info> breakpoints;
    kxConnection* session;
    wxString target_id;
    Additions::Token* parse_tree = nullptr;
    runtime_info last_stop;
    // The calls that wait for the target run here, off the GUI thread.
    std::unique_ptr<DebugCallThread> m_calls;
    // The calls made at every stop, kept parsed on the session.
    std::unique_ptr<DebugCalls> m_kept;
    int m_timeout = 300;
};
