// The grid printout through a print preview: bands, page count and what
// page 1 shows.
#include <gtest/gtest.h>

#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/regex.h>
#include <wx/generic/printps.h>
#include <wx/image.h>

#include <regex>
#include <string>
#include <vector>

#include "grid/grid_printout.h"
#include "support/gui_helpers.h"

using namespace vzgrid;

namespace {

// A preview whose pages can be rendered straight into a bitmap.
class BitmapPreview : public wxPostScriptPrintPreview {
public:
    // The base class deletes the printout it is given, so the tests pass one made with new and
    // never delete it. The null second argument means there is no printout for real printing
    // behind the preview.
    explicit BitmapPreview(wxPrintout* printout) : wxPostScriptPrintPreview(printout, nullptr) {}

    // Returns an invalid image when the page can't be rendered, so callers check IsOk() before
    // they look at pixels. The first call also makes the base class prepare the printout, so bands
    // and page counts are read only after a Render.
    wxImage Render(int page)
    {
        // The page size is in printer pixels; the preview scale brings it down to screen size,
        // which keeps the bitmap small.
        wxBitmap bmp(int(m_pageWidth * m_previewScaleX), int(m_pageHeight * m_previewScaleY));
        if (!RenderPageIntoBitmap(bmp, page))
            return wxImage();
        return bmp.ConvertToImage();
    }
};

// Gives each test a fresh grid of 40 rows and 30 columns whose cells name their own position, such
// as R2C7. Tests shrink it with DeleteRows and DeleteCols to get the page layout they need.
class PrintoutFixture : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "print", wxDefaultPosition, wxSize(600, 400));
        grid = new wxGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400));
        grid->CreateGrid(40, 30);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 30; ++c)
                grid->SetCellValue(r, c, wxString::Format("R%dC%d", r, c));
        frame->Show();
        vz::test::Pump(30);
    }
    void TearDown() override
    {
        // Destroying the frame takes the grid with it as its child. A top-level window is deleted
        // later from the event loop, so the pump that follows lets this happen before the next
        // test.
        frame->Destroy();
        vz::test::Pump(20);
    }

    wxFrame* frame = nullptr;
    wxGrid* grid = nullptr;
};

// Compares each channel with a tolerance of 7, since scaling can shift colours slightly: for a red
// of 40, values from 33 to 47 pass.
bool Near(const wxImage& img, int x, int y, const wxColour& c)
{
    return std::abs(img.GetRed(x, y) - c.Red()) < 8 && std::abs(img.GetGreen(x, y) - c.Green()) < 8 &&
           std::abs(img.GetBlue(x, y) - c.Blue()) < 8;
}

}  // namespace

TEST_F(PrintoutFixture, ThirtyColumnsWithABreakPrintInBandsAndPageOneShowsTheCells)
{
    const wxColour marked(40, 160, 60);
    grid->SetCellBackgroundColour(1, 1, marked);

    auto* printout = new wxGridPrintout(grid, wxGridPrintout::AllLabels, "grid");
    printout->AddColBrake(15);
    BitmapPreview preview(printout);
    ASSERT_TRUE(preview.IsOk());
    wxImage img = preview.Render(1);
    ASSERT_TRUE(img.IsOk());

    const std::vector<int>& cols = printout->GetColBandStarts();
    ASSERT_GE(cols.size(), 2u);
    EXPECT_NE(std::find(cols.begin(), cols.end(), 15), cols.end());
    // Each column band is printed with each row band, so 3 column bands and 2 row bands would make
    // 6 pages.
    EXPECT_EQ(printout->GetPageCount(),
              int(cols.size() * printout->GetRowBandStarts().size()));
    EXPECT_EQ(preview.GetMaxPage(), printout->GetPageCount());

    wxString dir;
    if (!wxGetEnv("VZ_BINARY_DIR", &dir))
        dir = ".";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    img.SaveFile(dir + "/grid-printout-page1.png", wxBITMAP_TYPE_PNG);

    // The marked cell's colour, the grey of the labels and dark text are all
    // on the page.
    int markedPixels = 0, greyPixels = 0, darkPixels = 0;
    // Each pixel goes into one count at most. The limits below are low on purpose: they show that
    // the cells, labels and text were drawn without depending on fonts or exact scaling.
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
            if (Near(img, x, y, marked))
                ++markedPixels;
            else if (Near(img, x, y, *wxLIGHT_GREY))
                ++greyPixels;
            else if (img.GetRed(x, y) < 80 && img.GetGreen(x, y) < 80 && img.GetBlue(x, y) < 80)
                ++darkPixels;
        }
    EXPECT_GT(markedPixels, 20);
    EXPECT_GT(greyPixels, 200);
    EXPECT_GT(darkPixels, 500);
}

