#include "worksheet/sql_grid_panel.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_tab.h"

kxSqlGridPanel::kxSqlGridPanel(wxWindow* parent, kxQuery* query) : wxPanel(parent, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tools = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_tools->AddTool(ID_FETCH_ALL, wxGetTranslation("Fetch All"),
                     wxArtProvider::GetBitmapBundle(wxART_GOTO_LAST, wxART_TOOLBAR),
                     wxGetTranslation("Fetch All"));
    m_tools->AddTool(ID_EXPORT, wxS("SAVE"), wxArtProvider::GetBitmapBundle(wxART_FILE_SAVE_AS, wxART_TOOLBAR),
                     wxGetTranslation("Export Data"));
    m_tools->Realize();
    sizer->Add(m_tools, 0, wxEXPAND);

    m_grid = new kxDataGrid(this, ID_GRID);
    sizer->Add(m_grid, 1, wxEXPAND);
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_status, 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);

    Bind(wxEVT_FRDG_ROWCOUNT_CHANGED, &kxSqlGridPanel::OnRowCountChanged, this);
    m_grid->Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &kxSqlGridPanel::OnSelectCell, this);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { FetchAll(); }, ID_FETCH_ALL);
    Bind(wxEVT_TOOL, &kxSqlGridPanel::SaveGridData, this, ID_EXPORT);
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) {
             const kxDataGridTable* table = m_grid->getDataGridTable();
             event.Enable(table && table->canFetchMoreRows());
         },
         ID_FETCH_ALL);

    auto* table = new kxDataGridTable(query);
    m_grid->SetTable(table, true);
    m_grid->fetchData();
    UpdateStatus(m_grid->GetGridCursorRow());
}

wxString kxSqlGridPanel::GetStatusText() const
{
    return m_status->GetLabel();
}

void kxSqlGridPanel::FetchAll()
{
    m_grid->FetchAllRows();
    UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::UpdateStatus(int row)
{
    const kxDataGridTable* table = m_grid->getDataGridTable();
    if (!table)
        return;
    wxString text = ResultStatusText(row, m_grid->GetNumberRows(), table->isPartial());
    if (table->busyRetry())
        text += "  " + wxGetTranslation("(session busy, fetching when it is free)");
    else if (table->fetchFailed())
        text += "  " + table->fetchError();
    m_status->SetLabel(text);
}

void kxSqlGridPanel::OnRowCountChanged(wxCommandEvent&)
{
    UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::OnSelectCell(vzgrid::wxGridEvent& event)
{
    UpdateStatus(event.GetRow());
    event.Skip();
}

void RegisterResultGrid()
{
    SetResultTabMaker([](wxWindow* parent, kxQuery* query) -> wxWindow* {
        return new kxSqlGridPanel(parent, query);
    });
}
