/*
 * Gives tests their connection settings and fresh users. Each accessor reads the configuration
 * file again through Setting, and RecreateUser uses them to log in as SYSTEM and run its steps on
 * one connection.
 */
#include "sandbox/test_access.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "sandbox/endpoint.h"

namespace sandbox {
namespace test {

namespace {

std::string Setting(const std::string& key)
{
    // Checked first because building a std::string from a null pointer is undefined.
    const char* state = std::getenv("VZ_SANDBOX_STATE");
    if (!state)
        return "";
    return ReadConf(std::string(state) + "/sandbox.conf")[key];
}

}  // namespace

std::string ConnectString() { return Setting("connect"); }
std::string SocketFolder() { return Setting("socket"); }
std::string ScottPassword() { return Setting("scott_password"); }
std::string SystemPassword() { return Setting("system_password"); }

std::string RecreateUser(const std::string& name, const std::string& password)
{
    SessionState state;
    OracleError err;
    PGconn* conn = Connect(ConnectString(), "SYSTEM", SystemPassword(), LoginMode::Normal, state, err);
    if (!conn)
        return err.message;
    std::string problem;
    // Keeps only the first error, but later steps still run after a failure.
    auto run = [&](const char* sql, int n, const char* const* params) {
        PGresult* r = PQexecParams(conn, sql, n, nullptr, params, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK &&
            problem.empty())
            problem = MapResultError(r, nullptr).message;
        PQclear(r);
    };
    const char* drop[] = {name.c_str()};
    // Selecting from pg_roles means a missing user gives no rows, so drop_user is not called and
    // nothing fails.
    run("SELECT \"SYS\".drop_user(rolname, true) FROM pg_roles WHERE rolname = $1", 1, drop);
    const char* create[] = {name.c_str(), password.c_str()};
    run("SELECT \"SYS\".create_user($1, $2)", 2, create);
    run("SELECT set_config('sandbox.new_user', $1, false)", 1, drop);
    run("DO $$ BEGIN EXECUTE format('GRANT \"CONNECT\", \"RESOURCE\" TO %I', "
        "current_setting('sandbox.new_user')); END $$",
        0, nullptr);
    PQfinish(conn);
    return problem;
}

}  // namespace test
}  // namespace sandbox
