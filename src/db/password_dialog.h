#pragma once
// Asks for a new database password, typed twice: at an expired password and
// for the Change Password command.
#include <wx/dialog.h>

class wxTextCtrl;
class wxUpdateUIEvent;

class kxPasswordDlg : public wxDialog {
public:
    // With a non-empty old password the old-password row is hidden.
    kxPasswordDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                  const wxString& oldPassword);

    wxString GetOldPassword() const;
    wxString GetNewPassword() const;

    wxTextCtrl* OldPasswordCtrl() const { return m_old; }
    wxTextCtrl* NewPasswordCtrl() const { return m_new; }
    wxTextCtrl* VerificationCtrl() const { return m_verify; }

    // OK is allowed when every field is filled and the two new texts are
    // identical, character for character.
    static bool CanAccept(const wxString& oldPassword, const wxString& newPassword,
                          const wxString& verification);

private:
    void OnUpdateOk(wxUpdateUIEvent& event);
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_old = nullptr;
    wxTextCtrl* m_new = nullptr;
    wxTextCtrl* m_verify = nullptr;
};
