/*
 * Fills a read-only grid with the rows of a query's cursor and shows it in a floating pane that is
 * reused from one query to the next. ShowCursorPane finds or creates the panel and passes it the
 * query; SetReferCursor copies the rows into the grid, so moving and resizing afterwards work on
 * the grid alone. The toolbar and its AutoFix menu both end in OnTool, and the move methods also
 * set which arrows are enabled.
 */
#include "plsql/cursor_viewer.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <memory>

#include "core/fetch_progress.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/grid.h"
#include "widgets/menu_tool_bar.h"

using vzgrid::wxGrid;

namespace {

// The key by which the pane is found again in the frame's manager, so adding and looking up must
// use the same name.
const char* const kPane = "CursorPanel";

void LogRowError(int row, const wxString& message)
{
    // Without a message manager the error is dropped and loading goes on.
    if (msgManager)
        msgManager->AppendMsg(Message::Error,
                              wxString::Format(_("Row : %d"), row) + " " + message, "General");
}

}  // namespace

kxCursorPanel::kxCursorPanel(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(350, 250), wxTAB_TRAVERSAL, "cursorpanel")
{
    CreateControl();
    // These bindings cover ranges of ids, so the ids of each group must stay in one run; OnTool
    // ignores an id it doesn't know.
    Bind(wxEVT_TOOL, &kxCursorPanel::OnTool, this, ID_FIRST, ID_LAST);
    Bind(wxEVT_MENU, &kxCursorPanel::OnTool, this, ID_FORMAT_DATA, ID_FORMAT_COL);
    Bind(wxEVT_FILL_MENU, &kxCursorPanel::FillAutoFixMenu, this, ID_AUTOFIX);
}

void kxCursorPanel::CreateControl()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxNO_BORDER | wxTB_HORIZONTAL);
    m_toolBar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxSize size(22, 22);
    m_toolBar->SetToolBitmapSize(size);
    m_toolBar->AddTool(ID_FIRST, _("First"), wxArtProvider::GetBitmap(wxART_GOTO_FIRST, wxART_TOOLBAR, size),
                       _("First"));
    m_toolBar->AddTool(ID_PREV, _("Prev"), wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_TOOLBAR, size),
                       _("Prev"));
    m_toolBar->AddTool(ID_NEXT, _("Next"), wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, size),
                       _("Next"));
    m_toolBar->AddTool(ID_LAST, _("Last"), wxArtProvider::GetBitmap(wxART_GOTO_LAST, wxART_TOOLBAR, size),
                       _("Last"));
    m_toolBar->AddSeparator();
    m_toolBar->AddMenuButtonTool(ID_AUTOFIX, _("AutoFix"),
                                 wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR, size),
                                 _("AutoFix"));
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxGROW);

    m_grid = new wxGrid(this, wxID_ANY);
    // Starts empty; SetReferCursor adds the columns and rows once a query is known.
    m_grid->CreateGrid(0, 0);
    m_grid->EnableEditing(false);
    m_grid->EnableGridLines(true);
    m_grid->EnableDragGridSize(false);
    m_grid->EnableDragColMove(false);
    m_grid->EnableDragColSize(true);
    m_grid->EnableDragRowSize(true);
    m_grid->SetColLabelSize(30);
    m_grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetRowLabelSize(45);
    m_grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    sizer->Add(m_grid, 1, wxGROW);

    m_statusBar = new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP);
    sizer->Add(m_statusBar, 0, wxGROW);
    SetSizer(sizer);
}

// Replaces the grid's contents with the query's rows, up to kMaxRows. The query is read forward
// from where it stands and no pointer to it is kept, so it need only live until this returns.
void kxCursorPanel::SetReferCursor(kxQuery* query)
{
    m_grid->Freeze();
    // Thaws the grid on every way out, an exception from the query included; without it the grid
    // would stay frozen.
    struct Thaw {
        wxGrid* grid;
        ~Thaw() { grid->Thaw(); }
    } thaw{m_grid};
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    if (m_grid->GetNumberCols() > 0)
        m_grid->DeleteCols(0, m_grid->GetNumberCols());
    const int columns = query->columns();
    const std::vector<kxQuery::queryDescribe> described = query->describe();
    m_grid->InsertCols(0, columns);
    // Bounded by both counts, so a description shorter than the column count leaves the remaining
    // columns with their default labels.
    for (int c = 0; c < columns && c < static_cast<int>(described.size()); ++c)
        m_grid->SetColLabelValue(c, described[c].m_colName);

    wxStopWatch watch;
    std::unique_ptr<kxProgressDialog> progress;
    int rows = 0;
    bool cancelled = false;
    while (rows < kMaxRows && !query->eof()) {
        m_grid->AppendRows(1);
        // readValue takes no column index, so the values must be read in column order, one call
        // for each cell.
        for (int c = 0; c < columns; ++c) {
            try {
                m_grid->SetCellValue(rows, c, query->readValue());
            } catch (const kxConnection::exception& e) {
                // A failed read leaves that cell empty and the row continues with its next column.
                LogRowError(rows, e);
            }
        }
        ++rows;
        // The dialog appears only once loading has taken longer than m_progressDelayMs, so quick
        // queries show none. After that it is updated at each hundredth row: if it opens at row
        // 250, the first update, and so the first chance to cancel, is at row 300.
        if (!progress) {
            if (watch.Time() > m_progressDelayMs) {
                progress = std::make_unique<kxProgressDialog>(this, wxID_ANY);
                progress->Show();
            }
        } else if (rows % 100 == 0 && progress->Update(rows)) {
            // Cancelling keeps the rows read so far; the status text marks them as partial.
            cancelled = true;
            break;
        }
    }
    if (progress) {
        progress->Hide();
        progress.reset();
    }
    m_grid->AutoSizeColumns(true);

    if (cancelled)
        m_statusBar->SetStatusText(wxString::Format(_("Total Rows: %d (partial)"), rows));
    else if (rows < kMaxRows)
        m_statusBar->SetStatusText(wxString::Format(_("Total Rows: %d"), rows));
    else
        m_statusBar->SetStatusText(wxString::Format(_("Total Rows: %d (Stop MAX RECORD REACH)"), rows));
}

