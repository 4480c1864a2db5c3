#include "sandbox/endpoint.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "sandbox/instance.h"
#include "sandbox/text_case.h"

namespace sandbox {

namespace {

std::mutex g_mutex;
std::string g_root;
// Its own lock: sessions are opened while g_mutex is held.
std::mutex g_program_mutex;
std::string g_program = "vantrel";
std::string g_script_dir;
std::map<std::string, int> g_user_locks;  // private root -> fd holding a shared lock

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool IsDir(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "host", "port" and "dbname" of an easy-connect string or a descriptor.
// A TCP address names a host; an IPC address (PROTOCOL=IPC) names with its
// KEY the folder of a server's Unix socket, whose file name carries the port
// (1521 unless the address gives PORT).
bool ParseAddress(const std::string& cs, std::string& host, std::string& port, std::string& db)
{
    std::smatch m;
    static const std::regex easy(R"(^\s*(?://)?([^:/\s()]+)(?::(\d+))?/([A-Za-z0-9_.$#-]+)\s*$)");
    if (std::regex_match(cs, m, easy)) {
        host = m[1];
        port = m[2].matched ? std::string(m[2]) : "1521";
        db = m[3];
        return true;
    }
    // Only a socket folder may hold blanks.
    auto field = [&](const char* name, std::string& out) {
        std::string value = std::string(name) == "KEY" ? R"(([^)]*[^)\s]))" : R"(([^)\s]+))";
        std::regex re(std::string(R"(\(\s*)") + name + R"(\s*=\s*)" + value + R"(\s*\))",
                      std::regex::icase);
        std::smatch f;
        if (std::regex_search(cs, f, re)) {
            out = f[1];
            return true;
        }
        return false;
    };
    if (cs.find('(') == std::string::npos || !(field("SERVICE_NAME", db) || field("SID", db)))
        return false;
    std::string protocol;
    field("PROTOCOL", protocol);
    if (Upper(protocol) == "IPC") {
        if (!field("PORT", port))
            port = "1521";
        return field("KEY", host) && host.front() == '/';
    }
    // The server library would take a host written as a path for a socket
    // folder, or a list of hosts: a TCP address names one host.
    return field("HOST", host) && field("PORT", port) && host.front() != '/' &&
           host.find(',') == std::string::npos;
}

// An Oracle user name as the catalog keeps it: quoted names keep their case.
std::string LoginName(const std::string& user)
{
    std::string u = Trim(user);
    if (u.size() >= 2 && u.front() == '"' && u.back() == '"')
        return u.substr(1, u.size() - 2);
    return Upper(u);
}

OracleError LoginError(PGconn* conn)
{
    std::string msg = conn ? PQerrorMessage(conn) : "";
    if (msg.find("password authentication failed") != std::string::npos ||
        (msg.find("does not exist") != std::string::npos && msg.find("role") != std::string::npos) ||
        msg.find("no password supplied") != std::string::npos ||
        msg.find("not permitted to log in") != std::string::npos)
        return OracleError::Make(1017, "invalid username/password; logon denied");
    if (msg.find("database") != std::string::npos && msg.find("does not exist") != std::string::npos)
        return OracleError::Make(
            12514, "TNS:listener does not currently know of service requested in connect descriptor");
    if (msg.find("timeout") != std::string::npos)
        return OracleError::Make(12170, "TNS:Connect timeout occurred");
    if (msg.find("Connection refused") != std::string::npos ||
        msg.find("No such file or directory") != std::string::npos ||
        msg.find("could not connect") != std::string::npos)
        return OracleError::Make(12541, "TNS:no listener");
    return OracleError::Make(12537, "TNS:connection closed (" + Trim(msg) + ")");
}

PGconn* Open(const std::string& host, const std::string& port, const std::string& db,
             const std::string& login, const std::string& password)
{
    // The server shows the program with its process id as V$SESSION's
    // PROGRAM and PROCESS.
    const std::string program = ClientProgram() + " [" + std::to_string(::getpid()) + "]";
    const char* keys[] = {"host",     "port",            "dbname",           "user",
                          "password", "connect_timeout", "application_name", nullptr};
    const char* values[] = {host.c_str(),     port.c_str(), db.c_str(),      login.c_str(),
                            password.c_str(), "10",         program.c_str(), nullptr};
    return PQconnectdbParams(keys, values, 0);
}

bool QueryBool(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    bool v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
             std::string(PQgetvalue(r, 0, 0)) == "t";
    PQclear(r);
    return v;
}

std::string ScriptDirLocked()
{
    if (!g_script_dir.empty())
        return g_script_dir;
    auto ok = [](const std::string& d) { return IsFile(d + "/private-instance.sh"); };
    if (const char* e = std::getenv("VZ_SANDBOX_DIR"); e && ok(e))
        return e;
    if (const char* e = std::getenv("VZ_SOURCE_DIR"); e && ok(std::string(e) + "/platform/sandbox"))
        return std::string(e) + "/platform/sandbox";
    // The scripts are staged beside the program, in a build folder as after
    // installation: <folder>/bin/<program> and <folder>/share/vantrel/sandbox.
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string exe(buf, static_cast<size_t>(n));
        std::string bin = exe.substr(0, exe.rfind('/'));
        std::string staged = bin.substr(0, bin.rfind('/')) + "/share/vantrel/sandbox";
        if (ok(staged))
            return staged;
    }
    return "";
}

// Runs a sandbox script and waits at most `timeout_s`; its error output goes
// to `log`. False with `why` filled when it failed or took too long.
bool RunScript(const std::string& script, const std::vector<std::string>& args,
               const std::string& log, int timeout_s, std::string& why)
{
    pid_t pid = ::fork();
    if (pid < 0) {
        why = "cannot start " + script;
        return false;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0)
            out = ::open("/dev/null", O_WRONLY);
        int in = ::open("/dev/null", O_RDONLY);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        if (in >= 0)
            ::dup2(in, 0);
        // The server and its watcher outlive this program: they must not
        // hold its open files (a pipe whose reader waits for its end).
        if (::close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd)
                ::close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("/bin/bash"));
        argv.push_back(const_cast<char*>(script.c_str()));
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/bin/bash", argv.data());
        ::_exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0) {
            why = "lost the start-up script";
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            why = "the sandbox server did not start within " + std::to_string(timeout_s) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!Trim(line).empty())
            last = Trim(line);
    why = last.empty() ? "the sandbox server could not be started" : last;
    return false;
}

