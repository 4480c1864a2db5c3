/*
 * Edits one cluster on a details page and a storage page, and writes the CREATE or ALTER CLUSTER
 * statement from their controls. The status in m_info decides the path: 1 starts a new cluster
 * with one sample column, anything else loads the cluster from the dictionary and locks what ALTER
 * cannot change. User edits set the size, parallel and cache flags, and GetSQLs writes the
 * matching ALTER clauses only for flags that are set. Filling the controls therefore has to end
 * with the flags cleared. Compile and GenerateSql check the typed numbers before the base class
 * goes on.
 */
#include "objects/cluster_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/panel_parts.h"
#include "objects/storage_panel.h"
#include "widgets/menu_tool_bar.h"

using vzgrid::EzGrid;

// Lets wxWidgets create the class by name, which is what the default constructor is needed for.
wxIMPLEMENT_DYNAMIC_CLASS(kxClusterPanel, kxObjectPanel);

namespace {

// The choices of the Type column. Its editor takes no free text, so a type missing here cannot be
// entered for a new column.
const char* const kTypes[] = {"CHAR", "DATE", "FLOAT", "INTERVAL DAY TO SECOND", "INTERVAL YEAR TO MONTH",
                              "MISLABEL", "NCHAR", "NCHAR VARYING", "NUMBER", "NVARCHAR2", "ROWID", "TABLE",
                              "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "UROWID", "VARCHAR", "VARCHAR2"};

// Empty or non-numeric text counts as 0, which ClusterColumnSpec reads as "no scale", and for
// two-field types also as "no length".
int CellNumber(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 0;
}

// A whole number with an optional sign.
bool IsSignedNumber(const wxString& text)
{
    // Only one leading sign is cut off: "-12" is tested as "12", while "--12" still holds a sign
    // when it is tested.
    return IsWholeNumber(!text.empty() && (text[0] == '-' || text[0] == '+') ? text.Mid(1) : text);
}

}  // namespace

// The number of size cells a type uses: 2 for length and scale, 1 for length alone, 0 for none.
// SetColumnsReadOnly locks cells by it and ClusterColumnSpec writes the brackets by it, so the
// grid and the statement agree.
int ClusterTypeFields(const wxString& type)
{
    // Compared in upper case, so the caller may pass the type in any case.
    const wxString t = type.Upper();
    if (t == "NUMBER" || t == "FLOAT" || t == "UROWID")
        return 2;
    if (t == "VARCHAR2" || t == "CHAR" || t == "NVARCHAR2" || t == "NCHAR" || t == "RAW")
        return 1;
    return 0;
}

wxString ClusterColumnSpec(const wxString& type, int length, int scale)
{
    switch (ClusterTypeFields(type)) {
    case 2:
        // Without a length the type stands bare, and a scale is then ignored as well: NUMBER with
        // 0 and 2 gives just NUMBER.
        if (length <= 0)
            return type;
        // A scale of 0 is left out: NUMBER with 10 and 0 gives NUMBER(10), with 10 and 2 it gives
        // NUMBER(10,2).
        return scale <= 0 ? wxString::Format("%s(%d)", type, length)
                          : wxString::Format("%s(%d,%d)", type, length, scale);
    case 1:
        return wxString::Format("%s(%d)", type, length);
    default:
        return type;
    }
}

// Creates no controls; the other constructor builds and fills the panel.
kxClusterPanel::kxClusterPanel() = default;

kxClusterPanel::kxClusterPanel(int kind, wxWindow* parent, int id, COMMOM::kxObjectInfo info,
                               const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name), m_kind(kind)
{
    // The controls have to exist before Initialize fills them.
    kxClusterPanel::init();
    Initialize();
    // Bound after filling, so that filling is never the user's change.
    Bind(wxEVT_STORAGE_EVENT, [this](wxCommandEvent& e) { Changed(e); }, ID_STORAGE);
    // Size and parallel can be typed or picked from the list, so both event kinds lead to the same
    // handler. Setting a flag twice does no harm.
    Bind(wxEVT_TEXT, &kxClusterPanel::OnParallelCacheChanged, this, ID_SIZE);
    Bind(wxEVT_TEXT, &kxClusterPanel::OnParallelCacheChanged, this, ID_PARALLEL);
    Bind(wxEVT_COMBOBOX, &kxClusterPanel::OnParallelCacheChanged, this, ID_SIZE);
    Bind(wxEVT_COMBOBOX, &kxClusterPanel::OnParallelCacheChanged, this, ID_PARALLEL);
    Bind(wxEVT_CHECKBOX, &kxClusterPanel::OnParallelCacheChanged, this, ID_CACHE);
}

void kxClusterPanel::Initialize()
{
    // Status 1 means a cluster that does not exist yet, so there is nothing to load.
    if (m_info.status == 1)
        InitCreateNew();
    else
        LoadSource();
    // Covers the new cluster too: the starting values of the controls do not count as edits.
    m_parallelChanged = m_cacheChanged = m_sizeChanged = false;
}

void kxClusterPanel::init()
{
    // The name row comes first and the notebook is added below it; both pages need the notebook as
    // their parent.
    m_clusterName = AddNameRow(this, wxGetTranslation("Cluster:"));
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    CreateDetailPanel();
    CreateStoragePanel();
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
    Bind(wxEVT_MENU, &kxClusterPanel::InsertRecord, this, ID_INSERT);
    Bind(wxEVT_MENU, &kxClusterPanel::DeleteRecord, this, ID_DELETE);
    Bind(wxEVT_MENU, &kxClusterPanel::InsertCursor, this, ID_INSERT_AT);
    Bind(vzgrid::wxEVT_GRID_CELL_CHANGE, &kxClusterPanel::OnCellValueChanged, this);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &kxClusterPanel::OnPageChanged, this, ID_NOTEBOOK);
}

void kxClusterPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_columnTools = new wxMenuToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER, "columns");
    m_columnTools->SetToolBitmapSize(wxSize(22, 22));
    m_columnTools->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_columnTools->AddTool(ID_INSERT, wxGetTranslation("insert"), FrameBitmap("new", 22),
                           wxGetTranslation("Add Column (Ctrl-Ins)"));
    m_columnTools->AddTool(ID_DELETE, wxGetTranslation("delete"), FrameBitmap("drop", 22),
                           wxGetTranslation("Drop/Delete Column (Ctrl-Del)"));
    m_columnTools->AddTool(ID_INSERT_AT, wxGetTranslation("InsCursor"), FrameBitmap("column", 22),
                           wxGetTranslation("Insert Column at Cursor"));
    m_columnTools->Realize();
    column->Add(m_columnTools, 0, wxEXPAND);

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Cluster Size:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This filter also lets signs and decimal points through, so "1.5" can be typed; InputProblem
    // does the real check.
    wxTextValidator numeric(wxFILTER_NUMERIC);
    const wxString deflt = wxGetTranslation("Default");
    m_size = new wxComboBox(page, ID_SIZE, deflt, wxDefaultPosition, wxSize(120, -1), 1, &deflt, 0, numeric);
    m_size->SetSelection(0);
    sizeRow->Add(m_size, 0, wxALL, 5);
    column->Add(sizeRow, 0);

    auto* hash = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Hash"));
    auto* grid = new wxFlexGridSizer(2, 2, 5, 5);
    grid->AddGrowableCol(1);
    wxWindow* box = hash->GetStaticBox();
    m_hashKeys = new wxSpinCtrl(box, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 9999999, 0);
    m_hashExpression = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Keys:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(m_hashKeys);
    grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Expression:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(m_hashExpression, 1, wxEXPAND);
    hash->Add(grid, 0, wxEXPAND | wxALL, 5);
    column->Add(hash, 0, wxEXPAND | wxALL, 5);

    m_columns = new EzGrid(page, ID_COLUMNS, wxDefaultPosition, wxSize(200, 150), wxWANTS_CHARS, "columns");
    m_columns->CreateGrid(0, 4);
    m_columns->SetDefaultColSize(50);
    m_columns->SetDefaultRowSize(20);
    m_columns->SetColLabelSize(20);
    m_columns->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_columns->SetRowLabelSize(0);
    const int h = page->GetTextExtent("H").GetWidth();
    const char* labels[] = {"Name", "Type", "Length", "Scale"};
    // Widths in units of a capital H, so the columns scale with the font of the page.
    const int widths[] = {30, 30, 10, 10};
    for (int c = 0; c < 4; ++c) {
        m_columns->SetColLabelValue(c, wxGetTranslation(labels[c]));
        m_columns->SetColSize(c, widths[c] * h);
    }
    wxArrayString types;
    for (const char* t : kTypes)
        types.Add(t);
    auto* typeAttr = new vzgrid::wxGridCellAttr;
    typeAttr->SetEditor(new vzgrid::wxGridCellChoiceEditor(types, false));
    m_columns->SetColAttr(1, typeAttr);
    // Lower and upper bounds for length and scale. The loop starts at grid column 2, hence the c -
    // 2 to reach the matching pair.
    const int ranges[][2] = {{0, 32000}, {0, 127}};
    for (int c = 2; c < 4; ++c) {
        auto* attr = new vzgrid::wxGridCellAttr;
        attr->SetEditor(new vzgrid::wxGridCellNumberEditor(ranges[c - 2][0], ranges[c - 2][1]));
        attr->SetRenderer(new vzgrid::wxGridCellNumberRenderer);
        m_columns->SetColAttr(c, attr);
    }
    column->Add(m_columns, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    m_notebook->AddPage(AtBestSize(page), "Details");
}

