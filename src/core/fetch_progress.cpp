/*
 * Shows a running row count and lets the user cancel the fetch. Each Update call handles waiting
 * events, which is when a press of Cancel reaches OnCancel; Update then returns the flag set
 * there, and stopping is up to the caller.
 */
#include "core/fetch_progress.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxIMPLEMENT_CLASS(kxProgressDialog, wxDialog);

kxProgressDialog::kxProgressDialog(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, wxGetTranslation("Fetch"), wxDefaultPosition, wxSize(250, 150),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "name")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    group->Add(5, 5, 1);
    m_status = new wxStaticText(group->GetStaticBox(), 5105, wxGetTranslation("1000 rows fetched"),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    group->Add(m_status, 0, wxALIGN_CENTER | wxALL, 5);
    group->Add(5, 5, 1);
    top->Add(group, 1, wxEXPAND | wxALL, 2);
    m_cancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel"));
    m_cancel->SetDefault();
    top->Add(m_cancel, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(top);
    Layout();
    Bind(wxEVT_BUTTON, &kxProgressDialog::OnCancel, this, wxID_CANCEL);
    // Update dispatches events in the middle of a fetch, so the other windows are disabled to keep
    // the user from starting something else there.
    m_disabler = std::make_unique<wxWindowDisabler>(this);
}

kxProgressDialog::~kxProgressDialog() = default;

bool kxProgressDialog::Show(bool show)
{
    // The other windows are enabled before this one hides, so that one of them can take the focus.
    // Showing the box again does not disable them anew.
    if (!show)
        m_disabler.reset();
    return wxDialog::Show(show);
}

bool kxProgressDialog::Update(int count)
{
    m_status->SetLabel(wxString::Format(wxGetTranslation("%d records fetched."), count));
    if (wxTheApp && wxTheApp->HasPendingEvents())
        wxTheApp->ProcessPendingEvents();
    wxYieldIfNeeded();
    return m_cancelled;
}

void kxProgressDialog::OnCancel(wxCommandEvent&)
{
    // Without Skip the dialog's own Cancel handling does not run, so the box stays open until its
    // owner closes it.
    m_cancelled = true;
}
