// Sizing: row heights, column widths, label sizes, automatic sizing from
// the content, the best size, and the label texts, font and alignment.
#include "grid/grid.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace vzgrid {

// Sets line and label sizes, fits them to content and serves the label texts, font and alignment.
// SetColSize and SetRowSize store one line's size, measuring its label when given -1.
// AutoSizeColOrRow measures a line's cells and label and passes the result to them;
// SetOrCalcColumnSizes and SetOrCalcRowSizes repeat that over the grid, and AutoSize then fits the
// window to the totals. During a batch, line sizes and label texts change without layout or
// repaint, which EndBatch does once; SetRowLabelSize and SetColLabelSize take effect at once even
// then.
void wxGrid::SetColSize(int col, int width)
{
    if (col < 0 || col >= GetNumberCols())
        return;
    if (width == -1) {
        long w, h;
        wxArrayString lines;
        wxClientDC dc(m_colLabelWin);
        dc.SetFont(GetLabelFont());
        StringToLines(GetColLabelValue(col), lines);
        GetTextBoxSize(dc, lines, &w, &h);
        // The label gets 6 pixels of room, so a text 40 wide asks for 46. Raising the result to
        // the acceptable minimum keeps the next check from rejecting it.
        width = std::max(int(w) + 6, GetColMinimalAcceptableWidth());
    }
    // A width below the acceptable minimum is ignored, not raised; the column keeps its old width.
    if (width < GetColMinimalAcceptableWidth())
        return;
    m_cols.SetSize(col, width);
    if (!GetBatchCount())
        CalcDimensions();
}

// Follows SetColSize, except that a height measured from the label gets no extra room.
void wxGrid::SetRowSize(int row, int height)
{
    if (row < 0 || row >= GetNumberRows())
        return;
    if (height == -1) {
        long w, h;
        wxArrayString lines;
        wxClientDC dc(m_rowLabelWin);
        dc.SetFont(GetLabelFont());
        StringToLines(GetRowLabelValue(row), lines);
        GetTextBoxSize(dc, lines, &w, &h);
        height = std::max(int(h), GetRowMinimalAcceptableHeight());
    }
    if (height < GetRowMinimalAcceptableHeight())
        return;
    m_rows.SetSize(row, height);
    if (!GetBatchCount())
        CalcDimensions();
}

void wxGrid::SetDefaultColSize(int width, bool resizeExistingCols)
{
    // Unlike SetColSize, a default that is too small is raised to the acceptable minimum instead
    // of being ignored.
    m_cols.SetDefault(std::max(width, GetColMinimalAcceptableWidth()), resizeExistingCols);
    if (resizeExistingCols && !GetBatchCount())
        CalcDimensions();
}

void wxGrid::SetDefaultRowSize(int height, bool resizeExistingRows)
{
    m_rows.SetDefault(std::max(height, GetRowMinimalAcceptableHeight()), resizeExistingRows);
    if (resizeExistingRows && !GetBatchCount())
        CalcDimensions();
}

void wxGrid::SetColMinimalWidth(int col, int width)
{
    m_cols.SetMinimal(col, width);
}

void wxGrid::SetRowMinimalHeight(int row, int height)
{
    m_rows.SetMinimal(row, height);
}

void wxGrid::SetColMinimalAcceptableWidth(int width)
{
    // Zero is a valid limit; a negative one is ignored and the previous limit stays.
    if (width >= 0)
        m_cols.SetMinAcceptable(width);
}

void wxGrid::SetRowMinimalAcceptableHeight(int height)
{
    if (height >= 0)
        m_rows.SetMinAcceptable(height);
}

// ---------------------------------------------------------------------------
// Label sizes

void wxGrid::SetRowLabelSize(int width)
{
    // Resolved before the comparison below, so that an automatic width equal to the current one
    // also ends early.
    if (width == -1)
        width = CalcColOrRowLabelAreaMinSize(false);
    if (width == m_rowLabelWidth)
        return;
    // The corner window is shown only while both label areas have a size, so hiding either area
    // hides it, and showing one again first checks the other.
    if (width == 0) {
        m_rowLabelWin->Show(false);
        m_cornerLabelWin->Show(false);
    } else if (m_rowLabelWidth == 0) {
        m_rowLabelWin->Show(true);
        if (m_colLabelHeight > 0)
            m_cornerLabelWin->Show(true);
    }
    m_rowLabelWidth = width;
    CalcWindowSizes();
    wxScrolledWindow::Refresh(true);
}

