#include "editor/goto_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/options.h"
#include "editor/layout_rules.h"
#include "editor/text_ctrl.h"

wxBEGIN_EVENT_TABLE(GoToDialog, wxDialog)
    EVT_BUTTON(wxID_OK, GoToDialog::OnOk)
wxEND_EVENT_TABLE()

GoToDialog::GoToDialog(wxWindow* parent, TextCtrl* editor)
    : wxDialog(parent, wxID_ANY, "Go to Line Number", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "gotodialogBox"),
      m_editor(editor)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1));
    row->Add(m_field, 1, wxALL | wxEXPAND, 5);
    auto* go = new wxButton(this, wxID_OK, "&Go", wxDefaultPosition, wxSize(40, -1));
    go->SetDefault();
    row->Add(go, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizerAndFit(row);
    // Wide enough for its title beside the window manager's buttons: the
    // row alone left "Go to L...umber".
    const int titled = GetTextExtent(GetTitle()).x + FromDIP(110);
    if (GetSize().x < titled)
        SetSize(titled, GetSize().y);

    // Without a Cancel button the toolkit lets Escape and the close box
    // press Go instead, which refuses a field that is not a number: the
    // modal dialog then held the user until the field was emptied. Both
    // cancel.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            Close();
            return;
        }
        event.Skip();
    });
}

void GoToDialog::OnOk(wxCommandEvent&)
{
    int target = 0;
    if (!editor::GoToTarget(m_field->GetValue(), m_editor->GetCurrentLine(),
                            m_editor->GetLastLine(), target))
        return;
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();

    m_editor->GotoLine(target);
    const long primary = Options::GetIntOption("GoTo.PrimarySelectMode");
    if (primary != 0 && !m_editor->SelectText(target, 0, static_cast<int>(primary)))
        m_editor->SelectText(target, 0,
                             static_cast<int>(Options::GetIntOption("GoTo.SecondarySelectMode")));
    if (Options::GetBoolOption("GoTo.AutoBookmark"))
        m_editor->ToggleBookMark(target);
}
