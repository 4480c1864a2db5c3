#include "core/hidden_children_aside.h"

#include <utility>
#include <vector>

void HiddenChildrenAside::Scroll(wxWindow* window, int dx, int dy,
                                 const std::function<void()>& scroll)
{
    std::vector<std::pair<wxWindow*, wxPoint>> hidden;
    if (window->GetParent())
        for (wxWindow* child : window->GetChildren())
            if (child != m_aside && !child->IsShown() && !child->IsTopLevel())
                hidden.emplace_back(child, child->GetPosition());
    if (hidden.empty()) {
        scroll();
        return;
    }
    if (!m_aside) {
        m_aside = new wxWindow(window->GetParent(), wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        m_aside->Hide();
    }
    // Moved, not deleted: their owners delete them, and the key that made
    // the window scroll may still be on its way through one of them.
    for (const auto& child : hidden)
        child.first->Reparent(m_aside);
    scroll();
    for (const auto& child : hidden) {
        child.first->Reparent(window);
        child.first->Move(child.second + wxPoint(dx, dy));
    }
}
