/*
 * Shows one query's rows as a grid or a single-record form, with a toolbar to move, edit, rerun,
 * commit and roll back. Attach joins a query to the grid through a table and DropGrid takes them
 * away, so commands ask GetTable and ResultSession each time and allow for null. An edit goes from
 * the open editor or the form into the table's edit row, and Writeback sends it to the database
 * before a tool moves the cursor, the query runs again or a commit. Transaction ends, reported on
 * any thread, are queued under a lock and shown on the window thread.
 */
#include "worksheet/sql_grid_panel.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <functional>

#include "core/art.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "db/transaction_watch.h"
#include "widgets/database_wait.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_tab.h"
#include "worksheet/value_viewers.h"

wxDEFINE_EVENT(wxEVT_KX_GRID_SELECT_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_FILTER_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_DATAEXPAND_EVENT, wxCommandEvent);

namespace {

const wxSize kToolSize(22, 22);

// The result tabs alive, to be told when their session's transaction ends.
std::vector<kxSqlGridPanel*>& LivePanels()
{
    // No lock guards the list: tabs join it, leave it and are told on the window thread.
    static std::vector<kxSqlGridPanel*> panels;
    return panels;
}

// The ends told and not yet handed to the tabs: the session tells them
// within the call that ended the transaction, on whichever thread ran it.
struct EndNotice {
    // Only compared with the sessions of the tabs, never followed, so it does not matter if the
    // session is gone when the notice is handed over.
    const kxConnection* session;
    TransactionEnd end;
    unsigned long number;
};
wxMutex& NoticesLock()
{
    // Made with new and never deleted, like the notices below, so both still exist for a thread
    // that ends a transaction while the program shuts down.
    static wxMutex* lock = new wxMutex;
    return *lock;
}
std::vector<EndNotice>& Notices()
{
    static auto* notices = new std::vector<EndNotice>;
    return *notices;
}
// Guarded by NoticesLock. True from the first notice until HandOverNotices collects them, so three
// ends in quick succession post one call, not three.
bool g_handOverPosted = false;

bool IsLive(kxSqlGridPanel* panel)
{
    const auto& live = LivePanels();
    return std::find(live.begin(), live.end(), panel) != live.end();
}

// On the window thread: every tab of the session notes the ends, then
// shows them.
void HandOverNotices()
{
    std::vector<EndNotice> notices;
    {
        wxMutexLocker lock(NoticesLock());
        // Swapped out so that the lock is held only for a moment and a session can report a new
        // end while the tabs are told. The flag falls in the same locked step, so a notice added
        // after it posts a call of its own.
        notices.swap(Notices());
        g_handOverPosted = false;
    }
    // Without new notices the tabs still show ends noted before: a commit
    // or rollback that ran off the window thread had its notices handed
    // over while its call still held the session, which puts the showing
    // off.
    const std::vector<kxSqlGridPanel*> panels = LivePanels();
    // Each notice goes to all tabs of its session, in the order the ends were reported, before any
    // tab shows one. The loops run over a copy of the list, because a closing tab erases itself
    // from the original.
    for (const EndNotice& notice : notices)
        for (kxSqlGridPanel* panel : panels) {
            kxQuery* query = panel->GetQuery();
            kxDataGridTable* table = panel->GetTable();
            if (query && table && query->GetConnection() == notice.session)
                table->NoteTransactionEnd(notice.number, notice.end);
        }
    // A tab may go while another shows its rows.
    for (kxSqlGridPanel* panel : panels)
        if (IsLive(panel))
            panel->ShowTransactionEnds();
}

void WatchTransactions()
{
    // Each panel's constructor calls this, but one watcher serves them all; it holds no panel, so
    // none has to outlive it.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    transaction_watch::Watch([](kxConnection& session, TransactionEnd end, unsigned long number) {
        bool post = false;
        {
            wxMutexLocker lock(NoticesLock());
            Notices().push_back(EndNotice{&session, end, number});
            post = !g_handOverPosted;
            g_handOverPosted = true;
        }
        // Never within the call that ended it: the session is still held.
        if (post && wxTheApp)
            wxTheApp->CallAfter([] { HandOverNotices(); });
    });
}

// The program's own picture where it has one, else the theme's.
wxBitmapBundle ToolArt(const wxString& name, const wxArtID& fallback)
{
    if (!name.empty() && HasOwnIcon(name))
        return FrameBitmapBundle(name, wxART_TOOLBAR, kToolSize);
    return wxArtProvider::GetBitmapBundle(fallback, wxART_TOOLBAR, kToolSize);
}

}  // namespace

// The writes of a grid whose query runs again, for the grid that shows it
// then: on the same session they are still the transaction's.
struct kxSqlGridPanel::Carried {
    kxDataGridTable::Journal journal;
    const kxConnection* session = nullptr;
};

