/*
 * Builds the about dialog and the texts it shows. The constructor creates the native window and
 * then calls Init, which stacks the controls in one vertical sizer. The version and build labels
 * are filled from the two free functions, so other code can get the same texts without a dialog.
 */
#include "app/about_box.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "core/art.h"
#include "core/settings_access.h"

// Pairs with wxDECLARE_CLASS in the header. The class has no default constructor, so the variant
// that allows creation by name would not compile.
wxIMPLEMENT_CLASS(kxAbout, wxDialog);

namespace {
const char* const kProductName = "Vantrel Zuzoridad";
}

wxString AboutVersionText()
{
    // The numbers 2, 1 and 7 give "2.17". startup::WindowTitle holds the same three on its own, so
    // change both together.
    return wxString::Format(wxGetTranslation("Version %i.%i%i"), 2, 1, 7);
}

wxString AboutBuildText()
{
    return wxString::Format(wxGetTranslation("Build %02i on %s"), 20, "02-July-2011");
}

kxAbout::kxAbout(wxWindow* parent, wxWindowID id)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    // The base was default-constructed, so the window exists only from here on; Init needs it as
    // parent of its controls. With wxCAPTION alone there is no close box and no resizing.
    Create(parent, id, wxString::Format(wxGetTranslation("About %s"), kProductName),
           wxDefaultPosition, wxSize(350, 250), wxCAPTION);
    Init();
}

void kxAbout::Init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, 5105, LogoBitmap(48), wxDefaultPosition, wxDefaultSize,
                                wxBORDER_STATIC),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* name = new wxStaticText(this, wxID_ANY, kProductName);
    // Times New Roman is not on Linux desktops; the serif family stands in.
    name->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_ROMAN).Bold()));
    row->Add(name, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxEXPAND | wxALL, 5);

    m_version = new wxStaticText(this, wxID_ANY, AboutVersionText());
    top->Add(m_version, 0, wxALIGN_CENTER | wxALL, 2);
    m_build = new wxStaticText(this, wxID_ANY, AboutBuildText());
    top->Add(m_build, 0, wxALIGN_CENTER | wxALL, 2);

    // The value is both the link's label and the start of its target, which adds a slash itself,
    // so it should not end in one.
    const wxString site = OptionOr("Help.MakerSite", "https://vantrel.example.org");
    auto* link = new wxHyperlinkCtrl(this, wxID_ANY, site, site + "/index.htm", wxDefaultPosition,
                                     wxDefaultSize, wxHL_DEFAULT_STYLE, "wxHyperLink");
    top->Add(link, 0, wxALIGN_CENTER | wxALL, 5);
    top->AddSpacer(5);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxGetTranslation("A workbench for Oracle databases.")),
             0, wxALL, 2);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxGetTranslation("Copyright (c) the Vantrel Zuzoridad developers.")),
             0, wxALL, 2);
    top->Add(new wxStaticLine(this, 5105), 0, wxEXPAND | wxALL, 0);
    // wxDialog itself closes on wxID_CANCEL, so no handler is needed.
    top->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Close")), 0, wxALIGN_RIGHT | wxALL,
             5);
    // The sizer arranges the controls inside the fixed 350 by 250 size; it does not resize the
    // dialog.
    SetSizer(top);
    Layout();
    CentreOnParent();
}
