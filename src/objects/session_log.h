#pragma once
// One line in the Output pane's log of the current session ("General" when
// there is none), with the time of day in front, as the editors and their
// dialogs report what they ran and what failed.
#include <wx/string.h>

void LogSessionError(const wxString& text);
void LogSessionInfo(const wxString& text);
