#pragma once
// An editable combo box that completes what the user types from its own
// items: after each printable key the first item beginning with the typed
// text (ignoring case) becomes the text, and the part not typed is selected
// so the next key replaces it.
#include <wx/arrstr.h>
#include <wx/combobox.h>

// The index of the first of `items` whose beginning equals `typed`,
// ignoring case; -1 when none does.
int FindCompletion(const wxArrayString& items, const wxString& typed);

// Whether a key code leads to completion: printable ASCII and the upper
// half of Latin-1.
bool IsCompletionKey(int keyCode);

class wxAutoComboBox : public wxComboBox {
public:
    wxAutoComboBox() = default;
    wxAutoComboBox(wxWindow* parent, int id, const wxString& value = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   const wxArrayString& choices = wxArrayString(), long style = 0,
                   const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxComboBoxNameStr)
        : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
    {
    }

    void OnKeyUp(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(wxAutoComboBox);
    wxDECLARE_EVENT_TABLE();
};
