#pragma once
// The editor tab of a database user: identification, lock and expiry,
// profile and tablespaces, system privileges, roles with their default
// ticks, and tablespace quotas.
#include <wx/arrstr.h>

#include <vector>

#include "objects/account_statements.h"
#include "objects/object_panel.h"

class mmMultiButton;
class wxBitmapComboBox;
class wxCheckListBox;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;
class wxBookCtrlEvent;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxUserPanel : public kxObjectPanel {
  public:
    enum {
        ID_PASSWORD = 6015,
        ID_EXTERNAL = 6016,
        ID_GLOBAL = 6017,
        ID_PROFILE = 6018,
        ID_DEFAULT_TS = 6019,
        ID_TEMP_TS = 6020,
        ID_GRANTED_ROLES = 6021,
        ID_ADD_PRIV = 6022,
        ID_ADD_ALL_PRIVS = 6023,
        ID_REMOVE_PRIV = 6024,
        ID_REMOVE_ALL_PRIVS = 6025,
        ID_ADD_ROLE = 6026,
        ID_ADD_ALL_ROLES = 6027,
        ID_REMOVE_ROLE = 6028,
        ID_REMOVE_ALL_ROLES = 6029,
        ID_LOCK = 6030,
        ID_EXPIRY = 6031,
        ID_QUOTA_GRID = 6032,
        ID_INSERT_QUOTA = 6033,
        ID_DELETE_QUOTA = 6034,
        ID_NOTEBOOK = 6035,
    };

    kxUserPanel();
    kxUserPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void SaveRecover() override;
    void init() override;
    void RefreshStatus() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    // Refuses a password that cannot be sent and quotas that are no number.
    bool Compile() override;
    void GenerateSql(wxCommandEvent& event) override;

    // For tests and the window's own handlers.
    wxBitmapComboBox* m_userCombo = nullptr;
    mmMultiButton* m_lockButton = nullptr;
    mmMultiButton* m_expiryButton = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxRadioButton* m_passwordRadio = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_confirm = nullptr;
    wxRadioButton* m_externalRadio = nullptr;
    wxRadioButton* m_globalRadio = nullptr;
    wxTextCtrl* m_globalName = nullptr;
    wxComboBox* m_profile = nullptr;
    wxComboBox* m_defaultTablespace = nullptr;
    wxComboBox* m_tempTablespace = nullptr;
    bool m_profileChanged = false, m_defaultTsChanged = false, m_tempTsChanged = false, m_lockChanged = false,
         m_identifyChanged = false;
    wxListBox* m_availablePrivs = nullptr;
    wxListBox* m_grantedPrivs = nullptr;
    wxListBox* m_availableRoles = nullptr;
    wxCheckListBox* m_grantedRoles = nullptr;
    wxMenuToolBar* m_quotaToolBar = nullptr;
    vzgrid::EzGrid* m_quotaGrid = nullptr;
    wxArrayString m_tablespaces, m_privsToRevoke, m_privsToGrant, m_rolesToRevoke, m_rolesToGrant;
    bool m_defaultRolesChanged = false;
    bool m_placeholderShown = false;
    wxArrayString m_loadedQuotas;
    bool m_maskPassword = false;
    // Filling the controls is no change of the user's.
    bool m_loading = false;

    void MovePrivileges(bool roles, bool add, bool all);
    std::vector<QuotaRow> QuotaRows() const;

  private:
    void CreateDetailPanel();
    void CreateRolePanel();
    void CreateQuotaPanel();
    void PopulateComboValue();
    void LoadUser();
    void ClearAll();
    wxString GetUserQuotaSQL() const;
    // The reason the statements cannot be built, "" when they can.
    wxString InputProblem() const;

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnMoveButton(wxCommandEvent& event);
    void OnLock(wxCommandEvent& event);
    void OnGridCellSelect(vzgrid::wxGridEvent& event);
    void InsertRecord(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void IdentifyChanged(wxCommandEvent& event);
    void ComboValueChanged(wxCommandEvent& event);
    void RoleListChanged(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(kxUserPanel);
};

// Removes the first entry equal to `text`; false when there is none.
bool FindRemoveArray(wxArrayString& array, const wxString& text);
