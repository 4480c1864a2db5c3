/*
 * Two modal dialogs that collect the choices for tracing and for ending a session. TraceDlg
 * creates its controls, fills them from the server's parameters and refills them when the user
 * switches between server values and stored ones. Both sources go through SetDump and
 * SetOsInterval, which keep the dependent controls enabled or greyed to match the values. OK may
 * store the settings before the dialog closes, and GetSettings turns the controls into a
 * TraceSettings. SesKillDlg has no handlers of its own; its two check boxes are public members.
 */
#include "tuning/session_trace_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/session_filters.h"
#include "widgets/window_fit.h"

namespace {

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

// The button row of both dialogs: Cancel, the default, before OK.
wxSizer* ButtonRow(wxWindow* parent, const wxString& okLabel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes up the spare width and so pushes the buttons to the right.
    row->Add(65, 5, 1);
    auto* cancel = new wxButton(parent, wxID_CANCEL, T("&Cancel"));
    row->Add(cancel, 0, wxALL, 5);
    row->Add(new wxButton(parent, wxID_OK, okLabel), 0, wxALL, 5);
    cancel->SetDefault();
    return row;
}

}  // namespace

TraceDlg::TraceDlg(wxWindow* parent, int id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    // The controls must exist before they are filled, and the sizer set in CreateControl must
    // exist before SetSizeHints uses it. Cancel needs no binding, since wxDialog closes on
    // wxID_CANCEL by itself.
    CreateControl();
    PopulateDatabaseDefault();
    GetSizer()->SetSizeHints(this);
    Centre();
    Bind(wxEVT_BUTTON, &TraceDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_RADIOBUTTON, &TraceDlg::OnCheckShow, this, ID_SHOW_DEFAULT);
    Bind(wxEVT_RADIOBUTTON, &TraceDlg::OnCheckShow, this, ID_SHOW_LAST);
    Bind(wxEVT_RADIOBUTTON, &TraceDlg::OnCheckDump, this, ID_UNLIMITED);
    Bind(wxEVT_RADIOBUTTON, &TraceDlg::OnCheckDump, this, ID_LIMITED);
    Bind(wxEVT_CHECKBOX, &TraceDlg::OnTimeOsStatistics, this, ID_TIMED_OS);
}

