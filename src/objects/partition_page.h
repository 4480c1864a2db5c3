#pragma once
// The Partitioning page of the table editor: the partition key, for
// composite partitioning the subpartitioning method and key, and a tree of
// partitions and subpartitions, each edited in a detail dialog (name, bound
// values, storage). A new table gets its PARTITION BY clause from the page;
// a loaded table's partitioning is shown read-only.
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/treebase.h>

#include "core/object_info.h"
#include "objects/table_kind_sql.h"

class kxStoragePanel;
class kxTreeListCtrl;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPropertyGrid;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
class wxTreeEvent;
namespace OraMetaDict {
class Table;
}
namespace vzgrid {
class EzGrid;
}

// The partitioning method of a loaded table as this editor shows it: range
// partitioning with subpartitions of any kind is composite.
int EditorPartitionType(const OraMetaDict::Table& table);

class kxPartitionDlg : public wxDialog {
  public:
    kxPartitionDlg(int status, const wxString& name, wxWindow* parent, int id,
                   const wxString& caption);

    void SetColumns(const wxString& columns);
    void SetPartitionType(int method) { m_method = method; }
    void Initialize();
    // Shows an existing partition (or subpartition) of `table`; false when
    // the table no longer has it.
    bool Assign(const wxString& name, OraMetaDict::Table& table, bool subpartition);
    wxString GetColumnValues() const;
    PartitionSpec Spec() const;
    wxString GetSQL() const;
    wxString GetTablespace() const;
    int Status() const { return m_status; }
    bool IsSubpartition() const { return m_subpartition; }

    kxStoragePanel* m_storagePanel = nullptr;
    wxPropertyGrid* m_bounds = nullptr;
    wxTextCtrl* m_name = nullptr;

  private:
    void BuildBounds(const wxString& value);
    void OnOk(wxCommandEvent& event);

    int m_status = 1;
    int m_method = 0;
    wxArrayString m_columns;
    bool m_subpartition = false;
};

class kxPartitionColumnsDlg : public wxDialog {
  public:
    kxPartitionColumnsDlg(const wxArrayString& columns, wxWindow* parent, int id,
                          const wxString& caption);
    void SetCheckColumns(const wxString& columns);
    wxArrayString GetSelectColumns() const;
    void MoveSelected(int step);

    wxCheckListBox* m_list = nullptr;

  private:
    void OnOk(wxCommandEvent& event);
};

// The payload of a tree item: the dialog that keeps the partition. The
// dialog belongs to the main frame and outlives the item.
class PartitionItemData : public wxTreeItemData {
  public:
    explicit PartitionItemData(kxPartitionDlg* dialog) : m_dialog(dialog) {}
    kxPartitionDlg* m_dialog;
};

class kxPartitionPanel : public wxPanel {
  public:
    enum {
        ID_ADD = 6000,
        ID_ADD_SUB = 6001,
        ID_DELETE = 6002,
        ID_SHOW = 6003,
        ID_SELECT = 6004,
        ID_SELECT_SUB = 6005,
        ID_TREE = 6006,
    };

    kxPartitionPanel(vzgrid::EzGrid* columns, wxWindow* parent, int id,
                     COMMOM::kxObjectInfo info, int method);

    void Initialize();
    void Assign(OraMetaDict::Table& table);
    PartitionByInput Input() const;
    wxString GetSQL() const;

    // The tools, as the tool bar calls them.
    void InsertRecord(wxCommandEvent& event);
    void InsertSubPartition(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void ShowPartition(wxCommandEvent& event);
    void SelectPartitionColumns(wxCommandEvent& event);
    void SelectSubPartitionColumns(wxCommandEvent& event);

    int Method() const { return m_method; }
    wxString m_text;
    wxToolBar* m_toolBar = nullptr;
    wxTextCtrl* m_columns = nullptr;
    wxTextCtrl* m_subColumns = nullptr;
    wxComboBox* m_subMethod = nullptr;
    wxCheckBox* m_rowMovement = nullptr;
    kxTreeListCtrl* m_tree = nullptr;

  private:
    void Init();
    void HideSubpartitionRow();
    void SelectColumns(wxTextCtrl* box, const wxString& caption);
    void TreeItemSelectionChanged(wxTreeEvent& event);
    void AddValueColumn();

    COMMOM::kxObjectInfo m_info;
    vzgrid::EzGrid* m_grid = nullptr;
    int m_method = 0;
    wxButton* m_select = nullptr;
    wxButton* m_selectSub = nullptr;
    wxStaticText* m_subLabel = nullptr;
};
