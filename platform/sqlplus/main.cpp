// The SQL*Plus stand-in: a line-mode SQL client over the program's client
// layer. A password is read from the environment variable
// VZ_SQLPLUS_PASSWORD (which the program's launcher sets and this client
// clears at once) or from standard input, never from the command line,
// where every local user could read it in the process list.
//
//   sqlplus [-S] [user[@connect] | /NOLOG] [@script]
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "sandbox/endpoint.h"
#include "sqlplus/line_client.h"

namespace {

bool g_silent = false;

bool Ask(const std::string& prompt, std::string& value, bool secret)
{
    std::cout << prompt << std::flush;
    const bool tty = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (secret && tty && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    bool ok = static_cast<bool>(std::getline(std::cin, value));
    if (secret && tty) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cout << "\n";
    }
    if (!value.empty() && value.back() == '\r')
        value.pop_back();
    return ok;
}

void Usage()
{
    std::cout << "Usage: sqlplus [-S] [user[@connect] | /NOLOG] [@script]\n"
                 "The password is read from standard input or from VZ_SQLPLUS_PASSWORD.\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string login, script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-S" || a == "-s" || a == "-silent")
            g_silent = true;
        else if (a == "-L" || a == "-l")
            continue;
        else if (a == "-h" || a == "-help" || a == "--help") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '@')
            script = a;
        else if (login.empty())
            login = a;
        else {
            Usage();
            return 1;
        }
    }
    // Taken at once, so that no program this one starts inherits it.
    std::string password;
    bool have_password = false;
    if (const char* env = std::getenv("VZ_SQLPLUS_PASSWORD")) {
        password = env;
        have_password = true;
        ::unsetenv("VZ_SQLPLUS_PASSWORD");
    }
    if (const char* root = std::getenv("VZ_SANDBOX_ROOT"))
        sandbox::SetPrivateInstanceRoot(root);
    // A DBA sees this client's sessions under its own name.
    sandbox::SetClientProgram("sqlplus");

    sqlplus::LineClient client(std::cout, Ask);
    if (!g_silent)
        std::cout << "\nLine-mode SQL client of the Vantrel workbench\n\n";

    bool nolog = false;
    {
        std::string upper = login;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        nolog = upper == "/NOLOG";
    }
    if (!nolog) {
        std::string user = login, connect;
        size_t at = user.find('@');
        if (at != std::string::npos) {
            connect = user.substr(at + 1);
            user = user.substr(0, at);
        }
        if (user.find('/') != std::string::npos) {
            std::cerr << "SP2-0306: a password is not accepted on the command line; give it on standard input "
                         "or in VZ_SQLPLUS_PASSWORD\n";
            return 1;
        }
        for (int attempt = 0; attempt < 3 && !client.Connected(); ++attempt) {
            if (user.empty() && !Ask("Enter user-name: ", user, false))
                return 1;
            if (!have_password && !Ask("Enter password: ", password, true))
                return 1;
            if (!client.Connect(user, password, connect)) {
                user.clear();
                password.clear();
                have_password = false;
            }
        }
        if (!client.Connected()) {
            std::cout << "SP2-0157: unable to CONNECT to ORACLE after 3 attempts, exiting SQL*Plus\n";
            return 1;
        }
        if (!g_silent)
            std::cout << "Connected.\n\n";
    }
    std::fill(password.begin(), password.end(), '\0');

    bool going = true;
    if (!script.empty())
        going = client.Line(script);
    std::string line;
    while (going) {
        if (!g_silent)
            std::cout << client.Prompt() << std::flush;
        if (!std::getline(std::cin, line)) {
            client.EndOfInput();
            if (!g_silent)
                std::cout << "\n";
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        going = client.Line(line);
    }
    const bool connected = client.Connected();
    client.Disconnect(true);
    if (!g_silent && connected)
        std::cout << "Disconnected.\n";
    return client.ExitCode();
}
