/*
 * Lays out a form of read-only text fields and fills it in one of two ways: InitialDict for a
 * segment still to be created, AssignIndex for an index already read into the dictionary. Both
 * write with ChangeValue, which raises no text event, so filling the page does not look like an
 * edit.
 */
#include "objects/index_storage_page.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "db/connection.h"
#include "metadict/objects.h"
#include "objects/frame_access.h"

// Works in whole kilobytes, so a remainder below 1024 bytes is dropped: 65536 gives "64 K",
// 1572864 gives "1536 K" because 1536 is no multiple of 1024, and 2097152 gives "2 M".
wxString ExtentText(long long bytes)
{
    const long long kilobytes = bytes / 1024;
    if (kilobytes % 1024 == 0)
        return wxString::Format("%lld M", bytes / 1048576);
    return wxString::Format("%lld K", kilobytes);
}

IndexStoragePage::IndexStoragePage(wxWindow* parent, int id) : wxPanel(parent, id)
{
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    // Adds a label and its field as one row of the two-column sizer, so the order of the calls
    // below is the order on the page.
    auto field = [&](const wxString& label) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        return text;
    };
    m_tablespace = field(_("Tablespace:"));
    m_initial = field(_("Initial Extent:"));
    m_next = field(_("Next Extent:"));
    m_pctFree = field(_("PCT Free:"));
    m_iniTrans = field(_("INI Trans:"));
    m_maxTrans = field(_("MAX Trans:"));
    m_logging = field(_("Logging:"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    SetSizer(top);
}

// Without a session nothing is written and the field keeps its text.
void IndexStoragePage::InitialDict()
{
    kxConnection* session = CurrentSession();
    try {
        if (session)
            m_tablespace->ChangeValue(
                session->m_dictionary.LookupUser(session->GetUser().utf8_str()).m_strDefTablespace);
    } catch (const std::exception&) {
        // The user's record is read at login; without it the field stays empty.
    }
}

void IndexStoragePage::AssignIndex(const OraMetaDict::Index& index)
{
    m_tablespace->ChangeValue(index.m_strTablespaceName);
    m_initial->ChangeValue(ExtentText(index.m_nInitialExtent));
    m_next->ChangeValue(ExtentText(index.m_nNextExtent));
    m_pctFree->ChangeValue(wxString::Format("%i", index.m_nPctFree));
    m_iniTrans->ChangeValue(wxString::Format("%i", index.m_nIniTrans));
    m_maxTrans->ChangeValue(wxString::Format("%i", index.m_nMaxTrans));
    m_logging->ChangeValue(index.m_bLogging ? _("Yes") : _("No"));
}

void IndexStoragePage::EnableControls(bool enable)
{
    for (wxTextCtrl* text : {m_tablespace, m_initial, m_next, m_pctFree, m_iniTrans, m_maxTrans, m_logging})
        text->Enable(enable);
}
