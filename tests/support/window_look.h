#pragma once
// What a user sees of a window, checked as a window test: a label, check
// box, radio button or button given less width than it needs, a report
// list column narrower than its header, a top-level window not wholly on
// the screen or not centred on the window it belongs to. Each fault is one
// line naming the window and the control.
#include <wx/string.h>

#include <vector>

class wxWindow;
class wxTopLevelWindow;

namespace vz::test {

// The controls of `root` and of every page of the notebooks in it (each
// page is selected in turn, then the first selection comes back).
std::vector<wxString> CutControls(wxWindow* root, const wxString& name);

// Placement of a shown top-level window against its parent's top-level
// window (or `fallbackParent` when it has none). A pane floated off the
// main window is only checked to be on the screen: the user docks it.
std::vector<wxString> MisplacedWindow(wxTopLevelWindow* window, const wxString& name,
                                      wxWindow* fallbackParent);

}  // namespace vz::test
