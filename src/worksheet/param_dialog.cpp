/*
 * Asks for a value for each bind name that ScanBindNames finds in a text. The static getParam
 * drives it all: it builds the dialog, prefills a row per name from the process-wide store, and on
 * OK copies the entries both to its result and back to the store.
 */
#include "worksheet/param_dialog.h"

#include <wx/button.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// The map is created on the first call and handed out by reference, so changes made by one caller
// are seen by the next.
MapParameters& STCMapStore()
{
    static MapParameters store(100);
    return store;
}

kxParamGet::kxParamGet(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxSize(300, 250),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, 5105, wxGetTranslation("Bind Variable List:")), 0,
               wxALL, 5);
    m_grid = new wxPropertyGrid(this, 10000, wxDefaultPosition, wxDefaultSize,
                                wxPG_SPLITTER_AUTO_CENTER | wxPG_STATIC_SPLITTER |
                                    wxPG_HIDE_MARGIN);
    m_grid->Freeze();
    m_grid->SetMarginColour(*wxWHITE);
    m_grid->SetCaptionBackgroundColour(*wxWHITE);
    m_grid->SetCellBackgroundColour(wxColour(241, 239, 226));
    m_grid->SetCellTextColour(wxColour(113, 111, 100));
    m_grid->SetLineColour(wxColour(212, 208, 200));
    m_grid->Thaw();
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(5, 5);
    buttons->Add(new wxButton(this, wxID_OK, wxGetTranslation("&Ok")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(sizer);
    m_grid->SetFocus();
}

wxArrayString kxParamGet::GetParamNames(const wxString& text)
{
    wxArrayString list;
    for (const wxString& name : ScanBindNames(text))
        list.Add(name);
    return list;
}

MapParameters kxParamGet::getParam(wxWindow* parent, const wxString& text, bool& ok)
{
    MapParameters values(100);
    const std::vector<wxString> names = ScanBindNames(text);
    if (names.empty())
        return values;
    // Each name gets an entry up front: the loop after OK walks these keys, and a cancelled dialog
    // still returns every name, with an empty value.
    for (const wxString& name : names)
        values[name] = wxString();

    kxParamGet dialog(parent, wxID_ANY, wxGetTranslation("Define Bind Variables"));
    MapParameters& store = STCMapStore();
    for (const wxString& name : names) {
        // Looking up with find keeps names the user has not confirmed out of the store. With 7
        // stored for a name, the row opens with 7; typing 9 stores 9 on OK, while Cancel leaves 7.
        auto it = store.find(name);
        dialog.m_grid->Append(
            new wxStringProperty(name, name, it == store.end() ? wxString() : it->second));
    }
    dialog.m_grid->SetFocus();
    if (dialog.ShowModal() == wxID_OK) {
        // Text still being typed in the open cell editor is not yet the property's value, so it is
        // committed before the values are read.
        dialog.m_grid->CommitChangesFromEditor();
        for (auto& entry : values) {
            entry.second = dialog.m_grid->GetPropertyValueAsString(entry.first);
            store[entry.first] = entry.second;
        }
        ok = true;
    } else {
        ok = false;
    }
    return values;
}
