#pragma once
// The tab strip of a session notebook: which tab it draws first, and the tab
// look that tells it truly when its tabs no longer fit.
#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>

#include <vector>

// How a strip places its tabs, in pixels.
struct TabStripLayout {
    int width = 0;         // the whole strip
    int indent = 0;        // before the first tab while the arrows are hidden
    int leftArrow = 0;     // before the first tab while the arrows are shown
    int rightArrow = 0;    // at the right, beside the fixed buttons, while shown
    int fixedButtons = 0;  // always at the right: the window list (and close)
    std::vector<int> tabs; // each tab's width, first to last
};

// Every tab is drawn whole with no scrolling.
bool AllTabsFit(const TabStripLayout& strip);
// The first tab to draw so that tab `shown` is whole (or, on a strip too
// narrow for it, at least first), moved as little as possible from `offset`.
size_t OffsetShowing(const TabStripLayout& strip, size_t offset, size_t shown);

// The toolkit decides whether a strip needs its scroll arrows by comparing
// the tabs' width with the whole strip, forgetting the indent and the buttons
// at its right: tabs that only just fit had the last one drawn under the
// window-list button, with no arrow to scroll it out. For that decision this
// look measures the last tab with the room it lacks; it draws it as it is.
class kxTabStripArt : public wxAuiGenericTabArt {
public:
    wxAuiTabArt* Clone() override;

    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                      const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                      int* xExtent) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect,
                 int* xExtent) override;

    // The strip as this look draws it now.
    TabStripLayout Layout(wxAuiTabCtrl& strip);

private:
    int TabWidth(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page);
    int FixedButtons(wxWindow* wnd);

    bool m_drawingTab = false;
};

// Scrolls the strip that holds the page so that its tab is whole, moving it
// as little as possible from the given first tab.
void ShowTabOf(wxAuiNotebook& book, wxWindow* page, size_t fromOffset);
// The first tab the strip holding the page draws; 0 when it has none.
size_t StripOffsetOf(wxAuiNotebook& book, wxWindow* page);
