/*
 * Prints a grid over as many pages as it needs. Columns and rows are each cut into bands that fit
 * the printable area, and a page shows one column band crossed with one row band.
 * OnPreparePrinting has to run first: it sets the scale, measures the rows and fills the band
 * lists from which the page count follows. OnPrintPage then sets the scale again for its device
 * context and draws the page from those lists. Measuring and drawing share one text layout
 * routine, so a row is as high as the wrapped text later drawn in it.
 */
#include "grid/grid_printout.h"

#include "grid/grid_text.h"

#include <wx/dc.h>

#include <algorithm>

namespace vzgrid {

namespace printlayout {

std::vector<int> SplitBands(const std::vector<int>& sizes, int extent, int firstOffset,
                            int laterOffset, const std::function<bool(int)>& isBreak)
{
    std::vector<int> starts{0};
    int running = firstOffset;
    for (int i = 0; i < int(sizes.size()); ++i) {
        running += sizes[i];
        if (i != starts.back() && (running >= extent || (isBreak && isBreak(i)))) {
            // The line opens the next band and is counted there again; a
            // line wider than the page on its own thus gets a band of its
            // own and the loop always ends.
            starts.push_back(i);
            running = laterOffset + sizes[i];
        }
    }
    return starts;
}

// Both ends are inclusive, and band must be a valid index into starts. With a count of 0 the last
// line is -1, so loops from first to last do not run.
void BandRange(const std::vector<int>& starts, int band, int count, int* first, int* last)
{
    *first = starts[band];
    *last = (band + 1 < int(starts.size()) ? starts[band + 1] : count) - 1;
}

// Pages count from 1 and run across the column bands before moving down a row band. With 3 column
// bands, page 5 gives column band 4 % 3 = 1 and row band 4 / 3 = 1. Page 0 yields a negative band,
// which DrawPage tests for.
PageBands PageToBands(int page, int colBandCount)
{
    if (colBandCount < 1)
        colBandCount = 1;
    return PageBands{(page - 1) % colBandCount, (page - 1) / colBandCount};
}

// Breaks greedily between words. If measure counts characters and width is 7, "aaa bbb ccc"
// becomes "aaa bbb" and "ccc".
wxArrayString WrapLine(const wxString& line, int width,
                       const std::function<int(const wxString&)>& measure)
{
    std::vector<wxString> words;
    size_t i = 0;
    const size_t n = line.length();
    while (i < n) {
        while (i < n && wxString(wxT(" \t\r\n")).Find(line[i]) != wxNOT_FOUND)
            ++i;
        size_t start = i;
        while (i < n && wxString(wxT(" \t\r\n")).Find(line[i]) == wxNOT_FOUND)
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    wxArrayString out;
    // Rejoining the words turns each run of white space into one space and drops it at both ends,
    // even in a line that needs no wrapping.
    wxString whole;
    for (const wxString& word : words)
        whole += (whole.empty() ? wxT("") : wxT(" ")) + word;
    // A line without words comes back as one empty string, so blank lines in a cell keep their
    // place.
    if (words.size() < 2 || measure(whole) <= width) {
        out.Add(whole);
        return out;
    }
    wxString current;
    for (const wxString& word : words) {
        const wxString longer = current.empty() ? word : current + wxT(" ") + word;
        // A word too wide for the column stays on a line of its own and is
        // cut at the column's edge, as the grid shows it: moved on to an
        // empty line, it would leave its own line blank.
        if (!current.empty() && measure(longer) > width) {
            out.Add(current);
            current = word;
        } else {
            current = longer;
        }
    }
    out.Add(current);
    return out;
}

}  // namespace printlayout

namespace {
const int kMargin = 50;  // logical units on each side of the printable area
}

// The band lists start with one band each, so page 1 is valid before anything is prepared.
// AllLabels switches on all four label flags.
wxGridPrintout::wxGridPrintout(wxGrid* grid, int style, const wxString& title)
    : wxPrintout(title), m_grid(grid), m_minPage(1), m_maxPage(1), m_selFrom(1), m_selTo(1),
      m_computedScale(1.0f), m_userScale(1.0f), m_totalScale(1.0f), m_printWidth(0),
      m_printHeight(0), m_colBands{0}, m_rowBands{0}
{
    bool all = (style & AllLabels) != 0;
    m_colLabelsFirst = all || (style & ColLabelsFirstBand);
    m_rowLabelsFirst = all || (style & RowLabelsFirstBand);
    m_colLabelsEvery = all || (style & ColLabelsEveryPage);
    m_rowLabelsEvery = all || (style & RowLabelsEveryPage);
}

// Call this before OnPreparePrinting, since the bands are split for the scale in force there.
// Returns the object itself so that calls can be chained.
wxGridPrintout* wxGridPrintout::SetUserScale(float scale)
{
    m_userScale = scale;
    m_totalScale = m_userScale * m_computedScale;
    return this;
}

// The given column will start a new band even if there is room left. Adding a column twice has no
// further effect.
void wxGridPrintout::AddColBrake(int col)
{
    if (!IsColBrake(col))
        m_colBreaks.push_back(col);
}

bool wxGridPrintout::IsColBrake(int col) const
{
    return std::find(m_colBreaks.begin(), m_colBreaks.end(), col) != m_colBreaks.end();
}

bool wxGridPrintout::ColLabelsOn(int rowBand) const
{
    return (m_colLabelsFirst && rowBand == 0) || m_colLabelsEvery;
}

bool wxGridPrintout::RowLabelsOn(int colBand) const
{
    return (m_rowLabelsFirst && colBand == 0) || m_rowLabelsEvery;
}

// The scale is printer over screen resolution, times the share of the page's pixels that the
// device context has. At 600 and 96 dpi, with a context 1200 pixels wide for a page of 4800, that
// is 6.25 * 0.25 = 1.5625. The horizontal ratio serves both axes, and a ratio with a zero in it
// counts as 1.
void wxGridPrintout::CalculateScale(wxDC* dc)
{
    int ppiScreenX = 0, ppiScreenY = 0, ppiPrinterX = 0, ppiPrinterY = 0;
    GetPPIScreen(&ppiScreenX, &ppiScreenY);
    GetPPIPrinter(&ppiPrinterX, &ppiPrinterY);
    int pageW = 0, pageH = 0;
    GetPageSizePixels(&pageW, &pageH);
    int dcW = 0, dcH = 0;
    dc->GetSize(&dcW, &dcH);
    float resolution = ppiScreenX > 0 && ppiPrinterX > 0 ? float(ppiPrinterX) / ppiScreenX : 1.0f;
    float shrink = pageW > 0 && dcW > 0 ? float(dcW) / pageW : 1.0f;
    m_computedScale = resolution * shrink;
    m_totalScale = m_computedScale * m_userScale;
}

void wxGridPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc || !m_grid)
        return;
    CalculateScale(dc);
    // Must come before MeasureRows, so that text is measured at the scale it is printed in.
    dc->SetUserScale(m_totalScale, m_totalScale);

