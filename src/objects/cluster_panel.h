#pragma once
// The editor tab of a cluster: key columns, kind (index, hash, single-table
// hash), SIZE, HASHKEYS, the hash expression and storage of a new cluster;
// SIZE, parallelism, caching and storage of an existing one.
#include "objects/object_panel.h"

class kxStoragePanel;
class wxBitmapComboBox;
class wxCheckBox;
class wxComboBox;
class kxListCtrl;
class wxNotebook;
class wxSpinCtrl;
class wxTextCtrl;
class wxBookCtrlEvent;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

// One key column's type text from its grid cells: NUMBER(10,2), VARCHAR2(20), DATE.
wxString ClusterColumnSpec(const wxString& type, int length, int scale);
// Which of Length and Scale a type uses: 2 both, 1 length only, 0 neither.
int ClusterTypeFields(const wxString& type);

class kxClusterPanel : public kxObjectPanel {
  public:
    enum {
        ID_INSERT = 6015,
        ID_DELETE = 6016,
        ID_INSERT_AT = 6017,
        ID_COLUMNS = 6018,
        ID_SIZE = 6019,
        ID_STORAGE = 6020,
        ID_PARALLEL = 6021,
        ID_CACHE = 6022,
        ID_NOTEBOOK = 6023,
    };

    kxClusterPanel();
    kxClusterPanel(int kind, wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    // Numbers that are no numbers stop the statement before it is built.
    bool Compile() override;
    void GenerateSql(wxCommandEvent& event) override;

    wxString GetColumnsSql() const;
    void SetColumnsReadOnly(int row);
    void InsertRecord(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void InsertCursor(wxCommandEvent& event);

    wxBitmapComboBox* m_clusterName = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxMenuToolBar* m_columnTools = nullptr;
    wxComboBox* m_size = nullptr;
    wxSpinCtrl* m_hashKeys = nullptr;
    wxTextCtrl* m_hashExpression = nullptr;
    vzgrid::EzGrid* m_columns = nullptr;
    kxStoragePanel* m_storage = nullptr;
    wxComboBox* m_parallel = nullptr;
    wxCheckBox* m_cache = nullptr;
    kxListCtrl* m_indexes = nullptr;
    int m_kind = 0;
    bool m_parallelChanged = false;
    bool m_cacheChanged = false;
    bool m_sizeChanged = false;

  private:
    void Initialize();
    void InitCreateNew();
    void CreateDetailPanel();
    void CreateStoragePanel();
    void AddRow(int at);
    // Why no statement can be built, "" when one can.
    wxString InputProblem() const;
    void OnCellValueChanged(vzgrid::wxGridEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnParallelCacheChanged(wxCommandEvent& event);


    wxDECLARE_DYNAMIC_CLASS(kxClusterPanel);
};
