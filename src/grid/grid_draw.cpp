// Painting: exposed cells and labels, cells through their renderers, grid
// lines, the empty space, the cursor frame, labels with the row-state
// marker of the cursor row, and text in rectangles.
#include "grid/grid.h"
#include "grid/grid_lines.h"
#include "grid/grid_text.h"

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vzgrid {

namespace {

// The row-state markers, 5 x 10 pixels each: a triangle for the current
// row and a slanted pencil for a changed one. '.' is black, 'X' yellow,
// ' ' transparent (triangle) or light grey (pencil).
const char* const kRowMark[10] = {"     ", ".    ", "..   ", "...  ", ".... ",
                                  ".... ", "...  ", "..   ", ".    ", "     "};
const char* const kRowEdit[10] = {"  ...", "  .X.", "  .X.", "  X. ", " .X. ",
                                  " ... ", " ..  ", " .   ", "X X  ", "     "};

// Every character other than 'X' and ' ' keeps the opaque black set at the top of the inner loop.
// The loops index without a length check, so `rows` must hold ten strings of at least five
// characters each.
wxBitmap MakeMarker(const char* const rows[10], bool opaqueBlank)
{
    wxImage img(5, 10);
    // A new image has no alpha channel; SetAlpha below needs one to write to.
    img.InitAlpha();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) {
            char c = rows[y][x];
            unsigned char r = 0, g = 0, b = 0, a = 255;
            if (c == 'X') {
                r = 255;
                g = 255;
                b = 0;
            } else if (c == ' ') {
                if (opaqueBlank) {
                    r = g = b = 0xC0;
                } else {
                    // With alpha 0 the white does not show; only the transparency counts here.
                    r = g = b = 255;
                    a = 0;
                }
            }
            img.SetRGB(x, y, r, g, b);
            img.SetAlpha(x, y, a);
        }
    }
    return wxBitmap(img);
}

}  // namespace

const wxBitmap& wxGrid::GetRowMarkBitmap()
{
    // Built at the first call and then kept, so no bitmap is made before something asks for it,
    // and all grids share the one copy. Callers get a reference to it and must not change it.
    static wxBitmap bmp = MakeMarker(kRowMark, false);
    return bmp;
}

const wxBitmap& wxGrid::GetRowEditBitmap()
{
    static wxBitmap bmp = MakeMarker(kRowEdit, true);
    return bmp;
}

// ---------------------------------------------------------------------------
// Exposed parts

wxGridCellCoordsArray wxGrid::CalcCellsExposed(const wxRegion& reg) const
{
    wxGridCellCoordsArray cellsExposed;
    int numRows = GetNumberRows(), numCols = GetNumberCols();
    // A region can consist of several rectangles, and each is handled on its own. A cell touched
    // by two of them is added twice, so callers must cope with duplicates.
    for (wxRegionIterator iter(reg); iter; ++iter) {
        wxRect r = iter.GetRect();
        int left, top, right, bottom;
        CalcUnscrolledPosition(r.GetLeft(), r.GetTop(), &left, &top);
        // The -1 makes right and bottom the last pixels inside the rectangle: one that starts at x
        // 10 and is 5 wide covers 10 to 14, and a column starting at 15 is not exposed.
        CalcUnscrolledPosition(r.GetLeft() + r.GetWidth() - 1, r.GetTop() + r.GetHeight() - 1,
                               &right, &bottom);
        int firstRow = YToRow(top, true);
        int firstCol = XToCol(left, true);
        if (firstRow < 0 || firstCol < 0)
            continue;
        for (int row = firstRow; row < numRows; ++row) {
            // The bottom is the first pixel below the row, hence `<=`: a row from 20 to 40 does
            // not reach a span that starts at 40. A row of zero height inside the span still gets
            // into the list; DrawCell skips it later.
            if (GetRowBottom(row) <= top)
                continue;
            // Row tops never decrease, so once one lies below the rectangle all later rows do too.
            // The columns below are cut off in the same way.
            if (GetRowTop(row) > bottom)
                break;
            for (int col = firstCol; col < numCols; ++col) {
                if (GetColRight(col) <= left)
                    continue;
                if (GetColLeft(col) > right)
                    break;
                cellsExposed.Add(wxGridCellCoords(row, col));
            }
        }
    }
    return cellsExposed;
}