// Attach comes at the end because it uses the tools, the grid and the status line, which must all
// exist by then. Without a query the panel stays an empty grid with its row tools off until
// SetQuery or SetSQL brings one.
kxSqlGridPanel::kxSqlGridPanel(wxWindow* parent, kxQuery* query, int id, bool tableData)
    : wxPanel(parent, id), m_tableData(tableData)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
    BuildTools(tableData);
    m_sizer->Add(m_tools, 0, wxEXPAND);

    m_grid = new kxDataGrid(this, ID_GRID);
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    m_sizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    m_sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);

    Bind(wxEVT_FRDG_ROWCOUNT_CHANGED, &kxSqlGridPanel::OnRowCountChanged, this);
    Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &kxSqlGridPanel::OnSelectCell, this);
    Bind(vzgrid::wxEVT_GRID_CELL_CHANGE, &kxSqlGridPanel::OnCellChanged, this);

    // The commands on rows give the keyboard to the rows they act on: a tool
    // click leaves it where it was (after a tab switch, the worksheet's
    // editor, where digits typed for a new row went instead).
    auto onRows = [this](const std::function<void()>& command) {
        return [this, command](wxCommandEvent&) {
            command();
            FocusRows();
        };
    };
    Bind(wxEVT_TOOL, onRows([this] { FirstRecord(); }), ID_FIRST);
    Bind(wxEVT_TOOL, onRows([this] { PrevRecord(); }), ID_PREV);
    Bind(wxEVT_TOOL, onRows([this] { NextRecord(); }), ID_NEXT);
    Bind(wxEVT_TOOL, onRows([this] { FetchAll(); }), ID_LAST);
    Bind(wxEVT_TOOL, onRows([this] { InsertRecord(); }), ID_INSERT);
    Bind(wxEVT_TOOL, onRows([this] { DuplicateRecord(); }), ID_DUPLICATE);
    Bind(wxEVT_TOOL, onRows([this] { DeleteRecord(); }), ID_DELETE);
    Bind(wxEVT_TOOL, onRows([this] { UndoEdit(); }), ID_UNDO);
    Bind(wxEVT_TOOL, onRows([this] { ShowForm(false); }), ID_VIEW_GRID);
    Bind(wxEVT_TOOL, onRows([this] { ShowForm(true); }), ID_VIEW_FORM);
    Bind(wxEVT_TOOL, onRows([this] { Rerun(); }), ID_REFRESH);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { Commit(); }, ID_COMMIT);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { Rollback(); }, ID_ROLLBACK);
    Bind(wxEVT_TOOL, &kxSqlGridPanel::OnExpand, this, ID_EXPAND);
    Bind(wxEVT_TOOL, &kxSqlGridPanel::SaveGridData, this, ID_SAVE);
    Bind(wxEVT_TOOL,
         [this](wxCommandEvent&) {
             wxCommandEvent filter(wxEVT_FILTER_EVENT, GetId());
             filter.SetString(wxS("Hallo"));
             filter.SetEventObject(this);
             GetEventHandler()->ProcessEvent(filter);
             ShowForm(false);
         },
         ID_FILTER);
    // The handlers below hold copies of this lambda, as the local is gone when they run. The grid
    // is looked up at the time of the click, since a rerun replaces it and a failed one leaves
    // none.
    auto format = [this](bool data) {
        if (!m_grid)
            return;
        wxBusyCursor busy;
        if (data)
            m_grid->SetOrCalcColumnSizes(false, false);
        else
            m_grid->AutoColumnSize();
        m_grid->ForceRefresh();
    };
    Bind(wxEVT_MENU, [format](wxCommandEvent&) { format(true); }, ID_FORMAT_COL_DATA);
    Bind(wxEVT_MENU, [format](wxCommandEvent&) { format(false); }, ID_FORMAT_COL);
    Bind(wxEVT_TOOL, [format](wxCommandEvent&) { format(true); }, ID_AUTOFIX);
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& e) {
             const kxDataGridTable* table = GetTable();
             // On while rows remain to be fetched or the cursor is off the last row: with 40 rows
             // all fetched, cursor row 39 turns the tool off and row 10 leaves it on.
             e.Enable(table && (table->canFetchMoreRows() ||
                                m_grid->GetGridCursorRow() != m_grid->GetNumberRows() - 1));
         },
         ID_LAST);

    // F5, as the Rerun tool's tip says, wherever the focus is in the tab.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The key is used up only when it reruns the query; Ctrl+F5, or F5 while the tool is
        // disabled, is passed on to the focused window.
        if (event.GetKeyCode() == WXK_F5 && event.GetModifiers() == wxMOD_NONE && m_query &&
            m_tools->GetToolEnabled(ID_REFRESH)) {
            // The grid that had the keyboard is gone: its new one takes it.
            Rerun();
            FocusRows();
            return;
        }
        event.Skip();
    });

    WatchTransactions();
    LivePanels().push_back(this);
    pending_edits::Add(*this);
    // SetOwner gives the timer its id, so it comes before the Bind that filters by that id.
    m_endsRetry.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowTransactionEnds(); }, m_endsRetry.GetId());

    if (query)
        Attach(query, query->m_editable);
    else
        EnableRowTools();
}

