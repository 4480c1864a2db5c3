// Where the grid's cursor goes on block and page moves, worked out from the
// table's emptiness and the line geometry alone, so it can be checked
// without a window.
#pragma once

#include <functional>

namespace vzgrid {

class wxGridLineGeometry;

namespace moves {

// Target of a move to the edge of a block of filled cells, starting at from
// and stepping by step (+1 or -1) among lines 0..count-1. isEmpty tells
// whether the cell on a line is empty. From an empty cell the move stops at
// the first filled one; from the end of a block it jumps to the first filled
// cell of the next block; inside a block it stops on the block's last cell.
// The first or last line ends every move. Without a neighbour in the
// direction the result is from.
int BlockTarget(int from, int step, int count, const std::function<bool(int)>& isEmpty);

// Row that Page Down reaches from row cursor in a window of clientHeight:
// the row at the cursor row's top plus the height (the last row below all
// rows), and at least the next row. -1 without a row below the cursor.
int PageDownTarget(int cursor, const wxGridLineGeometry& rows, int clientHeight);

// Row that Page Up reaches: the row at the cursor row's top minus the height
// plus one (row 0 above all rows), and at least the row above. -1 on row 0.
int PageUpTarget(int cursor, const wxGridLineGeometry& rows, int clientHeight);

}  // namespace moves
}  // namespace vzgrid
