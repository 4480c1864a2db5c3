#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

std::string Command(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// The first window on the display whose whole title is `title`; empty when
// none appeared in time.
std::string WaitForWindow(const std::string& title, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        const std::string found = Command("xdotool search --name '^" + title + "$' 2>/dev/null");
        if (!found.empty())
            return found.substr(0, found.find('\n'));
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::string();
}

// The process's wait status once it ended; -1 when it still runs after the
// limit.
int WaitForEnd(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(100ms);
    }
    return status;
}

// The program as a user starts it: a fatal signal puts the "Fatal Exception"
// box on screen, the program waits for OK and then ends of that signal, with
// the lines on its error stream too.
TEST(FatalSignal, TheProgramShowsTheBoxAndEndsAfterOk)
{
    vz::test::TempDir home;
    const std::string program = std::string(std::getenv("VZ_BINARY_DIR")) + "/bin/vantrel";
    const std::string output = home.file("output.txt");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("HOME", home.path().c_str(), 1);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool started = !WaitForWindow("Vantrel Zuzoridad - v2.17", 60s).empty();
    if (!started)
        kill(pid, SIGKILL);
    ASSERT_TRUE(started) << vz::test::ReadFile(output);

    kill(pid, SIGSEGV);
    const std::string box = WaitForWindow("Fatal Exception", 60s);
    if (box.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no box; the program wrote: " << vz::test::ReadFile(output);
    }
    // Still there, waiting for the user.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);

    Command("xdotool windowfocus --sync " + box + " key Return");
    int status = WaitForEnd(pid, 30s);
    if (status == -1) {
        kill(pid, SIGKILL);
        status = WaitForEnd(pid, 30s);
        ADD_FAILURE() << "OK did not end the program";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    const std::string said = vz::test::ReadFile(output);
    EXPECT_EQ(said.rfind("The application encounter some problem and will be terminate.\n", 0), 0u)
        << said;
    // Neither the program nor its box complained of the toolkit.
    EXPECT_EQ(said.find("Gtk"), std::string::npos) << said;
    EXPECT_TRUE(WaitForWindow("Fatal Exception", 0s).empty());
}

}  // namespace
