#pragma once
#include <wx/frame.h>

// The main window: menus, toolbars, dockable panes and one notebook page per
// database session.
class mainFrame : public wxFrame {
public:
    mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
};
