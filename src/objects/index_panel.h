#pragma once
// The editor tab of an index: key columns with their sort order, creation
// options and storage for a new index (CREATE INDEX on a table or cluster);
// parallel degree, compression and storage of an existing one (ALTER INDEX
// ... REBUILD with only what the user changed).
#include <wx/arrstr.h>

#include "objects/object_panel.h"

class kxStoragePanel;
class wxBitmapButton;
class wxBitmapComboBox;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxWindow;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}

class kxIndexPanel : public kxObjectPanel {
  public:
    enum {
        ID_INDEX_BOX = 6009,
        ID_GRID = 6010,
        ID_INSERT = 6011,
        ID_DELETE = 6012,
        ID_STORAGE = 6013,
        ID_UP = 6014,
        ID_DOWN = 6015,
        ID_PARALLEL = 6016,
        ID_COMPRESS = 6017,
    };

    kxIndexPanel();
    kxIndexPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    void InitCreateNew();
    void PopulateTableIndexes(const wxString& owner, const wxString& table);
    bool PopulateClusterColumns(const wxString& owner, wxString name);
    wxString GetColumnsSql() const;
    wxString GetOptionsSql() const;

    void InsertRecord(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void GridMoveUp(wxCommandEvent& event);
    void GridMoveDown(wxCommandEvent& event);
    void OnGridCellSelect(vzgrid::wxGridEvent& event);
    void OnParallelCompressChanged(wxCommandEvent& event);
    void OnIndexSelected(wxCommandEvent& event);
    void OnStorageChanged(wxCommandEvent& event) { Changed(event); }

    wxBitmapComboBox* m_indexBox = nullptr;
    wxBitmapComboBox* m_tableBox = nullptr;
    wxBitmapComboBox* m_schemaBox = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxMenuToolBar* m_detailTools = nullptr;
    wxCheckBox* m_reverse = nullptr;
    wxCheckBox* m_noSort = nullptr;
    wxComboBox* m_parallel = nullptr;
    wxCheckBox* m_computeStatistics = nullptr;
    wxCheckBox* m_online = nullptr;
    wxComboBox* m_compress = nullptr;
    vzgrid::EzGrid* m_grid = nullptr;
    kxStoragePanel* m_storage = nullptr;
    wxBitmapButton* m_up = nullptr;
    wxBitmapButton* m_down = nullptr;
    wxArrayString m_columnCache;
    bool m_parallelChanged = false;
    bool m_compressChanged = false;

  private:
    wxWindow* CreateDetailPanel();
    void MoveRow(int by);
    void LoadIndex();

    wxDECLARE_DYNAMIC_CLASS(kxIndexPanel);
    wxDECLARE_EVENT_TABLE();
};

// The option clauses of an index statement, from what the controls hold:
// the parallel and compression clauses only when the user changed them, the
// creation-only ones only for a new index. Each clause ends with a line break.
wxString IndexOptionsSql(bool parallelChanged, const wxString& parallel, bool compressChanged,
                         const wxString& compress, bool creating, bool reverse, bool noSort,
                         bool computeStatistics, bool online);

// Registers the index and constraint editors with the object framework.
void RegisterIndexAndConstraintEditors();
