#pragma once
// Help asked for from a window. The program's help viewer is a frame of its
// own beside the main window; a modal dialog holds back the input of every
// other window, so help asked for from one opens as a modal help window over
// that dialog instead: in front of it, closed for good by its close box,
// Escape or Close, and the dialog takes input again once it is gone.
#include <wx/string.h>

class wxHtmlHelpController;
class wxWindow;

// Shows `page` of the controller's books (their contents page when no book
// has it) for the window `asker`.
void ShowHelpPage(wxHtmlHelpController* help, const wxString& page, wxWindow* asker);