    int dcW = 0, dcH = 0;
    dc->GetSize(&dcW, &dcH);
    // Device pixels are turned into logical units, the unit of the grid's sizes: 4800 pixels at
    // scale 6.25 are 768 units, less two margins of 50 leaves 668.
    m_printWidth = int(dcW / m_totalScale) - 2 * kMargin;
    m_printHeight = int(dcH / m_totalScale) - 2 * kMargin;

    std::vector<int> widths;
    for (int c = 0; c < m_grid->GetNumberCols(); ++c)
        widths.push_back(m_grid->GetColSize(c));
    MeasureRows(*dc);
    const std::vector<int>& heights = m_rowHeights;

    const int rowLabel = m_grid->GetRowLabelSize();
    const int colLabel = m_grid->GetColLabelSize();
    // Label space is reserved under the same conditions as RowLabelsOn and ColLabelsOn use for
    // drawing: the first offset if either flag is set, the later one only for labels on every
    // page. Change them together, or bands will no longer fit beside their labels.
    m_colBands = printlayout::SplitBands(
        widths, m_printWidth, (m_rowLabelsFirst || m_rowLabelsEvery) ? rowLabel : 0,
        m_rowLabelsEvery ? rowLabel : 0, [this](int col) { return IsColBrake(col); });
    m_rowBands = printlayout::SplitBands(heights, m_printHeight,
                                         (m_colLabelsFirst || m_colLabelsEvery) ? colLabel : 0,
                                         m_colLabelsEvery ? colLabel : 0);
    m_maxPage = int(m_colBands.size() * m_rowBands.size());
}

