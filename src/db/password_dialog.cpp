/*
 * Builds a modal dialog with an old, a new and a repeated password, and lets OK through only when
 * CanAccept agrees. The constructor lays out the controls and binds two handlers: OnUpdateOk keeps
 * the OK button's state in step with the fields, and OnOk tests them once more before closing.
 * After the dialog ends, the caller takes the texts through the getters while the dialog still
 * exists.
 */
#include "db/password_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

kxPasswordDlg::kxPasswordDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxString& oldPassword)
    : wxDialog(parent, id, caption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER)
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxFlexGridSizer* grid = new wxFlexGridSizer(3, 2, 0, 0);
    grid->AddGrowableCol(1);
    wxStaticText* oldLabel = new wxStaticText(this, wxID_STATIC, _("Old Password"));
    grid->Add(oldLabel, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_old = new wxTextCtrl(this, wxID_ANY, oldPassword, wxDefaultPosition, wxSize(200, -1),
                           wxTE_PASSWORD);
    grid->Add(m_old, 1, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("New Password")), 0,
              wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_new = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                           wxTE_PASSWORD);
    grid->Add(m_new, 1, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Verification")), 0,
              wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_verify = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_PASSWORD);
    grid->Add(m_verify, 1, wxEXPAND | wxALL, 5);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    // Starts disabled, since the new fields are empty; the update handler enables it later.
    ok->Disable();
    buttons->Add(ok, 0, wxALL, 5);
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    // Cancel, not OK, is the default button, so Enter does not normally accept the passwords.
    cancel->SetDefault();
    buttons->Add(cancel, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    // The hidden field still holds the given password, so CanAccept and GetOldPassword work as if
    // it were shown. Hiding comes before the size hints are computed, so the dialog takes no room
    // for that row.
    if (!oldPassword.empty()) {
        oldLabel->Hide();
        m_old->Hide();
    }

    SetSizer(top);
    top->SetSizeHints(this);
    Centre();

    Bind(wxEVT_UPDATE_UI, &kxPasswordDlg::OnUpdateOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxPasswordDlg::OnOk, this, wxID_OK);
}

wxString kxPasswordDlg::GetOldPassword() const
{
    return m_old->GetValue();
}

wxString kxPasswordDlg::GetNewPassword() const
{
    return m_new->GetValue();
}

bool kxPasswordDlg::CanAccept(const wxString& oldPassword, const wxString& newPassword,
                              const wxString& verification)
{
    // Two empty new passwords would compare equal, so emptiness is tested on its own.
    return !oldPassword.empty() && !newPassword.empty() && !verification.empty() &&
           newPassword == verification;
}

void kxPasswordDlg::OnUpdateOk(wxUpdateUIEvent& event)
{
    event.Enable(CanAccept(m_old->GetValue(), m_new->GetValue(), m_verify->GetValue()));
}

void kxPasswordDlg::OnOk(wxCommandEvent&)
{
    // The update pass may lag a keystroke behind; never accept a mismatch.
    if (CanAccept(m_old->GetValue(), m_new->GetValue(), m_verify->GetValue()))
        EndModal(wxID_OK);
}
