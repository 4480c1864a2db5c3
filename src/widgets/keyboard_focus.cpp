#include "widgets/keyboard_focus.h"

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>

namespace {

// Waits for the next activation of one top-level window, then focuses the
// target once the toolkit has done its own focusing; deletes itself.
class FocusOnActivation : public wxEvtHandler {
public:
    FocusOnActivation(wxTopLevelWindow* top, wxWindow* target)
        : m_top(top), m_target(target), m_until(std::chrono::steady_clock::now() + std::chrono::seconds(5))
    {
        top->Bind(wxEVT_ACTIVATE, &FocusOnActivation::OnActivate, this);
        top->Bind(wxEVT_DESTROY, &FocusOnActivation::OnDestroy, this);
    }

private:
    void OnActivate(wxActivateEvent& event)
    {
        event.Skip();
        if (!event.GetActive())
            return;
        if (std::chrono::steady_clock::now() < m_until && m_target) {
            wxWeakRef<wxWindow> target = m_target;
            m_top->CallAfter([target] {
                if (target && target->IsShownOnScreen())
                    target->SetFocus();
            });
        }
        Finish();
    }
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() == m_top.get())
            Finish();
    }
    void Finish()
    {
        if (m_top) {
            m_top->Unbind(wxEVT_ACTIVATE, &FocusOnActivation::OnActivate, this);
            m_top->Unbind(wxEVT_DESTROY, &FocusOnActivation::OnDestroy, this);
        }
        // Called from one of its own handlers: deleted once that returns.
        wxTheApp ? wxTheApp->ScheduleForDestruction(this) : delete this;
    }

    wxWeakRef<wxTopLevelWindow> m_top;
    wxWeakRef<wxWindow> m_target;
    std::chrono::steady_clock::time_point m_until;
};

}  // namespace

void GiveKeyboard(wxWindow* target)
{
    if (!target)
        return;
    target->SetFocus();
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(target));
    if (!top || top->IsActive())
        return;
    // A container passes the focus on to one of its controls, and later
    // refuses to move it while it believes that control has it: the control
    // itself is focused again.
    wxWindow* focused = wxWindow::FindFocus();
    for (wxWindow* w = focused; w; w = w->GetParent()) {
        if (w == target) {
            new FocusOnActivation(top, focused);
            return;
        }
        if (w->IsTopLevel())
            break;
    }
    new FocusOnActivation(top, target);
}

wxWindow* FirstKeyboardControl(wxWindow* within)
{
    if (!within || !within->IsShown() || !within->IsEnabled() || within->IsTopLevel())
        return nullptr;
    // A part first: a grid takes the keys in its cells, not in the window
    // around them.
    for (wxWindow* child : within->GetChildren())
        if (wxWindow* found = FirstKeyboardControl(child))
            return found;
    return within->AcceptsFocus() && !dynamic_cast<wxPanel*>(within) ? within : nullptr;
}
