#include "worksheet/value_viewers.h"

#include "widgets/image_editor.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/object_viewer.h"

bool ShowCellValue(kxDataGrid& grid, int row, int col)
{
    kxDataGridTable* table = grid.getDataGridTable();
    if (!table || row < 0 || col < 0 || row >= table->GetNumberRows() ||
        col >= static_cast<int>(table->columns().size()))
        return false;
    kxQuery::queryDescribe column = table->columns()[col];
    kxWValue* value = table->GetKxWValue(row, col);
    switch (column.m_type) {
    case OCI_CDT_LOB:
    case OCI_CDT_LONG:
    case OCI_CDT_FILE: {
        ImageEditor editor(column, value, true, &grid, "Editor");
        editor.ShowModal();
        return true;
    }
    case OCI_CDT_OBJECT:
    case OCI_CDT_COLLECTION:
    case OCI_CDT_REF: {
        kxDisplayObjsDlg viewer(&grid, -1, ObjectViewerTitle(column));
        viewer.PopulateProperty(value, column);
        viewer.ShowModal();
        return true;
    }
    default: return false;
    }
}
