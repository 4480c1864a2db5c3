/*
 * Gives the database tests their sessions on the sandbox instance. Login() reads the connect
 * string and passwords once, Connect() and its SCOTT shortcut open sessions with them, and
 * RecreateUser() makes an account anew, expiring its password through a SYSTEM session when asked.
 * A global gtest environment cleans up connections after the last test.
 */
#include "connection_sandbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "sandbox/test_access.h"

namespace dbtest {

namespace {

// Sessions left open by a failed test must not keep private servers alive
// after the run.
class ClientCleanUp : public testing::Environment {
public:
    void TearDown() override { kxConnection::CleanUp(); }
};

// Registered during static initialization, before the tests run. gtest takes ownership of the
// environment, so nothing here may delete it.
const testing::Environment* const g_cleanUp =
    testing::AddGlobalTestEnvironment(new ClientCleanUp);

}  // namespace

const SandboxLogin& Login()
{
    static const SandboxLogin login = [] {
        SandboxLogin l;
        l.connect = wxString::FromUTF8(sandbox::test::ConnectString());
        l.scottPassword = wxString::FromUTF8(sandbox::test::ScottPassword());
        l.systemPassword = wxString::FromUTF8(sandbox::test::SystemPassword());
        return l;
    }();
    // A function that returns a value cannot use ASSERT, so the caller still gets the login, with
    // an empty connect string.
    EXPECT_FALSE(login.connect.empty()) << "the sandbox test instance is not running";
    return login;
}

std::unique_ptr<kxConnection> Connect(const wxString& user, const wxString& password)
{
    return std::make_unique<kxConnection>(Login().connect, user, password, 0,
                                          std::vector<wxString>(), 500);
}

std::unique_ptr<kxConnection> ConnectScott()
{
    return Connect("SCOTT", Login().scottPassword);
}

void RecreateUser(const wxString& name, const wxString& password, bool expired)
{
    const std::string err =
        sandbox::test::RecreateUser(name.utf8_str().data(), password.utf8_str().data());
    ASSERT_EQ(err, "") << name;
    if (expired) {
        auto system = Connect("SYSTEM", Login().systemPassword);
        std::vector<kxWValue> none;
        system->execute(wxString::Format("ALTER USER %s PASSWORD EXPIRE", name), none);
        system->Disconnect();
    }
}

}  // namespace dbtest
