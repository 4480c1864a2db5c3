#pragma once
// A property grid that may scroll while it holds hidden editors.
//
// The grid hides the editor of a row it leaves and deletes it only when the
// program is next idle. When it scrolls in between (the arrow keys moving
// the selection past the visible rows), the hidden ones step out of the grid
// while it scrolls (see HiddenChildrenAside).
#include <wx/propgrid/propgrid.h>

#include "core/hidden_children_aside.h"

class ScrollSafePropertyGrid : public wxPropertyGrid {
public:
    using wxPropertyGrid::wxPropertyGrid;

    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    HiddenChildrenAside m_aside;
};
