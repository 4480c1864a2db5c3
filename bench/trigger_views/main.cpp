// The trigger views with many triggers kept with errors: a schema of 162
// tables, 107 triggers whose blocks do not compile (some with comments in
// their heads) and 20 that compile; prints how long USER_TRIGGERS, and
// ALL_TRIGGERS for that owner, take to read completely (best of 5 runs
// after one to warm up). Each trigger's head is read once per query, so the
// time grows with the triggers, not with triggers times tables.
//
//   bench_trigger_views [connect-string]
// The schema belongs to a user of its own, VZ_BENCH_TRG (password "pw"),
// made afresh on every run as SYSTEM; the server is the private sandbox, or
// the one named in $VZ_SANDBOX_STATE/sandbox.conf, or the connect string.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "sandbox/test_access.h"
#include "../sandbox_login.h"

namespace {

const int kTables = 162;
const int kBroken = 107;
const int kWorking = 20;
const char kUser[] = "VZ_BENCH_TRG";

bool Run(OCI_Connection* con, const std::string& sql, bool quiet = false)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    bool ok = OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str());
    if (!ok && !quiet)
        std::printf("failed: %s\n%s\n", ocilib::Narrow(OCI_ErrorGetString(OCI_GetLastError())).c_str(), sql.c_str());
    OCI_StatementFree(st);
    return ok;
}

// Runs a query and reads all its rows: the rows, or -1 on failure.
int Fetch(OCI_Connection* con, const std::string& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    int rows = -1;
    if (OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        rows = 0;
        while (OCI_FetchNext(rs))
            ++rows;
    } else {
        std::printf("failed: %s\n", ocilib::Narrow(OCI_ErrorGetString(OCI_GetLastError())).c_str());
    }
    OCI_StatementFree(st);
    return rows;
}

OCI_Connection* Login(const std::string& db, const std::string& user, const std::string& password)
{
    OCI_Connection* con = OCI_ConnectionCreate(ocilib::Widen(db).c_str(), ocilib::Widen(user).c_str(),
                                               ocilib::Widen(password).c_str(), OCI_SESSION_DEFAULT);
    if (!con)
        std::printf("cannot log in as %s: %s\n", user.c_str(),
                    ocilib::Narrow(OCI_ErrorGetString(OCI_GetLastError())).c_str());
    return con;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchLogin login = BenchLoginFromArgs(argc, argv);
    std::string system_password = sandbox::test::SystemPassword();
    if (system_password.empty())
        system_password = "manager";
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    OCI_Connection* system = Login(login.db, "SYSTEM", system_password);
    if (!system)
        return 1;
    Run(system, std::string("DROP USER ") + kUser + " CASCADE", true);
    if (!Run(system, std::string("CREATE USER ") + kUser + " IDENTIFIED BY pw") ||
        !Run(system, std::string("GRANT CONNECT, RESOURCE TO ") + kUser))
        return 1;
    OCI_Connection* con = Login(login.db, kUser, "pw");
    if (!con)
        return 1;
    auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < kTables; ++t)
        if (!Run(con, "CREATE TABLE t" + std::to_string(t) + " (id NUMBER, job VARCHAR2(10))"))
            return 1;
    for (int k = 0; k < kBroken; ++k) {
        const std::string n = std::to_string(k);
        // Every third head carries comments; the blocks miss a semicolon.
        std::string head = k % 3 == 0 ? "CREATE OR REPLACE TRIGGER /* audit */ broken_" + n +
                                             "\n-- keep names upper case\nBEFORE INSERT ON t" + n + "\nFOR EACH ROW\n"
                                       : "CREATE OR REPLACE TRIGGER broken_" + n + " BEFORE INSERT ON t" + n +
                                             " FOR EACH ROW\n";
        if (!Run(con, head + "BEGIN\n  :new.job := UPPER(:new.job)\nEND;"))
            return 1;
    }
    for (int k = 0; k < kWorking; ++k) {
        const std::string n = std::to_string(k);
        if (!Run(con, "CREATE OR REPLACE TRIGGER working_" + n + " BEFORE UPDATE ON t" + std::to_string(kTables - 1 - k) +
                          " FOR EACH ROW WHEN (new.job = 'BEGIN') BEGIN :new.job := 'END'; END;"))
            return 1;
    }
    std::printf("schema of %d tables, %d triggers kept with errors, %d that compile: made in %.1f s\n", kTables,
                kBroken, kWorking, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

    const std::pair<const char*, std::string> queries[] = {
        {"USER_TRIGGERS", "SELECT * FROM user_triggers"},
        {"ALL_TRIGGERS by owner", std::string("SELECT * FROM all_triggers WHERE owner = '") + kUser + "'"},
        {"USER_TRIGGER_ORDERING", "SELECT * FROM user_trigger_ordering"},
    };
    for (const auto& [label, sql] : queries) {
        double best = 1e9;
        int rows = 0;
        for (int k = 0; k <= 5; ++k) {
            t0 = std::chrono::steady_clock::now();
            rows = Fetch(con, sql);
            if (rows < 0)
                return 1;
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (k > 0)
                best = std::min(best, took);
        }
        std::printf("%-24s %4d rows in %7.1f ms (best of 5)\n", label, rows, best * 1000);
    }
    OCI_ConnectionFree(con);
    Run(system, std::string("DROP USER ") + kUser + " CASCADE");
    OCI_ConnectionFree(system);
    OCI_Cleanup();
    return 0;
}
