#pragma once
#include <wx/string.h>

// Opens a new SQL worksheet in the current session's notebook holding
// `text`; false when there is no session notebook or no worksheet opened.
bool OpenInNewWorksheet(const wxString& text);