void kxClusterPanel::CreateStoragePanel()
{
    m_storage = new kxStoragePanel(m_notebook, ID_STORAGE, kxStoragePanel::SEGMENT);
    // CREATE and ALTER CLUSTER have no logging clause, so the shared storage panel must not offer
    // one.
    if (m_storage->m_logging)
        m_storage->m_logging->Hide();
    // These controls sit inside the storage panel, but their command events travel up through the
    // parents to the handlers bound on this panel.
    auto* advance = new wxStaticBoxSizer(wxHORIZONTAL, m_storage, wxGetTranslation("Advance"));
    wxWindow* box = advance->GetStaticBox();
    const wxString choices[] = {wxGetTranslation("No"), wxGetTranslation("Yes"), wxGetTranslation("Default")};
    wxTextValidator numeric(wxFILTER_NUMERIC);
    advance->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Parallel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_parallel = new wxComboBox(box, ID_PARALLEL, choices[2], wxDefaultPosition, wxSize(100, -1), 3, choices, 0);
    m_parallel->SetSelection(2);
    advance->Add(m_parallel, 0, wxALL, 5);
    m_cache = new wxCheckBox(box, ID_CACHE, wxGetTranslation("Cache"));
    advance->Add(m_cache, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_storage->GetSizer()->Add(advance, 0, wxEXPAND | wxALL, 5);
    m_notebook->AddPage(AtBestSize(m_storage), "Storage");
}

void kxClusterPanel::InitCreateNew()
{
    ShowName(m_clusterName, m_info.name, "cluster", true);
    // Kind 0 is an index cluster, for which GetSQLs writes INDEX and never reads the hash fields.
    if (m_kind == 0) {
        m_hashKeys->Disable();
        m_hashExpression->Disable();
    }
    // A cluster needs at least one column, so the grid starts with a row and DeleteRecord keeps
    // the last one.
    AddRow(0);
    try {
        m_storage->InitialDict();
    } catch (const std::exception&) {
        // The tablespace list is filled; the defaults stay empty.
    }
}

void kxClusterPanel::LoadSource()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    // The loader fills the session's dictionary and the lookup below takes the cluster from it, so
    // the order matters.
    loader.LoadClusters(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
    OraMetaDict::Cluster& cluster = session->m_dictionary->LookupCluster(m_info.owner.utf8_str(),
                                                                        m_info.name.utf8_str());
    ShowName(m_clusterName, m_info.name, "cluster", false);
    // The grid may still hold rows from an earlier load; without this the columns would be listed
    // twice.
    if (m_columns->GetNumberRows())
        m_columns->DeleteRows(0, m_columns->GetNumberRows());
    m_storage->AssignStorage(cluster);
    if (!cluster.m_strSize.empty())
        m_size->ChangeValue(cluster.m_strSize);
    else
        m_size->SetSelection(0);
    // Oracle changes SIZE only for an indexed cluster, so the field is closed for a hash cluster.
    m_size->Enable(!cluster.m_bIsHash);
    m_hashKeys->SetValue(cluster.m_strHashKeys.empty() ? 0 : CellNumber(cluster.m_strHashKeys));
    m_hashExpression->ChangeValue(cluster.m_strHashExpression);
    m_cache->SetValue(cluster.m_bCache);
    // A degree of "1" is shown as No and "DEFAULT" as Default; another degree, such as "4",
    // appears as the number itself.
    const wxString degree = cluster.m_strDegree;
    if (degree == "1")
        m_parallel->SetSelection(0);
    else if (degree == "DEFAULT")
        m_parallel->SetSelection(2);
    else
        m_parallel->ChangeValue(degree);
    for (const auto& entry : cluster.m_mapColumns) {
        const OraMetaDict::Column& c = *entry.second;
        const int row = m_columns->GetNumberRows();
        m_columns->AppendRows(1);
        m_columns->SetCellValue(row, 0, c.m_strColumnName);
        m_columns->SetCellValue(row, 1, c.m_strDataType);
        // A column with a precision shows precision and scale, so NUMBER(7,2) fills in 7 and 2.
        // Other columns show their data length and leave the scale empty.
        if (c.m_nDataPrecision >= 1) {
            m_columns->SetCellValue(row, 2, wxString::Format("%d", c.m_nDataPrecision));
            m_columns->SetCellValue(row, 3, wxString::Format("%d", c.m_nDataScale));
        } else {
            m_columns->SetCellValue(row, 2, wxString::Format("%d", c.m_nDataLength));
        }
        // Columns of an existing cluster are for reading only, since the ALTER branch of GetSQLs
        // does not look at the grid. The label colour shows that they are locked.
        for (int col = 0; col < 4; ++col) {
            m_columns->SetReadOnly(row, col, true);
            m_columns->SetCellBackgroundColour(row, col, m_columns->GetLabelBackgroundColour());
        }
    }
    // Two pages means the index list has not been added yet, so a second load does not add it
    // again. A hash cluster has no cluster index and gets no such page.
    if (m_notebook->GetPageCount() <= 2 && !cluster.m_bIsHash) {
        // Made with its page: a hidden list in the notebook upsets its layout.
        m_indexes = new kxListCtrl(LIST_INDEXES, m_notebook, wxID_ANY);
        m_notebook->AddPage(m_indexes, "Indexes");
    }
    // With the columns locked, the commands that add or remove them are switched off too.
    for (int tool : {ID_INSERT, ID_DELETE, ID_INSERT_AT})
        m_columnTools->EnableTool(tool, false);
    // The hash settings are fixed when the cluster is created, so they are only shown here.
    m_hashKeys->Disable();
    m_hashExpression->Disable();
    // What the user changed before is applied or reverted now.
    m_parallelChanged = m_cacheChanged = m_sizeChanged = false;
    m_storage->ResetModifiedInd();
}

void kxClusterPanel::AddRow(int at)
{
    // An open cell editor belongs to a row position, so it is closed before rows move.
    m_columns->HideCellEditControl();
    // Callers pass at most the row count, so an appended row gets exactly the index `at`: with 3
    // rows, 3 appends row 3, while 1 inserts above the second row.
    if (at >= m_columns->GetNumberRows())
        m_columns->AppendRows(1);
    else
        m_columns->InsertRows(at, 1);
    // The type has to be set before SetColumnsReadOnly reads it; for VARCHAR2 that leaves the
    // length open and locks the scale.
    m_columns->SetCellValue(at, 1, "VARCHAR2");
    m_columns->SetCellValue(at, 2, "20");
    m_columns->SetGridCursor(at, 0);
    SetColumnsReadOnly(at);
}

void kxClusterPanel::InsertRecord(wxCommandEvent&)
{
    AddRow(m_columns->GetNumberRows());
    // The command's new row takes the keyboard: a tool click leaves it
    // where it was, and the name typed next went nowhere.
    m_columns->SetFocus();
}

void kxClusterPanel::InsertCursor(wxCommandEvent&)
{
    // Without a current cell the cursor row is negative, and the new row then goes to the top.
    AddRow(std::max(0, m_columns->GetGridCursorRow()));
    m_columns->SetFocus();
}

void kxClusterPanel::DeleteRecord(wxCommandEvent&)
{
    // The last remaining row stays, because the column list of CREATE CLUSTER must not be empty.
    if (m_columns->GetNumberRows() < 2)
        return;
    m_columns->HideCellEditControl();
    const int row = std::max(0, m_columns->GetGridCursorRow());
    // Worked out before the deletion changes the row count. Of 3 rows, deleting row 2 moves the
    // cursor to row 1; deleting row 1 keeps it on 1, where the next row has moved up.
    const bool last = row == m_columns->GetNumberRows() - 1;
    m_columns->DeleteRows(row, 1);
    m_columns->SetGridCursor(last ? row - 1 : row, 0);
}

void kxClusterPanel::SetColumnsReadOnly(int row)
{
    // Cells the type does not use are emptied as well as locked, so no old value stays visible:
    // changing NUMBER(10,2) to DATE clears both.
    const int fields = ClusterTypeFields(m_columns->GetCellValue(row, 1));
    if (fields < 2)
        m_columns->SetCellValue(row, 3, wxString());
    if (fields < 1)
        m_columns->SetCellValue(row, 2, wxString());
    m_columns->SetReadOnly(row, 2, fields < 1);
    m_columns->SetReadOnly(row, 3, fields < 2);
}

void kxClusterPanel::OnCellValueChanged(vzgrid::wxGridEvent& event)
{
    event.Skip();
    if (event.GetId() != ID_COLUMNS)
        return;
    // Only a new type changes which size cells are open; edits in other columns leave the locks as
    // they are.
    if (event.GetCol() == 1)
        SetColumnsReadOnly(event.GetRow());
    ValueChanged();
}

void kxClusterPanel::OnParallelCacheChanged(wxCommandEvent& event)
{
    // Each flag stands for one clause in GetSQLs, so an untouched setting is not sent again. The
    // default case is the cache box, the only other control bound to this handler.
    switch (event.GetId()) {
    case ID_PARALLEL: m_parallelChanged = true; break;
    case ID_SIZE: m_sizeChanged = true; break;
    default: m_cacheChanged = true; break;
    }
    ValueChanged();
}

void kxClusterPanel::OnPageChanged(wxBookCtrlEvent& event)
{
    // Page 2 is the index list, which exists only after an index cluster was loaded; for the
    // others m_indexes is not set.
    event.Skip();
    // The list reads the cluster's indexes once and keeps them.
    if (event.GetSelection() == 2 && m_indexes)
        m_indexes->LoadUserIndexes(m_info);
}

wxString kxClusterPanel::GetColumnsSql() const
{
    wxString out;
    for (int r = 0; r < m_columns->GetNumberRows(); ++r) {
        if (r)
            out += ",\n";
        // Name and type are parted by a tab and columns by a comma and line break, as in "ID",
        // tab, "NUMBER(10)". The name is used as typed, without quotes.
        out += m_columns->GetCellValue(r, 0) + "\t" +
               ClusterColumnSpec(m_columns->GetCellValue(r, 1).Upper(), CellNumber(m_columns->GetCellValue(r, 2)),
                                 CellNumber(m_columns->GetCellValue(r, 3)));
    }
    return out;
}

wxString kxClusterPanel::InputProblem() const
{
    const wxString size = m_size->GetValue();
    // Only edited values are checked, so whatever was loaded from the catalog cannot block a save.
    // The list words are compared in translated form because that is how the boxes hold them.
    if (m_sizeChanged && !size.empty() && size != wxGetTranslation("Default") && !IsSignedNumber(size))
        return wxGetTranslation("The cluster size is not a whole number.");
    const wxString parallel = m_parallel->GetValue();
    if (m_parallelChanged && !parallel.empty() && parallel != wxGetTranslation("Default") &&
        parallel != wxGetTranslation("Yes") && parallel != wxGetTranslation("No") && !IsSignedNumber(parallel))
        return wxGetTranslation("The parallel degree is not a whole number.");
    wxString problem;
    if (!m_storage->CheckValues(problem))
        return problem;
    return wxString();
}

bool kxClusterPanel::Compile()
{
    // GetSQLs silently leaves out a size or degree that is not a number, so the check has to come
    // first; otherwise the user's entry would vanish from the statement without a word.
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return false;
    }
    return kxObjectPanel::Compile();
}

