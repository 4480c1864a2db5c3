#pragma once
// What start-up does when the settings it finds cannot be used.
#include <wx/string.h>

namespace settings_recovery {

// Creates `folder` with its missing parents. False when it cannot, with the
// system's reason in `reason` ("Permission denied", "Not a directory" ...).
bool MakeFolder(const wxString& folder, wxString& reason);

// A new private (0700) folder under the system's temporary folder, for the
// settings of one run when the user's own folder cannot be made; empty when
// even that fails.
wxString MakeTemporarySettingsFolder();

// A global option file that exists but gives no settings (empty, blanks
// only, unreadable or not text) is set aside, so that start-up rebuilds the
// defaults as for a first run instead of loading nothing at every start.
// An empty file is removed; any other is kept beside it as "<name>.broken".
// Returns true, with a warning naming the file, when it set one aside.
bool SetAsideBrokenGlobalFile(const wxString& path);

}  // namespace settings_recovery
