#pragma once
#include <wx/string.h>

class wxWindow;

namespace vz::test {

// Runs the event loop for about `ms` milliseconds, so posted events,
// paints and idle handlers happen as they would for a user.
void Pump(int ms = 50);

// Saves what `window` shows (its client area as drawn on screen) as a PNG.
bool SaveScreenshot(wxWindow* window, const wxString& path);

// Whether a character typed into the field gets through its character
// filter (its validator).
bool TypingAccepts(wxWindow* field, wxChar c);

}  // namespace vz::test
