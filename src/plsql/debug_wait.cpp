#include "plsql/debug_wait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <memory>

#include "core/options.h"
#include "db/connection.h"

DebugCallThread::DebugCallThread() : m_thread([this] { Loop(); }) {}

DebugCallThread::~DebugCallThread()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DebugCallThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_work; });
        if (m_stop)
            return;
        std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_failure = failure;
        m_done = true;
        m_wake.notify_all();
        if (wxTheApp)
            wxWakeUpIdle();
    }
}

void DebugCallThread::Run(const std::function<void()>& work)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A command reached through the event loop of a wait in progress
        // finds the session busy, as any other would.
        if (!m_done)
            throw BusyException(wxEmptyString);
        m_work = work;
        m_done = false;
        m_failure = nullptr;
    }
    m_wake.notify_all();
    const bool loop = wxThread::IsMain() && wxTheApp;
    // Input waits while the windows are disabled: no command can start a
    // second call on the session meanwhile; painting and timers go on.
    std::unique_ptr<wxWindowDisabler> disabler;
    std::unique_lock<std::mutex> lock(m_lock);
    if (loop && !m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; }))
        disabler = std::make_unique<wxWindowDisabler>();
    while (!m_done) {
        if (loop) {
            lock.unlock();
            wxTheApp->Yield(true);
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_done; });
        } else {
            m_wake.wait(lock, [this] { return m_done; });
        }
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
}

bool DebugCallThread::Busy()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_done;
}

int DebugTimeoutSeconds()
{
    const long v = Options::GetIntOption("Debug.Timeout");
    return v > 0 ? static_cast<int>(v) : 300;
}
