// Keyboard and mouse input of the grid: cursor movement, presses, drags,
// selection by mouse and keys, and resizing rows and columns by their edges.
//
// Every move of the cursor into another row first asks DoValidation for the
// row it leaves, with an open editor's value saved beforehand, whatever
// moves it; a row that fails keeps the cursor. One user action asks once.
#include "grid/grid.h"
#include "grid/grid_moves.h"

#include <wx/dcclient.h>

#include <cstdlib>

namespace vzgrid {

// While alive, the cursor row counts as validated: the paths that asked
// DoValidation themselves do not have it asked again further down.
class wxGrid::ValidatedRowScope {
public:
    // Remembers the mark it replaces, because scopes nest: OnKeyDown opens one and
    // MoveCursorVertically opens a second inside it. The inner scope puts the outer one's row back
    // on exit, so the outer mark lasts until its own scope ends.
    explicit ValidatedRowScope(wxGrid* grid) : m_grid(grid), m_saved(grid->m_validatedRow)
    {
        // The row is taken once, at entry. If the cursor then goes from row 5 to row 6, the mark
        // still says 5, so a later request about row 6 is not suppressed.
        m_grid->m_validatedRow = m_grid->m_currentCellCoords.GetRow();
    }
    ~ValidatedRowScope() { m_grid->m_validatedRow = m_saved; }

private:
    wxGrid* m_grid;
    int m_saved;
};

namespace {

// Sets a flag for a scope and clears it however the scope ends: an
// exception out of a handler must not leave the grid deaf to its keys.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag instead of restoring an earlier value, so a scope must not be nested on the
    // same flag. Both users test their flag and return before they open one.
    ~FlagScope() { m_flag = false; }
    // A copy would clear the flag when it died, while the first scope was still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// Returns true when the cursor may leave its row, which includes the cases with nothing to ask.
// With saveEditor false an open editor is neither hidden nor saved, and the check runs on what the
// table already holds.
bool wxGrid::ValidateCursorRow(bool saveEditor)
{
    if (m_currentCellCoords == wxGridNoCellCoords)
        return true;
    const int row = m_currentCellCoords.GetRow();
    // Handlers run by DoValidation may move the cursor and arrive here again; m_inValidation lets
    // them through without recursion. A row marked by a ValidatedRowScope has had its answer
    // already.
    if (row == -1 || m_inValidation || m_validatedRow == row)
        return true;

    // The row is written back from the table: the value being typed must
    // be there first.
    bool editing = saveEditor && IsCellEditControlEnabled();
    if (editing) {
        HideCellEditControl();
        SaveEditControlValue();
    }
    bool ok = false;
    {
        // The inner block ends the flag before the editor is shown again below, so validation is
        // no longer marked as running at that point.
        FlagScope validating(m_inValidation);
        ok = DoValidation(row);
    }
    // A failed row keeps the cursor, so the editor comes back for the user to correct the value.
    // After success it stays hidden, and the caller goes on with its move or selection.
    if (!ok && editing)
        ShowCellEditControl();
    return ok;
}

// Asks about the row being left, not about newRow. A target in the same row passes at once and
// leaves an open editor alone: from row 3 to row 3 nothing is saved, from row 3 to row 4 row 3 is
// validated.
bool wxGrid::ValidateRowChange(int newRow)
{
    if (m_currentCellCoords == wxGridNoCellCoords || newRow == m_currentCellCoords.GetRow())
        return true;
    return ValidateCursorRow(true);
}

// Switches the mouse mode in a fixed order: give up the old capture, store the mode, set the
// pointer shape, then capture for a resize if asked. A null win stands for the cell window.
// m_winCapture names the window whose capture has to be given back at the next switch.
void wxGrid::ChangeCursorMode(CursorMode mode, wxWindow* win, bool captureMouse)
{
    if (mode == m_cursorMode && win == m_winCapture && captureMouse == (m_winCapture != nullptr))
        return;
    if (!win)
        win = m_gridWin;
    if (m_winCapture) {
        // The capture may have gone already by another path, and wxWidgets does not allow
        // ReleaseMouse on a window that lacks it. The pointer is cleared in either case.
        if (m_winCapture->HasCapture())
            m_winCapture->ReleaseMouse();
        m_winCapture = nullptr;
    }
    m_cursorMode = mode;
    switch (m_cursorMode) {
    case WXGRID_CURSOR_RESIZE_ROW:
        win->SetCursor(m_rowResizeCursor);
        break;
    case WXGRID_CURSOR_RESIZE_COL:
        win->SetCursor(m_colResizeCursor);
        break;
    default:
        win->SetCursor(*wxSTANDARD_CURSOR);
        break;
    }
    // The selection modes take no capture here, even if captureMouse is true. Drags that select
    // take their own in the mouse handlers.
    if (captureMouse &&
        (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW || m_cursorMode == WXGRID_CURSOR_RESIZE_COL)) {
        // Capturing twice would need two releases, so an existing capture is kept. It is recorded
        // all the same, which makes the next mode switch release it.
        if (!win->HasCapture())
            win->CaptureMouse();
        m_winCapture = win;
    }
}

// ---------------------------------------------------------------------------
// Keyboard

void wxGrid::OnKeyDown(wxKeyEvent& event)
{
    if (m_inOnKeyDown) {
        // The parent gave the key back to us: leave it to the default.
        event.Skip();
        return;
    }
    FlagScope inKeyDown(m_inOnKeyDown);

    // The parent gets the first look at the key through a copy that names it as the event object.
    // If it handles the key, the grid does nothing; the flag above stops an endless loop when the
    // parent passes the key back.
    wxWindow* parent = GetParent();
    wxKeyEvent keyEvt(event);
    keyEvt.SetEventObject(parent);
    if (parent && parent->GetEventHandler()->ProcessEvent(keyEvt))
        return;

    int key = event.GetKeyCode();
    // In a right-to-left layout the columns run the other way on screen, so the arrow keys are
    // swapped once here. The cases below can then treat WXK_RIGHT as the next higher column.
    if (GetLayoutDirection() == wxLayout_RightToLeft) {
        if (key == WXK_LEFT)
            key = WXK_RIGHT;
        else if (key == WXK_RIGHT)
            key = WXK_LEFT;
    }
    const bool shift = event.ShiftDown();
    const bool ctrl = event.ControlDown();
    const bool hasCursor = m_currentCellCoords != wxGridNoCellCoords;

    switch (key) {
    case WXK_UP:
    case WXK_DOWN:
        // The block jumps look up their target first and then ask for validation themselves, so
        // nothing is asked for them here.
        if (ctrl) {
            if (key == WXK_UP)
                MoveCursorUpBlock(shift);
            else
                MoveCursorDownBlock(shift);
        } else if (hasCursor && ValidateCursorRow(true)) {
            // MoveCursorUp and MoveCursorDown end in ValidateRowChange as well. Without this mark
            // one key press in row 4 would have row 4 validated twice.
            ValidatedRowScope asked(this);
            if (key == WXK_UP)
                MoveCursorUp(shift);
            else
                MoveCursorDown(shift);
        }
        break;

    case WXK_LEFT:
        if (ctrl)
            MoveCursorLeftBlock(shift);
        else
            MoveCursorLeft(shift);
        break;

    case WXK_RIGHT:
        if (ctrl)
            MoveCursorRightBlock(shift);
        else
            MoveCursorRight(shift);
        break;

    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        // The row is asked for before the target is known, so this happens even when the page move
        // then finds nowhere to go. The scope keeps MovePage from asking again.
        if (hasCursor && ValidateCursorRow(true)) {
            ValidatedRowScope asked(this);
            if (key == WXK_PAGEUP)
                MovePageUp();
            else
                MovePageDown();
        }
        break;

    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Return goes one row down and on the last row just closes the editor. With 10 rows, row 8
        // moves to row 9, and in row 9 the cursor stays. Shift extends the selection instead of
        // moving the cursor.
        if (ctrl) {
            event.Skip();  // an open editor may take it as a new line
        } else if (hasCursor && GetGridCursorRow() < GetNumberRows() - 1) {
            MoveCursorDown(shift);
        } else {
            DisableCellEditControl();
        }
        break;

    case WXK_TAB:
        // Tab stays inside the row: at either end it closes the editor and does not wrap. Shift
        // picks the direction here, so false is passed to keep it from extending a selection.
        if (shift) {
            if (hasCursor && GetGridCursorCol() > 0)
                MoveCursorLeft(false);
            else
                DisableCellEditControl();
        } else {
            if (hasCursor && GetGridCursorCol() < GetNumberCols() - 1)
                MoveCursorRight(false);
            else
                DisableCellEditControl();
        }
        break;

    case WXK_ESCAPE:
        ClearSelection();
        break;

    case WXK_SPACE:
        // Ctrl+Space toggles the cursor cell in the selection. Plain Space in a grid that can't be
        // edited acts as a move to the right.
        if (ctrl) {
            if (m_selection && hasCursor)
                m_selection->ToggleCellSelection(GetGridCursorRow(), GetGridCursorCol(),
                                                 event.ControlDown(), event.ShiftDown(),
                                                 event.AltDown(), event.MetaDown());
        } else if (m_editable) {
            event.Skip();  // starts the editor
        } else {
            MoveCursorRight(false);
        }
        break;

    case WXK_HOME:
    case WXK_END:
        if (ctrl) {
            int rows = GetNumberRows(), cols = GetNumberCols();
            // An empty grid has no corner cell: rows - 1 would give -1 as the target row. With 50
            // rows and 10 columns End goes to (49, 9) and Home to (0, 0).
            if (rows > 0 && cols > 0) {
                wxGridCellCoords target = key == WXK_HOME ? wxGridCellCoords(0, 0)
                                                          : wxGridCellCoords(rows - 1, cols - 1);
                // A jump within the cursor's own row, such as Home from (0, 7), passes without
                // validation.
                if (ValidateRowChange(target.GetRow())) {
                    ValidatedRowScope asked(this);
                    MakeCellVisible(target);
                    SetCurrentCell(target);
                }
            }
        } else {
            event.Skip();
        }
        break;

    default:
        event.Skip();
        break;
    }
}

void wxGrid::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SHIFT) {
        // Shift+arrow merely highlights a block while Shift is held; letting go of Shift turns the
        // pending corners into a real selection. Both corners must be set, otherwise there is
        // nothing to commit.
        if (m_selectingTopLeft != wxGridNoCellCoords &&
            m_selectingBottomRight != wxGridNoCellCoords) {
            if (m_selection)
                m_selection->SelectBlock(m_selectingTopLeft.GetRow(), m_selectingTopLeft.GetCol(),
                                         m_selectingBottomRight.GetRow(),
                                         m_selectingBottomRight.GetCol(), event.ControlDown(), true,
                                         event.AltDown(), event.MetaDown(), true);
        }
        m_selectingTopLeft = wxGridNoCellCoords;
        m_selectingBottomRight = wxGridNoCellCoords;
        // Clearing the moving corner makes the next Shift+arrow start again from the cursor. If it
        // were kept, that block would grow from where the last one ended.
        m_selectingKeyboard = wxGridNoCellCoords;
    }
    event.Skip();
}

