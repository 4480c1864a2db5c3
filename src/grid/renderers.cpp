// Cell renderers: text with overflow into empty neighbours, right-aligned
// numbers, formatted decimals and check marks.
#include "grid/grid.h"
#include "grid/grid_text.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace vzgrid {

// A renderer's Draw first fills its cell through the base class and then puts its content on top,
// so the fill has to come before text or box or it would cover them. String, number and float
// cells go on to set text colours and font on the DC before cutting the text, because measuring
// uses whatever font the DC holds. DoGetBestSize answers size queries and also tells the string
// renderer when a text is too wide for its cell. Brush, pen, font and colours stay on the DC from
// one cell to the next, so several setters here first compare with what is already set.
void wxGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                              int, int, bool isSelected)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    wxColour clr;
    if (!grid.IsEnabled())
        clr = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    else if (isSelected)
        clr = wxWindow::FindFocus() == grid.GetGridWindow()
                  ? grid.GetSelectionBackground()
                  : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    else
        clr = attr.GetBackgroundColour();
    // A cell whose area the grid has already filled with this same colour needs no second fill.
    // Brush and pen are then left as they were, so code running after this call must set its own.
    const wxColour& painted = grid.GetPaintedCellBackground();
    if (painted.IsOk() && painted == clr)
        return;
    // Neighbouring cells mostly share their background: setting an equal
    // brush or pen again still makes the drawing context build a new one.
    const wxBrush& brush = dc.GetBrush();
    if (!brush.IsOk() || brush.GetStyle() != wxBRUSHSTYLE_SOLID || brush.GetColour() != clr)
        dc.SetBrush(wxBrush(clr, wxBRUSHSTYLE_SOLID));
    // The pen may be left over from other drawing, such as the coloured one DrawBox sets, and
    // would put an outline around the fill.
    const wxPen& pen = dc.GetPen();
    if (!pen.IsOk() || pen.GetStyle() != wxPENSTYLE_TRANSPARENT)
        dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

// ---------------------------------------------------------------------------

namespace {

// A drawing context builds a native font for every text colour set, even
// the one it has: neighbouring cells mostly share theirs.
void SetTextForeground(wxDC& dc, const wxColour& colour)
{
    if (dc.GetTextForeground() != colour)
        dc.SetTextForeground(colour);
}

// The width a line may take in a text rectangle: drawing keeps a pixel free
// on the side the text is aligned to.
int TextRoom(const wxRect& rect)
{
    return rect.width - 1;
}

// Numbers stand right whatever the cell's own horizontal alignment.
void DrawRightAligned(wxGridCellStringRenderer& renderer, wxGrid& grid, wxGridCellAttr& attr,
                      wxDC& dc, const wxRect& rectCell, int row, int col, bool isSelected,
                      const wxString& text)
{
    // The qualified name avoids the virtual call: a plain Draw would reach the number or float
    // renderer's own Draw, which calls this function again without end.
    renderer.wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
    // Comes before FitLines, which measures in the DC's font, and before the text background is
    // read below.
    renderer.SetTextColoursAndFont(grid, attr, dc, isSelected);
    int vAlign = wxALIGN_TOP;
    attr.GetAlignment(nullptr, &vAlign);
    wxRect rect = rectCell;
    rect.Inflate(-1);
    // These texts don't run into neighbours: one that is too wide is cut with an ellipsis inside
    // its own cell, even when the next cell is empty.
    grid.DrawTextOnBackground(dc, text::FitLines(dc, text, TextRoom(rect)), rect, wxALIGN_RIGHT,
                              vAlign, dc.GetTextBackground());
}

}  // namespace

// Tells disabled, selected and plain cells apart in the same order as the base Draw, so the text
// background equals the colour the cell was filled with. Change both together: callers pass this
// colour on as the one already lying under the text.
void wxGridCellStringRenderer::SetTextColoursAndFont(const wxGrid& grid, const wxGridCellAttr& attr,
                                                     wxDC& dc, bool isSelected)
{
    // Glyphs go straight onto the filled cell. The text background set below is not painted with
    // them, but callers read it back for DrawTextOnBackground.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (!grid.IsEnabled()) {
        dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    } else if (isSelected) {
        dc.SetTextBackground(wxWindow::FindFocus() == grid.GetGridWindow()
                                 ? grid.GetSelectionBackground()
                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        SetTextForeground(dc, grid.GetSelectionForeground());
    } else {
        dc.SetTextBackground(attr.GetBackgroundColour());
        SetTextForeground(dc, attr.GetTextColour());
    }
    // Setting a font on a drawing context builds a native font each time;
    // most cells share the one already set.
    const wxFont& font = attr.GetFont();
    // Compares shared data, not values: copies of one font match, while equal fonts built
    // separately are simply set again. An invalid font goes to SetFont even if both pointers are
    // null.
    if (dc.GetFont().GetRefData() != font.GetRefData() || !font.IsOk())
        dc.SetFont(font);
}

