/*
 * Checks how OracleIntervalText rewrites the interval text of the server in Oracle's form, with a
 * leading sign, padded fields and a fixed number of fraction digits. Text it cannot read comes
 * back unchanged.
 */
#include <gtest/gtest.h>

#include "ocilib/interval_text.h"

namespace {

// Mixed signs are summed before writing: -1 day and +02:03:04 make -79016 seconds, shown as -00
// 21:56:56. Months beside days count as 30 days, so +1-2 +3 becomes 14 * 30 + 3 = 423. Fractions
// are rounded, and 1.995 with two digits carries into 02.00.
TEST(IntervalText, ServerTextReadsAsOraclesClientShowsIt)
{
    const struct {
        const char* server;
        bool year_month;
        int digits;
        const char* shown;
        // A minimum width: 123 days stay whole under 2, while 9 pads one day to 000000001. Rows
        // that leave it out get 2.
        int day_digits = 2;
    } cases[] = {
        {"1 year 2 mons", true, 0, "+01-02"},
        {"1 year 2 mons", false, 6, "+01-02"},  // months only: a year-to-month value
        {"-2 years -3 mons", true, 0, "-02-03"},
        {"00:00:00", true, 0, "+00-00"},
        {"1 day 02:03:04", false, 6, "+01 02:03:04.000000"},
        {"12:00:00", false, 6, "+00 12:00:00.000000"},
        {"00:00:01.5", false, 6, "+00 00:00:01.500000"},
        {"00:00:01.123456", false, 2, "+00 00:00:01.12"},
        {"00:00:01.995", false, 2, "+00 00:00:02.00"},
        {"-1 days +02:03:04", false, 6, "-00 21:56:56.000000"},
        {"-00:05:00", false, 6, "-00 00:05:00.000000"},
        {"123 days", false, 0, "+123 00:00:00"},
        {"1 mon 1 day", false, 6, "+31 00:00:00.000000"},
        {"not an interval", false, 6, "not an interval"},
        // The difference of two TIMESTAMPs: INTERVAL DAY(9) TO SECOND(9).
        {"1 day 00:59:59.5", false, 9, "+000000001 00:59:59.500000000", 9},
        {"-00:00:01.25", false, 9, "-000000000 00:00:01.250000000", 9},
        // The sessions' sql_standard style: one leading sign for the whole
        // value, or a sign on every field when they differ.
        {"1-2", true, 0, "+01-02"},
        {"-1-2", true, 0, "-01-02"},
        {"-0-6", true, 0, "-00-06"},
        {"0", true, 0, "+00-00"},
        {"0", false, 6, "+00 00:00:00.000000"},
        {"1 2:03:04", false, 6, "+01 02:03:04.000000"},
        {"-1 2:00:00", false, 6, "-01 02:00:00.000000"},
        {"-0:00:01.5", false, 6, "-00 00:00:01.500000"},
        {"123 0:00:00", false, 0, "+123 00:00:00"},
        {"-1 +2:03:04", false, 6, "-00 21:56:56.000000"},
        {"+1-2 +3 +4:05:06", false, 6, "+423 04:05:06.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ocilib::OracleIntervalText(c.server, c.year_month, c.digits, c.day_digits), c.shown) << c.server;
}

}  // namespace
