/*
 * Builds a modal dialog around a check list that starts empty: the caller fills and marks it
 * through GetList before ShowModal and reads the marks after wxID_OK. The buttons only change
 * marks or end the dialog, so the saving is left to the caller.
 */
#include "app/exit_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

kxExitDlg::kxExitDlg(wxWindow* parent, int id, const wxString& title)
{
    // Set before Create, since the base is default-constructed and has no window yet. Command
    // events then stop at the dialog instead of going on to the parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, id, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(
                  this, 5105,
                  wxGetTranslation("The files or objects listed below have been changed but not saved.")),
              0, wxALL, 5);
    left->Add(new wxStaticText(this, 5105,
                               wxGetTranslation("Items marked with a checkmark will be saved.")),
              0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 170), 0, nullptr,
                                wxLB_SINGLE | wxBORDER_NONE);
    left->Add(m_list, 1, wxEXPAND | wxALL, 5);
    columns->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, wxGetTranslation("&OK"));
    ok->SetDefault();
    right->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    right->Add(new wxButton(this, 6000, wxGetTranslation("Select All")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    right->Add(new wxButton(this, 6001, wxGetTranslation("Clear All")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    right->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    columns->Add(right, 0, wxEXPAND);

    // Fitting also makes the fitted size the minimum. Centring comes after it because it needs the
    // final size.
    SetSizerAndFit(columns);
    CentreOnParent();

    // Cancel needs no binding: wxDialog itself ends with wxID_CANCEL for that id.
    Bind(wxEVT_BUTTON, &kxExitDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxExitDlg::OnSelectAllClick, this, 6000);
    Bind(wxEVT_BUTTON, &kxExitDlg::OnClearAllClick, this, 6001);
}

void kxExitDlg::CheckAll(bool check)
{
    // Check sends no event when called from code. An empty list is simply left as it is.
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, check);
}

void kxExitDlg::OnOKClick(wxCommandEvent&)
{
    // The marks stay readable through GetList until the dialog is destroyed.
    EndModal(wxID_OK);
}

void kxExitDlg::OnSelectAllClick(wxCommandEvent&)
{
    CheckAll(true);
}

void kxExitDlg::OnClearAllClick(wxCommandEvent&)
{
    CheckAll(false);
}
