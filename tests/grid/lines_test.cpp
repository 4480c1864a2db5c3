// Joining the rectangles the grid fills in one go: fewer rectangles, the
// same pixels.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "grid/grid_lines.h"

using namespace vzgrid;

namespace {

// Collects the covered pixels in a set, so overlaps count once and the order of the rectangles
// doesn't matter. Right and bottom edges are exclusive: x 9 with width 1 covers only column 9.
std::set<std::pair<int, int>> Pixels(const std::vector<wxRect>& rects)
{
    std::set<std::pair<int, int>> pixels;
    for (const wxRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                pixels.insert({x, y});
    return pixels;
}

std::vector<wxRect> Cells(int rows, int cols, int w, int h)
{
    std::vector<wxRect> cells;
    for (int r = rows - 1; r >= 0; --r)  // drawn from the last, as the grid does
        for (int c = cols - 1; c >= 0; --c)
            cells.emplace_back(c * w, r * h, w, h);
    return cells;
}

}  // namespace

TEST(GridLines, JoinedRectanglesCoverTheSamePixels)
{
    std::vector<wxRect> spanned = Cells(3, 4, 5, 3);
    // It lies wholly inside the 20 by 9 block of cells, yet two rectangles are expected: the
    // joined block and this one.
    spanned.emplace_back(5, 3, 10, 6);  // a cell over two rows and columns
    const struct {
        const char* name;
        std::vector<wxRect> rects;
        size_t joined;
    } cases[] = {
        {"block of cells", Cells(4, 6, 5, 3), 1},
        {"cells with a spanned one over them", spanned, 2},
        {"gaps between columns", {{0, 0, 4, 3}, {5, 0, 4, 3}, {0, 3, 4, 3}, {5, 3, 4, 3}}, 2},
        {"rows of other widths", {{0, 0, 10, 3}, {0, 3, 6, 3}, {0, 6, 10, 3}}, 3},
        {"overlapping", {{0, 0, 8, 4}, {3, 0, 8, 4}, {0, 4, 11, 2}}, 1},
        {"one line per label border", {{9, 0, 1, 20}, {9, 20, 1, 20}, {0, 19, 10, 1}}, 2},
        {"nothing", {}, 0},
    };
    // Both checks are needed: the pixels alone would accept the input returned unjoined, and the
    // count alone a rectangle that spills into a gap. In the overlapping case, the first two join
    // to 11 by 4, and the third extends that to 11 by 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wxRect> joined = JoinRects(c.rects);
        EXPECT_EQ(joined.size(), c.joined);
        EXPECT_EQ(Pixels(joined), Pixels(c.rects));
    }
}
