#pragma once
// The time of day of the time picker and the rules of its four fields,
// kept apart from the windows so they can be checked without a display.
#include <wx/string.h>

enum wxTimeField { wxTIME_FIELD_HOUR = 0, wxTIME_FIELD_MINUTE, wxTIME_FIELD_SECOND, wxTIME_FIELD_AMPM };

// The picker's text: "%2d:%02d:%02d %s" with the hour on the 12-hour clock
// (0 and 12 shown as 12) and a translated "AM" or "PM".
wxString FormatTimeText(int hour, int minute, int second);

struct TimeOfDay {
    int hour = 12;  // 0 .. 23
    int minute = 0;
    int second = 0;

    bool pm() const { return hour >= 12; }

    // The spin value of a field: the hour 0 .. 23, the minute, the second,
    // 1 for AM and 2 for PM.
    int FieldValue(wxTimeField field) const;
    // The spin range of a field.
    static void FieldRange(wxTimeField field, int& low, int& high);
    // The characters of a field in the text: [from, to); AM/PM runs to the
    // end (to = -1).
    static void FieldChars(wxTimeField field, long& from, long& to);

    // Sets a field from a number; values outside the field's range change
    // nothing (false).
    bool SetField(wxTimeField field, int value);

    // The value a typed digit gives the field. `pairStarted` says whether a
    // first digit was just typed into this field, so two digits make up a
    // value (hours on the 24-hour clock while PM adds 12 to a single digit).
    int DigitValue(wxTimeField field, int digit, bool pairStarted) const;
};