// An empty grid has no cell to move to, so the callers needn't test for that.
void kxCursorPanel::MoveTo(int row)
{
    if (m_grid->GetNumberRows() == 0)
        return;
    m_grid->SetGridCursor(row, 0);
    m_grid->MakeCellVisible(row, 0);
}

void kxCursorPanel::FirstRecord()
{
    MoveTo(0);
    m_toolBar->EnableTool(ID_FIRST, false);
    m_toolBar->EnableTool(ID_PREV, false);
    m_toolBar->EnableTool(ID_NEXT, true);
    m_toolBar->EnableTool(ID_LAST, true);
}

void kxCursorPanel::LastRecord()
{
    MoveTo(m_grid->GetNumberRows() - 1);
    m_toolBar->EnableTool(ID_FIRST, true);
    m_toolBar->EnableTool(ID_PREV, true);
    m_toolBar->EnableTool(ID_NEXT, false);
    m_toolBar->EnableTool(ID_LAST, false);
}

void kxCursorPanel::NextRecord()
{
    m_toolBar->EnableTool(ID_FIRST, true);
    m_toolBar->EnableTool(ID_PREV, true);
    // On the last row the cursor stays and the forward arrows go off. In an empty grid the last
    // row works out as -1, so the same branch applies.
    const int row = m_grid->GetGridCursorRow();
    if (row >= m_grid->GetNumberRows() - 1) {
        m_toolBar->EnableTool(ID_NEXT, false);
        m_toolBar->EnableTool(ID_LAST, false);
        return;
    }
    MoveTo(row + 1);
}

void kxCursorPanel::PrevRecord()
{
    m_toolBar->EnableTool(ID_NEXT, true);
    m_toolBar->EnableTool(ID_LAST, true);
    const int row = m_grid->GetGridCursorRow();
    // Row 0, or no current cell, gives 0, so the target can't be negative. From row 1 the target
    // is 0 and the backward arrows go off.
    const int target = row > 0 ? row - 1 : 0;
    MoveTo(target);
    if (target == 0) {
        m_toolBar->EnableTool(ID_FIRST, false);
        m_toolBar->EnableTool(ID_PREV, false);
    }
}

void kxCursorPanel::FormatByColumnData()
{
    wxBusyCursor busy;
    m_grid->AutoSizeColumns(false);
}

void kxCursorPanel::FormatByColumn()
{
    wxBusyCursor busy;
    m_grid->AutoSizeColumns(true);
}

void kxCursorPanel::OnTool(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_FIRST: FirstRecord(); break;
    case ID_PREV: PrevRecord(); break;
    case ID_NEXT: NextRecord(); break;
    case ID_LAST: LastRecord(); break;
    case ID_FORMAT_DATA: FormatByColumnData(); break;
    case ID_FORMAT_COL: FormatByColumn(); break;
    default: break;
    }
}

void kxCursorPanel::FillAutoFixMenu(wxCommandEvent& event)
{
    // The event carries the menu to fill as its client data, so whoever sends it must pass a
    // wxMenu or null. A menu that already has items is left as it is, which keeps reopening from
    // adding them twice.
    auto* menu = static_cast<wxMenu*>(event.GetClientData());
    if (menu && menu->GetMenuItemCount() == 0) {
        menu->Append(ID_FORMAT_DATA, _("Format By Col And Data"));
        menu->Append(ID_FORMAT_COL, _("Format By Col Only"));
    }
}

kxCursorPanel* ShowCursorPane(kxFrameHost* frame, const wxString& name, kxQuery* query)
{
    if (!frame || !query)
        return nullptr;
    const wxString caption = wxString::Format(_("Query Results : %s"), name);
    wxAuiManager& manager = frame->GetAuiManager();
    wxAuiPaneInfo& existing = manager.GetPane(kPane);
    kxCursorPanel* panel = nullptr;
    // An unknown name yields a pane info that isn't OK. The window test also guards against an
    // entry without a window.
    if (existing.IsOk() && existing.window) {
        // Show brings back a pane the user has closed, and the caption changes to the new query's
        // name.
        existing.Caption(caption).Float().Show();
        panel = dynamic_cast<kxCursorPanel*>(existing.window);
    } else {
        panel = new kxCursorPanel(frame->FrameWindow(), -1);
        manager.AddPane(panel, wxAuiPaneInfo()
                                   .Name(kPane)
                                   .Caption(caption)
                                   .Dockable(false)
                                   .Float()
                                   .FloatingSize(wxSize(500, 350))
                                   .CloseButton(true));
    }
    // The cast gives null if the pane holds a window of another class; nothing is loaded then and
    // the caller gets null.
    if (panel)
        panel->SetReferCursor(query);
    // Changes to wxAui panes take effect on an update, so this comes after both branches.
    frame->DoUpdate();
    return panel;
}
