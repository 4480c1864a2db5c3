// The cell editing life cycle: opening, placing, hiding, saving and closing
// the cursor cell's editor, and starting it from the keyboard.
#include "grid/grid.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace vzgrid {

// This handler sits in front of the editor's control, so it sees these events first. Skip() passes
// an event on to the control; a case that does not call it keeps the event away from the control's
// own handling.
wxBEGIN_EVENT_TABLE(wxGridCellEditorEvtHandler, wxEvtHandler)
    EVT_KILL_FOCUS(wxGridCellEditorEvtHandler::OnKillFocus)
    EVT_COMBOBOX_DROPDOWN(wxID_ANY, wxGridCellEditorEvtHandler::OnComboDropDown)
    EVT_COMBOBOX_CLOSEUP(wxID_ANY, wxGridCellEditorEvtHandler::OnComboCloseUp)
    EVT_COMBOBOX(wxID_ANY, wxGridCellEditorEvtHandler::OnComboSelected)
    EVT_CHECKBOX(wxID_ANY, wxGridCellEditorEvtHandler::OnCheckBox)
    EVT_KEY_DOWN(wxGridCellEditorEvtHandler::OnKeyDown)
    EVT_CHAR(wxGridCellEditorEvtHandler::OnChar)
wxEND_EVENT_TABLE()

void wxGridCellEditorEvtHandler::OnKillFocus(wxFocusEvent& event)
{
    // An open drop-down list takes the focus from its combo box, before it
    // reports itself open, to a window of the toolkit's own (none of ours):
    // the editor stays until the list has given the chosen item.
    if (m_inSetFocus || m_inDropDown)
        return;
    // No window of the program gets the focus. For a combo box that can be its own list opening,
    // so the editor stays open.
    if (!event.GetWindow() && dynamic_cast<wxComboBox*>(m_editor->GetControl())) {
        event.Skip();
        return;
    }
    // Closing the editor this way also saves its value, so leaving the control keeps what was
    // typed.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    event.Skip();
}

void wxGridCellEditorEvtHandler::OnComboDropDown(wxCommandEvent& event)
{
    // While this is set, OnKillFocus ignores the loss of focus; OnComboCloseUp clears it again.
    m_inDropDown = true;
    event.Skip();
}

void wxGridCellEditorEvtHandler::OnComboCloseUp(wxCommandEvent& event)
{
    m_inDropDown = false;
    event.Skip();
}

void wxGridCellEditorEvtHandler::OnComboSelected(wxCommandEvent& event)
{
    // An item picked from the list is the cell's value at once, as the
    // arrow keys' choice is when the editor closes: a click on a tool next
    // must not find the old value in the cell.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    event.Skip();
}

void wxGridCellEditorEvtHandler::OnCheckBox(wxCommandEvent& event)
{
    // A check box's state is the cell's value as soon as it shows: whatever
    // reads the grid next (a statement built from it, say) must find what
    // the box shows, not what it showed when it opened.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    event.Skip();
}

void wxGridCellEditorEvtHandler::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // Has to come before the closing, which saves the control's content: after the reset, that
        // content is the value the cell had at the start, so the typed text is dropped.
        m_editor->Reset();
        m_grid->DisableCellEditControl();
        break;
    case WXK_TAB:
        // The grid decides where Tab leads, so the key goes to its handler and not to the control.
        m_grid->GetEventHandler()->ProcessEvent(event);
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // The grid gets Enter first; the editor handles it itself only if nothing there has
        // processed it.
        if (!m_grid->GetEventHandler()->ProcessEvent(event))
            m_editor->HandleReturn(event);
        break;
    default:
        event.Skip();
    }
}

void wxGridCellEditorEvtHandler::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    // OnKeyDown has already dealt with these keys. Passing on the characters that follow would
    // have the control act on them a second time.
    case WXK_ESCAPE:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        break;
    case WXK_HOME:
    case WXK_END:
        // The grid scrolls first, then the skipped event lets the control move its caret.
        ScrollToEditedText(event.GetKeyCode() == WXK_END);
        event.Skip();
        break;
    default:
        event.Skip();
    }
}

