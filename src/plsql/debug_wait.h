#pragma once
// Runs the calls that wait for the debugged target on one worker thread of
// their own, while the window goes on answering the user: input, painting,
// timers. The wait runs inside the command that started it, so what would
// destroy the debugger under it waits instead: closing a top-level window,
// Session > Disconnect and closing a page that holds the Debug Manager are
// taken up again once the call is back (the call is broken first, so that
// is soon; a closed page ends the debug run). A second call meanwhile
// raises the session-busy error. One thread for all calls keeps the
// session's statements to one.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class DebugCallThread {
public:
    DebugCallThread();
    ~DebugCallThread();
    DebugCallThread(const DebugCallThread&) = delete;
    DebugCallThread& operator=(const DebugCallThread&) = delete;

    // Exceptions of `work` are raised again on the calling thread. Without a
    // running event loop (or off the GUI thread) the caller simply waits. A
    // call while another is in flight raises the session-busy error.
    //
    // `waitsForTarget`: the call waits for the debugged target to stop or
    // end. When the target's own call has ended meanwhile (its run failed or
    // is over) and the wait goes on for a moment more, the wait is broken:
    // nothing will answer it. GaveUp() then tells so.
    void Run(const std::function<void()>& work, bool waitsForTarget = false);
    // Whether the target's own call has ended (see Run).
    void SetTargetEnded(std::function<bool()> ended) { m_ended = std::move(ended); }
    // Whether the last call was broken because the target had ended.
    bool GaveUp() const { return m_gaveUp; }
    // Whether a call is in flight.
    bool Busy();
    // How a call in flight is broken (the session's break), for a window
    // closed meanwhile.
    void SetBreak(std::function<void()> breaker) { m_break = std::move(breaker); }
    // Lets the window handle its events between calls of one command, with
    // the same hold on what would destroy the debugger as during a call.
    void Yield();
    // Whether a window was closed while a call waited or the window was let
    // go on: the command stops at its next stop, and the window closes.
    bool CloseAsked() const { return m_closeAsked; }
    void ForgetCloseAsked() { m_closeAsked = false; }

private:
    void Loop();
    // Breaks a call that waits for a target whose own call has ended.
    void WatchTarget(bool waitsForTarget, std::chrono::steady_clock::time_point& endedSince);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::function<void()> m_work;
    bool m_done = true;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::function<void()> m_break;
    std::function<bool()> m_ended;
    bool m_gaveUp = false;
    bool m_closeAsked = false;
    std::thread m_thread;
};

// The longest wait for the target, in seconds: the option "Debug.Timeout",
// 300 when it is not set.
int DebugTimeoutSeconds();
