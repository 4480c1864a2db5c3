#pragma once
// The editor tab of a database link: creates public, shared and
// current-user links; an existing link is shown read-only.
#include "objects/object_panel.h"

class wxBitmapComboBox;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

class kxDBLinkPanel : public kxObjectPanel {
  public:
    enum { ID_CURRENT_USER = 6006, ID_SHARED = 6007 };

    kxDBLinkPanel();
    kxDBLinkPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void SaveRecover() override;
    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    // A password that cannot be written quoted is refused, not sent.
    bool Compile() override;
    void GenerateSql(wxCommandEvent& event) override;

    wxBitmapComboBox* m_name = nullptr;
    wxCheckBox* m_public = nullptr;
    wxCheckBox* m_shared = nullptr;
    wxCheckBox* m_currentUser = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxComboBox* m_connectTo = nullptr;
    wxTextCtrl* m_authUser = nullptr;
    wxTextCtrl* m_authPassword = nullptr;
    bool m_maskPassword = false;

  private:
    wxString InputProblem() const;
    void OnCheckCurrent(wxCommandEvent& event);
    void OnCheckShared(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(kxDBLinkPanel);
};
