// Page arithmetic of the grid printout: bands, pages and text wrapping.
#include <gtest/gtest.h>

#include <algorithm>

#include "grid/grid_printout.h"

using namespace vzgrid::printlayout;

namespace {

std::vector<int> Repeat(int n, int size)
{
    return std::vector<int>(size_t(n), size);
}

// Every character is 10 units wide, so widths are easy to reason about.
int Measure(const wxString& s)
{
    return int(s.length()) * 10;
}

}  // namespace

TEST(GridPrintoutLayout, SplitsBandsAtTheExtentAndAtForcedBreaks)
{
    const struct {
        const char* what;
        std::vector<int> sizes;
        int extent, first, later;
        int breakAt;
        std::vector<int> expected;
    } cases[] = {
        {"all fit", Repeat(5, 100), 1000, 0, 0, -1, {0}},
        {"forced break although all fit", Repeat(30, 10), 1000, 0, 0, 15, {0, 15}},
        {"reaching the extent exactly opens a band", Repeat(4, 50), 100, 0, 0, -1, {0, 1, 2, 3}},
        {"label room on the first band only", Repeat(6, 100), 400, 150, 0, -1, {0, 2, 5}},
        {"label room on every band", Repeat(6, 100), 400, 150, 150, -1, {0, 2, 4}},
        {"a line wider than the page gets its own band", {50, 900, 50, 50}, 300, 0, 0, -1, {0, 1, 2}},
        {"a page too small still ends", Repeat(3, 10), -5, 0, 0, -1, {0, 1, 2}},
        {"nothing to split", {}, 100, 20, 20, -1, {0}},
    };
    for (const auto& c : cases) {
        int breakAt = c.breakAt;
        auto starts = SplitBands(c.sizes, c.extent, c.first, c.later,
                                 [breakAt](int i) { return i == breakAt; });
        EXPECT_EQ(starts, c.expected) << c.what;
    }
}

TEST(GridPrintoutLayout, ThirtyColumnsWithABreakAtFifteenMakeTwoBands)
{
    // 30 columns of 80 with an 82 wide label column on a page 700 wide.
    auto starts = SplitBands(Repeat(30, 80), 700, 82, 0, [](int c) { return c == 15; });
    ASSERT_GE(starts.size(), 2u);
    EXPECT_NE(std::find(starts.begin(), starts.end(), 15), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GT(starts[i], starts[i - 1]);
}

TEST(GridPrintoutLayout, PagesRunAcrossColumnBandsFirst)
{
    // Two column bands and three row bands: six pages; page 4 is row band 1
    // of column band 1.
    const struct {
        int page, col, row;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}, {5, 0, 2}, {6, 1, 2}};
    for (const auto& c : cases) {
        PageBands b = PageToBands(c.page, 2);
        EXPECT_EQ(b.colBand, c.col) << c.page;
        EXPECT_EQ(b.rowBand, c.row) << c.page;
    }

    std::vector<int> starts{0, 15};
    int first, last;
    BandRange(starts, 0, 30, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 14);
    BandRange(starts, 1, 30, &first, &last);
    EXPECT_EQ(first, 15);
    EXPECT_EQ(last, 29);
}

TEST(GridPrintoutLayout, SplitsTextIntoLines)
{
    const struct {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        wxArrayString lines;
        vzgrid::GridStringToLines(c.text, lines);
        EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines) << c.text;
    }
}

TEST(GridPrintoutLayout, WrapsWordsToTheWidth)
{
    const struct {
        const char* text;
        int width;
        std::vector<wxString> lines;
    } cases[] = {
        {"ab cd", 100, {"ab cd"}},
        {"ab cd", 40, {"ab", "cd"}},
        {"ab  \t cd", 100, {"ab cd"}},
        // A word wider than the column keeps its line (the column's edge
        // cuts it, as on screen): no line is left empty before it.
        {"abcdefghij", 50, {"abcdefghij"}},
        {"ab abcdefghij cd", 50, {"ab", "abcdefghij", "cd"}},
        // Words that fit together without the space after the last one.
        {"ab cd", 50, {"ab cd"}},
        {"ab cd ef", 50, {"ab cd", "ef"}},
        {"", 50, {""}},
    };
    for (const auto& c : cases) {
        wxArrayString lines = WrapLine(c.text, c.width, Measure);
        EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines) << c.text;
    }
}
