#include <gtest/gtest.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "sandbox/endpoint.h"
#include "sandbox/instance.h"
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

    // A program that names itself is shown under its name, through the
    // private instance as through any other.
    sandbox::SetClientProgram("sqlplus");
    c = ConnectSandbox("SCOTT", "tiger", err);
    sandbox::SetClientProgram("vantrel");
    ASSERT_NE(c, nullptr) << err.message;
    r = PQexec(c, "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)).rfind("sqlplus [", 0), 0u) << PQgetvalue(r, 0, 0);
    PQclear(r);
    r = PQexec(c, "SELECT pg_postmaster_start_time()");
    const std::string started = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);

    // A program that starts again as the last one lets go finds the server
    // still up.
    sandbox::ShutdownPrivateInstances();
    c = ConnectSandbox("SYSTEM", "manager", err);
    ASSERT_NE(c, nullptr) << err.message;
    r = PQexec(c, "SELECT pg_postmaster_start_time()");
    EXPECT_EQ(PQgetvalue(r, 0, 0), started);
    PQclear(r);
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

// The processes working in the data folder of the root's private instance.
int ServerProcesses(const std::string& root)
{
    std::string socket = sandbox::ReadConf(root + "/sandbox/sandbox.conf")["socket"];
    if (socket.empty())
        return 0;
    const std::string data = socket.substr(0, socket.rfind('/')) + "/data";
    int n = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::error_code same;
        if (std::filesystem::equivalent(entry.path() / "cwd", data, same))
            ++n;
    }
    return n;
}