// ---------------------------------------------------------------------------
// Cursor movement

bool wxGrid::MoveCursorVertically(int step, bool expandSelection)
{
    // Returns false when the cursor can't move: no cursor, no row in that direction, or a row that
    // fails validation. step is -1 or +1.
    if (m_currentCellCoords == wxGridNoCellCoords)
        return false;
    const int row = m_currentCellCoords.GetRow();
    const int col = m_currentCellCoords.GetCol();
    const int rows = GetNumberRows();
    if (step < 0 ? row < 0 : row >= rows)
        return false;
    // Extending moves m_selectingKeyboard and leaves the cursor where it is, so no row is left and
    // nothing is validated. From row 3, two Shift+Down presses put the corner in row 5 and
    // highlight rows 3 to 5.
    if (expandSelection) {
        if (m_selectingKeyboard == wxGridNoCellCoords)
            m_selectingKeyboard = m_currentCellCoords;
        int corner = m_selectingKeyboard.GetRow();
        if (step < 0 ? corner > 0 : corner < rows - 1) {
            m_selectingKeyboard.SetRow(corner + step);
            MakeCellVisible(m_selectingKeyboard);
            HighlightBlock(m_currentCellCoords, m_selectingKeyboard);
        }
        // The key counts as used even when the corner is already at the edge and nothing changed.
        return true;
    }
    int target = row + step;
    // The range is tested before validation, so a press at the first or last row doesn't make this
    // method ask about a row that can't be left.
    if (target < 0 || target >= rows)
        return false;
    if (!ValidateRowChange(target))
        return false;
    // The row has just passed, so the calls that move the cursor must not have it asked again. The
    // mark has to be set before SetCurrentCell, while the cursor is still in the old row.
    ValidatedRowScope asked(this);
    ClearSelection();
    MakeCellVisible(target, col);
    SetCurrentCell(target, col);
    return true;
}

