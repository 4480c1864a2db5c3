#pragma once
// The cursor viewer: the rows of a REF CURSOR that a run returned, in a
// read-only grid of a floating pane ("CursorPanel") of the main frame, with
// First, Prev, Next and Last, column fitting and the row count. At most
// 4999 rows are read; a slow fill shows a progress box with Cancel.
#include <wx/panel.h>
#include <wx/statusbr.h>

class kxQuery;
class kxFrameHost;
class wxMenuToolBar;
namespace vzgrid {
class wxGrid;
}

class kxCursorPanel : public wxPanel {
public:
    enum { ID_FIRST = 6000, ID_PREV, ID_NEXT, ID_LAST, ID_AUTOFIX, ID_FORMAT_DATA, ID_FORMAT_COL };
    static const int kMaxRows = 4999;

    kxCursorPanel(wxWindow* parent, int id);

    // Fills the grid from the query (which stays the caller's).
    void SetReferCursor(kxQuery* query);

    void FirstRecord();
    void PrevRecord();
    void NextRecord();
    void LastRecord();
    void FormatByColumnData();
    void FormatByColumn();

    vzgrid::wxGrid* GetGrid() const { return m_grid; }
    wxMenuToolBar* GetToolBar() const { return m_toolBar; }
    wxStatusBar* GetStatusBar() const { return m_statusBar; }

    // How often the fill asks the progress box, and after how long it shows
    // it; tests make them small.
    int m_progressDelayMs = 100;

private:
    void CreateControl();
    void OnTool(wxCommandEvent& event);
    void FillAutoFixMenu(wxCommandEvent& event);
    void MoveTo(int row);

    vzgrid::wxGrid* m_grid = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;
};

// Shows the cursor's rows in the frame's "CursorPanel" pane, made the first
// time and reused after, captioned "Query Results : <name>".
kxCursorPanel* ShowCursorPane(kxFrameHost* frame, const wxString& name, kxQuery* query);
