#include "tuning/job_dates.h"

namespace job_dates {

namespace {

// The user's date format if the placeholders know it (they read the Oracle
// format of the same form), else the default one.
wxString KnownDateFormat(const DateTextFormat& user)
{
    for (const auto& known : OracleDateFormats())
        if (known.second == user.dateFormat)
            return user.dateFormat;
    return DateTextFormat().dateFormat;
}

wxString WithCentury(wxString format)
{
    format.Replace("%y", "%Y");
    return format;
}

// The whole text in the format, nothing left over.
bool ParseWhole(const wxString& text, const wxString& format, wxDateTime& result)
{
    wxDateTime parsed;
    wxString::const_iterator end;
    if (!ParseDateFormat(text, format, parsed, &end))
        return false;
    for (; end != text.end(); ++end)
        if (!wxIsspace(*end))
            return false;
    result = parsed;
    return true;
}

}  // namespace

DateTextFormat DialogFormat(const DateTextFormat& user)
{
    DateTextFormat format;
    format.dateFormat = WithCentury(user.dateFormat.empty() ? DateTextFormat().dateFormat : user.dateFormat);
    format.timeFormat = user.timeFormat.empty() ? wxString("%H:%M:%S") : user.timeFormat;
    format.timeInDate = TimeInDate::Always;
    return format;
}

wxString DialogText(const wxDateTime& moment, const DateTextFormat& user)
{
    return FormatDateText(moment, DialogFormat(user));
}

wxDateTime ParseDialogText(const wxString& text, const DateTextFormat& user)
{
    const DateTextFormat own = DialogFormat(user);
    wxDateTime moment;
    // A year typed with two digits is no year of the first century.
    for (const wxString& format : {own.dateFormat + " " + own.timeFormat, own.dateFormat})
        if (ParseWhole(text, format, moment) && moment.GetYear() >= 100)
            return moment;
    return ParseDateText(text, user);
}

wxDateTime ParseServerText(const wxString& text)
{
    wxDateTime moment;
    if (!ParseWhole(text, "%Y-%m-%d %H:%M:%S", moment))
        return wxDateTime();
    return moment;
}

wxString TimestampText(const wxDateTime& moment, const DateTextFormat& user)
{
    if (!moment.IsValid())
        return wxString();
    return moment.Format(WithCentury(KnownDateFormat(user)) + " %H:%M:%S") + ".00000";
}

}  // namespace job_dates
