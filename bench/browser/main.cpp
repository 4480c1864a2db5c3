// Expands a Tables folder of 10,000 tables and the Columns folder of a table
// of 1,000 columns in the schema tree, and prints the time to the filled
// folder beside the time of the catalog query alone, and the longest time
// the window could not take input meanwhile. Needs a display (xvfb-run).
//
//   bench_browser [connect-string]
// The schema belongs to a user of its own, VZ_BENCH_TREE (password "pw"),
// made afresh on every run; the server is the one named in
// $VZ_SANDBOX_STATE/sandbox.conf, or the connect string given.
#include <libpq-fe.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "../bench_sql.h"
#include "browser/db_tree.h"
#include "core/options.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"

namespace {

using vzbench::Run;

const int kTables = 10000;
const int kColumns = 1000;
const char kUser[] = "VZ_BENCH_TREE";

using Clock = std::chrono::steady_clock;

// Milliseconds as a fraction, measured on the steady clock, so that a change of the system time
// cannot distort a figure.
double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

bool MakeSchema(PGconn* conn)
{
    // Each pass creates up to 500 tables in a transaction of its own, 20 passes for 10,000,
    // because the server holds a lock on every new table until the commit. Batches committed
    // before a failure stay.
    for (int first = 1; first <= kTables; first += 500) {
        std::string sql = "BEGIN;";
        for (int t = first; t < first + 500 && t <= kTables; ++t)
            sql += "CREATE TABLE \"VZ_BENCH_TREE\".\"T" + std::to_string(t) + "\" (\"ID\" numeric(10));";
        if (!Run(conn, sql + "COMMIT;"))
            return false;
    }
    // C1 stands outside the loop so that each later column can start with a comma; the loop adds
    // C2 to C1000.
    std::string wide = "CREATE TABLE \"VZ_BENCH_TREE\".\"WIDE\" (\"C1\" numeric(10) NOT NULL";
    for (int c = 2; c <= kColumns; ++c)
        wide += ", \"C" + std::to_string(c) + "\" varchar(30)";
    return Run(conn, wide + ")");
}

// The longest pause between the ticks of a 5 ms timer: how long input
// would have waited.
class StallMeter : public wxTimer {
public:
    // Ticks are delivered only when the event loop gets control, so work that blocks the main
    // thread widens the gap between two of them. The 5 ms interval is part of each gap, so even an
    // idle window does not read zero.
    void Notify() override
    {
        const auto now = Clock::now();
        if (m_running)
            m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        m_running = true;
    }
    // Starts a fresh measurement, so one meter can serve several. Setting m_last and m_running
    // here makes the first tick count from this call, which catches a block that comes before any
    // tick.
    void Begin()
    {
        m_longest = 0;
        m_last = Clock::now();
        m_running = true;
        Start(5);
    }
    double End()
    {
        Stop();
        return m_longest;
    }

private:
    Clock::time_point m_last;
    bool m_running = false;
    double m_longest = 0;
};

// Searches the direct children only, for an exact label, and gives an invalid item when there is
// none. A folder must therefore be expanded and settled before its children are looked up.
wxTreeItemId Child(kxDbTree* tree, const wxTreeItemId& node, const wxString& label)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(node, cookie); c.IsOk(); c = tree->GetNextChild(node, cookie))
        if (tree->GetItemText(c) == label)
            return c;
    return wxTreeItemId();
}

// No main loop runs in this program, so events and idle work are driven by hand until the tree
// reports that loading is over. The same rounds deliver the StallMeter's ticks. The last round
// handles what is still queued when the loop ends.
void Settle(kxDbTree* tree)
{
    while (tree->IsLoading()) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
}

class BenchApp : public wxApp {
public:
    // Replaces the base class's version, which would parse the command line; main does the work
    // itself.
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    // Line buffering shows each result as soon as it is printed, even when the output goes to a
    // pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string db = argc > 1 ? argv[1] : sandbox::test::ConnectString();
    if (db.empty()) {
        std::fprintf(stderr, "usage: bench_browser CONNECT-STRING (or set VZ_SANDBOX_STATE)\n");
        return 2;
    }
    wxApp::SetInstance(new BenchApp);
    // A count of one keeps the connect string from the toolkit, which would otherwise see it as an
    // argument of its own.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 2;
    wxTheApp->CallOnInit();
    Options::Initialize();
    Options::AddOption("ConfigPath", "/nonexistent-vantrel-bench");

