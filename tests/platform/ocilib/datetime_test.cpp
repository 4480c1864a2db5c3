/*
 * Checks how DateTime values turn into text and back, first through Format and ParseFormatted with
 * Oracle format models, then through ParseIso and ToIso, and last through the public OCI_ calls.
 * Most tests walk a table of texts and models and compare against values built by Make. The
 * century test depends on the clock of the machine, which it reads through CurrentYear. The last
 * test is one sequence on the same handles, in which a refused text must leave the date of the
 * earlier successful read in place.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "ocilib/datetime.h"
#include "ocilib/ocilib.h"

using ocilib::DateTime;

namespace {

// Sets the fields without any range check, so a time with no date can be written as Make(0, 0, 0,
// 12, 30). The fraction is in whole nanoseconds: half a second is 500000000. Zone fields are not
// covered; a case with an offset sets them on the result.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ns = 0)
{
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.nanos = ns;
    return t;
}

int CurrentYear()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900, so 124 stands for 2024.
    return tm.tm_year + 1900;
}

}  // namespace

// One instant goes through every model, so the rows differ by model alone. The letter case of a
// name element sets the case of the output (MON gives JAN, mon gives jan). Month and Day are
// padded to nine characters, and FM drops that padding along with the leading zero of the day.
// Fractions are cut, not rounded: 123456789 under FF5 gives 12345. SSSSS counts seconds since
// midnight, 14 * 3600 + 7 * 60 + 9 = 50829.
TEST(FormatModel, WritesElements)
{
    const DateTime t = Make(2009, 1, 5, 14, 7, 9, 123456789);
    struct Case {
        const wchar_t* fmt;
        const wchar_t* expected;
        // The number of fraction digits for a plain FF; a digit in the model wins over it, as FF5
        // does here against 6.
        int ff;
    } cases[] = {
        {L"DD-Mon-RRRR HH24:MI:SS", L"05-Jan-2009 14:07:09", 6},
        {L"DD-MON-RR", L"05-JAN-09", 6},
        {L"dd-mon-yyyy", L"05-jan-2009", 6},
        {L"DD-Mon-RRRR HH24:MI:SS.FF5", L"05-Jan-2009 14:07:09.12345", 6},
        {L"HH.MI.SSXFF AM", L"02.07.09.123 PM", 3},
        {L"Month DD, YYYY", L"January   05, 2009", 6},
        {L"FMMonth DD, YYYY", L"January 5, 2009", 6},
        {L"Day DY D DDD", L"Monday    MON 2 005", 6},
        {L"\"Q\"Q WW IW J", L"Q1 01 02 2454837", 6},
        {L"YYYY-MM-DD\"T\"HH24:MI:SS", L"2009-01-05T14:07:09", 6},
        {L"SSSSS", L"50829", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ocilib::Format(t, c.fmt, c.ff), c.expected) << "format " << testing::PrintToString(std::wstring(c.fmt));
}

// The fraction .12 fits the shortest model, FF2; a third significant digit would be lost there and
// the comparison would fail. Each model must carry the whole instant, the fourth one as a Julian
// day plus 86398 seconds.
TEST(FormatModel, ReadsWhatItWrites)
{
    const DateTime t = Make(1999, 12, 31, 23, 59, 58, 120000000);
    const wchar_t* formats[] = {L"DD-Mon-RRRR HH24:MI:SS.FF5", L"YYYY/MM/DD HH12:MI:SS.FF9 AM",
                                L"Month DD YYYY HH24 MI SS FF2", L"J SSSSS.FF3", L"DD.MM.SYYYY HH24:MI:SSXFF"};
    for (const wchar_t* f : formats) {
        DateTime back;
        std::string error;
        std::wstring text = ocilib::Format(t, f, 9);
        ASSERT_TRUE(ocilib::ParseFormatted(text, f, back, error)) << error;
        EXPECT_EQ(back, t) << testing::PrintToString(text);
    }
}

TEST(FormatModel, ReadsLeniently)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* fmt;
        DateTime expected;
    } cases[] = {
        // Case-insensitive names, other punctuation, fewer digits, full month names.
        {L"5-jan-2009 9:3:1", L"DD-Mon-RRRR HH24:MI:SS", Make(2009, 1, 5, 9, 3, 1)},
        {L"05/JANUARY/2009", L"DD-Mon-YYYY", Make(2009, 1, 5)},
        {L"12-Mar-2024 01:02:03.5", L"DD-Mon-RRRR HH24:MI:SS.FF5", Make(2024, 3, 12, 1, 2, 3, 500000000)},
        {L"12:00:00 AM", L"HH:MI:SS AM", Make(0, 0, 0, 0)},
        {L"12:30:00 PM", L"HH12:MI:SS PM", Make(0, 0, 0, 12, 30)},
        {L"29-feb-2000", L"DD-MON-YYYY", Make(2000, 2, 29)},
        {L"  01-Feb-2001  ", L"DD-Mon-YYYY", Make(2001, 2, 1)},
    };
    for (const auto& c : cases) {
        DateTime t;
        std::string error;
        ASSERT_TRUE(ocilib::ParseFormatted(c.text, c.fmt, t, error)) << error;
        // A zero year marks a model with time elements only. The reader then fills in the date
        // from the current month, which changes with the day of the run, so just the time is
        // compared.
        if (c.expected.year) {
            EXPECT_EQ(t.year, c.expected.year);
            EXPECT_EQ(t.month, c.expected.month);
            EXPECT_EQ(t.day, c.expected.day);
        }
        EXPECT_EQ(t.hour, c.expected.hour) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        // A short fraction is read from the left: .5 under FF5 is 500000000 nanoseconds, not five
        // of the smallest unit.
        EXPECT_EQ(t.nanos, c.expected.nanos);
    }
}

TEST(FormatModel, RrPicksTheCenturyNearestNow)
{
    // Oracle's rule for a current year in 00..49: 00..49 this century, 50..99 the last one.
    const int century = CurrentYear() / 100 * 100;
    // From year 50 of a century the RR rule picks other centuries, and the expectations below
    // would no longer hold. The test stops here instead of reporting misleading years.
    ASSERT_LT(CurrentYear() % 100, 50);
    DateTime t;
    std::string error;
    ASSERT_TRUE(ocilib::ParseFormatted(L"01-Jan-49", L"DD-Mon-RR", t, error));
    EXPECT_EQ(t.year, century + 49);
    ASSERT_TRUE(ocilib::ParseFormatted(L"01-Jan-50", L"DD-Mon-RRRR", t, error));
    EXPECT_EQ(t.year, century - 100 + 50);
    // Four written digits count as a full year even when they start with zeros, so 0050 is the
    // year 50 and not 1950.
    ASSERT_TRUE(ocilib::ParseFormatted(L"01-Jan-0050", L"DD-Mon-RRRR", t, error));
    EXPECT_EQ(t.year, 50);
    // YY stays in the current century, so 80 gives 2080 where RR would give 1980.
    ASSERT_TRUE(ocilib::ParseFormatted(L"01-Jan-80", L"DD-Mon-YY", t, error));
    EXPECT_EQ(t.year, century + 80);
    // A four-digit year read by RR or YY stands as written, as Oracle reads
    // them as RRRR and YYYY (DBMS_JOB's broken date, 1 January 4000).
    ASSERT_TRUE(ocilib::ParseFormatted(L"01-01-4000 00:00:00.00000", L"DD-MM-RR HH24:MI:SS.FF5", t, error));
    EXPECT_EQ(t.year, 4000);
    EXPECT_EQ(t.month, 1);
    ASSERT_TRUE(ocilib::ParseFormatted(L"05-Jan-1980", L"DD-Mon-YY", t, error));
    EXPECT_EQ(t.year, 1980);
    ASSERT_TRUE(ocilib::ParseFormatted(L"12/31/2049 23:59", L"MM/DD/RR HH24:MI", t, error));
    EXPECT_EQ(t.year, 2049);
    // Shows that RR consumed all four digits of 2049; had it stopped after two, the hour would not
    // be read from the right place.
    EXPECT_EQ(t.hour, 23);
    // Elements missing from the model: first day of the current month, midnight.
    ASSERT_TRUE(ocilib::ParseFormatted(L"2024", L"YYYY", t, error));
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
}

// The codes separate the kinds of refusal: 1839 for a day the month lacks, 1843 for a bad month,
// 1849 to 1851 for hours and minutes out of range, 1830 for text left over after the model ends,
// and 1820 and 1821 for a fault in the model itself.
TEST(FormatModel, RefusesWhatOracleRefuses)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* fmt;
        int code;
    } cases[] = {
        {L"31-Feb-2001", L"DD-Mon-YYYY", 1839},    {L"01-Foo-2001", L"DD-Mon-YYYY", 1843},
        {L"01-13-2001", L"DD-MM-YYYY", 1843},      {L"01-01-2001 24:00", L"DD-MM-YYYY HH24:MI", 1850},
        {L"01-01-2001 13:00", L"DD-MM-YYYY HH:MI", 1849}, {L"01-01-2001 10:61", L"DD-MM-YYYY HH24:MI", 1851},
        {L"01-01-2001 junk", L"DD-MM-YYYY", 1830}, {L"01-01-2001", L"DD-MM-YYYY QQ", 1820},
        {L"01-01-2001", L"DD-MM-YYYY BOGUS", 1821},
    };
    for (const auto& c : cases) {
        DateTime t;
        std::string error;
        int code = 0;
        EXPECT_FALSE(ocilib::ParseFormatted(c.text, c.fmt, t, error, &code)) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(code, c.code) << error;
        // rfind from position 0 can match at the very start only, which makes this a prefix test.
        EXPECT_EQ(error.rfind("ORA-", 0), 0u) << error;
    }
}

TEST(IsoText, ReadsServerTextAndBack)
{
    DateTime t;
    ASSERT_TRUE(ocilib::ParseIso("2024-03-01 10:11:12.5+05:30", t));
    // The clock fields stay as written and are not shifted to UTC; the offset is kept beside them
    // in minutes, 5 * 60 + 30 = 330.
    EXPECT_EQ(t, [] {
        DateTime e = Make(2024, 3, 1, 10, 11, 12, 500000000);
        e.has_tz = true;
        e.tz_minutes = 330;
        return e;
    }());
    EXPECT_EQ(ocilib::ToIso(t, true, true), "2024-03-01 10:11:12.500000000+05:30");
    ASSERT_TRUE(ocilib::ParseIso("1980-12-17", t));
    EXPECT_EQ(t, Make(1980, 12, 17));
    ASSERT_TRUE(ocilib::ParseIso("0044-03-15 00:00:00 BC", t));
    // Years before Christ are counted with a year zero, so 1 BC is 0 and 44 BC is 1 - 44 = -43.
    // ToIso turns the number back into 0044 with the BC suffix.
    EXPECT_EQ(t.year, -43);
    EXPECT_EQ(ocilib::ToIso(t, false, false), "0044-03-15 00:00:00 BC");
    EXPECT_FALSE(ocilib::ParseIso("17-DEC-80", t));
}

// Through the public calls, as the data layer uses them.
TEST(DateApi, RoundTripsThroughText)
{
    OCI_Date* d = OCI_DateCreate(nullptr);
    ASSERT_TRUE(OCI_DateFromText(d, L"17-Dec-1980 13:45:10", L"DD-Mon-RRRR HH24:MI:SS"));
    // These have no starting value, so the ASSERT on the next call must end the test before they
    // are read.
    int y, mo, day, h, mi, s;
    ASSERT_TRUE(OCI_DateGetDateTime(d, &y, &mo, &day, &h, &mi, &s));
    // Packs the three fields into one number, 1980 * 10000 + 12 * 100 + 17, so that one comparison
    // covers them.
    EXPECT_EQ(y * 10000 + mo * 100 + day, 19801217);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 134510);
    wchar_t buf[64];
    ASSERT_TRUE(OCI_DateToText(d, L"DD-Mon-RRRR HH24:MI:SS", 64, buf));
    EXPECT_STREQ(buf, L"17-Dec-1980 13:45:10");
    // A text the format cannot read: false with the Oracle error, the date unchanged.
    EXPECT_FALSE(OCI_DateFromText(d, L"31-Feb-1980", L"DD-Mon-RRRR"));
    ASSERT_NE(OCI_GetLastError(), nullptr);
    EXPECT_EQ(OCI_ErrorGetOCICode(OCI_GetLastError()), 1839);
    ASSERT_TRUE(OCI_DateToText(d, L"DD-Mon-RRRR", 64, buf));
    EXPECT_STREQ(buf, L"17-Dec-1980");
    EXPECT_TRUE(OCI_DateFree(d));

    OCI_Timestamp* t = OCI_TimestampCreate(nullptr, OCI_TIMESTAMP);
    ASSERT_TRUE(OCI_TimestampFromText(t, L"01-Mar-2024 09:08:07.12345", L"DD-Mon-RRRR HH24:MI:SS.FF5"));
    ASSERT_TRUE(OCI_TimestampToText(t, L"DD-Mon-RRRR HH24:MI:SS.FF5", 64, buf, 5));
    EXPECT_STREQ(buf, L"01-Mar-2024 09:08:07.12345");
    // FF has no digit of its own here and takes its five digits from the last argument.
    ASSERT_TRUE(OCI_TimestampToText(t, L"HH24:MI:SS.FF", 64, buf, 5));
    EXPECT_STREQ(buf, L"09:08:07.12345");
    // Too small a buffer is an error, not a cut text.
    EXPECT_FALSE(OCI_TimestampToText(t, L"DD-Mon-RRRR", 5, buf, 5));
    EXPECT_TRUE(OCI_TimestampFree(t));
}
