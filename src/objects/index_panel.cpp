/*
 * Builds the editor tab of one index and turns what its controls hold into one CREATE INDEX or
 * ALTER INDEX ... REBUILD statement. The constructor lays out the controls, then fills them from
 * the parent table or cluster for a new index, or from the session's dictionary for an existing
 * one. m_info.status steers the rest: 1 is a new index, 2 one with edits not yet applied, and 0,
 * set when another index is chosen, makes GetSQLs return nothing. Two changed flags decide whether
 * the parallel and compression clauses are written, so a fill has to end by clearing them.
 */
#include "objects/index_panel.h"

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "metadict/objects.h"
#include "objects/constraint_panel.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "objects/session_log.h"
#include "objects/storage_panel.h"
#include "objects/typed_names.h"
#include "widgets/chooser_box.h"
#include "widgets/menu_tool_bar.h"

using namespace COMMOM;
using namespace vzgrid;

wxIMPLEMENT_DYNAMIC_CLASS(kxIndexPanel, kxObjectPanel);

// The tools, buttons and grid sit inside the notebook page, not directly on this panel. Their
// events reach this table because wxWidgets passes command events up the chain of parents.
wxBEGIN_EVENT_TABLE(kxIndexPanel, kxObjectPanel)
    EVT_MENU(kxIndexPanel::ID_INSERT, kxIndexPanel::InsertRecord)
    EVT_MENU(kxIndexPanel::ID_DELETE, kxIndexPanel::DeleteRecord)
    EVT_GRID_SELECT_CELL(kxIndexPanel::OnGridCellSelect)
    EVT_BUTTON(kxIndexPanel::ID_UP, kxIndexPanel::GridMoveUp)
    EVT_BUTTON(kxIndexPanel::ID_DOWN, kxIndexPanel::GridMoveDown)
    EVT_COMMAND(kxIndexPanel::ID_STORAGE, wxEVT_STORAGE_EVENT, kxIndexPanel::OnStorageChanged)
wxEND_EVENT_TABLE()