// A cell at least as wide as the cell area: Home and End move the control's
// caret out of sight, so the grid scrolls to the start or the end of the text.
void wxGridCellEditorEvtHandler::ScrollToEditedText(bool toEnd)
{
    const int row = m_grid->GetGridCursorRow();
    const int col = m_grid->GetGridCursorCol();
    if (row < 0 || col < 0)
        return;
    const int clientWidth = m_grid->GetGridWindow()->GetClientSize().GetWidth();
    if (m_grid->CellToRect(row, col).width < clientWidth)
        return;

    int x = m_grid->GetColLeft(col);
    const wxString value = m_grid->GetCellValue(row, col);
    if (toEnd && !value.empty()) {
        wxClientDC dc(m_grid->GetGridWindow());
        dc.SetFont(m_grid->GetCellFont(row, col));
        wxCoord textWidth = 0, textHeight = 0;
        dc.GetTextExtent(value, &textWidth, &textHeight);
        // How far the text's end lies beyond the window, plus two scroll steps of room. A text of
        // 1000 in a window of 600 with steps of 10 gives 420; a text that fits gives no shift.
        int extra = textWidth - clientWidth + 2 * m_grid->GetScrollLineX();
        if (extra > 0)
            x += extra;
    }
    int unitX = 0, unitY = 0;
    m_grid->GetScrollPixelsPerUnit(&unitX, &unitY);
    // A unit of 0 means that this direction does not scroll, and it would be divided by next.
    if (unitX <= 0)
        return;
    int target = x / unitX;
    // Goes one unit further left as a margin, except for Home in column 0, which has nothing to
    // its left. With units of 10 and x 620 the target is 61. The vertical position stays as it is.
    if (toEnd || col != 0)
        --target;
    int viewX = 0, viewY = 0;
    m_grid->GetViewStart(&viewX, &viewY);
    m_grid->Scroll(std::max(target, 0), viewY);
}

// ---------------------------------------------------------------------------

void wxGrid::EnableEditing(bool edit)
{
    if (edit != m_editable) {
        // The editor must be closed while m_editable is still true, because EnableCellEditControl
        // returns at once when it is false, and the value would stay unsaved.
        if (!edit)
            EnableCellEditControl(false);
        m_editable = edit;
    }
}

bool wxGrid::IsReadOnly(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    bool isReadOnly = attr->IsReadOnly();
    attr->DecRef();
    return isReadOnly;
}

void wxGrid::SetReadOnly(int row, int col, bool isReadOnly)
{
    // Changes the cell's own attribute, made if needed, so other cells are not affected. If none
    // is returned, the call does nothing.
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetReadOnly(isReadOnly);
        attr->DecRef();
    }
}

bool wxGrid::IsCurrentCellReadOnly() const
{
    return IsReadOnly(m_currentCellCoords.GetRow(), m_currentCellCoords.GetCol());
}

bool wxGrid::CanEnableCellControl() const
{
    // The order matters: the cursor is known to be on a cell before that cell's attribute is asked
    // for.
    return m_editable && m_currentCellCoords != wxGridNoCellCoords && !IsCurrentCellReadOnly();
}

bool wxGrid::IsCellEditControlEnabled() const
{
    // The flag alone is not enough: on a read-only cell this is false even while the flag is set,
    // and hiding and saving then do nothing.
    return m_cellEditCtrlEnabled ? !IsCurrentCellReadOnly() : false;
}

bool wxGrid::IsCellEditControlShown() const
{
    bool isShown = false;
    // Differs from IsCellEditControlEnabled: between hiding and saving, editing is still enabled
    // while the control is no longer shown.
    if (m_cellEditCtrlEnabled && m_currentCellCoords != wxGridNoCellCoords) {
        wxGridCellEditor* editor = GetCellEditor(m_currentCellCoords.GetRow(),
                                                 m_currentCellCoords.GetCol());
        if (editor) {
            if (editor->IsCreated())
                isShown = editor->GetWindow()->IsShown();
            editor->DecRef();
        }
    }
    return isShown;
}

void wxGrid::EnableCellEditControl(bool enable)
{
    if (!m_editable)
        return;
    if (enable == m_cellEditCtrlEnabled)
        return;
    if (enable) {
        // A negative result is a veto: the flag stays off and no control appears.
        if (SendEvent(wxEVT_GRID_EDITOR_SHOWN) < 0)
            return;
        // Set before showing, since ShowCellEditControl checks it and would return otherwise. It
        // also clears the flag again if the cell is out of view or has no editor.
        m_cellEditCtrlEnabled = true;
        ShowCellEditControl();
    } else {
        // The result is ignored, so closing cannot be vetoed here. The flag is cleared last
        // because hiding and saving both return early without it.
        SendEvent(wxEVT_GRID_EDITOR_HIDDEN);
        HideCellEditControl();
        SaveEditControlValue();
        m_cellEditCtrlEnabled = false;
    }
}

