/*
 * Shows SQL statements of a session in two ways: the one it runs or ran last, with text, plan and
 * figures, and the list of its open cursors with plan and figures for the chosen row. Both start
 * at SetWhereSid, which reads a hash value and hands it to the plan tree. InformationPanel serves
 * both and finds its cursor either by session key or, when the key is empty, by address and hash.
 * Queries take their connection from DetailSession at the moment they run, and connection errors
 * are logged here without reaching the caller.
 */
#include "tuning/session_statement_pages.h"

#include <wx/aui/tabart.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/translation.h>

#include <algorithm>
#include <initializer_list>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/grid.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/worksheet_text.h"
#include "tuning/dba_host.h"
#include "tuning/plan_tree.h"
#include "tuning/session_detail_sql.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/cell_data_dialog.h"

using vzgrid::wxGrid;
using vzgrid::wxGridEvent;

wxIMPLEMENT_DYNAMIC_CLASS(InformationPanel, wxPanel);

kxConnection* DetailSession(kxConnection* fixed)
{
    // Asked again on every call rather than kept, so a null `fixed` follows the user to another
    // connection. The result can itself be null, which callers must check.
    return fixed ? fixed : CurrentSession();
}

namespace {

// The pieces of a statement's text joined in order; throws on a failure.
wxString ReadStatementText(kxConnection* session, const wxString& hash)
{
    BoundSql sql = StatementTextQuery(hash);
    kxQuery query(session, sql.sql, sql.values);
    wxString text;
    // The query has a single column, so each value read is one row, that is one piece. A statement
    // no longer in the server's cache gives an empty text.
    while (!query.eof())
        text += wxString(query.readValue());
    return text;
}

struct PageTool {
    int id;
    const char *label, *bitmap, *help;
};

// A flat tool bar of 20-pixel tools, a separator between each two, on top
// of `sizer`.
void AddPageTools(wxWindow* parent, wxSizer* sizer, std::initializer_list<PageTool> tools)
{
    auto* bar = new wxMenuToolBar(parent, wxID_ANY);
    bar->SetToolBitmapSize(wxSize(20, 20));
    bool first = true;
    for (const PageTool& tool : tools) {
        if (!first)
            bar->AddSeparator();
        first = false;
        bar->AddTool(tool.id, wxGetTranslation(tool.label), FrameBitmap(tool.bitmap, 20), wxGetTranslation(tool.help));
    }
    // The bar lays out its tools here, so this has to follow the last AddTool.
    bar->Realize();
    sizer->Add(bar, 0, wxEXPAND | wxALL, 1);
}

kxPlanTree* NewPlanTree(wxWindow* parent, kxConnection* connection)
{
    auto* plan = new kxPlanTree(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxTR_HAS_BUTTONS);
    plan->m_useSqlPlan = true;
    plan->SetSession(connection);
    return plan;
}

}  // namespace

// ---------------------------------------------------------------- figures

InformationPanel::InformationPanel(wxWindow* parent, int id, kxConnection* connection)
    : wxPanel(parent, id), m_connection(connection)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_ratios = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    // Column widths follow the font: a letter 8 pixels wide makes 120 for the first three columns
    // and 160 for the last.
    const int letter = GetTextExtent("H").x;
    m_ratios->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 15 * letter);
    m_ratios->InsertColumn(1, wxGetTranslation("Total"), wxLIST_FORMAT_LEFT, 15 * letter);
    m_ratios->InsertColumn(2, wxGetTranslation("Per Execution"), wxLIST_FORMAT_LEFT, 15 * letter);
    m_ratios->InsertColumn(3, wxGetTranslation("Per Row Processed"), wxLIST_FORMAT_LEFT, 20 * letter);
    // Four rows and the header, whatever the theme's row height.
    m_ratios->SetMinSize(wxSize(-1, 7 * (GetCharHeight() + 6)));
    sizer->Add(m_ratios, 0, wxEXPAND);

    m_properties = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxPG_STATIC_SPLITTER | wxPG_SPLITTER_AUTO_CENTER | wxPG_HIDE_MARGIN);
    m_properties->SetMarginColour(*wxWHITE);
    m_properties->SetCaptionBackgroundColour(*wxWHITE);
    m_properties->SetCellBackgroundColour(wxColour(241, 239, 226));
    m_properties->SetCellTextColour(wxColour(113, 111, 100));
    m_properties->SetLineColour(wxColour(212, 208, 200));
    sizer->Add(m_properties, 1, wxEXPAND);
    SetSizer(sizer);
}

