/*
 * Converts dates and times between a plain field struct and two text forms: Oracle format models
 * and ISO text. Format and ParseFormatted both start by having Tokenize cut the model into tokens,
 * then walk the tokens in order, one appending text and the other consuming it. Weekdays,
 * day-of-year, week numbers and Julian days go through a day count relative to 1970-01-01, made by
 * DaysFromCivil and undone by CivilFromDays. ParseIso and ToIso need no model and carry years
 * before 1 AD as a " BC" suffix. Both parsers fill a local value and assign the caller's only on
 * success, so a failed parse leaves the output untouched.
 */
#include "ocilib/datetime.h"

#include <cstdio>
#include <ctime>
#include <cwctype>
#include <vector>

namespace ocilib {

namespace {

// Names must stay upper case, because StartsWithNoCase raises only the input text before
// comparing. The first three letters double as the abbreviation when writing and when reading. A
// month's index is its number minus one, and kDays starts with Sunday to match DayOfWeek.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                             "THURSDAY", "FRIDAY", "SATURDAY"};

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d)
{
    // January and February count as the end of the previous year, which puts the leap day last in
    // the year and keeps the month arithmetic free of leap cases.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399 and can be unsigned.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month. For
    // 1970-01-01 the year is 1969, January is month 10 and doy is 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 moves day 0 to 1970-01-01: era 4 gives 584388,
    // doe is 135080, and the sum less 719468 is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Exact inverse of DaysFromCivil, working back from era to year, day of year and month, all
// counted from March. The three results are written through the references.
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days accumulated so far before dividing by 365, so the last day of a leap
    // year does not spill into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March-based year, so they get the year
    // back here.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DayOfWeek(const DateTime& d)  // 0 = Sunday
{
    long long days = DaysFromCivil(d.year, d.month, d.day);
    // Day 0 was a Thursday, hence the 4. The remainder can be as low as -6 for dates before 1970,
    // and adding 7 keeps the result in 0 to 6.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int DayOfYear(const DateTime& d)
{
    // Counts from 1, so 1 January gives 1 and 31 December of a leap year gives 366.
    return static_cast<int>(DaysFromCivil(d.year, d.month, d.day) - DaysFromCivil(d.year, 1, 1)) + 1;
}

void CurrentYearMonth(int& year, int& month)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Uses the process's local time zone, so around midnight at a month's end the defaults follow
    // the local date, not UTC. The fields count years from 1900 and months from 0.
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
}

enum class Tok {
    Literal,
    Fm,
    Fx,
    SYyyy,
    Yyyy,
    Yyy,
    Yy,
    Y,
    Rrrr,
    Rr,
    Month,
    Mon,
    Mm,
    Ddd,
    Dd,
    Day,
    Dy,
    D,
    Hh24,
    Hh12,
    Mi,
    Sssss,
    Ss,
    Ff,
    Am,
    AmDots,
    X,
    Tzh,
    Tzm,
    Tzr,
    J,
    Q,
    Ww,
    Iw,
    W,
};

enum class Case { Upper, Capital, Lower };

struct Token {
    Tok tok = Tok::Literal;
    // Text to write or match for Tok::Literal. For elements found in kSpellings it is the spelling
    // as typed, which supplies the letter case and the length to advance; it stays empty for FF.
    std::wstring literal;
    Case letter_case = Case::Upper;
    int digits = 0;  // FFn
};

struct Spelling {
    const wchar_t* text;
    Tok tok;
};

// Longest spellings first, so that "MONTH" wins over "MON" and "MM".
const Spelling kSpellings[] = {
    {L"SYYYY", Tok::SYyyy}, {L"YYYY", Tok::Yyyy},   {L"YYY", Tok::Yyy},     {L"YY", Tok::Yy},
    {L"RRRR", Tok::Rrrr},   {L"RR", Tok::Rr},       {L"MONTH", Tok::Month}, {L"MON", Tok::Mon},
    {L"MM", Tok::Mm},       {L"DDD", Tok::Ddd},     {L"DD", Tok::Dd},       {L"DAY", Tok::Day},
    {L"DY", Tok::Dy},       {L"HH24", Tok::Hh24},   {L"HH12", Tok::Hh12},   {L"HH", Tok::Hh12},
    {L"MI", Tok::Mi},       {L"SSSSS", Tok::Sssss}, {L"SS", Tok::Ss},       {L"A.M.", Tok::AmDots},
    {L"P.M.", Tok::AmDots}, {L"AM", Tok::Am},       {L"PM", Tok::Am},       {L"TZH", Tok::Tzh},
    {L"TZM", Tok::Tzm},     {L"TZR", Tok::Tzr},     {L"FM", Tok::Fm},       {L"FX", Tok::Fx},
    {L"IW", Tok::Iw},       {L"WW", Tok::Ww},       {L"Y", Tok::Y},         {L"D", Tok::D},
    {L"J", Tok::J},         {L"Q", Tok::Q},         {L"W", Tok::W},         {L"X", Tok::X},
};

// Compares at position `at` and raises only the text, so `word` has to be upper case. Text that
// ends inside the word does not match, and an `at` beyond the end is harmless for a non-empty
// word.
bool StartsWithNoCase(std::wstring_view s, size_t at, const wchar_t* word)
{
    for (size_t k = 0; word[k]; ++k) {
        if (at + k >= s.size() || std::towupper(s[at + k]) != static_cast<wint_t>(word[k]))
            return false;
    }
    return true;
}

// Appends to `out` without clearing it. On an unknown element it sets `error` and returns false,
// but the tokens found before that point stay in `out`; on success `error` is left alone.
bool Tokenize(std::wstring_view fmt, std::vector<Token>& out, std::string& error)
{
    size_t i = 0;
    while (i < fmt.size()) {
        wchar_t c = fmt[i];
        if (c == L'"') {
            // A quoted part becomes one literal without its quotes. A missing closing quote makes
            // the rest of the model literal, and i then lands one past the end, which the loop
            // condition tolerates.
            size_t end = fmt.find(L'"', i + 1);
            if (end == std::wstring_view::npos)
                end = fmt.size();
            Token t;
            t.literal = std::wstring(fmt.substr(i + 1, end - i - 1));
            out.push_back(t);
            i = end + 1;
            continue;
        }
        // Punctuation, blanks and digits outside quotes each become a literal of one character.
        if (!std::iswalpha(c)) {
            Token t;
            t.literal = std::wstring(1, c);
            out.push_back(t);
            ++i;
            continue;
        }
        // Handled apart from kSpellings because one digit from 1 to 9 may belong to the element:
        // FF3 is one token with digits 3, while plain FF keeps digits 0, meaning not given.
        if (StartsWithNoCase(fmt, i, L"FF")) {
            Token t;
            t.tok = Tok::Ff;
            i += 2;
            if (i < fmt.size() && fmt[i] >= L'1' && fmt[i] <= L'9')
                t.digits = fmt[i++] - L'0';
            out.push_back(t);
            continue;
        }
        bool found = false;
        // The first hit wins, so the table order decides how letters are grouped: "HH24MI" becomes
        // HH24 and MI, and a single D is taken only when DDD, DD, DAY and DY have not matched.
        for (const auto& sp : kSpellings) {
            if (StartsWithNoCase(fmt, i, sp.text)) {
                Token t;
                t.tok = sp.tok;
                t.literal = std::wstring(fmt.substr(i, std::wcslen(sp.text)));
                bool first_upper = std::iswupper(fmt[i]);
                // The first two letters choose the case of a written name: MONTH gives MARCH,
                // Month gives March and month gives march. A one-letter element reuses its first
                // letter, so it cannot come out as Capital.
                bool second_upper = t.literal.size() > 1 ? std::iswupper(t.literal[1]) != 0 : first_upper;
                t.letter_case = !first_upper ? Case::Lower : second_upper ? Case::Upper : Case::Capital;
                out.push_back(t);
                i += t.literal.size();
                found = true;
                break;
            }
        }
        if (!found) {
            error = "ORA-01821: date format not recognized";
            return false;
        }
    }
    return true;
}

std::wstring Cased(const std::string& upper, Case c)
{
    std::wstring w;
    for (size_t k = 0; k < upper.size(); ++k) {
        wchar_t ch = static_cast<wchar_t>(upper[k]);
        if (c == Case::Lower || (c == Case::Capital && k > 0))
            ch = static_cast<wchar_t>(std::towlower(ch));
        w += ch;
    }
    return w;
}

// `fill_mode` true means FM is on, which drops the leading zeros: 3 with width 2 is "3" then and
// "03" otherwise. The width is a minimum, so longer values are not cut.
std::wstring Number(long long v, int width, bool fill_mode)
{
    wchar_t buf[32];
    if (fill_mode)
        std::swprintf(buf, 32, L"%lld", v);
    else
        std::swprintf(buf, 32, L"%0*lld", width, v);
    return buf;
}

}  // namespace

// Compares the stored fields, not the instant: 12:00 at +01:00 and 11:00 at +00:00 are different
// values.
bool DateTime::operator==(const DateTime& o) const
{
    return year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second && nanos == o.nanos && has_tz == o.has_tz &&
           tz_minutes == o.tz_minutes;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An impossible month has no days, so no day number can fit it, and the table is not indexed
    // out of range.
    if (month < 1 || month > 12)
        return 0;
    // Works on astronomical years, so year 0 (1 BC) is a leap year. 2000 is one as well, 1900 is
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Tests month and day together through DaysInMonth, and the time fields against their ranges. The
// year and the offset are not tested.
bool IsValid(const DateTime& d)
{
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month) &&
           d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60 && d.nanos >= 0 && d.nanos < 1000000000;
}

// Passing means only that Tokenize knows every element. Q, WW, IW and W pass here because Format
// can write them, yet ParseFormatted refuses them.
bool IsValidFormat(std::wstring_view fmt, std::string& error)
{
    std::vector<Token> tokens;
    return Tokenize(fmt, tokens, error);
}

// Month and weekday names are looked up by index without a range check, so `d` should satisfy
// IsValid. The result of Tokenize is not looked at: for a model with an unknown element, the part
// before it is written. Use IsValidFormat first where an error is wanted.
std::wstring Format(const DateTime& d, std::wstring_view fmt, int ff_digits)
{
    std::vector<Token> tokens;
    std::string error;
    Tokenize(fmt, tokens, error);
    std::wstring out;
    bool fm = false;
    int year = d.year;
    // Midnight and noon are both written as 12; hour 13 becomes 1.
    int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    for (const auto& t : tokens) {
        switch (t.tok) {
        case Tok::Literal:
            out += t.literal;
            break;
        case Tok::Fm:
            // A toggle: each FM reverses the padding for what follows, so a second one brings back
            // zeros and blanks.
            fm = !fm;
            break;
        case Tok::Fx:
            break;
        case Tok::SYyyy:
            out += year < 0 ? L"-" : L" ";
            out += Number(year < 0 ? -year : year, 4, fm);
            break;
        case Tok::Yyyy:
        case Tok::Rrrr:
            out += Number(year < 0 ? -year : year, 4, fm);
            break;
        case Tok::Yyy:
            out += Number((year < 0 ? -year : year) % 1000, 3, fm);
            break;
        case Tok::Yy:
        case Tok::Rr:
            out += Number((year < 0 ? -year : year) % 100, 2, fm);
            break;
        case Tok::Y:
            out += Number((year < 0 ? -year : year) % 10, 1, fm);
            break;
        case Tok::Month: {
            std::wstring name = Cased(kMonths[d.month - 1], t.letter_case);
            // Pads to the length of SEPTEMBER, the longest month name, so columns line up: MAY is
            // followed by six blanks unless FM is on.
            if (!fm)
                name.resize(9, L' ');
            out += name;
            break;
        }
        case Tok::Mon:
            out += Cased(std::string(kMonths[d.month - 1], 3), t.letter_case);
            break;
        case Tok::Mm:
            out += Number(d.month, 2, fm);
            break;
        case Tok::Ddd:
            out += Number(DayOfYear(d), 3, fm);
            break;
        case Tok::Dd:
            out += Number(d.day, 2, fm);
            break;
        case Tok::Day: {
            std::wstring name = Cased(kDays[DayOfWeek(d)], t.letter_case);
            if (!fm)
                name.resize(9, L' ');
            out += name;
            break;
        }
        case Tok::Dy:
            out += Cased(std::string(kDays[DayOfWeek(d)], 3), t.letter_case);
            break;
        case Tok::D:
            out += Number(DayOfWeek(d) + 1, 1, fm);
            break;
        case Tok::Hh24:
            out += Number(d.hour, 2, fm);
            break;
        case Tok::Hh12:
            out += Number(hour12, 2, fm);
            break;
        case Tok::Mi:
            out += Number(d.minute, 2, fm);
            break;
        case Tok::Ss:
            out += Number(d.second, 2, fm);
            break;
        case Tok::Sssss:
            out += Number(d.hour * 3600 + d.minute * 60 + d.second, 5, fm);
            break;
        case Tok::Ff: {
            // A digit in the model beats `ff_digits`, and an `ff_digits` outside 1 to 9 falls back
            // to 6.
            int digits = t.digits ? t.digits : (ff_digits >= 1 && ff_digits <= 9 ? ff_digits : 6);
            int v = d.nanos;
            // Cuts digits off rather than rounding: 123456789 nanoseconds with FF3 is divided six
            // times and leaves 123.
            for (int k = 9; k > digits; --k)
                v /= 10;
            // FM is ignored here because leading zeros carry value in a fraction: 5000000
            // nanoseconds with FF3 must be "005", not "5".
            out += Number(v, digits, false);
            break;
        }
        case Tok::Am:
            out += Cased(d.hour < 12 ? "AM" : "PM", t.letter_case);
            break;
        case Tok::AmDots:
            out += Cased(d.hour < 12 ? "A.M." : "P.M.", t.letter_case);
            break;
        case Tok::X:
            out += L'.';
            break;
        case Tok::Tzh: {
            int m = d.tz_minutes;
            // The sign comes from the whole offset, not from the hours, so an offset of -30
            // minutes still writes "-00".
            out += m < 0 ? L'-' : L'+';
            out += Number((m < 0 ? -m : m) / 60, 2, false);
            break;
        }
        case Tok::Tzm: {
            int m = d.tz_minutes < 0 ? -d.tz_minutes : d.tz_minutes;
            out += Number(m % 60, 2, false);
            break;
        }
        case Tok::Tzr: {
            int m = d.tz_minutes;
            out += m < 0 ? L'-' : L'+';
            m = m < 0 ? -m : m;
            out += Number(m / 60, 2, false) + L":" + Number(m % 60, 2, false);
            break;
        }
        case Tok::J:
            // 2440588 is the Julian day number of 1970-01-01, the day 0 of DaysFromCivil.
            out += Number(DaysFromCivil(d.year, d.month, d.day) + 2440588, 7, fm);
            break;
        case Tok::Q:
            out += Number((d.month - 1) / 3 + 1, 1, fm);
            break;
        case Tok::Ww:
            // Week 1 starts on 1 January whatever its weekday, so 8 January opens week 2. W counts
            // the same way from the first of the month.
            out += Number((DayOfYear(d) - 1) / 7 + 1, 2, fm);
            break;
        case Tok::Iw: {
            // ISO week: the week with the year's first Thursday is week 1.
            long long days = DaysFromCivil(d.year, d.month, d.day);
            int wd = static_cast<int>(((days % 7) + 7 + 3) % 7);  // 0 = Monday
            // The Thursday of the same Monday-based week decides which year the week belongs to.
            // For Friday 2021-01-01 wd is 4, the Thursday is 2020-12-31, 365 days after
            // 2020-01-01, and 365 / 7 + 1 gives week 53.
            long long thursday = days - wd + 3;
            int ty, tm, td;
            CivilFromDays(thursday, ty, tm, td);
            long long first = DaysFromCivil(ty, 1, 1);
            out += Number((thursday - first) / 7 + 1, 2, fm);
            break;
        }
        case Tok::W:
            out += Number((d.day - 1) / 7 + 1, 1, fm);
            break;
        }
    }
    return out;
}

// Reads the elements in model order, keeps those that depend on each other aside, and combines
// them after the loop. On success `error` is cleared and `*error_code` keeps its earlier value, so
// the return value is what tells success.
bool ParseFormatted(std::wstring_view text, std::wstring_view fmt, DateTime& out,
                    std::string& error, int* error_code)
{
    // Builds the message with the code padded to five digits, 1843 becoming ORA-01843, and returns
    // false so that a branch can leave with one statement.
    auto fail = [&](int code, const char* msg) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "ORA-%05d: %s", code, msg);
        error = buf;
        if (error_code)
            *error_code = code;
        return false;
    };
    std::vector<Token> tokens;
    if (!Tokenize(fmt, tokens, error)) {
        if (error_code)
            *error_code = 1821;
        return false;
    }
    // Runs before any text is read, so such a model is refused even when the text would end before
    // reaching the element.
    for (const Token& t : tokens) {
        if (t.tok == Tok::Q || t.tok == Tok::Ww || t.tok == Tok::Iw || t.tok == Tok::W)
            return fail(1820, "format code cannot appear in date input format");
    }
    int cur_year, cur_month;
    CurrentYearMonth(cur_year, cur_month);
    DateTime d;
    d.year = cur_year;
    d.month = cur_month;
    d.day = 1;
    // These four wait until the loop ends because the elements may come in any order, for example
    // the meridian before the hour. -1 means not seen.
    int hour12 = -1;
    int meridian = -1;  // 0 AM, 1 PM
    int sssss = -1;
    long long julian = -1;
    size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
    };
    // Skips blanks, then takes at most `max_digits` digits and fails when there is none. The limit
    // is what lets YYYYMMDD split "20240301" into 2024, 03 and 01 with no separators.
    auto read_number = [&](int max_digits, long long& v, bool allow_sign = false) {
        skip_blanks();
        bool neg = false;
        if (allow_sign && i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
            neg = text[i] == L'-';
            ++i;
        }
        size_t start = i;
        v = 0;
        while (i < text.size() && i - start < static_cast<size_t>(max_digits) && std::iswdigit(text[i]))
            v = v * 10 + (text[i++] - L'0');
        if (neg)
            v = -v;
        return i > start;
    };
    // Both callers pass `full` as true, so MON also takes "MARCH" and MONTH also takes "MAR".
    // `index` is set only on a match.
    auto read_name = [&](const char* const* names, int count, int& index, bool full) {
        skip_blanks();
        // Full names first, so that "MARCH" is not read as "MAR" + "CH".
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < count; ++k) {
                std::string name = names[k];
                if (pass == 1)
                    name = name.substr(0, 3);
                else if (!full)
                    continue;
                std::wstring wname(name.begin(), name.end());
                if (StartsWithNoCase(text, i, wname.c_str())) {
                    index = k;
                    i += wname.size();
                    return true;
                }
            }
        }
        return false;
    };
    // Picks the century from the halves of the century that both years fall in. In 2024, 24 gives
    // 2024 and 75 gives 1975; in 2060, 10 gives 2110 and 75 gives 2075.
    auto rr_year = [&](long long yy) {
        int cur_century = cur_year / 100 * 100;
        int cur_yy = cur_year % 100;
        if (yy < 50)
            return static_cast<int>(cur_yy < 50 ? cur_century + yy : cur_century + 100 + yy);
        return static_cast<int>(cur_yy < 50 ? cur_century - 100 + yy : cur_century + yy);
    };

    // Oracle reads YY and RR as YYYY and RRRR when the text holds a longer
    // year: up to two more digits right after the first two, where the model
    // goes on with punctuation or ends, extend the year read so far.
    size_t token = 0;
    auto read_full_year = [&](long long& year) {
        // Example: with YY-MM, "2024-03" first reads 20, then extends it to 2024. With YYMMDD the
        // next token is an element, so in "240301" the digits after 24 are left for MM.
        const bool punctuation_next = token + 1 >= tokens.size() || tokens[token + 1].tok == Tok::Literal;
        if (!punctuation_next || i >= text.size() || !std::iswdigit(text[i]))
            return false;
        for (int n = 0; n < 2 && i < text.size() && std::iswdigit(text[i]); ++n)
            year = year * 10 + (text[i++] - L'0');
        return true;
    };

    for (size_t k = 0; k < tokens.size(); ++k) {
        // Tells read_full_year which token is current, so it can look at the one after it.
        token = k;
        const Token& t = tokens[k];
        if (i >= text.size() && t.tok != Tok::Fm && t.tok != Tok::Fx) {
            // Oracle accepts input that ends before the model; the rest keeps its defaults.
            break;
        }
        long long v = 0;
        switch (t.tok) {
        case Tok::Literal:
            for (wchar_t fc : t.literal) {
                if (i >= text.size())
                    break;
                wchar_t ic = text[i];
                // Letters and digits of a literal must be in the text, ignoring case. Punctuation
                // may be missing: where the text has a letter or digit instead, nothing is
                // consumed, so "20240301" fits YYYY-MM-DD.
                if (std::iswalnum(fc)) {
                    if (std::towupper(ic) == std::towupper(fc))
                        ++i;
                    else
                        return fail(1861, "literal does not match format string");
                } else if (!std::iswalnum(ic)) {
                    ++i;  // any punctuation or blank stands for any other
                }
            }
            break;
        case Tok::Fm:
        case Tok::Fx:
            break;
        case Tok::SYyyy:
        case Tok::Yyyy:
            if (!read_number(4, v, t.tok == Tok::SYyyy))
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            if (v == 0)
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            // There is no year 0 in the text, so negative years shift by one to the astronomical
            // count: -1 is stored as 0 and -44 as -43.
            d.year = static_cast<int>(v < 0 ? v + 1 : v);
            break;
        case Tok::Yyy:
            if (!read_number(3, v))
                return fail(1861, "literal does not match format string");
            d.year = cur_year / 1000 * 1000 + static_cast<int>(v);
            break;
        case Tok::Yy:
            if (!read_number(2, v))
                return fail(1861, "literal does not match format string");
            // A two-digit year stays in the current century, unlike RR: in 2024, 98 means 2098
            // here and 1998 there.
            if (read_full_year(v))
                d.year = static_cast<int>(v);
            else
                d.year = cur_year / 100 * 100 + static_cast<int>(v);
            if (d.year == 0)
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            break;
        case Tok::Y:
            if (!read_number(1, v))
                return fail(1861, "literal does not match format string");
            d.year = cur_year / 10 * 10 + static_cast<int>(v);
            break;
        case Tok::Rrrr: {
            size_t start = i;
            if (!read_number(4, v))
                return fail(1861, "literal does not match format string");
            // Leading blanks are taken out of the count because only the digits typed decide: "24"
            // goes through rr_year, while "0024" is the year 24.
            size_t n = i;
            while (start < n && std::iswspace(text[start]))
                ++start;
            d.year = n - start <= 2 ? rr_year(v) : static_cast<int>(v);
            if (d.year == 0)
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case Tok::Rr:
            if (!read_number(2, v))
                return fail(1861, "literal does not match format string");
            d.year = read_full_year(v) ? static_cast<int>(v) : rr_year(v);
            if (d.year == 0)
                return fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
            break;
        case Tok::Month:
        case Tok::Mon: {
            int index;
            if (!read_name(kMonths, 12, index, true))
                return fail(1843, "not a valid month");
            d.month = index + 1;
            break;
        }
        case Tok::Mm:
            if (!read_number(2, v) || v < 1 || v > 12)
                return fail(1843, "not a valid month");
            d.month = static_cast<int>(v);
            break;
        case Tok::Ddd:
            if (!read_number(3, v) || v < 1 || v > 366)
                return fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
            {
                int y, m, dd;
                // Goes through the day count using the year held so far: day 61 of 2024 gives 1
                // March.
                CivilFromDays(DaysFromCivil(d.year, 1, 1) + v - 1, y, m, dd);
                d.month = m;
                d.day = dd;
            }
            break;
        case Tok::Dd:
            // Checks only against 31, since the month or year may come later in the model, as in
            // DD-MM-YYYY. The exact limit is tested after the loop.
            if (!read_number(2, v) || v < 1 || v > 31)
                return fail(1847, "day of month must be between 1 and last day of month");
            d.day = static_cast<int>(v);
            break;
        case Tok::Day:
        case Tok::Dy: {
            int index;
            // The name has to be a real weekday, but it sets no part of the date.
            if (!read_name(kDays, 7, index, true))
                return fail(1846, "not a valid day of the week");
            break;
        }
        case Tok::D:
            if (!read_number(1, v) || v < 1 || v > 7)
                return fail(1839, "date not valid for month specified");
            break;
        case Tok::Hh24:
            if (!read_number(2, v) || v > 23)
                return fail(1850, "hour must be between 0 and 23");
            d.hour = static_cast<int>(v);
            break;
        case Tok::Hh12:
            if (!read_number(2, v) || v < 1 || v > 12)
                return fail(1849, "hour must be between 1 and 12");
            hour12 = static_cast<int>(v);
            break;
        case Tok::Mi:
            if (!read_number(2, v) || v > 59)
                return fail(1851, "minutes must be between 0 and 59");
            d.minute = static_cast<int>(v);
            break;
        case Tok::Ss:
            if (!read_number(2, v) || v > 59)
                return fail(1852, "seconds must be between 0 and 59");
            d.second = static_cast<int>(v);
            break;
        case Tok::Sssss:
            if (!read_number(5, v) || v > 86399)
                return fail(1853, "seconds in day must be between 0 and 86399");
            sssss = static_cast<int>(v);
            break;
        case Tok::Ff: {
            size_t start = i;
            if (!read_number(t.digits ? t.digits : 9, v))
                return fail(1880, "the fractional seconds must be between 0 and 999999999");
            // Scales the digits to nanoseconds: "5" is multiplied by ten eight times and becomes
            // 500000000.
            for (size_t n = i - start; n < 9; ++n)
                v *= 10;
            d.nanos = static_cast<int>(v);
            break;
        }
        case Tok::Am:
        case Tok::AmDots: {
            skip_blanks();
            bool dots = t.tok == Tok::AmDots;
            if (StartsWithNoCase(text, i, dots ? L"A.M." : L"AM")) {
                meridian = 0;
            } else if (StartsWithNoCase(text, i, dots ? L"P.M." : L"PM")) {
                meridian = 1;
            } else {
                return fail(1855, "AM/A.M. or PM/P.M. required");
            }
            i += dots ? 4 : 2;
            break;
        }
        case Tok::X:
            // The separator is optional; when the text has neither a point nor a comma, nothing is
            // consumed.
            if (i < text.size() && (text[i] == L'.' || text[i] == L','))
                ++i;
            break;
        case Tok::Tzh:
            if (!read_number(2, v, true))
                return fail(1874, "time zone hour must be between -15 and 15");
            d.has_tz = true;
            d.tz_minutes = static_cast<int>(v) * 60;
            break;
        case Tok::Tzm:
            if (!read_number(2, v) || v > 59)
                return fail(1875, "time zone minute must be between 0 and 59");
            // Continues in the direction of the offset stored by TZH, so TZH has to come first:
            // "-05" then "30" gives -300 - 30 = -330.
            d.tz_minutes += d.tz_minutes < 0 ? -static_cast<int>(v) : static_cast<int>(v);
            break;
        case Tok::Tzr: {
            skip_blanks();
            long long h = 0, m = 0;
            // The minus is noted before the number is read, because in "-00:30" the hour is 0 and
            // cannot carry the sign. The result is -30.
            bool neg = i < text.size() && text[i] == L'-';
            if (!read_number(2, h, true))
                return fail(1857, "not a valid time zone");
            if (i < text.size() && text[i] == L':') {
                ++i;
                read_number(2, m);
            }
            d.has_tz = true;
            d.tz_minutes = static_cast<int>((h < 0 ? -h : h) * 60 + m) * (neg ? -1 : 1);
            break;
        }
        case Tok::J:
            if (!read_number(7, v) || v < 1)
                return fail(1854, "julian date must be between 1 and 5373484");
            julian = v;
            break;
        case Tok::Q:
        case Tok::Ww:
        case Tok::Iw:
        case Tok::W:
            return fail(1820, "format code cannot appear in date input format");
        }
    }
    // Blanks after the last element are accepted; any other remaining text is an error.
    skip_blanks();
    if (i < text.size())
        return fail(1830, "date format picture ends before converting entire input string");
    // A Julian day replaces year, month and day as a whole, whatever other elements set.
    if (julian >= 0)
        CivilFromDays(julian - 2440588, d.year, d.month, d.day);
    // The remainder turns 12 into 0 before PM adds 12, so 12 AM is hour 0, 12 PM is 12 and 1 PM is
    // 13. A PM with HH24 adds 12 only to hours below 12.
    if (hour12 >= 0)
        d.hour = hour12 % 12 + (meridian == 1 ? 12 : 0);
    else if (meridian == 1 && d.hour < 12)
        d.hour += 12;
    // Applied last, so it overrides hour, minute and second: 45296 becomes 12:34:56.
    if (sssss >= 0) {
        d.hour = sssss / 3600;
        d.minute = sssss / 60 % 60;
        d.second = sssss % 60;
    }
    // Only the upper limit needs testing, as the branches above keep the day at 1 or more and the
    // month within 1 to 12.
    if (d.day > DaysInMonth(d.year, d.month))
        return fail(1839, "date not valid for month specified");
    out = d;
    error.clear();
    return true;
}