namespace {

// Adds the lines of `lines` that the unscrolled span [first, last] reaches.
void AddLinesExposed(const wxGridLineGeometry& lines, int first, int last, wxArrayInt& exposed)
{
    // A negative index means that no line was found for the position, and nothing is added.
    // Otherwise the walk starts at that line and ends at the first one that starts beyond `last`,
    // which relies on the lines being in order of position.
    int i = lines.PosToLine(first, true);
    if (i < 0)
        return;
    for (; i < lines.GetCount(); ++i) {
        if (lines.GetEnd(i) < first)
            continue;
        if (lines.GetStart(i) > last)
            break;
        exposed.Add(i);
    }
}

}  // namespace

wxArrayInt wxGrid::CalcRowLabelsExposed(const wxRegion& reg) const
{
    wxArrayInt rowlabels;
    for (wxRegionIterator iter(reg); iter; ++iter) {
        wxRect r = iter.GetRect();
        int top, bottom, dummy;
        // Row labels scroll only vertically, so just the y of each converted point is used;
        // CalcColLabelsExposed does the same with x. As with cells, a label touched by two
        // rectangles of the region is listed twice.
        CalcUnscrolledPosition(0, r.GetTop(), &dummy, &top);
        CalcUnscrolledPosition(0, r.GetTop() + r.GetHeight() - 1, &dummy, &bottom);
        AddLinesExposed(m_rows, top, bottom, rowlabels);
    }
    return rowlabels;
}

wxArrayInt wxGrid::CalcColLabelsExposed(const wxRegion& reg) const
{
    wxArrayInt colLabels;
    for (wxRegionIterator iter(reg); iter; ++iter) {
        wxRect r = iter.GetRect();
        int left, right, dummy;
        CalcUnscrolledPosition(r.GetLeft(), 0, &left, &dummy);
        CalcUnscrolledPosition(r.GetLeft() + r.GetWidth() - 1, 0, &right, &dummy);
        AddLinesExposed(m_cols, left, right, colLabels);
    }
    return colLabels;
}

// ---------------------------------------------------------------------------
// Cells


