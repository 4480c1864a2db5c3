#pragma once
#include <wx/dialog.h>

class wxStaticText;

// Version text of the about box and the main window's title: "Version 2.17".
wxString AboutVersionText();
wxString AboutBuildText();

// The modal about box: logo, name, version, build, the maker's link and notice.
class kxAbout : public wxDialog {
public:
    kxAbout(wxWindow* parent, wxWindowID id);

    wxStaticText* GetVersionText() const { return m_version; }
    wxStaticText* GetBuildText() const { return m_build; }

private:
    void Init();

    wxStaticText* m_version = nullptr;
    wxStaticText* m_build = nullptr;

    wxDECLARE_CLASS(kxAbout);
};