kxSqlGridPanel::~kxSqlGridPanel()
{
    // Both lists hold bare pointers to the panel, so it must leave them before it goes; a later
    // notice or commit would otherwise reach a dead window.
    pending_edits::Remove(*this);
    auto& live = LivePanels();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void kxSqlGridPanel::BuildTools(bool tableData)
{
    m_tools = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_tools->SetToolBitmapSize(kToolSize);
    auto add = [this](int id, const char* label, const char* help, const wxString& own,
                      const wxArtID& art, wxItemKind kind = wxITEM_NORMAL) {
        m_tools->AddTool(id, wxGetTranslation(label), ToolArt(own, art), wxGetTranslation(help),
                         kind);
    };
    add(ID_SAVE, "SAVE", "Export Data", wxString(), wxART_FILE_SAVE);
    m_tools->AddSeparator();
    // Filter exists only for table data and Expand only for other results, so ToggleFilter looks
    // for its tool before it changes the picture.
    if (tableData)
        add(ID_FILTER, "Filter", "Data Filter", wxString(), wxART_FIND);
    add(ID_FIRST, "First", "First Row", wxString(), wxART_GOTO_FIRST);
    add(ID_PREV, "Prev", "Previous Row", wxString(), wxART_GO_BACK);
    add(ID_NEXT, "Next", "Next Row", wxString(), wxART_GO_FORWARD);
    add(ID_LAST, "Last", "Last Row (fetches all rows)", wxString(), wxART_GOTO_LAST);
    m_tools->AddSeparator();
    add(ID_INSERT, "insert", "Insert Row", wxString(), wxART_PLUS);
    add(ID_DUPLICATE, "Duplicate", "Duplicate Selected row", wxString(), wxART_COPY);
    add(ID_DELETE, "delete", "Delete Selected Row", wxString(), wxART_MINUS);
    add(ID_UNDO, "undo", "Undo Field Edit", wxString(), wxART_UNDO);
    m_tools->AddSeparator();
    add(ID_VIEW_GRID, "grid", "View as Grid", wxString(), wxART_REPORT_VIEW, wxITEM_CHECK);
    add(ID_VIEW_FORM, "form", "View Single Record", wxString(), wxART_LIST_VIEW, wxITEM_CHECK);
    m_tools->AddSeparator();
    add(ID_AUTOFIX, "AutoFix", "AutoFix", wxString(), wxART_HELP_SIDE_PANEL, wxITEM_DROPDOWN);
    auto* fix = new wxMenu;
    fix->Append(ID_FORMAT_COL_DATA, wxGetTranslation("Format By Col And Data"));
    fix->Append(ID_FORMAT_COL, wxGetTranslation("Format By Col Only"));
    m_tools->SetDropdownMenu(ID_AUTOFIX, fix);
    add(ID_REFRESH, "Refresh", "Rerun Query(F5)", wxString(), wxART_REFRESH);
    m_tools->AddSeparator();
    add(ID_COMMIT, "Commit", "Commit", wxS("commit"), wxART_TICK_MARK);
    add(ID_ROLLBACK, "Rollback", "Rollback", wxS("rollback"), wxART_UNDO);
    if (!tableData) {
        m_tools->AddSeparator();
        m_tools->AddControl(new wxStaticText(m_tools, wxID_ANY, wxString(), wxDefaultPosition,
                                             wxSize(100, -1), wxST_NO_AUTORESIZE));
        add(ID_EXPAND, "expand", "Expand Result Tab", wxS("gridexpand"), wxART_FULL_SCREEN);
    }
    m_tools->ToggleTool(ID_VIEW_GRID, true);
    m_tools->Realize();
}

kxDataGridTable* kxSqlGridPanel::GetTable() const
{
    return m_grid ? m_grid->getDataGridTable() : nullptr;
}

bool kxSqlGridPanel::IsResultEditable() const
{
    const kxDataGridTable* table = GetTable();
    return table && table->IsEditable();
}

kxConnection* kxSqlGridPanel::ResultSession() const
{
    return m_query ? m_query->GetConnection() : nullptr;
}

void kxSqlGridPanel::LogError(const wxString& message)
{
    const kxConnection* session = ResultSession();
    DbHost().AppendMessage(0, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), message),
                           session ? session->GetDisplayName() : wxString());
}