void wxGrid::DrawGridCellArea(wxDC& dc, const wxGridCellCoordsArray& cells)
{
    if (!GetNumberRows() || !GetNumberCols())
        return;

    // A linear search by coordinates, run for each candidate owner, so its cost grows with the
    // number of exposed cells.
    auto contains = [](const wxGridCellCoordsArray& a, const wxGridCellCoords& c) {
        return std::find(a.begin(), a.end(), c) != a.end();
    };

    // What to draw, in the order to draw it: the cells from the last to the
    // first (a text overflowing to the right is drawn after the cells it
    // runs into), then the owners of texts running into empty cells.
    wxGridCellCoordsArray drawCells;
    wxGridCellCoordsArray redrawCells;
    for (size_t i = cells.size(); i > 0; --i) {
        int row = cells[i - 1].GetRow();
        int col = cells[i - 1].GetCol();
        int cellRows, cellCols;
        GetCellSize(row, col, &cellRows, &cellCols);

        // A size of zero or less marks a cell covered by a spanning one, and the numbers are the
        // offset to the owner. Cell (5, 3) with size (-1, 0) belongs to (4, 3). The covered cell
        // is not drawn itself; its owner is queued unless it is already in one of the lists.
        if (cellRows <= 0 || cellCols <= 0) {
            wxGridCellCoords cell(row + cellRows, col + cellCols);
            if (!contains(cells, cell) && !contains(redrawCells, cell))
                redrawCells.Add(cell);
            continue;
        }

        if (m_table && m_table->IsEmptyCell(row, col)) {
            // A text from the left may run into this empty cell: repaint
            // its owner too.
            for (int l = 0; l < cellRows; ++l) {
                // Narrows the search to the left. If owners of this row are already queued, it
                // ends at the leftmost of them, otherwise at column 0. With text in column 2 and
                // empty cells in 3 to 6, the cell in 6 queues column 2, and the cells after it
                // search no further than that.
                int left = col;
                for (const auto& rc : redrawCells)
                    if (rc.GetRow() == row && rc.GetCol() < left)
                        left = rc.GetCol();
                if (left == col)
                    left = 0;
                for (int j = col - 1; j >= left; --j) {
                    // The first filled cell ends the search whether or not it may overflow,
                    // because a text from further left cannot run through it.
                    if (!m_table->IsEmptyCell(row + l, j)) {
                        if (GetCellOverflow(row + l, j)) {
                            wxGridCellCoords cell(row + l, j);
                            if (!contains(cells, cell) && !contains(redrawCells, cell))
                                redrawCells.Add(cell);
                        }
                        break;
                    }
                }
            }
        }
        drawCells.Add(cells[i - 1]);
    }
    // Appended after all exposed cells, so that an overflowing text is painted over the
    // backgrounds of the empty cells it crosses. Drawn earlier, it would be wiped out by them.
    for (size_t i = redrawCells.size(); i > 0; --i)
        drawCells.Add(redrawCells[i - 1]);

    // Most cells have the default background: fill all of them with it in
    // one go, so that their renderers only fill the others. One fill per
    // cell costs more than drawing its text.
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Without a graphics context, with a scaled DC or in a disabled grid nothing is filled in
    // advance, and m_paintedCellBackground is not set.
    if (gc && sx == 1 && sy == 1 && IsEnabled()) {
        wxColour background = GetDefaultCellBackgroundColour();
        std::vector<wxRect> rects;
        rects.reserve(drawCells.size());
        for (const auto& c : drawCells) {
            // The editor's control covers this cell, and DrawCell leaves it out as well.
            if (c == m_currentCellCoords && IsCellEditControlShown())
                continue;
            // Hidden cells must go before the rectangle is enlarged below: a width of 0 would
            // become 1 and leave a strip of background.
            if (GetColWidth(c.GetCol()) <= 0 || GetRowHeight(c.GetRow()) <= 0)
                continue;
            wxRect r = CellToRect(c);
            // Take in the grid lines between the cells too (they are drawn
            // over afterwards), so that the cells join into one rectangle.
            if (m_gridLinesEnabled)
                r.SetSize(r.GetSize() + wxSize(1, 1));
            rects.push_back(r);
        }
        if (!rects.empty()) {
            // All joined rectangles go into one path, so the whole background costs a single fill.
            wxGraphicsPath path = gc->CreatePath();
            for (const wxRect& r : JoinRects(std::move(rects)))
                path.AddRectangle(r.x, r.y, r.width, r.height);
            dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
            dc.SetPen(*wxTRANSPARENT_PEN);
            // With the winding rule, a spot covered by two rectangles is still filled; the
            // odd-even rule would leave a hole where they overlap.
            gc->FillPath(path, wxWINDING_RULE);
            // From here until the function returns, this colour tells the renderers which
            // background is already on the window.
            m_paintedCellBackground = background;
        }
    }
    // Clears the colour on every way out of the function, after the drawing loop below has run.
    // Left set, it would make a cell drawn on its own later look as if its background were already
    // there.
    struct Reset {
        wxColour& colour;
        ~Reset() { colour = wxColour(); }
    } reset{m_paintedCellBackground};

    for (const auto& c : drawCells)
        DrawCell(dc, c);
}

void wxGrid::DrawCell(wxDC& dc, const wxGridCellCoords& coords)
{
    int row = coords.GetRow(), col = coords.GetCol();
    if (GetColWidth(col) <= 0 || GetRowHeight(row) <= 0)
        return;

    // GetCellAttr hands over a reference, which the DecRef at the end gives back. A return added
    // between the two would leak it; the test for hidden cells comes first for that reason.
    wxGridCellAttr* attr = GetCellAttr(row, col);
    bool isCurrent = coords == m_currentCellCoords;
    wxRect rect = CellToRect(row, col);

    if (isCurrent && IsCellEditControlShown()) {
        // The editor's control covers the cell.
    } else {
        // The renderer comes with a reference of its own, separate from the attribute's, and may
        // be null, in which case the cell stays as it is.
        wxGridCellRenderer* renderer = attr->GetRenderer(this, row, col);
        if (renderer) {
            renderer->Draw(*this, *attr, dc, rect, row, col, IsInSelection(coords));
            renderer->DecRef();
        }
    }
    attr->DecRef();
}

