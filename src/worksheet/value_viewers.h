#pragma once
// Large and structured values of a result cell in their own windows: the
// LOB editor for LOB, LONG and file columns, the object value viewer for
// object, collection and REF columns.
class kxDataGrid;

// Opens the viewer the cell's column calls for; false for a plain column.
// With `edit`, the LOB editor of an editable cell (never of a file column)
// can change the value, and OK stores it in the row as any cell change.
bool ShowCellValue(kxDataGrid& grid, int row, int col, bool edit = false);
