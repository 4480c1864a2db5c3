#include <gtest/gtest.h>

#include "core/date_text.h"

namespace {

DateTextFormat Format(const char* date, const char* time, TimeInDate mode)
{
    DateTextFormat f;
    f.dateFormat = date;
    f.timeFormat = time;
    f.timeInDate = mode;
    return f;
}

// Restores the program-wide formats after a test changed them.
class DisplayFormatGuard {
public:
    DisplayFormatGuard() : saved_(DisplayDateTextFormat()) {}
    ~DisplayFormatGuard() { SetDisplayDateTextFormat(saved_); }

private:
    DateTextFormat saved_;
};

}  // namespace

TEST(DateText, TimeIsShownByTheTimeInDateRule)
{
    const wxDateTime midnight(15, wxDateTime::Jan, 2009, 0, 0, 0);
    const wxDateTime second(15, wxDateTime::Jan, 2009, 0, 0, 1);
    const wxDateTime afternoon(15, wxDateTime::Jan, 2009, 13, 5, 9, 250);

    auto when = Format("%d-%m-%y", "%I:%M %p", TimeInDate::WhenPresent);
    EXPECT_EQ(FormatDateText(midnight, when), "15-01-09");
    EXPECT_EQ(FormatDateText(second, when), "15-01-09 12:00 AM");
    EXPECT_EQ(FormatDateText(afternoon, when), "15-01-09 01:05 PM");
    // Milliseconds alone do not make a time of day.
    EXPECT_EQ(FormatDateText(wxDateTime(15, wxDateTime::Jan, 2009, 0, 0, 0, 500), when), "15-01-09");

    auto always = Format("%d-%b-%Y", "%H:%M:%S", TimeInDate::Always);
    EXPECT_EQ(FormatDateText(midnight, always), "15-Jan-2009 00:00:00");
    auto never = Format("%Y/%m/%d", "%H:%M", TimeInDate::Never);
    EXPECT_EQ(FormatDateText(afternoon, never), "2009/01/15");
    // No paired time format: the blank stays, nothing follows it.
    EXPECT_EQ(FormatDateText(afternoon, Format("%d/%m/%Y", "", TimeInDate::Always)), "15/01/2009 ");
    EXPECT_EQ(FormatDateText(wxDateTime(), when), "");
}

TEST(DateText, ParsesTheCurrentFormatsThenKnownOnesOfTheSameOrder)
{
    auto f = Format("%d-%b-%Y", "%H:%M:%S", TimeInDate::WhenPresent);
    wxDateTime both = ParseDateText("15-Jan-2009 13:05:09", f);
    ASSERT_TRUE(both.IsValid());
    EXPECT_EQ(both.FormatISOCombined(' '), "2009-01-15 13:05:09");

    wxDateTime dateOnly = ParseDateText("15-Jan-2009", f);
    ASSERT_TRUE(dateOnly.IsValid());
    EXPECT_EQ(dateOnly.FormatISOCombined(' '), "2009-01-15 00:00:00");

    // Another of the known formats with the day first, with a 12-hour time.
    wxDateTime other = ParseDateText("15/01/2009 01:05 PM", f);
    ASSERT_TRUE(other.IsValid());
    EXPECT_EQ(other.FormatISOCombined(' '), "2009-01-15 13:05:00");
    // A known format with another order is not the user's.
    EXPECT_FALSE(ParseDateText("2009/01/15 01:05 PM", f).IsValid());

    EXPECT_FALSE(ParseDateText("", f).IsValid());
    EXPECT_FALSE(ParseDateText("not a date", f).IsValid());
}

