// The program's entry point; the command line has no options.
#include "app/application.h"
#include "objects/table_panel.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"

namespace {
// The session notebooks know worksheets only through their maker.
const bool g_worksheets = (RegisterWorksheet(), RegisterResultGrid(), true);
// The object editors, likewise.
const bool g_editors = (RegisterTableEditor(), true);
}  // namespace

wxIMPLEMENT_APP(testapp);
