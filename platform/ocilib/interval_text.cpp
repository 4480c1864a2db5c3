#include "ocilib/interval_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace ocilib {

namespace {

// hh:mm[:ss[.f]] without its sign, in seconds.
bool ReadTime(const std::string& word, long double& t)
{
    int h = 0, m = 0;
    double sec = 0;
    if (std::sscanf(word.c_str(), "%d:%d:%lf", &h, &m, &sec) < 2)
        return false;
    t = h * 3600.0L + m * 60.0L + sec;
    return true;
}

// The server writes intervals in one of two styles. "postgres": "[n
// year[s]] [n mon[s]] [n day[s]] [[+-]hh:mm:ss[.f]]", each number signed on
// its own. "sql_standard", the sessions' (Oracle's reading of a leading
// sign): "[-]y-m", "[-]d hh:mm:ss[.f]", "[-]hh:mm:ss[.f]", "0", one sign for
// the whole value; a value with fields of both signs, or with months beside
// days or time, "+y-m +d +hh:mm:ss[.f]" with a sign on every field.
bool ReadInterval(std::string_view text, long long& months, long double& seconds)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    months = 0;
    seconds = 0;
    if (words.empty())
        return false;
    bool named = false;  // the postgres style names its units
    for (const std::string& w : words)
        named = named || std::isalpha(static_cast<unsigned char>(w[0]));
    if (named) {
        for (size_t k = 0; k < words.size(); ++k) {
            const std::string& word = words[k];
            if (word.find(':') != std::string::npos) {
                const bool negative = word[0] == '-';
                long double t = 0;
                if (!ReadTime(word.substr(word[0] == '-' || word[0] == '+' ? 1 : 0), t))
                    return false;
                seconds += negative ? -t : t;
                continue;
            }
            char* end = nullptr;
            const long long n = std::strtoll(word.c_str(), &end, 10);
            if (end == word.c_str() || *end || k + 1 >= words.size())
                return false;
            const std::string& unit = words[++k];
            if (unit.rfind("year", 0) == 0)
                months += n * 12;
            else if (unit.rfind("mon", 0) == 0)
                months += n;
            else if (unit.rfind("day", 0) == 0)
                seconds += n * 86400.0L;
            else
                return false;
        }
        return true;
    }
    int signs = 0;
    for (const std::string& w : words)
        signs += w[0] == '-' || w[0] == '+';
    // One leading minus and no other sign: the whole value is negative.
    const bool all_negative = words[0][0] == '-' && signs == 1;
    for (const std::string& w : words) {
        const bool signed_word = w[0] == '-' || w[0] == '+';
        const bool negative = all_negative || w[0] == '-';
        const std::string body = w.substr(signed_word ? 1 : 0);
        if (body.empty() || !std::isdigit(static_cast<unsigned char>(body[0])))
            return false;
        if (body.find(':') != std::string::npos) {
            long double t = 0;
            if (!ReadTime(body, t))
                return false;
            seconds += negative ? -t : t;
        } else if (size_t dash = body.find('-'); dash != std::string::npos) {
            const long long y = std::atoll(body.c_str()), m = std::atoll(body.c_str() + dash + 1);
            months += (negative ? -1 : 1) * (y * 12 + m);
        } else {
            char* end = nullptr;
            const long long d = std::strtoll(body.c_str(), &end, 10);
            if (*end)
                return false;
            seconds += (negative ? -1 : 1) * d * 86400.0L;
        }
    }
    return true;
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
