#include "app/output_pane_layout.h"

#include <wx/aui/framemanager.h>
#include <wx/window.h>

#include <algorithm>

namespace output_pane {

namespace {

// A notebook's tab strip and border, and a tree row's padding around its
// text, as the desktop themes draw them (generous, so no theme clips).
constexpr int kTabStrip = 40;
constexpr int kRowPadding = 8;
constexpr int kWidth = 150;

int LineHeightOf(const wxWindow* pane)
{
    return pane ? pane->GetCharHeight() : 16;
}

}  // namespace

int HeightForLines(int lineHeight, int lines)
{
    return kTabStrip + lines * (std::max(lineHeight, 1) + kRowPadding);
}

int DefaultHeight(int lineHeight)
{
    return HeightForLines(lineHeight, 8);
}

int MinimumHeight(int lineHeight)
{
    return HeightForLines(lineHeight, 5);
}

wxAuiPaneInfo PaneInfo(wxWindow* pane)
{
    const int line = LineHeightOf(pane);
    // A hidden pane keeps the size it was made with until it is shown, and
    // the toolkit lays out its tabs at that size first: give it a real one.
    if (pane)
        pane->SetSize(pane->FromDIP(wxSize(600, DefaultHeight(line))));
    return wxAuiPaneInfo()
        .Bottom()
        .Layer(1)
        .Position(1)
        .BestSize(kWidth, DefaultHeight(line))
        .MinSize(kWidth, MinimumHeight(line));
}

void Restore(wxAuiManager& mgr, wxAuiPaneInfo& pane, const wxString& saved)
{
    if (!saved.empty())
        mgr.LoadPaneInfo(saved, pane);
    const int line = LineHeightOf(pane.window);
    const int floor = MinimumHeight(line);
    pane.MinSize(kWidth, floor);
    if (pane.best_size.y < floor)
        pane.best_size.y = DefaultHeight(line);
    if (pane.best_size.x < kWidth)
        pane.best_size.x = kWidth;
    // A pane docked left or right is measured by its width; it needs none of
    // the height floor there, but a width it can show its lines in.
    if (pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT)
        pane.MinSize(kWidth, -1);
}

wxString Describe(wxAuiManager& mgr, const wxAuiPaneInfo& pane)
{
    wxAuiPaneInfo copy = pane;
    if (pane.IsShown() && pane.IsDocked() && pane.window) {
        const wxSize now = pane.window->GetSize();
        if (now.x > 0 && now.y > 0)
            copy.BestSize(now);
    }
    return mgr.SavePaneInfo(copy);
}

}  // namespace output_pane
