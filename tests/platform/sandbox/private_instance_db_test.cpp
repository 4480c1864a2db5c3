#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <fstream>

#include "sandbox/endpoint.h"
#include "support/temp_dir.h"

namespace {

using sandbox::LoginMode;
using sandbox::OracleError;
using sandbox::SessionState;

PGconn* ConnectSandbox(const std::string& user, const std::string& pw, OracleError& err)
{
    SessionState st;
    return sandbox::Connect("Sandbox", user, pw, LoginMode::Normal, st, err);
}

bool HasTcpListener(const std::string& socket_dir)
{
    std::ifstream conf(socket_dir + "/../data/postgresql.conf");
    std::string line, listen;
    while (std::getline(conf, line))
        if (line.rfind("listen_addresses", 0) == 0)
            listen = line;
    return listen != "listen_addresses = ''";
}

TEST(SandboxPrivateInstance, CreatedOnFirstConnectReusedThenStopped)
{
    vz::test::TempDir dir;
    std::string root = dir.path() + "/config";
    sandbox::SetPrivateInstanceRoot(root);

    OracleError err;
    PGconn* c = ConnectSandbox("scott", "tiger", err);
    ASSERT_NE(c, nullptr) << err.message;
    PGresult* r = PQexec(c, "SELECT count(*) FROM \"SCOTT\".\"DEPT\"");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "4");
    PQclear(r);
    std::string socket_dir = PQhost(c);
    PQfinish(c);

    std::ifstream conf(root + "/sandbox/sandbox.conf");
    std::string text((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("scott_password=tiger"), std::string::npos);
    EXPECT_FALSE(HasTcpListener(socket_dir));

    auto t0 = std::chrono::steady_clock::now();
    c = ConnectSandbox("SCOTT", "tiger", err);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    ASSERT_NE(c, nullptr) << err.message;
    EXPECT_LT(ms.count(), 500);
    PQfinish(c);
    EXPECT_EQ(ConnectSandbox("SCOTT", "lion", err), nullptr);
    EXPECT_EQ(err.code, 1017);

    // The last user stops the server; the next connect starts it again.
    sandbox::ShutdownPrivateInstances();
    c = ConnectSandbox("SYSTEM", "manager", err);
    ASSERT_NE(c, nullptr) << err.message;
    PQfinish(c);

    std::string why;
    EXPECT_TRUE(sandbox::DestroyPrivateInstance(root, why)) << why;
}

TEST(SandboxPrivateInstance, StartFailureIsAClearErrorNotAHang)
{
    sandbox::SetPrivateInstanceRoot("/proc/no-such-place/config");
    OracleError err;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectSandbox("SCOTT", "tiger", err), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
    EXPECT_EQ(err.code, 12500);
    EXPECT_NE(err.message.find("ORA-12500"), std::string::npos);
    sandbox::SetPrivateInstanceRoot("");
}

}  // namespace
