/*
 * Implements the test client: a session logs in, gives the translator lookups into the server's
 * catalog, and runs Oracle SQL through it. Run translates one statement, executes its preparatory
 * steps and then the main text, and turns the outcome into a Result. Rows adds a test expectation
 * and joins the cells as text, while Exec skips the translator. The lookups use the session's own
 * connection and may be called while a statement is being translated.
 */
#include <gtest/gtest.h>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace sbtest {

// Separators go before every item but the first, so rows {1,x} and {2,y} give "1|x;2|y" and no
// rows give an empty text. Cells are not escaped.
std::string Result::Text() const
{
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r)
            out += ";";
        for (size_t c = 0; c < rows[r].size(); ++c)
            out += (c ? "|" : "") + rows[r][c];
    }
    return out;
}

// A failed login leaves conn_ null and the reason in login_error_, so tests check ok() before
// running anything. The lookups capture this, which is sound because a Session cannot be copied.
Session::Session(const std::string& user, const std::string& password)
{
    std::string u = user.empty() ? "SCOTT" : user;
    // The password argument counts only together with a user name; SCOTT's comes from the test
    // configuration.
    std::string p = user.empty() ? sandbox::test::ScottPassword() : password;
    conn_ = sandbox::Connect(sandbox::test::ConnectString(), u, p, sandbox::LoginMode::Normal, state_,
                             login_error_);
    state_.table_columns = [this](const std::string& name) {
        std::vector<std::string> names;
        const char* values[] = {name.c_str()};
        PGresult* r = PQexecParams(conn_, sandbox::kTableColumnsQuery, 1, nullptr, values, nullptr, nullptr, 0);
        // The status is part of the loop condition, so a failed query gives an empty list instead
        // of an error.
        for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
            names.push_back(PQgetvalue(r, i, 0));
        PQclear(r);
        return names;
    };
    // As the client installs it: the translator reads column types by it.
    state_.column_type = [this](const std::string& name, const std::string& column) {
        const char* values[] = {name.c_str(), column.c_str()};
        PGresult* r = PQexecParams(conn_, sandbox::kColumnTypeQuery, 2, nullptr, values, nullptr, nullptr, 0);
        std::string type;
        // Anything but exactly one row leaves the type empty, so an unknown or ambiguous column
        // looks the same as a failed query.
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            type = PQgetvalue(r, 0, 0);
        PQclear(r);
        return type;
    };
    // The optional keeps "not found" apart from a unit whose text is empty.
    state_.unit_spec = [this](const std::string& owner, const std::string& name) -> std::optional<std::string> {
        const char* values[] = {owner.c_str(), name.c_str()};
        PGresult* r = PQexecParams(conn_, sandbox::kUnitSpecQuery, 2, nullptr, values, nullptr, nullptr, 0);
        std::optional<std::string> spec;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            spec = PQgetvalue(r, 0, 0);
        PQclear(r);
        return spec;
    };
    state_.partition_table = [this](const std::string& table, const std::string& partition, bool sub) {
        // Parameters travel as text, and "t" and "f" are PostgreSQL's spellings of a boolean.
        const char* values[] = {table.c_str(), partition.c_str(), sub ? "t" : "f"};
        PGresult* r = PQexecParams(conn_, sandbox::kPartitionTableQuery, 3, nullptr, values, nullptr, nullptr, 0);
        std::string relation;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            relation = PQgetvalue(r, 0, 0);
        PQclear(r);
        return relation;
    };
}

Session::~Session()
{
    if (conn_)
        PQfinish(conn_);
}

// The first failing step ends the run with its mapped error, and later steps are not sent. Rows
// and columns are filled only once the main statement has succeeded.
Result Session::Run(const std::string& sql, const std::map<std::string, std::string>& binds)
{
    Result res;
    sandbox::Translation t = sandbox::Translate(sql, state_);
    // Such a statement sends nothing to the server and counts as a success without rows.
    if (t.local_only)
        return res;
    for (const std::string& before : t.before) {
        PGresult* b = PQexec(conn_, before.c_str());
        const ExecStatusType bs = PQresultStatus(b);
        if (bs != PGRES_TUPLES_OK && bs != PGRES_COMMAND_OK) {
            res.error = sandbox::MapResultError(b, nullptr);
            PQclear(b);
            return res;
        }
        PQclear(b);
    }
    // A block that runs as a procedure: the procedure is made first.
    for (const std::string& step : t.setup) {
        PGresult* b = PQexec(conn_, step.c_str());
        const ExecStatusType bs = PQresultStatus(b);
        if (bs != PGRES_TUPLES_OK && bs != PGRES_COMMAND_OK) {
            res.error = sandbox::MapResultError(b, &t);
            PQclear(b);
            return res;
        }
        PQclear(b);
    }
    std::vector<const char*> values;
    // Values follow the order of t.binds, which gives each its parameter position. A missing or
    // empty bind is sent as NULL, as Oracle treats an empty string. The pointers refer into the
    // caller's map, which outlives the call.
    for (const auto& name : t.binds) {
        auto it = binds.find(name);
        values.push_back(it == binds.end() || it->second.empty() ? nullptr : it->second.c_str());
    }
    PGresult* r = PQexecParams(conn_, t.text.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0);
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        res.error = sandbox::MapResultError(r, &t);
        PQclear(r);
        return res;
    }
    // The server may report success while the first cell carries an Oracle error. No row, or a
    // NULL there, means there was none.
    if (t.error_in_result && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) {
        res.error = sandbox::ResultError(t, PQgetvalue(r, 0, 0));
        PQclear(r);
        return res;
    }
    for (int c = 0; c < PQnfields(r); ++c) {
        res.columns.push_back(PQfname(r, c));
        res.types.push_back(PQftype(r, c));
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(r); ++c)
            row.push_back(PQgetisnull(r, i, c) ? "<null>" : PQgetvalue(r, i, c));
        res.rows.push_back(row);
    }
    const char* n = PQcmdTuples(r);
    // PQcmdTuples gives digits as text, "3" after an update of three rows, and an empty text for
    // commands without a count, which becomes 0.
    res.affected = n && *n ? std::atol(n) : 0;
    PQclear(r);
    return res;
}

// The expectation does not stop the test: after an error the caller gets an empty text and goes
// on.
std::string Session::Rows(const std::string& sql, const std::map<std::string, std::string>& binds)
{
    Result r = Run(sql, binds);
    EXPECT_FALSE(r.error.failed()) << sql << "\n  -> " << r.error.message;
    return r.Text();
}

void Exec(Session& s, const char* raw_sql)
{
    PGresult* r = PQexec(s.conn(), raw_sql);
    // Only a command without a result set passes; a query that returns rows fails here.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << raw_sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
}

// The password is derived from the name as given, so VZ_REPLACE gets pw_VZ_REPLACE. It is returned
// even when creating the user failed, which the expectation reports.
std::string FreshUser(const std::string& name)
{
    std::string problem = sandbox::test::RecreateUser(name, "pw_" + name);
    EXPECT_EQ(problem, "") << name;
    return "pw_" + name;
}

}  // namespace sbtest