// Mirrors SetRowLabelSize for the height of the column labels, with the same meaning of -1 and 0.
void wxGrid::SetColLabelSize(int height)
{
    if (height == -1)
        height = CalcColOrRowLabelAreaMinSize(true);
    if (height == m_colLabelHeight)
        return;
    if (height == 0) {
        m_colLabelWin->Show(false);
        m_cornerLabelWin->Show(false);
    } else if (m_colLabelHeight == 0) {
        m_colLabelWin->Show(true);
        if (m_rowLabelWidth > 0)
            m_cornerLabelWin->Show(true);
    }
    m_colLabelHeight = height;
    CalcWindowSizes();
    wxScrolledWindow::Refresh(true);
}

// Finds the tallest column label or the widest row label, measured in the label font over all
// lines, and adds a margin.
int wxGrid::CalcColOrRowLabelAreaMinSize(bool forColumns)
{
    wxClientDC dc(forColumns ? (wxWindow*)m_colLabelWin : (wxWindow*)m_rowLabelWin);
    dc.SetFont(GetLabelFont());
    int numLabels = forColumns ? GetNumberCols() : GetNumberRows();
    int extentMax = 0;
    for (int i = 0; i < numLabels; ++i) {
        wxArrayString lines;
        StringToLines(forColumns ? GetColLabelValue(i) : GetRowLabelValue(i), lines);
        long w, h;
        GetTextBoxSize(dc, lines, &w, &h);
        int extent = int(forColumns ? h : w);
        extentMax = std::max(extentMax, extent);
    }
    // With no lines, or only labels without extent, a fixed size is used: 32 + 6 = 38 high for
    // columns, 82 + 10 = 92 wide for rows.
    if (!extentMax)
        extentMax = forColumns ? 32 : 82;
    return extentMax + (forColumns ? 6 : 10);
}

void wxGrid::AutoSizeColLabelSize(int col)
{
    // An open editor is hidden and its value stored before the column changes size beneath it.
    if (IsCellEditControlShown()) {
        HideCellEditControl();
        SaveEditControlValue();
    }
    SetColSize(col, -1);
    ForceRefresh();
}

void wxGrid::AutoSizeRowLabelSize(int row)
{
    if (IsCellEditControlShown()) {
        HideCellEditControl();
        SaveEditControlValue();
    }
    SetRowSize(row, -1);
    ForceRefresh();
}

// ---------------------------------------------------------------------------
// Automatic sizing

void wxGrid::AutoSizeColOrRow(int colOrRow, bool setAsMin, bool column)
{
    wxClientDC dc(m_gridWin);
    // The edited value is stored before measuring, so the new text counts towards the size.
    HideCellEditControl();
    SaveEditControlValue();

    // One index stays fixed at the line being sized; the loop below runs the other one across it.
    int row = column ? -1 : colOrRow;
    int col = column ? colOrRow : -1;
    int extentMax = 0;
    int max = column ? GetNumberRows() : GetNumberCols();
    for (int rowOrCol = 0; rowOrCol < max; ++rowOrCol) {
        if (column)
            row = rowOrCol;
        else
            col = rowOrCol;
        // The attribute and the renderer are reference counted, and each one obtained here must be
        // released with DecRef in the same pass.
        wxGridCellAttr* attr = GetCellAttr(row, col);
        wxGridCellRenderer* renderer = attr->GetRenderer(this, row, col);
        if (renderer) {
            wxSize size = renderer->GetBestSize(*this, *attr, dc, row, col);
            int extent = column ? size.x : size.y;
            extentMax = std::max(extentMax, extent);
            renderer->DecRef();
        }
        attr->DecRef();
    }

    // The label takes part too, so a line with short cells is still large enough for its own
    // label.
    dc.SetFont(GetLabelFont());
    wxCoord w, h;
    if (column)
        dc.GetMultiLineTextExtent(GetColLabelValue(col), &w, &h);
    else
        dc.GetMultiLineTextExtent(GetRowLabelValue(row), &w, &h);
    extentMax = std::max(extentMax, int(column ? w : h));

    // A line with nothing to measure falls back to the default size, without the margin.
    if (!extentMax)
        extentMax = column ? GetDefaultColSize() : GetDefaultRowSize();
    else
        extentMax += column ? 10 : 6;

    // Unless the result is to become the new minimum, the existing minimum holds: a widest cell of
    // 57 gives 67 with the margin, but a minimum of 80 makes it 80.
    if (!setAsMin)
        extentMax = std::max(extentMax, column ? GetColMinimalWidth(col) : GetRowMinimalHeight(row));

    if (column)
        SetColSize(col, extentMax);
    else
        SetRowSize(row, extentMax);

    if (!GetBatchCount()) {
        int cw, ch;
        m_gridWin->GetClientSize(&cw, &ch);
        // Resizing a line shifts all those after it, so its label window is repainted from this
        // line's scrolled start to the far end.
        if (column) {
            int x, y;
            CalcScrolledPosition(GetColLeft(col), 0, &x, &y);
            wxRect rect(x, 0, cw - x, m_colLabelHeight);
            m_colLabelWin->Refresh(true, &rect);
        } else {
            int x, y;
            CalcScrolledPosition(0, GetRowTop(row), &x, &y);
            wxRect rect(0, y, m_rowLabelWidth, ch - y);
            m_rowLabelWin->Refresh(true, &rect);
        }
    }

    // The recorded minimum includes the margin added above.
    if (setAsMin) {
        if (column)
            SetColMinimalWidth(col, extentMax);
        else
            SetRowMinimalHeight(row, extentMax);
    }
}

