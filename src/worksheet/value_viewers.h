#pragma once
// Large and structured values of a result cell in their own windows: the
// LOB editor for LOB, LONG and file columns, the object value viewer for
// object, collection and REF columns.
#include <wx/string.h>

class kxDataGrid;
class wxWindow;

// Opens the viewer the cell's column calls for; false for a plain column.
// With `edit`, the LOB editor of an editable cell (never of a file column)
// can change the value, and OK stores it in the row as any cell change.
// A value the row does not take (see TellValueRefused) is offered again.
bool ShowCellValue(kxDataGrid& grid, int row, int col, bool edit = false);

// Says why a value handed back from a viewer or the form was not stored.
void TellValueRefused(wxWindow& grid, const wxString& reason);
