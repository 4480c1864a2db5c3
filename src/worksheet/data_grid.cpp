/*
 * Runs a result grid over a kxDataGridTable: it fetches rows, moves the cursor, opens value
 * viewers, copies cells and counts rows. The first rows are fetched at once and later ones one
 * step per idle event, with a timer pausing the work while the connection is busy. Before the
 * cursor leaves a row by mouse, DoValidation has the table write the row back, and a refusal keeps
 * the cursor there. Clicks are remembered so that a double click whose second press lands in a
 * cell editor still opens the viewer.
 */
#include "worksheet/data_grid.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "editor/editor_font.h"
#include "widgets/database_wait.h"
#include "worksheet/cell_data_dialog.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_cell_editors.h"
#include "worksheet/value_viewers.h"

namespace {
// The pause, in milliseconds, before a fetch that found the connection busy is tried again.
constexpr int kRetryMillis = 200;

// The one cell text viewer of all result grids, made on first use.
wxWindowRef& SharedViewer()
{
    // A weak reference: it turns null when the dialog is destroyed, for instance with its parent,
    // and the next use then makes a new one.
    static wxWindowRef viewer;
    return viewer;
}

// Whether a press at `time` and `at` (screen) is the second click of a
// double click whose first click was `first`, as the toolkit counts them.
bool SecondClick(long firstTime, const wxPoint& first, long time, const wxPoint& at)
{
    // The toolkit returns -1 for a metric it does not know, hence the 400 ms fallback here and the
    // minimum distance of 1 pixel below. With an interval of 400, presses at 1000 and 1300 belong
    // together, and presses at 1000 and 1500 do not.
    const long interval = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const int dx = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_X), 1);
    const int dy = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_Y), 1);
    return time >= firstTime && time - firstTime <= (interval > 0 ? interval : 400) &&
           std::abs(at.x - first.x) <= dx && std::abs(at.y - first.y) <= dy;
}

}  // namespace

kxDataGrid::kxDataGrid(wxWindow* parent, int id)
    // Made at a usable size: GTK complains about scroll bars laid out in
    // the few pixels of a default size before the first layout.
    : vzgrid::wxGrid(parent, id, wxDefaultPosition, wxSize(200, 100), wxWANTS_CHARS, "grid"),
      m_retry(this)
{
    SetRowLabelSize(30);
    SetGridLineColour(wxColour(192, 192, 192));
    SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
    SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
    int size = 10;
    wxString face;
    editor::ParseFontPreference(editor::EditorFontPreference(), size, face);
    const wxFont font(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      face);
    SetLabelFont(font);
    SetDefaultCellFont(font);
    // Has to follow the two font calls, since it measures the fonts in use.
    updateRowHeights();
    Bind(wxEVT_TIMER, &kxDataGrid::OnRetry, this, m_retry.GetId());
    Bind(wxEVT_CONTEXT_MENU, &kxDataGrid::OnContextMenu, this);
    Bind(vzgrid::wxEVT_GRID_CELL_RIGHT_CLICK, &kxDataGrid::OnCellRightClick, this);
    Bind(vzgrid::wxEVT_GRID_LABEL_RIGHT_CLICK, &kxDataGrid::OnLabelRightClick, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { copyToClipboard(SelectionText()); }, ID_COPY_DATA);
    Bind(wxEVT_MENU,
         [this](wxCommandEvent&) {
             if (GetGridCursorCol() >= 0)
                 copyToClipboard(GetColLabelValue(GetGridCursorCol()));
         },
         ID_COPY_COLUMN);
    Bind(wxEVT_MENU, &kxDataGrid::OnMenuRowCount, this, ID_ROW_COUNT);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetGridCursorCol() >= 0); },
         ID_COPY_COLUMN);
    Bind(vzgrid::wxEVT_GRID_CELL_LEFT_CLICK, &kxDataGrid::OnCellLeftClick, this);
    Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &kxDataGrid::OnSelectCell, this);
    Bind(vzgrid::wxEVT_GRID_LABEL_LEFT_CLICK, &kxDataGrid::OnLabelLeftClick, this);
    Bind(wxEVT_KEY_DOWN, &kxDataGrid::OnKeyDown, this);
    Bind(vzgrid::wxEVT_GRID_CELL_LEFT_DCLICK, &kxDataGrid::OnCellDoubleClick, this);
    // Presses on cells arrive at the inner cell window, not at the grid, so the handler is bound
    // there.
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &kxDataGrid::OnCellAreaPress, this);
    Bind(vzgrid::wxEVT_GRID_EDITOR_CREATED, &kxDataGrid::OnEditorCreated, this);
    Bind(wxEVT_FRDG_COMBO_CLICKED, &kxDataGrid::OnComboClicked, this);
}

