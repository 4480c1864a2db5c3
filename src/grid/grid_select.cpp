// The grid's selection operations: the committed selection object and the
// pending block that a drag or a Shift move is building.
#include "grid/grid.h"

namespace vzgrid {

// Selects, deselects and queries rows, columns and blocks, and repaints a block while it is being
// built. The committed selection lives in m_selection, to which the operations forward after a
// null check; the pending block is held in m_selectingTopLeft and m_selectingBottomRight, which
// HighlightBlock sets and ClearSelection resets. IsSelection and IsInSelection look at both, while
// the getters that return lists report the committed selection only. RefreshBlock does nothing
// during a batch, because EndBatch repaints the whole grid window.
void wxGrid::RefreshBlock(const wxGridCellCoords& topLeft, const wxGridCellCoords& bottomRight)
{
    if (GetBatchCount() || !m_gridWin)
        return;
    wxRect r = BlockToDeviceRect(topLeft, bottomRight);
    if (r != wxGridNoCellRect && r.width > 0 && r.height > 0)
        m_gridWin->Refresh(false, &r);
}

void wxGrid::SetSelectionMode(int selmode)
{
    if (m_selection)
        m_selection->SetSelectionMode(selmode);
}

// Reports cell mode while there is no selection object, so HighlightBlock needs no null check of
// its own.
int wxGrid::GetSelectionMode() const
{
    return m_selection ? m_selection->GetSelectionMode() : wxGridSelectCells;
}

// Replaces the selection unless addToSelected is set. ClearSelection also drops a pending block,
// which IsSelection counts as a selection.
void wxGrid::SelectRow(int row, bool addToSelected)
{
    if (IsSelection() && !addToSelected)
        ClearSelection();
    if (m_selection)
        m_selection->SelectRow(row, false, addToSelected, false, false);
}

void wxGrid::SelectCol(int col, bool addToSelected)
{
    if (IsSelection() && !addToSelected)
        ClearSelection();
    if (m_selection)
        m_selection->SelectCol(col, false, addToSelected, false, false);
}

void wxGrid::SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol, bool addToSelected)
{
    if (IsSelection() && !addToSelected)
        ClearSelection();
    if (m_selection)
        m_selection->SelectBlock(topRow, leftCol, bottomRow, rightCol, false, addToSelected, false,
                                 false, true);
}

void wxGrid::SelectAll()
{
    // An empty grid has no last cell: with no rows the bottom index would be -1.
    if (GetNumberRows() > 0 && GetNumberCols() > 0 && m_selection)
        m_selection->SelectBlock(0, 0, GetNumberRows() - 1, GetNumberCols() - 1, false, false,
                                 false, false, true);
}

// Works by toggling, so each toggle is guarded by IsInSelection; toggling an unselected cell would
// select it.
void wxGrid::DeselectRow(int row)
{
    if (!m_selection)
        return;
    if (m_selection->GetSelectionMode() == wxGridSelectRows) {
        // In row mode one check and one toggle at column 0 stand for the whole row.
        if (m_selection->IsInSelection(row, 0))
            m_selection->ToggleCellSelection(row, 0);
    } else {
        // In cell mode a row may be selected in part: with only columns 1 and 3 selected, two
        // toggles are made.
        for (int col = 0; col < GetNumberCols(); ++col)
            if (m_selection->IsInSelection(row, col))
                m_selection->ToggleCellSelection(row, col);
    }
}

// Mirrors DeselectRow, with row 0 standing for the whole column in column mode.
void wxGrid::DeselectCol(int col)
{
    if (!m_selection)
        return;
    if (m_selection->GetSelectionMode() == wxGridSelectColumns) {
        if (m_selection->IsInSelection(0, col))
            m_selection->ToggleCellSelection(0, col);
    } else {
        for (int row = 0; row < GetNumberRows(); ++row)
            if (m_selection->IsInSelection(row, col))
                m_selection->ToggleCellSelection(row, col);
    }
}

void wxGrid::DeselectCell(int row, int col)
{
    if (m_selection && m_selection->IsInSelection(row, col))
        m_selection->ToggleCellSelection(row, col);
}

void wxGrid::ClearSelection()
{
    // Both pending blocks are repainted before the reset, since their rectangles come from the
    // coordinates cleared below.
    RefreshBlock(m_selectingTopLeft, m_selectingBottomRight);
    RefreshBlock(m_currentCellCoords, m_selectingKeyboard);
    m_selectingTopLeft = wxGridNoCellCoords;
    m_selectingBottomRight = wxGridNoCellCoords;
    m_selectingKeyboard = wxGridNoCellCoords;
    if (m_selection)
        m_selection->ClearSelection();
}

bool wxGrid::IsSelection() const
{
    // A pending block counts only once both of its corners are set.
    return m_selection &&
           (m_selection->IsSelection() ||
            (m_selectingTopLeft != wxGridNoCellCoords && m_selectingBottomRight != wxGridNoCellCoords));
}

