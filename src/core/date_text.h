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

// Oracle's RR: the year of two digits nearest to `thisYear`'s century (00-49
// and 50-99 split around it).
int RoundedYear(int twoDigits, int thisYear);

// Reads `text` from its start in one strftime format, as the toolkit does,
// except that a year of two digits ("%y") is read as Oracle's RR reads it
// (relative to the current year), never by the toolkit's own rule ("40"
// would be 1940). `end`, when given, is where the reading stopped. Every
// reading of a typed date goes through here.
bool ParseDateFormat(const wxString& text, const wxString& format, wxDateTime& result,
                     wxString::const_iterator* end = nullptr);

// Parses display text: the date in the current date format or a known one
// of the same day, month and year order (never in another order), followed
// by a time in the current time format or any known one, or by none. A
// year of two digits is read as RR reads it. Invalid when nothing matches.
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
