/*
 * Holds the arithmetic between the 24-hour time, the 12-hour text and the numbers that stand for
 * each field. DigitValue only proposes a number; SetField checks it against FieldRange before
 * storing it.
 */
#include "widgets/time_fields.h"

#include <wx/intl.h>

wxString FormatTimeText(int hour, int minute, int second)
{
    // The remainder maps 13 to 1, while 0 and 12 both give 0 and become 12.
    int h12 = hour % 12;
    if (h12 == 0)
        h12 = 12;
    return wxString::Format(wxGetTranslation("%2d:%02d:%02d %s"), h12, minute, second,
                            hour >= 12 ? wxGetTranslation("PM") : wxGetTranslation("AM"));
}

int TimeOfDay::FieldValue(wxTimeField field) const
{
    switch (field) {
    case wxTIME_FIELD_HOUR:
        return hour;
    case wxTIME_FIELD_MINUTE:
        return minute;
    case wxTIME_FIELD_SECOND:
        return second;
    case wxTIME_FIELD_AMPM:
        return pm() ? 2 : 1;
    }
    return 0;
}

void TimeOfDay::FieldRange(wxTimeField field, int& low, int& high)
{
    switch (field) {
    case wxTIME_FIELD_HOUR:
        low = 0;
        high = 23;
        return;
    case wxTIME_FIELD_MINUTE:
    case wxTIME_FIELD_SECOND:
        low = 0;
        high = 59;
        return;
    case wxTIME_FIELD_AMPM:
        low = 1;
        high = 2;
        return;
    }
}

// The offsets rely on the fixed width of the text from FormatTimeText: in " 9:05:07 PM" the minute
// is at 3 and 4. A translated format must keep these positions.
void TimeOfDay::FieldChars(wxTimeField field, long& from, long& to)
{
    switch (field) {
    case wxTIME_FIELD_HOUR:
        from = 0;
        to = 2;
        return;
    case wxTIME_FIELD_MINUTE:
        from = 3;
        to = 5;
        return;
    case wxTIME_FIELD_SECOND:
        from = 6;
        to = 8;
        return;
    case wxTIME_FIELD_AMPM:
        from = 9;
        to = -1;
        return;
    }
}

bool TimeOfDay::SetField(wxTimeField field, int value)
{
    int low = 0, high = 0;
    FieldRange(field, low, high);
    if (value < low || value > high)
        return false;
    switch (field) {
    case wxTIME_FIELD_HOUR:
        hour = value;
        break;
    case wxTIME_FIELD_MINUTE:
        minute = value;
        break;
    case wxTIME_FIELD_SECOND:
        second = value;
        break;
    case wxTIME_FIELD_AMPM:
        // Moves the hour by 12 only when the half of the day really changes: 15 set to AM gives 3,
        // and setting AM again leaves 3.
        if (value == 1 && pm())
            hour -= 12;
        else if (value == 2 && !pm())
            hour += 12;
        break;
    }
    return true;
}

int TimeOfDay::DigitValue(wxTimeField field, int digit, bool pairStarted) const
{
    if (!pairStarted)
        return (field == wxTIME_FIELD_HOUR && pm()) ? digit + 12 : digit;
    switch (field) {
    case wxTIME_FIELD_HOUR:
        // Undoes the 12 that the first digit gained during PM: typing 1 stores 13, then 5 gives 10
        // * 1 + 5 = 15.
        return 10 * (pm() ? hour - 12 : hour) + digit;
    case wxTIME_FIELD_MINUTE:
        // The last digit moves to the tens place: 4 then 5 gives 45. After 7, a 5 gives 75, which
        // SetField refuses, so 7 stays.
        return 10 * (minute % 10) + digit;
    case wxTIME_FIELD_SECOND:
        return 10 * (second % 10) + digit;
    case wxTIME_FIELD_AMPM:
        return pm() ? 2 : 1;
    }
    return digit;
}
