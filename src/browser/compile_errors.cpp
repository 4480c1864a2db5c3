#include "browser/compile_errors.h"

#include <wx/translation.h>

wxArrayString CompileErrorLines(int count, const wxString& line, const wxString& position,
                                const wxString& text, bool warning)
{
    // Where the message points, so the user finds the line in the source.
    const wxString where = wxString::Format("[%d]: %s(%s,%s): ", count,
                                            warning ? _("Warning") : _("Error"), line, position);
    wxArrayString lines;
    for (const wxString& piece : wxSplit(text, '\n', '\0'))
        if (!piece.empty())
            lines.Add(where + piece);
    return lines;
}
