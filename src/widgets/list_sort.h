#pragma once
// Ordering of the rows of a sortable list without any window: the rows stay
// where they are stored and only the display order (storage indices) moves.
#include <wx/string.h>

#include <vector>

typedef std::vector<wxString> ListRow;
typedef std::vector<ListRow> ListRows;

// Compares two cell texts as a column of the given kind does ("INT",
// "DATE", anything else text); negative, 0 or positive. "DATE" answers the
// other way round (a later date compares lower), so that the order that
// puts numbers and texts ascending shows the newest date first. Dates are
// read in the user's display format; a text that is no readable date
// compares older than every readable date and equal to other such texts.
int CompareListCells(const wxString& type, const wxString& row, const wxString& pivot);

// Sorts `order` (a permutation of storage indices into `rows`) on column
// `col`: flag 0 ascending by CompareListCells, any other flag descending. A
// row without a cell at `col` is taken as holding the empty text.
void SortListOrder(const ListRows& rows, std::vector<unsigned>& order, int col,
                   const wxString& type, int flag);
