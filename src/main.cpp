// The program's entry point; the command line has no options.
#include "app/application.h"
#include "worksheet/registration.h"
#include "worksheet/sql_grid_panel.h"

namespace {
// The session notebooks know worksheets only through their maker.
const bool g_worksheets = (RegisterWorksheet(), RegisterResultGrid(), true);
}  // namespace

wxIMPLEMENT_APP(testapp);