kxDataGrid::~kxDataGrid()
{
    // Stops both sources of further fetches before the members they use are destroyed.
    m_retry.Stop();
    StopIdle();
}

// Null when the grid has no table or one of another kind; callers test for that.
kxDataGridTable* kxDataGrid::getDataGridTable() const
{
    return dynamic_cast<kxDataGridTable*>(GetTable());
}

void kxDataGrid::updateRowHeights()
{
    wxClientDC dc(this);
    dc.SetFont(GetLabelFont());
    // The label row is 6 pixels higher than its font and a data row 4: with a character height of
    // 16 they are 22 and 20. The final true applies the new height to existing rows as well.
    SetColLabelSize(dc.GetCharHeight() + 6);
    dc.SetFont(GetDefaultCellFont());
    const int h = dc.GetCharHeight() + 4;
    SetRowMinimalAcceptableHeight(h);
    SetDefaultRowSize(h, true);
}

void kxDataGrid::fetchData()
{
    kxDataGridTable* table = getDataGridTable();
    if (!table)
        return;
    {
        wxBusyCursor busy;
        // The batch holds back repainting until rows and column widths are both in place.
        BeginBatch();
        table->initialFetch();
        SetOrCalcColumnSizes(false, false);
        EndBatch();
    }
    // The rows not fetched yet are left to OnIdle.
    if (table->canFetchMoreRows())
        WatchIdle();
}

// Asks the table for all rows at once. If the connection was busy, the idle handler takes over, so
// the rows may not all be there on return.
void kxDataGrid::FetchRemainingRows()
{
    kxDataGridTable* table = getDataGridTable();
    if (!table)
        return;
    table->setFetchAllRecords(true);
    table->fetchAll();
    if (table->busyRetry())
        WatchIdle();
}

void kxDataGrid::FetchAllRows()
{
    if (!getDataGridTable())
        return;
    FetchRemainingRows();
    if (GetNumberRows() > 0) {
        // Puts the cursor on the last row fetched so far, keeping its column, or using column 0
        // when there was no cursor.
        SetGridCursor(GetNumberRows() - 1, GetGridCursorCol() < 0 ? 0 : GetGridCursorCol());
        MakeCellVisible(GetNumberRows() - 1, GetGridCursorCol());
    }
}

void kxDataGrid::WatchIdle()
{
    // The flag keeps the handler from being bound twice, which would make it run twice for each
    // idle event.
    if (!m_idleConnected) {
        Bind(wxEVT_IDLE, &kxDataGrid::OnIdle, this);
        m_idleConnected = true;
    }
}

void kxDataGrid::StopIdle()
{
    if (m_idleConnected) {
        Unbind(wxEVT_IDLE, &kxDataGrid::OnIdle, this);
        m_idleConnected = false;
    }
}

// Fetches one portion per idle event, so that the window keeps answering between portions. It
// unbinds itself as soon as the table is gone or has nothing more to give.
void kxDataGrid::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    kxDataGridTable* table = getDataGridTable();
    if (!table || !table->canFetchMoreRows()) {
        StopIdle();
        return;
    }
    // Nothing is fetched during the retry pause, while another fetch is still under way, or when
    // the table needs no further rows at present. The handler stays bound, so a later idle event
    // looks again.
    if (m_retry.IsRunning() || table->isFetching() || !table->needsMoreRowsFetched())
        return;
    table->fetch();
    // A one-shot timer instead of RequestMore, which would keep asking a busy connection without a
    // pause.
    if (table->busyRetry())
        m_retry.StartOnce(kRetryMillis);
    else if (table->needsMoreRowsFetched())
        event.RequestMore();
}

void kxDataGrid::OnRetry(wxTimerEvent&)
{
    // Idle events come only after other events, so a quiet program has to be woken for OnIdle to
    // try again.
    wxWakeUpIdle();
}

// Has the table write its changes back and returns whether the cursor may leave the row. A grid
// without a table has nothing to write and passes. The argument is not used.
bool kxDataGrid::DoValidation(int)
{
    kxDataGridTable* table = getDataGridTable();
    if (!table || table->Writeback())
        return true;
    // The row keeps its marker and values; the reason is in the Output pane.
    GetGridRowLabelWindow()->Refresh();
    return false;
}

bool kxDataGrid::DuplicateRows(int pos, int numRows)
{
    kxDataGridTable* table = getDataGridTable();
    if (!table)
        return false;
    // The cell editor is closed before the rows are copied, so that it is not left open over rows
    // that move.
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    const bool done = table->DuplicateRows(pos, numRows);
    GetGridRowLabelWindow()->Refresh();
    return done;
}

