#include "sandbox/endpoint.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <regex>

namespace sandbox {

namespace {

std::string g_root;

std::string Upper(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "host", "port" and "dbname" of an easy-connect string or a descriptor.
bool ParseAddress(const std::string& cs, std::string& host, std::string& port, std::string& db)
{
    std::smatch m;
    static const std::regex easy(R"(^\s*//([^:/\s]+)(?::(\d+))?/([A-Za-z0-9_.$#-]+)\s*$)");
    if (std::regex_match(cs, m, easy)) {
        host = m[1];
        port = m[2].matched ? std::string(m[2]) : "1521";
        db = m[3];
        return true;
    }
    auto field = [&](const char* name, std::string& out) {
        std::regex re(std::string(R"(\(\s*)") + name + R"(\s*=\s*([^)\s]+)\s*\))",
                      std::regex::icase);
        std::smatch f;
        if (std::regex_search(cs, f, re)) {
            out = f[1];
            return true;
        }
        return false;
    };
    if (cs.find('(') != std::string::npos && field("HOST", host) && field("PORT", port) &&
        (field("SERVICE_NAME", db) || field("SID", db)))
        return true;
    return false;
}

}  // namespace

void SetPrivateInstanceRoot(const std::string& folder) { g_root = folder; }

std::string PrivateInstanceRoot()
{
    if (!g_root.empty())
        return g_root;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.vantrel";
}

PGconn* Connect(const std::string& connect_string, const std::string& user,
                const std::string& password, LoginMode, SessionState& state, OracleError& err)
{
    std::string host, port, db;
    if (!ParseAddress(connect_string, host, port, db)) {
        err = OracleError::Make(12154, "TNS:could not resolve the connect identifier specified");
        return nullptr;
    }
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    std::string login = Upper(user);
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), login.c_str(),
                            password.c_str(), "10", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        err = OracleError::Make(1017, "invalid username/password; logon denied");
        PQfinish(conn);
        return nullptr;
    }
    state.user = login;
    return conn;
}

bool ChangePassword(const std::string&, const std::string&, const std::string&,
                    const std::string&, OracleError& err)
{
    err = OracleError::Make(28000, "password change is not available yet");
    return false;
}

void ShutdownPrivateInstances() {}

std::string VersionBanner(PGconn* conn)
{
    return "Oracle Database 11g Release 11.2.0.4.0 - sandbox on PostgreSQL " +
           std::to_string(conn ? PQserverVersion(conn) / 10000 : 15);
}

}  // namespace sandbox
