#pragma once
// The form of one net service entry: a name, and per description its
// addresses and service information. Nothing opens it yet and it has no
// actions: it produces no text.
#include <wx/dialog.h>
#include <wx/panel.h>

class wxChoice;
class wxNotebook;
class wxTextCtrl;

// One address: protocol, host and port.
class AddressPanel : public wxPanel {
public:
    explicit AddressPanel(wxWindow* parent);
    wxChoice* GetProtocol() const { return m_protocol; }

private:
    wxChoice* m_protocol = nullptr;
};

// One description: its addresses and its service information.
class DescriptionPanel : public wxPanel {
public:
    explicit DescriptionPanel(wxWindow* parent);
    wxChoice* GetConnectionType() const { return m_connectionType; }
    wxNotebook* GetAddresses() const { return m_addresses; }

private:
    wxNotebook* m_addresses = nullptr;
    wxChoice* m_connectionType = nullptr;
};

class TnsEditDlg : public wxDialog {
public:
    TnsEditDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Edit Service"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(391, 427),
               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxNotebook* GetDescriptions() const { return m_descriptions; }

private:
    wxNotebook* m_descriptions = nullptr;
};
