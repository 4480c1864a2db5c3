#pragma once
// Runs the calls that wait for the debugged target on one worker thread of
// their own, while the window goes on painting and handling timers and
// thread events. A wait longer than a moment disables the windows, so no
// command can start a second call meanwhile. One thread for all calls keeps
// the session's statements to one.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class DebugCallThread {
public:
    DebugCallThread();
    ~DebugCallThread();
    DebugCallThread(const DebugCallThread&) = delete;
    DebugCallThread& operator=(const DebugCallThread&) = delete;

    // Exceptions of `work` are raised again on the calling thread. Without a
    // running event loop (or off the GUI thread) the caller simply waits. A
    // call while another is in flight raises the session-busy error.
    void Run(const std::function<void()>& work);
    // Whether a call is in flight.
    bool Busy();

private:
    void Loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::function<void()> m_work;
    bool m_done = true;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

// The longest wait for the target, in seconds: the option "Debug.Timeout",
// 300 when it is not set.
int DebugTimeoutSeconds();
