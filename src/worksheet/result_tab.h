#pragma once
// The result tabs of a worksheet run: one per SELECT, each made by one maker
// that the result grid registers. The tab takes the query over.
#include <wx/window.h>

#include <functional>

class kxQuery;
namespace vzgrid {
class wxGrid;
}

using ResultTabMaker = std::function<wxWindow*(wxWindow* parent, kxQuery* query)>;

// Replaces the maker; an empty one brings back the preview tab.
void SetResultTabMaker(ResultTabMaker maker);
// A new result tab over the query, child of `parent`; null (the query then
// deleted) when the maker could not make one.
wxWindow* MakeResultTab(wxWindow* parent, kxQuery* query);

// The grid a result tab shows, for printing; null when it shows none.
vzgrid::wxGrid* ResultTabGrid(wxWindow* tab);