// Returns the label width plus the widths of all columns, autosizing each one first unless
// calcOnly is set. The batch keeps every single column from triggering a layout of its own.
int wxGrid::SetOrCalcColumnSizes(bool calcOnly, bool setAsMin)
{
    int width = m_rowLabelWidth;
    if (!calcOnly)
        BeginBatch();
    for (int col = 0; col < GetNumberCols(); ++col) {
        if (!calcOnly)
            AutoSizeColOrRow(col, setAsMin, true);
        width += GetColWidth(col);
    }
    if (!calcOnly)
        EndBatch();
    return width;
}

int wxGrid::SetOrCalcRowSizes(bool calcOnly, bool setAsMin)
{
    int height = m_colLabelHeight;
    if (!calcOnly)
        BeginBatch();
    for (int row = 0; row < GetNumberRows(); ++row) {
        if (!calcOnly)
            AutoSizeColOrRow(row, setAsMin, false);
        height += GetRowHeight(row);
    }
    if (!calcOnly)
        EndBatch();
    return height;
}

// Makes each measured size the line's minimum, then grows the window to show the whole grid. The
// totals include the label areas, which are taken off here because they do not scroll.
void wxGrid::AutoSize()
{
    BeginBatch();
    int h = SetOrCalcRowSizes(false, true) - m_colLabelHeight + m_extraHeight;
    int w = SetOrCalcColumnSizes(false, true) - m_rowLabelWidth + m_extraWidth;

    // The content size is expressed in whole scroll steps, which can leave W and H larger than w
    // and h.
    int W = GetScrollX(w) * m_scrollLineX;
    int H = GetScrollY(h) * m_scrollLineY;

    // Hand the rest of the last scroll step to the columns and rows.
    int numCols = GetNumberCols();
    // An excess of 14 over 4 columns gives each one 3 more; the remaining 2 go one each to the
    // last two columns, so the sum is exactly 14.
    if (W > w && numCols) {
        int extra = W - w;
        int each = extra / numCols;
        if (each)
            for (int col = 0; col < numCols; ++col)
                SetColSize(col, GetColWidth(col) + each);
        int rest = extra % numCols;
        for (int col = numCols - 1; rest > 0 && col >= 0; --col, --rest)
            SetColSize(col, GetColWidth(col) + 1);
    }
    int numRows = GetNumberRows();
    if (H > h && numRows) {
        int extra = H - h;
        int each = extra / numRows;
        if (each)
            for (int row = 0; row < numRows; ++row)
                SetRowSize(row, GetRowHeight(row) + each);
        int rest = extra % numRows;
        for (int row = numRows - 1; rest > 0 && row >= 0; --row, --rest)
            SetRowSize(row, GetRowHeight(row) + 1);
    }

    // Zero scroll units clear the scrolling range before the client area is set to the full
    // content plus labels.
    SetScrollbars(m_scrollLineX, m_scrollLineY, 0, 0, 0, 0, true);
    SetClientSize(W + m_rowLabelWidth, H + m_colLabelHeight);
    EndBatch();
}

void wxGrid::Fit()
{
    AutoSize();
}

// Adds up the current sizes without autosizing; with calcOnly set the helpers change nothing,
// which is what makes the const_cast acceptable. The result is in whole scroll steps plus labels
// and border.
wxSize wxGrid::DoGetBestSize() const
{
    wxGrid* self = const_cast<wxGrid*>(this);
    int width = self->SetOrCalcColumnSizes(true) - m_rowLabelWidth + m_extraWidth;
    int height = self->SetOrCalcRowSizes(true) - m_colLabelHeight + m_extraHeight;
    wxSize border = GetWindowBorderSize();
    return wxSize(GetScrollX(width) * m_scrollLineX + m_rowLabelWidth + border.x,
                  GetScrollY(height) * m_scrollLineY + m_colLabelHeight + border.y);
}

