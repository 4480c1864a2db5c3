// Loads the descriptions of 5,000 tables of 20 columns each (with a primary
// key, a unique key, a check constraint, an index and comments) through the
// catalog loaders and prints tables per second and the catalog statements
// sent per table. The loader reads one named table per call, a query for the
// table and one for its columns (more for index-organized, clustered and
// partitioned tables), so the count grows with the tables by design; what
// the benchmark watches is the cost of each.
//
//   bench_metadict [connect-string]
// The schema belongs to a user of its own, VZ_BENCH_META (password "pw"),
// made afresh on every run as SYSTEM; the server is the one named in
// $VZ_SANDBOX_STATE/sandbox.conf, or the connect string given.
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../bench_sql.h"
#include "db/connection.h"
#include "metadict/loader.h"
#include "ocilib/statement_log.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"

namespace {

using vzbench::Run;

const int kTables = 5000;
const int kColumns = 20;
const char kUser[] = "VZ_BENCH_META";

// Tables `first` to `last` in the server's own terms, in one transaction:
// Oracle DDL one statement at a time would take far longer than the load it
// sets up (and one transaction for all would run out of locks).
std::string SchemaScript(int first, int last)
{
    std::string sql = "BEGIN;";
    for (int t = first; t <= last; ++t) {
        const std::string name = "\"T" + std::to_string(t) + "\"";
        sql += "CREATE TABLE \"VZ_BENCH_META\"." + name + " (\"ID\" numeric(10) PRIMARY KEY";
        for (int c = 2; c <= kColumns; ++c)
            sql += ", \"C" + std::to_string(c) + "\" varchar(30)";
        sql += ", UNIQUE (\"C2\"), CHECK (\"C3\" <> 'x'));";
        sql += "CREATE INDEX \"I" + std::to_string(t) + "\" ON \"VZ_BENCH_META\"." + name + " (\"C4\");";
        sql += "COMMENT ON TABLE \"VZ_BENCH_META\"." + name + " IS 'bench table';";
        sql += "COMMENT ON COLUMN \"VZ_BENCH_META\"." + name + ".\"C2\" IS 'bench column';";
    }
    return sql + "COMMIT;";
}

// A schema left by an earlier run holds more tables than one transaction may
// lock: its tables go in batches before the user is made afresh.
void DropEarlierSchema(const std::string& db)
{
    sandbox::SessionState state;
    sandbox::OracleError err;
    PGconn* conn = sandbox::Connect(db, kUser, "pw", sandbox::LoginMode::Normal, state, err);
    if (!conn)
        return;
    for (;;) {
        PGresult* r = PQexec(conn, "SELECT string_agg(format('%I.%I', n.nspname, c.relname), ', ') FROM "
                                   "(SELECT c.relname, c.relnamespace FROM pg_class c JOIN pg_namespace n ON "
                                   "n.oid = c.relnamespace WHERE n.nspname = current_user AND c.relkind = 'r' "
                                   "LIMIT 250) c JOIN pg_namespace n ON n.oid = c.relnamespace");
        const std::string tables =
            PQresultStatus(r) == PGRES_TUPLES_OK && !PQgetisnull(r, 0, 0) ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        if (tables.empty() || !Run(conn, "DROP TABLE " + tables + " CASCADE"))
            break;
    }
    PQfinish(conn);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string db = argc > 1 ? argv[1] : sandbox::test::ConnectString();
    if (db.empty()) {
        std::fprintf(stderr, "usage: bench_metadict CONNECT-STRING (or set VZ_SANDBOX_STATE)\n");
        return 2;
    }
    DropEarlierSchema(db);
    const std::string problem = sandbox::test::RecreateUser(kUser, "pw");
    if (!problem.empty()) {
        std::fprintf(stderr, "making the bench user failed: %s\n", problem.c_str());
        return 1;
    }
    sandbox::SessionState state;
    sandbox::OracleError err;
    PGconn* conn = sandbox::Connect(db, kUser, "pw", sandbox::LoginMode::Normal, state, err);
    if (!conn) {
        std::fprintf(stderr, "%s\n", err.message.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    for (int first = 1; first <= kTables; first += 250)
        if (!Run(conn, SchemaScript(first, std::min(first + 249, kTables))))
            return 1;
    const double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("schema of %d tables x %d columns made in %.1f s\n", kTables, kColumns, setup);

    kxConnection session(wxString::FromUTF8(db), kUser, "pw", 0, {}, 500);
    OraMetaDict::Loader loader(session, session.m_dictionary);
    std::vector<std::string> names;
    for (int t = 1; t <= kTables; ++t)
        names.push_back("T" + std::to_string(t));
    // Counted as they leave the client layer: every one is a server call.
    std::atomic<long> sent{0};
    ocilib::SetStatementListener([&sent](const ocilib::SentStatement&) { ++sent; });
    start = std::chrono::steady_clock::now();
    for (const std::string& name : names)
        loader.LoadTables(kUser, name.c_str(), false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ocilib::SetStatementListener({});
    const size_t loaded = session.m_dictionary->m_mapTables.size();
    std::printf("LoadTables: %zu tables in %.2f s, %.0f tables/s\n", loaded, seconds,
                seconds > 0 ? loaded / seconds : 0.0);
    std::printf("catalog statements sent during the load: %ld, %.2f per table\n", sent.load(),
                double(sent.load()) / kTables);
    std::printf("time per statement (client and server): %.2f ms\n", sent.load() ? 1000.0 * seconds / sent.load() : 0.0);
    session.Disconnect();
    PQfinish(conn);
    return loaded == static_cast<size_t>(kTables) ? 0 : 1;
}
