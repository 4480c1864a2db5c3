#pragma once
// One keyboard shortcut: modifier flags (the toolkit's wxACCEL_* bits) and a
// key code (a character or a WXK_* code), with its text in the key-binding
// file and in menu labels.
#include <wx/string.h>

class wxKeyEvent;

class kxShortcut {
public:
    kxShortcut() = default;
    kxShortcut(int flags, int keyCode);

    // The file form: modifier prefixes "xctrl+" (bit 2), "Alt+" (bit 1),
    // "Shift+" (bit 4), "Ctrl+" (bit 8) in that order, then the key's name.
    // Here the Ctrl key is bit 2; "Ctrl+" in a file also reads as the Ctrl key.
    wxString ToText() const;
    // False (and an invalid shortcut) for text it cannot read.
    static bool FromText(const wxString& text, kxShortcut& out);

    // The form a menu label carries after its tab, as in "Ctrl+Shift+F3".
    wxString ToMenuText() const;
    // Reads the text after a menu label's tab.
    static bool FromMenuText(const wxString& text, kxShortcut& out);

    // The shortcut that a key press makes; invalid for a lone modifier key.
    static kxShortcut FromKeyEvent(const wxKeyEvent& event);

    // The key's name alone, as the file writes it.
    static wxString KeyName(int keyCode);

    bool IsOk() const { return m_keyCode != 0; }
    int GetFlags() const { return m_flags; }
    int GetKeyCode() const { return m_keyCode; }
    bool operator==(const kxShortcut& other) const
    {
        return m_flags == other.m_flags && m_keyCode == other.m_keyCode;
    }
    bool operator!=(const kxShortcut& other) const { return !(*this == other); }

private:
    int m_flags = 0;
    int m_keyCode = 0;
};
