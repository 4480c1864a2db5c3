/*
 * Shows the documents recorded for recovery in a list the user can thin out. The constructor
 * builds the list and buttons, then ReadRecoverIni fills the rows from the data at ConfigPath().
 * The two static methods go to the same path, so they work without a dialog. Selecting and
 * removing act on the list's rows alone, and GetList gives access to those left.
 */
#include "app/recover_dialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/recover_file.h"
#include "core/settings_access.h"
#include "widgets/window_fit.h"

kxRecover::kxRecover(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                wxGetTranslation("The following documents are remaining after an "
                                                 "abnormal termination.\nChoose Remove to delete "
                                                 "the selected backup files and remained to load "
                                                 "into an editor.")),
               0, wxALL, 5);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    // Widths are counted in capital H's, so they follow the dialog's font: at 9 pixels a letter
    // the first column starts at 25 * 9 = 225.
    const int letter = GetTextExtent("H").x;
    m_list->AppendColumn(wxGetTranslation("Original filename/object name"), wxLIST_FORMAT_LEFT,
                         25 * letter);
    m_list->AppendColumn(wxGetTranslation("Backup Time"), wxLIST_FORMAT_LEFT, 20 * letter);
    m_list->AppendColumn(wxGetTranslation("Backup Filename"), wxLIST_FORMAT_LEFT, 40 * letter);
    m_list->AppendColumn(wxGetTranslation("Content Type"), wxLIST_FORMAT_LEFT, 12 * letter);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, 6000, wxGetTranslation("&Select All")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, 6001, wxGetTranslation("&Remove")), 0, wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, wxGetTranslation("&Ok")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizer(sizer);
    CentreOnParent();

    // Ok and Cancel need no handler here: wxDialog acts on their standard ids itself.
    Bind(wxEVT_BUTTON, &kxRecover::SelectAll, this, 6000);
    Bind(wxEVT_BUTTON, &kxRecover::Remove, this, 6001);
    ReadRecoverIni();
    // Backup paths are long: the dialog widens to show every column whole.
    Layout();
    WidenToColumns(this, m_list);
}

bool kxRecover::IsNeedRecover()
{
    return recovery::RecoverCount(ConfigPath()) > 0;
}

void kxRecover::ClearRecoverData()
{
    recovery::ClearEntries(ConfigPath());
}

void kxRecover::ReadRecoverIni()
{
    m_list->Freeze();
    for (const RecoverEntry& entry : recovery::ReadEntries(ConfigPath())) {
        // Inserting at the item count appends, keeping the order of the entries. Nothing is
        // cleared first, so a second call would add them again.
        const long row = m_list->InsertItem(m_list->GetItemCount(), entry.originaName);
        m_list->SetItem(row, 1, entry.backupTime);
        m_list->SetItem(row, 2, entry.backupFilename);
        m_list->SetItem(row, 3, entry.type);
    }
    FitListColumns(m_list);
    m_list->Thaw();
}

void kxRecover::SelectAll(wxCommandEvent&)
{
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void kxRecover::Remove(wxCommandEvent&)
{
    // Runs from the last row up, because deleting a row shifts the later ones: with 1 and 2
    // selected, deleting 1 first would move 2 to index 1, and a rising loop would skip it.
    for (long row = m_list->GetItemCount() - 1; row >= 0; --row)
        if (m_list->GetItemState(row, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
            m_list->DeleteItem(row);
}
