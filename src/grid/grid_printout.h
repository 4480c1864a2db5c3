// Printing and previewing a grid over as many pages as it needs: the grid is
// cut into bands of columns that fit the page width and bands of rows that
// fit its height; each page shows one row band of one column band.
#pragma once

#include "grid/grid.h"

#include <wx/arrstr.h>
#include <wx/print.h>

#include <functional>
#include <vector>

namespace vzgrid {

// The page arithmetic, kept apart from any device so it can be checked alone.
namespace printlayout {

// Start indices of the bands that sizes fall into on a page of the given
// extent. The running extent of the first band starts at firstOffset and of
// each later band at laterOffset (label room); a line whose addition reaches
// the extent, or before which isBreak asks for a break, opens a new band,
// unless it is the first line of its band. The result always begins with 0.
std::vector<int> SplitBands(const std::vector<int>& sizes, int extent, int firstOffset,
                            int laterOffset, const std::function<bool(int)>& isBreak = nullptr);

// Lines [first, last] of band `band` of bands covering `count` lines.
void BandRange(const std::vector<int>& starts, int band, int count, int* first, int* last);

// Pages run across the column bands first, then down the row bands.
struct PageBands {
    int colBand;
    int rowBand;
};
PageBands PageToBands(int page, int colBandCount);

// Wraps one line into lines no wider than width, at spaces, tabs and line
// ends; measure gives the width of a piece of text. A word wider than the
// width stays on a line of its own (to be cut at the edge): it never leaves
// an empty line before it.
wxArrayString WrapLine(const wxString& line, int width,
                       const std::function<int(const wxString&)>& measure);

}  // namespace printlayout

class wxGridPrintout : public wxPrintout {
public:
    enum Style {
        ColLabelsFirstBand = 1,
        RowLabelsFirstBand = 2,
        ColLabelsEveryPage = 4,
        RowLabelsEveryPage = 8,
        AllLabels = 16
    };

    wxGridPrintout(wxGrid* grid, int style, const wxString& title = wxT("Printout"));

    wxGridPrintout* SetUserScale(float scale);
    void AddColBrake(int col);
    bool IsColBrake(int col) const;

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    virtual bool DrawPage(wxDC* dc, int page);

    int GetPageCount() const { return m_maxPage; }
    const std::vector<int>& GetColBandStarts() const { return m_colBands; }
    const std::vector<int>& GetRowBandStarts() const { return m_rowBands; }
    int GetPrintableWidth() const { return m_printWidth; }
    int GetPrintableHeight() const { return m_printHeight; }
    float GetTotalScale() const { return m_totalScale; }

protected:
    void CalculateScale(wxDC* dc);
    void DrawTextInRectangle(wxDC& dc, const wxString& text, const wxRect& rect, const wxFont& font,
                             int horizAlign, int vertAlign, int orientation = wxHORIZONTAL);
    // The lines text prints as in the given width with the DC's font, their
    // extents, and their total height.
    static int LayOutText(wxDC& dc, const wxString& text, int width, wxArrayString& lines,
                          std::vector<wxSize>& extents);

private:
    void MeasureRows(wxDC& dc);
    // The height row prints with: the grid's, or more for wrapped text.
    int RowHeight(int row) const;
    bool ColLabelsOn(int rowBand) const;
    bool RowLabelsOn(int colBand) const;

    wxGrid* m_grid;
    bool m_colLabelsFirst, m_rowLabelsFirst, m_colLabelsEvery, m_rowLabelsEvery;
    int m_minPage, m_maxPage, m_selFrom, m_selTo;
    float m_computedScale, m_userScale, m_totalScale;
    int m_printWidth, m_printHeight;
    std::vector<int> m_colBands;
    std::vector<int> m_rowBands;
    std::vector<int> m_colBreaks;
    std::vector<int> m_rowHeights;
};

}  // namespace vzgrid