void InformationPanel::SetWhereSid(const SessionKey& session, const wxString& address, const wxString& hash)
{
    // Emptied before the early returns, so the property grid shows nothing when there is no
    // connection or the cursor is not found.
    m_properties->Clear();
    kxConnection* con = DetailSession(m_connection);
    if (!con)
        return;
    try {
        BoundSql sql = CursorFiguresQuery(session, address, hash);
        kxQuery query(con, sql.sql, sql.values);
        if (query.eof())
            return;
        // Values are read in the order of the described columns, and only the first row is shown.
        // Each property takes its column's name as label and name, which is what the lookup by
        // name further down relies on.
        for (const kxQuery::queryDescribe& column : query.describe())
            m_properties->Append(new wxStringProperty(column.m_colName, wxPG_LABEL, wxString(query.readValue())));
        m_properties->Refresh();
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    // The figures are read back from the properties, as the query's values have been used up by
    // then. A column that is absent counts as 0.
    const auto figure = [this](const char* name) {
        const wxPGProperty* property = m_properties->GetPropertyByName(name);
        return property ? FigureValue(property->GetValueAsString()) : 0L;
    };
    const long executions = figure("EXECUTIONS");
    const long rows = figure("ROWS_PROCESSED");
    static const struct {
        const char* caption;
        const char* column;
    } kRatios[] = {{"Sorts", "SORTS"}, {"Parse Calls", "PARSE_CALLS"}, {"Disk Reads", "DISK_READS"},
                   {"Buffer Gets", "BUFFER_GETS"}};
    m_ratios->DeleteAllItems();
    for (const auto& ratio : kRatios) {
        // For example, 1200 buffer gets with 40 executions and no rows processed give "1200", "30"
        // and "0".
        const CursorRatio values = MakeCursorRatio(figure(ratio.column), executions, rows);
        // Appends at the end and returns the new row's index, which the three cells after it need.
        const long item = m_ratios->InsertItem(m_ratios->GetItemCount(), wxGetTranslation(ratio.caption));
        m_ratios->SetItem(item, 1, values.total);
        m_ratios->SetItem(item, 2, values.perExecution);
        m_ratios->SetItem(item, 3, values.perRow);
    }
}

// ------------------------------------------------------ current statement

StatementNotebook::StatementNotebook(wxWindow* parent, int id, long style, kxConnection* connection)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize, style), m_connection(connection)
{
    // The notebook takes ownership of the art provider.
    SetArtProvider(new wxAuiSimpleTabArt);
    // The order of creation is the order of the tabs: statement, plan, figures.
    CreateStatementPanel();
    m_plan = NewPlanTree(this, connection);
    AddPage(m_plan, wxGetTranslation("Explain Plan"));
    m_information = new InformationPanel(this, wxID_ANY, connection);
    AddPage(m_information, wxGetTranslation("Information"));
}

void StatementNotebook::CreateStatementPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddPageTools(panel, sizer,
                 {{ID_COPY, "copy", "copy", "Copy to clipboard"}, {ID_SEND, "send", "sqleditor", "Send to Editor"}});
    m_editor = new TextCtrl(panel, ObjectsFrame(), wxBORDER_SUNKEN, wxID_ANY, false);
    // With its three margins at width 0 the editor shows the text alone.
    for (int margin = 0; margin < 3; ++margin)
        m_editor->SetMarginWidth(margin, 0);
    m_editor->SetReadOnly(true);
    sizer->Add(m_editor, 1, wxEXPAND);
    panel->SetSizer(sizer);
    AddPage(panel, wxGetTranslation("Statement"));
    // Tool events travel up from the bar through its panel, so they can be handled at the
    // notebook.
    Bind(wxEVT_TOOL, &StatementNotebook::OnCopy, this, ID_COPY);
    Bind(wxEVT_TOOL, &StatementNotebook::OnSend, this, ID_SEND);
}

