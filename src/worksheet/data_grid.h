#pragma once
// The grid of a result tab: shows a kxDataGridTable, fills it under a busy
// cursor and fetches further rows while the application is idle.
#include <wx/timer.h>

#include "grid/grid.h"

class kxDataGridTable;

class kxDataGrid : public vzgrid::wxGrid {
public:
    kxDataGrid(wxWindow* parent, int id);
    ~kxDataGrid() override;

    // The table, or null when the grid shows another kind.
    kxDataGridTable* getDataGridTable() const;
    // The first fill, once the table is set.
    void fetchData();
    // Everything to the end, then the cursor on the last row.
    void FetchAllRows();
    void updateRowHeights();

private:
    void OnIdle(wxIdleEvent& event);
    void OnRetry(wxTimerEvent& event);
    void WatchIdle();
    void StopIdle();

    bool m_idleConnected = false;
    // A busy session is asked again after a pause, not in a busy loop.
    wxTimer m_retry;
};