// Polls for at most a minute: the server waits a few seconds before it stops.
bool ServerStops(const std::string& root)
{
    for (int i = 0; i < 600; ++i) {
        if (ServerProcesses(root) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The line-mode client as the program starts it, for the private instance
// of the root, reading statements from a pipe.
class LineClientProcess {
public:
    LineClientProcess(const std::string& root, const std::string& password)
    {
        int in[2], out[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const std::string client = std::string(std::getenv("VZ_BINARY_DIR")) + "/bin/sqlplus";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::setenv("VZ_SANDBOX_ROOT", root.c_str(), 1);
            ::setenv("VZ_SQLPLUS_PASSWORD", password.c_str(), 1);
            ::execl(client.c_str(), client.c_str(), "SCOTT@SANDBOX", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
        ::fcntl(from_, F_SETFL, O_NONBLOCK);
    }
    ~LineClientProcess()
    {
        ::close(to_);
        ::close(from_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void Send(const std::string& text) { EXPECT_EQ(::write(to_, text.data(), text.size()), (ssize_t)text.size()); }
    // Reads until `marker` appeared in all output so far, for at most 60 s.
    bool WaitFor(const std::string& marker)
    {
        for (int i = 0; i < 600 && output.find(marker) == std::string::npos; ++i) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(from_, buf, sizeof buf)) > 0)
                output.append(buf, static_cast<size_t>(n));
            if (output.find(marker) == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return output.find(marker) != std::string::npos;
    }
    bool Ended()
    {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, 0) == pid_)
            pid_ = -1;
        return pid_ < 0;
    }
    std::string output;

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

// The server stops once its last user is gone, however it went: a program
// killed outright, or the line-mode client a program started and left
// connected when it exited itself. Until then it serves the client.
TEST(SandboxPrivateInstance, TheServerStopsWhenItsLastUserEndsHoweverItEnds)
{
    vz::test::TempDir dir;
    const std::string root = dir.path() + "/config";
    sandbox::SetPrivateInstanceRoot(root);
    pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        OracleError err;
        PGconn* c = ConnectSandbox("SCOTT", "tiger", err);
        ::kill(::getpid(), c ? SIGKILL : SIGTERM);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the killed run did not log in";
    EXPECT_GT(ServerProcesses(root), 0) << "the server went down at once";
    EXPECT_TRUE(ServerStops(root)) << "the server outlived a user killed outright";

    OracleError err;
    PGconn* c = ConnectSandbox("SCOTT", "tiger", err);
    ASSERT_NE(c, nullptr) << err.message;
    PQfinish(c);
    {
        LineClientProcess client(root, "tiger");
        ASSERT_TRUE(client.WaitFor("SQL> ")) << client.output;
        // The program exits; the client goes on longer than the server
        // waits for users, and its session still answers.
        sandbox::ShutdownPrivateInstances();
        std::this_thread::sleep_for(std::chrono::seconds(8));
        client.output.clear();
        client.Send("select count(*) from dept;\n");
        EXPECT_TRUE(client.WaitFor("\n         4\n")) << client.output;
        client.Send("exit\n");
        EXPECT_TRUE(client.Ended());
    }
    EXPECT_TRUE(ServerStops(root)) << "the server outlived the line-mode client, its last user";

    std::string why;
    EXPECT_TRUE(sandbox::DestroyPrivateInstance(root, why)) << why;
    sandbox::SetPrivateInstanceRoot("");
}

// As root the server runs as postgres, which cannot enter a build or an
// installation in a folder closed to it (a clone in /root): the instance
// still starts (a preloaded module it cannot read would stop that), with the
// translator's module loaded.
TEST(SandboxPrivateInstance, RootStartsFromAFolderTheServerCannotEnter)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root runs the server as another account";
    const char* build = std::getenv("VZ_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    vz::test::TempDir dir;
    const std::string closed = dir.path() + "/closed";
    const std::string scripts = closed + "/share/vantrel/sandbox";
    std::filesystem::create_directories(scripts);
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    std::filesystem::copy(std::string(build) + "/share/vantrel/sandbox", scripts,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    sandbox::SetScriptDir(scripts);
    const std::string root = closed + "/config";
    sandbox::SetPrivateInstanceRoot(root);

    OracleError err;
    PGconn* c = ConnectSandbox("SCOTT", "tiger", err);
    EXPECT_NE(c, nullptr) << err.message;
    if (c) {
        // The translator inside the server is a module loaded by its path.
        PGresult* r = PQexec(c, "SELECT \"SYS\".\"ORA$TRANSLATE\"('SELECT 1 FROM DUAL') IS NOT NULL");
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(c);
    }
    std::string why;
    EXPECT_TRUE(sandbox::DestroyPrivateInstance(root, why)) << why;
    sandbox::SetScriptDir("");
    sandbox::SetPrivateInstanceRoot("");
}

// Collects, while it lives, the command lines of all processes on the
// machine that hold one of the given texts.
class CommandLineWatch {
public:
    explicit CommandLineWatch(std::vector<std::string> secrets)
        : secrets_(std::move(secrets)), thread_([this] { Run(); })
    {
    }
    ~CommandLineWatch() { Stop(); }

    std::set<std::string> Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return seen_;
    }

private:
    void Run()
    {
        while (!stop_) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
                std::string name = entry.path().filename();
                if (name.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                std::string args = CommandLine(entry.path().string() + "/cmdline");
                for (const auto& secret : secrets_)
                    if (args.find(secret) != std::string::npos)
                        seen_.insert(args);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Processes end while they are read: plain reads that may fail.
    static std::string CommandLine(const std::string& path)
    {
        std::string args;
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return args;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            args.append(buf, static_cast<size_t>(n));
        ::close(fd);
        for (char& c : args)
            if (c == '\0')
                c = ' ';
        return args;
    }

    std::vector<std::string> secrets_;
    std::set<std::string> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The job queue's worker on a busy machine, while it lives: once the
// install has made the job queue, it polls it as the worker does, each poll's
// transaction (and its locks on SYS's job table) held for a second.
class BusyJobRunner {
public:
    explicit BusyJobRunner(std::string conf) : conf_(std::move(conf)), thread_([this] { Run(); }) {}
    ~BusyJobRunner() { Stop(); }

    // The polls that held their transaction open for the whole second.
    int Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return polls_;
    }

private:
    void Run()
    {
        while (!stop_) {
            auto conf = sandbox::ReadConf(conf_);
            PGconn* c = nullptr;
            if (!conf["socket"].empty())
                c = PQconnectdb(("host='" + conf["socket"] + "' port=" + conf["port"] +
                                 " user=postgres dbname=orcl connect_timeout=2")
                                    .c_str());
            while (!stop_ && c && PQstatus(c) == CONNECTION_OK) {
                PGresult* r = PQexec(c, "BEGIN; SELECT count(*) FROM \"SYS\".job_queue_due()");
                const bool polled = PQresultStatus(r) == PGRES_TUPLES_OK;
                PQclear(r);
                if (polled)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                r = PQexec(c, polled ? "COMMIT" : "ROLLBACK");
                polls_ += polled && PQresultStatus(r) == PGRES_COMMAND_OK;
                PQclear(r);
                std::this_thread::sleep_for(std::chrono::milliseconds(polled ? 10 : 50));
            }
            if (c)
                PQfinish(c);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string conf_;
    std::atomic<bool> stop_{false};
    std::atomic<int> polls_{0};
    std::thread thread_;
};

const char* const kScottPassword = "Vz-Scott-4f1b";
const char* const kSystemPassword = "Vz-System-8e2d";

// One private instance for the recovery tests, with passwords of its own;
// its cold start is watched for them on command lines and runs beside a busy
// job queue. This process adopts
// the orphaned server processes, so that a killed server stays an unreaped
// zombie as long as a test wants.
class SandboxPrivateRecovery : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        dir_ = new vz::test::TempDir;
        std::string state = root() + "/sandbox";
        std::filesystem::create_directories(state);
        ::chmod(root().c_str(), 0700);
        ::chmod(state.c_str(), 0700);
        vz::test::WriteFile(state + "/sandbox.conf", std::string("scott_password=") + kScottPassword +
                                                         "\nsystem_password=" + kSystemPassword + "\n");
        ::chmod((state + "/sandbox.conf").c_str(), 0600);
        // The scripts as the program runs them: staged with the server
        // modules beside them, the job queue's worker among them.
        sandbox::SetScriptDir(std::string(std::getenv("VZ_BINARY_DIR")) + "/share/vantrel/sandbox");
        sandbox::SetPrivateInstanceRoot(root());
        CommandLineWatch watch({kScottPassword, kSystemPassword});
        BusyJobRunner jobs(state + "/sandbox.conf");
        OracleError err;
        PGconn* c = ConnectSandbox("SYSTEM", kSystemPassword, err);
        cold_start_error_ = err.message;
        if (c)
            PQfinish(c);
        busy_polls_ = jobs.Stop();
        leaked_ = watch.Stop();
    }

    static void TearDownTestSuite()
    {
        std::string why;
        EXPECT_TRUE(sandbox::DestroyPrivateInstance(root(), why)) << why;
        sandbox::SetPrivateInstanceRoot("");
        sandbox::SetScriptDir("");
        delete dir_;
        dir_ = nullptr;
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    static std::string root() { return dir_->path() + "/config"; }

    static std::string PidFile()
    {
        std::string socket = sandbox::ReadConf(root() + "/sandbox/sandbox.conf")["socket"];
        return socket.substr(0, socket.rfind('/')) + "/data/postmaster.pid";
    }

    static pid_t ServerPid() { return std::atoi(vz::test::ReadFile(PidFile()).c_str()); }

    // Makes the pid file name `pid`, as after a crash when the id was reused.
    static void PointPidFileAt(pid_t pid)
    {
        std::string text = vz::test::ReadFile(PidFile());
        vz::test::WriteFile(PidFile(), std::to_string(pid) + text.substr(text.find('\n')));
    }

    static int Login()
    {
        OracleError err;
        PGconn* c = ConnectSandbox("SCOTT", kScottPassword, err);
        if (c)
            PQfinish(c);
        return c ? 0 : err.code;
    }

    static vz::test::TempDir* dir_;
    static std::string cold_start_error_;
    static std::set<std::string> leaked_;
    static int busy_polls_;
};

vz::test::TempDir* SandboxPrivateRecovery::dir_ = nullptr;
std::string SandboxPrivateRecovery::cold_start_error_;
std::set<std::string> SandboxPrivateRecovery::leaked_;
int SandboxPrivateRecovery::busy_polls_ = 0;

TEST_F(SandboxPrivateRecovery, ColdStartKeepsPasswordsOffCommandLines)
{
    EXPECT_EQ(cold_start_error_, "");
    for (const auto& args : leaked_)
        ADD_FAILURE() << "a password on a command line: " << args;
    EXPECT_EQ(Login(), 0);
}

// The install's DDL waits for the job queue's short transactions on SYS's
// tables rather than failing the first start on them.
TEST_F(SandboxPrivateRecovery, FirstStartInstallsBesideABusyJobQueue)
{
    EXPECT_EQ(cold_start_error_, "");
    EXPECT_GT(busy_polls_, 0) << "the job queue was never busy during the install";
    EXPECT_EQ(Login(), 0);
}

// A build that moved or went away leaves its server module's path with the
// database, and every new session there failed to start, the start script's
// own too: the next start lets go of it and registers the current module.
TEST_F(SandboxPrivateRecovery, AModuleThatWentAwayIsRegisteredAnewOnStart)
{
    ASSERT_EQ(Login(), 0);
    auto conf = sandbox::ReadConf(root() + "/sandbox/sandbox.conf");
    std::string cmd = std::string(::geteuid() == 0 ? "runuser -u postgres -- " : "") +
                      "/usr/lib/postgresql/15/bin/psql -X -q -h '" + conf["socket"] + "' -p " + conf["port"] +
                      " -U postgres -d postgres -c \"ALTER DATABASE " + conf["database"] +
                      " SET session_preload_libraries = '/no-such-build/vz_ora_translate.so'\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::filesystem::remove(root() + "/sandbox/personality.version");
    sandbox::ShutdownPrivateInstances();
    EXPECT_EQ(Login(), 0);
}

TEST_F(SandboxPrivateRecovery, StalePidFilesDoNotPassForARunningServer)
{
    ASSERT_EQ(Login(), 0);
    // Killed and not reaped yet: the pid file names a zombie.
    pid_t zombie = ServerPid();
    ASSERT_GT(zombie, 0);
    ASSERT_EQ(::kill(zombie, SIGKILL), 0);
    EXPECT_EQ(Login(), 0);
    ::waitpid(zombie, nullptr, 0);

    // Killed, and its id now belongs to a process of another program.
    pid_t stranger = 0;
    char sleep_path[] = "/bin/sleep", seconds[] = "300";
    char* sleep_args[] = {sleep_path, seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&stranger, sleep_path, nullptr, nullptr, sleep_args, environ), 0);
    pid_t server = ServerPid();
    ASSERT_NE(server, zombie);
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ::waitpid(server, nullptr, 0);
    PointPidFileAt(stranger);
    EXPECT_EQ(Login(), 0);

    // A pid file naming the stranger: stopping leaves it alone, and deleting
    // the instance still ends the server.
    server = ServerPid();
    PointPidFileAt(stranger);
    sandbox::ShutdownPrivateInstances();
    EXPECT_EQ(::waitpid(stranger, nullptr, WNOHANG), 0) << "the stop signalled an unrelated process";
    std::string why;
    EXPECT_TRUE(sandbox::DestroyPrivateInstance(root(), why)) << why;
    EXPECT_EQ(::waitpid(stranger, nullptr, WNOHANG), 0) << "the removal signalled an unrelated process";
    EXPECT_TRUE(::waitpid(server, nullptr, WNOHANG) == server || ::kill(server, 0) != 0)
        << "the server outlived its data";
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
}

}  // namespace
