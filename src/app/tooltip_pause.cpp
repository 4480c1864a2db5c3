/*
 * Takes the tooltips from the tool bar or window under the pointer and puts them back later.
 * Opening the first dialog or losing the activation takes them; closing the last dialog or the
 * timer's tick decides in Notify whether the pointer has left. m_window and m_tips hold what was
 * taken, and m_dialogs holds off the return while a dialog is up.
 */
#include "app/tooltip_pause.h"

#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/utils.h>
#include <wx/window.h>

ToolTipPause::~ToolTipPause()
{
    // The timer stops first, so no tick can come while the tips are put back.
    Stop();
    Restore();
}

void ToolTipPause::DialogOpened()
{
    // With a dialog inside a dialog the count goes 1, 2, 1, 0: tips are taken at the first step
    // and considered for return at the last.
    if (m_dialogs++ == 0)
        Take();
}

void ToolTipPause::Deactivated()
{
    Take();
    if (m_dialogs == 0 && m_window)
        Notify();
}

void ToolTipPause::Take()
{
    // One window at a time: a second take would find the texts already cleared.
    if (m_window)
        return;
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    if (!under)
        return;
    // Clearing a text makes the toolkit ask the widget again, which then has
    // no tip to show, so the shown one goes at once.
    if (auto* bar = wxDynamicCast(under, wxToolBar)) {
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool && !tool->GetShortHelp().empty())
                m_tips.emplace_back(tool->GetId(), tool->GetShortHelp());
        }
        for (const auto& [id, tip] : m_tips)
            bar->SetToolShortHelp(id, wxString());
    } else if (wxToolTip* tip = under->GetToolTip()) {
        // The text is saved first, because unsetting the tip deletes the tip object.
        m_tips.emplace_back(wxID_NONE, tip->GetTip());
        under->UnsetToolTip();
    }
    if (!m_tips.empty())
        m_window = under;
}

void ToolTipPause::DialogClosed()
{
    if (m_dialogs > 0 && --m_dialogs == 0 && m_window)
        Notify();
}

void ToolTipPause::Notify()
{
    if (m_dialogs > 0)
        return;
    // While the pointer still rests there, a repeating 200 ms timer asks again.
    if (m_window && wxFindWindowAtPoint(wxGetMousePosition()) == m_window.get()) {
        if (!IsRunning())
            Start(200);
        return;
    }
    Stop();
    Restore();
}

void ToolTipPause::Restore()
{
    // The weak reference is null once the window is destroyed; then the saved texts are just
    // dropped.
    if (wxWindow* window = m_window.get()) {
        if (auto* bar = wxDynamicCast(window, wxToolBar)) {
            // A tip the program changed meanwhile (the server output tool's
            // state) is the one to keep.
            for (const auto& [id, tip] : m_tips)
                if (const wxToolBarToolBase* tool = bar->FindById(id); tool && tool->GetShortHelp().empty())
                    bar->SetToolShortHelp(id, tip);
        } else if (!window->GetToolTip() && !m_tips.empty()) {
            window->SetToolTip(m_tips.front().second);
        }
    }
    m_window = nullptr;
    m_tips.clear();
}
