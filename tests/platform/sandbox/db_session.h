#pragma once
// A small client for tests: runs Oracle SQL through the translator on one
// sandbox session and returns rows as text.
#include <libpq-fe.h>

#include <map>
#include <string>
#include <vector>

#include "sandbox/endpoint.h"

namespace sbtest {

struct Result {
    sandbox::OracleError error;
    std::vector<std::string> columns;
    std::vector<unsigned> types;  // the server's type oid of each column
    std::vector<std::vector<std::string>> rows;  // NULL reads "<null>"
    long affected = 0;
    // Rows joined: cells by "|", rows by ";".
    std::string Text() const;
};

class Session {
public:
    // Logs in to the test instance; `user` "" means SCOTT.
    explicit Session(const std::string& user = "", const std::string& password = "");
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return conn_ != nullptr; }
    const sandbox::OracleError& login_error() const { return login_error_; }
    PGconn* conn() const { return conn_; }

    Result Run(const std::string& oracle_sql, const std::map<std::string, std::string>& binds = {});
    // Runs and fails the test on an error; returns Text().
    std::string Rows(const std::string& oracle_sql, const std::map<std::string, std::string>& binds = {});

private:
    PGconn* conn_ = nullptr;
    sandbox::SessionState state_;
    sandbox::OracleError login_error_;
};

// Runs a server statement as it stands, untranslated (BEGIN, COMMIT, SET);
// a failure fails the test.
void Exec(Session& s, const char* raw_sql);

// A fresh user of the test's own (see README of the sandbox).
std::string FreshUser(const std::string& name);

}  // namespace sbtest