void wxGrid::ShowCellEditControl()
{
    if (!IsCellEditControlEnabled())
        return;
    if (!IsVisible(m_currentCellCoords, false)) {
        m_cellEditCtrlEnabled = false;
        return;
    }

    wxRect rect = CellToRect(m_currentCellCoords);
    int row = m_currentCellCoords.GetRow();
    int col = m_currentCellCoords.GetCol();

    int cellRows, cellCols;
    GetCellSize(row, col, &cellRows, &cellCols);
    // On a covered cell the cursor moves to the owner of the span, and that cell is the one
    // edited.
    if (cellRows <= 0 || cellCols <= 0) {
        row += cellRows;
        col += cellCols;
        m_currentCellCoords.Set(row, col);
    }

    wxGridCellAttr* attr = GetCellAttr(row, col);
    {
        wxClientDC dc(m_gridWin);
        // Shifts the DC by the scroll position, so that the unscrolled rectangle lands on the
        // cell. The control below is placed in window pixels and needs the converted one.
        PrepareDC(dc);
        dc.SetBrush(wxBrush(attr->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }

    CalcScrolledPosition(rect.x, rect.y, &rect.x, &rect.y);
    int nXMove = 0;
    if (rect.x < 0)
        nXMove = rect.x;
    // One pixel to the left and up, so that the control covers the grid lines there.
    if (rect.x > 0)
        rect.x--;
    if (rect.y > 0)
        rect.y--;

    wxGridCellEditor* editor = attr->GetEditor(this, row, col);
    if (!editor) {
        attr->DecRef();
        m_cellEditCtrlEnabled = false;
        return;
    }
    // An editor is created once and then reused, so its handler and the created event belong to
    // the first opening only.
    if (!editor->IsCreated()) {
        editor->Create(m_gridWin, wxID_ANY, new wxGridCellEditorEvtHandler(this, editor));
        wxGridEditorCreatedEvent evt(GetId(), wxEVT_GRID_EDITOR_CREATED, this, row, col,
                                     editor->GetControl());
        GetEventHandler()->ProcessEvent(evt);
    }

    // A text wider than its cell gets room over empty neighbours.
    int maxWidth = rect.width;
    wxString value = GetCellValue(row, col);
    if (!value.empty() && attr->GetOverflow()) {
        wxClientDC dc(m_gridWin);
        dc.SetFont(attr->GetFont());
        int y;
        dc.GetTextExtent(value, &maxWidth, &y);
        if (maxWidth < rect.width)
            maxWidth = rect.width;
    }
    int clientWidth = m_gridWin->GetClientSize().GetWidth();
    if (maxWidth > clientWidth - rect.x)
        maxWidth = clientWidth - rect.x;
    // Widens the control over empty cells until the text fits. For a cell of 80, a text of 200 and
    // empty neighbours of 60 each, the width goes 80, 140, 200 and stops. A filled neighbour, or
    // one that does not span exactly one row, stops it earlier.
    if (maxWidth > rect.width && m_table) {
        int lastCol = GetNumberCols();
        for (int i = col + cellCols; i < lastCol; ++i) {
            int c_rows, c_cols;
            GetCellSize(row, i, &c_rows, &c_cols);
            if (!m_table->IsEmptyCell(row, i) || rect.width >= maxWidth || c_rows != 1)
                break;
            rect.width += GetColWidth(i);
        }
        if (rect.GetRight() > clientWidth)
            rect.SetRight(clientWidth - 1);
    }

    editor->SetCellAttr(attr);
    editor->SetSize(rect);
    if (nXMove != 0 && editor->GetWindow())
        editor->GetWindow()->Move(editor->GetWindow()->GetPosition().x + nXMove,
                                  editor->GetWindow()->GetPosition().y);
    editor->Show(true, attr);
    CalcDimensions();
    editor->BeginEdit(row, col, this);
    // The editor must not keep the attribute after its reference is given back below.
    editor->SetCellAttr(nullptr);
    editor->DecRef();
    attr->DecRef();
}

void wxGrid::HideCellEditControl()
{
    if (!IsCellEditControlEnabled())
        return;
    int row = m_currentCellCoords.GetRow();
    int col = m_currentCellCoords.GetCol();
    wxGridCellEditor* editor = GetCellEditor(row, col);
    if (!editor)
        return;
    wxWindow* control = editor->GetWindow();
    // Asked before hiding, which takes the focus away. It returns to the grid only if the control
    // had it, so a focus the user moved elsewhere is left alone.
    bool hadFocus = control && wxWindow::FindFocus() == control;
    // The focus leaves the control because the grid hides it, not because
    // the user went elsewhere: that must not close the editor.
    wxGridCellEditorEvtHandler* handler =
        control ? dynamic_cast<wxGridCellEditorEvtHandler*>(control->GetEventHandler()) : nullptr;
    if (handler)
        handler->SetInSetFocus(true);
    if (editor->IsCreated())
        editor->Show(false);
    if (hadFocus)
        m_gridWin->SetFocus();
    if (handler)
        handler->SetInSetFocus(false);
    editor->DecRef();

    wxRect rect(CellToRect(row, col));
    CalcScrolledPosition(rect.x, rect.y, &rect.x, &rect.y);
    // The control may have been widened over its neighbours, so everything from the cell to the
    // right edge of the window is repainted, with 10 pixels more on each side.
    rect.width = m_gridWin->GetClientSize().GetWidth() - rect.x;
    rect.Inflate(10, 10);
    m_gridWin->Refresh(false, &rect);
}

void wxGrid::SaveEditControlValue()
{
    if (!IsCellEditControlEnabled())
        return;
    int row = m_currentCellCoords.GetRow();
    int col = m_currentCellCoords.GetCol();
    // Read before EndEdit, which may write the new value to the table; a vetoed change event puts
    // this one back.
    wxString oldval = GetCellValue(row, col);
    wxGridCellEditor* editor = GetCellEditor(row, col);
    if (!editor)
        return;
    bool changed = editor->IsCreated() && editor->EndEdit(row, col, this);
    editor->DecRef();
    if (changed) {
        if (SendEvent(wxEVT_GRID_CELL_CHANGE, row, col) < 0)
            SetCellValue(row, col, oldval);
    }
}

void wxGrid::SetCellValue(int row, int col, const wxString& s)
{
    if (!m_table)
        return;
    m_table->SetValue(row, col, s);
    if (!GetBatchCount()) {
        int dummy;
        wxRect rect(CellToRect(row, col));
        // Repaints the full width of the window, as the text may overflow into other columns, with
        // the old value or the new.
        rect.x = 0;
        rect.width = m_gridWin->GetClientSize().GetWidth();
        CalcScrolledPosition(0, rect.y, &dummy, &rect.y);
        m_gridWin->Refresh(false, &rect);
    }
    // An open editor still shows the old value; closing and reopening it without saving loads the
    // new one.
    if (m_currentCellCoords.GetRow() == row && m_currentCellCoords.GetCol() == col &&
        IsCellEditControlShown()) {
        HideCellEditControl();
        ShowCellEditControl();
    }
}

void wxGrid::OnChar(wxKeyEvent& event)
{
    if (!IsCellEditControlEnabled() && CanEnableCellControl()) {
        int row = m_currentCellCoords.GetRow();
        int col = m_currentCellCoords.GetCol();
        wxGridCellEditor* editor = GetCellEditor(row, col);
        bool isF2 = event.GetKeyCode() == WXK_F2 && !event.HasModifiers();
        if (isF2 || (editor && editor->IsAcceptedKey(event))) {
            // Must come first: ShowCellEditControl gives up on a cell that is out of view.
            MakeCellVisible(row, col);
            EnableCellEditControl();
            // F2 only opens the editor, while a typed key is also its first input. The opening may
            // have been vetoed or given up, hence the tests.
            if (!isF2 && editor && editor->IsCreated() && m_cellEditCtrlEnabled)
                editor->StartingKey(event);
        } else {
            event.Skip();
        }
        if (editor)
            editor->DecRef();
    } else {
        event.Skip();
    }
}

}  // namespace vzgrid