// Sizes each column by its header alone, whatever its values: a header 60 pixels wide gives 70.
void kxDataGrid::AutoColumnSize()
{
    if (IsCellEditControlEnabled()) {
        // The open editor is hidden and its value saved before the columns change under it.
        HideCellEditControl();
        SaveEditControlValue();
    }
    wxClientDC dc(this);
    dc.SetFont(GetLabelFont());
    BeginBatch();
    for (int col = 0; col < GetNumberCols(); ++col) {
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(GetColLabelValue(col), &w, &h);
        SetColSize(col, w + 10);
    }
    EndBatch();
    ForceRefresh();
}

// Tells the columns whose values open in a viewer of their own rather than as plain text. A column
// outside the table's list counts as an ordinary one.
bool kxDataGrid::IsValueColumn(int col) const
{
    const kxDataGridTable* table = getDataGridTable();
    if (!table || col < 0 || col >= static_cast<int>(table->columns().size()))
        return false;
    switch (table->columns()[col].m_type) {
    case OCI_CDT_LONG:
    case OCI_CDT_LOB:
    case OCI_CDT_FILE:
    case OCI_CDT_OBJECT:
    case OCI_CDT_COLLECTION:
    case OCI_CDT_REF:
        return true;
    default:
        return false;
    }
}

void kxDataGrid::showPopMenu(const wxPoint& pos)
{
    wxMenu menu;
    menu.Append(ID_COPY_DATA, wxGetTranslation("Copy data.."));
    menu.Append(ID_COPY_COLUMN, wxGetTranslation("Copy Column Name"));
    menu.AppendSeparator();
    menu.Append(ID_ROW_COUNT, wxGetTranslation("Count Rows.."));
    // The column name is taken from the cursor's column, so the entry is disabled while there is
    // no cursor.
    menu.Enable(ID_COPY_COLUMN, GetGridCursorCol() >= 0);
    PopupMenu(&menu, pos);
}

void kxDataGrid::OnContextMenu(wxContextMenuEvent&)
{
    showPopMenu(ScreenToClient(wxGetMousePosition()));
}

void kxDataGrid::OnCellRightClick(vzgrid::wxGridEvent& event)
{
    // Within the same row nothing needs writing back. When the row being left is refused, the
    // cursor stays but the menu still opens, and then it works on the old cell.
    if (event.GetRow() == GetGridCursorRow() || DoValidation(GetGridCursorRow()))
        SetGridCursor(event.GetRow(), event.GetCol());
    // The event's position is relative to the cell window, while PopupMenu expects one relative to
    // the grid; going through the screen converts it.
    showPopMenu(ScreenToClient(GetGridWindow()->ClientToScreen(event.GetPosition())));
}

void kxDataGrid::OnLabelRightClick(vzgrid::wxGridEvent& event)
{
    if (event.GetRow() >= 0 && event.GetCol() >= 0 &&
        (event.GetRow() == GetGridCursorRow() || DoValidation(GetGridCursorRow())))
        SetGridCursor(event.GetRow(), event.GetCol());
    showPopMenu(ScreenToClient(wxGetMousePosition()));
}

void kxDataGrid::OnCellLeftClick(vzgrid::wxGridEvent& event)
{
    // One click edits: the cursor is on the cell before the grid sees the
    // press, so its release opens the editor.
    if (event.GetRow() != GetGridCursorRow() && !DoValidation(GetGridCursorRow()))
        return;
    m_waitForSlowClick = true;
    SetGridCursor(event.GetRow(), event.GetCol());
    GetGridRowLabelWindow()->Refresh();
    event.Skip();
}

void kxDataGrid::OnSelectCell(vzgrid::wxGridEvent& event)
{
    GetGridRowLabelWindow()->Refresh();
    event.Skip();
}

void kxDataGrid::OnLabelLeftClick(vzgrid::wxGridEvent& event)
{
    // A press on a row label moves the cursor to that row's first cell. Column labels carry a
    // negative row and leave the cursor alone.
    if (event.GetRow() >= 0)
        SetGridCursor(event.GetRow(), 0);
    GetGridRowLabelWindow()->Refresh();
    event.Skip();
}

void kxDataGrid::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        if (kxDataGridTable* table = getDataGridTable()) {
            // The editor is closed first, so that a value it stores while closing is undone by the
            // revert too.
            if (IsCellEditControlEnabled())
                EnableCellEditControl(false);
            table->RevertRowModify();
            GetGridRowLabelWindow()->Refresh();
        }
    }
    event.Skip();
}

