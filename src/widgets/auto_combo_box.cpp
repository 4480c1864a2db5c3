/*
 * Completes on key release, when the control already holds the typed character and the selection's
 * start marks where the typed text ends.
 */
#include "widgets/auto_combo_box.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAutoComboBox, wxComboBox);

wxBEGIN_EVENT_TABLE(wxAutoComboBox, wxComboBox)
    EVT_KEY_UP(wxAutoComboBox::OnKeyUp)
wxEND_EVENT_TABLE()

int FindCompletion(const wxArrayString& items, const wxString& typed)
{
    const size_t n = typed.length();
    // An empty `typed` matches the first item.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Left(n).CmpNoCase(typed) == 0 && items[i].length() >= n)
            return int(i);
    return -1;
}

bool IsCompletionKey(int keyCode)
{
    // Backspace (8) and Delete (127) fall outside, so erasing does not complete the text again.
    return (keyCode >= 32 && keyCode <= 126) || (keyCode >= 128 && keyCode <= 254);
}

void wxAutoComboBox::OnKeyUp(wxKeyEvent& event)
{
    if (!IsCompletionKey(event.GetKeyCode())) {
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const wxString typed = GetValue().Left(size_t(from));
    const int index = FindCompletion(GetStrings(), typed);
    if (index < 0) {
        event.Skip();
        return;
    }
    SetSelection(index);
    // Typing "sc" with an item "SCOTT" gives from = 2; the text becomes "SCOTT" and "OTT" (2 to 5)
    // is selected.
    SetSelection(from, long(GetValue().length()));
}
