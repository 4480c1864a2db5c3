#include "ocilib/interval_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace ocilib {

namespace {

// The server's "postgres" interval style: "[n year[s]] [n mon[s]] [n
// day[s]] [[+-]hh:mm:ss[.f]]", each number signed on its own.
bool ReadInterval(std::string_view text, long long& months, long double& seconds)
{
    std::istringstream in{std::string(text)};
    std::string word;
    months = 0;
    seconds = 0;
    bool any = false;
    while (in >> word) {
        if (word.find(':') != std::string::npos) {
            bool negative = word[0] == '-';
            size_t start = (word[0] == '-' || word[0] == '+') ? 1 : 0;
            int h = 0, m = 0;
            double s = 0;
            if (std::sscanf(word.c_str() + start, "%d:%d:%lf", &h, &m, &s) < 2)
                return false;
            long double t = h * 3600.0L + m * 60.0L + s;
            seconds += negative ? -t : t;
            any = true;
            continue;
        }
        char* end = nullptr;
        long long n = std::strtoll(word.c_str(), &end, 10);
        if (end == word.c_str() || *end || !(in >> word))
            return false;
        if (word.rfind("year", 0) == 0)
            months += n * 12;
        else if (word.rfind("mon", 0) == 0)
            months += n;
        else if (word.rfind("day", 0) == 0)
            seconds += n * 86400.0L;
        else
            return false;
        any = true;
    }
    return any;
}

}  // namespace

std::string OracleIntervalText(std::string_view server_text, bool year_month, int fraction_digits, int day_digits)
{
    long long months = 0;
    long double seconds = 0;
    if (!ReadInterval(server_text, months, seconds))
        return std::string(server_text);
    char buf[96];
    if ((year_month || seconds == 0) && months != 0) {
        long long a = std::llabs(months);
        std::snprintf(buf, sizeof buf, "%c%02lld-%02lld", months < 0 ? '-' : '+', a / 12, a % 12);
        return buf;
    }
    if (year_month) {
        std::snprintf(buf, sizeof buf, "+00-00");
        return buf;
    }
    // Months beside days or time count 30 days, as the server counts them.
    seconds += months * 30 * 86400.0L;
    if (fraction_digits < 0 || fraction_digits > 9)
        fraction_digits = 6;
    long long scale = 1;
    for (int k = 0; k < fraction_digits; ++k)
        scale *= 10;
    const bool negative = seconds < 0;
    // In units of the last fraction digit kept, rounded half away from zero.
    long long units = static_cast<long long>(std::fabs(seconds) * scale + 0.5L);
    long long whole = units / scale, fraction = units % scale;
    if (day_digits < 2 || day_digits > 9)
        day_digits = 2;
    int n = std::snprintf(buf, sizeof buf, "%c%0*lld %02lld:%02lld:%02lld", negative ? '-' : '+', day_digits,
                          whole / 86400, whole % 86400 / 3600, whole % 3600 / 60, whole % 60);
    if (fraction_digits > 0)
        std::snprintf(buf + n, sizeof buf - n, ".%0*lld", fraction_digits, fraction);
    return buf;
}

}  // namespace ocilib