void wxGrid::DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr)
{
    // The frame shows only while the cell window itself has the focus, so it is also missing when
    // the focus is in a child control or in another window.
    if (wxWindow::FindFocus() != m_gridWin)
        return;
    int row = m_currentCellCoords.GetRow(), col = m_currentCellCoords.GetCol();
    if (GetColWidth(col) <= 0 || GetRowHeight(row) <= 0)
        return;

    wxRect rect = CellToRect(row, col);
    int penWidth = attr->IsReadOnly() ? m_cellHighlightROPenWidth : m_cellHighlightPenWidth;
    if (penWidth <= 0)
        return;
    // Moves the outline inwards so that a thick pen stays within the cell. For pen width 3 and a
    // cell at x 10, 80 wide, the outline starts at 11 and is 78 wide; its strokes cover 10 to 12
    // and 87 to 89, the cell's own first and last pixels. Width 1 changes nothing.
    rect.x += penWidth / 2;
    rect.y += penWidth / 2;
    rect.width -= penWidth - 1;
    rect.height -= penWidth - 1;

    // The cursor frame must stand out from the selection's background too, so a selected cell gets
    // the selection's text colour.
    wxColour colour = IsInSelection(row, col) ? m_selectionForeground : m_cellHighlightColour;
    dc.SetPen(wxPen(colour, penWidth, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}

void wxGrid::DrawHighlight(wxDC& dc, const wxGridCellCoordsArray& cells)
{
    // Painting can move the cursor: a grid with cells but no cursor gets it at (0, 0). The member
    // is set directly, with no event sent here.
    if (m_currentCellCoords == wxGridNoCellCoords && GetNumberRows() && GetNumberCols())
        m_currentCellCoords.Set(0, 0);
    if (IsCellEditControlShown())
        return;

    bool canAttr = m_table && m_table->CanHaveAttributes();
    for (const auto& c : cells) {
        wxGridCellCoords cell = c;
        if (canAttr) {
            // The cursor cell may be exposed only through a cell it covers. Such a cell is
            // replaced by its owner before the comparison, so the frame is repainted along with
            // any part of the span.
            int cellRows, cellCols;
            GetCellSize(cell.GetRow(), cell.GetCol(), &cellRows, &cellCols);
            if (cellRows <= 0 || cellCols <= 0)
                cell.Set(cell.GetRow() + cellRows, cell.GetCol() + cellCols);
        }
        // There is one cursor cell, so the first match ends the loop, and duplicates in `cells` do
        // not draw the frame twice.
        if (cell == m_currentCellCoords) {
            wxGridCellAttr* attr = GetCellAttr(m_currentCellCoords);
            DrawCellHighlight(dc, attr);
            attr->DecRef();
            break;
        }
    }
}

wxPen wxGrid::GetDefaultGridLinePen()
{
    return wxPen(GetGridLineColour(), 1, wxPENSTYLE_SOLID);
}

// The row number is ignored: each row's line gets the default pen, as does each column's below.
wxPen wxGrid::GetRowGridLinePen(int)
{
    return GetDefaultGridLinePen();
}

wxPen wxGrid::GetColGridLinePen(int)
{
    return GetDefaultGridLinePen();
}

void wxGrid::DrawAllGridLines(wxDC& dc, const wxRegion&)
{
    if (!m_gridLinesEnabled || !GetNumberRows() || !GetNumberCols())
        return;

    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);
    int left, top, right, bottom;
    CalcUnscrolledPosition(0, 0, &left, &top);
    CalcUnscrolledPosition(cw, ch, &right, &bottom);
    // Stops the lines at the last column and the last row, so that none run into the empty space
    // that DrawGridSpace fills.
    right = std::min(right, GetColRight(GetNumberCols() - 1));
    bottom = std::min(bottom, GetRowBottom(GetNumberRows() - 1));

    int topRow = YToRow(top, true), bottomRow = YToRow(bottom, true);
    int leftCol = XToCol(left, true), rightCol = XToCol(right, true);

    // Lines must not cross cells that span several rows or columns.
    wxRegion clippedcells(0, 0, cw, ch);
    bool clipped = false;
    if (m_table && m_table->GetAttrProvider()) {
        // Only the cells in view are examined, and only if the table has an attribute provider,
        // since this asks for the size of each one.
        for (int j = topRow; j <= bottomRow; ++j) {
            for (int i = leftCol; i <= rightCol; ++i) {
                int cellRows, cellCols;
                GetCellSize(j, i, &cellRows, &cellCols);
                if (cellRows > 1 || cellCols > 1 || cellRows <= 0 || cellCols <= 0) {
                    wxRect rect = CellToRect(j, i);
                    // CellToRect gives unscrolled coordinates, while the device clipping region
                    // works in window pixels. In a grid scrolled 200 pixels to the right, a cell
                    // at x 260 must be cut out at 60.
                    CalcScrolledPosition(rect.x, rect.y, &rect.x, &rect.y);
                    clippedcells.Subtract(rect);
                    clipped = true;
                }
            }
        }
    }
    if (clipped)
        dc.SetDeviceClippingRegion(clippedcells);

    {
        // The inner block ends the life of the batch before the clipping region is destroyed, so
        // that lines held back until then still stay out of the spanning cells.
        LineBatch lines(dc);
        for (int i = topRow; i < GetNumberRows(); ++i) {
            // The line takes the last pixel of the row itself: a row whose bottom is 40 has its
            // line at y 39. The columns below do the same with their right edge.
            int bot = GetRowBottom(i) - 1;
            if (bot > bottom)
                break;
            if (bot >= top)
                lines.Add(GetRowGridLinePen(i), left, bot, right - 1, bot);
        }
        for (int i = leftCol; i < GetNumberCols(); ++i) {
            int colRight = GetColRight(i) - 1;
            if (colRight > right)
                break;
            if (colRight >= left)
                lines.Add(GetColGridLinePen(i), colRight, top, colRight, bottom - 1);
        }
    }
    // This lifts all clipping from the DC, including any that was set before this function ran.
    if (clipped)
        dc.DestroyClippingRegion();
}

void wxGrid::DrawGridSpace(wxDC& dc)
{
    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);
    int right, bottom;
    CalcUnscrolledPosition(cw, ch, &right, &bottom);
    // Without columns or rows the edge is 0, so the empty space then reaches from the grid's
    // origin to the end of the window.
    int rightCol = GetNumberCols() > 0 ? GetColRight(GetNumberCols() - 1) : 0;
    int bottomRow = GetNumberRows() > 0 ? GetRowBottom(GetNumberRows() - 1) : 0;
    if (right > rightCol || bottom > bottomRow) {
        int left, top;
        CalcUnscrolledPosition(0, 0, &left, &top);
        dc.SetBrush(wxBrush(GetDefaultCellBackgroundColour(), wxBRUSHSTYLE_SOLID));
        dc.SetPen(*wxTRANSPARENT_PEN);
        // Two strips that overlap in the lower right corner. In an unscrolled window of 800 x 600
        // whose cells end at x 500 and y 300, they are (500, 0) of size 300 x 600 and (0, 300) of
        // size 800 x 300.
        if (right > rightCol)
            dc.DrawRectangle(rightCol, top, right - rightCol, ch);
        if (bottom > bottomRow)
            dc.DrawRectangle(left, bottomRow, cw, bottom - bottomRow);
    }
}

