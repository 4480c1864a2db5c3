#include "plsql/debug_wait.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <vector>

#include "core/command_table.h"
#include "core/options.h"
#include "db/connection.h"
#include "plsql/debug_access.h"
#include "plsql/debug_manager.h"
#include "plsql/debug_session.h"
#include "plsql/debugger_engine.h"

namespace {

// How long a wait for the target goes on after the target's own call has
// ended, before it is broken.
constexpr int kTargetEndedGraceMs = 1000;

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
        for (const ClosingPage& closing : m_pages)
            if (closing.book && closing.page)
                ClosePageWhenIdle(closing.book, closing.page);
        if (m_disconnect)
            m_disconnect->CallAfter([w = m_disconnect.get()] {
                wxCommandEvent again(wxEVT_MENU, ID_DISCONNECT);
                again.SetEventObject(w);
                w->GetEventHandler()->ProcessEvent(again);
            });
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
            BreakCall();
            return Event_Processed;
        }
        if (event.IsCommandEvent() && type == wxEVT_MENU && event.GetId() == ID_DISCONNECT) {
            // The session goes with the debugger in it: the call is broken
            // and the disconnect done once it is back.
            if (!m_disconnect)
                m_disconnect = FrameOf(event);
            if (!m_disconnect) {
                wxBell();
                return Event_Processed;
            }
            m_closeAsked = true;
            BreakCall();
            return Event_Processed;
        }
        if (type == wxEVT_AUINOTEBOOK_PAGE_CLOSE) {
            auto& close = static_cast<wxAuiNotebookEvent&>(event);
            auto* book = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
            const int page = close.GetSelection();
            if (book && page >= 0 && static_cast<size_t>(page) < book->GetPageCount() &&
                HoldsDebugManager(book->GetPage(page))) {
                // The page closes, ending the debug run, once the call is back.
                close.Veto();
                m_pages.push_back({book, book->GetPage(page)});
                m_closeAsked = true;
                BreakCall();
                return Event_Processed;
            }
        }
        return Event_Skip;
    }

private:
    void BreakCall()
    {
        if (m_break && !m_broken) {
            m_broken = true;
            m_break();
        }
    }
    // The top-level window a command event was sent in.
    static wxTopLevelWindow* FrameOf(wxEvent& event)
    {
        wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window)
            if (auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu))
                window = menu->GetWindow();
        if (!window && wxTheApp)
            window = wxTheApp->GetTopWindow();
        return window ? wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow) : nullptr;
    }

    // Closes a page holding the Debug Manager as its close box would, the
    // debug run cancelled first, once no command waits for the target.
    static void ClosePageWhenIdle(wxWeakRef<wxAuiNotebook> book, wxWeakRef<wxWindow> page)
    {
        book->CallAfter([book, page] {
            if (!book || !page || book->GetPageIndex(page) == wxNOT_FOUND)
                return;
            if (Debuger() && Debuger()->Busy()) {
                ClosePageWhenIdle(book, page);
                return;
            }
            if (Debuger())
                StopDebugging(nullptr, false, true);
            const int index = book->GetPageIndex(page);
            wxAuiNotebookEvent again(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
            again.SetSelection(index);
            again.SetEventObject(book.get());
            book->GetEventHandler()->ProcessEvent(again);
            if (again.IsAllowed() && book && book->GetPageIndex(page) == index)
                book->DeletePage(index);
        });
    }

    struct ClosingPage {
        wxWeakRef<wxAuiNotebook> book;
        wxWeakRef<wxWindow> page;
    };

    std::function<void()> m_break;
    bool m_broken = false;
    wxWeakRef<wxTopLevelWindow> m_disconnect;
    std::vector<ClosingPage> m_pages;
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

void DebugCallThread::WatchTarget(bool waitsForTarget, std::chrono::steady_clock::time_point& endedSince)
{
    if (!waitsForTarget || !m_ended || m_gaveUp)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!m_ended()) {
        endedSince = {};
        return;
    }
    // The server sees a run's own end within moments: only a wait that
    // outlasts that has nothing left to answer it.
    if (endedSince == std::chrono::steady_clock::time_point())
        endedSince = now;
    else if (now - endedSince >= std::chrono::milliseconds(kTargetEndedGraceMs)) {
        m_gaveUp = true;
        if (m_break)
            m_break();
    }
}

void DebugCallThread::Run(const std::function<void()>& work, bool waitsForTarget)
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
    m_gaveUp = false;
    m_wake.notify_all();
    std::chrono::steady_clock::time_point endedSince;
    const bool loop = wxThread::IsMain() && wxTheApp;
    std::unique_lock<std::mutex> lock(m_lock);
    if (!loop) {
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
            lock.unlock();
            WatchTarget(waitsForTarget, endedSince);
            lock.lock();
        }
    } else if (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
        // Longer than a moment: the user goes on working meanwhile.
        lock.unlock();
        {
            WaitGuard guard(m_break, m_closeAsked);
            for (;;) {
                wxTheApp->Yield(true);
                WatchTarget(waitsForTarget, endedSince);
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
