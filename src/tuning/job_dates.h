#pragma once
// The dates of the job properties dialog. A job's next date may lie in any
// century (a broken job's is 1 January 4000), so the dialog shows and sends
// them with four-digit years and their time, in the user's date and time
// formats where those have them.
#include <wx/datetime.h>
#include <wx/string.h>

#include "core/date_text.h"

namespace job_dates {

// The user's format with a four-digit year and always the time of day.
DateTextFormat DialogFormat(const DateTextFormat& user);

// The text the dialog shows for a moment; empty for an invalid one.
wxString DialogText(const wxDateTime& moment, const DateTextFormat& user);

// Text typed into the dialog: its own format first, then what the user's
// display format reads (a two-digit year as that format reads it).
// Invalid when no format reads it.
wxDateTime ParseDialogText(const wxString& text, const DateTextFormat& user);

// A date as the server gives it with 'YYYY-MM-DD HH24:MI:SS'; invalid for
// an empty or other text.
wxDateTime ParseServerText(const wxString& text);

// The text a timestamp placeholder reads for a moment: the date in the
// user's date format with a four-digit year, the time with seconds.
wxString TimestampText(const wxDateTime& moment, const DateTextFormat& user);

}  // namespace job_dates