// ---------------------------------------------------------------------------
// Labels

namespace {

// Lets the labels painted in one go share one batch of border lines.
class LabelLinesScope {
public:
    // The old pointer is copied before the body overwrites the slot, so scopes may be nested.
    // `slot` must outlive this object, as it is held by reference.
    LabelLinesScope(wxDC& dc, LineBatch*& slot) : m_lines(dc), m_slot(slot), m_old(slot)
    {
        m_slot = &m_lines;
    }
    // The body runs before the members are destroyed, so the slot no longer points at m_lines when
    // the batch goes away.
    ~LabelLinesScope() { m_slot = m_old; }

private:
    LineBatch m_lines;
    LineBatch*& m_slot;
    LineBatch* m_old;
};

}  // namespace

void wxGrid::DrawRowLabels(wxDC& dc, const wxArrayInt& rows)
{
    if (!GetNumberRows())
        return;
    // Room for the largest row number, plus a margin; never shrinks. It is
    // measured in the label font it will be drawn in, so that the number
    // is not cut.
    if (dc.GetFont().GetRefData() != m_labelFont.GetRefData() || !m_labelFont.IsOk())
        dc.SetFont(GetLabelFont());
    // The row count stands for the widest number: 1000 rows are measured as "1000". Labels with
    // other texts are not measured.
    int w = text::Extent(dc, wxString::FromAscii(std::to_string(GetNumberRows()).c_str())).x;
    // Must come before the labels are drawn, as DrawRowLabel takes its right border and text width
    // from m_rowLabelWidth.
    if (w + 5 > m_rowLabelWidth)
        SetRowLabelSize(w + 5);
    LabelLinesScope lines(dc, m_labelLines);
    for (size_t i = 0; i < rows.GetCount(); ++i)
        DrawRowLabel(dc, rows[i]);
}