// The column counterpart of MoveCursorVertically, with the same moving corner for Shift. The
// cursor stays in its row, so this method asks for no validation.
bool wxGrid::MoveCursorHorizontally(int step, bool expandSelection)
{
    if (m_currentCellCoords == wxGridNoCellCoords)
        return false;
    const int row = m_currentCellCoords.GetRow();
    const int col = m_currentCellCoords.GetCol();
    const int cols = GetNumberCols();
    if (step < 0 ? col < 0 : col >= cols)
        return false;
    if (expandSelection) {
        if (m_selectingKeyboard == wxGridNoCellCoords)
            m_selectingKeyboard = m_currentCellCoords;
        int corner = m_selectingKeyboard.GetCol();
        // The corner stops at the first and last column. With 6 columns it can go from 4 to 5, but
        // at 5 a further step right changes nothing.
        if (step < 0 ? corner > 0 : corner < cols - 1) {
            m_selectingKeyboard.SetCol(corner + step);
            MakeCellVisible(m_selectingKeyboard);
            HighlightBlock(m_currentCellCoords, m_selectingKeyboard);
        }
        return true;
    }
    int target = col + step;
    if (target < 0 || target >= cols)
        return false;
    ClearSelection();
    MakeCellVisible(row, target);
    SetCurrentCell(row, target);
    return true;
}

bool wxGrid::MoveCursorUp(bool expandSelection) { return MoveCursorVertically(-1, expandSelection); }
bool wxGrid::MoveCursorDown(bool expandSelection) { return MoveCursorVertically(+1, expandSelection); }
bool wxGrid::MoveCursorLeft(bool expandSelection) { return MoveCursorHorizontally(-1, expandSelection); }
bool wxGrid::MoveCursorRight(bool expandSelection) { return MoveCursorHorizontally(+1, expandSelection); }

// Jumps along the cursor's row or column to a target that depends on which cells are empty. The
// vertical flag picks the axis; the other coordinate stays as it is. The table must exist, because
// the emptiness test reads it directly.
bool wxGrid::MoveCursorBlock(bool vertical, int step, bool expandSelection)
{
    if (!m_table || m_currentCellCoords == wxGridNoCellCoords)
        return false;
    const int row = m_currentCellCoords.GetRow();
    const int col = m_currentCellCoords.GetCol();
    const int count = vertical ? GetNumberRows() : GetNumberCols();
    const int from = vertical ? row : col;
    // At the edge there is nowhere to jump. With 20 rows a downward jump is refused from row 19,
    // an upward one from row 0.
    if (step > 0 ? from >= count - 1 : from <= 0)
        return false;

    // BlockTarget works on one index alone. The lambda turns it into a cell: i is the row in a
    // vertical jump with col fixed, and the column in a horizontal one with row fixed.
    int to = moves::BlockTarget(from, step, count, [&](int i) {
        return vertical ? m_table->IsEmptyCell(i, col) : m_table->IsEmptyCell(row, i);
    });
    wxGridCellCoords target = vertical ? wxGridCellCoords(to, col) : wxGridCellCoords(row, to);
    // The jump is counted from the cursor, and its target becomes the moving corner outright. The
    // highlighted block runs from the cursor to that cell, and the cursor keeps its row.
    if (expandSelection) {
        MakeCellVisible(target);
        m_selectingKeyboard = target;
        HighlightBlock(m_currentCellCoords, m_selectingKeyboard);
        return true;
    }
    // A horizontal jump keeps the row, so it passes here without asking. A vertical one has to
    // validate the row it leaves.
    if (!ValidateRowChange(target.GetRow()))
        return false;
    ValidatedRowScope asked(this);
    MakeCellVisible(target);
    ClearSelection();
    SetCurrentCell(target);
    return true;
}

bool wxGrid::MoveCursorUpBlock(bool expandSelection) { return MoveCursorBlock(true, -1, expandSelection); }
bool wxGrid::MoveCursorDownBlock(bool expandSelection) { return MoveCursorBlock(true, +1, expandSelection); }
bool wxGrid::MoveCursorLeftBlock(bool expandSelection) { return MoveCursorBlock(false, -1, expandSelection); }
bool wxGrid::MoveCursorRightBlock(bool expandSelection) { return MoveCursorBlock(false, +1, expandSelection); }

