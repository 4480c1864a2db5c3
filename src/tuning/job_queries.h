#pragma once
// The statements of the job manager and its properties dialog (DBMS_JOB).
#include <wx/string.h>

namespace job_sql {

// Running, scheduled and pending (broken) jobs of ALL_JOBS, or of DBA_JOBS
// when the session reads the DBA views. A job whose next date has passed
// without a run is still listed (scheduled, or pending when broken).
wxString JobList(bool dbaViews);
// LOG_USER .. WHAT of the job :jobid, LAST_DATE and NEXT_DATE as
// 'YYYY-MM-DD HH24:MI:SS' text.
wxString JobDetail(bool dbaViews);

extern const char* const kSubmit;
extern const char* const kChangeWhat;
extern const char* const kChangeInterval;
extern const char* const kNextDate;
extern const char* const kBroken;
extern const char* const kRemove;
extern const char* const kRun;

// The interval expression of a preset radio button (6002 .. 6011), "" for the
// free ones, and of a typed number of minutes (6012), hours (6013) or days
// (6014).
wxString PresetInterval(int radioId);
wxString TypedInterval(int fieldId, const wxString& number);

// The choice a job's interval expression shows: the preset it is (6002 ..
// 6009), the minutes, hours or days choice (6006, 6008, 6010) with its
// number, or the free expression (6011) for any other text.
struct IntervalChoice {
    int radioId = 6011;
    wxString number;
};
IntervalChoice ChoiceOfInterval(const wxString& interval);
// A job that runs once has no interval: none, or DBMS_JOB's "null".
bool RunsOnce(const wxString& interval);

}  // namespace job_sql