TEST_F(PrintoutFixture, ForcedBreakSplitsColumnsThatWouldFit)
{
    // Passing true resizes the existing columns too: 30 columns of 15 take 450 pixels. With the 5
    // rows left, the whole grid fits on one page, so a second band can only come from the forced
    // break.
    grid->SetDefaultColSize(15, true);
    grid->DeleteRows(0, 35);

    auto* plain = new wxGridPrintout(grid, wxGridPrintout::AllLabels, "grid");
    BitmapPreview first(plain);
    ASSERT_TRUE(first.Render(1).IsOk());
    EXPECT_EQ(plain->GetColBandStarts(), std::vector<int>{0});
    EXPECT_EQ(plain->GetPageCount(), 1);

    auto* broken = new wxGridPrintout(grid, wxGridPrintout::AllLabels, "grid");
    broken->AddColBrake(15);
    EXPECT_TRUE(broken->IsColBrake(15));
    EXPECT_FALSE(broken->IsColBrake(14));
    BitmapPreview second(broken);
    // Page 2 exists only because of the break: two column bands times one row band.
    ASSERT_TRUE(second.Render(2).IsOk());
    EXPECT_EQ(broken->GetColBandStarts(), (std::vector<int>{0, 15}));
    EXPECT_EQ(broken->GetPageCount(), 2);
}

TEST_F(PrintoutFixture, EveryCellPrintsItsWholeTextInsideItsCell)
{
    // Leaves 3 rows and 4 columns, one column for each of the values below.
    grid->DeleteRows(0, 37);
    grid->DeleteCols(0, 26);
    // Values wider than their columns, as a result shows them cut.
    const wxString values[] = {"99999999.99", wxString::FromUTF8("Zo\u00eb M\u00fcller-N\u00fa\u00f1ez"),
                               "17-12-1980 12:00:00 AM", "(CLOB)"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid->SetCellValue(r, c, values[c]);
    for (int c = 0; c < 4; ++c)
        grid->SetColSize(c, 60);

    wxString dir;
    if (!wxGetEnv("VZ_BINARY_DIR", &dir))
        dir = ".";
    const wxString path = dir + "/grid-printout-cells.svg";
    {
        // The inner block ends the DC's life before the file is read, so that the SVG is complete
        // by then.
        wxSVGFileDC svg(path, 800, 1000);
        wxGridPrintout printout(grid, wxGridPrintout::AllLabels, "grid");
        // No preview drives this printout, so the test sets the DC, resolutions and page size
        // itself. They must be in place before OnPreparePrinting, which works out the pages from
        // them.
        printout.SetDC(&svg);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetPageSizePixels(800, 1000);
        printout.OnPreparePrinting();
        ASSERT_EQ(printout.GetPageCount(), 1);
        ASSERT_TRUE(printout.OnPrintPage(1));
    }
    wxString page;
    ASSERT_TRUE(wxFFile(path).ReadAll(&page, wxConvUTF8));

    // Each piece of text drawn, with the clipping rectangle it is drawn in
    // (logical units): its baseline must lie inside that rectangle, or the
    // text is cut away and the cell prints blank.
    struct Drawn {
        wxString text;
        bool inside;
    };
    std::vector<Drawn> drawn;
    const std::string svg(page.utf8_str().data());
    const std::regex piece(
        "<rect id=\"cliprect\\d+\" x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\""
        "|<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
    wxRect clip;
    // Matches come in drawing order, so a text belongs to the last clipping rectangle before it.
    // Group 1 is set only for a rectangle; groups 5 to 7 hold a text's position and content.
    for (std::sregex_iterator it(svg.begin(), svg.end(), piece), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            clip = wxRect(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]));
            continue;
        }
        const double x = std::stod(m[5]), baseline = std::stod(m[6]);
        // GetBottom() is the last row inside, so the added 1 admits a baseline right on the lower
        // edge: with y 20 and height 18, baselines up to 38 pass.
        drawn.push_back({wxString::FromUTF8(m[7].str().c_str()),
                         x >= clip.x && x < clip.GetRight() && baseline > clip.y &&
                             baseline <= clip.GetBottom() + 1});
    }
    // A word wider than its column prints its start and a mark after it, as
    // the grid shows it: cut at the edge alone, 99999999.99 would print as a
    // smaller number.
    const wxString ellipsis(wxUniChar(0x2026));
    int cut = 0;
    for (const wxString& value : values)
        for (const wxString& word : wxSplit(value, ' ')) {
            int seen = 0;
            for (const Drawn& d : drawn) {
                const wxString start = d.text.Left(d.text.length() - 1);
                // A lone ellipsis leaves an empty start, which every word begins with, so it must
                // not count.
                const bool marked =
                    d.text.EndsWith(ellipsis) && !start.empty() && word.StartsWith(start);
                if (d.inside && (d.text.Contains(word) || marked))
                    ++seen;
                cut += d.inside && marked && word == "99999999.99";
            }
            // Exactly 3 means once per row: a missing word and one printed twice both fail.
            EXPECT_EQ(seen, 3) << word.utf8_str().data()
                               << " printed inside its cell in each of the 3 rows";
        }
    EXPECT_EQ(cut, 3) << "the number wider than its column is printed cut and marked";
}
