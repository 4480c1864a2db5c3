// Paints a virtual table of 1,000,000 x 20 cells at 1280 x 1024 and prints
// the time per full repaint and per scroll step, next to the same figures
// for a table of 1,000 rows, so the cost can be seen not to grow with the
// row count. Needs a display (run it under xvfb-run -a).
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <ctime>
#include <vector>

#include "grid/grid.h"

using namespace vzgrid;

namespace {

class VirtualTable : public wxGridTableBase {
public:
    VirtualTable(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    bool IsEmptyCell(int, int) override { return false; }
    // Built without a format string: formatting costs more than painting
    // the text, and the figures are to show the grid's cost, not the table's.
    wxString GetValue(int row, int col) override
    {
        std::string s = "R" + std::to_string(row) + " C" + std::to_string(col);
        return wxString::FromAscii(s.c_str(), s.size());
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

// Waits until the display has drawn everything asked so far. The server
// handles one client's requests in order, so the answer to a question
// (where the pointer is) comes after all earlier drawing is done. Reading
// a pixel back would do too, but the toolkit copies the whole window for
// it, and that copy would be counted as painting.
void Sync()
{
    wxGetMousePosition();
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

// Wall clock and this process's processor time of repeated operations;
// the medians are reported, so that a moment when the (shared) machine
// was busy elsewhere does not count.
class Timer {
public:
    template <class Op>
    void Run(int times, Op op)
    {
        for (int i = 0; i < times; ++i) {
            auto wall = std::chrono::steady_clock::now();
            double cpu = CpuMs();
            op(i);
            m_cpu.push_back(CpuMs() - cpu);
            m_wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall)
                    .count());
        }
    }
    double WallMs() { return Median(m_wall); }
    double CpuMsMedian() { return Median(m_cpu); }

private:
    static double CpuMs()
    {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
    }
    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    std::vector<double> m_wall, m_cpu;
};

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
    const int repaints = 60;
    FullRepaint(grid);
    Sync();
    Timer repaint;
    repaint.Run(repaints, [&](int) {
        FullRepaint(grid);
        Sync();
    });
    f.repaintMs = repaint.WallMs();
    f.repaintCpuMs = repaint.CpuMsMedian();

    int x, y;
    grid->GetViewStart(&x, &y);
    Timer scroll;
    scroll.Run(100, [&](int i) {
        grid->Scroll(0, y + i + 1);
        grid->GetGridWindow()->Update();
        grid->GetGridRowLabelWindow()->Update();
        Sync();
    });
    f.scrollMs = scroll.WallMs();
    f.scrollCpuMs = scroll.CpuMsMedian();

    // The cells alone, painted into memory: the grid's own cost without
    // the display server.
    wxSize size = grid->GetGridWindow()->GetClientSize();
    wxBitmap bmp(size);
    wxMemoryDC mem(bmp);
    grid->PrepareDC(mem);
    wxRegion region(0, 0, size.x, size.y);
    Timer memory;
    memory.Run(repaints, [&](int) {
        wxGridCellCoordsArray cells = grid->CalcCellsExposed(region);
        grid->DrawGridCellArea(mem, cells);
        grid->DrawAllGridLines(mem, region);
        grid->DrawGridSpace(mem);
    });
    f.memoryMs = memory.WallMs();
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
        // As the program's main frame does: without its own font and
        // colours the frame asks the theme for them on every paint.
        frame->SetOwnFont(frame->GetFont());
        frame->SetOwnBackgroundColour(frame->GetBackgroundColour());
        frame->SetOwnForegroundColour(frame->GetForegroundColour());
        frame->Show();
        Pump(300);
        wxSize cs = frame->GetClientSize();
        std::printf("grid paint benchmark, window %dx%d, 20 columns; times per operation,\n"
                    "medians; wall clock with this process's processor time in brackets\n",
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
