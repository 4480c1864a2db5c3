#pragma once
// The colon-named bind variables of a statement a user typed, and the map of
// the values entered for them.
#include <wx/hashmap.h>
#include <wx/string.h>

#include <stdexcept>
#include <vector>

// Upper-case bind-variable name (no colon) to the text entered for it.
WX_DECLARE_STRING_HASH_MAP(wxString, MapParameters);

// A colon that starts a name but is followed by no name character.
class BindNameError : public std::runtime_error {
public:
    BindNameError() : std::runtime_error("Missing field name") {}
};

// The bind-variable names of a SELECT, INSERT, UPDATE or DELETE, upper-cased,
// each once, in order of first appearance; empty for any other statement.
// Colons in literals and comments, "::", ":=" and placeholders marked as out
// values are not names. Throws BindNameError.
std::vector<wxString> ScanBindNames(const wxString& text);
