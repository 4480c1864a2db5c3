#pragma once
#include <wx/string.h>

class wxConfigBase;
class wxFileConfig;

// The settings file vantreldev.ini in the configuration folder.
wxString AppConfigPath();

// A new settings object on vantreldev.ini in the configuration folder; the
// caller owns it.
wxFileConfig* GetAppConfig();

// Writes the settings to vantreldev.ini, replacing the file in one step.
// When that fails the error names the file and the cause (a read-only
// folder, a full disk ...), and the settings object gives up on writing, so
// no second, vaguer message follows when it is destroyed.
bool FlushAppConfig(wxConfigBase& config);
