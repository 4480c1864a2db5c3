#pragma once
// Scrolling a window that holds hidden child widgets.
//
// A window that keeps editors hidden among its children (a property grid
// until its next idle time, a data grid for as long as it lives) has them
// moved along by the toolkit when it scrolls, and GTK refuses to place a
// hidden widget with a critical for each. The hidden ones step out into a
// hidden sibling while the window scrolls and come back where the scroll
// would have put them.
#include <wx/window.h>

#include <functional>

class HiddenChildrenAside {
public:
    // Runs `scroll`, which scrolls `window` by (dx, dy).
    void Scroll(wxWindow* window, int dx, int dy, const std::function<void()>& scroll);

private:
    // Made on first need, as a sibling of the window.
    wxWindow* m_aside = nullptr;
};
