#include "core/scroll_safe_property_grid.h"

#include <utility>
#include <vector>

void ScrollSafePropertyGrid::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    std::vector<std::pair<wxWindow*, wxPoint>> hidden;
    if (GetParent())
        for (wxWindow* child : GetChildren())
            if (!child->IsShown() && !child->IsTopLevel())
                hidden.emplace_back(child, child->GetPosition());
    if (hidden.empty()) {
        wxPropertyGrid::ScrollWindow(dx, dy, rect);
        return;
    }
    if (!m_aside) {
        m_aside = new wxWindow(GetParent(), wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        m_aside->Hide();
    }
    // Moved, not deleted: the grid deletes them itself, and the key that
    // moved the selection may still be on its way through one of them.
    for (const auto& child : hidden)
        child.first->Reparent(m_aside);
    wxPropertyGrid::ScrollWindow(dx, dy, rect);
    for (const auto& child : hidden) {
        child.first->Reparent(this);
        child.first->Move(child.second + wxPoint(dx, dy));
    }
}