// ---------------------------------------------------------------------------
// Labels

wxString wxGrid::GetRowLabelValue(int row) const
{
    if (m_table)
        return m_table->GetRowLabelValue(row);
    // Without a table the label is the zero-based index.
    return wxString::Format(wxT("%d"), row);
}

wxString wxGrid::GetColLabelValue(int col) const
{
    if (m_table)
        return m_table->GetColLabelValue(col);
    return wxString::Format(wxT("%d"), col);
}

void wxGrid::SetRowLabelValue(int row, const wxString& value)
{
    if (!m_table)
        return;
    m_table->SetRowLabelValue(row, value);
    if (!GetBatchCount()) {
        wxRect rect = CellToRect(row, 0);
        // A row of zero height has no label area to repaint.
        if (rect.height > 0) {
            // The row label window scrolls only vertically, so just y is converted; x and width
            // are then set to span the label area.
            CalcScrolledPosition(0, rect.y, &rect.x, &rect.y);
            rect.x = 0;
            rect.width = m_rowLabelWidth;
            m_rowLabelWin->Refresh(true, &rect);
        }
    }
}

void wxGrid::SetColLabelValue(int col, const wxString& value)
{
    if (!m_table)
        return;
    m_table->SetColLabelValue(col, value);
    if (!GetBatchCount()) {
        wxRect rect = CellToRect(0, col);
        if (rect.width > 0) {
            CalcScrolledPosition(rect.x, 0, &rect.x, &rect.y);
            rect.y = 0;
            rect.height = m_colLabelHeight;
            m_colLabelWin->Refresh(true, &rect);
        }
    }
}

void wxGrid::SetLabelFont(const wxFont& font)
{
    m_labelFont = font;
    if (!GetBatchCount()) {
        m_rowLabelWin->Refresh();
        m_colLabelWin->Refresh();
    }
}

// Either pointer may be null when the caller wants only the other value.
void wxGrid::GetRowLabelAlignment(int* horiz, int* vert) const
{
    if (horiz)
        *horiz = m_rowLabelHorizAlign;
    if (vert)
        *vert = m_rowLabelVertAlign;
}

void wxGrid::GetColLabelAlignment(int* horiz, int* vert) const
{
    if (horiz)
        *horiz = m_colLabelHorizAlign;
    if (vert)
        *vert = m_colLabelVertAlign;
}

namespace {

// Maps the direction flags wxLEFT, wxRIGHT and wxCENTRE to their alignment counterparts; other
// values pass through for IsHoriz to judge.
int NormaliseHoriz(int horiz)
{
    if (horiz == wxLEFT)
        return wxALIGN_LEFT;
    if (horiz == wxRIGHT)
        return wxALIGN_RIGHT;
    if (horiz == wxCENTRE)
        return wxALIGN_CENTRE;
    return horiz;
}

int NormaliseVert(int vert)
{
    if (vert == wxTOP)
        return wxALIGN_TOP;
    if (vert == wxBOTTOM)
        return wxALIGN_BOTTOM;
    if (vert == wxCENTRE)
        return wxALIGN_CENTRE;
    return vert;
}

bool IsHoriz(int h)
{
    return h == wxALIGN_LEFT || h == wxALIGN_CENTRE || h == wxALIGN_RIGHT;
}

bool IsVert(int v)
{
    return v == wxALIGN_TOP || v == wxALIGN_CENTRE || v == wxALIGN_BOTTOM;
}

}  // namespace

// Each axis is judged by itself: an unknown value leaves that axis as it was, while the other can
// still change.
void wxGrid::SetRowLabelAlignment(int horiz, int vert)
{
    horiz = NormaliseHoriz(horiz);
    vert = NormaliseVert(vert);
    if (IsHoriz(horiz))
        m_rowLabelHorizAlign = horiz;
    if (IsVert(vert))
        m_rowLabelVertAlign = vert;
    if (!GetBatchCount())
        m_rowLabelWin->Refresh();
}

void wxGrid::SetColLabelAlignment(int horiz, int vert)
{
    horiz = NormaliseHoriz(horiz);
    vert = NormaliseVert(vert);
    if (IsHoriz(horiz))
        m_colLabelHorizAlign = horiz;
    if (IsVert(vert))
        m_colLabelVertAlign = vert;
    if (!GetBatchCount())
        m_colLabelWin->Refresh();
}

}  // namespace vzgrid
