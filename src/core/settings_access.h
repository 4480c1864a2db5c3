#pragma once
#include <wx/string.h>

// The few settings the frame reads from the option store, in one place.

// The installation folder (option "BinPath"): oerr.txt and the help archive.
wxString BinPath();
// The per-user configuration folder (option "ConfigPath").
wxString ConfigPath();
// The option's text, or the fallback when the option is empty or missing.
wxString OptionOr(const wxString& key, const wxString& fallback);