// Moves by about one visible page in the same column. The target comes from the row geometry in
// m_rows and the height of the cell window, so it depends on the current row sizes.
bool wxGrid::MovePage(bool down)
{
    if (m_currentCellCoords == wxGridNoCellCoords)
        return false;
    const int row = m_currentCellCoords.GetRow();
    const int height = m_gridWin->GetClientSize().GetHeight();
    int target = down ? moves::PageDownTarget(row, m_rows, height)
                      : moves::PageUpTarget(row, m_rows, height);
    // A negative target means there is no page move to make; the check comes before validation so
    // that the row isn't asked about for nothing.
    if (target < 0)
        return false;
    if (!ValidateRowChange(target))
        return false;
    ValidatedRowScope asked(this);
    MakeCellVisible(target, m_currentCellCoords.GetCol());
    SetCurrentCell(target, m_currentCellCoords.GetCol());
    return true;
}

bool wxGrid::MovePageUp() { return MovePage(false); }
bool wxGrid::MovePageDown() { return MovePage(true); }

// ---------------------------------------------------------------------------
// Resizing by mouse

void wxGrid::DrawResizeLine(int pos, bool row)
{
    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);
    int x0, y0;
    // This is the unscrolled position of the window's top left corner. The line covers just the
    // visible part: scrolled 150 to the right in a window 400 wide, a row line runs from x = 150
    // to 550.
    CalcUnscrolledPosition(0, 0, &x0, &y0);
    wxClientDC dc(m_gridWin);
    // Shifts the drawing origin by the scroll offset, so pos can be given in the same unscrolled
    // coordinates as the row tops and column lefts.
    PrepareDC(dc);
    // Inverting makes the line its own eraser: a second draw at the same position restores the
    // pixels. Callers therefore have to draw in pairs and remember where the last line is.
    dc.SetLogicalFunction(wxINVERT);
    dc.SetPen(*wxBLACK_PEN);
    if (row)
        dc.DrawLine(x0, pos, x0 + cw, pos);
    else
        dc.DrawLine(pos, y0, pos, y0 + ch);
}

// Moves the guide line to the pointer without resizing yet; the size is applied on release. The
// position is unscrolled, and row tells which of its coordinates counts.
void wxGrid::DoDragResize(const wxPoint& unscrolled, bool row)
{
    if (m_dragRowOrCol < 0)
        return;
    int pos;
    // The line can't go above the row's minimal height. For a row with top 100 and minimum 15, a
    // pointer at y = 90 still gives a line at 115.
    if (row)
        pos = std::max(unscrolled.y, GetRowTop(m_dragRowOrCol) + GetRowMinimalHeight(m_dragRowOrCol));
    else
        pos = std::max(unscrolled.x, GetColLeft(m_dragRowOrCol) + GetColMinimalWidth(m_dragRowOrCol));
    // A value of -1 means no line is on screen. Otherwise the old line is inverted away before the
    // new one is drawn; without this each move would leave a line behind.
    if (m_dragLastPos >= 0)
        DrawResizeLine(m_dragLastPos, row);
    DrawResizeLine(pos, row);
    m_dragLastPos = pos;
}

// The windowing system may fold the last moves of a drag into the release:
// once a drag has begun, the size follows the point of release.
void wxGrid::FollowRelease(const wxPoint& unscrolled, bool row)
{
    // A press and release on an edge without a drag leaves m_dragLastPos at -1, so it isn't taken
    // as a request to resize.
    if (m_dragLastPos >= 0)
        DoDragResize(unscrolled, row);
}

// Applies the dragged height: erase the guide line, put the editor's value away, set the size,
// repaint what moved, then show the editor again. It relies on m_dragLastPos and m_dragRowOrCol,
// so callers reset the position only afterwards.
void wxGrid::DoEndDragResizeRow()
{
    // Without a line or a row nothing was dragged. Going on would draw a guide line instead of
    // erasing one.
    if (m_dragLastPos < 0 || m_dragRowOrCol < 0)
        return;
    DrawResizeLine(m_dragLastPos, true);
    HideCellEditControl();
    SaveEditControlValue();

    const int row = m_dragRowOrCol;
    const int top = GetRowTop(row);
    SetRowSize(row, std::max(m_dragLastPos - top, GetRowMinimalAcceptableHeight()));

    if (!GetBatchCount()) {
        // Cells spanning rows from above reach into the resized row.
        int from = top;
        int cw, ch;
        m_gridWin->GetClientSize(&cw, &ch);
        int x0, y0;
        CalcUnscrolledPosition(0, 0, &x0, &y0);
        // Just the columns in view are searched for spans, since only visible cells need a
        // repaint. The loop's col >= 0 test skips the search when no column is found.
        int left = XToCol(x0, true), right = XToCol(x0 + cw, true);
        for (int col = left; col >= 0 && col <= right; ++col) {
            int rows, cols;
            GetCellSize(row, col, &rows, &cols);
            // A negative size marks a cell covered by a span and gives the offset to the span's
            // first cell. In row 7 a value of -2 leads to row 5, so painting must start at the top
            // of row 5.
            if (rows < 0)
                from = std::min(from, GetRowTop(row + rows));
        }
        int y;
        // Row tops are unscrolled while Refresh wants window coordinates. Everything below the
        // resized row has shifted too, so both rectangles reach down to the bottom of the window.
        CalcScrolledPosition(0, top, nullptr, &y);
        wxRect labels(0, y, m_rowLabelWin->GetClientSize().GetWidth(), ch - y);
        m_rowLabelWin->Refresh(true, &labels);
        CalcScrolledPosition(0, from, nullptr, &y);
        wxRect cells(0, y, cw, ch - y);
        m_gridWin->Refresh(false, &cells);
    }
    // The editor returns after the new size is in place, so that it can be laid out in the resized
    // cell.
    ShowCellEditControl();
}

