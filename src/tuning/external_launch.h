#pragma once
// Programs the frame starts for the user: the SQL*Plus stand-in in a
// terminal and the web browser. Every command is an argument list, never a
// shell line, and a password travels only in the child's environment.
#include <wx/string.h>

#include <functional>
#include <map>
#include <vector>

// The environment variable the SQL*Plus launcher hands to the client.
extern const char* const kSqlPlusPasswordVariable;

struct SqlPlusLaunch {
    std::vector<wxString> argv;             // terminal, -e, launcher, user, connect [, library folder]
    std::map<wxString, wxString> extraEnv;  // added to the program's own environment
};

// `launcherPreference` empty: the installation's launchsqlplus.sh in
// `binPath`, followed by the installation's library folder.
SqlPlusLaunch BuildSqlPlusLaunch(const wxString& terminal, const wxString& launcherPreference,
                                 const wxString& binPath, const wxString& user, const wxString& password,
                                 const wxString& connectId);
// The desktop's terminal emulator: x-terminal-emulator when the PATH has it,
// else xterm.
wxString TerminalProgram();
// An argument list as one line a shell would read back into the same list
// (arguments with blanks or quotes in single quotes); for messages and the
// clipboard, so the password is never in the list.
wxString CommandLineText(const std::vector<wxString>& argv);

// The web page of Help command 6102 (documentation), 6103 (home page) or
// 6104 (support) below the site's base address; "" for another id.
wxString WebPageAddress(int commandId, const wxString& base);
// Only http and https addresses go to the browser.
bool IsWebAddress(const wxString& address);

// Starts the program asynchronously with `extraEnv` added to the current
// environment; false when it could not be started.
bool StartProgram(const std::vector<wxString>& argv, const std::map<wxString, wxString>& extraEnv);

// What starts the frame's outside programs (terminal, browser): the real
// start above unless another starter is set (a window test records the
// argument lists instead). An empty starter restores the real one.
using ProgramStarter =
    std::function<bool(const std::vector<wxString>& argv, const std::map<wxString, wxString>& extraEnv)>;
void SetProgramStarter(ProgramStarter starter);
bool StartOutsideProgram(const std::vector<wxString>& argv, const std::map<wxString, wxString>& extraEnv = {});
