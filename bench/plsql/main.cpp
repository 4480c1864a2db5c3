// PL/SQL on the sandbox: compiles a 5,000-line package body through the
// client library (target under 2 s), and runs a 1,000,000-iteration loop
// with arithmetic and an IF as a translated block and as the same loop
// written directly in PL/pgSQL, and prints the ratio (target >= 0.8).
//
//   bench_plsql [connect-string [user [password]]]
// Defaults: the private sandbox (SANDBOX), SCOTT, tiger; or the server named
// in $VZ_SANDBOX_STATE/sandbox.conf when that file exists.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "sandbox/endpoint.h"
#include "sandbox/translator.h"
#include "../sandbox_login.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A package body of `procedures` members, 50 lines each.
std::string PackageBody(int procedures)
{
    std::string s = "CREATE OR REPLACE PACKAGE BODY vz_bench_pkg IS\n";
    for (int p = 0; p < procedures; ++p) {
        std::string n = std::to_string(p);
        s += "  PROCEDURE proc_" + n + "(p_in IN NUMBER, p_out OUT NUMBER) IS\n"
             "    v_total NUMBER := 0;\n"
             "    v_name  VARCHAR2(100);\n"
             "    CURSOR c_rows(p_min NUMBER) IS SELECT level AS n FROM dual CONNECT BY level <= p_min;\n"
             "  BEGIN\n";
        for (int k = 0; k < 8; ++k) {
            std::string m = std::to_string(k);
            s += "    IF p_in > " + m + " THEN\n"
                 "      v_total := v_total + p_in * " + m + ";\n"
                 "    ELSIF p_in < -" + m + " THEN\n"
                 "      v_total := v_total - " + m + ";\n"
                 "    END IF;\n";
        }
        s += "    FOR r IN c_rows(3) LOOP\n"
             "      v_total := v_total + r.n;\n"
             "    END LOOP;\n"
             "    v_name := 'proc ' || TO_CHAR(v_total);\n"
             "    p_out := v_total;\n"
             "  EXCEPTION\n"
             "    WHEN NO_DATA_FOUND THEN p_out := NULL;\n"
             "    WHEN OTHERS THEN RAISE;\n"
             "  END proc_" + n + ";\n";
    }
    return s + "END vz_bench_pkg;";
}

