#pragma once
// The dialog of the KeyBindings command: the key configuration panel, whose
// Apply button ends it with wxID_OK.
#include <wx/dialog.h>

class kxKeyConfigPanel;
class kxKeyProfileArray;

class KeyBinderDialog : public wxDialog {
public:
    KeyBinderDialog(kxKeyProfileArray& profiles, wxWindow* parent, const wxString& title,
                    int style);

    kxKeyConfigPanel* GetPanel() const { return m_panel; }

private:
    void OnApply(wxCommandEvent& event);

    kxKeyConfigPanel* m_panel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
