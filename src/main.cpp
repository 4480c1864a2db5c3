// The program's entry point; the command line has no options for the user.
#include "app/application.h"
#include "app/fatal_box.h"
#include "plsql/profiler_browser.h"
#include "plsql/debug_commands.h"
#include "plsql/run_window.h"
#include "plsql/search_object.h"
#include "tuning/dba_tools.h"
#include "plsql/workbench_registration.h"
#include "objects/table_panel.h"
#include "tuning/tuning_tools.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"

namespace {
// The session notebooks know worksheets only through their maker.
const bool g_worksheets = (RegisterWorksheet(), RegisterResultGrid(), true);
// Nor do they know the search tabs otherwise.
const bool g_searchTabs = (RegisterSearchTabs(), true);
// The DBA tools and the frame's launchers.
const bool g_dbaTools = (RegisterDbaTools(), true);
const bool g_profiler = (RegisterProfilerTab(), true);
const bool g_runWindow = (RegisterRunWindow(), true);
// The object editors, likewise.
const bool g_editors = (RegisterTableEditor(), true);
// The PL/SQL debugger's commands and seams.
const bool g_debugger = (RegisterDebuggerCommands(), true);
const bool g_tuning = (RegisterTuningTools(), true);
const bool g_plsql = (RegisterPlsqlWorkbench(), true);
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(testapp);

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    // A dying instance of the program started this one to show its box.
    if (fatal_box::IsBoxCommand(argc, argv))
        return fatal_box::Run(argc, argv);
    return wxEntry(argc, argv);
}
