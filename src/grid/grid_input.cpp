// Keyboard and mouse input of the grid's windows.
#include "grid/grid.h"

namespace vzgrid {

void wxGrid::ChangeCursorMode(CursorMode mode, wxWindow* win, bool captureMouse)
{
    if (mode == m_cursorMode && win == m_winCapture && captureMouse == (m_winCapture != nullptr))
        return;
    if (!win)
        win = m_gridWin;
    if (m_winCapture) {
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
    if (captureMouse &&
        (m_cursorMode == WXGRID_CURSOR_RESIZE_ROW || m_cursorMode == WXGRID_CURSOR_RESIZE_COL)) {
        win->CaptureMouse();
        m_winCapture = win;
    }
}

void wxGrid::ProcessGridCellMouseEvent(wxMouseEvent& event)
{
    int x, y;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &x, &y);
    wxGridCellCoords coords = XYToCell(x, y);

    if (event.LeftDown() && coords != wxGridNoCellCoords) {
        if (m_currentCellCoords != wxGridNoCellCoords && m_currentCellCoords.GetRow() != -1 &&
            coords.GetRow() != m_currentCellCoords.GetRow()) {
            if (IsCellEditControlEnabled()) {
                HideCellEditControl();
                SaveEditControlValue();
            }
            if (!DoValidation(m_currentCellCoords.GetRow()))
                return;
        }
        if (SendEvent(wxEVT_GRID_CELL_LEFT_CLICK, coords.GetRow(), coords.GetCol(), event) != 0)
            return;
        if (!event.ControlDown())
            ClearSelection();
        DisableCellEditControl();
        MakeCellVisible(coords);
        SetCurrentCell(coords);
    } else if (event.RightDown() && coords != wxGridNoCellCoords) {
        DisableCellEditControl();
        SendEvent(wxEVT_GRID_CELL_RIGHT_CLICK, coords.GetRow(), coords.GetCol(), event);
    } else {
        event.Skip();
    }
}

void wxGrid::ProcessRowLabelMouseEvent(wxMouseEvent& event)
{
    event.Skip();
}

void wxGrid::ProcessColLabelMouseEvent(wxMouseEvent& event)
{
    event.Skip();
}

void wxGrid::ProcessCornerLabelMouseEvent(wxMouseEvent& event)
{
    if (event.LeftDown()) {
        if (m_currentCellCoords != wxGridNoCellCoords && !DoValidation(m_currentCellCoords.GetRow()))
            return;
        if (SendEvent(wxEVT_GRID_LABEL_LEFT_CLICK, -1, -1, event) == 0)
            SelectAll();
    } else {
        event.Skip();
    }
}

void wxGrid::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void wxGrid::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
}

}  // namespace vzgrid