// The date part is read in the order of the user's format only, the time
// part in any known style; a text the order cannot read is no date.
TEST(DateText, TheDatePartIsReadOnlyInTheOrderOfTheUsersFormat)
{
    const struct {
        const char* date;
        const char* time;
        const char* text;
        const char* read;    // ISO; null: no date
        const char* readIn;  // null: not checked
    } cases[] = {
        {"%m/%d/%Y", "%I:%M %p", "01/02/2080 11:59 PM", "2080-01-02 23:59:00", "%m/%d/%Y %I:%M %p"},
        {"%m/%d/%Y", "%I:%M %p", "01/02/2080 23:59", "2080-01-02 23:59:00", "%m/%d/%Y %H:%M"},
        {"%m/%d/%Y", "%I:%M %p", "01/02/2080 23:59:58", "2080-01-02 23:59:58", nullptr},
        {"%m/%d/%Y", "%I:%M %p", "01/02/2080", "2080-01-02 00:00:00", nullptr},
        {"%m/%d/%Y", "%I:%M %p", "01-02-80 11:59 PM", "1980-01-02 23:59:00", "%m-%d-%y %I:%M %p"},
        {"%m/%d/%Y", "%I:%M %p", "13/02/2080 11:59 PM", nullptr, nullptr},
        {"%m/%d/%Y", "%I:%M %p", "13/02/2080 23:59", nullptr, nullptr},
        {"%m/%d/%Y", "%I:%M %p", "2080/01/02 23:59", nullptr, nullptr},
        {"%m/%d/%Y", "%I:%M %p", "02-Jan-2080", nullptr, nullptr},
        {"%m-%d-%y", "%H:%M", "01-02-80 11:59 PM", "1980-01-02 23:59:00", "%m-%d-%y %I:%M %p"},
        {"%m-%d-%y", "%H:%M", "01-02-80 23:59", "1980-01-02 23:59:00", "%m-%d-%y %H:%M"},
        {"%m-%d-%y", "%H:%M", "01-02-2080 11:59 PM", "2080-01-02 23:59:00", "%m-%d-%Y %I:%M %p"},
        {"%m-%d-%y", "%H:%M", "13-02-80 11:59 PM", nullptr, nullptr},
        {"%m-%d-%y", "%H:%M", "31-12-80", nullptr, nullptr},
        // Nothing reads the whole text: no read cuts a number in two or
        // leaves a number unread behind it.
        {"%m-%d-%y", "%H:%M", "01-02-2080 25:00", nullptr, nullptr},
        {"%m-%d-%y", "%H:%M", "01-02-80 23:59:58.25", "1980-01-02 23:59:58", nullptr},
        {"%Y/%m/%d", "%H:%M:%S", "2080/01/02 11:59 PM", "2080-01-02 23:59:00", nullptr},
        {"%Y/%m/%d", "%H:%M:%S", "01/02/2080 23:59", nullptr, nullptr},
        {"%Y/%m/%d", "%H:%M:%S", "02-01-2080", nullptr, nullptr},
        {"%Y/%m/%d", "%H:%M:%S", "01/02/80", nullptr, nullptr},
        {"%d-%m-%y", "%I:%M %p", "01/02/2080 23:59", "2080-02-01 23:59:00", nullptr},
        {"%d-%m-%y", "%I:%M %p", "02-Jan-2080", "2080-01-02 00:00:00", nullptr},
        {"%d-%m-%y", "%I:%M %p", "01/13/2080", nullptr, nullptr},
        {"%d-%m-%y", "%I:%M %p", "2080/02/01", nullptr, nullptr},
        // A four-digit format typed with two digits reads them as RR does,
        // not as a year of the first century.
        {"%d-%m-%Y", "%H:%M:%S", "15-01-09", "2009-01-15 00:00:00", "%d-%m-%y"},
        {"%d-%m-%Y", "%H:%M:%S", "15-01-2009 01:05 PM", "2009-01-15 13:05:00", nullptr},
        // Two digits are read as RR reads them (until 2050: 00-49 this
        // century, 50-99 the last), never by the toolkit's rule (31-99 in
        // the 1900s).
        {"%d-%m-%y", "%H:%M", "15-01-40 10:00", "2040-01-15 10:00:00", "%d-%m-%y %H:%M"},
        {"%d-%m-%Y", "%H:%M:%S", "15-01-40", "2040-01-15 00:00:00", "%d-%m-%y"},
        {"%m/%d/%Y", "%I:%M %p", "01-02-49 11:59 PM", "2049-01-02 23:59:00", nullptr},
        {"%d-%b-%y", "%H:%M", "29-Feb-36", "2036-02-29 00:00:00", nullptr},
    };
    for (const auto& c : cases) {
        wxString readIn;
        const wxDateTime read = ParseDateText(c.text, Format(c.date, c.time, TimeInDate::WhenPresent), readIn);
        if (!c.read) {
            EXPECT_FALSE(read.IsValid()) << c.date << " " << c.text << " read as "
                                         << read.FormatISOCombined(' ') << " in " << readIn;
            continue;
        }
        ASSERT_TRUE(read.IsValid()) << c.date << " " << c.text;
        EXPECT_EQ(read.FormatISOCombined(' '), c.read) << c.date << " " << c.text;
        if (c.readIn) {
            EXPECT_EQ(readIn, c.readIn) << c.date << " " << c.text;
        }
    }
}

// Oracle's RR, relative to the current year: the two digits' year nearest
// to it.
TEST(DateText, TwoDigitYearsAreReadAsRrReadsThem)
{
    const struct {
        int twoDigits, thisYear, year;
    } cases[] = {
        {40, 2026, 2040}, {49, 2026, 2049}, {50, 2026, 1950}, {80, 2026, 1980}, {0, 2026, 2000},
        {40, 2060, 2140}, {80, 2060, 2080}, {49, 1999, 2049}, {99, 2049, 1999}, {0, 2050, 2100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundedYear(c.twoDigits, c.thisYear), c.year) << c.twoDigits << " in " << c.thisYear;

    // Every reader of a single format goes through the same rule.
    wxDateTime read;
    wxString::const_iterator end;
    const wxString text = "15/01/40 rest";
    ASSERT_TRUE(ParseDateFormat(text, "%d/%m/%y", read, &end));
    EXPECT_EQ(read.GetYear(), RoundedYear(40, wxDateTime::GetCurrentYear()));
    EXPECT_EQ(wxString(end, text.end()), " rest");
    ASSERT_TRUE(ParseDateFormat("15/01/0040", "%d/%m/%Y", read));
    EXPECT_EQ(read.GetYear(), 40);
    EXPECT_FALSE(ParseDateFormat("31/02/40", "%d/%m/%y", read));
}

TEST(DateText, PasteDateTimeUsesTheProgramWideFormat)
{
    DisplayFormatGuard guard;
    SetDisplayDateTextFormat(DateTextFormat());  // the defaults: DD-MM-RR, HH12:MI PM, when present
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 0), "15-01-09");
    EXPECT_EQ(PasteDateTime(2009, 11, 31, 23, 59, 59), "31-12-09 11:59 PM");

    SetDisplayDateTextFormat(Format("%d-%b-%Y", "%H:%M:%S", TimeInDate::Always));
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 0), "15-Jan-2009 00:00:00");
    // Parts out of range give no text instead of a wrong date.
    EXPECT_EQ(PasteDateTime(2009, 12, 1, 0, 0, 0), "");
    EXPECT_EQ(PasteDateTime(2009, 1, 29, 0, 0, 0), "");
    EXPECT_EQ(PasteDateTime(2008, 1, 29, 0, 0, 0), "29-Feb-2008 00:00:00");
}
