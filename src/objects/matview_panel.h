#pragma once
// The editor tab of a materialized view: its query, options, refresh
// settings, rollback segments, build option, storage of its table and index,
// last refresh and master; and the dialog that refreshes it now.
#include <wx/datetime.h>
#include <wx/dialog.h>

#include "objects/mview_sql.h"
#include "objects/object_panel.h"

class TimePickerCtrl;
class kxStorageDlg;
class kxStoragePanel;
class wxBitmapComboBox;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxGridBagSizer;
class wxNotebook;
class wxRadioBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class kxMatViewPanel : public kxObjectPanel {
  public:
    enum {
        ID_REFRESH_NOW = 6015,
        ID_STORAGE = 6017,
        ID_ON_DEMAND = 6018,
        ID_ON_COMMIT = 6019,
        ID_AUTOMATIC = 6020,
        ID_NEVER = 6021,
        ID_INDEX_STORAGE = 6022,
        ID_USE_INDEX = 6023,
        ID_DATE = 6024,
    };

    kxMatViewPanel();
    kxMatViewPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void RefreshStatus() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    TextCtrl* GetEditor() override;
    // The query editor is on the first page.
    bool IsOnTextEditor() override;

    // The statement's parts as the controls hold them.
    MatViewDefinition Definition() const;

    wxBitmapComboBox* m_name = nullptr;
    wxButton* m_refreshNow = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxCheckBox* m_updatable = nullptr;
    wxCheckBox* m_queryRewrite = nullptr;
    wxComboBox* m_parallel = nullptr;
    wxCheckBox* m_cache = nullptr;
    TextCtrl* m_query = nullptr;
    wxGridBagSizer* m_refreshSizer = nullptr;
    wxPanel* m_refreshPage = nullptr;
    wxRadioButton* m_onDemand = nullptr;
    wxRadioButton* m_onCommit = nullptr;
    wxRadioButton* m_automatic = nullptr;
    wxRadioButton* m_never = nullptr;
    wxDatePickerCtrl* m_date = nullptr;
    TimePickerCtrl* m_time = nullptr;
    wxStaticText* m_nextLabel = nullptr;
    wxTextCtrl* m_next = nullptr;
    wxChoice* m_method = nullptr;
    wxChoice* m_type = nullptr;
    wxTextCtrl* m_masterSegment = nullptr;
    wxChoice* m_localSegment = nullptr;
    wxRadioBox* m_populate = nullptr;
    wxStaticBoxSizer* m_statusBox = nullptr;
    wxTextCtrl* m_error = nullptr;
    wxTextCtrl* m_lastRefresh = nullptr;
    wxTextCtrl* m_refreshGroup = nullptr;
    kxStoragePanel* m_storage = nullptr;
    wxCheckBox* m_useIndex = nullptr;
    wxButton* m_indexStorage = nullptr;
    kxStorageDlg* m_indexDialog = nullptr;
    wxTextCtrl* m_masterOwner = nullptr;
    wxTextCtrl* m_masterTable = nullptr;
    wxTextCtrl* m_masterLink = nullptr;
    wxDateTime m_startWith;

  private:
    wxWindow* CreateTextPanel();
    wxWindow* CreateRefreshPanel();
    wxWindow* CreateStoragePanel();
    wxWindow* CreateMasterPanel();
    void ShowTiming(bool show);
    void ShowStatusBox(bool show);
    void PopulateLocalRS();
    void GetIndexKey(wxString& key);
    void ConnectEvent();
    void DisconnectEvent();
    bool m_eventsConnected = false;

    void OnChanged(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnIndexStorage(wxCommandEvent& event);
    void OnTiming(wxCommandEvent& event);
    void OnUseIndex(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);

    wxDECLARE_DYNAMIC_CLASS(kxMatViewPanel);
};

class MvRefreshDlg : public wxDialog {
  public:
    enum { ID_REFRESH = 6009 };

    MvRefreshDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 167),
                 long style = wxDEFAULT_DIALOG_STYLE);

    // Runs the refresh block on the current session and logs it.
    void Refresh();
    // The block the dialog's choices make, and its bind values.
    wxString Block() const;
    std::vector<wxString> Values() const;

    wxString m_owner;
    wxString m_name;
    wxChoice* m_method = nullptr;
    wxChoice* m_segment = nullptr;
    wxCheckBox* m_afterErrors = nullptr;
    wxCheckBox* m_push = nullptr;
    wxButton* m_refresh = nullptr;
    wxButton* m_cancel = nullptr;

  private:
    void Init();
    void PopulateLocalRS();
    void OnRefresh(wxCommandEvent& event);
};

// The rollback segments a refresh or a new view can use, after "<Default>";
// a catalog error is logged and leaves what was read.
void FillRollbackSegments(wxChoice* choice);

// Makes the materialized view editor reachable from the schema tree.
void RegisterMatViewEditor();
