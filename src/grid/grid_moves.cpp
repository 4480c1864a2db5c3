#include "grid/grid_moves.h"

#include "grid/grid.h"

namespace vzgrid {
namespace moves {

int BlockTarget(int from, int step, int count, const std::function<bool(int)>& isEmpty)
{
    const int last = step > 0 ? count - 1 : 0;
    if (from < 0 || from >= count || from == last)
        return from;
    auto inside = [&](int i) { return step > 0 ? i < last : i > last; };

    int i = from;
    if (isEmpty(i)) {
        // Out of an empty run: to the first filled cell.
        while (inside(i)) {
            i += step;
            if (!isEmpty(i))
                break;
        }
    } else if (isEmpty(i + step)) {
        // At the end of a block: over the gap to the next block.
        i += step;
        while (inside(i) && isEmpty(i))
            i += step;
    } else {
        // Inside a block: to its last filled cell.
        while (inside(i) && !isEmpty(i + step))
            i += step;
    }
    return i;
}

int PageDownTarget(int cursor, const wxGridLineGeometry& rows, int clientHeight)
{
    if (cursor < 0 || cursor >= rows.GetCount() - 1)
        return -1;
    int y = rows.GetStart(cursor) + clientHeight;
    int row = rows.PosToLine(y, true);
    if (row <= cursor)
        row = cursor + 1;
    return row;
}

int PageUpTarget(int cursor, const wxGridLineGeometry& rows, int clientHeight)
{
    if (cursor <= 0 || cursor >= rows.GetCount())
        return -1;
    int y = rows.GetStart(cursor) - clientHeight + 1;
    int row = rows.PosToLine(y, true);
    if (row >= cursor)
        row = cursor - 1;
    return row;
}

}  // namespace moves
}  // namespace vzgrid