void StatementNotebook::SetWhereSid(const SessionKey& session)
{
    // The control rejects new text while read-only. The lock returns on the last line, which is
    // also reached after a logged connection error.
    m_editor->SetReadOnly(false);
    kxConnection* con = DetailSession(m_connection);
    if (con) {
        try {
            // The key must not be empty, or the statement would be empty too;
            // kxDbaSesDetail::RefreshDetail sees to that.
            BoundSql sql = StatementHashQuery(session);
            kxQuery query(con, sql.sql, sql.values);
            // No row means that the session is gone; text and plan then stay as they were.
            if (!query.eof()) {
                const wxString hash = wxString(query.readValue());
                // The text comes before the plan, so a failure while reading it also leaves the
                // plan alone.
                m_editor->SetText(ReadStatementText(con, hash));
                m_plan->Refresh(hash, wxString(), wxString());
            }
        } catch (const kxConnection::exception& e) {
            LogSessionError(e);
        }
    }
    // The panel finds the statement by the session key with a query of its own, so it is filled
    // even when the text could not be read.
    m_information->SetWhereSid(session, wxString(), wxString());
    m_editor->SetReadOnly(true);
}

void StatementNotebook::OnCopy(wxCommandEvent&)
{
    // Holds the clipboard open until the end of the function. SetData takes ownership of the data
    // object, and the whole text is copied whatever is selected.
    wxClipboardLocker locker;
    if (!!locker)
        wxTheClipboard->SetData(new wxTextDataObject(m_editor->GetText()));
}

void StatementNotebook::OnSend(wxCommandEvent&)
{
    OpenInNewWorksheet(m_editor->GetText());
}

// ----------------------------------------------------------- open cursors

OpenCursorSplitter::OpenCursorSplitter(wxWindow* parent, int id, kxConnection* connection)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH | wxSP_3DBORDER | wxSP_NOBORDER,
                       "splitter"),
      m_connection(connection)
{
    SetMinimumPaneSize(150);
    // Both panes must exist before the split that follows.
    CreateControl();
    // The parent's height is used because this window has not been laid out yet; 150 is again the
    // minimum pane size.
    SplitHorizontally(m_upper, m_lower, std::max(GetParent()->GetSize().y / 2, 150));
}

void OpenCursorSplitter::CreateControl()
{
    m_upper = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddPageTools(m_upper, sizer,
                 {{ID_FLIP, "flip", "flip", "Flip from layout"},
                  {ID_SHOW, "show", "open", "Show Full SQL"},
                  {ID_SEND, "send", "sqleditor", "Send to Editor"}});

    m_grid = new wxGrid(m_upper, ID_GRID);
    m_grid->CreateGrid(0, COL_COUNT, wxGrid::wxGridSelectRows);
    m_grid->SetDefaultRowSize(20);
    m_grid->SetRowLabelSize(25);
    m_grid->SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Allows the zero widths set further down.
    m_grid->SetColMinimalAcceptableWidth(0);
    m_grid->EnableEditing(false);
    m_grid->SetColLabelValue(COL_TEXT, wxGetTranslation("Sql Text"));
    m_grid->SetColLabelValue(COL_SID, wxString());
    m_grid->SetColLabelValue(COL_ADDRESS, wxGetTranslation("Address"));
    m_grid->SetColLabelValue(COL_HASH, wxGetTranslation("Hash"));
    m_grid->SetColLabelValue(COL_USER, wxGetTranslation("UserName"));
    m_grid->SetColLabelValue(COL_SCHEMA, wxGetTranslation("SchemaName"));
    m_grid->SetColSize(COL_TEXT, 500);
    // The other columns only carry what the tools need.
    for (int col = COL_SID; col < COL_COUNT; ++col)
        m_grid->SetColSize(col, 0);
    sizer->Add(m_grid, 1, wxEXPAND);
    m_upper->SetSizer(sizer);

    m_lower = new wxAuiNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                                wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_lower->SetArtProvider(new wxAuiSimpleTabArt);
    // Plan and figures are children of the lower notebook, so flipping the layout moves them along
    // with it.
    m_plan = NewPlanTree(m_lower, m_connection);
    m_lower->AddPage(m_plan, wxGetTranslation("Explain Plan"));
    m_information = new InformationPanel(m_lower, wxID_ANY, m_connection);
    m_lower->AddPage(m_information, wxGetTranslation("Information"));

    Bind(wxEVT_TOOL, &OpenCursorSplitter::OnFlip, this, ID_FLIP);
    Bind(wxEVT_TOOL, &OpenCursorSplitter::OnShowFull, this, ID_SHOW);
    Bind(wxEVT_TOOL, &OpenCursorSplitter::OnSend, this, ID_SEND);
    m_grid->Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &OpenCursorSplitter::SelectCell, this, ID_GRID);
}