// Builds the table over the query, gives the table to the grid and fetches the first rows. Expects
// m_grid to be a new grid without a table.
void kxSqlGridPanel::Attach(kxQuery* query, bool editable)
{
    m_query = query;
    query->m_editable = editable;
    auto* table = new kxDataGridTable(query);
    table->SetEditable(editable);
    m_grid->SetTable(table, true, vzgrid::wxGrid::wxGridSelectCells);
    m_grid->EnableEditing(editable);
    m_grid->fetchData();
    // Writes made before a rerun are still open in the transaction if the session is the same, so
    // the new table takes their journal and can show how it ends. For another session the journal
    // is dropped with m_carried.
    if (m_carried && m_carried->session == query->GetConnection())
        table->AdoptJournal(std::move(m_carried->journal));
    m_carried.reset();
    PopulateFormColumns();
    EnableRowTools();
    UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::DropGrid()
{
    // Without a grid m_carried is left as it is: SetSQL drops the grid, then SetQuery calls this
    // again, and the journal has to last until Attach.
    if (m_grid) {
        kxDataGridTable* table = GetTable();
        // The journal is taken before the grid and its table go, and the session before m_query is
        // cleared, as ResultSession reads it from there.
        if (table && (table->HasWrites() || table->HasTransactionEnds())) {
            m_carried = std::make_unique<Carried>();
            m_carried->journal = table->TakeJournal();
            m_carried->session = ResultSession();
        }
        m_sizer->Detach(m_grid);
        m_grid->Destroy();
        m_grid = nullptr;
    }
    m_query = nullptr;
}

void kxSqlGridPanel::EnableRowTools()
{
    const bool editable = IsResultEditable();
    for (int id : {ID_INSERT, ID_DUPLICATE, ID_DELETE})
        m_tools->EnableTool(id, editable);
    m_tools->EnableTool(ID_UNDO, false);
}

// Takes the query over even when it returns false: if the pending edit cannot be written, the new
// query is deleted and the old rows stay. A null query leaves an empty grid.
bool kxSqlGridPanel::SetQuery(kxQuery* query, bool editable)
{
    if (!WriteEditBefore(wxGetTranslation("The rows were not read again."))) {
        delete query;
        return false;
    }
    DropGrid();
    m_grid = new kxDataGrid(this, ID_GRID);
    // Position 1 is below the toolbar and above the form, if one was made, and the status line.
    m_sizer->Insert(1, m_grid, 1, wxEXPAND | wxALL, 5);
    if (query)
        Attach(query, editable);
    // A new grid starts visible; this hides it again while the form is in use, and fills the form
    // from it.
    ShowForm(IsFormShown());
    Layout();
    return true;
}

// False means only that a pending edit could not be written, and the old rows stay. A query that
// fails still returns true: the old grid is gone by then, and the status line and the host's
// messages carry the error.
bool kxSqlGridPanel::SetSQL(const wxString& sql, bool editable, kxConnection* session,
                            const std::vector<std::pair<wxString, wxString>>& binds)
{
    // Looked up before DropGrid, which clears the query the session is read from.
    if (!session)
        session = ResultSession();
    if (!WriteEditBefore(wxGetTranslation("The query was not run.")))
        return false;
    DropGrid();
    try {
        if (!session)
            throw NotConnectedException();
        // A query waits where another session holds its table exclusively.
        kxQuery* query = nullptr;
        database_wait::Run(this, *session, [&] {
            if (binds.empty()) {
                kxValueList none;
                query = new kxQuery(session, sql, none);
            } else {
                query = new kxQuery(session, sql, binds, session->GetFetchSize());
            }
        });
        SetQuery(query, editable);
    } catch (const kxConnection::exception& e) {
        m_tools->Enable(false);
        const wxString name = session ? session->GetDisplayName() : wxString();
        DbHost().AppendMessage(0, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(),
                                                   wxString(e)),
                               name);
        m_status->SetLabel(wxString(e));
    }
    Layout();
    return true;
}

void kxSqlGridPanel::ToggleFilter(bool active)
{
    if (m_tools->FindById(ID_FILTER))
        m_tools->SetToolNormalBitmap(
            ID_FILTER, wxArtProvider::GetBitmapBundle(active ? wxART_FIND_AND_REPLACE : wxART_FIND,
                                                      wxART_TOOLBAR, kToolSize));
}

wxString kxSqlGridPanel::GetStatusText() const
{
    return m_status->GetLabel();
}

// The label may add the fetch state or error, while the event carries the plain status, with 1 or
// 0 for editable. The event is queued, so listeners hear of it after the current handler has
// ended.
void kxSqlGridPanel::UpdateStatus(int row)
{
    const kxDataGridTable* table = GetTable();
    if (!table)
        return;
    const wxString status = ResultStatusText(row, m_grid->GetNumberRows(), table->isPartial());
    wxString text = status;
    if (table->busyRetry())
        text += "  " + wxGetTranslation("(session busy, fetching when it is free)");
    else if (table->fetchFailed())
        text += "  " + table->fetchError();
    m_status->SetLabel(text);
    auto* event = new wxCommandEvent(wxEVT_KX_GRID_SELECT_CHANGED, GetId());
    event->SetString(status);
    event->SetExtraLong(table->IsEditable() ? 1 : 0);
    event->SetEventObject(this);
    QueueEvent(event);
}

