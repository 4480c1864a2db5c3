#pragma once
// The editor tab of a materialized view log: the master table, what the
// log records (which can only grow), new values, logging, cache, parallel
// and the storage of the log table.
#include <wx/arrstr.h>

#include "objects/mview_sql.h"
#include "objects/object_panel.h"

class kxStoragePanel;
class wxBitmapComboBox;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxNotebook;
class wxRadioBox;
class wxUpdateUIEvent;

class kxMvLogPanel : public kxObjectPanel {
  public:
    enum {
        ID_STORAGE = 6017,
        ID_TABLE = 6018,
        ID_COLUMNS = 6019,
        ID_NEW_VALUES = 6020,
        ID_PARALLEL = 6021,
    };

    kxMvLogPanel();
    kxMvLogPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void Refresh() override;
    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    // The statement's parts as the controls hold them.
    MvLogDefinition Definition() const;

    wxBitmapComboBox* m_name = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxBitmapComboBox* m_table = nullptr;
    wxCheckBox* m_rowid = nullptr;
    wxCheckBox* m_primaryKey = nullptr;
    wxCheckBox* m_objectId = nullptr;
    wxCheckBox* m_sequence = nullptr;
    wxCheckListBox* m_columns = nullptr;
    wxCheckBox* m_logging = nullptr;
    wxCheckBox* m_cache = nullptr;
    wxCheckBox* m_parallel = nullptr;
    wxComboBox* m_degree = nullptr;
    wxComboBox* m_instances = nullptr;
    wxCheckBox* m_newValueCheck = nullptr;
    wxRadioBox* m_newValue = nullptr;
    kxStoragePanel* m_storage = nullptr;
    wxArrayString m_filterColumns;

  private:
    wxWindow* CreateDetailPanel();
    bool IsRecorded(const wxString& column) const;

    void OnTableSelected(wxCommandEvent& event);
    void OnColumnsToggle(wxCommandEvent& event);
    void OnCheckNewValue(wxCommandEvent& event);
    void OnCheckParallel(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxDECLARE_DYNAMIC_CLASS(kxMvLogPanel);
};

// Makes the materialized view log editor reachable from the schema tree.
void RegisterMvLogEditor();