// The same steps as DoEndDragResizeRow with the axes exchanged: the width comes from the line's x,
// and the repaint reaches to the right edge of the window.
void wxGrid::DoEndDragResizeCol()
{
    if (m_dragLastPos < 0 || m_dragRowOrCol < 0)
        return;
    DrawResizeLine(m_dragLastPos, false);
    HideCellEditControl();
    SaveEditControlValue();

    const int col = m_dragRowOrCol;
    const int left = GetColLeft(col);
    // With the column's left at 200 and the line at 275 the width becomes 75, or the column's own
    // minimum if that is larger.
    SetColSize(col, std::max(m_dragLastPos - left, GetColMinimalWidth(col)));

    if (!GetBatchCount()) {
        int from = left;
        int cw, ch;
        m_gridWin->GetClientSize(&cw, &ch);
        int x0, y0;
        CalcUnscrolledPosition(0, 0, &x0, &y0);
        int top = YToRow(y0, true), bottom = YToRow(y0 + ch, true);
        for (int row = top; row >= 0 && row <= bottom; ++row) {
            int rows, cols;
            GetCellSize(row, col, &rows, &cols);
            // A covered cell in column 5 with cols = -1 belongs to a span that starts in column 4,
            // so the repaint has to begin there.
            if (cols < 0)
                from = std::min(from, GetColLeft(col + cols));
        }
        int x;
        CalcScrolledPosition(left, 0, &x, nullptr);
        wxRect labels(x, 0, cw - x, m_colLabelWin->GetClientSize().GetHeight());
        m_colLabelWin->Refresh(true, &labels);
        CalcScrolledPosition(from, 0, &x, nullptr);
        wxRect cells(x, 0, cw - x, ch);
        m_gridWin->Refresh(false, &cells);
    }
    ShowCellEditControl();
}

// ---------------------------------------------------------------------------
// Mouse in the cell area

void wxGrid::HighlightDragBlock(const wxGridCellCoords& coords, bool command)
{
    // With the command key the block runs from m_selectingKeyboard, which the press set to the
    // pressed cell. Otherwise the first step highlights the one cell under the pointer, and once a
    // selection exists the block runs from the cursor to the pointer.
    if (command) {
        if (m_selectingKeyboard == wxGridNoCellCoords)
            m_selectingKeyboard = coords;
        HighlightBlock(m_selectingKeyboard, coords);
    } else if (IsSelection()) {
        HighlightBlock(m_currentCellCoords, coords);
    } else {
        HighlightBlock(coords, coords);
    }
}

