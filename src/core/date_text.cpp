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
// aside); otherwise a text may go on past what the format reads.
bool TryParse(const wxString& text, const wxString& format, wxDateTime& result, bool whole = false)
{
    wxDateTime parsed;
    wxString::const_iterator end;
    if (!parsed.ParseFormat(text, format, wxDateTime::Today(), &end) || !parsed.IsValid())
        return false;
    if (whole)
        for (; end != text.end(); ++end)
            if (*end != ' ')
                return false;
    result = parsed;
    return true;
}

}  // namespace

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
    std::vector<wxString> formats{format.dateFormat + " " + format.timeFormat};
    for (const auto& date : OracleDateFormats())
        for (const auto& time : OracleTimeFormats())
            formats.push_back(date.second + " " + time.second);
    if (!format.dateFormat.empty())
        formats.push_back(format.dateFormat);
    for (const auto& date : OracleDateFormats())
        formats.push_back(date.second);
    // A format that reads all of the text first: "%H:%M" also reads the
    // start of "23:59:58", whose seconds it would drop.
    for (bool whole : {true, false})
        for (const wxString& f : formats)
            if (TryParse(text, f, result, whole)) {
                readIn = f;
                return result;
            }
    return wxDateTime();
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
