#pragma once
// The properties of one DBMS_JOB job: what it runs, its next date, its
// repeat interval (typed or picked from presets) and its broken flag. Job 0
// is a new job, submitted on OK; another is changed.
#include <wx/datetime.h>
#include <wx/dialog.h>

class kxConnection;
class wxCheckBox;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

class JobProperties : public wxDialog {
public:
    enum { ID_OK = 5100, ID_CANCEL = 5101, ID_PERIODIC = 6001, ID_FIRST_RADIO = 6002, ID_LAST_RADIO = 6011,
           ID_MINUTES = 6012, ID_HOURS = 6013, ID_DAYS = 6014 };

    JobProperties(wxWindow* parent, wxWindowID id, long job, const wxString& state, const wxString& title);

    void EnablePeriodically(bool on);
    void CreateJob();
    void RetrieveJob();
    bool SummitJob();
    bool ChangeJob();
    bool Broken();

    long Job() const { return m_job; }

    long m_job = 0;
    wxNotebook* m_pages = nullptr;
    wxPanel* m_controlPanel = nullptr;
    wxTextCtrl* m_jobText = nullptr;
    wxTextCtrl* m_statusText = nullptr;
    wxTextCtrl* m_startTimeText = nullptr;
    wxTextCtrl* m_nextDateText = nullptr;
    wxTextCtrl* m_logonUserText = nullptr;
    wxTextCtrl* m_privilegesUserText = nullptr;
    wxTextCtrl* m_schemaUserText = nullptr;
    wxCheckBox* m_periodicCheck = nullptr;
    wxRadioButton* m_radios[10] = {};
    wxTextCtrl* m_minutesText = nullptr;
    wxTextCtrl* m_hoursText = nullptr;
    wxTextCtrl* m_daysText = nullptr;
    wxTextCtrl* m_expressionText = nullptr;
    wxStaticText* m_unitLabels[4] = {};
    wxCheckBox* m_brokenCheck = nullptr;
    wxTextCtrl* m_whatText = nullptr;

private:
    wxDateTime m_nextDate;
    wxString m_nextDateShown;
    // The job as read (or as SUBMIT made it): OK sends only what differs,
    // so that a run of the queue while the dialog was open stands.
    wxString m_whatRead;
    wxString m_intervalRead;
    bool m_brokenRead = false;
    // A job this dialog submitted that waits uncommitted in the session,
    // and the session's transaction it waits in (transaction_watch).
    bool m_submitPending = false;
    unsigned long m_submitTransaction = 0;

    // Commits the session; a commit that rolled back takes the submitted
    // job with it, and the dialog forgets it.
    bool Commit(kxConnection* con);
    void ForgetSubmit();

    // The interval to send: the expression while "Run Periodically" is
    // ticked, else DBMS_JOB's "null" of a job that runs once.
    wxString Interval() const;
    bool IntervalChanged() const;
    bool NextDateChanged() const;
    // Sends the next date alone, for a date changed without the flag.
    bool SendNextDate();

    // The next date to send: as read or proposed while its text is as
    // shown, else as the user typed it (invalid when it reads as no date).
    wxDateTime NextDate() const;
    // Selects the choice the interval expression is and puts it in the
    // expression field; ticks "Run Periodically" unless the job runs once.
    void ShowInterval(const wxString& interval);

    void CreateControl();
    wxPanel* CreatePLSQLPanel();
    wxRadioButton* Radio(int id) const { return m_radios[id - ID_FIRST_RADIO]; }

    void OnOk(wxCommandEvent& event);
    void OnPeriodically(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnTimeUpdateUI(wxUpdateUIEvent& event);
    void OnTimeExpression(wxCommandEvent& event);
};