// Checks the shape of the text, not the ranges of its numbers; IsValid covers those. The whole
// text must be consumed.
bool ParseIso(std::string_view s, DateTime& out)
{
    DateTime d;
    size_t i = 0;
    auto num = [&](int max_digits, int& v) {
        size_t start = i;
        v = 0;
        while (i < s.size() && i - start < static_cast<size_t>(max_digits) && s[i] >= '0' && s[i] <= '9')
            v = v * 10 + (s[i++] - '0');
        return i > start;
    };
    auto expect = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    // A colon in third place marks a bare time such as "12:30:00". The date then keeps the
    // struct's defaults, 0001-01-01.
    bool time_only = s.size() >= 3 && s[2] == ':';
    if (!time_only) {
        // Nine digits is the most an int holds without any risk of overflow, so longer years fail
        // at the dash.
        if (!num(9, d.year) || !expect('-') || !num(2, d.month) || !expect('-') || !num(2, d.day))
            return false;
        // The separator is skipped only when a digit follows, so that in "0044-03-15 BC" the blank
        // is still there for the suffix test.
        if (i < s.size() && (s[i] == ' ' || s[i] == 'T') && i + 1 < s.size() && s[i + 1] >= '0' &&
            s[i + 1] <= '9')
            ++i;
    }
    if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (!num(2, d.hour) || !expect(':') || !num(2, d.minute) || !expect(':') || !num(2, d.second))
            return false;
        if (expect('.')) {
            size_t start = i;
            int v = 0;
            num(9, v);
            for (size_t n = i - start; n < 9; ++n)
                v *= 10;
            d.nanos = v;
            // Digits beyond the ninth are dropped, not rounded.
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i;
        }
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            bool neg = s[i] == '-';
            ++i;
            int h = 0, m = 0, sec = 0;
            num(2, h);
            if (expect(':'))
                num(2, m);
            // Offset seconds are read to get past them and then discarded, since offsets are kept
            // in whole minutes.
            if (expect(':'))
                num(2, sec);
            d.has_tz = true;
            d.tz_minutes = (h * 60 + m) * (neg ? -1 : 1);
        }
    }
    if (s.substr(i) == " BC") {
        // Turns the BC year into the astronomical one: 1 BC becomes 0 and 44 BC becomes -43.
        d.year = 1 - d.year;
        i = s.size();
    }
    if (i != s.size())
        return false;
    out = d;
    return true;
}

// The parts come in the order ParseIso reads them: date, time, fraction, offset, BC. A fraction
// appears only if it is not zero, and an offset only if the value has one, even when the flags ask
// for them.
std::string ToIso(const DateTime& d, bool with_fraction, bool with_tz)
{
    char buf[80];
    // Undoes the BC shift, so -43 is written as 0044 with " BC" added at the end.
    int year = d.year <= 0 ? 1 - d.year : d.year;
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, d.month, d.day,
                          d.hour, d.minute, d.second);
    std::string s(buf, static_cast<size_t>(n));
    if (with_fraction && d.nanos) {
        std::snprintf(buf, sizeof buf, ".%09d", d.nanos);
        s += buf;
    }
    if (with_tz && d.has_tz) {
        int m = d.tz_minutes < 0 ? -d.tz_minutes : d.tz_minutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", d.tz_minutes < 0 ? '-' : '+', m / 60, m % 60);
        s += buf;
    }
    if (d.year <= 0)
        s += " BC";
    return s;
}

}  // namespace ocilib