// Shows the cell's text in the shared dialog and, if it may be edited, writes a changed text back
// through the table. A position outside the grid is ignored.
void kxDataGrid::ShowCellText(int row, int col, bool allowEdit)
{
    if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols())
        return;
    const wxString text = GetCellValue(row, col);
    const wxString title = wxString::Format("%s (Row# %d)", GetColLabelValue(col), row + 1);
    // The caller's permission is not enough: the grid and the cell must both allow editing as
    // well.
    const bool editable = allowEdit && IsEditable() && !IsReadOnly(row, col);
    if (IsCellEditControlEnabled())
        EnableCellEditControl(false);
    wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    auto* viewer = dynamic_cast<kxCellDataDialog*>(SharedViewer().get());
    if (!viewer) {
        // The dialog serves several grids, so it belongs to the top window where there is one; as
        // a child of this grid it would be destroyed with it.
        viewer = new kxCellDataDialog(frame ? frame : this, title, text, editable);
        SharedViewer() = viewer;
    }
    viewer->SetTitle(title);
    // A text the table refuses is shown again after the reason: the user
    // may copy it or drop it, but it never goes without a word.
    wxString offered = text;
    // Each round shows the offered text. The loop ends on Cancel, for a read-only cell, when the
    // text equals the original, or when the table takes the change; only a refused text goes round
    // again.
    for (;;) {
        viewer->GetTextCtrl()->SetValue(offered);
        viewer->GetTextCtrl()->SetEditable(editable);
        if (viewer->ShowModal() != wxID_OK || !editable)
            break;
        const wxString changed = viewer->GetTextCtrl()->GetValue();
        // Compared with the cell's original text, not with the refused one: putting the original
        // back and pressing OK ends the loop without another write.
        if (changed == text)
            break;
        SetCellValue(row, col, changed);
        GetGridRowLabelWindow()->Refresh();
        kxDataGridTable* table = getDataGridTable();
        if (!table)
            break;
        if (table->lastChangeTaken()) {
            // The value was set in code and not through a cell editor, so the change event is sent
            // from here for handlers that wait for it.
            vzgrid::wxGridEvent changedEvent(GetId(), vzgrid::wxEVT_GRID_CELL_CHANGE, this, row,
                                             col);
            GetEventHandler()->ProcessEvent(changedEvent);
            break;
        }
        TellValueRefused(*this, table->LastRowError() + "\n\n" +
                                    wxGetTranslation("It is shown again; Cancel drops it."));
        offered = changed;
    }
    SetFocus();
}

void kxDataGrid::OnCellDoubleClick(vzgrid::wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (IsValueColumn(col)) {
        if (IsCellEditControlEnabled())
            EnableCellEditControl(false);
        // LOB, LONG and file values open in the LOB editor, objects and
        // collections in the object viewer.
        if (!ShowCellValue(*this, row, col))
            ShowCellText(row, col, false);
        return;
    }
    ShowCellText(row, col);
}

void kxDataGrid::OnCellAreaPress(wxMouseEvent& event)
{
    // Remembers time and place of the press for OnEditorPress. The place is kept in screen
    // coordinates because the next press may arrive at another window with its own origin.
    m_lastPress.valid = true;
    m_lastPress.time = event.GetTimestamp();
    m_lastPress.screen = GetGridWindow()->ClientToScreen(event.GetPosition());
    event.Skip();
}

// One click opens a cell's editor as the button comes up, right under the
// pointer: the second click of a double click lands in the editor, and the
// toolkit makes no double click of two presses on two windows. The editor's
// windows hand such a press back to the grid as the double click it is.
void kxDataGrid::OnEditorCreated(vzgrid::wxGridEditorCreatedEvent& event)
{
    // A compound editor such as a combo box receives the press in an inner window, so the handler
    // is bound to the control and all its descendants. The lambda calls itself, which is why it is
    // held in a std::function captured by reference.
    std::function<void(wxWindow*)> watch = [&](wxWindow* window) {
        window->Bind(wxEVT_LEFT_DOWN, &kxDataGrid::OnEditorPress, this);
        for (wxWindow* child : window->GetChildren())
            watch(child);
    };
    if (event.GetControl())
        watch(event.GetControl());
    event.Skip();
}

