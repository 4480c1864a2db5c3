/*
 * Lowercases all the text, then uppercases the first character, which must exist.
 */
#include "core/capitalize.h"

wxString Capitalize(const wxString& text)
{
    if (text.empty())
        return text;
    wxString out = text.Lower();
    out[0] = wxToupper(out[0]);
    return out;
}
