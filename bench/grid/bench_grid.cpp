// Paints a virtual table of 1,000,000 x 20 cells at 1280 x 1024 and prints
// the time per full repaint and per scroll step, next to the same figures
// for a table of 1,000 rows, so the cost can be seen not to grow with the
// row count. Needs a display (run it under xvfb-run -a).
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <cstdio>
#include <ctime>

#include "grid/grid.h"

using namespace vzgrid;

namespace {

class VirtualTable : public wxGridTableBase {
public:
    VirtualTable(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override
    {
        return wxString::Format("R%d C%d", row, col);
    }
    void SetValue(int, int, const wxString&) override {}

private:
    int m_rows, m_cols;
};

void Pump(int ms)
{
    wxStopWatch sw;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    } while (sw.Time() < ms);
}

// Waits until the display has drawn everything asked so far: reading a
// pixel back is a round trip behind all earlier requests.
void Sync(wxWindow* win)
{
    wxClientDC src(win);
    wxBitmap bmp(1, 1);
    wxMemoryDC mem(bmp);
    mem.Blit(0, 0, 1, 1, &src, 0, 0);
}

void FullRepaint(wxGrid* grid)
{
    grid->Refresh(false);
    grid->GetGridColLabelWindow()->Update();
    grid->GetGridRowLabelWindow()->Update();
    grid->GetGridWindow()->Update();
    grid->Update();
}

struct Figures {
    double repaintMs, repaintCpuMs, scrollMs, scrollCpuMs, memoryMs;
};

// Processor time of this process: on a busy machine the wall clock also
// counts the time other programs had the processor.
double CpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

Figures Measure(wxFrame* frame, int rows, int startRow)
{
    wxGrid* grid = new wxGrid(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    grid->SetTable(new VirtualTable(rows, 20), true);
    frame->Layout();
    grid->SetSize(frame->GetClientSize());
    Pump(200);
    grid->Scroll(0, grid->GetRowTop(startRow) / grid->GetScrollLineY());
    Pump(100);

    Figures f{};
    const int repaints = 40;
    FullRepaint(grid);
    Sync(grid->GetGridWindow());
    wxStopWatch sw;
    double cpu = CpuMs();
    for (int i = 0; i < repaints; ++i) {
        FullRepaint(grid);
        Sync(grid->GetGridWindow());
    }
    f.repaintMs = sw.TimeInMicro().ToDouble() / 1000.0 / repaints;
    f.repaintCpuMs = (CpuMs() - cpu) / repaints;

    const int steps = 100;
    int x, y;
    grid->GetViewStart(&x, &y);
    sw.Start();
    cpu = CpuMs();
    for (int i = 1; i <= steps; ++i) {
        grid->Scroll(0, y + i);
        grid->GetGridWindow()->Update();
        grid->GetGridRowLabelWindow()->Update();
        Sync(grid->GetGridWindow());
    }
    f.scrollMs = sw.TimeInMicro().ToDouble() / 1000.0 / steps;
    f.scrollCpuMs = (CpuMs() - cpu) / steps;

    // The cells alone, painted into memory: the grid's own cost without
    // the display server.
    wxSize size = grid->GetGridWindow()->GetClientSize();
    wxBitmap bmp(size);
    wxMemoryDC mem(bmp);
    grid->PrepareDC(mem);
    wxRegion region(0, 0, size.x, size.y);
    sw.Start();
    for (int i = 0; i < repaints; ++i) {
        wxGridCellCoordsArray cells = grid->CalcCellsExposed(region);
        grid->DrawGridCellArea(mem, cells);
        grid->DrawAllGridLines(mem, region);
        grid->DrawGridSpace(mem);
    }
    f.memoryMs = sw.TimeInMicro().ToDouble() / 1000.0 / repaints;
    mem.SelectObject(wxNullBitmap);

    grid->Destroy();
    Pump(50);
    return f;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
        frame->SetClientSize(1280, 1024);
        frame->Show();
        Pump(300);
        wxSize cs = frame->GetClientSize();
        std::printf("grid paint benchmark, window %dx%d, 20 columns; times per operation,\n"
                    "wall clock with this process's processor time in brackets\n",
                    cs.x, cs.y);
        const struct {
            int rows, start;
            const char* label;
        } runs[] = {{1000, 0, "1,000 rows, top"},
                    {1000000, 0, "1,000,000 rows, top"},
                    {1000000, 500000, "1,000,000 rows, middle"},
                    {1000000, 999900, "1,000,000 rows, bottom"}};
        for (const auto& r : runs) {
            Figures f = Measure(frame, r.rows, r.start);
            std::printf("%-24s repaint %6.2f ms (cpu %5.2f)  scroll step %6.2f ms (cpu %5.2f)"
                        "  cells in memory %5.2f ms\n",
                        r.label, f.repaintMs, f.repaintCpuMs, f.scrollMs, f.scrollCpuMs,
                        f.memoryMs);
            std::fflush(stdout);
        }
        frame->Destroy();
        return false;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
