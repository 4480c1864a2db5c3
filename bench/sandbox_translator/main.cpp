// Translates the 100,000 statements of the script-parser benchmark (a query,
// an update with a comment and a literal holding ";" and "/", and a PL/SQL
// block, in turn) and prints statements per second. With VZ_SANDBOX_STATE
// set to a started sandbox (build/sandbox-test after a test run, or
// `platform/sandbox/test-instance.sh start DIR`) it also times a simple
// query round trip against it and prints the share translation takes.

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "sandbox/endpoint.h"
#include "sandbox/instance.h"
#include "sandbox/test_access.h"
#include "sandbox/translator.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// CPU time of this thread: on a busy machine wall time counts other
// processes' turns too.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<std::string> MakeStatements(int count)
{
    std::vector<std::string> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            out.push_back("select empno, ename, job, mgr, sal, deptno from scott.emp where empno = " + n);
            break;
        case 1:
            out.push_back("update scott.emp e -- keep the audit trail\n   set e.note = 'a;b/c \xc3\xbcn\xc3\xaf"
                          "c\xc3\xb6" "d\xc3\xa9 " + n + "', e.sal = e.sal * 1.05\n where e.empno = :empno");
            break;
        default:
            out.push_back("begin\n  dbms_output.put_line('row " + n + "; done'); null; /* note */\nend;");
            break;
        }
    }
    return out;
}

}  // namespace

int main()
{
    const int count = 100000;
    std::vector<std::string> statements = MakeStatements(count);
    sandbox::SessionState state;
    state.user = "SCOTT";
    size_t bytes = 0;
    auto t0 = Clock::now();
    double c0 = CpuSeconds();
    for (const auto& sql : statements)
        bytes += sandbox::Translate(sql, state).text.size();
    double cpu = CpuSeconds() - c0;
    double secs = Seconds(t0);
    std::printf("translated %d statements (%zu bytes out): %.0f statements/s by CPU time (%.3f s; target >= "
                "100000), %.0f/s by wall time\n",
                count, bytes, count / cpu, cpu, count / secs);

    std::string connect = sandbox::test::ConnectString();
    if (connect.empty()) {
        std::printf("round trip: set VZ_SANDBOX_STATE to a started sandbox to measure it\n");
        return 0;
    }
    sandbox::OracleError error;
    PGconn* conn = sandbox::Connect(connect, "SCOTT", sandbox::test::ScottPassword(), sandbox::LoginMode::Normal,
                                    state, error);
    if (!conn) {
        std::printf("round trip: cannot connect: %s\n", error.message.c_str());
        return 1;
    }
    const std::string query = "SELECT dummy, SYSDATE, USER FROM dual WHERE 1 = :one";
    const int rounds = 2000, runs = 7;
    const char* one[] = {"1"};
    // Both figures wander with the machine's load: each run measures both,
    // and the median run is reported (with the spread, so a noisy machine shows).
    std::vector<double> shares, trips, translations;
    for (int run = 0; run < runs; ++run) {
        // Translation alone, in a batch so the clock's own cost does not count.
        const int batch = 20000;
        double c1 = CpuSeconds();
        for (int r = 0; r < batch; ++r)
            bytes += sandbox::Translate(query, state).text.size();
        double translate = (CpuSeconds() - c1) / batch;
        double total = 0;
        for (int r = 0; r < rounds; ++r) {
            auto a = Clock::now();
            sandbox::Translation t = sandbox::Translate(query, state);
            PGresult* res = PQexecParams(conn, t.text.c_str(), 1, nullptr, one, nullptr, nullptr, 0);
            if (PQresultStatus(res) != PGRES_TUPLES_OK) {
                std::printf("round trip failed: %s\n", PQresultErrorMessage(res));
                PQclear(res);
                PQfinish(conn);
                return 1;
            }
            PQclear(res);
            total += Seconds(a);
        }
        trips.push_back(total / rounds);
        translations.push_back(translate);
        shares.push_back(translate / (total / rounds));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto [low, high] = std::minmax_element(shares.begin(), shares.end());
    std::printf("round trip of \"%s\" (median of %d runs of %d): %.1f us (wall), translation %.2f us (CPU); "
                "translation's share %.2f%% (runs %.2f%%..%.2f%%; target <= 10%%)\n",
                query.c_str(), runs, rounds, median(trips) * 1e6, median(translations) * 1e6, 100 * median(shares),
                100 * *low, 100 * *high);

    // The CONNECT BY LEVEL row generator: the rows the server makes per second.
    const std::string generator = "SELECT LEVEL FROM dual CONNECT BY LEVEL <= 1000000";
    auto g0 = Clock::now();
    sandbox::Translation g = sandbox::Translate(generator, state);
    PGresult* res = PQexecParams(conn, g.text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    double gsecs = Seconds(g0);
    if (PQresultStatus(res) != PGRES_TUPLES_OK || PQntuples(res) != 1000000) {
        std::printf("row generator failed: %s\n", PQresultErrorMessage(res));
        PQclear(res);
        PQfinish(conn);
        return 1;
    }
    PQclear(res);
    PQfinish(conn);
    std::printf("row generator \"%s\": 1000000 rows fetched in %.2f s (%.0f rows/s)\n", generator.c_str(), gsecs,
                1000000 / gsecs);
    return 0;
}