void kxClusterPanel::GenerateSql(wxCommandEvent& event)
{
    // The same gate as in Compile, so the shown SQL and the executed SQL refuse the same input.
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return;
    }
    kxObjectPanel::GenerateSql(event);
}

wxArrayString kxClusterPanel::GetSQLs() const
{
    wxArrayString out;
    // Status 0 yields no statement, whatever the controls hold.
    if (m_info.status == 0)
        return out;
    kxConnection* session = CurrentSession();
    // Without a session the user is empty, so an owner that is set differs from it and the name
    // comes out qualified.
    const wxString name = QualifiedName(m_info.owner, m_clusterName->GetValue(),
                                        session ? session->GetUser() : wxString());
    const wxString size = m_size->GetValue();
    // "Default" is not a number and adds no clause; an edited 512 gives "SIZE 512". Both the
    // CREATE and the ALTER branch use this text.
    const wxString sizeClause = m_sizeChanged && IsSignedNumber(size) ? "SIZE " + size + "\n" : wxString();
    wxString sql;
    if (m_info.status == 1) {
        sql = wxString::Format("CREATE CLUSTER %s\n", name) + "(" + GetColumnsSql() + ")\n";
        if (m_kind == 0) {
            sql += "INDEX\n";
        } else {
            // Kind 2 is a single-table hash cluster; any other kind except 0 is a plain hash
            // cluster. SINGLE TABLE has to stand before HASHKEYS.
            if (m_kind == 2)
                sql += "SINGLE TABLE\n";
            sql += wxString::Format("HASHKEYS %d\n", m_hashKeys->GetValue());
            if (!m_hashExpression->GetValue().empty())
                sql += "HASH IS " + m_hashExpression->GetValue() + "\n";
        }
        sql += sizeClause + m_storage->GetPropertiesSql();
        out.Add(sql);
        return out;
    }
    wxString clauses = sizeClause;
    // Yes gives PARALLEL without a degree and No gives NOPARALLEL, while a typed 4 gives "PARALLEL
    // 4".
    if (m_parallelChanged) {
        const wxString parallel = m_parallel->GetValue();
        if (parallel == wxGetTranslation("Yes"))
            clauses += "PARALLEL\n";
        else if (parallel == wxGetTranslation("No"))
            clauses += "NOPARALLEL\n";
        else if (IsSignedNumber(parallel))
            clauses += "PARALLEL " + parallel + "\n";
    }
    // The box has two states, so clearing it has to be sent as NOCACHE; leaving the clause out
    // would keep the old setting.
    if (m_cacheChanged)
        clauses += m_cache->GetValue() ? "CACHE\n" : "NOCACHE\n";
    clauses += m_storage->GetPropertiesSql();
    // Nothing changed: nothing to send.
    if (!clauses.empty())
        out.Add(wxString::Format("ALTER CLUSTER %s\n", name) + clauses);
    return out;
}
