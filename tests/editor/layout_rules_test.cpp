/*
 * Checks the layout arithmetic of the editor with plain numbers, without opening a window: page
 * starts, page estimate, preview size, go to line input and line number width. The cases
 * concentrate on the limits, such as empty documents, zero heights and numbers too large to parse.
 */
#include <gtest/gtest.h>

#include "editor/layout_rules.h"

using namespace editor;

TEST(Paginate, PagesFollowWhatFitsAndAlwaysEnd)
{
    EXPECT_TRUE(PaginateDocument(0, [](int from) { return from + 10; }).empty());
    EXPECT_EQ(PaginateDocument(25, [](int from) { return std::min(25, from + 10); }),
              (std::vector<int>{0, 10, 20}));
    // A page that fits nothing still moves on one position.
    EXPECT_EQ(PaginateDocument(3, [](int from) { return from; }), (std::vector<int>{0, 1, 2}));
}

TEST(Paginate, Estimate)
{
    // 1 + 200 / 50 gives 5. A page height of 0 counts as 1, so 1 + 10 / 1 gives 11 and nothing is
    // divided by zero.
    EXPECT_EQ(EstimatePageCount(1, 200, 50), 5);
    EXPECT_EQ(EstimatePageCount(1, 10, 0), 11);
}

TEST(PreviewFrame, SizeFromTheDisplayArea)
{
    EXPECT_EQ(PreviewFrameRect(wxRect(0, 0, 1920, 1080)), wxRect(20, 20, 560, 660));
    EXPECT_EQ(PreviewFrameRect(wxRect(0, 30, 500, 600)), wxRect(20, 50, 460, 560));
}

TEST(GoTo, TargetLine)
{
    struct Case {
        const char* field;
        bool ok;
        int target;
    } cases[] = {
        {"1", true, 0},  {"10", true, 9},  {"11", true, 5},   {"0", true, 5},
        {"", true, 5},   {"-3", true, 5},  {"+2", true, 1},   {"12a", false, -1},
        {"+", false, -1}, {" 3", false, -1}, {"99999999999999999999", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        int target = -1;
        // current line 5, last line 9 (ten lines)
        EXPECT_EQ(GoToTarget(c.field, 5, 9, target), c.ok);
        EXPECT_EQ(target, c.target);
    }
}

TEST(LineNumberMargin, GrowsToTheLargestLineNumber)
{
    // The nines number the larger of configured - 1 and the digits of the line count, and at least
    // one.
    struct Case {
        long configured;
        int lines;
        const char* sample;
    } cases[] = {
        {3, 1, "_99"},          {3, 99, "_99"},         {3, 100, "_999"},
        {5, 9999, "_9999"},     {5, 10000, "_99999"},   {5, 270057, "_999999"},
        {0, 0, "_9"},           {1, 5, "_9"},           {8, 12, "_9999999"},
        {3, 2147483647, "_9999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << " " << c.lines);
        EXPECT_EQ(LineNumberSample(c.configured, c.lines), c.sample);
    }
}