void kxSqlGridPanel::OnRowCountChanged(wxCommandEvent&)
{
    if (m_grid)
        UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::OnSelectCell(vzgrid::wxGridEvent& event)
{
    if (IsFormShown())
        PopulateForm(event.GetRow());
    UpdateStatus(event.GetRow());
    event.Skip();
}

void kxSqlGridPanel::OnCellChanged(vzgrid::wxGridEvent& event)
{
    m_tools->EnableTool(ID_UNDO, true);
    event.Skip();
}

void kxSqlGridPanel::MoveTo(int row)
{
    // A row out of range is ignored, so asking for row 0 of an empty result does nothing.
    if (!m_grid || row < 0 || row >= m_grid->GetNumberRows())
        return;
    m_grid->SetGridCursor(row, 0);
    m_grid->MakeCellVisible(row, 0);
    m_grid->GetGridRowLabelWindow()->Refresh();
}

void kxSqlGridPanel::FirstRecord()
{
    // Here, as in the other moves, the edited row is written first; if it is refused, the cursor
    // stays on it.
    kxDataGridTable* table = GetTable();
    if (!table || !table->Writeback())
        return;
    MoveTo(0);
    m_tools->EnableTool(ID_FIRST, false);
    m_tools->EnableTool(ID_PREV, false);
    m_tools->EnableTool(ID_NEXT, true);
    m_tools->EnableTool(ID_UNDO, false);
}

void kxSqlGridPanel::PrevRecord()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->Writeback())
        return;
    // From row 1 this goes to row 0 and turns First and Prev off; from row 0, or with no cursor
    // row (-1), the target is 0 as well.
    const int row = std::max(0, m_grid->GetGridCursorRow() - 1);
    MoveTo(row);
    m_tools->EnableTool(ID_NEXT, true);
    m_tools->EnableTool(ID_FIRST, row != 0);
    m_tools->EnableTool(ID_PREV, row != 0);
    m_tools->EnableTool(ID_UNDO, false);
}

void kxSqlGridPanel::NextRecord()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->Writeback())
        return;
    const int row = m_grid->GetGridCursorRow();
    // With 40 rows, row 39 is the last: the cursor stays there and Next turns off.
    if (row >= m_grid->GetNumberRows() - 1) {
        m_tools->EnableTool(ID_NEXT, false);
        return;
    }
    MoveTo(row + 1);
    m_tools->EnableTool(ID_FIRST, true);
    m_tools->EnableTool(ID_PREV, true);
    m_tools->EnableTool(ID_UNDO, false);
}

void kxSqlGridPanel::FetchRemaining()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->Writeback())
        return;
    // Next is worked out from the cursor, which need not be on the last row here; FetchAll sets
    // the tools as for a cursor on the last row.
    m_grid->FetchRemainingRows();
    m_tools->EnableTool(ID_NEXT, m_grid->GetGridCursorRow() < m_grid->GetNumberRows() - 1);
    m_tools->EnableTool(ID_UNDO, false);
    UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::FetchAll()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->Writeback())
        return;
    m_grid->FetchAllRows();
    m_tools->EnableTool(ID_FIRST, true);
    m_tools->EnableTool(ID_PREV, true);
    m_tools->EnableTool(ID_NEXT, false);
    m_tools->EnableTool(ID_UNDO, false);
    UpdateStatus(m_grid->GetGridCursorRow());
}

bool kxSqlGridPanel::InsertRecord()
{
    kxDataGridTable* table = GetTable();
    // The table has one edit row, so an earlier edit has to be written before a new row takes its
    // place.
    if (!table || !table->IsEditable() || !table->Writeback())
        return false;
    if (m_grid->IsCellEditControlEnabled())
        m_grid->EnableCellEditControl(false);
    // The new row is inserted at the cursor's row. Without a cursor row, -1 becomes 0, so an empty
    // result can get its first row.
    const int row = std::max(0, m_grid->GetGridCursorRow());
    if (!m_grid->InsertRows(row, 1))
        return false;
    m_grid->SetGridCursor(row, 0);
    m_grid->MakeCellVisible(row, 0);
    m_grid->GetGridRowLabelWindow()->Refresh();
    if (IsFormShown())
        PopulateForm(row);
    UpdateStatus(row);
    return true;
}

bool kxSqlGridPanel::DuplicateRecord()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->IsEditable() || !table->Writeback())
        return false;
    const int row = m_grid->GetGridCursorRow();
    if (row < 0)
        return InsertRecord();
    if (!m_grid->DuplicateRows(row, 1))
        return false;
    m_grid->SetGridCursor(row, 0);
    m_tools->EnableTool(ID_UNDO, true);
    UpdateStatus(row);
    return true;
}

bool kxSqlGridPanel::DeleteRecord()
{
    kxDataGridTable* table = GetTable();
    const int row = m_grid ? m_grid->GetGridCursorRow() : -1;
    if (!table || !table->IsEditable() || row < 0)
        return false;
    if (m_grid->IsCellEditControlEnabled())
        m_grid->EnableCellEditControl(false);
    if (!m_grid->DeleteRows(row, 1))
        return false;
    m_grid->GetGridRowLabelWindow()->Refresh();
    UpdateStatus(m_grid->GetGridCursorRow());
    return true;
}

void kxSqlGridPanel::UndoEdit()
{
    kxDataGridTable* table = GetTable();
    if (!table)
        return;
    // Closing the editor stores its text in the row, so the revert that follows takes it back too;
    // the other way round it would return as a new edit.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->EnableCellEditControl(false);
    table->RevertRowModify();
    m_grid->GetGridRowLabelWindow()->Refresh();
    if (IsFormShown())
        PopulateForm(m_grid->GetGridCursorRow());
    m_tools->EnableTool(ID_UNDO, false);
    UpdateStatus(m_grid->GetGridCursorRow());
}

