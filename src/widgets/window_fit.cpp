/*
 * Measures texts, windows and displays to place dialogs and to widen columns, panes and labels
 * that would cut their contents. Each function stands alone and works on the sizes the window has
 * when it is called, so contents, fonts and titles must be set first. The widening functions
 * compare the needed size with the present one and act only when it is larger; tree, page and
 * label work goes through the children recursively.
 */
#include "widgets/window_fit.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace {

// Room the header button and a cell keep around their text.
const int kHeaderMargin = 16;
const int kCellMargin = 14;

// The right edge of the widest text among `item` and its shown descendants,
// `depth` indents in.
int TreeTextRight(wxTreeCtrl* tree, const wxTreeItemId& item, int depth)
{
    int right = 0;
    // A hidden root has no text of its own and takes up no indent: its children are measured at
    // the same depth, and it is walked as if it were expanded.
    const bool hiddenRoot = item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
    if (!hiddenRoot) {
        int image = 0;
        if (tree->GetImageList() && tree->GetItemImage(item) >= 0) {
            int height = 0;
            // The images of one list share a size, so the first stands for all of them; 4 pixels
            // are added as a gap before the text.
            tree->GetImageList()->GetSize(0, image, height);
            image += 4;
        }
        // With an indent of 20, a 16-pixel image and a text of 50, an item at depth 1 ends at 2 *
        // 20 + 20 + 50 = 110.
        right = (depth + 1) * int(tree->GetIndent()) + image +
                tree->GetTextExtent(tree->GetItemText(item)).x;
    }
    // The descendants of a collapsed item are not shown and do not count.
    if (!hiddenRoot && !tree->IsExpanded(item))
        return right;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        right = std::max(right, TreeTextRight(tree, child, hiddenRoot ? depth : depth + 1));
    return right;
}

// Finds the shown top-level window to centre on: the parent's, else the program's top window, else
// null. The window itself never qualifies, since centring it on itself would leave it where it is.
wxWindow* PlacementParent(wxTopLevelWindow* window)
{
    wxWindow* parent = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    if (!parent || parent == window || !parent->IsShown())
        parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return parent && parent != window && parent->IsShown() ? parent : nullptr;
}

}  // namespace

void CentreOnParentWithin(wxTopLevelWindow* window)
{
    wxWindow* parent = PlacementParent(window);
    const int index = wxDisplay::GetFromWindow(parent ? parent : window);
    // A window that lies on no display is treated as being on the first one.
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    wxRect around = parent ? parent->GetScreenRect() : area;
    wxSize size = window->GetSize();
    // A frame that is being maximised still reports its earlier, smaller
    // rectangle (a first start has no stored layout): its final place is the
    // screen's work area, and centring on the small one would push the window
    // into the corner.
    auto* frame = dynamic_cast<wxTopLevelWindow*>(parent);
    if ((frame && frame->IsMaximized()) || around.width < size.x || around.height < size.y)
        around = area;
    // A window taller or wider than the screen is shrunk to it.
    if (size.x > area.width || size.y > area.height) {
        // DecTo lowers only the dimension that is too large. The clamping below relies on this:
        // std::clamp needs its lower bound not to exceed its upper one.
        size.DecTo(area.GetSize());
        window->SetSize(size);
    }
    // A parent at x 100, 800 wide, puts a 400-wide dialog at 100 + 200 = 300.
    wxPoint pos(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2);
    // GetRight is the last pixel inside the area, hence the + 1. On an area from 0, 1920 wide, a
    // 400-wide window may start at 1919 + 1 - 400 = 1520 at most.
    pos.x = std::clamp(pos.x, area.x, area.GetRight() + 1 - size.x);
    pos.y = std::clamp(pos.y, area.y, area.GetBottom() + 1 - size.y);
    window->Move(pos);
}

void FitListColumns(wxListCtrl* list, int rows)
{
    // Only the report view has columns to measure.
    if (!list->InReportView())
        return;
    const long shown = std::min<long>(list->GetItemCount(), rows);
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        // A column of no width is one the list keeps hidden.
        if (list->GetColumnWidth(col) == 0)
            continue;
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(col, header);
        // A header text of 60 asks for 76 and a value of 90 for 104, so this column would need
        // 104.
        int width = list->GetTextExtent(header.GetText()).x + kHeaderMargin;
        for (long row = 0; row < shown; ++row)
            width = std::max(width, list->GetTextExtent(list->GetItemText(row, col)).x + kCellMargin);
        if (width > list->GetColumnWidth(col))
            list->SetColumnWidth(col, width);
    }
}

