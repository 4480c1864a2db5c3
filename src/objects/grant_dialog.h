#pragma once
// The modal dialog that grants or revokes object privileges on one schema
// object: privileges ticked, grantees (users, roles, PUBLIC) collected, one
// GRANT or REVOKE run on the current session on OK.
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <map>

#include "core/object_info.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxKeyEvent;
class wxListBox;
class wxUpdateUIEvent;

class kxGrantDlg : public wxDialog {
  public:
    enum {
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_USER = 6000,
        ID_ROLE = 6001,
        ID_PUBLIC = 6002,
        ID_CASCADE = 6003,
        ID_FORCE = 6004,
        ID_ADD = 6005,
        ID_FIRST_PRIVILEGE = 6006,  // ALTER ... ALL: 6006 to 6016
        ID_ALL = 6016,
        ID_GRANTEES = 6017,
    };

    kxGrantDlg(wxWindow* parent, int id, const wxString& caption, COMMOM::kxObjectInfo info, bool grant);

    // The statement OK runs, from the ticked privileges and the grantees.
    wxString GetStatement() const;
    // Runs the statement, logging it and its outcome in the session's log.
    void ExecuteGrant();

    // Reached by tests.
    std::map<int, wxCheckBox*> m_privileges;
    wxCheckBox* m_user = nullptr;
    wxCheckBox* m_role = nullptr;
    wxCheckBox* m_public = nullptr;
    wxComboBox* m_userBox = nullptr;
    wxComboBox* m_roleBox = nullptr;
    wxListBox* m_grantees = nullptr;
    wxCheckBox* m_grantOption = nullptr;
    wxCheckBox* m_cascade = nullptr;
    wxCheckBox* m_force = nullptr;
    wxButton* m_ok = nullptr;

    void OnAdd(wxCommandEvent& event);
    void OnCheckGrantee(wxCommandEvent& event);
    void OnRevokeOptions(wxCommandEvent& event);
    void OnPrivilegesClicked(wxCommandEvent& event);
    void OnListKeyUp(wxKeyEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

  private:
    void Init();
    void InitialAllUser();
    void EnabledCheckBoxByObjecType();
    void OnOKClick(wxCommandEvent& event);

    COMMOM::kxObjectInfo m_info;
    bool m_grant;
};

// The privilege text of a box id, as the statement writes it.
wxString GrantPrivilegeText(int id);
// Whether the object type leaves that privilege box enabled.
bool GrantPrivilegeApplies(int id, COMMOM::ObjectType type);
// The object as GRANT and REVOKE name it after ON: owner.name, or
// DIRECTORY name for a directory.
wxString GrantObjectClause(const COMMOM::kxObjectInfo& info);
