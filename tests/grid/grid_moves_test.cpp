// Targets of the cursor's block and page moves.
#include <gtest/gtest.h>

#include "grid/grid.h"
#include "grid/grid_moves.h"

using namespace vzgrid;

TEST(GridMoves, BlockMovesStopAtTheEdgesOfFilledRuns)
{
    // Index:           0123456789
    const char* cells = "xx..xxx..x";
    auto empty = [cells](int i) { return cells[i] == '.'; };
    const struct {
        int from, step, target;
    } cases[] = {
        {0, +1, 1},   // inside a run: its last cell
        {1, +1, 4},   // end of a run: first cell of the next
        {2, +1, 4},   // from a gap: first filled cell
        {4, +1, 6},
        {6, +1, 9},
        {9, +1, 9},   // no neighbour
        {9, -1, 6},
        {6, -1, 4},
        {5, -1, 4},
        {4, -1, 1},
        {3, -1, 1},
        {1, -1, 0},
        {0, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moves::BlockTarget(c.from, c.step, 10, empty), c.target)
            << "from " << c.from << " step " << c.step;

    // With nothing filled the move goes to the last (first) line; a filled
    // line without an empty one runs to the end.
    auto none = [](int) { return true; };
    auto all = [](int) { return false; };
    EXPECT_EQ(moves::BlockTarget(3, +1, 10, none), 9);
    EXPECT_EQ(moves::BlockTarget(3, -1, 10, none), 0);
    EXPECT_EQ(moves::BlockTarget(3, +1, 10, all), 9);
    // End of a run with only gaps behind it: the last line.
    const char* tail = "xx...";
    EXPECT_EQ(moves::BlockTarget(1, +1, 5, [tail](int i) { return tail[i] == '.'; }), 4);
}

TEST(GridMoves, PageMovesGoByTheWindowHeight)
{
    wxGridLineGeometry rows(20);
    rows.Reset(50);
    // 100 pixels show five rows of 20.
    EXPECT_EQ(moves::PageDownTarget(0, rows, 100), 5);
    EXPECT_EQ(moves::PageDownTarget(47, rows, 100), 49);  // the last row below all rows
    EXPECT_EQ(moves::PageDownTarget(49, rows, 100), -1);
    EXPECT_EQ(moves::PageUpTarget(10, rows, 100), 5);
    EXPECT_EQ(moves::PageUpTarget(2, rows, 100), 0);
    EXPECT_EQ(moves::PageUpTarget(0, rows, 100), -1);

    // A row taller than the window: exactly one row on.
    rows.SetSize(3, 500);
    EXPECT_EQ(moves::PageDownTarget(3, rows, 100), 4);
    EXPECT_EQ(moves::PageUpTarget(4, rows, 100), 3);
    EXPECT_EQ(moves::PageDownTarget(2, rows, 100), 3);
}
