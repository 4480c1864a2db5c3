/*
 * Makes result tabs through one replaceable maker, or a plain preview when none is set, and finds
 * the grid in a tab by searching its child windows depth first.
 */
#include "worksheet/result_tab.h"

#include "db/query.h"
#include "grid/grid.h"
#include "worksheet/result_preview.h"

namespace {

ResultTabMaker& Maker()
{
    static ResultTabMaker maker;
    return maker;
}

}  // namespace

void SetResultTabMaker(ResultTabMaker maker)
{
    Maker() = std::move(maker);
}

wxWindow* MakeResultTab(wxWindow* parent, kxQuery* query)
{
    if (Maker())
        return Maker()(parent, query);
    return new ResultPreview(parent, query);
}

vzgrid::wxGrid* ResultTabGrid(wxWindow* tab)
{
    if (!tab)
        return nullptr;
    // The tab may itself be the grid, so it is tested before its children.
    if (auto* grid = dynamic_cast<vzgrid::wxGrid*>(tab))
        return grid;
    for (wxWindow* child : tab->GetChildren())
        if (vzgrid::wxGrid* grid = ResultTabGrid(child))
            return grid;
    return nullptr;
}
