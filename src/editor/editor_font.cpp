/*
 * Turns stored font settings into a point size and a face, passing face names through one
 * substitution table. ParseFontPreference and LinuxStyleSpec both use LinuxFontFace, so a new
 * mapping there reaches both.
 */
#include "editor/editor_font.h"

#include <wx/tokenzr.h>

#include "core/preferences.h"

namespace editor {

wxString EditorFontPreference()
{
    return OptManager ? OptManager->GetValueString(kxOptions::EDITOR_FONT) : wxString();
}

void ParseFontPreference(const wxString& text, int& size, wxString& face)
{
    // Empty fields are kept so that positions hold: "12;;Menlo" gives size 12 and "DejaVu Sans
    // Mono".
    wxArrayString fields = wxStringTokenize(text, ";", wxTOKEN_RET_EMPTY_ALL);
    long points = 0;
    if (fields.size() < 1 || !fields[0].Strip(wxString::both).ToLong(&points) || points <= 4)
        points = 10;
    size = static_cast<int>(points);
    face = fields.size() >= 3 ? LinuxFontFace(fields[2].Strip(wxString::leading)) : wxString();
}

wxString LinuxFontFace(const wxString& face)
{
    static const char* const mono[] = {"Menlo", "Monaco", "Courier", "Courier New", "Lucida Console"};
    static const char* const sans[] = {"Arial", "Helvetica", "Lucida Grande", "Geneva"};
    // Whole names are compared, ignoring case: "courier new" is replaced, while "Courier 10 Pitch"
    // is kept.
    for (const char* m : mono)
        if (face.CmpNoCase(m) == 0)
            return "DejaVu Sans Mono";
    for (const char* s : sans)
        if (face.CmpNoCase(s) == 0)
            return "DejaVu Sans";
    return face;
}

wxString LinuxStyleSpec(const wxString& spec)
{
    // Keeping empty parts lets the loop rebuild the same commas: "bold,,font:Geneva" becomes
    // "bold,,font:DejaVu Sans".
    wxArrayString parts = wxStringTokenize(spec, ",", wxTOKEN_RET_EMPTY_ALL);
    wxString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        wxString part = parts[i];
        if (part.StartsWith("font:"))
            part = "font:" + LinuxFontFace(part.Mid(5));
        if (i)
            out += ',';
        out += part;
    }
    return out;
}

}  // namespace editor
