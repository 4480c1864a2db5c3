// The program's entry point; the command line has no options.
#include "app/application.h"

wxIMPLEMENT_APP(testapp);