bool wxGrid::IsInSelection(int row, int col) const
{
    if (!m_selection)
        return false;
    if (m_selection->IsInSelection(row, col))
        return true;
    // The plain comparisons rely on HighlightBlock storing the corners in order, top left before
    // bottom right.
    return m_selectingTopLeft != wxGridNoCellCoords &&
           m_selectingBottomRight != wxGridNoCellCoords &&
           row >= m_selectingTopLeft.GetRow() && col >= m_selectingTopLeft.GetCol() &&
           row <= m_selectingBottomRight.GetRow() && col <= m_selectingBottomRight.GetCol();
}

wxGridCellCoordsArray wxGrid::GetSelectedCells() const
{
    return m_selection ? m_selection->GetCells() : wxGridCellCoordsArray();
}

wxGridCellCoordsArray wxGrid::GetSelectionBlockTopLeft() const
{
    return m_selection ? m_selection->GetBlockTopLeft() : wxGridCellCoordsArray();
}

wxGridCellCoordsArray wxGrid::GetSelectionBlockBottomRight() const
{
    return m_selection ? m_selection->GetBlockBottomRight() : wxGridCellCoordsArray();
}

wxArrayInt wxGrid::GetSelectedRows() const
{
    return m_selection ? m_selection->GetRows() : wxArrayInt();
}

wxArrayInt wxGrid::GetSelectedCols() const
{
    return m_selection ? m_selection->GetCols() : wxArrayInt();
}

void wxGrid::HighlightBlock(int topRow, int leftCol, int bottomRow, int rightCol)
{
    int mode = GetSelectionMode();
    // In row and column mode the block is widened to whole lines first, so the stored corners
    // cover everything to be highlighted.
    if (mode == wxGridSelectRows) {
        leftCol = 0;
        rightCol = GetNumberCols() - 1;
    } else if (mode == wxGridSelectColumns) {
        topRow = 0;
        bottomRow = GetNumberRows() - 1;
    }
    // A drag may run upwards or to the left: corners (5,4) and (2,1) become (2,1) and (5,4).
    if (topRow > bottomRow)
        std::swap(topRow, bottomRow);
    if (leftCol > rightCol)
        std::swap(leftCol, rightCol);

    wxGridCellCoords updateTopLeft(topRow, leftCol), updateBottomRight(bottomRow, rightCol);
    bool hadBlock = m_selectingTopLeft != wxGridNoCellCoords &&
                    m_selectingBottomRight != wxGridNoCellCoords;

    if (!hadBlock) {
        RefreshBlock(updateTopLeft, updateBottomRight);
    } else if (m_selectingTopLeft != updateTopLeft || m_selectingBottomRight != updateBottomRight) {
        // Repaint only the strips that change: rows above or below and
        // columns left or right of the part both blocks share.
        int oldTop = m_selectingTopLeft.GetRow(), oldLeft = m_selectingTopLeft.GetCol();
        int oldBottom = m_selectingBottomRight.GetRow(), oldRight = m_selectingBottomRight.GetCol();
        // The u values bound both blocks together, the c values the part they share. Going from
        // rows 2-5, columns 2-5 to rows 2-7, columns 2-4 shares rows 2-5, columns 2-4, so rows 6-7
        // are repainted over columns 2-5, and column 5 over rows 2-5.
        int uTop = std::min(oldTop, topRow), uBottom = std::max(oldBottom, bottomRow);
        int uLeft = std::min(oldLeft, leftCol), uRight = std::max(oldRight, rightCol);
        int cTop = std::max(oldTop, topRow), cBottom = std::min(oldBottom, bottomRow);
        int cLeft = std::max(oldLeft, leftCol), cRight = std::min(oldRight, rightCol);
        // Blocks with no common cell are repainted as one rectangle around both, including any
        // cells between them.
        if (cTop > cBottom || cLeft > cRight) {
            RefreshBlock(wxGridCellCoords(uTop, uLeft), wxGridCellCoords(uBottom, uRight));
        } else {
            if (uTop < cTop)
                RefreshBlock(wxGridCellCoords(uTop, uLeft), wxGridCellCoords(cTop - 1, uRight));
            if (uBottom > cBottom)
                RefreshBlock(wxGridCellCoords(cBottom + 1, uLeft), wxGridCellCoords(uBottom, uRight));
            // The side strips span the shared rows only; the strips above and below already cover
            // the corners.
            if (uLeft < cLeft)
                RefreshBlock(wxGridCellCoords(cTop, uLeft), wxGridCellCoords(cBottom, cLeft - 1));
            if (uRight > cRight)
                RefreshBlock(wxGridCellCoords(cTop, cRight + 1), wxGridCellCoords(cBottom, uRight));
        }
    }
    // Stored last, because the strips are worked out from the old corners.
    m_selectingTopLeft = updateTopLeft;
    m_selectingBottomRight = updateBottomRight;
}

}  // namespace vzgrid
