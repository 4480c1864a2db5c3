/*
 * Shows one job and sends what was edited as separate calls on the program's session, followed by
 * one commit. RetrieveJob or CreateJob fills the fields and the values as read, and ChangeJob
 * compares the two to choose its calls. The expression field holds the interval that is sent; the
 * radio buttons and number fields write into it. A job number of 0 leads OK to SummitJob, any
 * other to ChangeJob. A job submitted but not yet committed is tracked by m_submitPending and its
 * transaction number, because a rollback takes it away while the dialog stays open.
 */
#include "tuning/job_properties.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/valtext.h>

#include "core/date_text.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction_watch.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/job_dates.h"
#include "tuning/job_queries.h"
#include "widgets/database_wait.h"
#include "widgets/window_fit.h"

namespace {

// A failed save step says why in the error log, with the time of day.
void LogSaveError(const wxString& message)
{
    // The text goes through "%s" so that a percent sign in a server message is not read as a
    // format.
    wxLogError("%s", wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), message));
}

}  // namespace

JobProperties::JobProperties(wxWindow* parent, wxWindowID id, long job, const wxString& state,
                             const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxSize(410, 540), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_job(job)
{
    // The controls must exist before anything is loaded. The interval group starts disabled and
    // stays so for a new job; for an existing one ShowInterval sets it by the interval read. The
    // status comes from the caller's list, not from the query.
    CreateControl();
    EnablePeriodically(false);
    if (m_job != 0) {
        RetrieveJob();
        m_statusText->ChangeValue(state);
    } else {
        CreateJob();
    }
    Bind(wxEVT_BUTTON, &JobProperties::OnOk, this, ID_OK);
    Bind(wxEVT_CHECKBOX, &JobProperties::OnPeriodically, this, ID_PERIODIC);
    Bind(wxEVT_TEXT, &JobProperties::OnTextChanged, this, ID_MINUTES, ID_DAYS);
    Bind(wxEVT_UPDATE_UI, &JobProperties::OnTimeUpdateUI, this, ID_FIRST_RADIO, ID_LAST_RADIO);
    Bind(wxEVT_RADIOBUTTON, &JobProperties::OnTimeExpression, this, ID_FIRST_RADIO, ID_LAST_RADIO);
}

void JobProperties::CreateControl()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pages = new wxNotebook(this, wxID_ANY);
    m_controlPanel = new wxPanel(m_pages);
    auto* control = new wxBoxSizer(wxVERTICAL);

    auto* fieldsBox = new wxStaticBoxSizer(wxVERTICAL, m_controlPanel);
    auto* fields = new wxFlexGridSizer(2, 5, 5);
    fields->AddGrowableCol(1);
    auto field = [&](const char* label, bool editable) {
        fields->Add(new wxStaticText(fieldsBox->GetStaticBox(), wxID_ANY, wxGetTranslation(label)), 0,
                    wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(fieldsBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(200, -1));
        text->Enable(editable);
        fields->Add(text, 1, wxEXPAND);
        return text;
    };
    m_jobText = field("Job:", false);
    m_statusText = field("Status:", false);
    m_startTimeText = field("Start Time:", false);
    m_nextDateText = field("Next Date:", true);
    m_logonUserText = field("Logon User:", false);
    m_privilegesUserText = field("Privileges User:", false);
    m_schemaUserText = field("Schema User:", false);
    fieldsBox->Add(fields, 1, wxEXPAND | wxALL, 5);
    control->Add(fieldsBox, 0, wxEXPAND | wxALL, 5);

    m_periodicCheck = new wxCheckBox(m_controlPanel, ID_PERIODIC, wxGetTranslation("Run Periodically"));
    control->Add(m_periodicCheck, 0, wxALL, 5);

    auto* intervalBox = new wxStaticBoxSizer(wxVERTICAL, m_controlPanel);
    wxWindow* box = intervalBox->GetStaticBox();
    auto* grid = new wxGridBagSizer(5, 5);
    // A button's slot in m_radios is its id less ID_FIRST_RADIO, which Radio() users and the
    // enabling loops rely on. wxRB_GROUP opens a group that takes in the radio buttons created
    // after it, so the button carrying it has to be created before the others.
    auto radio = [&](int id, const char* label, int row, int col) {
        auto* r = new wxRadioButton(box, id, wxGetTranslation(label), wxDefaultPosition, wxDefaultSize,
                                    id == ID_FIRST_RADIO ? wxRB_GROUP : 0);
        m_radios[id - ID_FIRST_RADIO] = r;
        grid->Add(r, wxGBPosition(row, col), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
        return r;
    };
    // The button has no text of its own; the unit label after the number field serves as its
    // caption. EnablePeriodically goes through all of m_unitLabels without a null test, so each
    // index must be filled: 0 minutes, 1 hours, 2 days, 3 expression.
    auto numberWithLabel = [&](int radioId, int fieldId, const char* unit, int row, int col, int labelIndex) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* r = new wxRadioButton(box, radioId, wxString());
        m_radios[radioId - ID_FIRST_RADIO] = r;
        auto* text = new wxTextCtrl(box, fieldId, wxString(), wxDefaultPosition, wxSize(50, -1), 0,
                                    wxTextValidator(wxFILTER_DIGITS));
        m_unitLabels[labelIndex] = new wxStaticText(box, wxID_ANY, wxGetTranslation(unit));
        line->Add(r, 0, wxALIGN_CENTER_VERTICAL);
        line->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
        line->Add(m_unitLabels[labelIndex], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(line, wxGBPosition(row, col));
        return text;
    };
    // The ids run down the columns, 6002 to 6006 on the left and 6007 to 6010 on the right, while
    // 6011 spans both below them. The same numbers are used in job_sql's choices and in the tests
    // further down, so they must change together.
    radio(6002, "Every Minute", 0, 0);
    radio(6007, "Every Hour", 0, 1);
    radio(6003, "5 Minutes", 1, 0);
    m_hoursText = numberWithLabel(6008, ID_HOURS, "hours", 1, 1, 1);
    radio(6004, "15 minutes", 2, 0);
    radio(6009, "Every Day", 2, 1);
    radio(6005, "30 minutes", 3, 0);
    m_daysText = numberWithLabel(6010, ID_DAYS, "days", 3, 1, 2);
    m_minutesText = numberWithLabel(6006, ID_MINUTES, "minutes", 4, 0, 0);
    {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* r = new wxRadioButton(box, 6011, wxString());
        m_radios[6011 - ID_FIRST_RADIO] = r;
        m_expressionText = new wxTextCtrl(box, wxID_ANY);
        m_unitLabels[3] = new wxStaticText(box, wxID_ANY, wxGetTranslation("expression"));
        line->Add(r, 0, wxALIGN_CENTER_VERTICAL);
        line->Add(m_expressionText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
        line->Add(m_unitLabels[3], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(line, wxGBPosition(5, 0), wxGBSpan(1, 2), wxEXPAND);
    }
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    intervalBox->Add(grid, 1, wxEXPAND | wxALL, 5);
    control->Add(intervalBox, 0, wxEXPAND | wxALL, 5);

    m_brokenCheck = new wxCheckBox(m_controlPanel, wxID_ANY, wxGetTranslation("Broken"));
    control->Add(m_brokenCheck, 0, wxALL, 5);
    m_controlPanel->SetSizer(control);

    m_pages->AddPage(m_controlPanel, wxGetTranslation("Control"), true);
    m_pages->AddPage(CreatePLSQLPanel(), wxGetTranslation("PL/SQL"));
    top->Add(m_pages, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_CANCEL, wxGetTranslation("&Cancel")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_OK, wxGetTranslation("&OK")), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    // No handler is bound for ID_CANCEL: wxDialog ends itself on the button that has its escape
    // id, and Esc counts as a click on that button.
    SetEscapeId(ID_CANCEL);
    // The interval group needs more room than the dialog's first size.
    GrowToFit(this);
    Layout();
}

wxPanel* JobProperties::CreatePLSQLPanel()
{
    auto* panel = new wxPanel(m_pages);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, wxGetTranslation("What:")), 0, wxALL, 5);
    m_whatText = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_DONTWRAP);
    sizer->Add(m_whatText, 1, wxEXPAND | wxALL, 5);
    panel->SetSizer(sizer);
    return panel;
}

// Enables or disables the whole interval group; a number field or the expression field is open
// only while its own radio button is selected. Reads the buttons and the expression, so both must
// be set before the call.
void JobProperties::EnablePeriodically(bool on)
{
    // The interval sent is the choice shown: a preset shown selected (the
    // first one is, before any click) stands in the expression field.
    if (on) {
        for (int id = ID_FIRST_RADIO; id <= ID_LAST_RADIO; ++id) {
            const wxString preset = job_sql::PresetInterval(id);
            // Compared by choice and not by text: an expression that already stands for this
            // button keeps the spelling the server gave, and IntervalChanged sees no change. On a
            // new job the expression is empty, so ticking the box fills in the preset of the
            // selected button. Buttons without a preset leave the field alone.
            if (Radio(id)->GetValue() && !preset.empty() &&
                job_sql::ChoiceOfInterval(m_expressionText->GetValue()).radioId != id)
                m_expressionText->ChangeValue(preset);
        }
    }
    for (wxRadioButton* r : m_radios)
        r->Enable(on);
    for (wxStaticText* label : m_unitLabels)
        label->Enable(on);
    m_minutesText->Enable(on && Radio(6006)->GetValue());
    m_hoursText->Enable(on && Radio(6008)->GetValue());
    m_daysText->Enable(on && Radio(6010)->GetValue());
    m_expressionText->Enable(on && Radio(6011)->GetValue());
}

wxString JobProperties::Interval() const
{
    // An unticked box sends the word "null", whatever the expression field still holds, so ticking
    // it again finds the old expression there.
    return m_periodicCheck->GetValue() ? m_expressionText->GetValue() : wxString("null");
}

bool JobProperties::IntervalChanged() const
{
    const wxString interval = Interval();
    // Two intervals that both mean a single run count as equal even if their texts differ, such as
    // the "null" of an unticked box and another form read from the server.
    if (job_sql::RunsOnce(interval) && job_sql::RunsOnce(m_intervalRead))
        return false;
    return interval != m_intervalRead;
}

bool JobProperties::NextDateChanged() const
{
    // Texts are compared, so a date typed over and then restored is no change.
    return m_nextDateText->GetValue() != m_nextDateShown;
}

wxDateTime JobProperties::NextDate() const
{
    const wxString text = m_nextDateText->GetValue();
    // An untouched text stands for the moment it was made from, which may be more exact than the
    // text. With a time format of "%H:%M", 10:15:42 shows as 10:15 and still goes out with its 42
    // seconds; parsing the text again would lose them.
    if (m_nextDate.IsValid() && text == m_nextDateShown)
        return m_nextDate;
    return job_dates::ParseDialogText(text, DisplayDateTextFormat());
}

void JobProperties::ShowInterval(const wxString& interval)
{
    const job_sql::IntervalChoice choice = job_sql::ChoiceOfInterval(interval);
    Radio(choice.radioId)->SetValue(true);
    // ChangeValue raises no text event. SetValue would, and OnTextChanged would then put a newly
    // built interval over the one read.
    if (choice.radioId == 6006)
        m_minutesText->ChangeValue(choice.number);
    else if (choice.radioId == 6008)
        m_hoursText->ChangeValue(choice.number);
    else if (choice.radioId == 6010)
        m_daysText->ChangeValue(choice.number);
    // Sent back as it was read, "null" of a job that runs once too.
    m_expressionText->ChangeValue(interval);
    // EnablePeriodically comes last because it looks at the selected button and the expression set
    // above.
    const bool periodic = !job_sql::RunsOnce(interval);
    m_periodicCheck->SetValue(periodic);
    EnablePeriodically(periodic);
}

void JobProperties::CreateJob()
{
    const DateTextFormat format = DisplayDateTextFormat();
    // The moment and its text are kept as a pair, as RetrieveJob does, so an untouched date is
    // submitted as this moment and not as parsed text.
    m_nextDate = wxDateTime::Now();
    m_nextDateShown = job_dates::DialogText(m_nextDate, format);
    m_startTimeText->ChangeValue(m_nextDateShown);
    m_nextDateText->ChangeValue(m_nextDateShown);
    if (kxConnection* con = CurrentSession())
        m_logonUserText->ChangeValue(con->GetUser());
}

void JobProperties::RetrieveJob()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    m_jobText->ChangeValue(wxString::Format("%ld", m_job));
    try {
        kxValueList values{kxWValue(static_cast<int>(m_job))};
        kxQuery query(con, job_sql::JobDetail(con->UseDbaViews()), values);
        // Without a row the fields stay empty but for the job number; the job may have left the
        // queue since the list was read.
        if (query.eof())
            return;
        // Each readValue takes the next column, so the order of these reads has to follow the
        // column order of job_sql::JobDetail.
        m_logonUserText->ChangeValue(query.readValue());
        m_privilegesUserText->ChangeValue(query.readValue());
        m_schemaUserText->ChangeValue(query.readValue());
        const DateTextFormat format = DisplayDateTextFormat();
        m_startTimeText->ChangeValue(job_dates::DialogText(job_dates::ParseServerText(query.readValue()), format));
        // An empty date gives an invalid moment and an empty text. ChangeJob accepts that as long
        // as neither the date nor the Broken flag is changed.
        m_nextDate = job_dates::ParseServerText(query.readValue());
        m_nextDateShown = job_dates::DialogText(m_nextDate, format);
        m_nextDateText->ChangeValue(m_nextDateShown);
        m_brokenCheck->SetValue(wxString(query.readValue()) != wxGetTranslation("N"));
        // The value as read is taken back from the check box, so the later comparison is between
        // two states of the same control.
        m_brokenRead = m_brokenCheck->GetValue();
        m_intervalRead = query.readValue();
        m_whatRead = query.readValue();
        m_whatText->ChangeValue(m_whatRead);
        ShowInterval(m_intervalRead);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Submits a new job, notes its number and the values sent, then sets the Broken flag if ticked and
// commits. When a later step fails, the job exists in the open transaction and m_job is already
// set, so the next OK goes to ChangeJob instead of submitting a second one.
bool JobProperties::SummitJob()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    try {
        // Text that is no date goes as typed, for the server to refuse.
        const wxDateTime next = NextDate();
        const wxString nextText = next.IsValid() ? job_dates::TimestampText(next, DisplayDateTextFormat())
                                                 : m_nextDateText->GetValue();
        // The binds go by position: what, next date, interval.
        kxValueList values{kxWValue(m_whatText->GetValue()), kxWValue(nextText), kxWValue(Interval())};
        kxQuery query(con, job_sql::kSubmit, values);
        // A block hands back all its binds; the job number is that of :ret.
        if (!query.eof()) {
            wxString number;
            for (const auto& column : query.describe()) {
                const wxString value = query.readValue();
                // The first value serves until a column named RET turns up. With the columns WHAT
                // and RET, number first holds the job's text and then the job number; with RET in
                // front, the later columns no longer replace it.
                if (column.m_colName.Upper() == "RET" || number.empty())
                    number = value;
            }
            // ToCDouble reads a decimal point whatever the locale, so a number given as "42.0"
            // becomes job 42.
            double job = 0;
            if (number.ToCDouble(&job))
                m_job = static_cast<long>(job);
        }
        // A further OK (after Broken failed) changes this job: only the
        // flag is left to send, and the commit.
        m_submitPending = true;
        // Read after the submit, so it is the number of the transaction that holds the new job.
        // ChangeJob compares against it to notice that this transaction has ended.
        m_submitTransaction = transaction_watch::Number(*con);
        m_whatRead = m_whatText->GetValue();
        m_intervalRead = Interval();
        // The submit carries no Broken flag. With false as the value read, a ticked box still
        // counts as changed if the call below fails, and the next OK sends it again.
        m_brokenRead = false;
        // An unreadable date that the server accepted leaves the old pair in place, so the text
        // still counts as changed.
        if (next.IsValid()) {
            m_nextDate = next;
            m_nextDateShown = m_nextDateText->GetValue();
        }
    } catch (const kxConnection::exception& e) {
        LogSaveError(e);
        return false;
    }
    // An unticked box needs no call for a job just submitted.
    if (m_brokenCheck->GetValue() && !Broken())
        return false;
    return Commit(con);
}

// Sends one call for each kind of change and commits once at the end. After a failed call nothing
// is committed here and the values as read stay as they were, so the next OK sends the same
// changes again, those that had succeeded included.
bool JobProperties::ChangeJob()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    // The job this dialog submitted went with a transaction that ended
    // elsewhere without committing it: OK submits it again.
    if (m_submitPending && transaction_watch::Number(*con) != m_submitTransaction) {
        // A changed number says that the transaction ended, not how. If the row is still found,
        // the job was committed with it and is from now on changed like any other; if the lookup
        // itself fails, nothing is decided and OK can be tried again.
        bool there = true;
        try {
            kxValueList values{kxWValue(static_cast<int>(m_job))};
            kxQuery query(con, job_sql::JobDetail(con->UseDbaViews()), values);
            there = !query.eof();
        } catch (const kxConnection::exception& e) {
            LogSaveError(e);
            return false;
        }
        if (!there) {
            // The fields still hold what the user entered, so the new submit sends the same job
            // under a new number.
            ForgetSubmit();
            return SummitJob();
        }
        m_submitPending = false;
    }
    // All four comparisons are made before the first call, so the decision to send does not depend
    // on how far the calls get.
    const bool whatChanged = m_whatText->GetValue() != m_whatRead;
    const bool intervalChanged = IntervalChanged();
    const bool brokenChanged = m_brokenCheck->GetValue() != m_brokenRead;
    const bool dateChanged = NextDateChanged();
    // Nothing changed: nothing is sent, and nothing of the session's
    // other work is committed; a submitted job still waits for its commit.
    if (!whatChanged && !intervalChanged && !brokenChanged && !dateChanged)
        return m_submitPending ? Commit(con) : true;
    // An unreadable date is said before anything is sent, so no part of
    // the change waits uncommitted in the session.
    if ((brokenChanged || dateChanged) &&
        (m_nextDateText->GetValue().empty() || !NextDate().IsValid())) {
        wxLogError("%s", wxGetTranslation("Invalid date format.."));
        return false;
    }
    try {
        if (whatChanged) {
            kxValueList what{kxWValue(static_cast<int>(m_job)), kxWValue(m_whatText->GetValue())};
            database_wait::Run(this, *con, [&] { kxQuery whatCall(con, job_sql::kChangeWhat, what); });
        }
        if (intervalChanged) {
            kxValueList interval{kxWValue(static_cast<int>(m_job)), kxWValue(Interval())};
            database_wait::Run(this, *con,
                               [&] { kxQuery intervalCall(con, job_sql::kChangeInterval, interval); });
        }
    } catch (const kxConnection::exception& e) {
        LogSaveError(e);
        return false;
    }
    // Broken() carries the flag and the date in one call, so SendNextDate is left for a date
    // changed alone. With both changed a single call goes out.
    if (brokenChanged ? !Broken() : dateChanged && !SendNextDate())
        return false;
    return Commit(con);
}