    // An empty string means success. The user has to exist before the login below.
    const std::string problem = sandbox::test::RecreateUser(kUser, "pw");
    if (!problem.empty()) {
        std::fprintf(stderr, "making the bench user failed: %s\n", problem.c_str());
        return 1;
    }
    sandbox::SessionState state;
    sandbox::OracleError err;
    PGconn* conn = sandbox::Connect(db, kUser, "pw", sandbox::LoginMode::Normal, state, err);
    if (!conn || !MakeSchema(conn)) {
        // With no connection the reason is in err; when MakeSchema fails, Run has already printed
        // the server's message.
        std::fprintf(stderr, "%s\n", conn ? "making the schema failed" : err.message.c_str());
        return 1;
    }
    std::printf("schema of %d tables and one of %d columns made\n", kTables, kColumns);

    // The tree works through this session, while conn serves only to make the schema. The tree
    // holds the session's address, so it must be gone before the session ends.
    kxConnection session(wxString::FromUTF8(db), kUser, "pw", 0, {}, 500);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 800));
    frame->Show();
    auto* tree = new kxDbTree(&session, frame, 1000, wxDefaultPosition, wxSize(400, 800),
                              wxTR_HAS_BUTTONS | wxNO_BORDER);
    frame->SendSizeEvent();
    wxTreeItemId mine = Child(tree, tree->GetRootItem(), "My Schema");
    // The "Tables" item can be found only once this level has been filled.
    tree->Expand(mine);
    Settle(tree);
    const wxTreeItemId tables = Child(tree, mine, "Tables");

    // The same catalog query the folder runs, rows read and nothing more.
    auto start = Clock::now();
    size_t rows = 0;
    {
        kxValueList binds{kxWValue(kUser), kxWValue(kUser), kxWValue(kUser)};
        kxQuery query(&session, kxDbTree::TablesSql(), binds);
        while (!query.eof()) {
            for (int i = 0; i < query.columns(); ++i)
                query.readValue();
            ++rows;
        }
    }
    // Taken after the block, so closing the query is part of the time.
    const double queryMs = Ms(start);

    StallMeter stalls;
    // Begun before Expand, so that work done inside that call counts as a stall too.
    stalls.Begin();
    start = Clock::now();
    tree->Expand(tables);
    Settle(tree);
    const double folderMs = Ms(start);
    const double longest = stalls.End();
    // Only direct children are counted. A folder time of 300 ms against a query of 200 ms prints
    // ratio 1.50; a query time of zero prints 0.00 instead of dividing.
    std::printf("Tables folder: %zu items (%s) in %.0f ms; catalog query alone %.0f ms (%zu rows); "
                "ratio %.2f; longest stall %.0f ms\n",
                tree->GetChildrenCount(tables, false), tree->GetItemText(tables).utf8_str().data(),
                folderMs, queryMs, rows, queryMs > 0 ? folderMs / queryMs : 0.0, longest);

    const wxTreeItemId wide = Child(tree, tables, "WIDE");
    tree->Expand(wide);
    Settle(tree);
    const wxTreeItemId columns = Child(tree, wide, "Columns");

    // The dictionary load the folder runs, and nothing more.
    start = Clock::now();
    size_t loaded = 0;
    {
        // The scratch dictionary ends with the block, so the column count is copied out first, and
        // its destruction falls within the measured time.
        OraMetaDict::Dictionary scratch;
        OraMetaDict::Loader(session, scratch).LoadTables(kUser, "WIDE", false);
        loaded = scratch.LookupTable(kUser, "WIDE").m_mapColumns.size();
    }
    const double loaderMs = Ms(start);

    stalls.Begin();
    start = Clock::now();
    tree->Expand(columns);
    Settle(tree);
    const double columnsMs = Ms(start);
    std::printf("Columns folder: %zu items in %.0f ms; dictionary load alone %.0f ms (%zu columns); "
                "ratio %.2f; longest stall %.0f ms\n",
                tree->GetChildrenCount(columns, false), columnsMs, loaderMs, loaded,
                loaderMs > 0 ? columnsMs / loaderMs : 0.0, stalls.End());

    // Destroying a top-level window is put off until idle time, so the idle pass is what deletes
    // the frame and the tree in it, before the session they use is disconnected.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    session.Disconnect();
    sandbox::test::RecreateUser(kUser, "pw");
    PQfinish(conn);
    wxEntryCleanup();
    return 0;
}
