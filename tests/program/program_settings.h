#pragma once
// The settings a program test's main frame runs on: a temporary configuration
// and working folder, the build's bin folder, and a network name (VZTEST)
// for the test server.
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdlib>

#include "core/options.h"
#include "sandbox/test_access.h"
#include "support/temp_dir.h"

inline void UseProgramTestSettings(const vz::test::TempDir& dir)
{
    Options::Initialize();
    Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
    Options::AddOption("Prefs.WorkingDirectory", wxString::FromUTF8(dir.path()));
    Options::AddOption("BinPath", wxString(std::getenv("VZ_BINARY_DIR")) + "/bin");
    vz::test::WriteFile(dir.file("tnsnames.ora"),
                        "VZTEST = (DESCRIPTION = (ADDRESS = (PROTOCOL = IPC)(KEY = " +
                            sandbox::test::SocketFolder() + "))(CONNECT_DATA = (SERVICE_NAME = ORCL)))\n");
    wxSetEnv("TNS_ADMIN", wxString::FromUTF8(dir.path()));
}
