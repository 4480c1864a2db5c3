#pragma once
// Large and structured values of a result cell in their own windows: the
// LOB editor (read-only) for LOB, LONG and file columns, the object value
// viewer for object, collection and REF columns.
class kxDataGrid;

// Opens the viewer the cell's column calls for; false for a plain column.
bool ShowCellValue(kxDataGrid& grid, int row, int col);
