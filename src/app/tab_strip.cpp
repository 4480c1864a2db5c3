#include "app/tab_strip.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <numeric>

namespace {

// The toolkit's strip keeps this gap between its tabs and the buttons at its
// right.
constexpr int kGapBeforeButtons = 2;

// Tab `last` (not before `offset`) is whole while the arrows are shown.
bool WholeWithArrows(const TabStripLayout& strip, size_t offset, size_t last)
{
    const int start = strip.leftArrow > 0 ? strip.leftArrow : strip.indent;
    const int end = strip.width - strip.rightArrow - strip.fixedButtons - kGapBeforeButtons;
    const int right =
        std::accumulate(strip.tabs.begin() + offset, strip.tabs.begin() + last + 1, start);
    return right <= end;
}

// How wide the art draws one of the strip's buttons.
int ButtonWidth(wxAuiTabArt& art, wxWindow* wnd, int button, int side)
{
    wxBitmap scratch(64, 64);
    wxMemoryDC dc(scratch);
    wxRect drawn;
    art.DrawButton(dc, wnd, wxRect(0, 0, 64, 64), button, wxAUI_BUTTON_STATE_NORMAL, side, &drawn);
    return drawn.width;
}

// Each paint of a strip first scrolls it back while its last tab stays
// visible, judging by what the strip painted last; a strip whose pages
// changed while the window was held has not painted them, counts every tab
// visible and falls back to its first tab. Painted into a scratch bitmap, the
// strip judges by its present pages.
struct StripPainter : wxAuiTabContainer {
    static void Paint(wxAuiTabCtrl& strip)
    {
        const wxSize size = strip.GetSize();
        if (size.x <= 0 || size.y <= 0)
            return;
        wxBitmap scratch(size);
        wxMemoryDC dc(scratch);
        void (wxAuiTabContainer::*render)(wxDC*, wxWindow*) = &StripPainter::Render;
        (static_cast<wxAuiTabContainer&>(strip).*render)(&dc, &strip);
    }
};

} // namespace

bool AllTabsFit(const TabStripLayout& strip)
{
    const int tabs = std::accumulate(strip.tabs.begin(), strip.tabs.end(), 0);
    return strip.indent + tabs + kGapBeforeButtons + strip.fixedButtons <= strip.width;
}

size_t OffsetShowing(const TabStripLayout& strip, size_t offset, size_t shown)
{
    if (shown >= strip.tabs.size())
        return offset;
    if (AllTabsFit(strip))
        return 0;
    offset = std::min(offset, shown);
    while (offset < shown && !WholeWithArrows(strip, offset, shown))
        ++offset;
    return offset;
}

wxAuiTabArt* kxTabStripArt::Clone()
{
    return new kxTabStripArt(*this);
}

wxSize kxTabStripArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                                 const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                                 int* xExtent)
{
    wxSize size =
        wxAuiGenericTabArt::GetTabSize(dc, wnd, caption, bitmap, active, closeButtonState, xExtent);
    if (m_drawingTab)
        return size;
    // The unscrolled strip decides by this measure whether it shows its
    // arrows. It hands in its own pages' captions, so the last page is known
    // by its caption's address; what that tab lacks is the room the strip
    // draws before the tabs and at its right.
    auto* strip = wxDynamicCast(wnd, wxAuiTabCtrl);
    if (!strip || strip->GetTabOffset() != 0 || strip->GetPageCount() == 0 ||
        &caption != &strip->GetPages().Last().caption)
        return size;
    const int lacking = GetIndentSize() + kGapBeforeButtons + FixedButtons(wnd);
    size.x += lacking;
    if (xExtent)
        *xExtent += lacking;
    return size;
}

void kxTabStripArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page,
                            const wxRect& inRect, int closeButtonState, wxRect* outTabRect,
                            wxRect* outButtonRect, int* xExtent)
{
    m_drawingTab = true;
    wxAuiGenericTabArt::DrawTab(dc, wnd, page, inRect, closeButtonState, outTabRect, outButtonRect,
                                xExtent);
    m_drawingTab = false;
}

TabStripLayout kxTabStripArt::Layout(wxAuiTabCtrl& strip)
{
    TabStripLayout layout;
    layout.width = strip.GetSize().GetWidth();
    layout.indent = GetIndentSize();
    if (m_flags & wxAUI_NB_SCROLL_BUTTONS) {
        layout.leftArrow = ButtonWidth(*this, &strip, wxAUI_BUTTON_LEFT, wxLEFT);
        layout.rightArrow = ButtonWidth(*this, &strip, wxAUI_BUTTON_RIGHT, wxRIGHT);
    }
    layout.fixedButtons = FixedButtons(&strip);
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    for (size_t page = 0; page < strip.GetPageCount(); ++page)
        layout.tabs.push_back(TabWidth(dc, &strip, strip.GetPage(page)));
    return layout;
}

int kxTabStripArt::TabWidth(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page)
{
    const bool closeBox = (m_flags & wxAUI_NB_CLOSE_ON_ALL_TABS) ||
                          ((m_flags & wxAUI_NB_CLOSE_ON_ACTIVE_TAB) && page.active);
    int extent = 0;
    wxAuiGenericTabArt::GetTabSize(dc, wnd, page.caption, page.bitmap, page.active,
                                   closeBox ? wxAUI_BUTTON_STATE_NORMAL : wxAUI_BUTTON_STATE_HIDDEN,
                                   &extent);
    return extent;
}

int kxTabStripArt::FixedButtons(wxWindow* wnd)
{
    int width = 0;
    if (m_flags & wxAUI_NB_WINDOWLIST_BUTTON)
        width += ButtonWidth(*this, wnd, wxAUI_BUTTON_WINDOWLIST, wxRIGHT);
    if (m_flags & wxAUI_NB_CLOSE_BUTTON)
        width += ButtonWidth(*this, wnd, wxAUI_BUTTON_CLOSE, wxRIGHT);
    return width;
}

void ShowTabOf(wxAuiNotebook& book, wxWindow* page, size_t fromOffset)
{
    wxAuiTabCtrl* strip = nullptr;
    int index = 0;
    if (!page || !book.FindTab(page, &strip, &index))
        return;
    auto* art = dynamic_cast<kxTabStripArt*>(strip->GetArtProvider());
    if (!art)
        return;
    const TabStripLayout layout = art->Layout(*strip);
    if (layout.width <= 0)
        return;
    StripPainter::Paint(*strip);
    const size_t offset = OffsetShowing(layout, fromOffset, static_cast<size_t>(index));
    if (offset != strip->GetTabOffset()) {
        strip->SetTabOffset(offset);
        strip->Refresh();
    }
}

size_t StripOffsetOf(wxAuiNotebook& book, wxWindow* page)
{
    wxAuiTabCtrl* strip = nullptr;
    int index = 0;
    if (!page || !book.FindTab(page, &strip, &index))
        return 0;
    return strip->GetTabOffset();
}
