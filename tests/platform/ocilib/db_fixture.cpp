/*
 * Opens sessions on the sandbox server and runs SQL on them for the database tests. The named
 * logins all end in Login, which initialises the library before it connects. Failures are reported
 * to the running test and also returned, as null, false or an empty text, so a caller can stop.
 */
#include "platform/ocilib/db_fixture.h"

#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "sandbox/test_access.h"

namespace vz::test {

std::wstring SandboxConnect() { return ocilib::Widen(sandbox::test::ConnectString()); }

std::string LastError()
{
    OCI_Error* err = OCI_GetLastError();
    return err ? ocilib::Narrow(OCI_ErrorGetString(err)) : "(no error)";
}

int LastCode()
{
    OCI_Error* err = OCI_GetLastError();
    return err ? OCI_ErrorGetOCICode(err) : 0;
}

OCI_Connection* Login(const std::wstring& user, const std::wstring& password)
{
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    OCI_Connection* con = OCI_ConnectionCreate(SandboxConnect().c_str(), user.c_str(), password.c_str(),
                                               OCI_SESSION_DEFAULT);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_NE(con, nullptr) << LastError();
    return con;
}

OCI_Connection* LoginScott() { return Login(L"SCOTT", ocilib::Widen(sandbox::test::ScottPassword())); }

OCI_Connection* LoginSystem() { return Login(L"SYSTEM", ocilib::Widen(sandbox::test::SystemPassword())); }

OCI_Connection* LoginFreshUser(const std::string& name, const std::string& password)
{
    std::string why = sandbox::test::RecreateUser(name, password);
    EXPECT_EQ(why, "");
    // RecreateUser answers with the reason for a failure, and an empty text means the user exists
    // and can log in.
    return why.empty() ? Login(ocilib::Widen(name), ocilib::Widen(password)) : nullptr;
}

bool Exec(OCI_Connection* con, const std::wstring& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    bool ok = OCI_ExecuteStmt(st, sql.c_str());
    EXPECT_TRUE(ok) << ocilib::Narrow(sql) << ": " << LastError();
    OCI_StatementFree(st);
    return ok;
}

std::wstring Scalar(OCI_Connection* con, const std::wstring& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    std::wstring value;
    if (!OCI_ExecuteStmt(st, sql.c_str())) {
        ADD_FAILURE() << ocilib::Narrow(sql) << ": " << LastError();
    } else if (OCI_Resultset* rs = OCI_GetResultset(st); rs && OCI_FetchNext(rs)) {
        const wchar_t* s = OCI_GetString(rs, 1);
        // A NULL column reads as "", the same as no row. The text is copied before the statement
        // that owns it is freed.
        value = s ? s : L"";
    }
    OCI_StatementFree(st);
    return value;
}

}  // namespace vz::test