// The width is that of the widest line, the height that of the last line measured times the number
// of lines. For "a", an empty line and "bc" that is the width of "bc" and three line heights.
wxSize wxGridCellStringRenderer::DoGetBestSize(const wxGridCellAttr& attr, wxDC& dc,
                                               const wxString& text)
{
    if (text.empty())
        return wxSize(0, 0);
    const wxFont& font = attr.GetFont();
    if (dc.GetFont().GetRefData() != font.GetRefData() || !font.IsOk())
        dc.SetFont(font);
    wxCoord maxW = 0, lastH = 0;
    int lineFeeds = 0;
    size_t start = 0;
    // Runs one step past the last character so that the final line, which has no line feed after
    // it, is measured too. The length test comes first, so text[i] is not read at that position.
    for (size_t i = 0; i <= text.length(); ++i) {
        if (i == text.length() || text[i] == wxT('\n')) {
            if (i < text.length())
                ++lineFeeds;
            // An empty line adds no width and isn't measured; it still counts in the height
            // through its line feed.
            if (i > start) {
                // A one-line text, the common case, is measured as it is.
                wxSize sz = start == 0 && i == text.length()
                                ? text::Extent(dc, text)
                                : text::Extent(dc, text.Mid(start, i - start));
                maxW = std::max(maxW, wxCoord(sz.x));
                lastH = sz.y;
            }
            start = i + 1;
        }
    }
    return wxSize(maxW, lastH * (lineFeeds + 1));
}

wxSize wxGridCellStringRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                             int col)
{
    return DoGetBestSize(attr, dc, grid.GetCellValue(row, col));
}

// Looks for empty columns to the right when the text is too wide, draws the overflowing text there
// one column at a time, and draws the cell's own part last. Without overflow the text is cut to
// fit the cell.
void wxGridCellStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                    const wxRect& rectCell, int row, int col, bool isSelected)
{
    wxRect rect = rectCell;
    rect.Inflate(-1);

    wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);

    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_TOP;
    attr.GetAlignment(&hAlign, &vAlign);

    wxString text = grid.GetCellValue(row, col);
    int overflowCols = 0;
    bool mayOverflow = !text.empty() && attr.GetOverflow() && grid.GetTable() &&
                       col < grid.GetNumberCols();
    if (mayOverflow) {
        // Also puts the attribute's font on the DC, which FitLines below relies on:
        // SetTextColoursAndFont has not run yet at that point.
        wxSize best = DoGetBestSize(attr, dc, text);
        int bestWidth = best.GetWidth();
        if (bestWidth > rectCell.width) {
            int cellRows, cellCols;
            attr.GetSize(&cellRows, &cellCols);
            int numCols = grid.GetNumberCols();
            int first = col + cellCols;
            int i = first;
            // Widens rect by one free column at a time until the text fits. With a text of 150 in
            // a cell of 80, rect starts at 78; two empty columns of 60 make it 138, then 198, and
            // the search stops at the second.
            for (i = first; i < numCols; ++i) {
                bool isEmpty = true;
                // A cell may span several rows, and a column is free only if it is empty beside
                // each of them.
                for (int j = row; j < row + cellRows; ++j) {
                    int cr = 0, cc = 0;
                    grid.GetCellSize(j, i, &cr, &cc);
                    // A positive count is no offset, so row j itself is tested; zero or a negative
                    // value is kept and leads to the same row or one above it.
                    if (cr > 0)
                        cr = 0;
                    if (!grid.GetTable()->IsEmptyCell(j + cr, i)) {
                        isEmpty = false;
                        break;
                    }
                }
                if (!isEmpty) {
                    // Steps back so that i names the last free column, as it does when the search
                    // stops because the width suffices.
                    --i;
                    break;
                }
                rect.width += grid.GetColSize(i);
                if (rect.width >= bestWidth)
                    break;
            }
            // From column 2, one column wide, with 3 and 4 free and 5 filled, i ends at 4 and the
            // result is 2. If column 3 is filled already, i ends at 2 and the result is 0: no
            // overflow.
            overflowCols = i - col - cellCols + 1;
            if (overflowCols >= numCols)
                overflowCols = numCols - 1;
        }
        if (overflowCols > 0) {
            // Overflow goes to the right only, so the text has to start at the cell's left edge;
            // another alignment would shift it within the widened rectangle.
            hAlign = wxALIGN_LEFT;
            // Still too wide where the free neighbours end: cut there, and
            // marked, in every piece alike. (The search above stops once
            // the width reaches the text's, which counts as fitting.)
            text = text::FitLines(dc, text, rect.width);
            int cellRows, cellCols;
            attr.GetSize(&cellRows, &cellCols);
            // Only the clip moves from column to column. The text is laid out in the same full
            // rect each time, which makes the pieces join into one line.
            wxRect clip = rect;
            clip.x += rectCell.width;
            int last = std::min(col + cellCols + overflowCols, grid.GetNumberCols() - 1);
            for (int i = col + cellCols; i <= last; ++i) {
                clip.width = grid.GetColSize(i) - 1;
                // Setting a clipping region intersects it with the current one, so without this
                // reset the next column's clip would be cut down by the previous column's.
                dc.DestroyClippingRegion();
                dc.SetClippingRegion(clip);
                // Asks about the neighbour, not this cell: the piece lying over a selected column
                // takes the selection's text colour.
                SetTextColoursAndFont(grid, attr, dc, grid.IsInSelection(row, i));
                grid.DrawTextRectangle(dc, text, rect, hAlign, vAlign);
                clip.x += grid.GetColSize(i) - 1;
            }
            // Back to the cell's own area for its piece of the text, with one pixel more on the
            // right, where the text runs on: a cell of 80 gives 78, then 79.
            rect = rectCell;
            rect.Inflate(-1);
            rect.width++;
            // The last neighbour's clip would otherwise hide the cell's own piece.
            dc.DestroyClippingRegion();
        }
    }

    // Needed after an overflow as well, since the loop leaves the colours of the last neighbour on
    // the DC.
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    // The cell was filled with the text background (by the base class or
    // the grid); text overflowing from this cell is drawn over neighbours
    // that may have other backgrounds, so only what stays inside counts.
    // Text that stays inside and does not fit is cut with a mark: cut at the
    // border alone, 52000156 would read as 52, or as 0156 aligned right.
    if (overflowCols > 0)
        grid.DrawTextRectangle(dc, text, rect, hAlign, vAlign);
    else
        grid.DrawTextOnBackground(dc, text::FitLines(dc, text, TextRoom(rect)), rect, hAlign,
                                  vAlign, dc.GetTextBackground());
}