void OpenCursorSplitter::SetWhereSid(const SessionKey& session)
{
    // The old rows go first, so cursors of another session don't mix with the new ones.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    kxConnection* con = DetailSession(m_connection);
    if (!con)
        return;
    try {
        // As in StatementNotebook, the caller must have ruled out an empty key.
        BoundSql sql = OpenCursorsQuery(session);
        kxQuery query(con, sql.sql, sql.values);
        while (!query.eof()) {
            m_grid->AppendRows(1);
            const int row = m_grid->GetNumberRows() - 1;
            // A row must take exactly as many values as the query has columns; with one more or
            // one less, every later row would be shifted.
            for (int col = 0; col < COL_COUNT; ++col)
                m_grid->SetCellValue(row, col, wxString(query.readValue()));
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    // Done after a failed query too, for the rows that arrived before the error.
    if (m_grid->GetNumberRows() > 0)
        FetchPlan_Info(0);
}

void OpenCursorSplitter::FetchPlan_Info(long row)
{
    if (row < 0 || row >= m_grid->GetNumberRows())
        return;
    const wxString hash = m_grid->GetCellValue(int(row), COL_HASH);
    const wxString address = m_grid->GetCellValue(int(row), COL_ADDRESS);
    m_plan->Refresh(hash, wxString(), wxString());
    // The empty key makes CursorFiguresQuery pick the cursor by address and hash, so the figures
    // belong to this row and not to the session's current statement.
    m_information->SetWhereSid(SessionKey(), address, hash);
}

wxString OpenCursorSplitter::GetFullText()
{
    // The row is -1 when the grid has no current cell, and the result is then an empty text.
    const int row = m_grid->GetGridCursorRow();
    kxConnection* con = DetailSession(m_connection);
    if (row < 0 || row >= m_grid->GetNumberRows() || !con)
        return wxString();
    try {
        // Read from the server by hash, because the text in V$OPEN_CURSOR holds only the beginning
        // of a longer statement.
        return ReadStatementText(con, m_grid->GetCellValue(row, COL_HASH));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return wxString();
    }
}

void OpenCursorSplitter::SelectCell(wxGridEvent& event)
{
    // The row comes from the event, since the grid's own cursor may still be on the previous cell.
    FetchPlan_Info(event.GetRow());
    event.Skip();
}

void OpenCursorSplitter::OnFlip(wxCommandEvent&)
{
    // Asked before Unsplit, while the present direction still applies.
    const wxSplitMode mode = GetSplitMode();
    // Unsplitting hides one of the panes, so both are shown again before they are split the other
    // way. The sash lands in the middle: a window 600 high gives 300.
    Unsplit();
    m_upper->Show();
    m_lower->Show();
    if (mode == wxSPLIT_VERTICAL)
        SplitHorizontally(m_upper, m_lower, GetSize().y / 2);
    else
        SplitVertically(m_upper, m_lower, GetSize().x / 2);
}

void OpenCursorSplitter::OnShowFull(wxCommandEvent&)
{
    // Rows count from 0 and the title from 1, so row 4 is announced as 5.
    const int row = m_grid->GetGridCursorRow();
    const wxString title = wxString::Format(wxGetTranslation("%s (Row# %d)"), m_grid->GetColLabelValue(COL_TEXT),
                                            row + 1);
    // The main window is preferred as parent; this splitter stands in when the host has none.
    wxWindow* parent = DbaHost().MainWindow() ? DbaHost().MainWindow() : this;
    kxCellDataDialog dialog(parent, title, GetFullText(), false);
    dialog.ShowModal();
}

void OpenCursorSplitter::OnSend(wxCommandEvent&)
{
    OpenInNewWorksheet(GetFullText());
}