void wxGrid::DrawRowLabel(wxDC& dc, int row)
{
    int W = m_rowLabelWidth;
    if (GetRowHeight(row) <= 0 || W <= 0)
        return;

    int rowTop = GetRowTop(row), rowBottom = GetRowBottom(row) - 1;
    {
        // A label drawn outside DrawRowLabels, or on another DC than the shared batch's, uses its
        // own batch, which ends with this block and so before the text is drawn.
        LineBatch own(dc);
        LineBatch& lines = m_labelLines && m_labelLines->IsFor(dc) ? *m_labelLines : own;
        wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW), 1, wxPENSTYLE_SOLID);
        // Shadow lines go right, left and bottom, with white ones just inside on the left and
        // along the top. The dark edge above a label is the bottom line of the row before it.
        lines.Add(shadow, W - 1, rowTop, W - 1, rowBottom);
        lines.Add(shadow, 0, rowTop, 0, rowBottom);
        lines.Add(shadow, 0, rowBottom, W, rowBottom);
        lines.Add(*wxWHITE_PEN, 1, rowTop, 1, rowBottom - 1);
        lines.Add(*wxWHITE_PEN, 1, rowTop, W - 2, rowTop);
    }

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (dc.GetTextForeground() != GetLabelTextColour())
        dc.SetTextForeground(GetLabelTextColour());
    // Compares the shared font data by pointer, which is cheap. An equal font with separate data
    // is merely set once more.
    if (dc.GetFont().GetRefData() != m_labelFont.GetRefData())
        dc.SetFont(m_labelFont);

    int hAlign, vAlign;
    GetRowLabelAlignment(&hAlign, &vAlign);
    // Keeps the text two pixels clear of the borders: for W 50 and a row of height 20 at y 100
    // this is (2, 102), 46 x 16.
    wxRect rect(2, rowTop + 2, W - 4, GetRowHeight(row) - 4);

    // The label window is cleared to its own colour before labels are drawn.
    const wxColour& back = m_rowLabelWin->GetBackgroundColour();
    // A table may be shown by another view as well; only the grid that is its current view marks
    // the cursor row.
    if (m_table && m_table->GetView() == this && row == m_currentCellCoords.GetRow()) {
        if (m_table->isNew()) {
            DrawTextOnBackground(dc, GetRowLabelValue(row) + wxT("*"), rect, hAlign, vAlign, back);
        } else {
            DrawTextOnBackground(dc, GetRowLabelValue(row), rect, hAlign, vAlign, back);
            // A new row has been dealt with above and shows a star instead of a bitmap, even if it
            // is also changed.
            const wxBitmap& bmp = m_table->isDirty() ? GetRowEditBitmap() : GetRowMarkBitmap();
            // Drawn after the text and therefore on top of it. The marker is 5 pixels wide, so
            // starting at W - 7 it ends at W - 3 and leaves the two border pixels free. `true`
            // makes its transparent pixels count.
            dc.DrawBitmap(bmp, W - 7, rowTop + 4, true);
        }
    } else {
        DrawTextOnBackground(dc, GetRowLabelValue(row), rect, hAlign, vAlign, back);
    }
}