void FitSplitToTree(wxSplitterWindow* splitter, wxTreeCtrl* tree)
{
    if (!splitter->IsSplit() || splitter->GetSplitMode() != wxSPLIT_VERTICAL ||
        !tree->GetRootItem().IsOk())
        return;
    // Room for the item's margins, a vertical scroll bar and whatever lies
    // between the pane's edge and the tree.
    const int frame = tree->GetScreenPosition().x - splitter->GetWindow1()->GetScreenPosition().x;
    const int needed = TreeTextRight(tree, tree->GetRootItem(), 0) + kCellMargin +
                       wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree) + std::max(frame, 0);
    // The right pane keeps 100 pixels even when the splitter's own minimum is smaller. A client
    // width of 800, a sash of 5 and a minimum of 20 leave the sash room up to 695.
    const int room = splitter->GetClientSize().x - splitter->GetSashSize() -
                     std::max(splitter->GetMinimumPaneSize(), 100);
    const int sash = std::min(needed, room);
    // The sash only moves right, so a wider left pane set earlier stays.
    if (sash > splitter->GetSashPosition())
        splitter->SetSashPosition(sash);
}

void WidenToTitle(wxTopLevelWindow* window)
{
    // Title bars use a bold face, often larger than the dialog's own, and
    // keep room for the close, maximise and minimise buttons.
    const wxFont bold = window->GetFont().Bold();
    int title = 0, height = 0;
    window->GetTextExtent(window->GetTitle(), &title, &height, nullptr, nullptr, &bold);
    // The fifth allows for a larger title font and the 120 for the buttons: a title measured at
    // 300 needs 300 + 60 + 120 = 480.
    const int needed = title + title / 5 + 120;
    if (window->GetSize().x < needed) {
        // The minimum is raised as well, so that the window cannot later be made narrower than its
        // title.
        window->SetMinSize(wxSize(needed, window->GetMinSize().y));
        window->SetSize(needed, window->GetSize().y);
    }
}

void LayOutPages(wxWindow* window)
{
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
        const wxSize area = book->GetClientSize();
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            wxWindow* page = book->GetPage(i);
            // Only a page without a usable size takes the book's client area, and only when the
            // book has one itself; other pages keep their size and are just laid out.
            if ((page->GetSize().x <= 0 || page->GetSize().y <= 0) && area.x > 0 && area.y > 0)
                page->SetSize(area);
            page->Layout();
        }
    }
    // A book's pages are among its children, so notebooks nested inside pages are reached too.
    // Top-level children are separate windows and are left out.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            LayOutPages(child);
}

namespace {

// Sets a minimum width on each label narrower than its text and tells whether there was one. The
// labels themselves are not resized here; the layout that follows does it.
bool WidenLabels(wxWindow* window)
{
    bool widened = false;
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            const wxSize best = label->GetBestSize();
            if (label->GetSize().x < best.x) {
                label->SetMinSize(wxSize(best.x, label->GetMinSize().y));
                widened = true;
            }
        }
        // The recursive call stands first: with widened on the left, the short circuit would skip
        // the remaining branches after the first hit.
        widened = WidenLabels(child) || widened;
    }
    return widened;
}

}  // namespace

void WidenCutLabels(wxTopLevelWindow* window)
{
    if (!WidenLabels(window) || !window->GetSizer())
        return;
    wxSize size = window->GetSize();
    // The sizer's minimum covers the client area only; the difference between window and client
    // size adds the borders and title bar.
    size.IncTo(window->GetSizer()->GetMinSize() + (window->GetSize() - window->GetClientSize()));
    window->SetSize(size);
    // Needed even when the window was already large enough, as an unchanged size causes no new
    // layout.
    window->Layout();
}

void GrowToFit(wxTopLevelWindow* window)
{
    wxSize size = window->GetSize();
    // IncTo works on each dimension alone: 400 x 300 with a best size of 350 x 500 becomes 400 x
    // 500.
    size.IncTo(window->GetBestSize());
    if (size != window->GetSize())
        window->SetSize(size);
}

void WidenToColumns(wxTopLevelWindow* window, wxListCtrl* list)
{
    int columns = 0;
    for (int col = 0; col < list->GetColumnCount(); ++col)
        columns += list->GetColumnWidth(col);
    // Columns of 600 in a client width of 500 with a 15-pixel scroll bar miss 600 + 15 + 4 - 500 =
    // 119 pixels.
    const int missing = columns + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) + 4 -
                        list->GetClientSize().GetWidth();
    if (missing <= 0)
        return;
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const int width = std::min(window->GetSize().GetWidth() + missing, area.GetWidth() * 9 / 10);
    // A window already wider than nine tenths of the display gets a smaller figure from the cap,
    // and this test keeps it from being narrowed.
    if (width > window->GetSize().GetWidth())
        window->SetSize(width, window->GetSize().GetHeight());
}
