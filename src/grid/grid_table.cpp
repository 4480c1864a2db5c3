// Binding a table, its shape messages, batches, row and column operations
// through the table, sending events, and moving the cursor.
#include "grid/grid.h"

namespace vzgrid {

// Binds the grid to a table and keeps rows, columns, cursor, selection and attributes in step with
// it. CreateGrid makes a string table that the grid owns, and SetTable swaps in another.
// InsertRows and its siblings only ask the table to change; the grid's own line data follows when
// a notification reaches ProcessTableMessage, which hands it to Redimension. Events go out through
// SendEvent, whose result SetCurrentCell uses to decide whether the cursor may move.
bool wxGrid::CreateGrid(int numRows, int numCols, int selmode)
{
    if (m_created)
        return false;
    m_table = new wxGridStringTable(numRows, numCols);
    // The row count is read back from the table, the column count taken from the argument with a
    // negative one counted as 0.
    m_rows.Reset(m_table->GetNumberRows());
    m_cols.Reset(std::max(0, numCols));
    m_table->SetView(this);
    m_ownTable = true;
    m_selection = new wxGridSelection(this, selmode);
    CalcDimensions();
    m_created = true;
    return m_created;
}

// With a null table this only releases the old one and returns false, leaving the grid without
// table and selection object. Otherwise the new table is bound, and the grid deletes it later only
// if takeOwnership is set.
bool wxGrid::SetTable(wxGridTableBase* table, bool takeOwnership, int selmode)
{
    bool checkSelection = false;
    if (m_created) {
        // Give up the old table. An open editor belongs to it: close it
        // without writing into the table that goes away.
        if (m_cellEditCtrlEnabled) {
            HideCellEditControl();
            m_cellEditCtrlEnabled = false;
        }
        // Cached attributes are dropped while the table they were looked up for still exists.
        ClearAttrCache();
        m_created = false;
        if (m_table) {
            // The table is detached from the view first, since one the grid does not own lives on
            // after this.
            m_table->SetView(nullptr);
            if (m_ownTable)
                delete m_table;
            m_table = nullptr;
        }
        delete m_selection;
        m_selection = nullptr;
        m_ownTable = false;
        m_rows.Reset(0);
        m_cols.Reset(0);
        checkSelection = true;
    }
    if (!table)
        return m_created;

    m_rows.Reset(table->GetNumberRows());
    m_cols.Reset(table->GetNumberCols());
    m_table = table;
    m_table->SetView(this);
    m_ownTable = takeOwnership;
    m_selection = new wxGridSelection(this, selmode);

    if (checkSelection) {
        // A pending keyboard block belongs to the old contents and is dropped.
        m_selectingKeyboard = wxGridNoCellCoords;
        // Keep the cursor inside the new table; with no rows or no columns
        // there is no cell left to stand on.
        if (GetNumberRows() <= 0 || GetNumberCols() <= 0) {
            m_currentCellCoords = wxGridNoCellCoords;
        } else if (m_currentCellCoords != wxGridNoCellCoords) {
            // A cursor at (9,4) moves to (4,2) when the new table has 5 rows and 3 columns. This
            // is a direct assignment, so no selection event is sent.
            m_currentCellCoords.Set(std::min(m_currentCellCoords.GetRow(), GetNumberRows() - 1),
                                    std::min(m_currentCellCoords.GetCol(), GetNumberCols() - 1));
        }
        // A pending block that starts outside the new table is discarded; one that merely reaches
        // beyond it is clipped to the last row and column below.
        if (m_selectingTopLeft.GetRow() >= GetNumberRows() ||
            m_selectingTopLeft.GetCol() >= GetNumberCols()) {
            m_selectingTopLeft = wxGridNoCellCoords;
            m_selectingBottomRight = wxGridNoCellCoords;
        } else if (m_selectingBottomRight != wxGridNoCellCoords) {
            m_selectingBottomRight.Set(
                std::min(m_selectingBottomRight.GetRow(), GetNumberRows() - 1),
                std::min(m_selectingBottomRight.GetCol(), GetNumberCols() - 1));
        }
    }
    CalcDimensions();
    m_created = true;
    if (checkSelection && !GetBatchCount())
        Refresh();
    return m_created;
}

bool wxGrid::ProcessTableMessage(wxGridTableMessage& msg)
{
    switch (msg.GetId()) {
    // The view only hides its editor and repaints here; it copies no values.
    case wxGRIDTABLE_REQUEST_VIEW_GET_VALUES:
        if (m_cellEditCtrlEnabled)
            HideCellEditControl();
        if (!GetBatchCount())
            m_gridWin->Refresh();
        return m_table != nullptr;
    case wxGRIDTABLE_REQUEST_VIEW_SEND_VALUES:
        if (!m_table)
            return false;
        EnableCellEditControl(false);
        for (int row = 0; row < GetNumberRows(); ++row)
            for (int col = 0; col < GetNumberCols(); ++col)
                m_table->SetValue(row, col, GetCellValue(row, col));
        return true;
    // All six shape changes share one path; any other id is reported as not handled.
    case wxGRIDTABLE_NOTIFY_ROWS_INSERTED:
    case wxGRIDTABLE_NOTIFY_ROWS_APPENDED:
    case wxGRIDTABLE_NOTIFY_ROWS_DELETED:
    case wxGRIDTABLE_NOTIFY_COLS_INSERTED:
    case wxGRIDTABLE_NOTIFY_COLS_APPENDED:
    case wxGRIDTABLE_NOTIFY_COLS_DELETED:
        return Redimension(msg);
    default:
        return false;
    }
}

// Applies a shape change to the grid's side. The line sizes are updated first, so GetNumberRows
// and GetNumberCols already give the new counts when the cursor is checked.
bool wxGrid::Redimension(wxGridTableMessage& msg)
{
    // Cached attributes are looked up by cell position, which the change may shift.
    ClearAttrCache();
    if (m_cellEditCtrlEnabled)
        HideCellEditControl();

    wxGridCellAttrProvider* attrProvider = m_table ? m_table->GetAttrProvider() : nullptr;
    bool rowMsg = false;
    switch (msg.GetId()) {
    case wxGRIDTABLE_NOTIFY_ROWS_INSERTED: {
        int pos = msg.GetCommandInt(), numRows = msg.GetCommandInt2();
        m_rows.Insert(pos, numRows);
        // A grid that had no cell to stand on gets a cursor again. SetCurrentCell sends the select
        // event, so a handler can still refuse.
        if (m_currentCellCoords == wxGridNoCellCoords)
            SetCurrentCell(0, 0);
        if (m_selection)
            m_selection->UpdateRows(pos, numRows);
        if (attrProvider)
            attrProvider->UpdateAttrRows(pos, numRows);
        rowMsg = true;
        break;
    }
    // Appending moves no existing row, so selection and attributes need no update.
    case wxGRIDTABLE_NOTIFY_ROWS_APPENDED: {
        m_rows.Append(msg.GetCommandInt());
        if (m_currentCellCoords == wxGridNoCellCoords)
            SetCurrentCell(0, 0);
        rowMsg = true;
        break;
    }
    case wxGRIDTABLE_NOTIFY_ROWS_DELETED: {
        int pos = msg.GetCommandInt(), numRows = msg.GetCommandInt2();
        m_rows.Delete(pos, numRows);
        // With no rows left there is no cursor; a cursor past the new end returns to the first
        // cell, without an event. One still in range keeps its indices even if rows above it went.
        if (!GetNumberRows())
            m_currentCellCoords = wxGridNoCellCoords;
        else if (m_currentCellCoords.GetRow() >= GetNumberRows())
            m_currentCellCoords.Set(0, 0);
        // A negative count marks a removal: deleting 3 rows at row 2 passes 2 and -3.
        if (m_selection)
            m_selection->UpdateRows(pos, -numRows);
        if (attrProvider)
            attrProvider->UpdateAttrRows(pos, -numRows);
        rowMsg = true;
        break;
    }
    case wxGRIDTABLE_NOTIFY_COLS_INSERTED: {
        int pos = msg.GetCommandInt(), numCols = msg.GetCommandInt2();
        m_cols.Insert(pos, numCols);
        if (m_currentCellCoords == wxGridNoCellCoords)
            SetCurrentCell(0, 0);
        if (m_selection)
            m_selection->UpdateCols(pos, numCols);
        if (attrProvider)
            attrProvider->UpdateAttrCols(pos, numCols);
        break;
    }
    case wxGRIDTABLE_NOTIFY_COLS_APPENDED: {
        m_cols.Append(msg.GetCommandInt());
        if (m_currentCellCoords == wxGridNoCellCoords)
            SetCurrentCell(0, 0);
        break;
    }
    case wxGRIDTABLE_NOTIFY_COLS_DELETED: {
        int pos = msg.GetCommandInt(), numCols = msg.GetCommandInt2();
        m_cols.Delete(pos, numCols);
        // Same cursor rule as for deleted rows, applied to the column index.
        if (!GetNumberCols())
            m_currentCellCoords = wxGridNoCellCoords;
        else if (m_currentCellCoords.GetCol() >= GetNumberCols())
            m_currentCellCoords.Set(0, 0);
        if (m_selection)
            m_selection->UpdateCols(pos, -numCols);
        if (attrProvider)
            attrProvider->UpdateAttrCols(pos, -numCols);
        break;
    }
    }

    // During a batch nothing is laid out or painted; EndBatch does both for all changes together.
    // Outside one, only the labels of the changed direction need repainting besides the cells.
    if (!GetBatchCount()) {
        CalcDimensions();
        if (rowMsg)
            m_rowLabelWin->Refresh();
        else
            m_colLabelWin->Refresh();
        m_gridWin->Refresh();
    }
    return true;
}

// Batches nest: only the call that brings the count to 0 lays out and repaints. A surplus call
// finds the count at 0 and does nothing.
void wxGrid::EndBatch()
{
    if (m_batchCount > 0) {
        --m_batchCount;
        if (!m_batchCount) {
            CalcDimensions();
            m_rowLabelWin->Refresh();
            m_colLabelWin->Refresh();
            m_cornerLabelWin->Refresh();
            m_gridWin->Refresh();
        }
    }
}

// Returns the table's own answer and leaves m_rows alone, which changes only in Redimension. The
// unnamed flag is ignored.
bool wxGrid::InsertRows(int pos, int numRows, bool)
{
    if (!m_created || !m_table)
        return false;
    // The editor is closed while the edited cell still has its old index.
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    return m_table->InsertRows(pos, numRows);
}

// Existing rows keep their indices, so the editor is not closed here; Redimension hides an open
// one when the notification arrives.
bool wxGrid::AppendRows(int numRows, bool)
{
    if (!m_created || !m_table)
        return false;
    return m_table->AppendRows(numRows);
}

bool wxGrid::DeleteRows(int pos, int numRows, bool)
{
    if (!m_created || !m_table)
        return false;
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    return m_table->DeleteRows(pos, numRows);
}

bool wxGrid::InsertCols(int pos, int numCols, bool)
{
    if (!m_created || !m_table)
        return false;
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    return m_table->InsertCols(pos, numCols);
}

bool wxGrid::AppendCols(int numCols, bool)
{
    if (!m_created || !m_table)
        return false;
    return m_table->AppendCols(numCols);
}

bool wxGrid::DeleteCols(int pos, int numCols, bool)
{
    if (!m_created || !m_table)
        return false;
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    return m_table->DeleteCols(pos, numCols);
}

// Empties the table's contents without sending a shape message itself, so only the cell window is
// repainted.
void wxGrid::ClearGrid()
{
    if (!m_table)
        return;
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    m_table->Clear();
    if (!GetBatchCount())
        m_gridWin->Refresh();
}

// ---------------------------------------------------------------------------
// Events

namespace {

// -1 vetoed, 1 processed without Skip, 0 not processed.
int EventResult(wxEvtHandler* handler, wxNotifyEvent& event)
{
    // A veto outranks processing: a handler that claims the event and also vetoes it gives -1. A
    // handler that calls Skip leaves the event unclaimed, which gives 0.
    bool claimed = handler->ProcessEvent(event);
    if (!event.IsAllowed())
        return -1;
    return claimed ? 1 : 0;
}

}  // namespace

int wxGrid::SendEvent(wxEventType type, int row, int col, wxMouseEvent& mouseEv)
{
    if (type == wxEVT_GRID_ROW_SIZE || type == wxEVT_GRID_COL_SIZE) {
        // Callers pass -1 as the row when a column was resized.
        int rowOrCol = row == -1 ? col : row;
        wxGridSizeEvent gridEvt(GetId(), type, this, rowOrCol, mouseEv.GetX() + GetRowLabelSize(),
                                mouseEv.GetY() + GetColLabelSize(), mouseEv.ControlDown(),
                                mouseEv.ShiftDown(), mouseEv.AltDown(), mouseEv.MetaDown());
        return EventResult(GetEventHandler(), gridEvt);
    }
    // Reports the pending block, not the row and col arguments.
    if (type == wxEVT_GRID_RANGE_SELECT) {
        wxGridRangeSelectEvent gridEvt(GetId(), type, this, m_selectingTopLeft,
                                       m_selectingBottomRight, true, mouseEv.ControlDown(),
                                       mouseEv.ShiftDown(), mouseEv.AltDown(), mouseEv.MetaDown());
        return EventResult(GetEventHandler(), gridEvt);
    }
    if (type == wxEVT_GRID_LABEL_LEFT_CLICK || type == wxEVT_GRID_LABEL_LEFT_DCLICK ||
        type == wxEVT_GRID_LABEL_RIGHT_CLICK || type == wxEVT_GRID_LABEL_RIGHT_DCLICK) {
        wxPoint pos = mouseEv.GetPosition();
        // Mouse positions are relative to the window clicked, and the row label window lies below
        // the column labels: y = 30 there becomes 50 with column labels 20 high. The column label
        // window is shifted sideways in the same way, and a click in the corner stays as it is.
        if (mouseEv.GetEventObject() == GetGridRowLabelWindow())
            pos.y += GetColLabelSize();
        if (mouseEv.GetEventObject() == GetGridColLabelWindow())
            pos.x += GetRowLabelSize();
        wxGridEvent gridEvt(GetId(), type, this, row, col, pos.x, pos.y, false,
                            mouseEv.ControlDown(), mouseEv.ShiftDown(), mouseEv.AltDown(),
                            mouseEv.MetaDown());
        return EventResult(GetEventHandler(), gridEvt);
    }
    // Cell positions are shifted by both label areas: (15,8) with labels 82 wide and 32 high
    // becomes (97,40).
    wxGridEvent gridEvt(GetId(), type, this, row, col, mouseEv.GetX() + GetRowLabelSize(),
                        mouseEv.GetY() + GetColLabelSize(), false, mouseEv.ControlDown(),
                        mouseEv.ShiftDown(), mouseEv.AltDown(), mouseEv.MetaDown());
    return EventResult(GetEventHandler(), gridEvt);
}

// Serves callers without a mouse event, so the event carries no position or modifier keys from
// here.
int wxGrid::SendEvent(wxEventType type, int row, int col)
{
    if (type == wxEVT_GRID_ROW_SIZE || type == wxEVT_GRID_COL_SIZE) {
        int rowOrCol = row == -1 ? col : row;
        wxGridSizeEvent gridEvt(GetId(), type, this, rowOrCol);
        return EventResult(GetEventHandler(), gridEvt);
    }
    wxGridEvent gridEvt(GetId(), type, this, row, col);
    return EventResult(GetEventHandler(), gridEvt);
}

// Accepts every call and ignores its argument.
bool wxGrid::DoValidation(int)
{
    return true;
}

// Takes the block from the caller, unlike SendEvent, which uses the pending one. The result is
// dropped, so a handler cannot stop the selection this way.
void wxGrid::SendRangeSelect(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight,
                             bool selecting, bool control, bool shift, bool alt, bool meta)
{
    wxGridRangeSelectEvent gridEvt(GetId(), wxEVT_GRID_RANGE_SELECT, this, topLeft, bottomRight,
                                   selecting, control, shift, alt, meta);
    GetEventHandler()->ProcessEvent(gridEvt);
}

// ---------------------------------------------------------------------------
// The cursor

void wxGrid::SetCurrentCell(const wxGridCellCoords& coords)
{
    if (!ValidateRowChange(coords.GetRow()))
        return;  // the row being left is not written back
    // The event is sent before anything changes, so a handler still finds the old cursor in place.
    // Both a veto and processing without Skip end the move.
    if (SendEvent(wxEVT_GRID_SELECT_CELL, coords.GetRow(), coords.GetCol()) != 0)
        return;  // a handler kept the cursor where it is

    if (m_currentCellCoords != wxGridNoCellCoords) {
        // The editor is shut down while m_currentCellCoords still names the cell it belongs to.
        DisableCellEditControl();
        if (IsVisible(m_currentCellCoords, false))
            m_gridWin->Refresh(false);
    }
    m_currentCellCoords = coords;
}

}  // namespace vzgrid
