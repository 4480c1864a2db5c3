/*
 * Gives the tests a logged-in database session and turns each result into one string they can
 * compare. Statements go through OCILIB, and failures come back as error text instead of
 * exceptions, with "" meaning success for `Run`. The block and unit checks are built on `Run`,
 * `Rows` and `Output`, which share the one connection held by the client, so uncommitted work and
 * buffered output carry over from call to call.
 */
#include "plsql_client.h"

#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "sandbox/test_access.h"

namespace plsqltest {

std::string LastError()
{
    OCI_Error* err = OCI_GetLastError();
    // The placeholder is not empty, so a failure without error details still can't pass for the ""
    // of success.
    return err ? ocilib::Narrow(OCI_ErrorGetString(err)) : "(no error)";
}

std::string RunAsSystem(const std::vector<std::string>& statements)
{
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    OCI_Connection* con = OCI_ConnectionCreate(ocilib::Widen(sandbox::test::ConnectString()).c_str(), L"SYSTEM",
                                               ocilib::Widen(sandbox::test::SystemPassword()).c_str(),
                                               OCI_SESSION_DEFAULT);
    if (!con)
        return LastError();
    std::string error;
    for (const std::string& sql : statements) {
        OCI_Statement* st = OCI_StatementCreate(con);
        // A failed statement does not stop the ones after it; their errors are appended in order.
        if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str()))
            error += sql + ": " + LastError();
        OCI_StatementFree(st);
    }
    OCI_ConnectionFree(con);
    return error;
}

Client::Client(const std::string& user)
{
    std::string why = sandbox::test::RecreateUser(user, "pw");
    EXPECT_EQ(why, "");
    // If the user could not be recreated, `con_` stays null and `ok()` returns false.
    if (why.empty())
        Login(user);
}

Client::Client(const std::string& user, Existing) { Login(user); }

void Client::Login(const std::string& user)
{
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    con_ = OCI_ConnectionCreate(ocilib::Widen(sandbox::test::ConnectString()).c_str(), ocilib::Widen(user).c_str(),
                                L"pw", OCI_SESSION_DEFAULT);
    EXPECT_NE(con_, nullptr) << LastError();
    if (con_) {
        EXPECT_TRUE(OCI_ServerEnableOutput(con_, 100000, 1, 4000)) << LastError();
    }
}

Client::~Client()
{
    if (con_)
        OCI_ConnectionFree(con_);
}

std::string Client::Run(const std::string& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    bool ok = OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str());
    std::string error = ok ? "" : LastError();
    OCI_StatementFree(st);
    return error;
}

std::string Client::Rows(const std::string& sql)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    std::string out;
    if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        out = LastError();
    } else if (OCI_Resultset* rs = OCI_GetResultset(st)) {
        bool first = true;
        while (OCI_FetchNext(rs)) {
            const wchar_t* s = OCI_GetString(rs, 1);
            // A NULL column reads as `<null>`, so the rows 'a', NULL give "a|<null>"; no rows give
            // "".
            out += (first ? "" : "|") + (s ? ocilib::Narrow(s) : std::string("<null>"));
            first = false;
        }
    }
    OCI_StatementFree(st);
    return out;
}

std::string Client::Output()
{
    std::string out;
    bool first = true;
    // Reading until null empties the buffer, so the next call sees only newer lines.
    while (const wchar_t* line = OCI_ServerGetOutput(con_)) {
        out += (first ? "" : "|") + ocilib::Narrow(line);
        first = false;
    }
    return out;
}

void ExpectBlocks(Client& client, const std::vector<BlockCase>& cases)
{
    for (const auto& c : cases) {
        // Drops lines left by earlier statements, which would otherwise count as this block's
        // output.
        client.Output();
        EXPECT_EQ(client.Run(c.block), "") << c.block;
        EXPECT_EQ(client.Output(), c.output) << c.block;
    }
}

std::string UnitErrors(Client& client, const std::string& name, const std::string& type)
{
    // Both values are matched exactly, so an unquoted unit's name must be passed in upper case.
    return client.Rows("SELECT line || '/' || position || ' ' || text FROM user_errors WHERE name = '" + name +
                       "' AND type = '" + type + "' ORDER BY sequence");
}

void CompileAndExpect(Client& client, const std::vector<UnitCase>& cases,
                      std::string (*errors)(const std::string&, const std::string&))
{
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A unit with compile errors must still return "" here; its errors are checked next. A
        // failure leaves this function and skips the remaining cases.
        ASSERT_EQ(client.Run(c.ddl), "");
        EXPECT_EQ(errors(c.name, c.type), c.errors);
        EXPECT_EQ(client.Rows(std::string("SELECT status FROM user_objects WHERE object_name = '") + c.name +
                              "' AND object_type = '" + c.type + "'"),
                  *c.errors ? "INVALID" : "VALID");
    }
}

Client* ClientWithSampleTable(const std::string& user)
{
    auto* client = new Client(user);
    // The caller owns the client even when login failed, and must check `ok()` before using it.
    if (!client->ok())
        return client;
    // The final COMMIT lets a test's ROLLBACK return to these three rows.
    for (const char* sql : {"CREATE TABLE t (n NUMBER, s VARCHAR2(20), v NUMBER)", "INSERT INTO t VALUES (1, 'one', 10)",
                            "INSERT INTO t VALUES (2, 'two', 20)", "INSERT INTO t VALUES (3, 'three', 30)", "COMMIT"})
        EXPECT_EQ(client->Run(sql), "") << sql;
    return client;
}

}  // namespace plsqltest