namespace {

// Skips one leading sign, then wants digits to the end: "16" and "+8" pass, "1.5" stops at the
// point and fails.
bool IsNumberText(const wxString& text)
{
    size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    for (; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

wxBitmap Icon(const char* name)
{
    return FrameBitmap(name, 16);
}

}  // namespace

// The choice words are compared in their translated form, because CreateDetailPanel fills the
// boxes with translated text. Text that is neither a known word nor a number adds no clause. For a
// new index with parallel changed to "4", compression untouched and online ticked, the result is
// "PARALLEL 4", a line break, "ONLINE" and a line break.
wxString IndexOptionsSql(bool parallelChanged, const wxString& parallel, bool compressChanged,
                         const wxString& compress, bool creating, bool reverse, bool noSort,
                         bool computeStatistics, bool online)
{
    wxString sql;
    if (parallelChanged && parallel != wxGetTranslation("Default")) {
        if (parallel == wxGetTranslation("Yes"))
            sql += "PARALLEL\n";
        else if (parallel == wxGetTranslation("No"))
            sql += "NOPARALLEL\n";
        else if (IsNumberText(parallel))
            sql += wxString::Format("PARALLEL %s\n", parallel);
    }
    if (compressChanged && compress != wxGetTranslation("Default")) {
        if (compress == wxGetTranslation("NoCompress"))
            sql += "NoCompress\n";
        else if (IsNumberText(compress))
            sql += wxString::Format("COMPRESS %s\n", compress);
    }
    // These clauses belong to creation. LoadIndex still shows the reverse setting of an existing
    // index, so without this test a ticked box would put REVERSE into its REBUILD statement.
    if (creating) {
        if (reverse)
            sql += "REVERSE\n";
        if (noSort)
            sql += "NOSORT\n";
        if (computeStatistics)
            sql += "COMPUTE STATISTICS\n";
        if (online)
            sql += "ONLINE\n";
    }
    return sql;
}

// wxIMPLEMENT_DYNAMIC_CLASS needs a default constructor. It builds no controls, so the control
// pointers stay null and the methods that use them need a panel made by the other constructor.
kxIndexPanel::kxIndexPanel() = default;

// The order matters: init creates the controls that both fills write to, and the text and
// selection handlers are bound after the fill, so that filling cannot reach them. The flags are
// cleared last, which leaves the panel with no edits recorded.
kxIndexPanel::kxIndexPanel(wxWindow* parent, int id, kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, info, name)
{
    init();
    if (m_info.status == 1)
        InitCreateNew();
    else
        LoadSource();
    Bind(wxEVT_TEXT, &kxIndexPanel::OnParallelCompressChanged, this, ID_PARALLEL);
    Bind(wxEVT_TEXT, &kxIndexPanel::OnParallelCompressChanged, this, ID_COMPRESS);
    Bind(wxEVT_COMBOBOX, &kxIndexPanel::OnIndexSelected, this, ID_INDEX_BOX);
    m_parallelChanged = m_compressChanged = false;
}

// The header sizer has four columns, so the three label and box pairs wrap: schema and table share
// the first row, and the index box starts the second.
void kxIndexPanel::init()
{
    auto* header = new wxFlexGridSizer(2, 4, 2, 2);
    auto label = [this, header](const wxString& text) {
        header->Add(new wxStaticText(this, 5105, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    auto box = [this, header](int id) {
        auto* combo = new ChooserBox(this, id, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                                     nullptr, wxCB_READONLY);
        header->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        return combo;
    };
    label(_("Parent Schema:"));
    m_schemaBox = box(wxID_ANY);
    label(_("Table:"));
    m_tableBox = box(wxID_ANY);
    label(_("Index:"));
    m_indexBox = box(ID_INDEX_BOX);
    m_sizer->Add(header, 0, wxALL, 2);

    // The notebook must exist before CreateDetailPanel runs, because that method uses m_notebook
    // as the parent of its page.
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_notebook->AddPage(CreateDetailPanel(), _("Details"));
    m_storage = new kxStoragePanel(m_notebook, ID_STORAGE, kxStoragePanel::SEGMENT);
    m_notebook->AddPage(m_storage, _("Index Storage"));
    m_sizer->Add(m_notebook, 2, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

// Builds the "Details" page and sets the control members that the fills, the move buttons and the
// SQL methods use. The caller adds the returned page to the notebook.
wxWindow* kxIndexPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_detailTools = new wxMenuToolBar(page, wxID_ANY);
    m_detailTools->SetToolBitmapSize(wxSize(22, 22));
    m_detailTools->AddTool(ID_INSERT, _("insert"), wxArtProvider::GetBitmap(wxART_PLUS, wxART_TOOLBAR, wxSize(22, 22)),
                           _("Insert Column"));
    m_detailTools->AddTool(ID_DELETE, _("delete"),
                           wxArtProvider::GetBitmap(wxART_MINUS, wxART_TOOLBAR, wxSize(22, 22)), _("Delete Column"));
    m_detailTools->Realize();
    sizer->Add(m_detailTools, 0, wxEXPAND);

    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Options"));
    wxWindow* box = options->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 4, 10);
    m_reverse = new wxCheckBox(box, wxID_ANY, _("Reverse key"));
    m_noSort = new wxCheckBox(box, wxID_ANY, _("No Sort"));
    const wxString parallelChoices[] = {_("No"), _("Yes"), _("Default")};
    // The validator limits typing to digits, for a degree such as 8. The words come from the list,
    // and their order fixes the positions used elsewhere: 0 is No, 1 is Yes, 2 is Default.
    m_parallel = new wxComboBox(box, ID_PARALLEL, wxString(), wxDefaultPosition, wxSize(110, -1), 3,
                                parallelChoices, wxCB_DROPDOWN, wxTextValidator(wxFILTER_DIGITS));
    m_computeStatistics = new wxCheckBox(box, wxID_ANY, _("Compute Statistics"));
    m_online = new wxCheckBox(box, wxID_ANY, _("Online"));
    const wxString compressChoices[] = {_("NoCompress"), _("Default")};
    m_compress = new wxComboBox(box, ID_COMPRESS, wxString(), wxDefaultPosition, wxSize(110, -1), 2,
                                compressChoices, wxCB_DROPDOWN);
    // The sizer fills row by row, four cells each, so the order of these calls is the layout:
    // reverse, no sort and parallel above, statistics, online and compress below.
    grid->Add(m_reverse, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_noSort, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(box, 5105, _("Parallel:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_parallel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_computeStatistics, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_online, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(box, 5105, _("Compress:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_compress, 0, wxALIGN_CENTER_VERTICAL);
    options->Add(grid, 0, wxALL, 5);
    sizer->Add(options, 0, wxEXPAND | wxALL, 5);

    auto* columns = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Selected Columns"));
    wxWindow* colBox = columns->GetStaticBox();
    m_grid = new EzGrid(colBox, ID_GRID, wxDefaultPosition, wxSize(350, 150), wxWANTS_CHARS, "grid");
    // The grid starts without rows. Column 0 holds the key column's name and column 1 its sort
    // order, and the row order is the order of the key in the statement.
    m_grid->CreateGrid(0, 2);
    m_grid->SetRowLabelSize(0);
    m_grid->SetDefaultColSize(50);
    m_grid->SetDefaultRowSize(20);
    m_grid->SetColLabelSize(20);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetColLabelValue(0, _("Column"));
    m_grid->SetColLabelValue(1, _("Sort Order"));
    m_grid->SetColSize(0, 225);
    m_grid->SetColSize(1, 110);
    // The grid takes over this attribute through SetColAttr, and the attribute takes over its
    // editor, so neither is deleted here.
    auto* sortAttr = new wxGridCellAttr;
    // GetColumnsSql compares the cell with the translated "Ascending" and writes Desc for other
    // text. These two words must therefore stay the same as those that LoadIndex and InsertRecord
    // put in the cells.
    const wxString orders[] = {_("Ascending"), _("Descending")};
    sortAttr->SetEditor(new wxGridCellChoiceEditor(2, orders, false));
    m_grid->SetColAttr(1, sortAttr);
    columns->Add(m_grid, 1, wxEXPAND | wxALL, 2);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    moves->AddSpacer(5);
    m_up = new wxBitmapButton(colBox, ID_UP, wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON, wxSize(16, 16)));
    m_down = new wxBitmapButton(colBox, ID_DOWN,
                                wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON, wxSize(16, 16)));
    m_up->SetToolTip(_("Move the column up"));
    m_down->SetToolTip(_("Move the column down"));
    moves->Add(m_up, 0, wxALL, 2);
    moves->Add(m_down, 0, wxALL, 2);
    columns->Add(moves, 0);
    sizer->Add(columns, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

// A new index has a fixed name, schema and parent, so the three boxes get one entry each and are
// locked. GetSQLs still reads the names back from these boxes.
void kxIndexPanel::InitCreateNew()
{
    m_indexBox->Append(m_info.name, Icon("index"));
    m_indexBox->SetSelection(0);
    m_indexBox->Enable(false);
    m_schemaBox->Append(m_info.parent.owner, Icon("schema"));
    m_schemaBox->SetSelection(0);
    m_schemaBox->Enable(false);
    // The call does two jobs: it tells whether the parent is a cluster and, if so, fills the grid
    // with its columns. The parent type stored here later makes GetSQLs write ON CLUSTER.
    if (PopulateClusterColumns(m_info.parent.owner, m_info.parent.name)) {
        m_tableBox->Append(m_info.parent.name, Icon("cluster"));
        m_info.parent.type = OT_CLUSTER;
    } else {
        m_tableBox->Append(m_info.parent.name, Icon("table"));
    }
    m_tableBox->SetSelection(0);
    m_tableBox->Enable(false);
    // Both positions are "Default" in the lists built by CreateDetailPanel, and "Default" adds no
    // clause. A change to those lists has to be carried over here and to LoadIndex.
    m_parallel->SetSelection(2);
    m_compress->SetSelection(1);
    try {
        m_storage->InitialDict();
    } catch (const std::exception&) {
        // The user's defaults are read at login; without them the page
        // starts empty and the server's defaults apply.
    }
}

// Asks first whether an object of type CLUSTER has this owner and name, and reads its columns just
// in that case. Without a session the answer is false, and the parent is treated as a table.
bool kxIndexPanel::PopulateClusterColumns(const wxString& owner, wxString name)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    int count = 0;
    try {
        wxString sql = "SELECT COUNT(*) FROM sys.all_objects WHERE owner = :own<CHAR[31]> "
                       "AND object_name = :name<CHAR[31]> AND object_type = 'CLUSTER'";
        // Replace is case-sensitive, so the name searched for must be spelled exactly as in the
        // query above. With a different spelling the query would quietly stay on the ALL_ view.
        if (session->UseDbaViews())
            sql.Replace("sys.all_objects", "sys.dba_objects");
        // Both queries bind the owner first and the name second, so this one list serves them
        // both.
        kxValueList values{kxWValue(owner), kxWValue(name)};
        kxQuery query(session, sql, values);
        if (!query.eof())
            count = query.readValue().toInt();
        if (count <= 0)
            return false;
        wxString columns = "SELECT column_name FROM SYS.ALL_TAB_COLUMNS WHERE owner = :own<CHAR[31]> "
                           "AND table_name = :name<CHAR[31]> ORDER BY column_id";
        if (session->UseDbaViews())
            columns.Replace("SYS.ALL_TAB_COLUMNS", "SYS.DBA_TAB_COLUMNS");
        kxQuery list(session, columns, values);
        m_grid->BeginBatch();
        while (!list.eof()) {
            m_grid->AppendRows(1);
            m_grid->SetCellValue(m_grid->GetNumberRows() - 1, 0, wxString(list.readValue()));
        }
        m_grid->EndBatch();
        // The cluster's own columns form the key, and GetSQLs writes no column list for a cluster.
        // The grid is therefore for display.
        m_grid->Enable(false);
        m_noSort->Enable(false);
        m_online->Enable(false);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    // An error in the count query leaves count at 0 and gives false. An error while reading the
    // columns still gives true, because the parent is already known to be a cluster.
    return count > 0;
}

// Refills the index box with the table's indexes in name order and selects the one being edited.
// LoadIndex calls it after it has learned the table from the dictionary.
void kxIndexPanel::PopulateTableIndexes(const wxString& owner, const wxString& table)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    m_indexBox->Clear();
    int selected = 0;
    try {
        wxString sql = "SELECT index_name FROM sys.all_indexes WHERE OWNER = :own<CHAR[31]> "
                       "AND TABLE_NAME = :name<CHAR[31]> ORDER BY index_name";
        if (session->UseDbaViews())
            sql.Replace("sys.all_indexes", "sys.dba_indexes");
        kxValueList values{kxWValue(owner), kxWValue(table)};
        kxQuery query(session, sql, values);
        while (!query.eof()) {
            const wxString name = query.readValue();
            // The count before Append is the position the new entry will take: if two names are
            // already in the box, a match here gives position 2.
            if (name == m_info.name)
                selected = static_cast<int>(m_indexBox->GetCount());
            m_indexBox->Append(name, Icon("index"));
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    // Position 0 does not exist in an empty list, so the selection is skipped when the query
    // returned no rows or failed at once.
    if (!m_indexBox->IsListEmpty())
        m_indexBox->SetSelection(selected);
}

void kxIndexPanel::LoadSource()
{
    // A failed load leaves the panel empty but alive: the user reads why in
    // the log and may close the tab or choose another index.
    LoadAtPanelBoundary(wxString::Format(_("index %s.%s not found"), m_info.owner, m_info.name),
                        [this] { LoadIndex(); });
    // Cleared after the load, so that values written by LoadIndex do not count as the user's edits
    // and GetSQLs leaves their clauses out.
    m_parallelChanged = m_compressChanged = false;
    if (m_storage)
        m_storage->ResetModifiedInd();
}

// Fills the page from the dictionary and locks what a REBUILD statement from this panel does not
// carry. Parallel degree, compression and storage stay open to edits. It also runs when the user
// picks another index, so it has to replace earlier content, not add to it.
void kxIndexPanel::LoadIndex()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    // The loader puts the index into the session's dictionary and the lookup below reads it from
    // there, so the two calls must keep this order and use the same owner and name.
    loader.LoadIndexes(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
    OraMetaDict::Index& index = session->m_dictionary->LookupIndex(m_info.owner.utf8_str(), m_info.name.utf8_str());

    m_schemaBox->Clear();
    m_schemaBox->Append(index.m_strTableOwner, Icon("schema"));
    m_info.parent.owner = index.m_strTableOwner;
    m_schemaBox->SetSelection(0);
    m_tableBox->Clear();
    m_tableBox->Append(index.m_strTableName, Icon("table"));
    m_info.parent.name = index.m_strTableName;
    m_info.parent.type = OT_TABLE;
    m_tableBox->SetSelection(0);
    PopulateTableIndexes(m_info.parent.owner, m_info.parent.name);

    m_storage->AssignIndex(index);
    m_reverse->SetValue(index.m_bReverse);
    // Shown but locked, because IndexOptionsSql writes REVERSE and NOSORT for a new index and not
    // for a rebuild.
    m_reverse->Enable(false);
    m_noSort->Enable(false);
    // Values the panel puts in itself are no edits: no text events.
    if (index.m_strDegree == "1")
        m_parallel->SetSelection(0);
    else if (index.m_strDegree == "DEFAULT")
        m_parallel->SetSelection(2);
    else
        m_parallel->ChangeValue(index.m_strDegree);
    m_computeStatistics->Enable(false);
    m_online->Enable(false);
    // A prefix length above zero is shown as a number: 2 reads "2" and would be written as
    // COMPRESS 2 if edited. Otherwise the box shows "Default", position 1 in its list.
    if (index.m_bCompress && index.m_nCompressionPrefixLength > 0)
        m_compress->ChangeValue(wxString::Format("%i", index.m_nCompressionPrefixLength));
    else
        m_compress->SetSelection(1);

    m_grid->BeginBatch();
    // Rows of the index shown before must go first, or the new key columns would be appended below
    // them.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // Both maps use the column's position as key, which ties a sort order to its column. A
    // position missing from m_mapDescend counts as ascending.
    for (const auto& [position, column] : index.m_mapColumns) {
        m_grid->AppendRows(1);
        const int row = m_grid->GetNumberRows() - 1;
        m_grid->SetCellValue(row, 0, column);
        auto descend = index.m_mapDescend.find(position);
        const bool ascending = descend == index.m_mapDescend.end() || descend->second == "ASC";
        m_grid->SetCellValue(row, 1, ascending ? _("Ascending") : _("Descending"));
    }
    m_grid->EndBatch();
    m_grid->Enable(false);
    m_detailTools->EnableTool(ID_INSERT, false);
    m_detailTools->EnableTool(ID_DELETE, false);
    m_up->Enable(false);
    m_down->Enable(false);
}

// Switches the tab to another index of the same table. Choosing the current one again does
// nothing, which avoids a needless reload and the question about unsaved changes.
void kxIndexPanel::OnIndexSelected(wxCommandEvent&)
{
    const wxString chosen = m_indexBox->GetValue();
    if (chosen == m_info.name)
        return;
    // Leaving an index with edits not applied loses them: ask first.
    if (m_info.status == 2) {
        wxMessageDialog ask(this,
                            wxString::Format(_("The changes to index %s have not been applied. Discard them?"),
                                             m_info.name),
                            _("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (ask.ShowModal() != wxID_YES) {
            // The box already shows the new name, so it is set back to match m_info, which has not
            // been changed yet.
            m_indexBox->SetStringSelection(m_info.name);
            return;
        }
    }
    // LoadIndex finds the index through m_info.name, so the name must be set before LoadSource.
    // Status 0 drops the edited state, and with it the reset and SQL tools are disabled until
    // something changes again.
    m_info.name = chosen;
    m_info.status = 0;
    m_toolBar->EnableTool(ID_RESET, false);
    m_toolBar->EnableTool(ID_SQL, false);
    LoadSource();
    RefreshStatus();
    if (kxFrameHost* frame = FrameHost())
        if (kxSessionNotebook* tab = frame->currentTab())
            if (tab->GetSelection() != wxNOT_FOUND)
                tab->SetPageText(tab->GetSelection(), _("Index - ") + chosen);
}

// One handler serves both boxes and tells them apart by id. The flag makes IndexOptionsSql
// consider the clause, and ValueChanged reports the edit to the base panel.
void kxIndexPanel::OnParallelCompressChanged(wxCommandEvent& event)
{
    if (event.GetId() == ID_PARALLEL)
        m_parallelChanged = true;
    else
        m_compressChanged = true;
    ValueChanged();
}

// A new row starts as ascending, and the cursor goes to its name cell, where OnGridCellSelect
// offers the columns still free.
void kxIndexPanel::InsertRecord(wxCommandEvent&)
{
    m_grid->AppendRows(1);
    const int row = m_grid->GetNumberRows() - 1;
    m_grid->SetCellValue(row, 1, _("Ascending"));
    m_grid->SetGridCursor(row, 0);
    // The command's new row takes the keyboard: a tool click leaves it
    // where it was, and the name typed next went nowhere.
    m_grid->SetFocus();
}

// The cursor row can be -1 when the grid has no current cell, so the range is checked before
// deleting.
void kxIndexPanel::DeleteRecord(wxCommandEvent&)
{
    const int row = m_grid->GetGridCursorRow();
    if (row >= 0 && row < m_grid->GetNumberRows())
        m_grid->DeleteRows(row, 1);
}

// Gives the name cell a fresh drop-down each time it is selected, since the free columns depend on
// the other rows. Skip lets the grid carry on with its own handling of the selection.
void kxIndexPanel::OnGridCellSelect(wxGridEvent& event)
{
    event.Skip();
    if (event.GetCol() != 0)
        return;
    // The table's columns are read when the grid has a single row and the cache is still empty.
    // The parent of a new index cannot change, so later rows reuse the list.
    if (m_grid->GetNumberRows() == 1 && m_columnCache.empty())
        m_columnCache = OraMetaDict::Loader::ListColumns(m_schemaBox->GetValue(), m_tableBox->GetValue());
    wxArrayString choices = m_columnCache;
    // Columns taken by other rows are removed, while the row's own value stays on offer. With ID,
    // NAME and CITY in the table, ID in row 0 and NAME in row 1, selecting row 1 offers NAME and
    // CITY.
    for (int r = 0; r < m_grid->GetNumberRows(); ++r) {
        const wxString used = m_grid->GetCellValue(r, 0);
        if (r != event.GetRow() && !used.empty())
            choices.Remove(used);
    }
    m_grid->SetCellEditor(event.GetRow(), 0, new wxGridCellChoiceEditor(choices, false));
}

// Moves the current row by one place and keeps the cursor on it, so repeated clicks carry the same
// column further. A move past either end does nothing.
void kxIndexPanel::MoveRow(int by)
{
    m_grid->HideCellEditControl();
    const int row = m_grid->GetGridCursorRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_grid->GetNumberRows())
        return;
    m_grid->BeginBatch();
    const wxString column = m_grid->GetCellValue(row, 0);
    const wxString order = m_grid->GetCellValue(row, 1);
    // The target index also holds after the deletion. With A, B, C, moving A down gives to = 1:
    // deleting leaves B, C, and inserting at 1 gives B, A, C. Moving C up also gives to = 1 and
    // ends as A, C, B.
    m_grid->DeleteRows(row, 1);
    m_grid->InsertRows(to, 1);
    m_grid->SetCellValue(to, 0, column);
    m_grid->SetCellValue(to, 1, order);
    m_grid->SetGridCursor(to, 0);
    m_grid->EndBatch();
}

void kxIndexPanel::GridMoveUp(wxCommandEvent&)
{
    MoveRow(-1);
}

void kxIndexPanel::GridMoveDown(wxCommandEvent&)
{
    MoveRow(1);
}

// Writes the key list in row order, a comma after each entry, and then drops the last comma. Text
// with an opening parenthesis is taken as an expression and skips SqlName, which is meant for
// plain column names.
wxString kxIndexPanel::GetColumnsSql() const
{
    wxString sql;
    for (int r = 0; r < m_grid->GetNumberRows(); ++r) {
        const wxString column = m_grid->GetCellValue(r, 0);
        // A column read from the catalog; an expression of a loaded index
        // stands as it was read.
        const wxString name = column.empty() || column.Contains("(") ? column : SqlName(column);
        sql += wxString::Format("%s %s,", name, m_grid->GetCellValue(r, 1) == _("Ascending") ? "Asc" : "Desc");
    }
    if (!sql.empty())
        sql.RemoveLast();
    return sql;
}

wxString kxIndexPanel::GetOptionsSql() const
{
    return IndexOptionsSql(m_parallelChanged, m_parallel->GetValue(), m_compressChanged, m_compress->GetValue(),
                           m_info.status == 1, m_reverse->GetValue(), m_noSort->GetValue(),
                           m_computeStatistics->GetValue(), m_online->GetValue());
}

// Returns one statement for a new or edited index and an empty array for status 0 or when the
// storage values fail their check. The parts are joined in a fixed order: head, options, storage.
wxArrayString kxIndexPanel::GetSQLs() const
{
    wxArrayString out;
    kxConnection* session = CurrentSession();
    const wxString index = m_indexBox->GetValue();
    // The owner is written in front of the name when the session belongs to another user. The
    // user's own index, or one without a session, goes by its bare name.
    const wxString name = session && session->GetUser() != m_info.owner ? SqlQualifiedName(m_info.owner, index)
                                                                          : SqlName(index);
    // Closes an open cell editor and stores its text first, because GetColumnsSql reads the cells
    // and would miss a value still being typed.
    m_grid->HideCellEditControl();
    m_grid->SaveEditControlValue();
    // A count that is no number stops the statement; the user reads why.
    wxString problem;
    if (!m_storage->CheckValues(problem)) {
        LogSessionError(problem);
        return out;
    }
    const wxString storage = m_storage->GetPropertiesSql();
    const wxString options = GetOptionsSql();
    // The spaces are part of the value, since the format below is "CREATE%sINDEX": a unique index
    // gives "CREATE UNIQUE INDEX", a plain one "CREATE INDEX".
    const wxString kind = m_info.type == OT_UNIQUE_INDEX ? " UNIQUE " : m_info.type == OT_BITMAP_INDEX ? " BITMAP " : " ";
    const wxString parent = SqlQualifiedName(m_schemaBox->GetValue(), m_tableBox->GetValue());
    if (m_info.status == 1) {
        wxString sql = wxString::Format("CREATE%sINDEX %s ", kind, name);
        if (m_info.parent.type == OT_CLUSTER)
            sql += wxString::Format("ON CLUSTER %s\n", parent);
        else
            sql += wxString::Format("ON %s\n", parent) + wxString::Format("(%s)\n", GetColumnsSql());
        out.Add(sql + options + storage);
    } else if (m_info.status == 2) {
        out.Add(wxString::Format("ALTER INDEX %s REBUILD\n", name) + options + storage);
    }
    return out;
}

// Each factory creates its panel with the notebook as parent, so wxWidgets destroys the panel
// together with the notebook. The new-object options are not used by either editor.
void RegisterIndexAndConstraintEditors()
{
    auto index = [](wxWindow* notebook, const kxObjectInfo& info, const NewObjectOptions&) -> kxObjectPanel* {
        return new kxIndexPanel(notebook, wxID_ANY, info, "panel");
    };
    RegisterObjectEditor("kxIndexPanel", CLASSINFO(kxIndexPanel), index);
    auto constraint = [](wxWindow* notebook, const kxObjectInfo& info, const NewObjectOptions&) -> kxObjectPanel* {
        return new kxConstraintPanel(notebook, wxID_ANY, info, "panel");
    };
    RegisterObjectEditor("kxConstraintPanel", CLASSINFO(kxConstraintPanel), constraint);
}
