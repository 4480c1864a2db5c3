/*
 * Converts text between UTF-8 and wide strings and puts numbers and raw bytes into a fixed text
 * form. Widening and narrowing replace what they cannot convert with U+FFFD instead of failing.
 * Decimal text is first rounded to the digits a NUMBER can hold and then stripped of trailing
 * zeros, while doubles go through the locale-independent charconv functions. The functions share
 * no state.
 */
#include "ocilib/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <limits>

namespace ocilib {

void WidenInto(std::string_view s, std::wstring& out)
{
    out.clear();
    // The byte count is an upper bound: each pass uses at least one byte and appends one
    // character.
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        // -1 marks a stray continuation byte (0x80 to 0xBF), which cannot start a sequence.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82
        // AC gives 2, then 0x82, then 0x20AC.
        unsigned long cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (cc & 0x3F);
        }
        if (!ok) {
            out += static_cast<wchar_t>(0xFFFD);
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

std::wstring Widen(std::string_view utf8)
{
    std::wstring w;
    WidenInto(utf8, w);
    return w;
}

void AppendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += "\xEF\xBF\xBD";
    }
}

std::string Narrow(std::wstring_view w)
{
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w)
        AppendUtf8(out, static_cast<unsigned long>(wc));
    return out;
}

std::string Narrow(const wchar_t* w) { return w ? Narrow(std::wstring_view(w, std::wcslen(w))) : std::string(); }

namespace {

// A NUMBER holds at most 20 base-100 digits, counted from its first
// non-zero pair with the pairs aligned on the decimal point: a longer
// decimal (the server's numeric keeps every digit of 10 + 1/3) is rounded
// half away from zero to that many, as Oracle stores it.
std::string RoundToNumberDigits(const std::string& s)
{
    const bool negative = !s.empty() && s[0] == '-';
    const size_t start = negative || (!s.empty() && s[0] == '+') ? 1 : 0;
    const size_t dot = s.find('.', start);
    std::string whole = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    std::string fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
    // Exponents, NaN and the like come back untouched.
    if (whole.find_first_not_of("0123456789") != std::string::npos ||
        fraction.find_first_not_of("0123456789") != std::string::npos)
        return s;
    // Zeros pad both sides to whole pairs around the point: 3.5 becomes 03 and 50.
    if (whole.size() % 2)
        whole.insert(0, "0");
    if (fraction.size() % 2)
        fraction += '0';
    std::string digits = whole + fraction;
    size_t point = whole.size();
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return s;
    // Start of the pair holding the first non-zero digit, plus 20 pairs. For 3.333... the digits
    // begin 03, so 40 are kept, 39 of them significant.
    const size_t keep = first - first % 2 + 40;
    if (digits.size() <= keep)
        return s;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        // Carries through trailing nines. If all kept digits were nines, a new leading 1 moves the
        // point one place right.
        size_t k = keep;
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0) {
            digits.insert(0, "1");
            ++point;
        } else {
            ++digits[k - 1];
        }
    }
    // Rounding cut into the whole part: zeros restore its magnitude, as when 46 digits were cut to
    // 40.
    if (digits.size() < point)
        digits.append(point - digits.size(), '0');
    whole = digits.substr(0, point);
    fraction = digits.substr(point);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    std::string out = negative ? "-" : "";
    out += whole.empty() ? "0" : whole;
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

}  // namespace

std::string NumberText(std::string_view d)
{
    std::string s = RoundToNumberDigits(std::string(d));
    // Without a point, trailing zeros are significant: 100 must not become 1.
    if (s.find_first_of("eE") != std::string::npos || s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // What is left of .00, -.00 or -0.00 is a plain zero.
    if (s.empty() || s == "-" || s == "-0")
        return "0";
    return s;
}

std::string DoubleText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Gives the shortest text that reads back as the same double, at most 24 characters, so the
    // buffer suffices.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

double ParseDouble(std::string_view text)
{
    // from_chars accepts neither leading spaces nor a plus sign.
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity, or zero for a tiny magnitude.
        bool negative = !text.empty() && text.front() == '-';
        size_t e = text.find_first_of("eE");
        // from_chars leaves v unchanged here, so the text decides: 1e-400 is tiny, 1e400 is not.
        // Without an exponent, a first non-zero digit after the point means tiny; with no point,
        // find gives npos and the test is false.
        bool tiny = e != std::string_view::npos ? text.substr(e + 1, 1) == "-"
                                                : text.find_first_of("123456789") > text.find('.');
        if (tiny)
            return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // The whole text must be consumed: 12x and empty text give 0.
    return ec == std::errc() && end == text.data() + text.size() ? v : 0.0;
}

std::wstring HexText(std::string_view bytes)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up give an index of 0 to 15; 0xAF becomes AF.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace ocilib
