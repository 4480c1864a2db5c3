// Fetches all of a 1,000,000-row, 5-column result into the result table
// (no window) and prints its rows per second against the client layer's own
// fetch of the same rows in the same run (target: at least 50%), and the
// table's memory per row against the rows' raw text (target: at most 2.5x).
//
//   bench_result_grid [connect-string [user [password]]]
// Defaults: the private sandbox (SANDBOX), SCOTT, tiger; or the server named
// in $VZ_SANDBOX_STATE/sandbox.conf when that file exists.
#include <wx/init.h>

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "db/connection.h"
#include "db/query.h"
#include "sandbox/endpoint.h"
#include "worksheet/data_grid_table.h"
#include "../bench_rows.h"
#include "../sandbox_login.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes of the rows as text: what a user sees, one byte per ASCII character.
long long RawTextBytes(PGconn* conn)
{
    PGresult* r = PQexec(conn, "SELECT sum(length(\"ID\"::text) + length(\"NAME\") + "
                               "length(\"CREATED\"::text) + length(\"AMOUNT\"::text) + "
                               "length(\"NOTE\")) FROM \"VZ_BENCH_ROWS\"");
    long long bytes = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
    PQclear(r);
    return bytes;
}

// The client layer alone: every value read as the table reads it, then dropped.
double LayerRate(kxConnection& session)
{
    const auto start = Clock::now();
    kxQuery query(&session, wxString(vzbench::kQuery));
    long rows = 0;
    while (!query.eof()) {
        for (int c = 0; c < query.columns(); ++c)
            delete query.readValue1();
        ++rows;
    }
    const double seconds = Since(start);
    std::printf("client layer:  %8ld rows %7.2f s %10.0f rows/s\n", rows, seconds, rows / seconds);
    return rows / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 2;
    const BenchLogin login = BenchLoginFromArgs(argc, argv);
    sandbox::SessionState state;
    sandbox::OracleError err;
    PGconn* conn =
        sandbox::Connect(login.db, login.user, login.password, sandbox::LoginMode::Normal, state, err);
    if (!conn) {
        std::fprintf(stderr, "cannot connect: %s\n", err.message.c_str());
        return 1;
    }
    if (!vzbench::PrepareRows(conn))
        return 1;
    const long long rawBytes = RawTextBytes(conn);
    PQfinish(conn);

    std::unique_ptr<kxConnection> session;
    try {
        session = std::make_unique<kxConnection>(wxString(login.db), wxString(login.user),
                                                 wxString(login.password), 0,
                                                 std::vector<wxString>(), 500);
    } catch (const kxConnection::exception& e) {
        std::fprintf(stderr, "client layer cannot connect: %s\n", e.utf8_str().data());
        return 1;
    }
    std::printf("%ld rows of NUMBER, VARCHAR2(30), DATE, NUMBER(10,2), VARCHAR2(100); raw text "
                "%.1f bytes per row\n",
                vzbench::kRows, double(rawBytes) / vzbench::kRows);

    // Warm the server's cache, then measure the layer and the table alike.
    LayerRate(*session);
    const double layer = LayerRate(*session);

    const long before = vzbench::ResidentKb();
    const auto start = Clock::now();
    auto table = std::make_unique<kxDataGridTable>(new kxQuery(session.get(), wxString(vzbench::kQuery)));
    table->initialFetch();
    table->setFetchAllRecords(true);
    table->fetchAll();
    const double seconds = Since(start);
    const long after = vzbench::ResidentKb();
    const long rows = table->GetNumberRows();
    const double rate = rows / seconds;
    std::printf("result table:  %8ld rows %7.2f s %10.0f rows/s\n", rows, seconds, rate);

    const double perRow = (after - before) * 1024.0 / rows;
    const double rawPerRow = double(rawBytes) / vzbench::kRows;
    std::printf("rate ratio table / client layer: %.0f%% (target >= 50%%)\n", 100.0 * rate / layer);
    std::printf("memory per row: %.1f bytes, %.2fx the raw text (target <= 2.5x)\n", perRow,
                perRow / rawPerRow);
    return 0;
}
