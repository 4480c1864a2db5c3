#pragma once
// A result tab: the rows of one query in a grid, a tool to fetch them all,
// and a status line ("Row 1 of 20(partial)"). It owns the grid, the grid its
// table, the table the query.
#include <wx/panel.h>

class kxQuery;
class kxDataGrid;
class wxStaticText;
class wxToolBar;
class wxCommandEvent;
namespace vzgrid {
class wxGridEvent;
}

class kxSqlGridPanel : public wxPanel {
public:
    enum { ID_GRID = 6000, ID_EXPORT = 6002, ID_FETCH_ALL = 6004 };

    // Shows `query`, which it takes over, and fetches the first rows.
    kxSqlGridPanel(wxWindow* parent, kxQuery* query);

    kxDataGrid* GetGrid() const { return m_grid; }
    wxString GetStatusText() const;
    void FetchAll();
    // Export Data: asks for format and target, fetches all rows, writes them.
    void SaveGridData(wxCommandEvent& event);

private:
    void UpdateStatus(int row);
    void OnRowCountChanged(wxCommandEvent& event);
    void OnSelectCell(vzgrid::wxGridEvent& event);

    wxToolBar* m_tools = nullptr;
    kxDataGrid* m_grid = nullptr;
    wxStaticText* m_status = nullptr;
};

// Makes result tabs of this kind for every worksheet run.
void RegisterResultGrid();