// Commits and settles what becomes of a submitted job. On success it is no longer pending; on a
// failure that ended the transaction it is forgotten. If the transaction still stands, the job
// stays pending and the next OK commits again, even with nothing else changed.
bool JobProperties::Commit(kxConnection* con)
{
    // The whole session is committed, whose deferred constraints may wait
    // for another session's row: the window waits as for every call.
    const unsigned long before = transaction_watch::Number(*con);
    try {
        database_wait::Run(this, *con, [con] { con->commit(); });
        m_submitPending = false;
        return true;
    } catch (const kxConnection::exception& e) {
        LogSaveError(e);
        // Refused or cancelled, the commit rolled the transaction back: the
        // submitted job is gone, and the next OK submits it again.
        if (m_submitPending && (transaction_watch::Number(*con) != before || e.GetCode() == 2091))
            ForgetSubmit();
    }
    return false;
}

// Brings the dialog back to the state of a new job: number 0 leads the next OK to SummitJob, and
// the cleared values let nothing count as already stored. The fields and the next date are left as
// the user has them.
void JobProperties::ForgetSubmit()
{
    m_job = 0;
    m_submitPending = false;
    m_whatRead.clear();
    m_intervalRead.clear();
    m_brokenRead = false;
}

// Expects a readable date, which ChangeJob has checked before: for an invalid moment TimestampText
// would give an empty text.
bool JobProperties::SendNextDate()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    try {
        kxValueList values{kxWValue(static_cast<int>(m_job)),
                           kxWValue(job_dates::TimestampText(NextDate(), DisplayDateTextFormat()))};
        database_wait::Run(this, *con, [&] { kxQuery nextDateCall(con, job_sql::kNextDate, values); });
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

bool JobProperties::Broken()
{
    // A date left as shown goes as it was read: a broken job taken out of
    // Broken keeps its far date rather than one of the past, which the
    // queue would run at once.
    const wxDateTime next = NextDate();
    // Checked here as well, because SummitJob comes without ChangeJob's check and lets unreadable
    // text go to the server in its submit.
    if (m_nextDateText->GetValue().empty() || !next.IsValid()) {
        wxLogError("%s", wxGetTranslation("Invalid date format.."));
        return false;
    }
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    try {
        // The flag comes first in this call, 1 for broken and 0 for not, then the job and the
        // date; the other change calls begin with the job.
        kxValueList values{kxWValue(m_brokenCheck->GetValue() ? 1 : 0), kxWValue(static_cast<int>(m_job)),
                           kxWValue(job_dates::TimestampText(next, DisplayDateTextFormat()))};
        database_wait::Run(this, *con, [&] { kxQuery brokenCall(con, job_sql::kBroken, values); });
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

void JobProperties::OnOk(wxCommandEvent&)
{
    // After a failed save the dialog stays open with its input, and the reason is in the log.
    const bool saved = m_job == 0 ? SummitJob() : ChangeJob();
    if (saved)
        EndModal(ID_OK);
}

void JobProperties::OnPeriodically(wxCommandEvent& event) { EnablePeriodically(event.IsChecked()); }

// Turns the number just typed into an interval expression; the id of the field tells its unit.
// ChangeValue on the number fields does not come here, so only typing rewrites the expression.
void JobProperties::OnTextChanged(wxCommandEvent& event)
{
    const auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (field)
        m_expressionText->ChangeValue(job_sql::TypedInterval(event.GetId(), field->GetValue()));
}

void JobProperties::OnTimeUpdateUI(wxUpdateUIEvent&)
{
    // With the box unticked EnablePeriodically has disabled the fields already, and this must not
    // open them again.
    if (!m_periodicCheck->GetValue())
        return;
    m_minutesText->Enable(Radio(6006)->GetValue());
    m_hoursText->Enable(Radio(6008)->GetValue());
    m_daysText->Enable(Radio(6010)->GetValue());
    m_expressionText->Enable(Radio(6011)->GetValue());
}

void JobProperties::OnTimeExpression(wxCommandEvent& event)
{
    // A button without a preset leaves the expression as it stands until its field is typed in.
    // The preset is written before EnablePeriodically, which then finds it matching and opens the
    // field that belongs to the selected button.
    const wxString preset = job_sql::PresetInterval(event.GetId());
    if (!preset.empty())
        m_expressionText->ChangeValue(preset);
    EnablePeriodically(true);
}
