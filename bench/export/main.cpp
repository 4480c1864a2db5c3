// Exports 1,000,000 rows of 5 columns to a CSV file and prints rows per
// second against fetching the same rows alone in the same run (the export
// should keep at least 60 % of the fetch rate), and the resident memory
// while the export runs, which should stay flat: rows are written as they
// arrive, never held.
//
//   xvfb-run -a bench_export [connect-string [user [password]]] [--rows N]
// Defaults: the private sandbox (SANDBOX), SCOTT, tiger; or the server named
// in $VZ_SANDBOX_STATE/sandbox.conf when that file exists.
#include <wx/app.h>
#include <wx/filename.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "../sandbox_login.h"
#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "worksheet/export_file.h"
#include "worksheet/export_table.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Passes the bytes on and samples the resident memory every few megabytes.
class SamplingSink : public ExportSink {
public:
    explicit SamplingSink(ExportSink& inner) : m_inner(inner) {}
    bool Write(const char* data, size_t size) override
    {
        m_bytes += size;
        if (m_bytes - m_lastSample >= (4u << 20)) {
            m_lastSample = m_bytes;
            const long kb = ResidentKb();
            if (!m_firstKb)
                m_firstKb = kb;
            m_maxKb = std::max(m_maxKb, kb);
        }
        return m_inner.Write(data, size);
    }
    ExportSink& m_inner;
    size_t m_bytes = 0, m_lastSample = 0;
    long m_firstKb = 0, m_maxKb = 0;
};

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    long rows = 1000000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0) {
            rows = std::atol(argv[i + 1]);
            for (int j = i; j + 2 < argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    Options::Initialize();
    const BenchLogin login = BenchLoginFromArgs(argc, argv);

    int rc = 0;
    try {
        kxConnection session(wxString::FromUTF8(login.db), wxString::FromUTF8(login.user),
                             wxString::FromUTF8(login.password), 0, {}, 500);
        // 14^6 rows of SCOTT.EMP crossed with itself, cut to the count.
        const wxString sql = wxString::Format(
            "select rownum id, a.ename || ' ' || b.ename name, a.sal * 1.25 + b.sal amount, "
            "decode(mod(c.empno, 3), 0, 'a,b', 1, 'say \"hi\"', null) note, d.deptno grp "
            "from emp a, emp b, emp c, emp d, emp e, emp f where rownum <= %ld",
            rows);

        auto start = Clock::now();
        long fetched = 0;
        {
            kxValueList none;
            kxQuery query(&session, sql, none, 500);
            const int cols = query.columns();
            while (!query.eof()) {
                for (int c = 0; c < cols; ++c)
                    std::unique_ptr<kxWValue>(query.readValue1());
                ++fetched;
            }
        }
        const double fetchSeconds = Seconds(start);

        const wxString path = wxFileName::CreateTempFileName("vz_bench_export");
        start = Clock::now();
        long exported = 0;
        const long kbBefore = ResidentKb();
        long firstKb = 0, maxKb = 0;
        size_t bytes = 0;
        {
            AtomicFileSink file;
            if (!file.Open(path))
                throw kxConnection::exception("cannot write " + path, 0);
            SamplingSink sink(file);
            kxValueList none;
            kxQuery query(&session, sql, none, 500);
            auto writer = ExportWriter::Create(ExportFormat::Csv, sink);
            if (!ExportQuery(query, *writer) || !file.Commit())
                throw kxConnection::exception("export failed", 0);
            exported = writer->rows();
            firstKb = sink.m_firstKb;
            maxKb = sink.m_maxKb;
            bytes = sink.m_bytes;
        }
        const double exportSeconds = Seconds(start);
        wxRemoveFile(path);

        const double fetchRate = fetched / fetchSeconds, exportRate = exported / exportSeconds;
        std::printf("rows: %ld fetched, %ld exported (%.1f MB of CSV)\n", fetched, exported,
                    bytes / 1048576.0);
        std::printf("fetch only: %.0f rows/s (%.2f s)\n", fetchRate, fetchSeconds);
        std::printf("CSV export: %.0f rows/s (%.2f s)\n", exportRate, exportSeconds);
        std::printf("export / fetch: %.0f %% (target >= 60 %%)\n", 100.0 * exportRate / fetchRate);
        std::printf("resident memory during the export: %ld kB at start, %ld kB at the first sample, %ld kB at most\n",
                    kbBefore, firstKb, maxKb);
    } catch (const kxConnection::exception& e) {
        std::fprintf(stderr, "error: %s\n", static_cast<const char*>(wxString(e).utf8_str()));
        rc = 1;
    }
    wxEntryCleanup();
    return rc;
}
