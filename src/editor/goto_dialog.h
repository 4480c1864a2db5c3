#pragma once
// Asks for a line number and moves an editor's caret there.
#include <wx/dialog.h>

class TextCtrl;
class wxTextCtrl;

class GoToDialog : public wxDialog {
public:
    GoToDialog(wxWindow* parent, TextCtrl* editor);

    wxTextCtrl* GetLineField() const { return m_field; }
    void OnOk(wxCommandEvent& event);

private:
    TextCtrl* m_editor;
    wxTextCtrl* m_field;

    wxDECLARE_EVENT_TABLE();
};
