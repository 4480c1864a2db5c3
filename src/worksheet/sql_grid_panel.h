#pragma once
// A result tab: the rows of one query in a grid (or one record at a time in
// a form), with navigation, row insert, duplicate, delete and undo, commit,
// rollback and rerun on the result's own session, and a status line
// ("Row 1 of 20(partial)"). It owns the grid, the grid its table, the table
// the query.
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <utility>
#include <vector>

#include "db/pending_edits.h"

class kxQuery;
class kxDataGrid;
class kxDataGridTable;
class kxConnection;
class wxBoxSizer;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxStaticText;
class wxToolBar;
class wxCommandEvent;
namespace vzgrid {
class wxGridEvent;
}

// Posted when the cursor row or the row count changed: the status text, and
// 1 in the extra long when the result is editable.
wxDECLARE_EVENT(wxEVT_KX_GRID_SELECT_CHANGED, wxCommandEvent);
// Sent by the filter tool of the table-data layout.
wxDECLARE_EVENT(wxEVT_FILTER_EVENT, wxCommandEvent);
// Sent by the expand tool: the tool's help text before the click.
wxDECLARE_EVENT(wxEVT_DATAEXPAND_EVENT, wxCommandEvent);

class kxSqlGridPanel : public wxPanel, public PendingEditHolder {
public:
    enum {
        ID_GRID = 6000,
        ID_FORM = 6001,
        ID_SAVE = 6002,
        ID_FILTER = 6003,
        ID_FIRST = 6004,
        ID_PREV = 6005,
        ID_NEXT = 6006,
        ID_LAST = 6007,
        ID_INSERT = 6008,
        ID_DELETE = 6009,
        ID_UNDO = 6010,
        ID_VIEW_GRID = 6011,
        ID_VIEW_FORM = 6012,
        ID_DUPLICATE = 6013,
        ID_AUTOFIX = 6014,
        ID_FORMAT_COL_DATA = 6015,
        ID_FORMAT_COL = 6016,
        ID_REFRESH = 6017,
        ID_COMMIT = 6019,
        ID_ROLLBACK = 6020,
        ID_EXPAND = 6021,
        // The tool that used to fetch everything is the Last tool now.
        ID_FETCH_ALL = ID_LAST,
    };

    // Shows `query`, which it takes over, and fetches the first rows. The
    // table-data layout (a table editor's Data page) has the filter tool and
    // no expand tool; `query` may then be null until SetQuery.
    kxSqlGridPanel(wxWindow* parent, kxQuery* query, int id = wxID_ANY, bool tableData = false);
    ~kxSqlGridPanel() override;

    kxDataGrid* GetGrid() const { return m_grid; }
    // The table shown, or null (no grid, or not yet a query).
    kxDataGridTable* GetTable() const;
    // The query shown (owned by the table), or null.
    kxQuery* GetQuery() const { return m_query; }
    wxString GetStatusText() const;
    bool IsResultEditable() const;

    // Replaces the rows by those of `sql`, run on `session`, or on the
    // session of the rows shown when it is null, each text of `binds` bound
    // to its ":name"; errors go to the Output pane. An edited row is written
    // first; when the database refuses it, nothing runs, the rows and the
    // edit stay and the user is told why: false.
    bool SetSQL(const wxString& sql, bool editable, kxConnection* session = nullptr,
                const std::vector<std::pair<wxString, wxString>>& binds = {});
    // The same for a query already run, which the panel takes over (and
    // deletes when it keeps its rows).
    bool SetQuery(kxQuery* query, bool editable);
    // Writes the edited row, as leaving it would, before the rows are
    // replaced or the tab goes. False when the database refused it: the row
    // is shown with its values, and a box says why and that `notDone` was
    // not done.
    bool WriteEditBefore(const wxString& notDone);
    void ToggleFilter(bool active);