// ---------------------------------------------------------------------------

wxString wxGridCellNumberRenderer::GetString(const wxGrid& grid, int row, int col)
{
    // A table that offers the value as a long is asked for it directly; otherwise its string is
    // shown unchanged, and without a table the cell stays empty.
    wxGridTableBase* table = grid.GetTable();
    if (table && table->CanGetValueAs(row, col, wxT("long")))
        return wxString::Format(wxT("%ld"), table->GetValueAsLong(row, col));
    return table ? table->GetValue(row, col) : wxString();
}

void wxGridCellNumberRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                    const wxRect& rectCell, int row, int col, bool isSelected)
{
    DrawRightAligned(*this, grid, attr, dc, rectCell, row, col, isSelected,
                     GetString(grid, row, col));
}

// Measures the same string that Draw shows, so a column sized by it suits the formatted number.
wxSize wxGridCellNumberRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                             int col)
{
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

// ---------------------------------------------------------------------------

wxGridCellFloatRenderer::wxGridCellFloatRenderer(int width, int precision)
    : m_width(width), m_precision(precision)
{
}

// The cached format can be copied along because it depends only on the width and precision passed
// to the constructor.
wxGridCellRenderer* wxGridCellFloatRenderer::Clone() const
{
    wxGridCellFloatRenderer* r = new wxGridCellFloatRenderer(m_width, m_precision);
    r->m_format = m_format;
    return r;
}

// The format string is built from width and precision on first use, so changing either must empty
// it or cells would keep the old format.
void wxGridCellFloatRenderer::SetWidth(int width)
{
    m_width = width;
    m_format.clear();
}

void wxGridCellFloatRenderer::SetPrecision(int precision)
{
    m_precision = precision;
    m_format.clear();
}

// A value of -1 means not given. Without either the result is "%f"; precision 2 alone gives
// "%.2f", width 8 alone "%8.f", both "%8.2f". The bare point in "%8.f" counts as precision 0, so
// 3.7 is shown as 4.
wxString GridFloatFormat(int width, int precision)
{
    if (width == -1)
        return precision == -1 ? wxString(wxT("%f")) : wxString::Format(wxT("%%.%df"), precision);
    if (precision == -1)
        return wxString::Format(wxT("%%%d.f"), width);
    return wxString::Format(wxT("%%%d.%df"), width, precision);
}

wxString wxGridCellFloatRenderer::FormatCell(wxGridTableBase* table, int row, int col)
{
    if (!table)
        return wxString();
    double val;
    wxString text;
    bool hasDouble;
    if (table->CanGetValueAs(row, col, wxT("double"))) {
        val = table->GetValueAsDouble(row, col);
        hasDouble = true;
    } else {
        text = table->GetValue(row, col);
        // Succeeds only when the whole text is a number: "12 kg" or an empty text is returned
        // below as it stands.
        hasDouble = text.ToDouble(&val);
    }
    if (!hasDouble)
        return text;
    if (m_format.empty())
        m_format = GridFloatFormat(m_width, m_precision);
    return wxString::Format(m_format, val);
}

wxString wxGridCellFloatRenderer::GetString(const wxGrid& grid, int row, int col)
{
    return FormatCell(grid.GetTable(), row, col);
}

void wxGridCellFloatRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                                   const wxRect& rectCell, int row, int col, bool isSelected)
{
    DrawRightAligned(*this, grid, attr, dc, rectCell, row, col, isSelected,
                     GetString(grid, row, col));
}

