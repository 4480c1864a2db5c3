/*
 * Converts a shortcut between a key press, its text in the binding file and its text in a menu
 * label. The file form uses the tables below in both directions, so whatever KeyName writes,
 * CodeOfName has to read back. Letters are brought to upper case on the way in, which lets a
 * pressed key compare equal to one read from text. The menu form is left to wxAcceleratorEntry. A
 * key code of 0 marks failure throughout.
 */
#include "keybinder/shortcut.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/event.h>

#include <memory>

namespace {

struct NamedKey {
    int code;
    const char* name;
};

// Named keys; the keypad's carry the suffix " (numpad)" on top of these.
const NamedKey kNamedKeys[] = {
    {WXK_BACK, "BACK"},         {WXK_TAB, "TAB"},
    {WXK_RETURN, "RETURN"},     {WXK_ESCAPE, "ESCAPE"},
    {WXK_SPACE, "SPACE"},       {WXK_DELETE, "DELETE"},
    {WXK_START, "START"},       {WXK_CANCEL, "CANCEL"},
    {WXK_CLEAR, "CLEAR"},       {WXK_MENU, "MENU"},
    {WXK_PAUSE, "PAUSE"},       {WXK_CAPITAL, "CAPITAL"},
    {WXK_END, "END"},           {WXK_HOME, "HOME"},
    {WXK_LEFT, "LEFT"},         {WXK_UP, "UP"},
    {WXK_RIGHT, "RIGHT"},       {WXK_DOWN, "DOWN"},
    {WXK_SELECT, "SELECT"},     {WXK_PRINT, "PRINT"},
    {WXK_EXECUTE, "EXECUTE"},   {WXK_SNAPSHOT, "SNAPSHOT"},
    {WXK_INSERT, "INSERT"},     {WXK_HELP, "HELP"},
    {WXK_MULTIPLY, "MULTIPLY"}, {WXK_ADD, "ADD"},
    {WXK_SEPARATOR, "SEPARATOR"}, {WXK_SUBTRACT, "SUBTRACT"},
    {WXK_DECIMAL, "DECIMAL"},   {WXK_DIVIDE, "DIVIDE"},
    {WXK_NUMLOCK, "NUM_LOCK"},  {WXK_SCROLL, "SCROLL_LOCK"},
    {WXK_PAGEUP, "PAGEUP"},     {WXK_PAGEDOWN, "PAGEDOWN"},
};

// The digits are missing because their codes are consecutive and both directions compute them.
const NamedKey kNumpadKeys[] = {
    {WXK_NUMPAD_SPACE, "SPACE"},       {WXK_NUMPAD_TAB, "TAB"},
    {WXK_NUMPAD_ENTER, "ENTER"},       {WXK_NUMPAD_F1, "F1"},
    {WXK_NUMPAD_F2, "F2"},             {WXK_NUMPAD_F3, "F3"},
    {WXK_NUMPAD_F4, "F4"},             {WXK_NUMPAD_HOME, "HOME"},
    {WXK_NUMPAD_LEFT, "LEFT"},         {WXK_NUMPAD_UP, "UP"},
    {WXK_NUMPAD_RIGHT, "RIGHT"},       {WXK_NUMPAD_DOWN, "DOWN"},
    {WXK_NUMPAD_PAGEUP, "PAGEUP"},     {WXK_NUMPAD_PAGEDOWN, "PAGEDOWN"},
    {WXK_NUMPAD_END, "END"},           {WXK_NUMPAD_BEGIN, "BEGIN"},
    {WXK_NUMPAD_INSERT, "INSERT"},     {WXK_NUMPAD_DELETE, "DELETE"},
    {WXK_NUMPAD_EQUAL, "EQUAL"},       {WXK_NUMPAD_MULTIPLY, "MULTIPLY"},
    {WXK_NUMPAD_ADD, "ADD"},           {WXK_NUMPAD_SEPARATOR, "SEPARATOR"},
    {WXK_NUMPAD_SUBTRACT, "SUBTRACT"}, {WXK_NUMPAD_DECIMAL, "DECIMAL"},
    {WXK_NUMPAD_DIVIDE, "DIVIDE"},
};

const char* const kNumpadSuffix = " (numpad)";

struct Modifier {
    const char* prefix;
    int flag;
    bool rawCtrl;  // the Ctrl key apart from the command key
};

// The order the file writes them in.
const Modifier kModifiers[] = {
    {"xctrl+", wxACCEL_CTRL, false},
    {"Alt+", wxACCEL_ALT, false},
    {"Shift+", wxACCEL_SHIFT, false},
    {"Ctrl+", wxACCEL_RAW_CTRL, true},
};

// Gives 0 for an unknown name, the code kxShortcut treats as invalid.
int CodeOfName(const wxString& name)
{
    // Tested first because both tables share names: "HOME" and "HOME (numpad)" are different keys.
    if (name.EndsWith(kNumpadSuffix)) {
        const wxString base = name.Left(name.length() - wxStrlen(kNumpadSuffix));
        // "7 (numpad)" becomes WXK_NUMPAD0 + 7.
        if (base.length() == 1 && base[0] >= '0' && base[0] <= '9')
            return WXK_NUMPAD0 + (base[0] - '0');
        for (const NamedKey& k : kNumpadKeys)
            if (base == k.name)
                return k.code;
        return 0;
    }
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name)
            return k.code;
    // "F5" gives WXK_F1 + 4. A lone "F" is the letter and falls to the single-character case,
    // while "F0" and "F25" match nothing and end as 0.
    if (name.length() > 1 && name[0] == 'F') {
        long n = 0;
        if (name.Mid(1).ToLong(&n) && n >= 1 && n <= 24)
            return WXK_F1 + static_cast<int>(n) - 1;
    }
    if (name.length() == 1) {
        const wxUniChar c = name[0];
        // '|' separates the shortcuts in the file and can never be one.
        if (c.GetValue() > ' ' && c != '|')
            return static_cast<int>(wxToupper(c.GetValue()));
    }
    return 0;
}

}  // namespace