void wxGrid::DrawColLabels(wxDC& dc, const wxArrayInt& cols)
{
    if (!GetNumberCols())
        return;
    // Column labels share a batch like the row labels, but the label height is not adapted to
    // their texts.
    LabelLinesScope lines(dc, m_labelLines);
    for (size_t i = 0; i < cols.GetCount(); ++i)
        DrawColLabel(dc, cols[i]);
}

void wxGrid::DrawColLabel(wxDC& dc, int col)
{
    int H = m_colLabelHeight;
    if (GetColWidth(col) <= 0 || H <= 0)
        return;

    int colLeft = GetColLeft(col);
    // The last pixel within the column, so that the right border belongs to this label and not to
    // the next one.
    int colRight = GetColRight(col) - 1;
    {
        LineBatch own(dc);
        LineBatch& lines = m_labelLines && m_labelLines->IsFor(dc) ? *m_labelLines : own;
        wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW), 1, wxPENSTYLE_SOLID);
        lines.Add(shadow, colRight, 0, colRight, H - 1);
        lines.Add(shadow, colLeft, 0, colRight, 0);
        lines.Add(shadow, colLeft, H - 1, colRight + 1, H - 1);
        lines.Add(*wxWHITE_PEN, colLeft, 1, colLeft, H - 2);
        lines.Add(*wxWHITE_PEN, colLeft, 1, colRight - 1, 1);
    }

    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (dc.GetTextForeground() != GetLabelTextColour())
        dc.SetTextForeground(GetLabelTextColour());
    if (dc.GetFont().GetRefData() != m_labelFont.GetRefData())
        dc.SetFont(m_labelFont);

    int hAlign, vAlign;
    GetColLabelAlignment(&hAlign, &vAlign);
    wxRect rect(colLeft + 2, 2, GetColWidth(col) - 4, H - 4);
    // The label window is cleared to its own colour before labels are drawn.
    DrawTextOnBackground(dc, GetColLabelValue(col), rect, hAlign, vAlign,
                         m_colLabelWin->GetBackgroundColour());
}

void wxGrid::DrawCornerLabel(wxDC& dc)
{
    int w, h;
    m_cornerLabelWin->GetClientSize(&w, &h);
    // The corner is a single label that does not scroll, so it works in plain window coordinates,
    // with a batch of its own that lasts until the function returns.
    LineBatch lines(dc);
    wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW), 1, wxPENSTYLE_SOLID);
    lines.Add(shadow, w - 1, 0, w - 1, h - 1);
    lines.Add(shadow, 0, h - 1, w - 1, h - 1);
    lines.Add(shadow, 0, 0, w - 1, 0);
    lines.Add(shadow, 0, 0, 0, h - 1);
    lines.Add(*wxWHITE_PEN, 1, 1, w - 2, 1);
    lines.Add(*wxWHITE_PEN, 1, 1, 1, h - 2);
}

// ---------------------------------------------------------------------------
// Text

