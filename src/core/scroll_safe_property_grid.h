#pragma once
// A property grid that may scroll while it holds hidden editors.
//
// The grid hides the editor of a row it leaves and deletes it only when the
// program is next idle. When it scrolls in between (the arrow keys moving
// the selection past the visible rows), the toolkit moves all of its child
// widgets along, hidden ones too, and GTK refuses to place a hidden widget
// with a critical for each. The hidden ones step out of the grid while it
// scrolls.
#include <wx/propgrid/propgrid.h>

class ScrollSafePropertyGrid : public wxPropertyGrid {
public:
    using wxPropertyGrid::wxPropertyGrid;

    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    // A hidden sibling that holds them meanwhile.
    wxWindow* m_aside = nullptr;
};
