// The dialog that refreshes one materialized view now.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "db/bind_placeholder.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/matview_panel.h"
#include "objects/session_log.h"
#include "widgets/database_wait.h"

// Init has to run first because it creates m_segment, which PopulateLocalRS fills. The owner and
// name are copied into members, so the caller's strings need not outlive the dialog. Only the
// Refresh button is bound here; Cancel relies on wxDialog's own handling of wxID_CANCEL.
MvRefreshDlg::MvRefreshDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog"), m_owner(owner), m_name(name)
{
    Init();
    PopulateLocalRS();
    Bind(wxEVT_BUTTON, &MvRefreshDlg::OnRefresh, this, ID_REFRESH);
}

void MvRefreshDlg::Init()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridBagSizer(2, 2);
    grid->SetFlexibleDirection(wxBOTH);
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("&Refresh Type:")), wxGBPosition(0, 0),
              wxDefaultSpan, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Left untranslated, unlike the labels: the selected text goes to RefreshBlock, which compares
    // it with English words and would turn a translated "Complete" into "?".
    const wxString methods[] = {"Force", "Complete", "Fast"};
    m_method = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, methods);
    m_method->SetSelection(0);
    grid->Add(m_method, wxGBPosition(0, 1), wxDefaultSpan, wxEXPAND | wxALL, 2);
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Segment:")), wxGBPosition(1, 0), wxDefaultSpan,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_segment = new wxChoice(this, wxID_ANY);
    grid->Add(m_segment, wxGBPosition(1, 1), wxDefaultSpan, wxEXPAND | wxALL, 2);
    m_afterErrors = new wxCheckBox(this, wxID_ANY, wxGetTranslation("Continue refreshing on error"));
    grid->Add(m_afterErrors, wxGBPosition(2, 0), wxGBSpan(1, 2), wxALL, 2);
    m_push = new wxCheckBox(this, wxID_ANY, wxGetTranslation("Push changes from snapshot to master prior to refresh"));
    grid->Add(m_push, wxGBPosition(3, 0), wxGBSpan(1, 2), wxALL, 2);
    grid->AddGrowableCol(1);
    column->Add(grid, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_refresh = new wxButton(this, ID_REFRESH, wxGetTranslation("Refresh"));
    m_cancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel"));
    // Pressing Enter therefore cancels instead of starting a long refresh.
    m_cancel->SetDefault();
    buttons->Add(m_refresh, 0, wxALL, 2);
    buttons->Add(m_cancel, 0, wxALL, 2);
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    Layout();
    // Fits the window to its controls and makes that the minimum size, overriding the size given
    // to the constructor. Centring comes after it, as it depends on the final size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void MvRefreshDlg::PopulateLocalRS()
{
    FillRollbackSegments(m_segment);
}

wxString MvRefreshDlg::Block() const
{
    return RefreshBlock(m_method->GetStringSelection(), m_push->GetValue(), m_afterErrors->GetValue());
}

std::vector<wxString> MvRefreshDlg::Values() const
{
    // Entry 0 is "<Default>" and -1 means nothing is selected; either one gives an empty segment,
    // so the entry's text never reaches the server as a name.
    const wxString segment = m_segment->GetSelection() > 0 ? m_segment->GetStringSelection() : wxString();
    return RefreshValues(m_owner, m_name, segment);
}

void MvRefreshDlg::Refresh()
{
    // Without a session nothing is run or logged.
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const wxString block = Block();
    try {
        LogSessionInfo("Start refresh ...");
        const std::vector<wxString> values = Values();
        // As the server gets it: the names go as the binds' values.
        LogSessionInfo(ReduceBindPlaceholders(block));
        // Bound by position: the view first, then the segment, as the placeholders stand in the
        // block.
        kxValueList binds(values.begin(), values.end());
        // The lambda holds the block and the binds by reference, so it must have finished before
        // this scope ends. An exception from the query skips the closing log line and is logged
        // below.
        database_wait::Run(this, *session, [&] { kxQuery run(session, block, binds); });
        LogSessionInfo("End refresh ...");
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// No is the preselected answer, and choosing it leaves the dialog open with its settings. After
// Yes the dialog closes with 5100 even if the refresh failed, so that code doesn't tell the caller
// of success. EndModal requires the dialog to have been opened with ShowModal.
void MvRefreshDlg::OnRefresh(wxCommandEvent&)
{
    if (wxMessageBox(wxGetTranslation("Refresh can be a time consuming operation. Do you want to continue ?"),
                     wxGetTranslation("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    Refresh();
    EndModal(5100);
}