void wxGridPrintout::MeasureRows(wxDC& dc)
{
    // A row grows to hold the lines its cells wrap into on paper: the
    // grid's one-line row would hide every line but the first.
    m_rowHeights.clear();
    wxArrayString lines;
    std::vector<wxSize> extents;
    for (int r = 0; r < m_grid->GetNumberRows(); ++r) {
        int height = m_grid->GetRowSize(r);
        for (int c = 0; c < m_grid->GetNumberCols(); ++c) {
            const wxString value = m_grid->GetCellValue(r, c);
            if (value.empty())
                continue;
            dc.SetFont(m_grid->GetCellFont(r, c));
            // The width less 2 is that of the text box in DrawTextInRectangle; with another value
            // the lines would wrap differently on paper than measured here. The cell's font has to
            // be set first, as the layout measures with the current one.
            const int textHeight = LayOutText(dc, value, m_grid->GetColSize(c) - 2, lines, extents);
            // A cell that stays on one line leaves the grid's row height alone. Three lines of 15
            // units ask for 47, the 2 extra units leaving one above and one below the text.
            if (lines.size() > 1)
                height = std::max(height, textHeight + 2);
        }
        m_rowHeights.push_back(height);
    }
}

// Falls back to the grid's own height for rows that MeasureRows has not covered.
int wxGridPrintout::RowHeight(int row) const
{
    return row >= 0 && row < int(m_rowHeights.size()) ? m_rowHeights[size_t(row)]
                                                      : m_grid->GetRowSize(row);
}

bool wxGridPrintout::HasPage(int)
{
    return true;
}

void wxGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = m_minPage;
    *maxPage = m_maxPage;
    *pageFrom = m_selFrom;
    *pageTo = m_selTo;
}

bool wxGridPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    CalculateScale(dc);
    dc->SetUserScale(m_totalScale, m_totalScale);
    // The device origin is in device pixels, hence the scaled margin. DrawPage can then place
    // everything from (0, 0) in logical units.
    int origin = int(kMargin * m_totalScale);
    dc->SetDeviceOrigin(origin, origin);
    return DrawPage(dc, page);
}

bool wxGridPrintout::DrawPage(wxDC* dc, int page)
{
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawRectangle(0, 0, m_printWidth, m_printHeight);
    if (!m_grid)
        return true;

    printlayout::PageBands bands = printlayout::PageToBands(page, int(m_colBands.size()));
    // A page outside the bands gets just the frame; BandRange would otherwise index past the list.
    if (bands.rowBand < 0 || bands.rowBand >= int(m_rowBands.size()) || bands.colBand < 0)
        return true;
    int firstCol, lastCol, firstRow, lastRow;
    printlayout::BandRange(m_colBands, bands.colBand, m_grid->GetNumberCols(), &firstCol, &lastCol);
    printlayout::BandRange(m_rowBands, bands.rowBand, m_grid->GetNumberRows(), &firstRow, &lastRow);

    const int rowLabel = m_grid->GetRowLabelSize();
    const int colLabel = m_grid->GetColLabelSize();
    const bool rowLabels = RowLabelsOn(bands.colBand);
    const wxBrush labelBrush(*wxLIGHT_GREY, wxBRUSHSTYLE_SOLID);
    dc->SetBackgroundMode(wxTRANSPARENT);

    int y0 = 0;
    if (ColLabelsOn(bands.rowBand)) {
        int x = 0;
        // The corner above the row labels is drawn only where both kinds of label appear, and it
        // shifts the column labels right to stay above their cells.
        if (rowLabels) {
            dc->SetBrush(labelBrush);
            dc->DrawRectangle(0, 0, rowLabel, colLabel);
            x = rowLabel;
        }
        dc->SetTextForeground(*wxBLACK);
        for (int c = firstCol; c <= lastCol; ++c) {
            dc->SetBrush(labelBrush);
            int w = m_grid->GetColSize(c);
            DrawTextInRectangle(*dc, m_grid->GetColLabelValue(c), wxRect(x, 0, w, colLabel),
                                m_grid->GetLabelFont(), wxALIGN_CENTRE, wxALIGN_CENTRE);
            x += w;
        }
        y0 = colLabel;
    }

    int x0 = 0;
    if (rowLabels) {
        dc->SetTextForeground(*wxBLACK);
        int y = y0;
        for (int r = firstRow; r <= lastRow; ++r) {
            dc->SetBrush(labelBrush);
            int h = RowHeight(r);
            DrawTextInRectangle(*dc, m_grid->GetRowLabelValue(r), wxRect(0, y, rowLabel, h),
                                m_grid->GetLabelFont(), wxALIGN_CENTRE, wxALIGN_CENTRE);
            y += h;
        }
        x0 = rowLabel;
    }

    int y = y0;
    for (int r = firstRow; r <= lastRow; ++r) {
        int h = RowHeight(r);
        int x = x0;
        for (int c = firstCol; c <= lastCol; ++c) {
            int w = m_grid->GetColSize(c);
            // Cells are filled without an outline, while the labels drawn before them still use
            // the black pen set for the frame.
            dc->SetPen(*wxTRANSPARENT_PEN);
            dc->SetBrush(wxBrush(m_grid->GetCellBackgroundColour(r, c), wxBRUSHSTYLE_SOLID));
            dc->SetTextForeground(m_grid->GetCellTextColour(r, c));
            DrawTextInRectangle(*dc, m_grid->GetCellValue(r, c), wxRect(x, y, w, h),
                                m_grid->GetCellFont(r, c), wxALIGN_LEFT, wxALIGN_TOP);
            x += w;
        }
        y += h;
    }
    return true;
}

