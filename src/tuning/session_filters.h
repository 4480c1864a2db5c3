#pragma once
// The session browser's named filters: SQL conditions on V$SESSION (alias
// s) kept in SESSION_FILTER.INI in the configuration folder, in list order.
#include <wx/string.h>

#include <memory>
#include <vector>

class wxFileConfig;

extern const char* const SESSION_INI_FILE;

struct SessionFilter {
    wxString name;
    wxString expression;
};

// The file in the configuration folder (option "ConfigPath").
wxString SessionFilterFile();
// A settings file of the session browser (this one, WIDGET_GUI.INI) opened
// as a local file; written back when the result is destroyed.
std::unique_ptr<wxFileConfig> OpenBrowserSettings(const wxString& file);

// The filters of the file, in order; none when it is missing.
std::vector<SessionFilter> ReadSessionFilters(const wxString& file);
// Replaces the filters of the file by `filters`; the trace settings stay.
void WriteSessionFilters(const wxString& file, const std::vector<SessionFilter>& filters);
// The eight filters a new file starts with.
const std::vector<SessionFilter>& DefaultSessionFilters();
// Writes the defaults into a file that never had filters. A file that has a
// list, even an emptied one, keeps it: the user's filters are never
// overwritten. True when it wrote.
bool SeedSessionFilters(const wxString& file);
