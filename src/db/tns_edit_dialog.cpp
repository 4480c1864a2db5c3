/*
 * Builds a form from three nested levels of windows: the dialog holds a notebook of descriptions,
 * a description page holds a notebook of addresses and a service box, and an address page holds
 * three labelled fields. Two helpers lay out the button rows and the pairs of label and field.
 * Only the notebooks and choices are kept in members; the text fields, the check box and the
 * buttons can be reached only through the window tree.
 */
#include "db/tns_edit_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <initializer_list>

namespace {

// A row of buttons with the given labels, right-aligned.
wxSizer* ButtonRow(wxWindow* parent, std::initializer_list<const char*> labels)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    // Labels arrive as plain literals and are translated here, when the button is made. The
    // buttons get automatic ids and no pointer is handed back, so handling one of them means
    // changing this helper.
    for (const char* label : labels)
        row->Add(new wxButton(parent, wxID_ANY, wxGetTranslation(label)), 0, wxLEFT, 5);
    return row;
}

void AddLabelled(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* field)
{
    // One call fills two cells, label then field, so the grid must have two columns. The caller
    // creates the field, with the same parent as the label.
    grid->Add(new wxStaticText(parent, wxID_ANY, wxGetTranslation(label)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(field, 1, wxEXPAND);
}

}  // namespace

AddressPanel::AddressPanel(wxWindow* parent) : wxPanel(parent)
{
    // Three rows of two columns make six cells, used up by exactly three AddLabelled calls: a
    // fourth field needs a larger row count.
    auto* grid = new wxFlexGridSizer(3, 2, 4, 6);
    grid->AddGrowableCol(1);
    const wxString protocols[] = {_("TCP/IP"), _("TCP/IP with SSL"), _("SDP"), _("Named Pipes"),
                                  _("IPC")};
    // The count of 5 must match the array above.
    m_protocol = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 5, protocols);
    m_protocol->SetSelection(0);
    AddLabelled(this, grid, "Protocol:", m_protocol);
    AddLabelled(this, grid, "Host Name:",
                new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1)));
    AddLabelled(this, grid, "Port Number:", new wxTextCtrl(this, wxID_ANY));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

DescriptionPanel::DescriptionPanel(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* addresses = new wxStaticBoxSizer(wxVERTICAL, this, _("Address Configuration"));
    m_addresses = new wxNotebook(addresses->GetStaticBox(), wxID_ANY);
    m_addresses->AddPage(new AddressPanel(m_addresses), _("Address 1"), true);
    addresses->Add(m_addresses, 1, wxEXPAND | wxALL, 5);
    addresses->Add(ButtonRow(addresses->GetStaticBox(), {"Advanced..", "&Add", "Delete"}), 0,
                   wxEXPAND | wxALL, 5);
    top->Add(addresses, 1, wxEXPAND | wxALL, 5);

    auto* service = new wxStaticBoxSizer(wxVERTICAL, this, _("Service Information"));
    // Controls inside the static box are children of the box, not of the panel.
    wxWindow* box = service->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 2, 4, 6);
    grid->AddGrowableCol(1);
    AddLabelled(box, grid, "SID:", new wxTextCtrl(box, wxID_ANY));
    const wxString kinds[] = {_("Default Database"), _("Dedicated Server"), _("Shared Server"),
                              wxString()};
    m_connectionType = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, kinds);
    // Index 3 is the blank entry, so no connection type is suggested at first.
    m_connectionType->SetSelection(3);
    AddLabelled(box, grid, "Connection Type:", m_connectionType);
    service->Add(grid, 0, wxEXPAND | wxALL, 5);
    service->Add(new wxCheckBox(box, wxID_ANY, _("Use Oracle 8 and previous identification (SID)")),
                 0, wxALL, 5);
    service->Add(ButtonRow(box, {"Advanced .."}), 0, wxEXPAND | wxALL, 5);
    top->Add(service, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

TnsEditDlg::TnsEditDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(new wxStaticText(this, wxID_ANY, _("Net Service Name:")), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    name->Add(new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1)));
    top->Add(name, 0, wxALL, 5);
    m_descriptions = new wxNotebook(this, wxID_ANY);
    m_descriptions->AddPage(new DescriptionPanel(m_descriptions), _("Description 1"), true);
    top->Add(m_descriptions, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_ANY, _("Add")));
    buttons->Add(new wxButton(this, wxID_ANY, _("Delete")), 0, wxLEFT, 5);
    buttons->AddStretchSpacer();
    // The standard ids let wxDialog close itself with that result, without a handler bound here.
    buttons->Add(new wxButton(this, wxID_OK, _("&Ok")), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Layout();
}
