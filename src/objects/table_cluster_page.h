#pragma once
// The Cluster page of the table editor: the cluster that holds a new table
// and which table column maps to each cluster key column. Picking a cluster
// puts its key columns into the editor's column grid as read-only rows.
#include <wx/panel.h>

#include <array>
#include <optional>
#include <vector>

class kxTablePanel;
class wxBitmapComboBox;
namespace OraMetaDict {
class Cluster;
class Table;
}  // namespace OraMetaDict
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxTableClusterPanel : public wxPanel {
  public:
    enum { ID_OWNER = 6000, ID_CLUSTER = 6001, ID_GRID = 6002 };

    kxTableClusterPanel(wxWindow* parent, int id, kxTablePanel* editor);

    void Initialize();
    void AssignCluster(const OraMetaDict::Table& table, const OraMetaDict::Cluster& cluster);
    // Takes the rows an earlier cluster put into the editor's column grid
    // out; a column the user had added under a key column's name stays, as
    // the user made it.
    void ClearClusterColumns();
    wxString GetSQL() const;
    // Lists that owner's clusters and drops the key rows of the earlier pick.
    void SelectOwner(const wxString& owner);
    // Loads the cluster and writes its key columns into both grids.
    void SelectCluster(const wxString& cluster);

    wxBitmapComboBox* m_owner = nullptr;
    wxBitmapComboBox* m_cluster = nullptr;
    vzgrid::EzGrid* m_grid = nullptr;

  private:
    void OwnerChanged(wxCommandEvent& event);
    void ClusterChanged(wxCommandEvent& event);
    void GridColumnsChanged(vzgrid::wxGridEvent& event);
    void ClearKeyRows();
    // The column grid's row of that name, or -1: a cluster key row (read-only)
    // or, with `keyRow` false, a row the user added.
    int ColumnRow(const wxString& name, bool keyRow) const;

    // What a column the user added held before a cluster pick made it a key
    // row: its type, length, scale and NOT NULL.
    using UserColumn = std::array<wxString, 4>;
    void ReleaseUserColumn(int row, const UserColumn& own);

    kxTablePanel* m_editor = nullptr;
    // The column grid's name of each cluster grid row's key row.
    std::vector<wxString> m_keyNames;
    // Per key row: the user's own column it took over, if it did.
    std::vector<std::optional<UserColumn>> m_userColumns;
};
