#include "worksheet/data_grid.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "editor/editor_font.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/value_viewers.h"

namespace {
constexpr int kRetryMillis = 200;
}

kxDataGrid::kxDataGrid(wxWindow* parent, int id)
    : vzgrid::wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid"),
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
    updateRowHeights();
    Bind(vzgrid::wxEVT_GRID_CELL_LEFT_DCLICK, [this](vzgrid::wxGridEvent& event) {
        if (!ShowCellValue(*this, event.GetRow(), event.GetCol()))
            event.Skip();
    });
    Bind(wxEVT_TIMER, &kxDataGrid::OnRetry, this, m_retry.GetId());
}

kxDataGrid::~kxDataGrid()
{
    m_retry.Stop();
    StopIdle();
}

kxDataGridTable* kxDataGrid::getDataGridTable() const
{
    return dynamic_cast<kxDataGridTable*>(GetTable());
}

void kxDataGrid::updateRowHeights()
{
    wxClientDC dc(this);
    dc.SetFont(GetLabelFont());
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
        BeginBatch();
        table->initialFetch();
        SetOrCalcColumnSizes(false, false);
        EndBatch();
    }
    if (table->canFetchMoreRows())
        WatchIdle();
}

void kxDataGrid::FetchAllRows()
{
    kxDataGridTable* table = getDataGridTable();
    if (!table)
        return;
    table->setFetchAllRecords(true);
    table->fetchAll();
    if (table->busyRetry())
        WatchIdle();
    if (GetNumberRows() > 0) {
        SetGridCursor(GetNumberRows() - 1, GetGridCursorCol() < 0 ? 0 : GetGridCursorCol());
        MakeCellVisible(GetNumberRows() - 1, GetGridCursorCol());
    }
}

void kxDataGrid::WatchIdle()
{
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

void kxDataGrid::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    kxDataGridTable* table = getDataGridTable();
    if (!table || !table->canFetchMoreRows()) {
        StopIdle();
        return;
    }
    if (m_retry.IsRunning() || !table->needsMoreRowsFetched())
        return;
    table->fetch();
    if (table->busyRetry())
        m_retry.StartOnce(kRetryMillis);
    else if (table->needsMoreRowsFetched())
        event.RequestMore();
}

void kxDataGrid::OnRetry(wxTimerEvent&)
{
    wxWakeUpIdle();
}
