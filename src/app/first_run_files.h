#pragma once
#include <wx/string.h>

// Writes the default configuration into `configPath` when it holds no
// Config/Global.cfg yet (option files, an empty login.xml, the SQL
// highlighter file and the PL/SQL templates; existing copies of the defaults
// are overwritten, login.xml never), and at every start writes
// template/javas.txt when it alone is missing. Failures are logged; a
// failed Global.cfg leaves no file behind, so start-up reports the path.
void CreateFirstTimeConfigFiles(const wxString& configPath);
