#pragma once
// How tall the Output pane is: a default that shows several message lines,
// a floor below which its tabs and lines cannot be read (and the toolkit
// complains of scroll bars with no room), and the height the user dragged,
// kept across restarts in the pane's saved description.
#include <wx/string.h>

class wxAuiManager;
class wxAuiPaneInfo;
class wxWindow;

namespace output_pane {

// Heights in pixels for a pane whose text has this line height: the tab
// strip plus `lines` rows of messages.
int HeightForLines(int lineHeight, int lines);
int DefaultHeight(int lineHeight);  // eight lines
int MinimumHeight(int lineHeight);  // five lines

// The placement of a new Output pane around `pane`, docked at the bottom;
// the window is given the default size at once, so its tabs are laid out
// with room before the pane is first shown.
wxAuiPaneInfo PaneInfo(wxWindow* pane);

// Applies a saved description (ignored when empty) to the pane, then keeps
// its sizes usable: descriptions saved by older versions or from a pane the
// user shrank to nothing give way to the floor and the default.
void Restore(wxAuiManager& mgr, wxAuiPaneInfo& pane, const wxString& saved);

// The description to save: the pane's placement with its current on-screen
// size as the size to restore, when it is shown docked.
wxString Describe(wxAuiManager& mgr, const wxAuiPaneInfo& pane);

}  // namespace output_pane