kxShortcut::kxShortcut(int flags, int keyCode) : m_flags(flags), m_keyCode(keyCode) {}

wxString kxShortcut::KeyName(int keyCode)
{
    // Must precede the character range below, which would otherwise claim DELETE, whose code lies
    // within it.
    for (const NamedKey& k : kNamedKeys)
        if (keyCode == k.code)
            return k.name;
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return wxString::Format("%d%s", keyCode - WXK_NUMPAD0, kNumpadSuffix);
    for (const NamedKey& k : kNumpadKeys)
        if (keyCode == k.code)
            return wxString(k.name) + kNumpadSuffix;
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
        return wxString::Format("F%d", keyCode - WXK_F1 + 1);
    if (keyCode > ' ' && keyCode < WXK_START && keyCode != '|')
        return wxString(wxUniChar(static_cast<wxUniChar::value_type>(wxToupper(keyCode))));
    // An empty name means the key cannot be written to the file; FromKeyEvent uses this to reject
    // such keys.
    return wxString();
}

wxString kxShortcut::ToText() const
{
    wxString text;
    for (const Modifier& m : kModifiers) {
        // Where the raw Ctrl bit is the Ctrl bit, the Ctrl key is written once.
        if (m.rawCtrl && wxACCEL_RAW_CTRL == wxACCEL_CTRL)
            continue;
        // Ctrl and Shift with S come out as "xctrl+Shift+S".
        if (m_flags & m.flag)
            text += m.prefix;
    }
    return text + KeyName(m_keyCode);
}

bool kxShortcut::FromText(const wxString& text, kxShortcut& out)
{
    // Reset before parsing, so a caller that ignores the result never keeps an old shortcut.
    out = kxShortcut();
    wxString rest = text;
    int flags = 0;
    for (const Modifier& m : kModifiers) {
        // Each prefix is tried once, in table order and with exact case. "Alt+Shift+A" is read,
        // but in "Shift+Alt+A" the Alt test has passed by the time Shift is removed, so "Alt+A" is
        // left as the key name and fails. The length test leaves at least one character for the
        // key, so "Shift++" is Shift with the plus key.
        if (rest.StartsWith(m.prefix) && rest.length() > wxStrlen(m.prefix)) {
            // The raw Ctrl bit is the Ctrl bit except on a Mac, so there both
            // prefixes read as the Ctrl key.
            flags |= m.flag;
            rest = rest.Mid(wxStrlen(m.prefix));
        }
    }
    const int code = CodeOfName(rest);
    if (!code)
        return false;
    out = kxShortcut(flags, code);
    return true;
}

wxString kxShortcut::ToMenuText() const
{
    if (!IsOk())
        return wxString();
    // The raw string is the untranslated form, so the text does not vary with the user's language.
    return wxAcceleratorEntry(m_flags, m_keyCode).ToRawString();
}

bool kxShortcut::FromMenuText(const wxString& text, kxShortcut& out)
{
    out = kxShortcut();
    // Create parses a whole menu label and looks for the accelerator after a tab, hence the tab in
    // front. It returns a new object, or null for text it cannot parse, and the caller owns it.
    std::unique_ptr<wxAcceleratorEntry> entry(wxAcceleratorEntry::Create("\t" + text));
    if (!entry || !entry->IsOk())
        return false;
    out = kxShortcut(entry->GetFlags(), entry->GetKeyCode());
    return true;
}

kxShortcut kxShortcut::FromKeyEvent(const wxKeyEvent& event)
{
    int code = event.GetKeyCode();
    switch (code) {
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_NONE:
        return kxShortcut();
    default:
        break;
    }
    // Only keys with a name are accepted, so every shortcut made here can be saved and read again.
    if (KeyName(code).empty())
        return kxShortcut();
    int flags = 0;
    // On a Mac, ControlDown reports the Command key, which is also what wxACCEL_CTRL means there.
    if (event.ControlDown())
        flags |= wxACCEL_CTRL;
    if (event.AltDown())
        flags |= wxACCEL_ALT;
    if (event.ShiftDown())
        flags |= wxACCEL_SHIFT;
    // Comparison is by exact code, so 's' must become 'S' to match a binding read from the file.
    // Codes from WXK_START up are special keys, not characters, and keep their value.
    if (code < WXK_START)
        code = static_cast<int>(wxToupper(code));
    return kxShortcut(flags, code);
}
