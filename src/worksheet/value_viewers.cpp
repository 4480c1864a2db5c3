#include "worksheet/value_viewers.h"

#include <wx/msgdlg.h>

#include <optional>

#include "widgets/image_editor.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/object_viewer.h"

void TellValueRefused(wxWindow& grid, const wxString& reason)
{
    wxMessageBox(wxString::Format(wxGetTranslation("The value was not stored:\n%s"), reason),
                 wxGetTranslation("Error"), wxOK | wxICON_ERROR | wxCENTRE,
                 wxGetTopLevelParent(&grid));
}

bool ShowCellValue(kxDataGrid& grid, int row, int col, bool edit)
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
        const bool readOnly = !edit || column.m_type == OCI_CDT_FILE || !grid.IsEditable() ||
                              grid.IsReadOnly(row, col);
        // A value the table refuses (its row is locked elsewhere, or the
        // row edited before could not be written) is offered again after
        // the reason, rather than lost with the editor.
        std::optional<kxWValue> refused;
        for (;;) {
            ImageEditor editor(column, refused ? &*refused : value, readOnly, &grid, "Editor");
            // OK without a Load, a Clear or a typed change leaves the cell as
            // it was: storing the editor's empty buffer would empty the value.
            if (editor.ShowModal() != wxID_OK || readOnly || (!refused && !editor.IsChanged()))
                return true;
            const kxWValue handed = editor.IsChanged() ? editor.GetValue() : *refused;
            table->SetValueAsKxWValue(row, col, handed);
            if (table->lastChangeTaken()) {
                grid.ForceRefresh();
                vzgrid::wxGridEvent changed(grid.GetId(), vzgrid::wxEVT_GRID_CELL_CHANGE, &grid,
                                            row, col);
                grid.GetEventHandler()->ProcessEvent(changed);
                return true;
            }
            TellValueRefused(grid, table->LastRowError() + "\n\n" +
                                       wxGetTranslation("It is shown again; Cancel drops it."));
            refused = handed;
        }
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
