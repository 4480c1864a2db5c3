#include "plsql/debug_wait.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/eventfilter.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <vector>

#include "core/command_table.h"
#include "core/options.h"
#include "db/connection.h"
#include "plsql/debug_manager.h"

namespace {

bool HoldsDebugManager(wxWindow* window)
{
    if (!window)
        return false;
    if (wxDynamicCast(window, kxDebugPanel))
        return true;
    for (wxWindow* child : window->GetChildren())
        if (HoldsDebugManager(child))
            return true;
    return false;
}

// While a call waits, the user works on; only what would destroy the
// debugger (and the command waiting in it) is held back.
class WaitGuard : public wxEventFilter {
public:
    WaitGuard(std::function<void()> breaker, bool& closeAsked) : m_break(std::move(breaker)), m_closeAsked(closeAsked)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~WaitGuard() override
    {
        wxEvtHandler::RemoveFilter(this);
        for (const wxWeakRef<wxTopLevelWindow>& window : m_closed)
            if (window)
                window->CallAfter([w = window.get()] { w->Close(); });
    }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CLOSE_WINDOW) {
            auto& close = static_cast<wxCloseEvent&>(event);
            auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
            if (!window || !close.CanVeto() || !HoldsDebugManager(window))
                return Event_Skip;
            close.Veto();
            m_closed.emplace_back(window);
            m_closeAsked = true;
            // The window closes as soon as the call is back.
            if (m_break && !m_broken) {
                m_broken = true;
                m_break();
            }
            return Event_Processed;
        }
        if (event.IsCommandEvent() && type == wxEVT_MENU && event.GetId() == ID_DISCONNECT) {
            wxBell();
            return Event_Processed;
        }
        if (type == wxEVT_AUINOTEBOOK_PAGE_CLOSE) {
            auto& close = static_cast<wxAuiNotebookEvent&>(event);
            auto* book = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
            const int page = close.GetSelection();
            if (book && page >= 0 && static_cast<size_t>(page) < book->GetPageCount() &&
                HoldsDebugManager(book->GetPage(page))) {
                close.Veto();
                wxBell();
                return Event_Processed;
            }
        }
        return Event_Skip;
    }

private:
    std::function<void()> m_break;
    bool m_broken = false;
    bool& m_closeAsked;
    std::vector<wxWeakRef<wxTopLevelWindow>> m_closed;
};

}  // namespace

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
    std::unique_lock<std::mutex> lock(m_lock);
    if (!loop) {
        m_wake.wait(lock, [this] { return m_done; });
    } else if (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
        // Longer than a moment: the user goes on working meanwhile.
        lock.unlock();
        {
            WaitGuard guard(m_break, m_closeAsked);
            for (;;) {
                wxTheApp->Yield(true);
                std::unique_lock<std::mutex> again(m_lock);
                if (m_wake.wait_for(again, std::chrono::milliseconds(5), [this] { return m_done; }))
                    break;
            }
        }
        lock.lock();
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void DebugCallThread::Yield()
{
    if (!wxThread::IsMain() || !wxTheApp)
        return;
    // No call is in flight: a close is held back until the command ends.
    WaitGuard guard(nullptr, m_closeAsked);
    wxTheApp->Yield(true);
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
