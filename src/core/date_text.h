#pragma once
// Date and time display text in the user's chosen format. The preferences
// publish the chosen formats here, so worker threads and window-free code can
// make display text without touching the preferences dialog.
#include <map>

#include <wx/datetime.h>
#include <wx/string.h>

// When DATE values show their time of day.
enum class TimeInDate { Never, WhenPresent, Always };

struct DateTextFormat {
    wxString dateFormat = "%d-%m-%y";  // strftime form; empty shows no date
    wxString timeFormat = "%I:%M %p";  // strftime form; empty shows no time
    TimeInDate timeInDate = TimeInDate::WhenPresent;
};

// Oracle format to strftime format, in the order the choices are offered.
const std::map<wxString, wxString>& OracleDateFormats();
const std::map<wxString, wxString>& OracleTimeFormats();

// The labels of the choices of TimeInDate: "Never", "When present", "Always".
wxString TimeInDateLabel(TimeInDate mode);
TimeInDate TimeInDateFromLabel(const wxString& label);

// The display text of `moment` (local time): the date, then, when the mode
// asks for it, a blank and the time. "When present" means a time of day
// other than exactly midnight.
wxString FormatDateText(const wxDateTime& moment, const DateTextFormat& format);

// Parses display text: the date in the current date format or a known one
// of the same day, month and year order (never in another order), followed
// by a time in the current time format or any known one, or by none.
// Invalid when nothing matches.
wxDateTime ParseDateText(const wxString& text, const DateTextFormat& format);
// The same, also giving the strftime format the text was read in, which
// tells the parts it carries (a two-digit year, seconds, a time at all).
wxDateTime ParseDateText(const wxString& text, const DateTextFormat& format, wxString& readIn);

// The formats in effect for the whole program (safe from any thread).
void SetDisplayDateTextFormat(const DateTextFormat& format);
DateTextFormat DisplayDateTextFormat();

// The user's display text of a date and time given as parts (month counted
// from 0); callers holding a month counted from 1 pass it minus 1.
wxString PasteDateTime(int year, int month, int day, int hour, int minute, int second);
