#pragma once
// The editor tab of one table: a header naming it and a notebook of pages
// (Columns, Addition Properties, Comment, and for a loaded table Data,
// Constraints, Indexes, Triggers and Dependencies). It creates new tables and
// alters loaded ones; the Columns page's grid keeps a record of what the user
// edited in each loaded column so that ALTER carries only that.
#include <map>
#include <vector>

#include "objects/object_panel.h"
#include "objects/table_statements.h"

class kxListCtrl;
class kxExternalPanel;
class kxIndexOrganizePanel;
class kxPartitionPanel;
class kxSqlGridPanel;
class kxTableClusterPanel;
class kxTableObjectPanel;
class kxStorageDlg;
class kxStoragePanel;
class wxBitmapComboBox;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxBookCtrlEvent;
class wxStaticText;
class wxTextCtrl;
namespace OraMetaDict {
class Table;
}
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxTablePanel : public kxObjectPanel {
  public:
    enum {
        ID_INSERT = 6015,
        ID_DELETE = 6016,
        ID_INSERT_CURSOR = 6017,
        ID_LOB_STORAGE = 6018,
        ID_GRID = 6020,
        ID_NOTEBOOK = 6021,
        ID_COMMENT = 6022,
        ID_PARALLEL = 6023,
        ID_CACHE = 6024,
        ID_MONITOR = 6025,
        ID_STORAGE = 6026,
    };

    kxTablePanel();
    kxTablePanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, int organization,
                 int partitionType, bool objectTable, int temporary, const wxString& name);
    ~kxTablePanel() override;

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    bool Compile() override;
    void CompileFailed(size_t done) override;
    void GenerateSql(wxCommandEvent& event) override;

    // The state of the pages as the statements need it.
    TableStatementInput StatementInput() const;
    // Why no statement can be made now, or empty.
    wxString InputProblem() const;

    void InitCreateNew();
    wxPanel* CreateColumnPanel();
    void CreateStoragePanel();
    void SetOrganize(const wxString& owner, const wxString& name);
    wxString GetPrimaryKeyConstraint();
    void SetColumnsReadOnly(int row);
    void SetObjectTableColumnsReadOnly();
    // Fills the column grid with the attributes of an object type.
    void FillTypeColumns(const wxString& owner, const wxString& type);
    // Column rows as the Cluster page adds and removes them.
    int AppendColumnRow();
    void RemoveColumnRow(int row) { RemoveRow(row); }

    // Column commands (tools 6015 to 6018).
    void InsertRecord(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void InsertCursor(wxCommandEvent& event);
    void OpenLobStorage(wxCommandEvent& event);

    // The LOB storage dialog of a grid row, or null.
    kxStorageDlg* LobStorageOf(int row) const;
    // Runs the Data page's query now (as showing the page does).
    void LoadDataPage();
    wxNotebook* Notebook() const { return m_notebook; }

    wxBitmapComboBox* m_tableCombo = nullptr;
    wxStaticText* m_tempLabel = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxToolBar* m_columnToolBar = nullptr;
    vzgrid::EzGrid* m_columnGrid = nullptr;
    wxComboBox* m_parallel = nullptr;
    wxCheckBox* m_cache = nullptr;
    wxCheckBox* m_monitoring = nullptr;
    wxPanel* m_columnPage = nullptr;
    wxTextCtrl* m_comment = nullptr;
    kxListCtrl* m_constraintList = nullptr;
    kxListCtrl* m_indexList = nullptr;
    kxListCtrl* m_triggerList = nullptr;
    kxListCtrl* m_dependencyList = nullptr;
    kxSqlGridPanel* m_dataPanel = nullptr;
    kxStoragePanel* m_storagePage = nullptr;
    kxTableClusterPanel* m_clusterPage = nullptr;
    kxIndexOrganizePanel* m_iotPage = nullptr;
    kxPartitionPanel* m_partitionPage = nullptr;
    kxExternalPanel* m_externalPage = nullptr;
    kxTableObjectPanel* m_objectPage = nullptr;
    // One entry per loaded column: INI_DATA or the text last entered.
    std::vector<TableColumnRow> m_columnEdits;
    // The loaded columns as the dictionary gave them: an entry changed back
    // to its loaded value is no change, so it writes no statement.
    std::vector<TableColumnRow> m_columnLoaded;
    bool m_reloadData = false;
    int m_organization = 0;
    int m_partitionType = 0;
    bool m_objectTable = false;
    int m_temporary = 0;
    bool m_cacheChanged = false;
    bool m_monitoringChanged = false;
    bool m_parallelChanged = false;

  private:
    void BuildObjectLists();
    void AddPage(wxWindow* page, const wxString& title);
    void FillHeader(const wxString& icon);
    void LoadTable(const OraMetaDict::Table& table);
    void FillColumns(const OraMetaDict::Table& table);
    void ClearLobStorage();
    void InsertRow(int at);
    void RemoveRow(int row);
    bool IsLoadedName(int row) const;
    void LogError(const wxString& message) const;
    void LogInternal(const wxString& message) const;
    void OnCacheMonitorChanged(wxCommandEvent& event);
    void OnParallelChanged(wxCommandEvent& event);
    void OnCellValueChanged(vzgrid::wxGridEvent& event);
    void OnSelectCell(vzgrid::wxGridEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnComment(wxCommandEvent& event);
    void OnStorageEvent(wxCommandEvent& event);
    void OnObjectTableChanged(wxCommandEvent& event);
    void LoadKindPages(const OraMetaDict::Table& table);

    // A key per grid row that stays with its column while rows come and go;
    // LOB dialogs are kept by it.
    std::vector<long> m_rowKeys;
    long m_nextRowKey = 0;
    std::map<long, kxStorageDlg*> m_lobStorage;

    wxDECLARE_DYNAMIC_CLASS(kxTablePanel);
    wxDECLARE_EVENT_TABLE();
};

// Makes the schema tree and the create dialog open tables in this editor.
void RegisterTableEditor();
