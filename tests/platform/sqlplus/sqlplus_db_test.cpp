// The SQL*Plus stand-in as the program's launcher starts it: logged in with
// a password from the environment, it answers statements, and no process
// of it shows the password on its command line.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "sandbox/test_access.h"
#include "sqlplus/line_client.h"

namespace {

std::string BinaryDir() { return std::getenv("VZ_BINARY_DIR") ? std::getenv("VZ_BINARY_DIR") : "."; }

// The command lines of every process, NUL separators made blanks.
std::string AllCommandLines()
{
    // If /proc cannot be opened the loop never starts and the result is an empty string.
    std::string all;
    DIR* proc = opendir("/proc");
    while (dirent* e = proc ? readdir(proc) : nullptr) {
        // Process directories are named by their number, so a first character outside 0 to 9 is
        // some other entry.
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        // A process that ended after it was listed leaves a stream that reads nothing and adds
        // just an empty line.
        std::ifstream in(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each argument in cmdline ends in NUL, so "a" and "b" become "a b " and the last one is
        // followed by a blank too. The search for the password plus a blank depends on that.
        for (char& c : line)
            if (c == '\0')
                c = ' ';
        all += line + "\n";
    }
    if (proc)
        closedir(proc);
    return all;
}

class Launched {
public:
    // Starts the launcher with the password in its environment only.
    Launched(const std::string& user, const std::string& password)
    {
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        // The child reads the test's text from `in` as its standard input and writes both standard
        // output and errors to `out`, so error messages land in `output` as well.
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(in[1]);
            close(out[0]);
            // Set after the fork, so it changes the child's environment and not the test's own.
            setenv("VZ_SQLPLUS_PASSWORD", password.c_str(), 1);
            const std::string launcher = BinaryDir() + "/share/vantrel/launchsqlplus.sh";
            const std::string connect = sandbox::test::ConnectString();
            execl(launcher.c_str(), launcher.c_str(), user.c_str(), connect.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit skips the exit handlers and stream buffers copied
            // from the test process.
            _exit(127);
        }
        // The parent drops the child's ends; holding out[1] open would keep an end of file from
        // ever showing on from_.
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
        // An empty pipe must make read return at once, or WaitFor could hang past its limit.
        fcntl(from_, F_SETFL, O_NONBLOCK);
    }
    ~Launched()
    {
        close(to_);
        close(from_);
        // After Wait or a failed fork pid_ is -1, and kill with -1 would signal every process the
        // user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Send(const std::string& text) { ASSERT_EQ(write(to_, text.data(), text.size()), (ssize_t)text.size()); }
    // Reads until `marker` appeared in all output so far, for at most 20 s.
    bool WaitFor(const std::string& marker)
    {
        // `output` is never cleared, so a marker that was already read succeeds without reading
        // again.
        for (int i = 0; i < 200 && output.find(marker) == std::string::npos; ++i) {
            char buf[4096];
            ssize_t n;
            while ((n = read(from_, buf, sizeof buf)) > 0)
                output.append(buf, n);
            if (output.find(marker) == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return output.find(marker) != std::string::npos;
    }
    // Blocks without a time limit. Gives the exit code, or -1 when a signal ended the child, and
    // clears pid_ so that the destructor does not signal a number that may be in use again.
    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output;

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

TEST(SqlPlusClient, LauncherLogsInWithoutThePasswordOnAnyCommandLine)
{
    const std::string password = sandbox::test::ScottPassword();
    Launched client("SCOTT", password);
    ASSERT_TRUE(client.WaitFor("SQL> ")) << client.output;
    EXPECT_EQ(AllCommandLines().find(password + " "), std::string::npos);
    // Catches the user/password form, whatever follows the password.
    EXPECT_EQ(AllCommandLines().find("/" + password), std::string::npos);

    // A DBA sees the session under the client's own program name, with the
    // client's process.
    {
        std::ostringstream seen;
        sqlplus::LineClient dba(seen, [](const std::string&, std::string&, bool) { return false; });
        ASSERT_TRUE(dba.Connect("SYSTEM", sandbox::test::SystemPassword(), sandbox::test::ConnectString()))
            << seen.str();
        // Drops the login output, so the checks below see the query's output alone.
        seen.str("");
        dba.Line("select count(*) as n from v$session where username = 'SCOTT' and program = 'sqlplus' "
                 "and process is not null;");
        // A count of zero would print as nine blanks and 0. The dashes under the heading are
        // checked too, since a failed query would also show no zero.
        EXPECT_EQ(seen.str().find("\n         0\n"), std::string::npos) << seen.str();
        EXPECT_NE(seen.str().find("\n---------"), std::string::npos) << seen.str();
        dba.Disconnect(false);
    }

    client.Send("select count(*) from emp;\n"
                "select * from nosuch;\n"
                "exit\n");
    ASSERT_TRUE(client.WaitFor("Press Enter")) << client.output;
    // Answers the prompt before Wait, which would otherwise block on a launcher still waiting for
    // Enter.
    client.Send("\n");
    EXPECT_NE(client.output.find("  COUNT(*)\n----------\n        14\n"), std::string::npos) << client.output;
    EXPECT_NE(client.output.find("ERROR at line 1:\nORA-00942: table or view does not exist"), std::string::npos)
        << client.output;
    EXPECT_EQ(client.Wait(), 0);
}

TEST(SqlPlusClient, WrongPasswordAndPasswordOnTheCommandLineAreRefused)
{
    Launched wrong("SCOTT", "not-the-password");
    // Asked again, it gets the end of its input and gives up.
    ASSERT_TRUE(wrong.WaitFor("ORA-01017")) << wrong.output;

    const std::string client = BinaryDir() + "/bin/sqlplus";
    // Input from /dev/null keeps a prompt from hanging the test, and 2>&1 is needed because popen
    // captures standard output alone.
    const std::string command = client + " scott/tiger@x </dev/null 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    EXPECT_NE(pclose(p), 0);
    EXPECT_NE(out.find("SP2-0306"), std::string::npos) << out;
}

}  // namespace
