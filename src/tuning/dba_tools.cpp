/*
 * Connects menu command ids to the DBA tools and starts the ones that live outside the program.
 * RegisterDbaTools must run before the commands can arrive; each handler then asks DbaHost() or
 * CurrentSession() afresh, so it follows the session of the moment and returns quietly when there
 * is none.
 */
#include "tuning/dba_tools.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "core/tool_tabs.h"
#include "db/connection.h"
#include "objects/frame_access.h"
#include "tuning/dba_host.h"
#include "tuning/external_launch.h"
#include "tuning/job_manager.h"
#include "tuning/storage_monitor.h"

namespace {

// The product web site, unless the option names another.
const char* const kDefaultWebSite = "https://vantrel.org";

void OpenStorageMonitor(wxWindow*)
{
    wxWindow* notebook = DbaHost().SessionNotebook();
    if (!notebook)
        return;
    COMMOM::kxObjectInfo info;
    DbaHost().AddSessionPage(new kxDbaStorage(notebook, wxID_ANY, info, wxGetTranslation("StorageManager")), info);
}

void LaunchSqlPlus(wxWindow*)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    kxDbaHost& host = DbaHost();
    const wxString binPath = host.Option("BinPath");
    // The connect id wins when the connection has one; otherwise the full connect string stands
    // in.
    const wxString connect = con->GetConnectId().empty() ? con->GetConnectString() : con->GetConnectId();
    SqlPlusLaunch launch =
        BuildSqlPlusLaunch(TerminalProgram(), host.Program(kxDbaProgram::SqlPlus), binPath, con->GetUser(), con->m_password, connect);
    // The client reaches the program's own sandbox instance the same way.
    launch.extraEnv["VZ_SANDBOX_ROOT"] = host.Option("ConfigPath");
    // The variable is set only for a directory that exists, so the client is not pointed at a
    // missing one.
    if (wxFileName::DirExists(binPath + "/sandbox"))
        launch.extraEnv["VZ_SANDBOX_DIR"] = binPath + "/sandbox";
    if (!StartOutsideProgram(launch.argv, launch.extraEnv))
        wxLogError(wxGetTranslation("Execution of '%s' failed."), CommandLineText(launch.argv));
}

void GotoWeb(int commandId)
{
    wxString base = DbaHost().Option("Prefs.WebSite");
    if (base.empty())
        base = kDefaultWebSite;
    const wxString address = WebPageAddress(commandId, base);
    // xdg-open also opens local files, so an address that fails this check ends here without a
    // message.
    if (!IsWebAddress(address))
        return;
    const std::vector<wxString> argv{"xdg-open", address};
    if (!StartOutsideProgram(argv))
        wxLogError(wxGetTranslation("Execution of '%s' failed."), CommandLineText(argv));
}

}  // namespace

void RegisterDbaTools()
{
    RegisterFrameCommand(6091, OpenStorageMonitor);
    RegisterToolTab(6097, [](wxWindow* notebook) -> kxPanelBase* { return new kxJobs(notebook, wxID_ANY); });
    RegisterFrameCommand(6098, LaunchSqlPlus);
    // Each lambda holds its own copy of the id, since the loop variable is gone when the command
    // fires.
    for (int id : {6102, 6103, 6104})
        RegisterFrameCommand(id, [id](wxWindow*) { GotoWeb(id); });
}
