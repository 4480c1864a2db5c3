/*
 * Keeps two grids in step: this page's grid, which pairs each cluster key column with a table
 * column, and the editor's column grid, where the same keys appear as locked rows. Picking an
 * owner lists its clusters and drops the previous keys; picking a cluster loads it through the
 * dictionary and writes its keys into both grids. Row r of the page's grid, m_keyNames[r] and
 * m_userColumns[r] describe the same key after a pick, so they must grow and be emptied together.
 * In the column grid a key row is recognised solely by its read-only name cell. For an existing
 * table AssignCluster only displays the mapping.
 */
#include "objects/table_cluster_page.h"

#include <wx/bmpcbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/art.h"
#include "db/connection.h"
#include "grid/ez_grid.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "metadict/objects.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/table_kind_sql.h"
#include "objects/table_page_parts.h"
#include "objects/table_panel.h"
#include "widgets/chooser_box.h"

using namespace vzgrid;

kxTableClusterPanel::kxTableClusterPanel(wxWindow* parent, int id, kxTablePanel* editor)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      m_editor(editor)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* pickers = new wxFlexGridSizer(2, 2, 0, 0);
    pickers->Add(new wxStaticText(this, wxID_STATIC, _("Owner:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_owner = new ChooserBox(this, ID_OWNER, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                             nullptr, wxCB_DROPDOWN);
    pickers->Add(m_owner, 0, wxALL, 5);
    pickers->Add(new wxStaticText(this, wxID_STATIC, _("Cluster:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_cluster = new ChooserBox(this, ID_CLUSTER, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                               nullptr, wxCB_DROPDOWN);
    pickers->Add(m_cluster, 0, wxALL, 5);
    top->Add(pickers, 0, wxALL, 5);
    // The label order fixes the column numbers used throughout: 0 is the cluster's key column, 1
    // the table column mapped to it.
    wxArrayString labels;
    labels.Add(_("Cluster Column Name"));
    labels.Add(_("Table Column Name"));
    m_grid = MakeLabelledGrid(this, ID_GRID, wxSize(400, 280), labels);
    top->Add(m_grid, 1, wxALL | wxEXPAND, 5);
    SetSizer(top);
    m_owner->Bind(wxEVT_COMBOBOX, &kxTableClusterPanel::OwnerChanged, this);
    m_cluster->Bind(wxEVT_COMBOBOX, &kxTableClusterPanel::ClusterChanged, this);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGE, &kxTableClusterPanel::GridColumnsChanged, this);
}

void kxTableClusterPanel::Initialize()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // The user returned by the owner picker decides whose clusters are listed at the start.
    const wxString user = FillOwnerPicker(m_owner);
    m_cluster->Clear();
    for (const wxString& cluster : OraMetaDict::Loader::ListDbObjects(user, COMMOM::OT_CLUSTER))
        m_cluster->Append(cluster, FrameBitmap("cluster", 16));
}

// Depends on m_keyNames still holding the names of the current key rows, so it must run before
// that list is cleared. Example: the user added ID, and the cluster's keys are ID and DEPT. ID is
// unlocked and gets its old type back in the first pass; DEPT, still locked, is removed in the
// second.
void kxTableClusterPanel::ClearClusterColumns()
{
    EzGrid* columns = m_editor->m_columnGrid;
    // The user's columns go back to being plain ones first, so that only the
    // rows the cluster itself added remain read-only.
    for (size_t key = 0; key < m_keyNames.size() && key < m_userColumns.size(); ++key) {
        if (!m_userColumns[key])
            continue;
        const int row = ColumnRow(m_keyNames[key], true);
        if (row >= 0)
            ReleaseUserColumn(row, *m_userColumns[key]);
    }
    // Emptied so that a second call has no saved values to put back.
    m_userColumns.clear();
    // Goes from the last row up, because removing a row shifts the ones below it and a downward
    // loop would skip rows.
    for (int row = columns->GetNumberRows() - 1; row >= 0; --row)
        if (columns->IsReadOnly(row, COL_NAME))
            m_editor->RemoveColumnRow(row);
}

void kxTableClusterPanel::ReleaseUserColumn(int row, const UserColumn& own)
{
    EzGrid* columns = m_editor->m_columnGrid;
    // Same order as the values SelectCluster saves into UserColumn; change both together.
    const int cells[] = {COL_TYPE, COL_LENGTH, COL_SCALE, COL_NOT_NULL};
    // A null attribute removes the cell's own one, which takes away both the lock and the label
    // colour. NOT NULL is absent because it is never locked.
    for (int col : {COL_NAME, COL_TYPE, COL_LENGTH, COL_SCALE})
        columns->SetAttr(row, col, nullptr);
    for (size_t i = 0; i < own.size(); ++i)
        columns->SetCellValue(row, cells[i], own[i]);
}

void kxTableClusterPanel::ClearKeyRows()
{
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // Must precede the clearing of m_keyNames, which it uses to find the user's columns.
    ClearClusterColumns();
    m_keyNames.clear();
}

int kxTableClusterPanel::ColumnRow(const wxString& name, bool keyRow) const
{
    // Compares names exactly, including case, and returns the first match. The lock on the name
    // cell tells a key row from a user's row of the same name.
    const EzGrid* columns = m_editor->m_columnGrid;
    for (int row = 0; row < columns->GetNumberRows(); ++row)
        if (columns->IsReadOnly(row, COL_NAME) == keyRow && columns->GetCellValue(row, COL_NAME) == name)
            return row;
    return -1;
}

void kxTableClusterPanel::SelectOwner(const wxString& owner)
{
    m_cluster->Clear();
    for (const wxString& cluster : OraMetaDict::Loader::ListDbObjects(owner, COMMOM::OT_CLUSTER))
        m_cluster->Append(cluster, FrameBitmap("cluster", 16));
    m_grid->BeginBatch();
    ClearKeyRows();
    m_grid->EndBatch();
}

void kxTableClusterPanel::OwnerChanged(wxCommandEvent&)
{
    SelectOwner(m_owner->GetValue());
}

void kxTableClusterPanel::SelectCluster(const wxString& name)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const wxString owner = m_owner->GetValue();
    const OraMetaDict::Cluster* cluster = nullptr;
    // Loading comes before any change to the grids, so a cluster that cannot be loaded leaves the
    // earlier pick as it was.
    try {
        OraMetaDict::Loader loader(*session, session->m_dictionary);
        loader.LoadClusters(owner.utf8_str(), name.utf8_str(), false);
        cluster = &session->m_dictionary->LookupCluster(owner.utf8_str(), name.utf8_str());
    } catch (const OraMetaDict::XNotFound&) {
        LogSessionError(wxString::Format(_("Cluster %s.%s could not be loaded."), owner, name));
        return;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    EzGrid* columns = m_editor->m_columnGrid;
    // A name still in its cell editor counts as typed.
    if (columns->IsCellEditControlEnabled())
        columns->DisableCellEditControl();
    m_grid->BeginBatch();
    columns->BeginBatch();
    // Releases the earlier cluster's rows before the loop searches for user columns. A column that
    // cluster had taken over is thus a plain row again and can be matched by the new one.
    ClearKeyRows();
    const wxColour label = m_grid->GetLabelBackgroundColour();
    for (const auto& entry : cluster->m_mapColumns) {
        const OraMetaDict::Column& column = *entry.second;
        m_grid->AppendRows(1);
        const int r = m_grid->GetNumberRows() - 1;
        m_grid->SetCellValue(r, 0, column.m_strColumnName);
        // The table column starts out with the key's name; this cell stays editable so the user
        // can rename it.
        m_grid->SetCellValue(r, 1, column.m_strColumnName);
        m_grid->SetCellBackgroundColour(r, 0, label);
        m_grid->SetReadOnly(r, 0);
        m_keyNames.push_back(column.m_strColumnName);
        // A column the user added under the key column's name is that
        // column: a second one of the same name is no table.
        int a = ColumnRow(column.m_strColumnName, false);
        if (a < 0) {
            a = m_editor->AppendColumnRow();
            // An empty entry marks a row the cluster added itself, which ClearClusterColumns
            // removes instead of restoring.
            m_userColumns.emplace_back();
        } else {
            // Saved before the cells are overwritten below, so that dropping the cluster can bring
            // the user's values back.
            m_userColumns.push_back(UserColumn{
                columns->GetCellValue(a, COL_TYPE), columns->GetCellValue(a, COL_LENGTH),
                columns->GetCellValue(a, COL_SCALE), columns->GetCellValue(a, COL_NOT_NULL)});
        }
        // Whole attributes: the grid may hold the new row's first cell's
        // merged attributes already (its cursor went there), and only
        // setting an attribute makes it look again.
        for (int col : {COL_NAME, COL_TYPE, COL_LENGTH, COL_SCALE}) {
            // A separate object per cell, since SetAttr takes over the reference it is given.
            auto* attr = new wxGridCellAttr;
            attr->SetBackgroundColour(label);
            attr->SetReadOnly();
            columns->SetAttr(a, col, attr);
        }
        columns->SetCellValue(a, COL_NAME, column.m_strColumnName);
        columns->SetCellValue(a, COL_TYPE, column.m_strDataType);
        // NUMBER(10,2) has precision 10, so length shows 10 and scale 2. VARCHAR2(30) has no
        // precision, so length shows 30 and scale is blank.
        if (column.m_nDataPrecision > 0) {
            columns->SetCellValue(a, COL_LENGTH, wxString::Format("%d", column.m_nDataPrecision));
            columns->SetCellValue(a, COL_SCALE, wxString::Format("%d", column.m_nDataScale));
        } else {
            columns->SetCellValue(a, COL_LENGTH, wxString::Format("%d", column.m_nDataLength));
            columns->SetCellValue(a, COL_SCALE, wxString());
        }
        // A nullable key leaves the cell alone, so a NOT NULL the user had set on a taken-over
        // column stays.
        if (!column.m_bNullable)
            columns->SetCellValue(a, COL_NOT_NULL, "1");
    }
    columns->EndBatch();
    m_grid->EndBatch();
}

void kxTableClusterPanel::ClusterChanged(wxCommandEvent&)
{
    SelectCluster(m_cluster->GetValue());
}

void kxTableClusterPanel::GridColumnsChanged(wxGridEvent& event)
{
    event.Skip();
    const int row = event.GetRow();
    // After AssignCluster m_keyNames is empty although the grid has rows, so the index is checked
    // against the names.
    if (row < 0 || static_cast<size_t>(row) >= m_keyNames.size())
        return;
    // The key row is found by its name: it need not be the column grid's
    // row of the same index (columns added before the pick come first).
    const int keyRow = ColumnRow(m_keyNames[row], true);
    // There is no such row once ClearClusterColumns has been called on its own.
    if (keyRow < 0)
        return;
    // The row was looked up by its old name, so the stored name changes only now. Renaming DEPTNO
    // to DEPT_ID finds the DEPTNO row, stores DEPT_ID and writes it there; the next edit then
    // searches for DEPT_ID.
    m_keyNames[row] = m_grid->GetCellValue(row, 1);
    m_editor->m_columnGrid->SetCellValue(keyRow, COL_NAME, m_keyNames[row]);
}

void kxTableClusterPanel::AssignCluster(const OraMetaDict::Table& table,
                                        const OraMetaDict::Cluster& cluster)
{
    m_cluster->Clear();
    m_cluster->Append(table.m_strClusterName, FrameBitmap("cluster", 16));
    m_cluster->SetSelection(0);
    m_cluster->Disable();
    m_owner->Clear();
    m_owner->Append(table.m_strClusterOwner, FrameBitmap("schema", 16));
    m_owner->SetSelection(0);
    m_owner->Disable();
    m_grid->BeginBatch();
    // Left empty on purpose of display only: no row here is tied to a locked row of the column
    // grid.
    m_keyNames.clear();
    m_userColumns.clear();
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    const wxColour label = m_grid->GetLabelBackgroundColour();
    // The two maps are walked in step, the first key with the first mapped column and so on, so
    // they must iterate in the same key order. The walk ends with the shorter one.
    auto key = cluster.m_mapColumns.begin();
    for (const auto& mapped : table.m_mapClusterColumns) {
        if (key == cluster.m_mapColumns.end())
            break;
        m_grid->AppendRows(1);
        const int r = m_grid->GetNumberRows() - 1;
        m_grid->SetCellValue(r, 0, key->second->m_strColumnName);
        m_grid->SetCellValue(r, 1, mapped.second);
        for (int col = 0; col < 2; ++col) {
            m_grid->SetCellBackgroundColour(r, col, label);
            m_grid->SetReadOnly(r, col);
        }
        ++key;
    }
    m_grid->EndBatch();
}

wxString kxTableClusterPanel::GetSQL() const
{
    // Stores a name still being typed, which would otherwise be missing from the clause.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    std::vector<wxString> columns;
    // Row order is key order, which is how the clause matches table columns to cluster keys.
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        columns.push_back(m_grid->GetCellValue(row, 1));
    return TableClusterSql(m_owner->GetValue(), m_cluster->GetValue(), columns);
}
