#pragma once
// Work that must not run inside a paint. The styled text control sends its
// update notification while it paints; writing a status bar from there makes
// the bar paint at once, inside the editor's paint, and GTK does not survive
// two windows drawing at the same time. Such work is asked for here and runs
// once the current event is over, once however often it was asked for.
#include <wx/event.h>

#include <functional>
#include <utility>

class DeferredCall {
public:
    // The owner is the window whose life bounds the action: a request still
    // waiting when the owner goes is dropped with the owner's queued events.
    DeferredCall(wxEvtHandler& owner, std::function<void()> action)
        : m_owner(owner), m_action(std::move(action))
    {
    }
    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;

    void Request()
    {
        if (m_pending)
            return;
        m_pending = true;
        m_owner.CallAfter([this] {
            m_pending = false;
            m_action();
        });
    }

    bool IsPending() const { return m_pending; }

private:
    wxEvtHandler& m_owner;
    std::function<void()> m_action;
    bool m_pending = false;
};
