// The committed selection of a grid: single cells, blocks, whole rows and
// whole columns, with repaints and range events through its view.
#include "grid/grid.h"

namespace vzgrid {

namespace {

// All four bounds are inclusive, so a one-cell block has top == bottom and left == right.
bool BlockContainsCell(int top, int left, int bottom, int right, int row, int col)
{
    return top <= row && row <= bottom && left <= col && col <= right;
}

// 1 when block 1 contains block 2, -1 when block 2 contains block 1, else 0.
int BlockContain(int t1, int l1, int b1, int r1, int t2, int l2, int b2, int r2)
{
    // Equal blocks pass this test first and give 1, so SelectBlock treats selecting the same block
    // again as already done. Blocks that merely overlap, such as rows 1..3 and 2..5, give 0.
    if (t1 <= t2 && b2 <= b1 && l1 <= l2 && r2 <= r1)
        return 1;
    if (t2 <= t1 && b1 <= b2 && l2 <= l1 && r1 <= r2)
        return -1;
    return 0;
}

// Renumbers the selection after num rows (or columns) were inserted at p,
// or -num deleted there: what lay in deleted lines goes, blocks shrink.
void ShiftLines(int p, int num, bool rows, wxGridCellCoordsArray& cells, wxArrayInt& lines,
                wxGridCellCoordsArray& blockTopLeft, wxGridCellCoordsArray& blockBottomRight)
{
    auto get = [rows](const wxGridCellCoords& c) { return rows ? c.GetRow() : c.GetCol(); };
    auto set = [rows](wxGridCellCoords& c, int v) {
        if (rows)
            c.SetRow(v);
        else
            c.SetCol(v);
    };
    auto shift = [p, num](int v, bool& gone) {
        gone = false;
        if (v < p)
            return v;
        if (num < 0 && v < p - num) {
            gone = true;
            return v;
        }
        return v + num;
    };
    bool gone;
    // n advances only when the entry stays, because RemoveAt moves the next entry into slot n.
    for (size_t n = 0; n < cells.size();) {
        int v = shift(get(cells[n]), gone);
        if (gone) {
            cells.RemoveAt(n);
            continue;
        }
        set(cells[n], v);
        ++n;
    }
    for (size_t n = 0; n < lines.GetCount();) {
        int v = shift(lines[n], gone);
        if (gone) {
            lines.RemoveAt(n);
            continue;
        }
        lines[n] = v;
        ++n;
    }
    for (size_t n = 0; n < blockTopLeft.size();) {
        int first = get(blockTopLeft[n]);
        int last = get(blockBottomRight[n]);
        // An insertion inside a block widens it: block 1..4 with two lines inserted at 3 becomes
        // 1..6. One at or before its first line moves both ends, so the size stays.
        if (num > 0) {
            if (first >= p)
                first += num;
            if (last >= p)
                last += num;
        } else if (num < 0) {
            int endDel = p - num;  // first line after the deleted ones
            if (first >= endDel)
                first += num;
            else if (first >= p)
                first = p;
            if (last >= endDel)
                last += num;
            else if (last >= p)
                last = p - 1;
            // A block lying wholly in the deleted lines ends up as p..p - 1 and is dropped. Both
            // corner arrays lose the same index, since they are matched by position.
            if (last < first) {
                blockTopLeft.RemoveAt(n);
                blockBottomRight.RemoveAt(n);
                continue;
            }
        }
        set(blockTopLeft[n], first);
        set(blockBottomRight[n], last);
        ++n;
    }
}

}  // namespace

// The view is used later without a null test, so the pointer has to stay valid as long as methods
// that reach it are called.
wxGridSelection::wxGridSelection(wxGridSelectionView* grid, int sel)
    : m_grid(grid), m_selectionMode(sel)
{
}

// Both corners are inclusive (row, column) pairs, so a single cell gives the same pair twice.
void wxGridSelection::Refresh(int top, int left, int bottom, int right)
{
    m_grid->RefreshBlock(wxGridCellCoords(top, left), wxGridCellCoords(bottom, right));
}

// For blocks the top-left array alone is enough, because the bottom-right array is changed in step
// with it.
bool wxGridSelection::IsSelection()
{
    return !m_cellSelection.empty() || !m_blockSelectionTopLeft.empty() ||
           !m_rowSelection.IsEmpty() || !m_colSelection.IsEmpty();
}

// Asks the cell, block, row and column stores in turn, since a cell may be covered by entries of
// several kinds at once. SelectCell and ToggleCellSelection rest on this answer.
bool wxGridSelection::IsInSelection(int row, int col)
{
    if (m_selectionMode == wxGridSelectionView::wxGridSelectCells) {
        for (const auto& c : m_cellSelection)
            if (c.GetRow() == row && c.GetCol() == col)
                return true;
    }
    for (size_t n = 0; n < m_blockSelectionTopLeft.size(); ++n) {
        const wxGridCellCoords& tl = m_blockSelectionTopLeft[n];
        const wxGridCellCoords& br = m_blockSelectionBottomRight[n];
        if (BlockContainsCell(tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol(), row, col))
            return true;
    }
    // The list for the axis that the mode rules out is skipped; in cells mode both lists count.
    if (m_selectionMode != wxGridSelectionView::wxGridSelectColumns &&
        m_rowSelection.Index(row) >= 0)
        return true;
    if (m_selectionMode != wxGridSelectionView::wxGridSelectRows && m_colSelection.Index(col) >= 0)
        return true;
    return false;
}

// Going from rows or columns to cells keeps everything, as whole lines and blocks are valid there
// too. The other direction has to drop what the new mode can't express.
void wxGridSelection::SetSelectionMode(int selmode)
{
    if (selmode == m_selectionMode)
        return;
    if (m_selectionMode != wxGridSelectionView::wxGridSelectCells &&
        selmode != wxGridSelectionView::wxGridSelectCells) {
        // Rows to columns or back: nothing of the old selection fits.
        ClearSelection();
        // The mode changes after ClearSelection, so the deselect event goes out while the old mode
        // still applies.
        m_selectionMode = selmode;
        return;
    }
    if (selmode != wxGridSelectionView::wxGridSelectCells) {
        // Keep only what is whole rows (or columns) already.
        m_cellSelection.clear();
        int lastRow = m_grid->GetNumberRows() - 1, lastCol = m_grid->GetNumberCols() - 1;
        for (size_t n = 0; n < m_blockSelectionTopLeft.size();) {
            const wxGridCellCoords& tl = m_blockSelectionTopLeft[n];
            const wxGridCellCoords& br = m_blockSelectionBottomRight[n];
            // With 5 columns, a block over columns 0..4 survives the change to rows mode and one
            // over 0..3 goes.
            bool keep = selmode == wxGridSelectionView::wxGridSelectRows
                            ? tl.GetCol() == 0 && br.GetCol() == lastCol
                            : tl.GetRow() == 0 && br.GetRow() == lastRow;
            if (keep) {
                ++n;
            } else {
                m_blockSelectionTopLeft.RemoveAt(n);
                m_blockSelectionBottomRight.RemoveAt(n);
            }
        }
        if (selmode == wxGridSelectionView::wxGridSelectRows)
            m_colSelection.Clear();
        else
            m_rowSelection.Clear();
        // What was dropped isn't tracked piece by piece, so the whole grid is repainted.
        Refresh(0, 0, lastRow, lastCol);
    }
    m_selectionMode = selmode;
}

void wxGridSelection::SelectRow(int row, bool ControlDown, bool ShiftDown, bool AltDown,
                                bool MetaDown)
{
    SelectLine(row, true, ControlDown, ShiftDown, AltDown, MetaDown);
}

void wxGridSelection::SelectCol(int col, bool ControlDown, bool ShiftDown, bool AltDown,
                                bool MetaDown)
{
    SelectLine(col, false, ControlDown, ShiftDown, AltDown, MetaDown);
}

// Selects one whole row (rows true) or column. A neighbouring full-width block grows by the line
// if there is one, otherwise the line goes into the row or column list. In the mode for the other
// axis the call does nothing.
void wxGridSelection::SelectLine(int line, bool rows, bool ControlDown, bool ShiftDown,
                                 bool AltDown, bool MetaDown)
{
    if (m_selectionMode == (rows ? wxGridSelectionView::wxGridSelectColumns
                                 : wxGridSelectionView::wxGridSelectRows))
        return;
    // "along" is the line's own axis, "across" the other one.
    auto along = [rows](const wxGridCellCoords& c) { return rows ? c.GetRow() : c.GetCol(); };
    auto across = [rows](const wxGridCellCoords& c) { return rows ? c.GetCol() : c.GetRow(); };
    auto setAlong = [rows](wxGridCellCoords& c, int v) {
        if (rows)
            c.SetRow(v);
        else
            c.SetCol(v);
    };
    auto at = [rows](int alongV, int acrossV) {
        return rows ? wxGridCellCoords(alongV, acrossV) : wxGridCellCoords(acrossV, alongV);
    };
    int last = (rows ? m_grid->GetNumberCols() : m_grid->GetNumberRows()) - 1;

    if (m_selectionMode == wxGridSelectionView::wxGridSelectCells) {
        // Single cells on the line become redundant. They can go before the early return below,
        // because the block found there covers them too.
        for (size_t n = 0; n < m_cellSelection.size();) {
            if (along(m_cellSelection[n]) == line)
                m_cellSelection.RemoveAt(n);
            else
                ++n;
        }
    }

    bool done = false;
    for (size_t n = 0; n < m_blockSelectionTopLeft.size();) {
        wxGridCellCoords& tl = m_blockSelectionTopLeft[n];
        wxGridCellCoords& br = m_blockSelectionBottomRight[n];
        // A block lying wholly on this line is swallowed, even one of full width; the line is then
        // stored again below.
        if (along(tl) == line && along(br) == line) {
            m_blockSelectionTopLeft.RemoveAt(n);
            m_blockSelectionBottomRight.RemoveAt(n);
            continue;
        }
        if (across(tl) == 0 && across(br) == last) {
            if (along(tl) <= line && line <= along(br))
                return;  // already selected
            if (!done && along(tl) == line + 1) {
                setAlong(tl, line);
                done = true;
            } else if (!done && along(br) == line - 1) {
                setAlong(br, line);
                done = true;
            }
        }
        ++n;
    }
    // The Index test keeps the list free of duplicates, which ToggleCellSelection relies on, as it
    // removes a single entry. A line already listed causes no repaint or event.
    if (!done) {
        wxArrayInt& lines = rows ? m_rowSelection : m_colSelection;
        if (lines.Index(line) >= 0)
            return;
        lines.Add(line);
    }

    wxGridCellCoords topLeft = at(line, 0), bottomRight = at(line, last);
    Refresh(topLeft.GetRow(), topLeft.GetCol(), bottomRight.GetRow(), bottomRight.GetCol());
    m_grid->SendRangeSelect(topLeft, bottomRight, true, ControlDown, ShiftDown, AltDown, MetaDown);
}

// Adds a block and removes the entries it makes redundant. Its corners may come in either order.
// Entries that only partly overlap it stay as they are, so several blocks may cover the same cell.
void wxGridSelection::SelectBlock(int topRow, int leftCol, int bottomRow, int rightCol,
                                  bool ControlDown, bool ShiftDown, bool AltDown, bool MetaDown,
                                  bool sendEvent)
{
    switch (m_selectionMode) {
    case wxGridSelectionView::wxGridSelectRows:
        leftCol = 0;
        rightCol = m_grid->GetNumberCols() - 1;
        break;
    case wxGridSelectionView::wxGridSelectColumns:
        topRow = 0;
        bottomRow = m_grid->GetNumberRows() - 1;
        break;
    default:
        break;
    }
    if (topRow > bottomRow)
        std::swap(topRow, bottomRow);
    if (leftCol > rightCol)
        std::swap(leftCol, rightCol);
    // After the swaps the smaller values sit in topRow and leftCol, so this catches a negative in
    // either corner. It also stops a rows mode call on a grid without columns, where rightCol is
    // -1.
    if (topRow < 0 || leftCol < 0)
        return;

    // This can't loop with SelectCell, which calls back here only in rows and columns mode.
    if (m_selectionMode == wxGridSelectionView::wxGridSelectCells && topRow == bottomRow &&
        leftCol == rightCol) {
        SelectCell(topRow, leftCol, ControlDown, ShiftDown, AltDown, MetaDown, sendEvent);
        return;
    }

    if (m_selectionMode == wxGridSelectionView::wxGridSelectCells) {
        for (size_t n = 0; n < m_cellSelection.size();) {
            const wxGridCellCoords& c = m_cellSelection[n];
            if (BlockContainsCell(topRow, leftCol, bottomRow, rightCol, c.GetRow(), c.GetCol()))
                m_cellSelection.RemoveAt(n);
            else
                ++n;
        }
    }

    // An old block that contains the new one ends the call with no repaint or event. Entries
    // removed by then are no loss, since they lay inside the new block and so inside the one that
    // contains it.
    for (size_t n = 0; n < m_blockSelectionTopLeft.size();) {
        const wxGridCellCoords& tl = m_blockSelectionTopLeft[n];
        const wxGridCellCoords& br = m_blockSelectionBottomRight[n];
        int c = BlockContain(tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol(), topRow, leftCol,
                             bottomRow, rightCol);
        if (c == 1)
            return;
        if (c == -1) {
            m_blockSelectionTopLeft.RemoveAt(n);
            m_blockSelectionBottomRight.RemoveAt(n);
            continue;
        }
        ++n;
    }

    if (m_selectionMode != wxGridSelectionView::wxGridSelectColumns) {
        int lastCol = m_grid->GetNumberCols() - 1;
        for (size_t n = 0; n < m_rowSelection.GetCount();) {
            int r = m_rowSelection[n];
            // A selected row is compared as a block one row high. With 5 columns, row 3 is
            // (3,0)-(3,4): a new block (3,1)-(3,2) is already covered, while (2,0)-(4,4) swallows
            // the row.
            int c = BlockContain(r, 0, r, lastCol, topRow, leftCol, bottomRow, rightCol);
            if (c == 1)
                return;
            if (c == -1) {
                m_rowSelection.RemoveAt(n);
                continue;
            }
            ++n;
        }
    }
    if (m_selectionMode != wxGridSelectionView::wxGridSelectRows) {
        int lastRow = m_grid->GetNumberRows() - 1;
        for (size_t n = 0; n < m_colSelection.GetCount();) {
            int cl = m_colSelection[n];
            int c = BlockContain(0, cl, lastRow, cl, topRow, leftCol, bottomRow, rightCol);
            if (c == 1)
                return;
            if (c == -1) {
                m_colSelection.RemoveAt(n);
                continue;
            }
            ++n;
        }
    }

    // Index n in one array is the partner of index n in the other, so both must grow together.
    m_blockSelectionTopLeft.Add(wxGridCellCoords(topRow, leftCol));
    m_blockSelectionBottomRight.Add(wxGridCellCoords(bottomRow, rightCol));

    Refresh(topRow, leftCol, bottomRow, rightCol);
    if (sendEvent)
        m_grid->SendRangeSelect(wxGridCellCoords(topRow, leftCol),
                                wxGridCellCoords(bottomRow, rightCol), true, ControlDown,
                                ShiftDown, AltDown, MetaDown);
}

// Selects the cell in cells mode, and its whole row or column in the other modes by way of
// SelectBlock. In cells mode a cell that some entry already covers is not stored again, and no
// repaint or event follows.
void wxGridSelection::SelectCell(int row, int col, bool ControlDown, bool ShiftDown, bool AltDown,
                                 bool MetaDown, bool sendEvent)
{
    if (m_selectionMode == wxGridSelectionView::wxGridSelectRows) {
        SelectBlock(row, 0, row, m_grid->GetNumberCols() - 1, ControlDown, ShiftDown, AltDown,
                    MetaDown, sendEvent);
        return;
    }
    if (m_selectionMode == wxGridSelectionView::wxGridSelectColumns) {
        SelectBlock(0, col, m_grid->GetNumberRows() - 1, col, ControlDown, ShiftDown, AltDown,
                    MetaDown, sendEvent);
        return;
    }
    if (IsInSelection(row, col))
        return;
    m_cellSelection.Add(wxGridCellCoords(row, col));
    Refresh(row, col, row, col);
    if (sendEvent)
        m_grid->SendRangeSelect(wxGridCellCoords(row, col), wxGridCellCoords(row, col), true,
                                ControlDown, ShiftDown, AltDown, MetaDown);
}

// Stores the pieces without removing the block itself; ToggleCellSelection has taken it out
// before. The pieces don't overlap, and the caller does the repaint and the event.
void wxGridSelection::DeselectBlockPart(int top, int left, int bottom, int right, int row, int col)
{
    // What remains of a block when one cell (cells mode), one row (rows
    // mode) or one column (columns mode) leaves it.
    auto add = [this](int t, int l, int b, int r) {
        // A cell on the block's edge yields empty pieces, such as rows 1..0 above a cell in top
        // row 1.
        if (t > b || l > r)
            return;
        // One-cell pieces go to the cell list in cells mode only, because IsInSelection ignores
        // that list in the other modes.
        if (t == b && l == r && m_selectionMode == wxGridSelectionView::wxGridSelectCells) {
            m_cellSelection.Add(wxGridCellCoords(t, l));
        } else {
            m_blockSelectionTopLeft.Add(wxGridCellCoords(t, l));
            m_blockSelectionBottomRight.Add(wxGridCellCoords(b, r));
        }
    };
    switch (m_selectionMode) {
    case wxGridSelectionView::wxGridSelectRows:
        // The row leaves over the block's whole width, so col plays no part: rows 2..6 without row
        // 4 leave 2..3 and 5..6.
        add(top, left, row - 1, right);
        add(row + 1, left, bottom, right);
        break;
    case wxGridSelectionView::wxGridSelectColumns:
        add(top, left, bottom, col - 1);
        add(top, col + 1, bottom, right);
        break;
    default:
        // Full-width strips above and below come first, then the rest of the cell's own row.
        // Taking (2,2) from (1,1)-(3,3) leaves blocks (1,1)-(1,3) and (3,1)-(3,3) and the cells
        // (2,1) and (2,3).
        add(top, left, row - 1, right);
        add(row + 1, left, bottom, right);
        add(row, left, row, col - 1);
        add(row, col + 1, row, right);
        break;
    }
}

// An unselected cell is handed to SelectCell; a selected one is taken out of each entry that
// covers it. In rows and columns mode the whole line toggles.
void wxGridSelection::ToggleCellSelection(int row, int col, bool ControlDown, bool ShiftDown,
                                          bool AltDown, bool MetaDown)
{
    if (!IsInSelection(row, col)) {
        SelectCell(row, col, ControlDown, ShiftDown, AltDown, MetaDown, true);
        return;
    }
    int lastRow = m_grid->GetNumberRows() - 1, lastCol = m_grid->GetNumberCols() - 1;

    if (m_selectionMode == wxGridSelectionView::wxGridSelectCells) {
        for (size_t n = 0; n < m_cellSelection.size();) {
            if (m_cellSelection[n] == wxGridCellCoords(row, col))
                m_cellSelection.RemoveAt(n);
            else
                ++n;
        }
    }

    // Take out every block, row and column that holds the cell first, and
    // put back what is left of them afterwards.
    std::vector<wxRect> parts;  // (x = left, y = top, width, height) in cells
    for (size_t n = 0; n < m_blockSelectionTopLeft.size();) {
        // Copies, not references, because the corners are still needed after RemoveAt.
        wxGridCellCoords tl = m_blockSelectionTopLeft[n];
        wxGridCellCoords br = m_blockSelectionBottomRight[n];
        bool hit = m_selectionMode == wxGridSelectionView::wxGridSelectRows
                       ? tl.GetRow() <= row && row <= br.GetRow()
                   : m_selectionMode == wxGridSelectionView::wxGridSelectColumns
                       ? tl.GetCol() <= col && col <= br.GetCol()
                       : BlockContainsCell(tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol(), row, col);
        if (hit) {
            m_blockSelectionTopLeft.RemoveAt(n);
            m_blockSelectionBottomRight.RemoveAt(n);
            // Both edges count, hence the + 1: columns 2..4 give x = 2 and width 3, which the
            // DeselectBlockPart call turns back into 2..4.
            parts.push_back(wxRect(tl.GetCol(), tl.GetRow(), br.GetCol() - tl.GetCol() + 1,
                                   br.GetRow() - tl.GetRow() + 1));
        } else {
            ++n;
        }
    }
    if (m_selectionMode != wxGridSelectionView::wxGridSelectColumns) {
        int i = m_rowSelection.Index(row);
        if (i >= 0) {
            m_rowSelection.RemoveAt(i);
            // In cells mode, taking column 2 from listed row 4 of a 6-column grid leaves
            // (4,0)-(4,1) and (4,3)-(4,5). In rows mode nothing is left of it.
            parts.push_back(wxRect(0, row, lastCol + 1, 1));
        }
    }
    if (m_selectionMode != wxGridSelectionView::wxGridSelectRows) {
        int i = m_colSelection.Index(col);
        if (i >= 0) {
            m_colSelection.RemoveAt(i);
            parts.push_back(wxRect(col, 0, 1, lastRow + 1));
        }
    }
    for (const wxRect& p : parts)
        DeselectBlockPart(p.y, p.x, p.y + p.height - 1, p.x + p.width - 1, row, col);

    wxGridCellCoords tl(row, col), br(row, col);
    if (m_selectionMode == wxGridSelectionView::wxGridSelectRows) {
        tl.SetCol(0);
        br.SetCol(lastCol);
    } else if (m_selectionMode == wxGridSelectionView::wxGridSelectColumns) {
        tl.SetRow(0);
        br.SetRow(lastRow);
    }
    Refresh(tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol());
    m_grid->SendRangeSelect(tl, br, false, ControlDown, ShiftDown, AltDown, MetaDown);
}

void wxGridSelection::ClearSelection()
{
    int lastRow = m_grid->GetNumberRows() - 1, lastCol = m_grid->GetNumberCols() - 1;
    // Has to be read before the lists are emptied; afterwards it would be false and the old
    // highlight would not be repainted.
    bool any = IsSelection();
    m_cellSelection.clear();
    m_blockSelectionTopLeft.clear();
    m_blockSelectionBottomRight.clear();
    m_rowSelection.Clear();
    m_colSelection.Clear();
    if (any)
        Refresh(0, 0, lastRow, lastCol);
    // One event for everything, also when nothing was selected.
    m_grid->SendRangeSelect(wxGridCellCoords(0, 0), wxGridCellCoords(lastRow, lastCol), false,
                            false, false, false, false);
}

// numRows is positive for inserted and negative for deleted rows. Selected columns aren't passed
// on, because a column number doesn't change with the rows. No repaint or event is sent from here.
void wxGridSelection::UpdateRows(size_t pos, int numRows)
{
    ShiftLines(int(pos), numRows, true, m_cellSelection, m_rowSelection, m_blockSelectionTopLeft,
               m_blockSelectionBottomRight);
}

void wxGridSelection::UpdateCols(size_t pos, int numCols)
{
    ShiftLines(int(pos), numCols, false, m_cellSelection, m_colSelection, m_blockSelectionTopLeft,
               m_blockSelectionBottomRight);
}

}  // namespace vzgrid
