#include "core/fatal_notice.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/transfer_all.h"

namespace fatal_notice {

namespace {

// Prepared in full before a signal may read it; replaced ones are never
// freed, since a handler on another thread may still be reading them.
struct Notice {
    std::string lines;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<char*> argv;  // into `arguments`, null-terminated
};

std::atomic<const Notice*> g_notice{nullptr};
std::atomic<bool> g_boxShown{false};

void ShowBox(const Notice& notice)
{
    // A second fatal signal while the box is up waits for the first, whose
    // end (after OK) ends the whole program.
    if (g_boxShown.exchange(true)) {
        for (;;)
            pause();
    }
    // The kernel reaps the children of a program that ignores SIGCHLD
    // itself, and the wait below would not wait.
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(SIGCHLD, &deflt, nullptr);

    // Unlike fork, _Fork runs no handlers and takes no locks.
    const pid_t child = _Fork();
    if (child == 0) {
        // The handled signal is blocked here, and the mask survives exec.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The box needs none of the dying program's sessions and sockets.
        close_range(3, ~0U, 0);
        execve(notice.program.c_str(), notice.argv.data(), environ);
        _exit(127);
    }
    if (child < 0)
        return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string Lines(const std::string& supportAddress)
{
    return "The application encounter some problem and will be terminate.\n"
           "All changes will be save and will be able to recover during next login.\n"
           "Please report to " +
           supportAddress + " !Thank\n";
}

void Set(const std::string& lines, const std::string& program,
         const std::vector<std::string>& arguments)
{
    auto* notice = new Notice{lines, program, arguments, {}};
    if (!program.empty()) {
        notice->arguments.push_back(lines);
        for (std::string& argument : notice->arguments)
            notice->argv.push_back(argument.data());
        notice->argv.push_back(nullptr);
    }
    g_notice.store(notice);
}

void Tell(bool withBox)
{
    const Notice* notice = g_notice.load();
    if (!notice)
        return;
    const int savedErrno = errno;
    if (!notice->lines.empty())
        TransferAll(::write, STDERR_FILENO, notice->lines.data(), notice->lines.size());
    if (withBox && !notice->program.empty())
        ShowBox(*notice);
    errno = savedErrno;
}

}  // namespace fatal_notice