bool kxSqlGridPanel::Commit()
{
    kxDataGridTable* table = GetTable();
    if (table) {
        // Typed text goes into the row first, then the row to the database, then the rows of the
        // session's other tabs. A refusal at any step returns before the commit and leaves the
        // transaction open.
        TakeOpenEdit();
        if (!table->Writeback())
            return false;
        ShowRowSettled();
    }
    // The result's own session holds its row locks and changes, whichever
    // session the frame has selected.
    kxConnection* session = ResultSession();
    // What other tabs of the session hold unwritten is part of it too.
    if (session && !pending_edits::WriteAll(*session))
        return false;
    try {
        if (!session)
            throw NotConnectedException();
        kxBusyGuard guard(*session);
        // Taken only to stop here, with an exception, when it cannot be had; it is let go again
        // before the call that does the work.
        guard.TakeOrThrow(wxS("COMMIT"));
        guard.Release();
        database_wait::Run(this, *session, [&] { session->commit(); });
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return false;
    }
    // The call posted by the watcher would come later; handing over now lets the tabs show the end
    // before Commit returns, unless the session is busy.
    HandOverNotices();
    m_tools->EnableTool(ID_UNDO, false);
    return true;
}

bool kxSqlGridPanel::Rollback()
{
    // Unlike Commit, this writes no edit first. A failed rollback returns before DiscardAll, so
    // unwritten edits survive it.
    kxConnection* session = ResultSession();
    try {
        if (!session)
            throw NotConnectedException();
        kxBusyGuard guard(*session);
        guard.TakeOrThrow(wxS("ROLLBACK"));
        guard.Release();
        // Every result tab of the session, this one too, hears of it and
        // shows its written rows as they are now (ShowTransactionEnds).
        database_wait::Run(this, *session, [&] { session->rollback(); });
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return false;
    }
    // Edits not yet written go with it: their row locks went.
    pending_edits::DiscardAll(*session);
    HandOverNotices();
    return true;
}

void kxSqlGridPanel::TakeOpenEdit()
{
    // Closing the grid's editor stores its text in the table. The form raises a change event
    // instead, and OnFormValueChanged puts the text into the grid's cell. Afterwards the table's
    // edit row holds what was typed, unless the table refused it.
    if (m_grid && m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    if (m_form && IsFormShown())
        m_form->CommitChangesFromEditor();
}

void kxSqlGridPanel::DropOpenEdit()
{
    if (!m_grid || !m_grid->IsCellEditControlEnabled())
        return;
    // The typed text was never stored: it must not be stored now either.
    if (vzgrid::wxGridCellEditor* editor =
            m_grid->GetCellEditor(m_grid->GetGridCursorRow(), m_grid->GetGridCursorCol())) {
        // Reset puts the editor back to its starting value, so closing it finds no change to
        // store. GetCellEditor gives a counted reference, which DecRef hands back.
        editor->Reset();
        editor->DecRef();
    }
    m_grid->DisableCellEditControl();
}

void kxSqlGridPanel::ShowRowSettled()
{
    if (!m_grid)
        return;
    m_grid->GetGridRowLabelWindow()->Refresh();
    m_tools->EnableTool(ID_UNDO, false);
    if (IsFormShown())
        PopulateForm(m_grid->GetGridCursorRow());
    UpdateStatus(m_grid->GetGridCursorRow());
}

void kxSqlGridPanel::BringIntoView()
{
    // Climbs from this panel to its top-level window and, in each book on the way, selects the
    // page that holds the child it came from, so nested books all open on this tab.
    wxWindow* child = this;
    for (wxWindow* parent = GetParent(); parent; child = parent, parent = parent->GetParent()) {
        if (child->IsTopLevel())
            break;
        if (auto* book = wxDynamicCast(parent, wxBookCtrlBase)) {
            const int page = book->FindPage(child);
            if (page != wxNOT_FOUND && book->GetSelection() != page)
                book->SetSelection(page);
        }
    }
    const kxDataGridTable* table = GetTable();
    if (table && m_grid && table->EditRow() >= 0) {
        const int col = std::max(m_grid->GetGridCursorCol(), 0);
        m_grid->MakeCellVisible(table->EditRow(), col);
    }
    FocusRows();
}

bool kxSqlGridPanel::HasPendingEdit(const kxConnection& session)
{
    kxDataGridTable* table = GetTable();
    if (!table || ResultSession() != &session || !table->IsEditable())
        return false;
    // Text still in an open editor counts too, so it is moved into the row before the question is
    // answered; asking can therefore change the table.
    TakeOpenEdit();
    return table->isDirty();
}

bool kxSqlGridPanel::WritePendingEdit(const kxConnection& session, wxString& refusal)
{
    // A tab of another session answers true, as it has nothing to write for this one; `refusal` is
    // filled only with a false result.
    return ResultSession() != &session || WriteEdit(refusal);
}

// True also when there was nothing to write. On a refusal the edit stays in the table and the tab
// is brought into view, so the user can correct the row.
bool kxSqlGridPanel::WriteEdit(wxString& refusal)
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->IsEditable())
        return true;
    TakeOpenEdit();
    if (table->EditRow() < 0)
        return true;
    if (!table->Writeback()) {
        refusal = table->LastRowError();
        BringIntoView();
        return false;
    }
    ShowRowSettled();
    return true;
}

