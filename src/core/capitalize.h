#pragma once

#include <wx/string.h>

// "INVALID" -> "Invalid"; empty stays empty. Object panels show a status
// this way and the schema tree writes trigger kinds the same way.
wxString Capitalize(const wxString& text);
