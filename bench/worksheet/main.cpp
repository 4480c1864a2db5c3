// Runs a script of 10,000 INSERT statements in a SQL worksheet on the
// sandbox and prints statements per second, the share of the time spent
// outside the database (script parser, events, messages, markers) and the
// longest gap between two idle events of the window during the run, which
// should stay under 100 ms.
//
//   xvfb-run -a bench_worksheet [connect-string [user [password]]]
// Defaults: the private sandbox (SANDBOX), SCOTT, tiger; or the server named
// in $VZ_SANDBOX_STATE/sandbox.conf when that file exists.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdio>

#include "../sandbox_login.h"
#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "worksheet/sql_window.h"

namespace {

const int kStatements = 10000;
using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    Options::Initialize();

    const BenchLogin login = BenchLoginFromArgs(argc, argv);
    const std::string &db = login.db, &user = login.user, &password = login.password;

    int rc = 0;
    try {
        kxConnection session(wxString::FromUTF8(db), wxString::FromUTF8(user),
                             wxString::FromUTF8(password), 0, {}, 500);
        std::vector<kxWValue> none;
        try {
            session.execute("drop table vz_bench_insert", none);
        } catch (const kxConnection::exception&) {
        }
        session.execute("create table vz_bench_insert (id number, name varchar2(40))", none);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
        auto* sheet = new kxSqlWindow(frame, 10000, wxDefaultPosition, wxSize(700, 500));
        sheet->SetConnection(&session);
        frame->Show();

        wxString script;
        for (int i = 1; i <= kStatements; ++i)
            script << wxString::Format("insert into vz_bench_insert values (%d, 'row %d');\n", i, i);
        sheet->GetEditor()->SetText(script);

        Clock::time_point lastIdle = Clock::now();
        Clock::time_point start = lastIdle;
        double longestGap = 0;
        double longestGapAt = 0;  // seconds after the start of the run
        bool started = false;
        int idles = 0;
        wxEventLoop loop;
        frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            const Clock::time_point now = Clock::now();
            const double gap = std::chrono::duration<double, std::milli>(now - lastIdle).count();
            if (started && gap > longestGap) {
                longestGap = gap;
                longestGapAt = std::chrono::duration<double>(now - start).count();
            }
            lastIdle = now;
            if (started && !sheet->IsRunning()) {
                loop.Exit();
            } else if (!started && ++idles == 10) {
                // The window has shown its text once: the run starts now.
                start = Clock::now();
                sheet->Executing();
                started = true;
            }
            event.RequestMore();
        });
        loop.Run();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();

        const RunTimings& t = sheet->GetLastRunTimings();
        std::vector<kxWValue> values;
        kxQuery count(&session, "select count(*) from vz_bench_insert");
        count.eof();
        const long rows = count.readValue().toInt();
        std::printf("statements run:               %d (rows stored: %ld)\n", t.statements, rows);
        std::printf("wall time:                    %.2f s\n", wall);
        std::printf("statements per second:        %.0f\n", t.statements / wall);
        std::printf("time in the database:         %.2f s\n", t.databaseSeconds);
        std::printf("share outside the database:   %.1f %% of the wall time, %.1f %% of the worker's\n",
                    100.0 * (wall - t.databaseSeconds) / wall,
                    100.0 * (t.totalSeconds - t.databaseSeconds) / t.totalSeconds);
        std::printf("longest gap between idle events: %.1f ms, ending %.2f s into the run (goal: "
                    "under 100 ms)\n",
                    longestGap, longestGapAt);
        session.execute("drop table vz_bench_insert", none);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    } catch (const kxConnection::exception& e) {
        std::fprintf(stderr, "database error: %s\n", static_cast<const char*>(wxString(e).utf8_str()));
        rc = 1;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
