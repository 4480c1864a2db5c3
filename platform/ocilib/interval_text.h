#pragma once
// An INTERVAL as Oracle's client shows it, from the server's text of it.
#include <string>
#include <string_view>

namespace ocilib {

// "1 year 2 mons" → "+01-02"; "1 day 02:03:04.5" → "+01 02:03:04.500000";
// "-1 days +02:03:04" → "-00 21:56:56.000000". `year_month` when the
// column is INTERVAL YEAR TO MONTH (a value with months only reads as one
// too); `fraction_digits` (0..9) the digits after the seconds' point,
// `day_digits` (2..9) those of the days. Text that does not read as an
// interval comes back unchanged.
std::string OracleIntervalText(std::string_view server_text, bool year_month, int fraction_digits = 6,
                               int day_digits = 2);

}  // namespace ocilib
