// Rules of the common widgets that need no window: list sorting by column
// kind, completion, the time picker's fields, the bar chart's scale and
// ticks, the gauge's text, link commands and the image view's fit.
#include <gtest/gtest.h>

#include <wx/datetime.h>

#include <numeric>

#include "core/date_text.h"
#include "widgets/auto_combo_box.h"
#include "widgets/hyperlink.h"
#include "widgets/hz_bar_layout.h"
#include "widgets/image_box.h"
#include "widgets/list_sort.h"
#include "widgets/own_gauge.h"
#include "widgets/time_fields.h"

namespace {

// Sorts a one-column list and returns its cells in sorted order. The sort rearranges the row
// numbers in the order vector, which must start out holding each row number once; the cells are
// then read through it.
std::vector<wxString> SortedColumn(const std::vector<wxString>& cells, const wxString& type,
                                   int flag)
{
    ListRows rows;
    for (const wxString& c : cells)
        rows.push_back({c});
    std::vector<unsigned> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    SortListOrder(rows, order, 0, type, flag);
    std::vector<wxString> out;
    for (unsigned i : order)
        out.push_back(rows[i][0]);
    return out;
}

TEST(ListSort, OrdersByColumnKind)
{
    // Date cells are read with the display format, so it has to be set before the first sort. It
    // is shared state and stays set after this test.
    DateTextFormat format;
    format.dateFormat = "%d-%m-%Y";
    format.timeFormat = "%H:%M:%S";
    SetDisplayDateTextFormat(format);

    // Flag 0 sorts numbers and text upwards, flag 1 downwards. The same three cells show the kinds
    // apart: as numbers -2, 9, 10, but as text -2, 10, 9. An empty type sorts as text.
    struct Case {
        std::vector<wxString> cells;
        const char* type;
        int flag;
        std::vector<wxString> expected;
    } cases[] = {
        {{"9", "10", "-2"}, "INT", 0, {"-2", "9", "10"}},
        {{"9", "10", "-2"}, "INT", 1, {"10", "9", "-2"}},
        {{"9", "10", "-2"}, "STR", 0, {"-2", "10", "9"}},
        {{"beta", "Alpha", "gamma"}, "STR", 0, {"Alpha", "beta", "gamma"}},
        {{"gamma", "Alpha", "beta"}, "", 1, {"gamma", "beta", "Alpha"}},
        // Newest first under the flag that sorts numbers ascending.
        {{"01-02-2020", "15-06-2023", "31-12-1999"}, "DATE", 0,
         {"15-06-2023", "01-02-2020", "31-12-1999"}},
        {{"01-02-2020", "15-06-2023", "31-12-1999"}, "DATE", 1,
         {"31-12-1999", "01-02-2020", "15-06-2023"}},
        {{"01-02-2020 10:00:00", "01-02-2020 09:00:00"}, "DATE", 0,
         {"01-02-2020 10:00:00", "01-02-2020 09:00:00"}},
        // Unreadable dates gather after the readable ones.
        {{"soon", "01-02-2020", "15-06-2023"}, "DATE", 0, {"15-06-2023", "01-02-2020", "soon"}},
        {{"5", "3", "8", "1", "9", "2", "7", "4", "6", "0"}, "INT", 0,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {{"1", "1", "1"}, "INT", 0, {"1", "1", "1"}},
        {{"x"}, "INT", 0, {"x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedColumn(c.cells, c.type, c.flag), c.expected)
            << c.type << " flag " << c.flag << " first " << c.cells[0];
}

TEST(ListSort, KeepsEveryRowOnceAndShortRowsSortAsEmpty)
{
    // Rows 1 and 3 lack column 1. Row 2 holds "1" and row 0 holds "2", so the order must end in 2,
    // 0. How the two short rows stand to each other is left open.
    ListRows rows = {{"b", "2"}, {"a"}, {"c", "1"}, {}};
    std::vector<unsigned> order = {0, 1, 2, 3};
    SortListOrder(rows, order, 1, "STR", 0);
    // Rows without the column compare as empty text and come first.
    EXPECT_EQ(std::vector<unsigned>(order.begin() + 2, order.end()),
              (std::vector<unsigned>{2, 0}));
    // Sorting a copy of the row numbers shows that none was lost or doubled.
    std::vector<unsigned> seen = order;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 2, 3}));
    // The stored rows are never moved by a sort.
    EXPECT_EQ(rows[0][0], "b");
}

TEST(ListSort, LargeRandomColumnComesOutOrdered)
{
    ListRows rows;
    // A fixed seed gives the same rows in each run. The unsigned multiplication wraps around by
    // definition. The cells lie between -500 and 499, so 2000 rows must contain duplicates.
    unsigned seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        rows.push_back({wxString::Format("%d", int(seed % 1000) - 500)});
    }
    std::vector<unsigned> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    SortListOrder(rows, order, 0, "INT", 0);
    for (size_t i = 1; i < order.size(); ++i) {
        long a = 0, b = 0;
        rows[order[i - 1]][0].ToLong(&a);
        rows[order[i]][0].ToLong(&b);
        // Equal neighbours are allowed because of the duplicates. ASSERT stops at the first pair
        // out of order.
        ASSERT_LE(a, b) << i;
    }
}

TEST(AutoComplete, FirstItemBeginningWithTheTypedTextIgnoringCase)
{
    wxArrayString items;
    items.Add("SCOTT");
    items.Add("SYS");
    items.Add("system");
    struct Case {
        const char* typed;
        // The first match in list order wins, so "sy" gives SYS, while "SYST" is longer than SYS
        // and moves on to system. A text longer than the item, such as "scotty", finds nothing;
        // empty text begins every item and gives the first.
        int expected;
    } cases[] = {{"s", 0}, {"S", 0}, {"sy", 1}, {"SYST", 2}, {"scott", 0},
                 {"x", -1}, {"scotty", -1}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FindCompletion(items, c.typed), c.expected) << c.typed;

    // Printable codes may complete, including those above 127. Backspace, Enter, 127, 255 and the
    // special keys may not.
    for (int key : {32, int('a'), 126, 128, 254})
        EXPECT_TRUE(IsCompletionKey(key)) << key;
    for (int key : {8, 13, 127, 255, int(WXK_LEFT), int(WXK_F1)})
        EXPECT_FALSE(IsCompletionKey(key)) << key;
}

TEST(TimeText, TwelveHourFormWithPaddedHour)
{
    // Hours 0 and 12 both show as 12. A one-digit hour gets a leading space, which keeps the later
    // fields at fixed positions.
    struct Case {
        int h, m, s;
        const char* text;
    } cases[] = {{0, 5, 9, "12:05:09 AM"}, {13, 0, 0, " 1:00:00 PM"}, {12, 30, 0, "12:30:00 PM"},
                 {23, 59, 59, "11:59:59 PM"}, {9, 7, 0, " 9:07:00 AM"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeText(c.h, c.m, c.s), c.text);
}

TEST(TimeFields, DigitsArrowsAndAmPm)
{
    // Each step: field, action ('d' digit, '+' up, '-' down, 'v' value), then the hour,
    // minute expected afterwards.
    struct Step {
        wxTimeField field;
        char action;
        int arg;
        int hour, minute;
    };
    // A digit can depend on the one before it: minute 4 then 5 gives 45, and a third digit starts
    // again at 03. After 6, a 7 would make 67, so the 6 stays. In the AM/PM field 1 means AM and 2
    // means PM; setting PM twice leaves 14 and does not add another 12 hours.
    struct Case {
        const char* name;
        int hour, minute;
        std::vector<Step> steps;
    } cases[] = {
        {"digit 1 at 3 PM gives 1 PM, 1 again 11 AM", 15, 0,
         {{wxTIME_FIELD_HOUR, 'd', 1, 13, 0}, {wxTIME_FIELD_HOUR, 'd', 1, 11, 0}}},
        {"minute pairs", 10, 7,
         {{wxTIME_FIELD_MINUTE, 'd', 4, 10, 4},
          {wxTIME_FIELD_MINUTE, 'd', 5, 10, 45},
          {wxTIME_FIELD_MINUTE, 'd', 3, 10, 3}}},
        {"no wrap at the ends", 23, 0,
         {{wxTIME_FIELD_HOUR, '+', 0, 23, 0}, {wxTIME_FIELD_HOUR, 'v', 0, 0, 0},
          {wxTIME_FIELD_HOUR, '-', 0, 0, 0}}},
        {"A at 2 PM gives 2 AM, P gives PM again", 14, 0,
         {{wxTIME_FIELD_AMPM, 'v', 1, 2, 0}, {wxTIME_FIELD_AMPM, 'v', 2, 14, 0},
          {wxTIME_FIELD_AMPM, 'v', 2, 14, 0}}},
        {"digit 2 on AM/PM gives PM", 2, 0, {{wxTIME_FIELD_AMPM, 'd', 2, 14, 0}}},
        {"second digit beyond 59 is ignored", 1, 7,
         {{wxTIME_FIELD_MINUTE, 'd', 6, 1, 6}, {wxTIME_FIELD_MINUTE, 'd', 7, 1, 6}}},
    };
    for (const Case& c : cases) {
        TimeOfDay t;
        t.hour = c.hour;
        t.minute = c.minute;
        // True when the next digit would be the second of a pair. The caller keeps this state, and
        // DigitValue combines the digit with the field's present value accordingly.
        bool pair = false;
        for (const Step& s : c.steps) {
            if (s.action == 'd') {
                t.SetField(s.field, t.DigitValue(s.field, s.arg, pair));
                pair = !pair;
            } else {
                // An arrow or a directly set value ends the pair, so a digit after it counts as a
                // first one.
                pair = false;
                if (s.action == '+')
                    t.SetField(s.field, t.FieldValue(s.field) + 1);
                else if (s.action == '-')
                    t.SetField(s.field, t.FieldValue(s.field) - 1);
                else
                    t.SetField(s.field, s.arg);
            }
            EXPECT_EQ(t.hour, s.hour) << c.name;
            EXPECT_EQ(t.minute, s.minute) << c.name;
        }
    }
}

TEST(HzBarLayout, ScaleTicksAndSlots)
{
    // A plot 400 pixels wide: margins 30 + 80 and a label area of 40.
    const HzBarLayout l = CalculateHzBar(400 + 30 + 40 + 80, 300, 40, 100, {50, 100});
    ASSERT_TRUE(l.drawable);
    EXPECT_EQ(l.x0, 70);
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.bottom, 220);
    EXPECT_EQ(l.step, 10);
    // Steps of 10 from 0 to 100 make 11 ticks. At 36 pixels apart they span 360 of the 400.
    EXPECT_EQ(l.tickCount, 11);
    EXPECT_EQ(l.tickSpacing, 36);
    for (int i = 0; i < l.tickCount; ++i)
        EXPECT_EQ(HzBarTickText(i * l.step, l.step), wxString::Format("%d", i * 10));
    EXPECT_EQ(l.depth, 15);  // 220 * 0.05 / 0.5 = 22, at most 15
    EXPECT_EQ(l.dy, 7);
    EXPECT_EQ(l.dx, 12);
    // A zero bar still has a length of 3, so it remains visible.
    EXPECT_EQ(HzBarLength(l, 0), 3);
    // Five steps of 36 pixels are 180, and 12 more make 192.
    EXPECT_EQ(HzBarLength(l, 50), int(50 / 10.0 * 36 + 12));

    // The whole part 1234 goes up to the next hundred while the fraction .5 stays; a small value
    // such as 7 is not changed.
    EXPECT_DOUBLE_EQ(RoundHzBarMaximum(1234.5), 1300.5);
    EXPECT_DOUBLE_EQ(RoundHzBarMaximum(7), 7);

    // The number of decimals follows the step: one for 0.5, two for 0.05, three for 0.005, and
    // none for a step of 2.
    struct Tick {
        double step;
        const char* text;
    } ticks[] = {{0.5, "%4.1f"}, {0.05, "%4.2f"}, {0.005, "%4.3f"}, {2, "%d"}};
    for (const Tick& t : ticks)
        EXPECT_EQ(HzBarTickText(3 * t.step, t.step),
                  wxString(t.text) == "%d" ? wxString::Format("%d", int(3 * t.step))
                                           : wxString::Format(t.text, 3 * t.step));

    // Ticks never crowd closer than 20 nor spread wider than 40 pixels.
    for (double maximum : {1.0, 7.5, 42.0, 100.0, 999.0, 1234.5, 86400.0}) {
        for (int width : {150, 400, 1000}) {
            // The added 150 is 30 + 80 for the margins and 40 for labels, which leaves the plot
            // the width being tested.
            const HzBarLayout t = CalculateHzBar(width + 150, 300, 40, maximum, {});
            ASSERT_TRUE(t.drawable);
            EXPECT_LE(t.tickSpacing, 40) << maximum << " " << width;
            // The last tick may fall short of the maximum, but by no more than one step.
            EXPECT_GE((t.tickCount - 1) * t.step, t.maximum - t.step) << maximum;
        }
    }

    // Too small a panel shows only its background.
    EXPECT_FALSE(CalculateHzBar(109, 300, 0, 0, {1}).drawable);
    EXPECT_FALSE(CalculateHzBar(300, 79, 0, 0, {1}).drawable);
    // All bars at zero still give a usable scale.
    const HzBarLayout zero = CalculateHzBar(500, 300, 40, 0, {0, 0});
    EXPECT_TRUE(zero.drawable);
    EXPECT_GT(zero.tickCount, 0);

    // Twenty bars in a short plot: minimum thickness, and bars that would
    // start at or below the plot bottom are left out.
    HzBarLayout shortPlot = CalculateHzBar(500, 200, 40, 0, std::vector<double>(20, 1.0));
    const HzBarSlots slots = HzBarBarSlots(shortPlot, 20);
    EXPECT_EQ(slots.thickness, 8);
    ASSERT_FALSE(slots.tops.empty());
    EXPECT_LT(slots.tops.size(), 20u);
    // The first bar starts a quarter of its 6-pixel share below 60; in whole numbers that is 60 +
    // 1 = 61.
    EXPECT_EQ(slots.tops[0], 60 + (120 / 20) / 4);
    for (int top : slots.tops)
        EXPECT_LT(top, shortPlot.bottom);
    // Only the bottom is changed in the copy. Two bars in 500 pixels could have 250 each, yet the
    // thickness is 100.
    HzBarLayout tall = shortPlot;
    tall.bottom = 500;
    EXPECT_EQ(HzBarBarSlots(tall, 2).thickness, 100);
}

TEST(Gauge, PercentText)
{
    // The fraction is multiplied by 100 and shown with one decimal, also for the round values.
    EXPECT_EQ(GaugeText(0.456f), "45.6%");
    EXPECT_EQ(GaugeText(0.0f), "0.0%");
    EXPECT_EQ(GaugeText(1.0f), "100.0%");
}

TEST(HyperLink, OnlyWebAndMailAddressesOpenAsOneArgument)
{
    // The result is a program and its argument as separate strings, so a blank or semicolon stays
    // part of the one address and does not start another argument or command.
    EXPECT_EQ(LinkOpenCommand("http://example.org/a b"),
              (std::vector<wxString>{"xdg-open", "http://example.org/a b"}));
    EXPECT_EQ(LinkOpenCommand("mailto:dba@example.org"),
              (std::vector<wxString>{"xdg-open", "mailto:dba@example.org"}));
    EXPECT_EQ(LinkOpenCommand("ftp://host/x; rm -rf ~").size(), 2u);
    for (const char* other : {"https://example.org", "file:///etc/passwd", "javascript:x",
                              "-e http://x", "", "HTTP://x"})
        EXPECT_TRUE(LinkOpenCommand(other).empty()) << other;
}

TEST(ImageBox, ShrinkToFitNeverEnlarges)
{
    // The smaller of the two ratios counts, with 1 as the upper limit: 100 / 200 = 0.5 and 100 /
    // 100 = 1 give 0.5, and a view of 400 x 400 gives 1 instead of 2.
    struct Case {
        int iw, ih, vw, vh;
        double scale;
    } cases[] = {{200, 100, 400, 400, 1.0}, {200, 100, 100, 100, 0.5}, {100, 400, 300, 100, 0.25}};
    for (const Case& c : cases) {
        double scale = 0;
        ASSERT_TRUE(ImageBoxScale(kImageBoxFitShrink, c.iw, c.ih, c.vw, c.vh, scale));
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }
    // A view without width has no fitting scale, so the call returns false. A fixed scale does not
    // depend on the view and works even with size 0 x 0.
    double scale = 7;
    EXPECT_FALSE(ImageBoxScale(kImageBoxFitShrink, 200, 100, 0, 100, scale));
    EXPECT_TRUE(ImageBoxScale(2.0, 200, 100, 0, 0, scale));
    EXPECT_DOUBLE_EQ(scale, 2.0);
}

}  // namespace