// Splits text at its own line breaks, then wraps each part to width using the font set in dc. On
// return lines and extents match index by index, and the result is the sum of the line heights.
int wxGridPrintout::LayOutText(wxDC& dc, const wxString& text, int width, wxArrayString& lines,
                               std::vector<wxSize>& extents)
{
    wxArrayString parts;
    GridStringToLines(text, parts);
    auto measure = [&dc](const wxString& s) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(s, &w, &h);
        return int(w);
    };
    lines.clear();
    for (const wxString& part : parts)
        for (const wxString& line : printlayout::WrapLine(part, width, measure))
            lines.Add(line);
    extents.clear();
    int textHeight = 0;
    for (const wxString& line : lines) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        if (line.empty() || h == 0)
            h = dc.GetCharHeight();  // an empty line still takes its room
        extents.push_back(wxSize(w, h));
        textHeight += h;
    }
    return textHeight;
}

// Fills rect with the brush and pen the caller has set, then draws the wrapped text in it. Empty
// bits for left and top alignment fall through to the last branches.
void wxGridPrintout::DrawTextInRectangle(wxDC& dc, const wxString& text, const wxRect& rect,
                                         const wxFont& font, int horizAlign, int vertAlign, int)
{
    dc.DrawRectangle(rect);
    dc.SetFont(font);

    wxRect box(rect.x + 2, rect.y, rect.width - 2, rect.height);
    wxArrayString lines;
    std::vector<wxSize> extents;
    const int textHeight = LayOutText(dc, text, box.width, lines, extents);
    if (lines.empty())
        return;

    int y;
    if (vertAlign & wxALIGN_BOTTOM)
        y = box.y + box.height - textHeight - 1;
    else if (vertAlign & wxALIGN_CENTRE_VERTICAL)
        y = box.y + (box.height - textHeight) / 2;
    else
        y = box.y + 1;

    // Text higher than the box starts above it when centred, at -5 for 30 units in 20, and the
    // clip cuts off both ends. It has to be removed afterwards, because wxDC intersects a new
    // clipping region with the one in place and the next cell would vanish.
    dc.SetClippingRegion(box);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A word wider than the column is cut with a mark, as on screen:
        // cut at the edge alone, a number would print as another number.
        if (extents[i].x > box.width - 1) {
            lines[i] = text::Fit(dc, lines[i], box.width - 1);
            // The shortened text is measured again because right and centred alignment work from
            // its width.
            extents[i].x = text::Extent(dc, lines[i]).x;
        }
        int x;
        if (horizAlign & wxALIGN_RIGHT)
            x = box.x + box.width - extents[i].x - 1;
        else if (horizAlign & wxALIGN_CENTRE_HORIZONTAL)
            x = box.x + (box.width - extents[i].x) / 2;
        else
            x = box.x + 1;
        dc.DrawText(lines[i], x, y);
        y += extents[i].y;
    }
    dc.DestroyClippingRegion();
}

}  // namespace vzgrid
