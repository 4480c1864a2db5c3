#include "core/date_text.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& FormatLock()
{
    static std::mutex lock;
    return lock;
}

DateTextFormat& CurrentFormat()
{
    static DateTextFormat format;
    return format;
}

// `whole`: only when the format reads the text to its end (trailing blanks
// aside); otherwise a text may go on past what the format reads (a fraction
// of a second, a zone), but not with a digit or letter of the last field
// read ("%y" reads "20" of "2080") nor with a number it did not read (the
// time "25:00" after a date).
// `read` is the length of text the format read.
bool TryParse(const wxString& text, const wxString& format, wxDateTime& result, size_t& read,
              bool whole)
{
    wxDateTime parsed;
    wxString::const_iterator end;
    if (!ParseDateFormat(text, format, parsed, &end))
        return false;
    read = static_cast<size_t>(end - text.begin());
    if (end != text.end() && wxIsalnum(*end))
        return false;
    for (; end != text.end() && *end == ' '; ++end) {
    }
    if (end != text.end() && (whole || wxIsdigit(*end)))
        return false;
    result = parsed;
    return true;
}

// The order of the day, month and year in a strftime date format: "dmy",
// "mdy" or "ymd".
wxString FieldOrder(const wxString& format)
{
    wxString order;
    for (size_t i = 0; i + 1 < format.length(); ++i) {
        if (format[i] != '%')
            continue;
        const wxUniChar field = format[++i];
        if (field == 'd')
            order += 'd';
        else if (field == 'm' || field == 'b' || field == 'B')
            order += 'm';
        else if (field == 'y' || field == 'Y')
            order += 'y';
    }
    return order;
}

}  // namespace

int RoundedYear(int twoDigits, int thisYear)
{
    const int century = thisYear / 100 * 100;
    if (thisYear % 100 < 50)
        return twoDigits < 50 ? century + twoDigits : century - 100 + twoDigits;
    return twoDigits < 50 ? century + 100 + twoDigits : century + twoDigits;
}

bool ParseDateFormat(const wxString& text, const wxString& format, wxDateTime& result,
                     wxString::const_iterator* end)
{
    wxDateTime parsed;
    wxString::const_iterator stop;
    if (!parsed.ParseFormat(text, format, wxDateTime::Today(), &stop) || !parsed.IsValid())
        return false;
    if (format.Contains(wxS("%y"))) {
        // The toolkit has put the two digits into 1931-2030; only they count.
        const wxDateTime::Tm parts = parsed.GetTm();
        const int year = RoundedYear(parts.year % 100, wxDateTime::GetCurrentYear());
        if (parts.mday > wxDateTime::GetNumberOfDays(parts.mon, year))
            return false;  // 29 February of a year RR puts out of leap years
        parsed = wxDateTime(parts.mday, parts.mon, year, parts.hour, parts.min, parts.sec, parts.msec);
        if (!parsed.IsValid())
            return false;
    }
    result = parsed;
    if (end)
        *end = stop;
    return true;
}

const std::map<wxString, wxString>& OracleDateFormats()
{
    static const std::map<wxString, wxString> formats = {
        {"DD-MM-RR", "%d-%m-%y"},     {"DD-MM-RRRR", "%d-%m-%Y"},   {"DD-Mon-RR", "%d-%b-%y"},
        {"DD-Mon-RRRR", "%d-%b-%Y"},  {"DD/MM/RR", "%d/%m/%y"},     {"DD/MM/RRRR", "%d/%m/%Y"},
        {"MM-DD-RR", "%m-%d-%y"},     {"MM-DD-RRRR", "%m-%d-%Y"},   {"MM/DD/RR", "%m/%d/%y"},
        {"MM/DD/RRRR", "%m/%d/%Y"},   {"YYYY/MM/DD", "%Y/%m/%d"},
    };
    return formats;
}

const std::map<wxString, wxString>& OracleTimeFormats()
{
    static const std::map<wxString, wxString> formats = {
        {"HH12:MI PM", "%I:%M %p"},
        {"HH12:MI:SS PM", "%I:%M:%S %p"},
        {"HH24:MI", "%H:%M"},
        {"HH24:MI:SS", "%H:%M:%S"},
    };
    return formats;
}