// Handles one mouse event over the cells. Movement with a button down is treated first and
// returns; anything else ends the drag state. Hovering near an edge picks a resize mode, dragging
// moves the line or the block, and the release commits whichever mode is active.
void wxGrid::ProcessGridCellMouseEvent(wxMouseEvent& event)
{
    int x, y;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &x, &y);
    wxGridCellCoords coords = XYToCell(x, y);
    if (coords != wxGridNoCellCoords) {
        int cellRows, cellCols;
        GetCellSize(coords.GetRow(), coords.GetCol(), &cellRows, &cellCols);
        // Inside a span the event belongs to the span's first cell. For (4, 3) with sizes -1 and 0
        // the result is (3, 3); std::min keeps positive sizes from moving the cell.
        if (cellRows <= 0 || cellCols <= 0)
            coords.Set(coords.GetRow() + std::min(cellRows, 0), coords.GetCol() + std::min(cellCols, 0));
    }

    if (event.Dragging()) {
        // Small movements during a click are not a drag. The first event stores the start point,
        // and the drag begins once either axis is 4 pixels away: an offset of (3, 3) is ignored,
        // (4, 0) starts it.
        if (!m_isDragging) {
            if (m_startDragPos == wxDefaultPosition) {
                m_startDragPos = event.GetPosition();
                return;
            }
            if (std::abs(m_startDragPos.x - event.GetX()) < 4 &&
                std::abs(m_startDragPos.y - event.GetY()) < 4)
                return;
        }
        m_isDragging = true;

        if (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW || m_cursorMode == WXGRID_CURSOR_RESIZE_COL) {
            if (event.LeftIsDown())
                DoDragResize(wxPoint(x, y), m_cursorMode == WXGRID_CURSOR_RESIZE_ROW);
            return;
        }
        if (m_cursorMode != WXGRID_CURSOR_SELECT_CELL)
            return;

        // The typed value goes to the table before the selection spreads, and the hidden editor
        // doesn't cover the highlighted cells.
        if (IsCellEditControlShown()) {
            HideCellEditControl();
            SaveEditControlValue();
        }
        if (coords != wxGridNoCellCoords) {
            HighlightDragBlock(coords, event.CmdDown());
            // Scrolls along when the pointer reaches a cell that isn't in view.
            if (!IsVisible(coords))
                MakeCellVisible(coords);
        }
        // Capture keeps the drag going and delivers the release when the pointer is outside the
        // window. Recording it in m_winCapture is what lets the release branch give it back.
        if (!m_winCapture) {
            if (!m_gridWin->HasCapture())
                m_gridWin->CaptureMouse();
            m_winCapture = m_gridWin;
        }
        return;
    }

    // The release branch still needs to know whether a drag was going on, so the flag is copied
    // before it is reset. Clearing the start point makes the next drag measure its 4 pixels
    // afresh.
    const bool wasDragging = m_isDragging;
    m_isDragging = false;
    m_startDragPos = wxDefaultPosition;

    if (event.LeftDown()) {
        if (coords == wxGridNoCellCoords)
            return;
        // Validation comes before the click event, so handlers aren't told of a click into another
        // row that is then refused.
        if (!ValidateRowChange(coords.GetRow()))
            return;
        ValidatedRowScope asked(this);

        // A nonzero result ends the handling here: the cursor and the selection stay as they were.
        if (SendEvent(wxEVT_GRID_CELL_LEFT_CLICK, coords.GetRow(), coords.GetCol(), event) != 0)
            return;
        if (!event.CmdDown())
            ClearSelection();
        // Shift selects from the cursor to the pressed cell and leaves the cursor in place, so the
        // next Shift+click starts from the same corner.
        if (event.ShiftDown()) {
            if (m_selection && m_currentCellCoords != wxGridNoCellCoords)
                m_selection->SelectBlock(m_currentCellCoords.GetRow(), m_currentCellCoords.GetCol(),
                                         coords.GetRow(), coords.GetCol(), event.ControlDown(),
                                         event.ShiftDown(), event.AltDown(), event.MetaDown(), true);
            return;
        }
        // A press near an edge may be the start of a resize, so it doesn't move the cursor.
        if (XToEdgeOfCol(x) >= 0 || YToEdgeOfRow(y) >= 0)
            return;

        DisableCellEditControl();
        MakeCellVisible(coords);
        if (event.CmdDown()) {
            if (m_selection)
                m_selection->ToggleCellSelection(coords.GetRow(), coords.GetCol(),
                                                 event.ControlDown(), event.ShiftDown(),
                                                 event.AltDown(), event.MetaDown());
            // Drops a pending block so that the release won't commit it over the toggled cell. The
            // pressed cell becomes the anchor for a drag with the command key.
            m_selectingTopLeft = wxGridNoCellCoords;
            m_selectingBottomRight = wxGridNoCellCoords;
            m_selectingKeyboard = coords;
        } else {
            // Pressing the cell that already has the cursor arms the editor, which the release
            // then opens. This has to be compared before SetCurrentCell, after which the two would
            // be equal.
            m_waitForSlowClick = m_currentCellCoords == coords;
            SetCurrentCell(coords);
            if (GetSelectionMode() != wxGridSelectCells)
                HighlightBlock(coords, coords);
        }
    } else if (event.LeftDClick()) {
        if (coords == wxGridNoCellCoords)
            return;
        DisableCellEditControl();
        if (XToEdgeOfCol(x) < 0 && YToEdgeOfRow(y) < 0) {
            // If no handler took the double click, the release that follows it opens the editor
            // through the same flag as a slow second click.
            if (SendEvent(wxEVT_GRID_CELL_LEFT_DCLICK, coords.GetRow(), coords.GetCol(), event) == 0)
                m_waitForSlowClick = true;
        }
    } else if (event.LeftUp()) {
        if (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW) {
            // The mode is back to selection before the size is applied, which is why the direction
            // is passed on as a literal to FollowRelease.
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL);
            FollowRelease(wxPoint(x, y), true);
            DoEndDragResizeRow();
            SendEvent(wxEVT_GRID_ROW_SIZE, m_dragRowOrCol, -1, event);
        } else if (m_cursorMode == WXGRID_CURSOR_RESIZE_COL) {
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL);
            FollowRelease(wxPoint(x, y), false);
            DoEndDragResizeCol();
            SendEvent(wxEVT_GRID_COL_SIZE, -1, m_dragRowOrCol, event);
        } else if (m_cursorMode == WXGRID_CURSOR_SELECT_CELL) {
            if (m_winCapture) {
                if (m_winCapture->HasCapture())
                    m_winCapture->ReleaseMouse();
                m_winCapture = nullptr;
            }
            // Release on the armed cursor cell, pressed earlier as the current cell. An editor
            // opens only if the cell allows it.
            if (coords == m_currentCellCoords && m_waitForSlowClick && CanEnableCellControl()) {
                ClearSelection();
                EnableCellEditControl();
                // Enabling can be refused, so the editor is fetched only when the flag confirms
                // it.
                if (m_cellEditCtrlEnabled) {
                    wxGridCellEditor* editor = GetCellEditor(coords.GetRow(), coords.GetCol());
                    if (editor) {
                        if (editor->IsCreated())
                            editor->StartingClick();
                        // GetCellEditor hands out a counted reference, which has to be given back
                        // here.
                        editor->DecRef();
                    }
                }
                m_waitForSlowClick = false;
            } else if (m_selectingTopLeft != wxGridNoCellCoords &&
                       m_selectingBottomRight != wxGridNoCellCoords) {
                // The last moves of a drag may come folded into the release.
                if (wasDragging && coords != wxGridNoCellCoords)
                    HighlightDragBlock(coords, event.CmdDown());
                if (m_selection)
                    m_selection->SelectBlock(m_selectingTopLeft.GetRow(), m_selectingTopLeft.GetCol(),
                                             m_selectingBottomRight.GetRow(),
                                             m_selectingBottomRight.GetCol(), event.ControlDown(),
                                             event.ShiftDown(), event.AltDown(), event.MetaDown(),
                                             true);
                // The block is committed now. Corners left behind would have the next release
                // select it again.
                m_selectingTopLeft = wxGridNoCellCoords;
                m_selectingBottomRight = wxGridNoCellCoords;
                ShowCellEditControl();
            }
        }
        // No guide line remains after a release. A stale position would make the next plain click
        // on an edge count as a drag.
        m_dragLastPos = -1;
    } else if (event.RightDown()) {
        if (coords == wxGridNoCellCoords)
            return;
        DisableCellEditControl();
        SendEvent(wxEVT_GRID_CELL_RIGHT_CLICK, coords.GetRow(), coords.GetCol(), event);
    } else if (event.RightDClick()) {
        if (coords == wxGridNoCellCoords)
            return;
        DisableCellEditControl();
        SendEvent(wxEVT_GRID_CELL_RIGHT_DCLICK, coords.GetRow(), coords.GetCol(), event);
    } else if (event.Moving() && !event.IsButton()) {
        int dragRow = YToEdgeOfRow(y);
        int dragCol = XToEdgeOfCol(x);
        // Where a row edge and a column edge meet, the direction is unclear, so neither resize is
        // offered.
        if (coords == wxGridNoCellCoords || (dragRow >= 0 && dragCol >= 0)) {
            if (m_cursorMode != WXGRID_CURSOR_SELECT_CELL)
                ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL);
        } else if (dragRow >= 0) {
            m_dragRowOrCol = dragRow;
            // Hovering changes the mode and the pointer shape without capturing, since no button
            // is down and other windows still need the mouse. The edge was stored just before, for
            // the drag that may follow.
            if (m_cursorMode == WXGRID_CURSOR_SELECT_CELL && CanDragRowSize() && CanDragGridSize())
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_ROW, nullptr, false);
        } else if (dragCol >= 0) {
            m_dragRowOrCol = dragCol;
            if (m_cursorMode == WXGRID_CURSOR_SELECT_CELL && CanDragColSize() && CanDragGridSize())
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_COL, nullptr, false);
        } else if (m_cursorMode != WXGRID_CURSOR_SELECT_CELL) {
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL);
        }
    }
}