namespace {

// Lays out and draws lines of text in a rectangle; `lines` points to
// `count` lines. A cell's one line is drawn from the cell's own string,
// without building an array for it.
void DrawLines(wxDC& dc, const wxString* lines, size_t count, const wxRect& rect,
               int horizAlign, int vertAlign, const wxColour* background = nullptr)
{
    if (count == 0)
        return;

    long textHeight = 0;
    // Up to eight lines are laid out in arrays on the stack; only a longer text, from nine lines
    // on, allocates memory.
    wxSize sizes[8];
    int xsFew[8];
    std::vector<wxSize> more;
    std::vector<int> xsMore;
    wxSize* size = sizes;
    int* xs = xsFew;
    if (count > 8) {
        more.resize(count);
        xsMore.resize(count);
        size = more.data();
        xs = xsMore.data();
    }
    for (size_t i = 0; i < count; ++i) {
        size[i] = text::Extent(dc, lines[i]);
        textHeight += size[i].y;
    }

    // Any value other than exactly bottom or centre means top. For a rectangle at y 100 of height
    // 20 and a text 14 high, bottom gives 105, centre 103 and top 101. A text higher than the
    // rectangle can start above it, which the next test detects.
    int y;
    if (vertAlign == wxALIGN_BOTTOM)
        y = rect.y + (rect.height - int(textHeight) - 1);
    else if (vertAlign == wxALIGN_CENTRE)
        y = rect.y + (rect.height - int(textHeight)) / 2;
    else
        y = rect.y + 1;

    bool fits = y >= rect.y && y + textHeight <= rect.y + rect.height;
    for (size_t l = 0; l < count; ++l) {
        int lineWidth = size[l].x;
        int x;
        // Each line is aligned by its own width. In a rectangle 50 wide, a line of 30 starts at
        // 19, 10 or 1 for right, centre or left. A centred line of 60 starts at -5 and so turns on
        // the cut.
        if (horizAlign == wxALIGN_RIGHT)
            x = rect.x + (rect.width - lineWidth - 1);
        else if (horizAlign == wxALIGN_CENTRE)
            x = rect.x + (rect.width - lineWidth) / 2;
        else
            x = rect.x + 1;
        xs[l] = x;
        if (x < rect.x || x + lineWidth > rect.x + rect.width)
            fits = false;
    }
    if (count > 1)
        fits = false;  // empty lines advance by the character height

    // Clipping costs as much as drawing a short text: the text drawing
    // cuts a line to the rectangle only when it would reach beyond it.
    const wxRect* clip = fits ? nullptr : &rect;
    for (size_t l = 0; l < count; ++l) {
        const wxString& line = lines[l];
        if (line.empty()) {
            y += text::LineHeight(dc);
            continue;
        }
        text::Draw(dc, line, xs[l], y, clip, background);
        y += size[l].y;
    }
}

}  // namespace

void wxGrid::DrawTextRectangle(wxDC& dc, const wxString& value, const wxRect& rect,
                               int horizAlign, int vertAlign, int)
{
    DrawTextOnBackground(dc, value, rect, horizAlign, vertAlign, wxNullColour);
}

void wxGrid::DrawTextOnBackground(wxDC& dc, const wxString& value, const wxRect& rect,
                                  int horizAlign, int vertAlign, const wxColour& background)
{
    if (value.empty())
        return;
    // A null pointer tells the text drawing that the background is not known; an invalid colour,
    // as passed by DrawTextRectangle, leads to it.
    const wxColour* back = background.IsOk() ? &background : nullptr;
    if (value.find(wxT('\n')) == wxString::npos && value.find(wxT('\r')) == wxString::npos) {
        DrawLines(dc, &value, 1, rect, horizAlign, vertAlign, back);
        return;
    }
    wxArrayString lines;
    StringToLines(value, lines);
    // The address of the first element serves as a plain array, so the list must not be empty
    // here.
    if (!lines.IsEmpty())
        DrawLines(dc, &lines[0], lines.GetCount(), rect, horizAlign, vertAlign, back);
}

void wxGrid::DrawTextRectangle(wxDC& dc, const wxArrayString& lines, const wxRect& rect,
                               int horizAlign, int vertAlign, int)
{
    if (!lines.IsEmpty())
        DrawLines(dc, &lines[0], lines.GetCount(), rect, horizAlign, vertAlign);
}

void wxGrid::GetTextBoxSize(const wxDC& dc, const wxArrayString& lines, long* width,
                            long* height) const
{
    // The width is that of the widest line and the height is the sum: lines of 40 x 14 and 60 x 14
    // give 60 x 28. No lines give 0 x 0. Both pointers are written without a test and must be
    // valid.
    long w = 0, h = 0;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        wxCoord lineW = 0, lineH = 0;
        dc.GetTextExtent(lines[i], &lineW, &lineH);
        w = std::max<long>(w, lineW);
        h += lineH;
    }
    *width = w;
    *height = h;
}

void wxGrid::EnableGridLines(bool enable)
{
    if (enable == m_gridLinesEnabled)
        return;
    m_gridLinesEnabled = enable;
    // Within a batch the new setting is stored but nothing is repainted from here.
    if (GetBatchCount())
        return;
    // The window keeps a copy of what it painted: the whole of it is painted
    // again, with or without the lines.
    m_gridWin->Refresh(false);
}

void wxGrid::SetGridLineColour(const wxColour& colour)
{
    if (m_gridLineColour == colour)
        return;
    m_gridLineColour = colour;
    m_gridWin->Refresh(false);
}

}  // namespace vzgrid