bool kxSqlGridPanel::WriteEditBefore(const wxString& notDone)
{
    wxString refusal;
    if (WriteEdit(refusal))
        return true;
    wxMessageBox(wxString::Format(wxGetTranslation("The edited row could not be written:\n%s\n\n%s"),
                                  refusal, notDone),
                 wxGetTranslation("Error"), wxOK | wxICON_ERROR | wxCENTRE,
                 wxGetTopLevelParent(this));
    return false;
}

void kxSqlGridPanel::DiscardPendingEdit(const kxConnection& session)
{
    kxDataGridTable* table = GetTable();
    if (!table || ResultSession() != &session)
        return;
    // Comes before the check of the edit row: an editor may hold typed text while no row counts as
    // edited yet.
    DropOpenEdit();
    if (table->EditRow() < 0)
        return;
    table->RevertRowModify();
    ShowRowSettled();
}

void kxSqlGridPanel::ShowTransactionEnds()
{
    kxDataGridTable* table = GetTable();
    if (!table || !table->HasTransactionEnds())
        return;
    int row = m_grid->GetGridCursorRow();
    const int col = std::max(m_grid->GetGridCursorCol(), 0);
    bool changed = false;
    // Handed to the table, to be called when rows are going to change: only then is the typed text
    // dropped. If nothing changes, the open editor and the cursor are left alone.
    const auto changing = [this, &changed] {
        changed = true;
        DropOpenEdit();
    };
    // The timer fires once and calls this method again, so the wait repeats until the session is
    // no longer busy.
    if (table->ShowTransactionEnds(row, changing) == kxDataGridTable::EndsShown::Busy)
        m_endsRetry.StartOnce(kEndsRetryMillis);
    if (!changed)
        return;
    if (row >= 0 && col < m_grid->GetNumberCols()) {
        m_grid->SetGridCursor(row, col);
        m_grid->MakeCellVisible(row, col);
    }
    m_grid->GetGridRowLabelWindow()->Refresh();
    // An edit kept over a lost session can still be undone.
    m_tools->EnableTool(ID_UNDO, table->EditRow() >= 0);
    if (IsFormShown())
        PopulateForm(m_grid->GetGridCursorRow());
    UpdateStatus(m_grid->GetGridCursorRow());
}

bool kxSqlGridPanel::Rerun()
{
    if (!m_query)
        return false;
    // Copied: the query goes with the old grid before the new one runs.
    const wxString sql = m_query->GetSql();
    const kxNamedTexts binds = m_query->GetNamedBinds();
    const bool editable = m_query->m_editable;
    kxConnection* session = ResultSession();
    // Written before the form goes: a value typed in it is part of the edit.
    if (!WriteEditBefore(wxGetTranslation("The query was not run again.")))
        return false;
    ShowForm(false);
    return SetSQL(sql, editable, session, binds);
}

void kxSqlGridPanel::FocusRows()
{
    if (IsFormShown()) {
        if (m_form)
            m_form->SetFocus();
    } else if (m_grid) {
        m_grid->SetFocus();
    }
}

bool kxSqlGridPanel::IsFormShown() const
{
    // The checked state of the Form tool is the only record of which view is on, so ShowForm has
    // to keep it right.
    return m_tools->GetToolState(ID_VIEW_FORM);
}

void kxSqlGridPanel::ShowForm(bool form)
{
    // A value still open in the form goes into the row, as leaving its
    // field would put it there, rather than go with the form.
    if (!form && m_form && IsFormShown())
        m_form->CommitChangesFromEditor();
    // A click has already flipped the clicked check tool. Setting both puts that right, so a
    // second click on the current view does not turn it off.
    m_tools->ToggleTool(ID_VIEW_GRID, !form);
    m_tools->ToggleTool(ID_VIEW_FORM, form);
    if (form && !m_form) {
        // Made on first use: most results are never seen one record at a time.
        m_form = new wxPropertyGrid(this, ID_FORM, wxDefaultPosition, wxDefaultSize,
                                    wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxBORDER_SUNKEN);
        // With toolbar, grid and status line in the sizer the count is 3, so the form goes to
        // position 2, just above the status line.
        m_sizer->Insert(m_sizer->GetItemCount() - 1, m_form, 1, wxEXPAND | wxALL, 5);
        m_form->Bind(wxEVT_PG_CHANGED, &kxSqlGridPanel::OnFormValueChanged, this);
        PopulateFormColumns();
    }
    if (m_form)
        m_form->Show(form);
    if (m_grid)
        m_grid->Show(!form);
    if (form && m_grid)
        PopulateForm(m_grid->GetGridCursorRow());
    Layout();
}

