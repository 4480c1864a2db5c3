/*
 * Opens the program's ini file as a local wxFileConfig, creating its folder first.
 */
#include "app/app_config.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include "app/settings_access.h"

wxFileConfig* GetAppConfig()
{
    const wxString folder = ConfigPath();
    // An empty path skips this step; wxPATH_MKDIR_FULL also makes missing parent folders.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString file = wxFileName(folder, "vantreldev.ini").GetFullPath();
    return new wxFileConfig(wxEmptyString, wxEmptyString, file, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
}