    // Commands (also reachable from the tools).
    void FirstRecord();
    void PrevRecord();
    void NextRecord();
    // Fetches everything, then moves to the last row.
    void FetchAll();
    // Writes the edited row back and fetches everything, leaving the cursor
    // where it is; a refused write-back fetches nothing.
    void FetchRemaining();
    bool InsertRecord();
    bool DuplicateRecord();
    bool DeleteRecord();
    void UndoEdit();
    // Writes the edited row back, then commits the result's own session;
    // false when either failed (the reason is in the Output pane).
    bool Commit();
    // Rolls the result's own session back without writing the edited row.
    // Every result tab of the session then shows its written rows as the
    // database holds them (see ShowTransactionEnds); nothing runs again. A
    // failed rollback leaves everything as it was.
    bool Rollback();
    // Runs the query again on its own session, with the bind values of the
    // run that made it; an edited row is written first (see SetSQL).
    bool Rerun();
    // The result's session ended its transaction, by any road (this tab,
    // the Session menu, a worksheet statement or block, DDL from anywhere,
    // a disconnect): after a commit the rows stay as written; otherwise the
    // unwritten edits go, the rows the grid wrote show what the database
    // holds (see kxDataGridTable::ShowTransactionEnds), the cursor stays on
    // its row where it still exists, and the markers and Undo go. A tab that
    // wrote nothing keeps its rows as they are. A session busy with another
    // statement is asked again shortly.
    void ShowTransactionEnds();
    void ShowForm(bool form);
    bool IsFormShown() const;
    // Gives the keyboard to the rows as shown: the grid, or the form.
    void FocusRows();
    wxPropertyGrid* GetForm() const { return m_form; }

    // Export Data: asks for format and target, fetches all rows, writes them.
    void SaveGridData(wxCommandEvent& event);

    // The edited row of an editable result, for the session's commit,
    // rollback and closing (see pending_edits). A refused write shows the
    // row: its page is brought forward and the cursor stands on it.
    bool HasPendingEdit(const kxConnection& session) override;
    bool WritePendingEdit(const kxConnection& session, wxString& refusal) override;
    void DiscardPendingEdit(const kxConnection& session) override;
    // The same, whatever the session.
    bool WriteEdit(wxString& refusal);

private:
    void BuildTools(bool tableData);
    void Attach(kxQuery* query, bool editable);
    void DropGrid();
    void EnableRowTools();
    void UpdateStatus(int row);
    void PopulateFormColumns();
    void PopulateForm(int row);
    void MoveTo(int row);
    // Text still open in the grid's cell editor or in the form goes into
    // the row, as leaving the cell would put it there.
    void TakeOpenEdit();
    // Closes the grid's cell editor without storing its text.
    void DropOpenEdit();
    // After the edited row was written or its edits dropped: the markers,
    // Undo, form and status.
    void ShowRowSettled();
    void BringIntoView();
    kxConnection* ResultSession() const;
    void LogError(const wxString& message);
    void OnRowCountChanged(wxCommandEvent& event);
    void OnSelectCell(vzgrid::wxGridEvent& event);
    void OnCellChanged(vzgrid::wxGridEvent& event);
    void OnFormValueChanged(wxPropertyGridEvent& event);
    void OnExpand(wxCommandEvent& event);

    wxBoxSizer* m_sizer = nullptr;
    wxToolBar* m_tools = nullptr;
    kxDataGrid* m_grid = nullptr;
    wxPropertyGrid* m_form = nullptr;
    wxStaticText* m_status = nullptr;
    kxQuery* m_query = nullptr;  // owned by the table
    bool m_tableData = false;
    struct Carried;
    std::unique_ptr<Carried> m_carried;  // the writes of the grid dropped last
    static constexpr int kEndsRetryMillis = 200;
    wxTimer m_endsRetry;
};

// Makes result tabs of this kind for every worksheet run.
void RegisterResultGrid();

// Writes the edited rows of every result tab within `window` (itself
// included) before it closes: false, with a box that says why and that
// `notDone` was not done, when the database refused one.
bool WriteResultEditsWithin(wxWindow* window, const wxString& notDone);