void kxSqlGridPanel::PopulateFormColumns()
{
    if (!m_form)
        return;
    m_form->Clear();
    const kxDataGridTable* table = GetTable();
    if (!table)
        return;
    const bool editable = table->IsEditable();
    const auto& columns = table->columns();
    // An editable result has one more column at its end, which the form leaves out: of 5 columns
    // the first 4 are shown. The test for empty keeps the unsigned size from wrapping below zero.
    const size_t shown = editable && !columns.empty() ? columns.size() - 1 : columns.size();
    for (size_t c = 0; c < shown; ++c) {
        const kxQuery::queryDescribe& d = columns[c];
        // Every value goes through its text: a 64-bit or decimal number must
        // not be cut by a property that holds less.
        wxPGProperty* property = m_form->Append(new wxStringProperty(d.m_colName, d.m_colName));
        // Values of these types can be seen here but not typed over; the ending "lob" also takes
        // in clob and nclob.
        if (!editable || d.m_placeholderType == "blob" || d.m_placeholderType == "object" ||
            d.m_placeholderType.EndsWith("lob") || d.m_placeholderType == "bfile" ||
            d.m_placeholderType.StartsWith("long"))
            property->SetFlagRecursively(wxPG_PROP_READONLY, true);
    }
}

void kxSqlGridPanel::PopulateForm(int row)
{
    if (!m_form || !m_grid || row < 0 || row >= m_grid->GetNumberRows())
        return;
    // The values set below are the row's own, so the bold marks of changed ones are cleared.
    // Setting them from code raises no change event, so nothing is written back to the grid.
    m_form->ClearModifiedStatus();
    // Properties are found by column name; a column the form leaves out finds none and is skipped.
    for (int col = 0; col < m_grid->GetNumberCols(); ++col)
        if (wxPGProperty* property = m_form->GetPropertyByName(m_grid->GetColLabelValue(col)))
            property->SetValueFromString(m_grid->GetCellValue(row, col));
    m_form->Refresh();
}

void kxSqlGridPanel::OnFormValueChanged(wxPropertyGridEvent& event)
{
    kxDataGridTable* table = GetTable();
    const int row = m_grid ? m_grid->GetGridCursorRow() : -1;
    if (!table || !table->IsEditable() || row < 0 || !event.GetProperty())
        return;
    const wxString name = event.GetProperty()->GetName();
    // The property's name is its column's, so the first column with that label gets the text. It
    // goes through the grid to the table, and lastChangeTaken then tells whether the table kept
    // it.
    for (int col = 0; col < m_grid->GetNumberCols(); ++col) {
        if (m_grid->GetColLabelValue(col) != name)
            continue;
        const wxString typed = event.GetProperty()->GetValueAsString();
        m_grid->SetCellValue(row, col, typed);
        m_grid->GetGridRowLabelWindow()->Refresh();
        if (table->lastChangeTaken()) {
            m_tools->EnableTool(ID_UNDO, true);
        } else {
            // The form shows the row; the typed text, not stored, is said
            // with the reason rather than lost without a word.
            PopulateForm(row);
            TellValueRefused(*m_grid,
                             table->LastRowError() + "\n\n" +
                                 wxString::Format(wxGetTranslation("The value typed for %s: %s"),
                                                  name, typed));
        }
        break;
    }
}

void kxSqlGridPanel::OnExpand(wxCommandEvent&)
{
    const wxString help = m_tools->GetToolShortHelp(ID_EXPAND);
    wxCommandEvent expand(wxEVT_DATAEXPAND_EVENT, GetId());
    expand.SetString(help);
    expand.SetEventObject(this);
    GetEventHandler()->ProcessEvent(expand);
    const bool expanding = help == "Expand Result Tab";
    m_tools->SetToolShortHelp(ID_EXPAND, expanding ? wxString("Shrink Result Tab")
                                                   : wxString("Expand Result Tab"));
    m_tools->SetToolNormalBitmap(
        ID_EXPAND, ToolArt(expanding ? wxS("gridshrink") : wxS("gridexpand"), wxART_FULL_SCREEN));
}

bool WriteResultEditsWithin(wxWindow* window, const wxString& notDone)
{
    if (!window)
        return true;
    if (auto* panel = dynamic_cast<kxSqlGridPanel*>(window))
        return panel->WriteEditBefore(notDone);
    // The search stops at the first refusal, and rows written before it stay written. The children
    // of a result panel itself are not searched.
    for (wxWindow* child : window->GetChildren())
        if (!WriteResultEditsWithin(child, notDone))
            return false;
    return true;
}

void RegisterResultGrid()
{
    // Until this has run, MakeResultTab gives the preview. The new panel takes over the query and
    // reads from its m_editable whether the rows can be edited.
    SetResultTabMaker([](wxWindow* parent, kxQuery* query) -> wxWindow* {
        return new kxSqlGridPanel(parent, query);
    });
}