// ---------------------------------------------------------------------------
// Mouse in the label windows

void wxGrid::ProcessRowLabelMouseEvent(wxMouseEvent& event)
{
    int y;
    CalcUnscrolledPosition(0, event.GetY(), nullptr, &y);
    // Only y matters in the row labels. A negative row means the pointer isn't on a row, and the
    // branches below test for it.
    const int row = YToRow(y);

    if (event.Dragging()) {
        // Unlike in the cell area there is no 4 pixel threshold: the first drag event starts the
        // drag and takes the capture.
        if (!m_isDragging) {
            m_isDragging = true;
            if (!m_rowLabelWin->HasCapture())
                m_rowLabelWin->CaptureMouse();
        }
        if (event.LeftIsDown()) {
            // The mode set by the press decides what the drag does: on an edge it moves the guide
            // line, on a label it adds the rows it passes over.
            if (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW)
                DoDragResize(wxPoint(0, y), true);
            else if (m_cursorMode == WXGRID_CURSOR_SELECT_ROW && row >= 0 && m_selection)
                m_selection->SelectRow(row, event.ControlDown(), event.ShiftDown(), event.AltDown(),
                                       event.MetaDown());
        }
        return;
    }
    // While dragging, the pointer may cross the window's border; treating that as an end would
    // break off the drag.
    if (m_isDragging && (event.Entering() || event.Leaving()))
        return;
    if (m_isDragging) {
        // Releases just the capture taken by the drag branch. If m_winCapture names this window,
        // ChangeCursorMode owns the release and does it when the mode changes.
        if (m_rowLabelWin->HasCapture() && m_winCapture != m_rowLabelWin)
            m_rowLabelWin->ReleaseMouse();
        m_isDragging = false;
    }

    if (event.Entering() || event.Leaving()) {
        ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_rowLabelWin);
    } else if (event.LeftDown()) {
        int edge = YToEdgeOfRow(y);
        if (edge >= 0) {
            if (CanDragRowSize()) {
                m_dragRowOrCol = edge;
                // Here the press itself captures, so the line can be pulled beyond the narrow
                // label window.
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_ROW, m_rowLabelWin);
            }
            return;
        }
        // This comes before the test for a negative row, so a press past the rows also has the
        // cursor row validated.
        if (!ValidateRowChange(row))
            return;
        if (row < 0)
            return;
        if (SendEvent(wxEVT_GRID_LABEL_LEFT_CLICK, row, -1, event) != 0)
            return;
        if (!event.ShiftDown() && !event.CmdDown())
            ClearSelection();
        if (m_selection) {
            // Shift selects whole rows from the cursor's to the pressed one: with the cursor in
            // row 2, a press on row 6 covers rows 2 to 6 from column 0 to the last.
            if (event.ShiftDown() && m_currentCellCoords != wxGridNoCellCoords)
                m_selection->SelectBlock(m_currentCellCoords.GetRow(), 0, row, GetNumberCols() - 1,
                                         event.ControlDown(), event.ShiftDown(), event.AltDown(),
                                         event.MetaDown(), true);
            else
                m_selection->SelectRow(row, event.ControlDown(), false, event.AltDown(),
                                       event.MetaDown());
        }
        // Makes a drag that follows extend the selection in the dragging branch; the release sets
        // the mode back.
        ChangeCursorMode(WXGRID_CURSOR_SELECT_ROW, m_rowLabelWin);
    } else if (event.LeftDClick()) {
        int edge = YToEdgeOfRow(y);
        if (edge >= 0) {
            // A double click on an edge fits the label size instead of starting a resize. The mode
            // and line position are reset, because the first press of the pair had already entered
            // the resize mode.
            AutoSizeRowLabelSize(edge);
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_rowLabelWin);
            m_dragLastPos = -1;
        } else if (row >= 0) {
            SendEvent(wxEVT_GRID_LABEL_LEFT_DCLICK, row, -1, event);
        }
    } else if (event.LeftUp()) {
        if (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW) {
            // The line follows the release point first, then the size is applied, and the event
            // goes out last so that handlers read the new height.
            FollowRelease(wxPoint(0, y), true);
            DoEndDragResizeRow();
            SendEvent(wxEVT_GRID_ROW_SIZE, m_dragRowOrCol, -1, event);
        }
        ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_rowLabelWin);
        m_dragLastPos = -1;
    } else if (event.RightDown()) {
        if (row >= 0)
            SendEvent(wxEVT_GRID_LABEL_RIGHT_CLICK, row, -1, event);
    } else if (event.RightDClick()) {
        if (row >= 0)
            SendEvent(wxEVT_GRID_LABEL_RIGHT_DCLICK, row, -1, event);
    } else if (event.Moving()) {
        // Stored on every plain move, so off the edges it turns negative and a later DoDragResize
        // has nothing to act on.
        m_dragRowOrCol = YToEdgeOfRow(y);
        if (m_dragRowOrCol >= 0) {
            if (m_cursorMode == WXGRID_CURSOR_SELECT_CELL && CanDragRowSize())
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_ROW, m_rowLabelWin, false);
        } else if (m_cursorMode != WXGRID_CURSOR_SELECT_CELL) {
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_rowLabelWin, false);
        }
    }
}

