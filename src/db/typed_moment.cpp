#include "db/typed_moment.h"

#include <cstdio>

#include "core/date_text.h"
#include "db/connection.h"

namespace {

struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The parts of a value's whole text (ExactDateModel, or a timestamp's,
// whose fraction and zone follow).
bool ReadExact(const kxWValue* value, Parts& parts)
{
    if (!value || value->isNull() || value->exactMoment().empty())
        return false;
    const wxScopedCharBuffer text = value->exactMoment().utf8_str();
    return std::sscanf(text.data(), "%d-%d-%d %d:%d:%d", &parts.year, &parts.month, &parts.day,
                       &parts.hour, &parts.minute, &parts.second) == 6;
}

bool ShowsTime(const Parts& parts, const DateTextFormat& format)
{
    switch (format.timeInDate) {
    case TimeInDate::Always:
        return true;
    case TimeInDate::Never:
        return false;
    default:
        return parts.hour != 0 || parts.minute != 0 || parts.second != 0;
    }
}

// Whether the date part of a timestamp's text gives its year in two digits
// (or one), as an RR format reads it; RR also reads four.
bool TwoDigitYear(const wxString& text)
{
    const wxString format = kxConnection::DateTextFormat().BeforeFirst(' ');
    if (!format.EndsWith(wxS("RR")) || format.EndsWith(wxS("RRRR")))
        return false;
    const wxString date = wxString(text).Trim(false).BeforeFirst(' ');
    size_t digits = 0;
    while (digits < date.length() && wxIsdigit(date[date.length() - 1 - digits]))
        ++digits;
    return digits > 0 && digits <= 2;
}

}  // namespace

kxWValue TypedDate(const wxString& text, const kxWValue* current)
{
    const DateTextFormat format = DisplayDateTextFormat();
    wxString readIn;
    const wxDateTime typed = ParseDateText(text, format, readIn);
    if (!typed.IsValid())
        return kxWValue(text);
    Parts before;
    const bool known = ReadExact(current, before);
    Parts after;
    after.year = typed.GetYear();
    after.month = typed.GetMonth() + 1;
    after.day = typed.GetDay();
    after.hour = typed.GetHour();
    after.minute = typed.GetMinute();
    after.second = typed.GetSecond();
    // Typed as shown, two digits keep the value's century; other digits
    // are read as Oracle's RR reads them (the reader does).
    if (readIn.Contains(wxS("%y")) && known && before.year % 100 == after.year % 100)
        after.year = before.year;
    const bool hasTime = readIn.Contains(wxS("%H")) || readIn.Contains(wxS("%I"));
    if (known && !hasTime && !ShowsTime(before, format)) {
        // The formats showed no time: the value's time of day stays. (Where
        // they showed one, a text without it asks for midnight.)
        after.hour = before.hour;
        after.minute = before.minute;
        after.second = before.second;
    } else if (known && hasTime && !readIn.Contains(wxS("%S"))) {
        after.second = before.second;
    }
    if (after.day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(after.month - 1),
                                                 after.year))
        return kxWValue(text);
    const wxString exact =
        ExactDateText(after.year, after.month, after.day, after.hour, after.minute, after.second);
    if (exact.empty())
        return kxWValue(text);
    const wxDateTime moment(static_cast<wxDateTime::wxDateTime_t>(after.day),
                            static_cast<wxDateTime::Month>(after.month - 1), after.year,
                            static_cast<wxDateTime::wxDateTime_t>(after.hour),
                            static_cast<wxDateTime::wxDateTime_t>(after.minute),
                            static_cast<wxDateTime::wxDateTime_t>(after.second));
    return kxWValue::Moment(FormatDateText(moment, format), exact);
}

kxWValue TypedTimestamp(const wxString& text, const kxWValue* current)
{
    OCI_Timestamp* timestamp =
        OCI_TimestampCreate(nullptr, kxConnection::TimestampTextKind(text));
    if (!timestamp)
        return kxWValue(text);
    wxString exact;
    if (kxConnection::TimestampFromText(timestamp, text))
        exact = kxConnection::TimestampExactText(timestamp, 9);
    OCI_TimestampFree(timestamp);
    if (exact.empty())
        return kxWValue(text);
    Parts before;
    long year = 0;
    if (ReadExact(current, before) && TwoDigitYear(text) && exact.Left(4).ToLong(&year) &&
        year % 100 == before.year % 100)
        exact = wxString::Format(wxS("%04d"), before.year) + exact.Mid(4);
    return kxWValue::Moment(text, exact);
}
