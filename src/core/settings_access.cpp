#include "core/settings_access.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "core/options.h"

wxString OptionOr(const wxString& key, const wxString& fallback)
{
    const wxString& value = Options::GetOption(key);
    return value.empty() ? fallback : value;
}

wxString BinPath()
{
    // Before start-up has set it (a frame made by a test), the executable's
    // own folder is the installation folder.
    return OptionOr("BinPath", wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
}

wxString ConfigPath()
{
    return OptionOr("ConfigPath", wxStandardPaths::Get().GetUserDataDir());
}