// The column counterpart of ProcessRowLabelMouseEvent: x takes the place of y, and the same
// capture and mode rules apply. Validation differs, as a column label names no target row.
void wxGrid::ProcessColLabelMouseEvent(wxMouseEvent& event)
{
    int x;
    CalcUnscrolledPosition(event.GetX(), 0, &x, nullptr);
    const int col = XToCol(x);

    if (event.Dragging()) {
        if (!m_isDragging) {
            m_isDragging = true;
            if (!m_colLabelWin->HasCapture())
                m_colLabelWin->CaptureMouse();
        }
        if (event.LeftIsDown()) {
            if (m_cursorMode == WXGRID_CURSOR_RESIZE_COL)
                DoDragResize(wxPoint(x, 0), false);
            else if (m_cursorMode == WXGRID_CURSOR_SELECT_COL && col >= 0 && m_selection)
                m_selection->SelectCol(col, event.ControlDown(), event.ShiftDown(), event.AltDown(),
                                       event.MetaDown());
        }
        return;
    }
    if (m_isDragging && (event.Entering() || event.Leaving()))
        return;
    if (m_isDragging) {
        // Leaves a capture recorded in m_winCapture to ChangeCursorMode, as in the row labels, so
        // that it isn't released twice.
        if (m_colLabelWin->HasCapture() && m_winCapture != m_colLabelWin)
            m_colLabelWin->ReleaseMouse();
        m_isDragging = false;
    }

    if (event.Entering() || event.Leaving()) {
        ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_colLabelWin);
    } else if (event.LeftDown()) {
        int edge = XToEdgeOfCol(x);
        if (edge >= 0) {
            if (CanDragColSize()) {
                m_dragRowOrCol = edge;
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_COL, m_colLabelWin);
            }
            return;
        }
        // With no new row to compare, the cursor row is validated on each press that isn't on an
        // edge, even though the cursor stays. An open editor's value is saved first.
        if (!ValidateCursorRow(true))
            return;
        if (col < 0)
            return;
        if (SendEvent(wxEVT_GRID_LABEL_LEFT_CLICK, -1, col, event) != 0)
            return;
        if (!event.ShiftDown() && !event.CmdDown())
            ClearSelection();
        if (m_selection) {
            // With the cursor in column 1, Shift and a press on column 4 select columns 1 to 4
            // from the first row to the last.
            if (event.ShiftDown() && m_currentCellCoords != wxGridNoCellCoords)
                m_selection->SelectBlock(0, m_currentCellCoords.GetCol(), GetNumberRows() - 1, col,
                                         event.ControlDown(), event.ShiftDown(), event.AltDown(),
                                         event.MetaDown(), true);
            else
                m_selection->SelectCol(col, event.ControlDown(), false, event.AltDown(),
                                       event.MetaDown());
        }
        ChangeCursorMode(WXGRID_CURSOR_SELECT_COL, m_colLabelWin);
    } else if (event.LeftDClick()) {
        int edge = XToEdgeOfCol(x);
        if (edge >= 0) {
            AutoSizeColLabelSize(edge);
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_colLabelWin);
            m_dragLastPos = -1;
        } else if (col >= 0) {
            SendEvent(wxEVT_GRID_LABEL_LEFT_DCLICK, -1, col, event);
        }
    } else if (event.LeftUp()) {
        if (m_cursorMode == WXGRID_CURSOR_RESIZE_COL) {
            FollowRelease(wxPoint(x, 0), false);
            // The mode is still the resize mode here and is reset after the event. m_dragLastPos
            // must survive until this call, since the width is worked out from it.
            DoEndDragResizeCol();
            SendEvent(wxEVT_GRID_COL_SIZE, -1, m_dragRowOrCol, event);
        }
        ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_colLabelWin);
        m_dragLastPos = -1;
    } else if (event.RightDown()) {
        if (col >= 0)
            SendEvent(wxEVT_GRID_LABEL_RIGHT_CLICK, -1, col, event);
    } else if (event.RightDClick()) {
        if (col >= 0)
            SendEvent(wxEVT_GRID_LABEL_RIGHT_DCLICK, -1, col, event);
    } else if (event.Moving()) {
        m_dragRowOrCol = XToEdgeOfCol(x);
        if (m_dragRowOrCol >= 0) {
            // Shows the resize pointer without capturing; the capture follows when the button goes
            // down on the edge.
            if (m_cursorMode == WXGRID_CURSOR_SELECT_CELL && CanDragColSize())
                ChangeCursorMode(WXGRID_CURSOR_RESIZE_COL, m_colLabelWin, false);
        } else if (m_cursorMode != WXGRID_CURSOR_SELECT_CELL) {
            ChangeCursorMode(WXGRID_CURSOR_SELECT_CELL, m_colLabelWin, false);
        }
    }
}

// The corner belongs to no row or column, so its events carry -1 for both. Only the left press
// changes anything in the grid itself.
void wxGrid::ProcessCornerLabelMouseEvent(wxMouseEvent& event)
{
    if (event.LeftDown()) {
        // Selecting everything does not take the cursor out of its row, so
        // an open editor stays as it is.
        if (!ValidateCursorRow(false))
            return;
        // Everything is selected only if no handler has dealt with the click.
        if (SendEvent(wxEVT_GRID_LABEL_LEFT_CLICK, -1, -1, event) == 0)
            SelectAll();
    } else if (event.LeftDClick()) {
        SendEvent(wxEVT_GRID_LABEL_LEFT_DCLICK, -1, -1, event);
    } else if (event.RightDown()) {
        SendEvent(wxEVT_GRID_LABEL_RIGHT_CLICK, -1, -1, event);
    } else if (event.RightDClick()) {
        SendEvent(wxEVT_GRID_LABEL_RIGHT_DCLICK, -1, -1, event);
    }
}

}  // namespace vzgrid
