#pragma once
// Date and time values and Oracle format models (TO_CHAR / TO_DATE style),
// independent of any server.
#include <string>
#include <string_view>

namespace ocilib {

struct DateTime {
    int year = 1;  // astronomical: 0 is 1 BC
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanos = 0;
    bool has_tz = false;
    int tz_minutes = 0;  // offset east of UTC

    bool operator==(const DateTime& o) const;
};

bool IsValid(const DateTime& d);
int DaysInMonth(int year, int month);

// Reads `text` with the format model `fmt` (Oracle rules: case-insensitive
// names, any punctuation matches any punctuation, numbers may have fewer
// digits than their element). Elements absent from the model keep the
// defaults Oracle uses: the first day of the current month, midnight.
// False with `error` set (an Oracle message, e.g. "ORA-01843: not a valid
// month") when the text does not fit.
bool ParseFormatted(std::wstring_view text, std::wstring_view fmt, DateTime& out,
                    std::string& error, int* error_code = nullptr);

// Writes `d` with the format model `fmt`; a plain FF writes `ff_digits`
// fractional digits (1..9).
std::wstring Format(const DateTime& d, std::wstring_view fmt, int ff_digits = 6);

// The server's ISO text ("2024-03-01 10:11:12.5+01", "2024-03-01",
// "12:30:00", "... BC") and back.
bool ParseIso(std::string_view text, DateTime& out);
std::string ToIso(const DateTime& d, bool with_fraction, bool with_tz);

// Checks that a format model only holds elements we understand.
bool IsValidFormat(std::wstring_view fmt, std::string& error);

}  // namespace ocilib
