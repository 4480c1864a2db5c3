#include "core/app_config.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>

#include "core/options.h"
#include "core/settings_access.h"

wxString AppConfigPath()
{
    return wxFileName(ConfigPath(), "vantreldev.ini").GetFullPath();
}

wxFileConfig* GetAppConfig()
{
    const wxString folder = ConfigPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return new wxFileConfig(wxEmptyString, wxEmptyString, AppConfigPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
}

bool FlushAppConfig(wxConfigBase& config)
{
    auto* file = dynamic_cast<wxFileConfig*>(&config);
    if (!file)
        return config.Flush();
    // The toolkit's own flush reports any failure as "can't open user
    // configuration file", whatever went wrong; the text is written here
    // instead. Saving to a stream also marks the settings as written.
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    if (!file->Save(out, wxConvUTF8))
        return false;
    return options_io::WriteTextFileAtomically(AppConfigPath(), text);
}
