#pragma once
// One line in the Output pane's log of the current session ("General" when
// there is none), with the time of day in front, as the editors and their
// dialogs report what they ran and what failed. Passwords in it are masked.
#include <wx/string.h>

#include <functional>

void LogSessionError(const wxString& text);
void LogSessionInfo(const wxString& text);

// Runs an editor's load so that nothing it throws leaves the panel: a
// dictionary entry that is missing goes to the "General" log as an internal
// error naming `what`, a database error to the session's log.
void LoadAtPanelBoundary(const wxString& what, const std::function<void()>& load);
