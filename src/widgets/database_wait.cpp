#include "widgets/database_wait.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "db/connection.h"
#include "db/query.h"
#include "widgets/window_fit.h"

namespace database_wait {

namespace {

int g_delay = 500;
wxWindow* g_shown = nullptr;

// How often a cancelled call is asked again to break.
const int kBreakRepeat = 250;

// How long the window thread simply waits for a call before it goes back
// to its events: most calls end well within it, and for them nothing of the
// windows runs in between, as before.
const int kQuickCall = 150;

struct State {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::exception_ptr error;
    std::mutex lock;
    std::condition_variable ended;
};

class WaitBox : public wxDialog {
public:
    WaitBox(wxWindow* parent, kxConnection& session, State& state)
        : wxDialog(parent, wxID_ANY, _("Waiting for the database"), wxDefaultPosition,
                   wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
          m_session(session),
          m_state(state)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        // The session's name stays out: a name made of a connect descriptor
        // has no place to break and would make the box as wide as the screen.
        m_text = new wxStaticText(this, wxID_ANY,
                                  _("The server has not answered yet: it may be waiting for a "
                                    "lock that another session holds."));
        m_text->Wrap(FromDIP(480));
        top->Add(m_text, 0, wxALL, 10);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(320, 12)));
        top->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
        m_cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
        top->Add(m_cancel, 0, wxALIGN_RIGHT | wxALL, 10);
        SetSizerAndFit(top);
        SetEscapeId(wxID_CANCEL);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // The box goes when the call has ended, never before.
            if (event.CanVeto())
                event.Veto();
            Cancel();
        });
    }

    // Shows the box modally until the call has ended: a modal box takes
    // input even over a modal dialog that started the call.
    void WaitModally()
    {
        wxTimer watch(this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); }, watch.GetId());
        watch.Start(50);
        if (!m_state.done)
            ShowModal();
        watch.Stop();
    }

    void Cancel()
    {
        if (m_state.cancelled.exchange(true))
            return;
        m_cancel->Disable();
        m_text->SetLabel(_("Cancelling..."));
        m_session.cancelAll();
    }

private:
    void Watch()
    {
        if (m_state.done) {
            if (IsModal())
                EndModal(wxID_OK);
            return;
        }
        // The toolkit may place a modal window where it likes as it shows.
        if (!m_placed && IsShown()) {
            m_placed = true;
            CentreOnParentWithin(this);
            g_shown = this;
        }
        m_gauge->Pulse();
        // A break that lands between two calls of a command ends none of
        // them: it is sent again until the command has ended.
        const wxLongLong now = wxGetLocalTimeMillis();
        if (m_state.cancelled && now - m_lastBreak >= kBreakRepeat) {
            m_lastBreak = now;
            m_session.cancelAll();
        }
    }

    kxConnection& m_session;
    State& m_state;
    wxLongLong m_lastBreak = 0;
    bool m_placed = false;
    wxStaticText* m_text = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;
};

// Holds back the user's input to every window but the box while a call
// runs.
class InputBlocker : public wxEventFilter {
public:
    explicit InputBlocker(wxWindow* box) : m_box(box) { wxEvtHandler::AddFilter(this); }
    ~InputBlocker() override { wxEvtHandler::RemoveFilter(this); }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (!IsInput(event.GetEventType()))
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window && wxGetTopLevelParent(window) == m_box)
            return Event_Skip;
        return Event_Ignore;
    }

private:
    static bool IsInput(wxEventType type)
    {
        static const wxEventType kinds[] = {
            wxEVT_KEY_DOWN,     wxEVT_KEY_UP,        wxEVT_CHAR,         wxEVT_CHAR_HOOK,
            wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,       wxEVT_LEFT_DCLICK,  wxEVT_RIGHT_DOWN,
            wxEVT_RIGHT_UP,     wxEVT_RIGHT_DCLICK,  wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
            wxEVT_MIDDLE_DCLICK, wxEVT_AUX1_DOWN,    wxEVT_AUX2_DOWN,    wxEVT_MOUSEWHEEL,
            wxEVT_MENU,         wxEVT_BUTTON,        wxEVT_CONTEXT_MENU, wxEVT_CLOSE_WINDOW,
        };
        for (const wxEventType kind : kinds)
            if (type == kind)
                return true;
        return false;
    }

    wxWindow* m_box;
};

}  // namespace

int Delay()
{
    return g_delay;
}

void SetDelay(int milliseconds)
{
    g_delay = milliseconds < 0 ? 0 : milliseconds;
}

wxWindow* ShownBox()
{
    return g_shown;
}

void Run(wxWindow* parent, kxConnection& session, const std::function<void()>& work)
{
    if (!wxTheApp || !wxTheApp->IsGUI() || !wxThread::IsMain()) {
        work();
        return;
    }
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!owner || !owner->IsShown())
        owner = wxTheApp->GetTopWindow();

    State state;
    std::thread worker([&state, &work] {
        try {
            work();
        } catch (...) {
            state.error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(state.lock);
            state.done = true;
        }
        state.ended.notify_all();
        wxWakeUpIdle();
    });

    const wxLongLong start = wxGetLocalTimeMillis();
    wxBeginBusyCursor();
    bool busyCursor = true;
    {
        std::unique_lock<std::mutex> hold(state.lock);
        state.ended.wait_for(hold, std::chrono::milliseconds(kQuickCall),
                             [&state] { return state.done.load(); });
    }
    const wxWeakRef<wxWindow> focus(state.done ? nullptr : wxWindow::FindFocus());
    if (!state.done) {
        auto* box = new WaitBox(owner, session, state);
        {
            // Until the box shows, the windows keep their state (disabling
            // them would take the focus from an editor, which then stores
            // what it holds); only the user's input is held back.
            InputBlocker blocker(box);
            wxGUIEventLoop loop;
            wxEventLoopActivator activate(&loop);
            while (!state.done && wxGetLocalTimeMillis() - start < g_delay)
                loop.DispatchTimeout(50);
        }
        if (!state.done) {
            wxEndBusyCursor();
            busyCursor = false;
            CentreOnParentWithin(box);
            box->WaitModally();
            g_shown = nullptr;
        }
        box->Destroy();
    }
    if (busyCursor)
        wxEndBusyCursor();
    worker.join();
    if (focus)
        focus->SetFocus();
    if (state.error)
        std::rethrow_exception(state.error);
}

void Execute(wxWindow* parent, kxConnection& session, const wxString& sql)
{
    // A query of its own rather than the session's statement for the calling
    // thread: each worker is a new thread, and would leave one behind.
    Run(parent, session, [&session, &sql] { kxQuery run(&session, sql); });
}

}  // namespace database_wait
