#pragma once
// The grid of a result tab: shows a kxDataGridTable, fills it under a busy
// cursor and fetches further rows while the application is idle.
#include <wx/timer.h>

#include <functional>

#include "grid/grid.h"

class kxDataGridTable;
class kxCellDataDialog;

class kxDataGrid : public vzgrid::wxGrid {
public:
    kxDataGrid(wxWindow* parent, int id);
    ~kxDataGrid() override;

    // The table, or null when the grid shows another kind.
    kxDataGridTable* getDataGridTable() const;
    // The first fill, once the table is set.
    void fetchData();
    // Everything to the end; the cursor stays where it is.
    void FetchRemainingRows();
    // Everything to the end, then the cursor on the last row.
    void FetchAllRows();
    void updateRowHeights();
    // Every column as wide as its label plus 10 pixels.
    void AutoColumnSize();
    // Duplicates a row as a new row (the cursor row is written back first).
    bool DuplicateRows(int pos, int numRows);
    // Before the cursor leaves `row`, its edits are written back; a refusal
    // keeps the cursor there.
    bool DoValidation(int row) override;

    // The context menu and its commands.
    void showPopMenu(const wxPoint& pos);
    // Selected cells as tab-separated lines, or the cursor cell.
    wxString SelectionText();
    void copyToClipboard(const wxString& text);
    // The rows of the query, counted on the result's own session; -1 when
    // that failed (the error is in the Output pane).
    long long CountRows();
    // Shows the cell text viewer for a cell; an edited text is stored when the
    // grid is editable, `allowEdit` is true and the user pressed OK.
    void ShowCellText(int row, int col, bool allowEdit = true);

    enum { ID_COPY_DATA = 0, ID_COPY_COLUMN = 1, ID_ROW_COUNT = 2 };

private:
    void OnIdle(wxIdleEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCellRightClick(vzgrid::wxGridEvent& event);
    void OnLabelRightClick(vzgrid::wxGridEvent& event);
    void OnCellLeftClick(vzgrid::wxGridEvent& event);
    void OnSelectCell(vzgrid::wxGridEvent& event);
    void OnLabelLeftClick(vzgrid::wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCellDoubleClick(vzgrid::wxGridEvent& event);
    void OnCellAreaPress(wxMouseEvent& event);
    void OnEditorCreated(vzgrid::wxGridEditorCreatedEvent& event);
    void OnEditorPress(wxMouseEvent& event);
    void OnComboClicked(wxCommandEvent& event);
    void OnMenuRowCount(wxCommandEvent& event);
    bool IsValueColumn(int col) const;
    void OnRetry(wxTimerEvent& event);
    void WatchIdle();
    void StopIdle();

    bool m_idleConnected = false;
    // The last press on the cell area: when the editor it opened takes a
    // second press soon after and near it, the two make a double click.
    struct Press {
        bool valid = false;
        long time = 0;
        wxPoint screen;
    } m_lastPress;
    // A busy session is asked again after a pause, not in a busy loop.
    wxTimer m_retry;
};