void TraceDlg::CreateControl()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_showDefault = new wxRadioButton(this, ID_SHOW_DEFAULT, T("Show Database default values"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_showLast = new wxRadioButton(this, ID_SHOW_LAST, T("Show last used Values"));
    top->Add(m_showDefault, 0, wxALL, 5);
    top->Add(m_showLast, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* dumpBox = new wxStaticBoxSizer(wxVERTICAL, this, T("Max Dump File size"));
    auto* dumpRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a second group here, so choosing a dump size does not clear the choice
    // between default and last used values.
    m_unlimited = new wxRadioButton(dumpBox->GetStaticBox(), ID_UNLIMITED, T("Unlimited"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_limited = new wxRadioButton(dumpBox->GetStaticBox(), ID_LIMITED, wxString());
    m_dumpSize = new wxSpinCtrl(dumpBox->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxSP_ARROW_KEYS, 0, 100000, 10000);
    // A spin control narrower than its text shows nothing readable.
    m_dumpSize->SetMinSize(wxSize(std::max(70, m_dumpSize->GetBestSize().x), -1));
    m_blocksLabel = new wxStaticText(dumpBox->GetStaticBox(), wxID_ANY, T("OS Blocks"));
    dumpRow->Add(m_unlimited, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    dumpRow->Add(m_limited, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
    dumpRow->Add(m_dumpSize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    dumpRow->Add(m_blocksLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    dumpBox->Add(dumpRow, 0, wxEXPAND);
    top->Add(dumpBox, 0, wxEXPAND | wxALL, 5);

    auto* statBox = new wxStaticBoxSizer(wxVERTICAL, this, T("Statistics"));
    // Controls laid out by a wxStaticBoxSizer are created as children of its box, not of the
    // dialog.
    wxWindow* box = statBox->GetStaticBox();
    m_timedStatistics = new wxCheckBox(box, wxID_ANY, T("Timed Statistics"));
    m_timedStatistics->SetValue(true);
    m_timedOs = new wxCheckBox(box, ID_TIMED_OS, T("Timed Os Statistics"));
    statBox->Add(m_timedStatistics, 0, wxALL, 5);
    statBox->Add(m_timedOs, 0, wxALL, 5);
    auto* intervalRow = new wxBoxSizer(wxHORIZONTAL);
    intervalRow->Add(5, 5);
    m_interval = new wxSpinCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                0, 10, 1);
    m_interval->SetMinSize(wxSize(std::max(50, m_interval->GetBestSize().x), -1));
    m_intervalLabel = new wxStaticText(box, wxID_ANY, T("Statistics Capture Interval in Seconds"));
    intervalRow->Add(m_interval, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    intervalRow->Add(m_intervalLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    statBox->Add(intervalRow, 0, wxEXPAND);
    auto* includeRow = new wxBoxSizer(wxHORIZONTAL);
    m_waits = new wxCheckBox(box, wxID_ANY, T("Include Waits"));
    m_waits->SetValue(true);
    m_binds = new wxCheckBox(box, wxID_ANY, T("Include Binds"));
    includeRow->Add(m_waits, 0, wxALL, 5);
    includeRow->Add(m_binds, 0, wxALL, 5);
    statBox->Add(includeRow, 0, wxEXPAND);
    top->Add(statBox, 0, wxEXPAND | wxALL, 5);

    top->Add(ButtonRow(this, T("&OK")), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    // The starting state, which remains if no session is open or the query fails: unlimited dump
    // with 10000 still in the greyed spin control, and OS timing off.
    SetDump(true, 0, false);
    SetOsInterval(0);
}

// With setBlocks false the number in the spin control is kept, so showing "unlimited" does not
// wipe a limit entered before. Selecting one radio button clears the other in its group.
void TraceDlg::SetDump(bool unlimited, int blocks, bool setBlocks)
{
    (unlimited ? m_unlimited : m_limited)->SetValue(true);
    m_dumpSize->Enable(!unlimited);
    m_blocksLabel->Enable(!unlimited);
    if (setBlocks)
        m_dumpSize->SetValue(blocks);
}

// Sets the check box and the interval together: 5 ticks the box and enables the field, 0 or less
// unticks and greys it. The enabling is done here because SetValue on a check box sends no event,
// so OnTimeOsStatistics would not run.
void TraceDlg::SetOsInterval(long seconds)
{
    m_interval->SetValue(static_cast<int>(seconds));
    const bool on = seconds > 0;
    m_timedOs->SetValue(on);
    m_interval->Enable(on);
    m_intervalLabel->Enable(on);
}

// Runs from the constructor and again when the user picks the default values. Without a session
// the controls stay as they are. Waits and binds are not touched, as none of the three parameters
// covers them.
void TraceDlg::PopulateDatabaseDefault()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxQuery query(con, "select name, value from v$parameter\n"
                           "where name in ('timed_statistics', 'timed_os_statistics', 'max_dump_file_size')");
        while (!query.eof()) {
            // The two reads must stay in the order of the select list, name before value; together
            // they use up one row.
            const wxString name = query.readValue();
            const wxString value = query.readValue();
            if (name == "timed_statistics") {
                m_timedStatistics->SetValue(value.Upper() == "TRUE");
            } else if (name == "timed_os_statistics") {
                long seconds = 0;
                value.ToLong(&seconds);
                SetOsInterval(seconds);
            } else if (name == "max_dump_file_size") {
                long blocks = 0;
                // The value 20000 leads to SetDump(false, 20000, true), while UNLIMITED in either
                // case leads to SetDump(true, 0, false) and leaves the number shown.
                const bool unlimited = value.Upper() == "UNLIMITED";
                if (!unlimited)
                    value.ToLong(&blocks);
                SetDump(unlimited, static_cast<int>(blocks), !unlimited);
            }
        }
    } catch (const kxConnection::exception& e) {
        // A failed query is logged and does not stop the dialog; controls set from rows already
        // read keep those values.
        LogSessionError(e);
    }
}

void TraceDlg::PopulateFromIni()
{
    // A key missing from the file leaves its control showing what it had, which may be a value
    // from the server.
    const StoredTraceSettings stored = ReadTraceSettings(SessionFilterFile());
    if (stored.dumpfile) {
        long blocks = 0;
        // The exact comparison fits the capital letters that WriteTraceSettings puts in the file.
        const bool unlimited = *stored.dumpfile == "UNLIMITED";
        if (!unlimited)
            stored.dumpfile->ToLong(&blocks);
        SetDump(unlimited, static_cast<int>(blocks), !unlimited);
    }
    if (stored.timedStatistics)
        m_timedStatistics->SetValue(*stored.timedStatistics);
    if (stored.osInterval)
        SetOsInterval(*stored.osInterval);
    if (stored.includeWaits)
        m_waits->SetValue(*stored.includeWaits);
    if (stored.includeBinds)
        m_binds->SetValue(*stored.includeBinds);
}

TraceSettings TraceDlg::GetSettings() const
{
    TraceSettings settings;
    settings.unlimitedDump = m_unlimited->GetValue();
    settings.dumpBlocks = m_dumpSize->GetValue();
    settings.timedStatistics = m_timedStatistics->GetValue();
    // An unticked box yields 0, the value for off, even if the greyed field still shows a number.
    // The block count above is copied even when the dump is unlimited; StartSessionTrace ignores
    // it in that case.
    settings.osInterval = m_timedOs->GetValue() ? m_interval->GetValue() : 0;
    settings.includeWaits = m_waits->GetValue();
    settings.includeBinds = m_binds->GetValue();
    return settings;
}

void TraceDlg::WriteIni()
{
    // Settings are stored only while "last used" is chosen, so accepting the server's values
    // leaves the stored ones unchanged.
    if (m_showLast->GetValue())
        WriteTraceSettings(SessionFilterFile(), GetSettings());
}

void TraceDlg::OnOKClick(wxCommandEvent&)
{
    // This handler does not skip the event, so wxDialog's own OK handling does not run and the
    // dialog has to be closed here. Cancelling stores nothing.
    WriteIni();
    EndModal(wxID_OK);
}

void TraceDlg::OnCheckShow(wxCommandEvent& event)
{
    // Switching overwrites edits in the controls that the chosen source supplies.
    if (event.GetId() == ID_SHOW_DEFAULT)
        PopulateDatabaseDefault();
    else
        PopulateFromIni();
}

void TraceDlg::OnCheckDump(wxCommandEvent& event)
{
    // One handler serves both buttons, so the event's id tells which was chosen. The number itself
    // is kept.
    const bool limited = event.GetId() == ID_LIMITED;
    m_dumpSize->Enable(limited);
    m_blocksLabel->Enable(limited);
}

void TraceDlg::OnTimeOsStatistics(wxCommandEvent&)
{
    // Only a click by the user gets here; the interval keeps its number, and GetSettings drops it
    // while the box is off.
    const bool on = m_timedOs->GetValue();
    m_interval->Enable(on);
    m_intervalLabel->Enable(on);
}

SesKillDlg::SesKillDlg(wxWindow* parent, int id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    // Centre comes last because it places the dialog by its final size.
    CreateControl();
    GetSizer()->SetSizeHints(this);
    WidenToTitle(this);
    Centre();
}

void SesKillDlg::CreateControl()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The boxes match the two flags of DisconnectSessionStatement; KillSessionStatement takes only
    // the immediate one. Post Transaction starts ticked, Immediate does not.
    m_postTransaction = new wxCheckBox(this, wxID_ANY, T("Post Transaction"));
    m_postTransaction->SetValue(true);
    m_immediate = new wxCheckBox(this, wxID_ANY, T("Immediate"));
    top->Add(m_postTransaction, 0, wxALL, 5);
    top->Add(m_immediate, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(ButtonRow(this, T("&Ok")), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}