void kxDataGrid::OnEditorPress(wxMouseEvent& event)
{
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxPoint at = window ? window->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    // Unless this is the second press of a double click on an open editor, it goes on to the
    // editor as usual. A press 150 ms after the one on the cell, at the same spot, passes the
    // test; one made a few seconds later places the caret.
    if (!m_lastPress.valid || !IsCellEditControlEnabled() || row < 0 || col < 0 ||
        !SecondClick(m_lastPress.time, m_lastPress.screen, event.GetTimestamp(), at)) {
        event.Skip();
        return;
    }
    // A third click is no second double click.
    m_lastPress.valid = false;
    // The editor is closed before the double click is sent, as its handler opens a modal dialog.
    // The press is not skipped, so the closed editor does not get it.
    DisableCellEditControl();
    vzgrid::wxGridEvent doubleClick(GetId(), vzgrid::wxEVT_GRID_CELL_LEFT_DCLICK, this, row, col,
                                    -1, -1, true);
    GetEventHandler()->ProcessEvent(doubleClick);
}

void kxDataGrid::OnComboClicked(wxCommandEvent& event)
{
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    if (row >= 0 && col >= 0) {
        // The editor's button tries the value's own viewer first and falls back to the text
        // viewer, read-only.
        if (!ShowCellValue(*this, row, col, true))
            ShowCellText(row, col, false);
    }
    event.Skip();
}

// Builds tab-separated lines from the selected cells. Rows holding a and b, then c and d, give a,
// tab, b, newline, c, tab, d, newline. Cells outside the selection are passed over and leave no
// gap.
wxString kxDataGrid::SelectionText()
{
    kxDataGridTable* table = getDataGridTable();
    if (!table)
        return wxString();
    wxBusyCursor busy;
    wxString text;
    if (IsSelection()) {
        for (int row = 0; row < GetNumberRows(); ++row) {
            wxString line;
            for (int col = 0; col < GetNumberCols(); ++col) {
                if (!IsInSelection(row, col))
                    continue;
                if (!line.empty())
                    line += '\t';
                line += table->getCellValue(row, col);
            }
            if (!line.empty())
                text += line + '\n';
        }
    }
    // Without selected text the cursor's cell is used, with no newline added. With no cursor
    // either the result stays empty, and copyToClipboard ignores it.
    if (text.empty() && GetGridCursorRow() >= 0 && GetGridCursorCol() >= 0)
        text = table->getCellValue(GetGridCursorRow(), GetGridCursorCol());
    return text;
}

void kxDataGrid::copyToClipboard(const wxString& text)
{
    if (text.empty())
        return;
    if (!wxTheClipboard->Open()) {
        wxMessageBox(wxGetTranslation("Cannot open clipboard"), wxGetTranslation("Error"),
                     wxOK | wxICON_WARNING, this);
        // The clipboard was not opened here, so it must not be closed either.
        return;
    }
    // The clipboard takes over the data object, so it is not deleted here. A failed write still
    // goes on to Close, which frees the clipboard for other programs.
    if (!wxTheClipboard->SetData(new wxTextDataObject(text)))
        wxMessageBox(wxGetTranslation("Cannot write to clipboard"), wxGetTranslation("Error"),
                     wxOK | wxICON_WARNING, this);
    wxTheClipboard->Close();
}

// Counts by running the result's own statement again inside a COUNT, so it also covers rows the
// grid has not fetched, and may differ from the grid if the data has changed since. Returns -1
// when there is no query or the count failed.
long long kxDataGrid::CountRows()
{
    kxDataGridTable* table = getDataGridTable();
    kxQuery* query = table ? table->GetQuery() : nullptr;
    if (!query)
        return -1;
    kxConnection* session = query->GetConnection();
    try {
        if (!session)
            throw NotConnectedException();
        // The result's own session: the rows it sees, whichever session the
        // frame has selected.
        long rows = 0;
        database_wait::Run(this, *session, [&] {
            // The statement becomes a subquery: SELECT * FROM t turns into SELECT COUNT(*) FROM (
            // SELECT * FROM t ).
            kxQuery count(session, "SELECT COUNT(*) FROM ( " + query->GetSql() + " )");
            if (!count.eof())
                rows = count.readValue().toLong();
        });
        return rows;
    } catch (const kxConnection::exception& e) {
        DbHost().AppendMessage(0, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(),
                                                   wxString(e)),
                               session ? session->GetDisplayName() : wxString());
    }
    return -1;
}

void kxDataGrid::OnMenuRowCount(wxCommandEvent&)
{
    const long long rows = CountRows();
    // A negative count means that there is nothing to report here; an empty result is still shown,
    // as 0 Rows.
    if (rows >= 0)
        wxMessageBox(wxString::Format("%lld Rows", rows), wxGetTranslation("Row Count"),
                     wxOK | wxCENTRE, this);
}
