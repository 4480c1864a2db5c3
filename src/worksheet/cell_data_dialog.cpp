/*
 * Shows one text in a multi-line control above a wrap box and the OK and Cancel buttons. Ticking
 * or clearing the box replaces the text control, because its wrapping is fixed by the style it is
 * created with; m_textSizer exists to hold the replacement in the same place.
 */
#include "worksheet/cell_data_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

kxCellDataDialog::kxCellDataDialog(wxWindow* parent, const wxString& title, const wxString& text,
                                   bool editable)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(520, 360),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("dialog"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_textSizer = new wxBoxSizer(wxHORIZONTAL);
    m_text = MakeText(text, editable, true);
    m_textSizer->Add(m_text, 1, wxEXPAND);
    top->Add(m_textSizer, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_wrap = new wxCheckBox(this, ID_WRAP, wxGetTranslation("Wrap Lines"));
    // Must agree with the wrap argument given to MakeText above, since SetValue sends no event
    // that would bring the two into line.
    m_wrap->SetValue(true);
    buttons->Add(m_wrap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5);
    buttons->Add(new wxButton(this, wxID_OK, wxGetTranslation("&OK")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(top);
    Bind(wxEVT_CHECKBOX, &kxCellDataDialog::WrapChecked, this, ID_WRAP);
}

wxTextCtrl* kxCellDataDialog::MakeText(const wxString& text, bool editable, bool wrap)
{
    auto* ctrl = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_NOHIDESEL | (wrap ? wxTE_BESTWRAP : wxHSCROLL));
    // Set after creation rather than by a read-only style, so that it can be switched on the same
    // control later.
    ctrl->SetEditable(editable);
    return ctrl;
}

void kxCellDataDialog::SetWrap(bool wrap)
{
    // Text and editability must be read before the old control is destroyed. Unsaved typing is
    // carried over with them.
    const wxString text = m_text->GetValue();
    const bool editable = m_text->IsEditable();
    // The old control leaves the sizer before it is destroyed, so the new one takes its place as
    // the sizer's sole item.
    m_textSizer->Detach(m_text);
    m_text->Destroy();
    m_text = MakeText(text, editable, wrap);
    m_textSizer->Add(m_text, 1, wxEXPAND);
    m_textSizer->Layout();
    Layout();
}

void kxCellDataDialog::WrapChecked(wxCommandEvent& event)
{
    SetWrap(event.IsChecked());
}
