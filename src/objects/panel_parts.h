#pragma once
// Pieces the account editors and dialogs share: the header row with the
// object's name, and the error line in the session's Output log.
#include <wx/string.h>

#include "objects/session_log.h"

class kxObjectPanel;
class wxBitmapComboBox;
class wxWindow;

// Adds "label" and a read-only name box (at least 240 wide) above the
// panel's pages; returns the box.
wxBitmapComboBox* AddNameRow(kxObjectPanel* panel, const wxString& label, int labelId = -1);
// The box holds `name` with the kind's icon, selected; disabled for a new
// object, whose name is fixed.
void ShowName(wxBitmapComboBox* box, const wxString& name, const char* icon, bool disable);

// Lays a notebook page out at its own best size and returns it, for
// AddPage. GTK first places a page's controls where its sizer last put
// them: laid out at the toolkit's tiny default size, a framed box would get
// less room than its own frame.
wxWindow* AtBestSize(wxWindow* page);
