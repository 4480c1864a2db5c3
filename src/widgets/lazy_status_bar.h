#pragma once
// A status bar whose changed text is painted with the rest of its window.
// The toolkit's own status bar paints the whole window at once whenever a
// text changes (a tool's help under the pointer, a status line), and with it
// any notebook page or tab just made, before GTK has given it its place.
// A field of fixed width widens to show its whole text.
#include <wx/statusbr.h>

class LazyStatusBar : public wxStatusBar {
public:
    using wxStatusBar::wxStatusBar;

protected:
    void DoUpdateStatusText(int field) override;
};
