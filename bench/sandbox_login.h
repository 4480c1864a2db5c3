#pragma once
// The login of a benchmark: the private sandbox (SANDBOX), SCOTT, tiger; or
// the test server named in $VZ_SANDBOX_STATE/sandbox.conf when that file
// exists; or the connect string, user and password given as arguments.
#include <string>

#include "sandbox/test_access.h"

struct BenchLogin {
    std::string db = "SANDBOX";
    std::string user = "SCOTT";
    std::string password = "tiger";
};

inline BenchLogin BenchLoginFromArgs(int argc, char** argv)
{
    BenchLogin login;
    if (std::string started = sandbox::test::ConnectString(); !started.empty())
        login.db = started;
    if (std::string scott = sandbox::test::ScottPassword(); !scott.empty())
        login.password = scott;
    if (argc > 1)
        login.db = argv[1];
    if (argc > 2)
        login.user = argv[2];
    if (argc > 3)
        login.password = argv[3];
    return login;
}
