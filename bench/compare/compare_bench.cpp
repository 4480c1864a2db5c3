// Compares two 20,000-line SQL-like texts that differ in 1% of their lines and
// prints the time taken and the memory the engine used.
#include "diff/compare_engine.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sys/resource.h>

int main()
{
    wxInitializer init;
    const int lines = 20000;
    // The fixed seed gives the same two texts on every run, so figures can be compared between
    // runs.
    std::mt19937 rng(42);
    wxString left, right;
    for (int i = 0; i < lines; ++i) {
        wxString line = wxString::Format("    column_%d NUMBER(10,2) DEFAULT %d NOT NULL,", i % 977,
                                         int(rng() % 1000));
        left << line << "\n";
        // One line in a hundred on average, so about 200 of the 20,000 rather than an exact count.
        if (rng() % 100 == 0)
            right << line << " -- changed\n";
        else
            right << line << "\n";
    }
    CmpMgr cmp;
    auto t0 = std::chrono::steady_clock::now();
    cmp.compare(cmpStrings, left, right);
    auto t1 = std::chrono::steady_clock::now();
    cmp.store_diff();
    auto t2 = std::chrono::steady_clock::now();
    int changed = 0;
    for (const auto& e : cmp.m_diff.m_left)
        changed += e.kind != 'N';
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("lines per side: %d, rows not common: %d\n", lines, changed);
    std::printf("compare: %.1f ms, layout: %.1f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count());
    // Linux gives ru_maxrss in kilobytes, hence the different divisor. The peak covers the whole
    // process, including the building of the texts.
    std::printf("row matrix: %.1f MB, peak resident memory: %.1f MB\n",
                cmp.m_matrix.ByteSize() / 1048576.0, ru.ru_maxrss / 1024.0);
    return 0;
}