// Holds a shared lock on the instance for as long as this process uses it;
// the server's watcher stops the server once no process holds it. Taken
// before the server is looked for or started, so that the watcher never
// stops a server this process is about to use. The watcher holds the lock
// exclusively while it stops the server: waiting for that is bounded.
bool RegisterUserLocked(const std::string& root, std::string& why)
{
    if (g_user_locks.count(root))
        return true;
    std::string path = root + "/sandbox/users.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            why = errno == EWOULDBLOCK ? "the sandbox server is being stopped and did not finish within 120 s"
                                       : "cannot lock " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    g_user_locks[root] = fd;
    return true;
}

// Whether a watcher looks after the server of the state folder `dir`. A
// server started by an older program, or whose watcher was killed, has
// none: the start script then starts one. Asked under the start lock, which
// the start script holds while it decides.
bool WatcherRuns(const std::string& dir)
{
    int init = ::open((dir + "/.init.lock").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (init < 0)
        return false;
    bool runs = false;
    if (::flock(init, LOCK_EX) == 0) {
        int watch = ::open((dir + "/watch.lock").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (watch >= 0) {
            runs = ::flock(watch, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(watch);
        }
    }
    ::close(init);
    return runs;
}

bool OpenPrivateLocked(const std::string& root, const std::string& login,
                       const std::string& password, PGconn*& conn, OracleError& err)
{
    std::string dir = root + "/sandbox";
    ::mkdir(root.c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    std::string why;
    if (!RegisterUserLocked(root, why)) {
        err = OracleError::Make(12500, "TNS:listener failed to start a dedicated server process (" +
                                           why + ")");
        return false;
    }
    auto conf = ReadConf(dir + "/sandbox.conf");
    // Fast path: a running server (this or another program instance).
    if (!conf["socket"].empty() && IsDir(conf["socket"]) && WatcherRuns(dir)) {
        conn = Open(conf["socket"], conf["port"], conf["database"], login, password);
        if (PQstatus(conn) == CONNECTION_OK)
            return true;
        std::string msg = PQerrorMessage(conn);
        if (msg.find("password authentication failed") != std::string::npos) {
            err = LoginError(conn);
            PQfinish(conn);
            conn = nullptr;
            return false;
        }
        PQfinish(conn);
        conn = nullptr;
    }
    std::string scripts = ScriptDirLocked();
    if (scripts.empty()) {
        err = OracleError::Make(12154, "TNS:could not resolve the connect identifier specified "
                                       "(the sandbox scripts were not found; set VZ_SANDBOX_DIR)");
        return false;
    }
    if (!RunScript(scripts + "/private-instance.sh", {"ensure", root}, dir + "/start.log", 120,
                   why)) {
        err = OracleError::Make(12500, "TNS:listener failed to start a dedicated server process (" +
                                           why + ")");
        return false;
    }
    conf = ReadConf(dir + "/sandbox.conf");
    conn = Open(conf["socket"], conf["port"], conf["database"], login, password);
    if (PQstatus(conn) != CONNECTION_OK) {
        err = LoginError(conn);
        PQfinish(conn);
        conn = nullptr;
        return false;
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> ReadConf(const std::string& file)
{
    std::map<std::string, std::string> conf;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            conf[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return conf;
}

void SetClientProgram(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_program_mutex);
    g_program = name;
}

std::string ClientProgram()
{
    std::lock_guard<std::mutex> lock(g_program_mutex);
    return g_program;
}

void SetPrivateInstanceRoot(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_root = folder;
}

std::string PrivateInstanceRoot()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_root.empty())
        return g_root;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.vantrel";
}

void SetScriptDir(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script_dir = folder;
}

namespace {

bool HasClause(const std::string& descriptor, const char* name, const char* value)
{
    const std::regex clause(std::string(R"(\(\s*)") + name + R"(\s*=\s*)" + value + R"(\s*\))",
                            std::regex::icase);
    return std::regex_search(descriptor, clause);
}

bool IsIpcDescriptor(const std::string& cs)
{
    return cs.find('(') != std::string::npos && HasClause(cs, "PROTOCOL", "IPC");
}

}  // namespace

bool IsPrivateInstanceName(const std::string& connect_string)
{
    const std::string cs = Trim(connect_string);
    return Upper(cs) == "SANDBOX" || (IsIpcDescriptor(cs) && HasClause(cs, "KEY", "SANDBOX"));
}

namespace {

// Opens a server session for the login on the server the connect string
// names, checking only the password; null with `err` set on failure.
PGconn* OpenSession(const std::string& connect_string, const std::string& login,
                    const std::string& password, OracleError& err)
{
    PGconn* conn = nullptr;
    if (IsPrivateInstanceName(connect_string)) {
        std::string root = PrivateInstanceRoot();
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!OpenPrivateLocked(root, login, password, conn, err))
            return nullptr;
        return conn;
    }
    std::string host, port, db;
    if (!ParseAddress(connect_string, host, port, db)) {
        // A local address whose key is a plain name, not a socket folder:
        // nothing listens on it.
        if (IsIpcDescriptor(connect_string) && !HasClause(connect_string, "KEY", "[^)]*/[^)]*"))
            err = OracleError::Make(12541, "TNS:no listener");
        else
            err = OracleError::Make(12154, "TNS:could not resolve the connect identifier specified");
        return nullptr;
    }
    conn = Open(host, port, Lower(db), login, password);
    if (PQstatus(conn) != CONNECTION_OK) {
        err = LoginError(conn);
        PQfinish(conn);
        return nullptr;
    }
    return conn;
}

}  // namespace

PGconn* Connect(const std::string& connect_string, const std::string& user,
                const std::string& password, LoginMode mode, SessionState& state, OracleError& err)
{
    err = OracleError{};
    std::string login = LoginName(user);
    PGconn* conn = OpenSession(connect_string, login, password, err);
    if (!conn)
        return nullptr;
    // The password was right; a locked account or an expired password still
    // refuses the session.
    if (QueryBool(conn, "SELECT \"SYS\".account_locked()")) {
        PQfinish(conn);
        err = OracleError::Make(28000, "the account is locked");
        return nullptr;
    }
    if (QueryBool(conn, "SELECT \"SYS\".account_expired()")) {
        PQfinish(conn);
        err = OracleError::Make(28001, "the password has expired");
        return nullptr;
    }
    if (mode != LoginMode::Normal && !QueryBool(conn, "SELECT \"SYS\".is_dba()")) {
        PQfinish(conn);
        err = OracleError::Make(1031, "insufficient privileges");
        return nullptr;
    }
    state = SessionState{};
    state.user = login;
    return conn;
}

bool ChangePassword(const std::string& connect_string, const std::string& user,
                    const std::string& old_password, const std::string& new_password,
                    OracleError& err)
{
    err = OracleError{};
    std::string login = LoginName(user);
    PGconn* conn = OpenSession(connect_string, login, old_password, err);
    if (!conn)
        return false;
    if (new_password.empty()) {
        PQfinish(conn);
        err = OracleError::Make(988, "missing or invalid password(s)");
        return false;
    }
    // The same server check as ALTER USER ... REPLACE, though the login has
    // already proved the old password.
    const char* params[] = {login.c_str(), new_password.c_str(), old_password.c_str()};
    PGresult* r = PQexecParams(conn, "SELECT \"SYS\".change_password($1, $2, $3)", 3, nullptr, params,
                               nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        err = MapResultError(r, nullptr);
    PQclear(r);
    PQfinish(conn);
    return ok;
}

bool Ping(const std::string& connect_string, OracleError& err)
{
    err = OracleError{};
    std::string host, port, db;
    if (IsPrivateInstanceName(connect_string)) {
        auto conf = ReadConf(PrivateInstanceRoot() + "/sandbox/sandbox.conf");
        host = conf["socket"];
        port = conf["port"];
        db = conf["database"];
        if (host.empty() || !IsDir(host)) {
            err = OracleError::Make(12541, "TNS:no listener");
            return false;
        }
    } else if (!ParseAddress(connect_string, host, port, db)) {
        if (IsIpcDescriptor(connect_string) && !HasClause(connect_string, "KEY", "[^)]*/[^)]*"))
            err = OracleError::Make(12541, "TNS:no listener");
        else
            err = OracleError::Make(12154, "TNS:could not resolve the connect identifier specified");
        return false;
    } else {
        db = Lower(db);
    }
    const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), "10", nullptr};
    switch (PQpingParams(keys, values, 0)) {
    case PQPING_OK:
        return true;
    case PQPING_REJECT:
        err = OracleError::Make(12528,
                                "TNS:listener: all appropriate instances are blocking new connections");
        return false;
    case PQPING_NO_ATTEMPT:
        err = OracleError::Make(12154, "TNS:could not resolve the connect identifier specified");
        return false;
    default:
        err = OracleError::Make(12541, "TNS:no listener");
        return false;
    }
}

void ShutdownPrivateInstances()
{
    // Letting go is all: the server's watcher stops it once no program
    // holds the lock, after a grace in which a new run may take it over.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [root, fd] : g_user_locks)
        ::close(fd);
    g_user_locks.clear();
}

bool DestroyPrivateInstance(const std::string& root, std::string& why)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_user_locks.find(root);
    if (it != g_user_locks.end()) {
        ::close(it->second);
        g_user_locks.erase(it);
    }
    std::string scripts = ScriptDirLocked();
    if (scripts.empty()) {
        why = "the sandbox scripts were not found";
        return false;
    }
    return RunScript(scripts + "/private-instance.sh", {"destroy", root}, "/dev/null", 60, why);
}

std::string VersionBanner(PGconn* conn)
{
    return "Oracle Database 11g Release 11.2.0.4.0 - sandbox on PostgreSQL " +
           std::to_string(conn ? PQserverVersion(conn) / 10000 : 15);
}

OracleError MapResultError(const PGresult* res, const Translation* t)
{
    if (!res)
        return OracleError::Make(3113, "end-of-file on communication channel");
    auto field = [&](int code) {
        const char* v = PQresultErrorField(res, code);
        return std::string(v ? v : "");
    };
    ServerDiagnostics d;
    d.sqlstate = field(PG_DIAG_SQLSTATE);
    d.message = field(PG_DIAG_MESSAGE_PRIMARY);
    d.detail = field(PG_DIAG_MESSAGE_DETAIL);
    d.schema = field(PG_DIAG_SCHEMA_NAME);
    d.table = field(PG_DIAG_TABLE_NAME);
    d.column = field(PG_DIAG_COLUMN_NAME);
    d.constraint = field(PG_DIAG_CONSTRAINT_NAME);
    d.context = field(PG_DIAG_CONTEXT);
    std::string pos = field(PG_DIAG_STATEMENT_POSITION);
    d.position = pos.empty() ? 0 : std::atoi(pos.c_str());
    if (d.sqlstate.empty() && d.message.empty())
        d.message = PQresultErrorMessage(res);
    return MapServerError(d, t);
}

}  // namespace sandbox
