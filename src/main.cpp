// The program's entry point; the command line has no options.
#include "app/application.h"
#include "plsql/run_window.h"
#include "plsql/search_object.h"
#include "objects/table_panel.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"

namespace {
// The session notebooks know worksheets only through their maker.
const bool g_worksheets = (RegisterWorksheet(), RegisterResultGrid(), true);
// Nor do they know the search tabs otherwise.
const bool g_searchTabs = (RegisterSearchTabs(), true);
const bool g_runWindow = (RegisterRunWindow(), true);
// The object editors, likewise.
const bool g_editors = (RegisterTableEditor(), true);
}  // namespace

wxIMPLEMENT_APP(testapp);
