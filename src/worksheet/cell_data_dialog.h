#pragma once
// The cell text viewer: the whole text of one value in a resizable dialog,
// optionally editable, with lines wrapped or not. One dialog may be reused:
// take its text control afresh each time (switching wrapping replaces it).
#include <wx/dialog.h>

class wxBoxSizer;
class wxCheckBox;
class wxTextCtrl;

class kxCellDataDialog : public wxDialog {
public:
    enum { ID_WRAP = 6000 };

    kxCellDataDialog(wxWindow* parent, const wxString& title, const wxString& text, bool editable);

    wxTextCtrl* GetTextCtrl() const { return m_text; }
    wxCheckBox* GetWrapBox() const { return m_wrap; }
    // Remakes the text control with or without wrapping, keeping text and
    // editability.
    void SetWrap(bool wrap);

    wxTextCtrl* m_text = nullptr;

private:
    void WrapChecked(wxCommandEvent& event);
    wxTextCtrl* MakeText(const wxString& text, bool editable, bool wrap);

    wxBoxSizer* m_textSizer = nullptr;
    wxCheckBox* m_wrap = nullptr;
};
