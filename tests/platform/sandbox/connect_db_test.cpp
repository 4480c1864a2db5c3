/*
 * Logs in to the running test instance through sandbox::Connect and checks the Oracle error codes
 * that come back. The tests cover good logins, connect descriptors, refused logins, expired and
 * changed passwords, and SYSDBA. Most checks go through one helper that turns a login attempt into
 * a code, 0 meaning success. The tests that change passwords recreate their own user first and
 * then work as a chain, where each login depends on which earlier change was accepted or refused.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>

#include "db_session.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"

namespace {

using sandbox::LoginMode;
using sandbox::OracleError;
using sandbox::SessionState;

// Opens a connection of its own and closes it at once, so each call tests the password in force at
// that moment, whatever other sessions the test holds. State and error start fresh, which is why a
// successful login gives 0.
int LoginCode(const std::string& cs, const std::string& user, const std::string& pw)
{
    SessionState st;
    OracleError err;
    PGconn* c = sandbox::Connect(cs, user, pw, LoginMode::Normal, st, err);
    if (c)
        PQfinish(c);
    return err.code;
}

TEST(SandboxConnect, SampleAccountsLogInWithTheirConfiguredPasswords)
{
    std::string cs = sandbox::test::ConnectString();
    ASSERT_FALSE(cs.empty()) << "VZ_SANDBOX_STATE does not name a started instance";
    SessionState st;
    OracleError err;
    // The name is given in lower case on purpose: the session state must report it as SCOTT.
    PGconn* c = sandbox::Connect(cs, "scott", sandbox::test::ScottPassword(), LoginMode::Normal, st, err);
    ASSERT_NE(c, nullptr) << err.message;
    EXPECT_EQ(st.user, "SCOTT");
    PGresult* r = PQexec(c, "SELECT count(*) FROM \"EMP\"");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "14");
    PQclear(r);
    PQfinish(c);
    EXPECT_EQ(LoginCode(cs, "SYSTEM", sandbox::test::SystemPassword()), 0);

    // The same server named by its socket folder, with the service name in
    // any case.
    std::string key = sandbox::test::SocketFolder();
    // The address text is spliced in straight after the protocol, so callers pass whole
    // parenthesised groups. For example "(KEY=/run/x)" and "orcl" give
    // (ADDRESS=(PROTOCOL=IPC)(KEY=/run/x)) with SERVICE_NAME=orcl.
    auto ipc = [&](const std::string& address, const std::string& service) {
        return "(DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)" + address + ")(CONNECT_DATA=(SERVICE_NAME=" + service + ")))";
    };
    EXPECT_EQ(LoginCode(ipc("(KEY=" + key + ")", "orcl"), "SCOTT", sandbox::test::ScottPassword()), 0);
    EXPECT_EQ(LoginCode(ipc("(KEY = " + key + " )(PORT=1521)", "ORCL"), "SCOTT", sandbox::test::ScottPassword()), 0);
    // The folder is right and only the service name is unknown, so the server is reached but
    // refuses the service: 12514, not 12541.
    EXPECT_EQ(LoginCode(ipc("(KEY=" + key + ")", "NOSUCHDB"), "SCOTT", sandbox::test::ScottPassword()), 12514);
    // Port 1521 in the same folder worked above, so the port alone causes the "no listener" code
    // here.
    EXPECT_EQ(LoginCode(ipc("(KEY=" + key + ")(PORT=1522)", "ORCL"), "SCOTT", sandbox::test::ScottPassword()), 12541);
}

TEST(SandboxConnect, TestInstanceListensOnAPrivateSocketOnly)
{
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(system.ok()) << system.login_error().message;
    PGresult* r = PQexec(system.conn(), "SHOW listen_addresses");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "");
    PQclear(r);
    // For a Unix socket connection libpq reports the socket's folder as the host.
    EXPECT_EQ(PQhost(system.conn()), sandbox::test::SocketFolder());
    struct stat st;
    ASSERT_EQ(::stat(sandbox::test::SocketFolder().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. With 0700 only the owner can
    // enter the folder, and so reach the socket in it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SandboxConnect, LoginFailuresGiveOracleCodes)
{
    std::string cs = sandbox::test::ConnectString();
    // A wrong password and an unknown user must give the same 1017, so the answer does not tell
    // which names exist. The rows expecting 12154 have connect strings that must be turned down as
    // unresolvable, before the password matters.
    struct Case {
        std::string cs, user, pw;
        int code;
    } cases[] = {
        {cs, "SCOTT", "wrong-password", 1017},
        {cs, "NO_SUCH_USER", "x", 1017},
        {"no-such-alias", "SCOTT", "tiger", 12154},
        {"", "SCOTT", "tiger", 12154},
        {"(DESCRIPTION=(ADDRESS=(HOST=127.0.0.1)))", "SCOTT", "tiger", 12154},
        // A TCP address names one host, never a socket folder or a list.
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=/tmp)(PORT=1521))(CONNECT_DATA=(SID=orcl)))", "SCOTT",
         "tiger", 12154},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=a,b)(PORT=1521))(CONNECT_DATA=(SID=orcl)))", "SCOTT",
         "tiger", 12154},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)(KEY=relative/run))(CONNECT_DATA=(SID=orcl)))", "SCOTT", "tiger",
         12154},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginCode(c.cs, c.user, c.pw), c.code) << c.cs << " " << c.user;
    SessionState st;
    OracleError err;
    // Besides the code, a failed login must return null and a message whose number is padded to
    // five digits: 1017 reads ORA-01017.
    EXPECT_EQ(sandbox::Connect(cs, "SCOTT", "bad", LoginMode::Normal, st, err), nullptr);
    EXPECT_EQ(err.message, "ORA-01017: invalid username/password; logon denied");
}

TEST(SandboxConnect, ExpiredPasswordRefusesUntilChanged)
{
    std::string cs = sandbox::test::ConnectString();
    // RecreateUser returns a description of the problem, so an empty text means the user is ready.
    ASSERT_EQ(sandbox::test::RecreateUser("VZ_EXPIRY", "first"), "");
    EXPECT_EQ(LoginCode(cs, "vz_expiry", "first"), 0);

    SessionState st;
    OracleError err;
    PGconn* sys = sandbox::Connect(cs, "SYSTEM", sandbox::test::SystemPassword(), LoginMode::Normal, st, err);
    ASSERT_NE(sys, nullptr) << err.message;
    // The login expecting 28001 below is what proves that the expiry took effect.
    PQclear(PQexec(sys, "SELECT \"SYS\".expire_password('VZ_EXPIRY')"));
    PQfinish(sys);

    EXPECT_EQ(LoginCode(cs, "VZ_EXPIRY", "first"), 28001);
    // The password is checked before the expiry is told: a wrong one still gives 1017, not 28001.
    EXPECT_EQ(LoginCode(cs, "VZ_EXPIRY", "wrong"), 1017);
    EXPECT_FALSE(sandbox::ChangePassword(cs, "VZ_EXPIRY", "wrong", "second", err));
    EXPECT_EQ(err.code, 1017);
    // The change works with the expired password although a login with it is refused; otherwise
    // the user could never get back in.
    EXPECT_TRUE(sandbox::ChangePassword(cs, "VZ_EXPIRY", "first", "second", err)) << err.message;
    EXPECT_EQ(LoginCode(cs, "VZ_EXPIRY", "second"), 0);
    EXPECT_EQ(LoginCode(cs, "VZ_EXPIRY", "first"), 1017);
}

TEST(SandboxConnect, AlterUserReplaceChecksTheOldPassword)
{
    std::string cs = sandbox::test::ConnectString();
    std::string first = sbtest::FreshUser("VZ_REPLACE");
    // Keeps only the error, since ALTER USER returns no rows; code 0 means the change was
    // accepted.
    auto alter = [&](sbtest::Session& s, const std::string& sql) {
        sbtest::Result r = s.Run(sql);
        return r.error;
    };
    {
        sbtest::Session own("VZ_REPLACE", first);
        ASSERT_TRUE(own.ok()) << own.login_error().message;
        OracleError e = alter(own, "ALTER USER vz_replace IDENTIFIED BY \"Sec-2\" REPLACE \"not-it\"");
        EXPECT_EQ(e.code, 28008);
        EXPECT_EQ(e.message, "ORA-28008: invalid old password");
        // A refused change must leave everything as it was: the old password still works and the
        // new one does not.
        EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", first), 0);
        EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec-2"), 1017);

        // Case counts, unquoted words too; non-ASCII passwords are checked alike.
        EXPECT_EQ(alter(own, "ALTER USER vz_replace IDENTIFIED BY Sec2 REPLACE " + first).code, 0);
        // The stored password is Sec2, so sec2 is a wrong old password. The next statement differs
        // in that word's case and passes, which pins the refusal on case alone.
        EXPECT_EQ(alter(own, "alter user vz_replace identified by \"Grüße\" replace sec2").code, 28008);
        EXPECT_EQ(alter(own, "ALTER USER vz_replace IDENTIFIED BY \"Grüße\" REPLACE Sec2").code, 0);
        EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Grüße"), 0);
        EXPECT_EQ(alter(own, "ALTER USER vz_replace IDENTIFIED BY \"\" REPLACE \"Grüße\"").code, 988);
        // The change refused just above left the previous password in force, so it is still the
        // right one to name here.
        EXPECT_EQ(alter(own, "ALTER USER vz_replace IDENTIFIED BY Sec3 REPLACE \"Grüße\"").code, 0);
    }
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec3"), 0);
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec2"), 1017);

    // A DBA: REPLACE is checked for another user too and clears an expiry;
    // without REPLACE the password is simply set.
    sbtest::Session dba("SYSTEM", sandbox::test::SystemPassword());
    ASSERT_TRUE(dba.ok()) << dba.login_error().message;
    EXPECT_EQ(alter(dba, "ALTER USER vz_replace PASSWORD EXPIRE").code, 0);
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec3"), 28001);
    EXPECT_EQ(alter(dba, "ALTER USER vz_replace IDENTIFIED BY Sec4 REPLACE wrong").code, 28008);
    // The refused change must not lift the expiry either: 28001 rather than 0 shows that the
    // account is still expired, and rather than 1017 that Sec3 is still its password.
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec3"), 28001);
    EXPECT_EQ(alter(dba, "ALTER USER vz_replace IDENTIFIED BY Sec4 REPLACE Sec3").code, 0);
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec4"), 0);
    EXPECT_EQ(alter(dba, "ALTER USER vz_replace IDENTIFIED BY Sec5").code, 0);
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec5"), 0);

    // The library call goes through the same server check.
    OracleError err;
    // Sec5 is the password the DBA set last, without REPLACE; this call has to name it as the old
    // one.
    EXPECT_TRUE(sandbox::ChangePassword(cs, "VZ_REPLACE", "Sec5", "Sec6", err)) << err.message;
    EXPECT_EQ(LoginCode(cs, "VZ_REPLACE", "Sec6"), 0);
}

TEST(SandboxConnect, SysdbaNeedsTheDbaRole)
{
    std::string cs = sandbox::test::ConnectString();
    SessionState st;
    OracleError err;
    // The password is right, so the refusal must be 1031 for the missing privilege and not 1017.
    PGconn* c = sandbox::Connect(cs, "SCOTT", sandbox::test::ScottPassword(), LoginMode::SysDba, st, err);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(err.code, 1031);
    c = sandbox::Connect(cs, "SYSTEM", sandbox::test::SystemPassword(), LoginMode::SysDba, st, err);
    EXPECT_NE(c, nullptr) << err.message;
    // PQfinish accepts null, so this line needs no check even when the expectation above has
    // failed.
    PQfinish(c);
}

}  // namespace