wxString TimeInDateLabel(TimeInDate mode)
{
    switch (mode) {
    case TimeInDate::Never:
        return "Never";
    case TimeInDate::Always:
        return "Always";
    default:
        return "When present";
    }
}

TimeInDate TimeInDateFromLabel(const wxString& label)
{
    if (label == "Never")
        return TimeInDate::Never;
    if (label == "Always")
        return TimeInDate::Always;
    return TimeInDate::WhenPresent;
}

wxString FormatDateText(const wxDateTime& moment, const DateTextFormat& format)
{
    if (!moment.IsValid())
        return wxString();
    wxString text;
    if (!format.dateFormat.empty())
        text = moment.Format(format.dateFormat);
    bool midnight = moment.GetHour() == 0 && moment.GetMinute() == 0 && moment.GetSecond() == 0;
    if (format.timeInDate == TimeInDate::Always ||
        (format.timeInDate == TimeInDate::WhenPresent && !midnight)) {
        text += " ";
        if (!format.timeFormat.empty())
            text += moment.Format(format.timeFormat);
    }
    return text;
}

wxDateTime ParseDateText(const wxString& text, const DateTextFormat& format)
{
    wxString readIn;
    return ParseDateText(text, format, readIn);
}

wxDateTime ParseDateText(const wxString& text, const DateTextFormat& format, wxString& readIn)
{
    wxDateTime result;
    if (text.empty())
        return result;
    // The date part is read only in the order of the user's own format: the
    // same digits in another order are another day ("01/02/2080" is 2
    // January under MM/DD, 1 February under DD/MM), which the server would
    // refuse rather than guess. Other known formats of the same order (a
    // month name, another separator, a year of two or four digits) are
    // read too. Two-digit years first: an RR year typed with four digits
    // is read whole, a RRRR year typed with two is read as RR reads it,
    // never as a year of the first century (ParseDateFormat reads every
    // two-digit year as RR does).
    const wxString own = format.dateFormat.empty() ? DateTextFormat().dateFormat : format.dateFormat;
    const wxString order = FieldOrder(own);
    std::vector<wxString> dates;
    for (bool shortYear : {true, false}) {
        if (own.Contains(wxS("%y")) == shortYear)
            dates.push_back(own);
        for (const auto& date : OracleDateFormats())
            if (date.second != own && date.second.Contains(wxS("%y")) == shortYear &&
                FieldOrder(date.second) == order)
                dates.push_back(date.second);
    }
    // The time part may be written in any of the known styles: 12 or 24
    // hours, with or without seconds.
    std::vector<wxString> times;
    if (!format.timeFormat.empty())
        times.push_back(format.timeFormat);
    for (const auto& time : OracleTimeFormats())
        if (time.second != format.timeFormat)
            times.push_back(time.second);
    std::vector<wxString> formats;
    for (const wxString& date : dates)
        for (const wxString& time : times)
            formats.push_back(date + " " + time);
    for (const wxString& date : dates)
        formats.push_back(date);
    // A format that reads all of the text first, else the one that reads
    // the most of it: "%H:%M" also reads the start of "23:59:58.25", whose
    // seconds it would drop.
    size_t read = 0;
    for (const wxString& f : formats)
        if (TryParse(text, f, result, read, true)) {
            readIn = f;
            return result;
        }
    wxDateTime longest;
    size_t most = 0;
    for (const wxString& f : formats) {
        wxDateTime partial;
        if (TryParse(text, f, partial, read, false) && read > most) {
            longest = partial;
            most = read;
            readIn = f;
        }
    }
    return longest;
}

void SetDisplayDateTextFormat(const DateTextFormat& format)
{
    std::lock_guard<std::mutex> hold(FormatLock());
    CurrentFormat() = format;
}

DateTextFormat DisplayDateTextFormat()
{
    std::lock_guard<std::mutex> hold(FormatLock());
    return CurrentFormat();
}

wxString PasteDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Parts out of range (a damaged value from the server) give no text
    // rather than a toolkit assertion.
    if (month < 0 || month > 11 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return wxString();
    wxDateTime moment(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month),
                      year, static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute),
                      static_cast<wxDateTime::wxDateTime_t>(second));
    return FormatDateText(moment, DisplayDateTextFormat());
}
