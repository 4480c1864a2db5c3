#pragma once
// The target side of the debugger: a thread with its own session in which
// the block under debug runs. The execute call lasts the whole debugged run,
// so it waits here instead of in the window.
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>

class kxConnection;
class wxEvtHandler;

class kxDebugee : public wxThread {
public:
    // Opens the target session as a copy of `current` and prepares it for
    // debugging; on success `debug_id` holds the id to attach to and
    // IsReady() is true. Failures are posted to `notify` as kxStatementEvent.
    kxDebugee(kxConnection* current, wxString& debug_id, wxEvtHandler* notify);
    ~kxDebugee() override;

    bool IsReady() const { return ready; }

    // Hands a block to run; one handed while another runs runs next.
    void SetSQL(const wxString& block);
    void SetAbort();
    // Whether a block is waiting or running; answers at once.
    bool IsSQLExists();
    // Waits in short sleeps, at most `ms` milliseconds, for a block that has
    // ended in the debugger to come back from the server; true when idle.
    bool WaitIdle(int ms);
    // Ends a block still running: cancelled, and when that is not taken
    // within half of `ms` milliseconds, the session is cut under it. True
    // when the target is idle afterwards.
    bool EndRun(int ms);

    kxConnection* Session() const { return session; }
    // Reports of the thread go nowhere from now on (the receiver is going).
    void ForgetNotify() { notify = nullptr; }

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    void PostError(const wxString& format, const wxString& message, int position, int line, int column);

    bool ready = false;
    kxConnection* session = nullptr;
    wxString pending_sql;
    // A block was handed and not yet taken by the thread.
    bool handed = false;
    bool stop = false;
    std::atomic<wxEvtHandler*> notify{nullptr};
    wxMutex lock;
    wxCondition* wake = nullptr;
    // Set when a block is handed over, cleared when it has run.
    std::atomic<bool> busy{false};
};