wxSize wxGridCellFloatRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                            int col)
{
    return DoGetBestSize(attr, dc, GetString(grid, row, col));
}

// Takes "width,precision". "8,2" sets both, "8" leaves the precision alone and ",2" the width; a
// part that is not a whole number is ignored. An empty string resets both to -1.
void wxGridCellFloatRenderer::SetParameters(const wxString& params)
{
    if (params.empty()) {
        SetWidth(-1);
        SetPrecision(-1);
        return;
    }
    wxString tmp = params.BeforeFirst(wxT(','));
    long l;
    if (!tmp.empty() && tmp.ToLong(&l))
        SetWidth(int(l));
    if (params.Find(wxT(',')) != wxNOT_FOUND) {
        tmp = params.AfterFirst(wxT(','));
        if (!tmp.empty() && tmp.ToLong(&l))
            SetPrecision(int(l));
    }
}

// ---------------------------------------------------------------------------

wxSize wxGridCellBoolRenderer::ms_sizeCheckMark;

wxSize wxGridCellBoolRenderer::CheckMarkSize(wxWindow* window)
{
    // Measured once with a temporary check box and then shared by all cells; a zero width marks it
    // as not yet measured.
    if (!ms_sizeCheckMark.x) {
        wxCheckBox* checkbox = new wxCheckBox(window, wxID_ANY, wxEmptyString);
        wxSize size = checkbox->GetBestSize();
        // Two pixels are added on each side of the height, and the mark is square: a check box 20
        // high gives 24 by 24.
        wxCoord checkSize = size.y + 2 * 2;
        ms_sizeCheckMark = wxSize(checkSize, checkSize);
        checkbox->Destroy();
    }
    return ms_sizeCheckMark;
}

wxSize wxGridCellBoolRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr&, wxDC&, int, int)
{
    return CheckMarkSize(&grid);
}

void wxGridCellBoolRenderer::DrawBox(wxDC& dc, const wxRect& rect, const wxSize& boxSize,
                                     int hAlign, const wxColour& colour, bool value)
{
    wxSize size = boxSize;
    wxCoord minSize = std::min(rect.width, rect.height);
    // A box that would fill or exceed the shorter side shrinks to leave a pixel around it: 24 in a
    // cell of 60 by 18 becomes 16.
    if (size.x >= minSize || size.y >= minSize)
        size.x = size.y = minSize - 2;

    wxRect rectBorder;
    // Anything but left and right is centred.
    if (hAlign == wxALIGN_LEFT)
        rectBorder.x = rect.x + 2;
    else if (hAlign == wxALIGN_RIGHT)
        rectBorder.x = rect.x + rect.width - size.x - 2;
    else
        rectBorder.x = rect.x + rect.width / 2 - size.x / 2;
    rectBorder.y = rect.y + rect.height / 2 - size.y / 2;
    rectBorder.width = size.x;
    rectBorder.height = size.y;

    if (value) {
        wxRect rectMark = rectBorder;
        // Keeps the mark two pixels inside the frame.
        rectMark.Inflate(-2);
        dc.SetTextForeground(colour);
        dc.DrawCheckMark(rectMark);
    }

    // The frame is drawn after the mark, so its inside has to stay unfilled or it would cover the
    // mark.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(colour, 1));
    dc.DrawRectangle(rectBorder);
}

void wxGridCellBoolRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                  int row, int col, bool isSelected)
{
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);

    // Starting values for a box in the middle of the cell; GetAlignment may replace them.
    int hAlign = wxALIGN_CENTRE, vAlign = wxALIGN_CENTRE;
    attr.GetAlignment(&hAlign, &vAlign);

    bool value;
    // Without a typed bool the cell's text decides: only the editor's true text counts as checked,
    // and anything else, an empty cell included, gives an empty box.
    wxGridTableBase* table = grid.GetTable();
    if (table && table->CanGetValueAs(row, col, wxT("bool")))
        value = table->GetValueAsBool(row, col);
    else
        value = grid.GetCellValue(row, col) == wxGridCellBoolEditor::TrueText();

    DrawBox(dc, rect, GetBestSize(grid, attr, dc, row, col), hAlign, attr.GetTextColour(), value);
}

}  // namespace vzgrid