bool Run(OCI_Connection* con, const std::string& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    bool ok = OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str());
    if (!ok)
        std::printf("failed: %s\n", ocilib::Narrow(OCI_ErrorGetString(OCI_GetLastError())).c_str());
    OCI_StatementFree(st);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchLogin login = BenchLoginFromArgs(argc, argv);
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    OCI_Connection* con = OCI_ConnectionCreate(ocilib::Widen(login.db).c_str(), ocilib::Widen(login.user).c_str(),
                                               ocilib::Widen(login.password).c_str(), OCI_SESSION_DEFAULT);
    if (!con) {
        std::printf("cannot log in: %s\n", ocilib::Narrow(OCI_ErrorGetString(OCI_GetLastError())).c_str());
        return 1;
    }

    // 1. Compile a 5,000-line package body.
    std::string spec = "CREATE OR REPLACE PACKAGE vz_bench_pkg IS\n";
    for (int p = 0; p < 100; ++p)
        spec += "  PROCEDURE proc_" + std::to_string(p) + "(p_in IN NUMBER, p_out OUT NUMBER);\n";
    spec += "END vz_bench_pkg;";
    if (!Run(con, spec))
        return 1;
    std::string body = PackageBody(100);
    int lines = 1;
    for (char c : body)
        lines += c == '\n';
    sandbox::SessionState state;
    state.user = login.user;
    auto t0 = std::chrono::steady_clock::now();
    sandbox::Translation tr = sandbox::Translate(body, state);
    double translate = Since(t0);
    t0 = std::chrono::steady_clock::now();
    if (!Run(con, body))
        return 1;
    double compile = Since(t0);
    std::printf("package body of %d lines: translated in %.3f s, compiled (translation and server) in %.3f s "
                "(target < 2 s)\n",
                lines, translate, compile);
    Run(con, "DROP PACKAGE vz_bench_pkg");

    // 2. A loop of 1,000,000 iterations, translated and written directly.
    // Each side runs once to warm up (the block is compiled and checked on
    // its first run, as Oracle parses it once), then the best of a few runs
    // counts, so that the figure does not follow the machine's load.
    const char* block =
        "DECLARE\n  x NUMBER := 0;\nBEGIN\n  FOR i IN 1..1000000 LOOP\n    x := x + MOD(i, 7) * 2;\n"
        "    IF x > 1000 THEN\n      x := x - 1000;\n    END IF;\n  END LOOP;\nEND;";
    sandbox::SessionState pg_state;
    sandbox::OracleError err;
    PGconn* pg = sandbox::Connect(login.db, login.user, login.password, sandbox::LoginMode::Normal, pg_state, err);
    if (!pg) {
        std::printf("cannot log in through libpq: %s\n", err.message.c_str());
        return 1;
    }
    auto direct_run = [&] {
        PGresult* r = PQexec(pg, "DO $$ DECLARE x numeric := 0; BEGIN FOR i IN 1..1000000 LOOP "
                                 "x := x + mod(i, 7) * 2; IF x > 1000 THEN x := x - 1000; END IF; END LOOP; END $$");
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            std::printf("direct loop failed: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    };
    constexpr int kRuns = 5;
    double translated_first = 0, direct_first = 0, translated = 1e9, direct = 1e9;
    for (int k = 0; k <= kRuns; ++k) {
        t0 = std::chrono::steady_clock::now();
        if (!Run(con, block))
            return 1;
        double tt = Since(t0);
        t0 = std::chrono::steady_clock::now();
        if (!direct_run())
            return 1;
        double dt = Since(t0);
        if (k == 0) {
            translated_first = tt;
            direct_first = dt;
        } else {
            translated = std::min(translated, tt);
            direct = std::min(direct, dt);
        }
    }
    std::printf("1,000,000 iterations, first run: translated %.3f s (compiled and checked), direct PL/pgSQL %.3f s\n",
                translated_first, direct_first);
    std::printf("1,000,000 iterations, best of %d: translated %.3f s, direct PL/pgSQL %.3f s, ratio %.2f "
                "(target >= 0.8)\n",
                kRuns, translated, direct, translated > 0 ? direct / translated : 0.0);

    // 3. The same loop in a block with a handler: each of its statements
    // then runs in a guard of its own (a subtransaction).
    std::string handled = block;
    handled.replace(handled.rfind("END;"), 4, "EXCEPTION WHEN OTHERS THEN NULL;\nEND;");
    double guarded = 1e9;
    for (int k = 0; k < 3; ++k) {
        t0 = std::chrono::steady_clock::now();
        if (!Run(con, handled))
            return 1;
        if (k > 0)
            guarded = std::min(guarded, Since(t0));
    }
    std::printf("the same loop in a block with a handler (best of 2): %.3f s, ratio to direct PL/pgSQL %.2f\n", guarded,
                guarded > 0 ? direct / guarded : 0.0);

    // 4. An everyday collection loop: a nested table filled by EXTEND and
    // read back element by element.
    const char* collection =
        "DECLARE\n  TYPE num_t IS TABLE OF NUMBER;\n  v num_t := num_t();\n  s NUMBER := 0;\nBEGIN\n"
        "  FOR i IN 1..100000 LOOP\n    v.EXTEND;\n    v(v.LAST) := i;\n  END LOOP;\n"
        "  FOR i IN 1..v.COUNT LOOP\n    s := s + v(i);\n  END LOOP;\nEND;";
    t0 = std::chrono::steady_clock::now();
    if (!Run(con, collection))
        return 1;
    double filled = Since(t0);
    t0 = std::chrono::steady_clock::now();
    PGresult* r = PQexec(pg, "DO $$ DECLARE v numeric[] := '{}'; s numeric := 0; BEGIN FOR i IN 1..100000 LOOP "
                    "v := array_append(v, NULL::numeric); v[cardinality(v)] := i; END LOOP; "
                    "FOR i IN 1..cardinality(v) LOOP s := s + v[i]; END LOOP; END $$");
    double filled_direct = Since(t0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        std::printf("direct collection loop failed: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(pg);
    std::printf("a nested table of 100,000 elements filled by EXTEND and read back: translated %.3f s, direct "
                "PL/pgSQL %.3f s, ratio %.2f\n",
                filled, filled_direct, filled > 0 ? filled_direct / filled : 0.0);
    OCI_ConnectionFree(con);
    OCI_Cleanup();
    return 0;
}
