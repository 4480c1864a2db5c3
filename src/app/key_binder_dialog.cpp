/*
 * Puts the key configuration panel into a resizable dialog and gives it the profiles and the
 * parent's menu commands. Nothing is written back here: the caller takes the edited profiles from
 * GetPanel after wxID_OK, while the dialog still exists.
 */
#include "app/key_binder_dialog.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include "keybinder/key_config_panel.h"

wxBEGIN_EVENT_TABLE(KeyBinderDialog, wxDialog)
    EVT_BUTTON(wxID_APPLY, KeyBinderDialog::OnApply)
wxEND_EVENT_TABLE()

KeyBinderDialog::KeyBinderDialog(kxKeyProfileArray& profiles, wxWindow* parent,
                                 const wxString& title, int style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new kxKeyConfigPanel(this, style, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTAB_TRAVERSAL);
    m_panel->AddProfiles(profiles);
    auto* frame = wxDynamicCast(parent, wxFrame);
    m_panel->ImportMenuBarCmd(frame ? frame->GetMenuBar() : nullptr, _("Menu bar"));
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    // The dialog opens larger than its minimum: 400 by 300 becomes 520 by 330, and the user can
    // still shrink it.
    const wxSize min = GetMinSize().IsFullySpecified() ? GetMinSize() : GetSize();
    SetSize(wxSize(static_cast<int>(min.x * 1.3), static_cast<int>(min.y * 1.1)));
    CentreOnScreen();
}

void KeyBinderDialog::OnApply(wxCommandEvent&)
{
    // wxDialog's own handling of wxID_APPLY would leave the dialog open.
    EndModal(wxID_OK);
}
