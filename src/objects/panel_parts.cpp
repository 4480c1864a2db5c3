/*
 * Builds and fills the name row above an editor's pages and sizes pages for a notebook; AddNameRow
 * creates the box that ShowName fills later.
 */
#include "objects/panel_parts.h"

#include <wx/bmpcbox.h>
#include <wx/datetime.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "widgets/chooser_box.h"

wxBitmapComboBox* AddNameRow(kxObjectPanel* panel, const wxString& label, int labelId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(panel, labelId, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* box = new ChooserBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                               nullptr, wxCB_READONLY);
    row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panel->m_sizer->Add(row, 0, wxALL, 5);
    return box;
}

void ShowName(wxBitmapComboBox* box, const wxString& name, const char* icon, bool disable)
{
    // Cleared first, so a repeated call leaves one entry and index 0 is the new name.
    box->Clear();
    box->Append(name, FrameBitmap(icon, 16));
    box->SetSelection(0);
    if (disable)
        box->Disable();
}

wxWindow* AtBestSize(wxWindow* page)
{
    // The size is set first because Layout spreads the controls over the size the page has then.
    page->SetSize(page->GetBestSize());
    page->Layout();
    return page;
}
