/*
 * Builds argument lists and extra environment for the SQL*Plus terminal, forms the addresses of
 * the web pages, and starts programs. StartOutsideProgram hands a list to the starter kept in a
 * function-local static or, while that is empty, to StartProgram. The password goes into the
 * environment map alone, so neither the list nor the line CommandLineText makes of it shows it.
 */
#include "tuning/external_launch.h"

#include "db/run_program.h"

#include <wx/filename.h>
#include <wx/utils.h>

const char* const kSqlPlusPasswordVariable = "VZ_SQLPLUS_PASSWORD";

SqlPlusLaunch BuildSqlPlusLaunch(const wxString& terminal, const wxString& launcherPreference,
                                 const wxString& binPath, const wxString& user, const wxString& password,
                                 const wxString& connectId)
{
    SqlPlusLaunch launch;
    const bool own = launcherPreference.empty();
    const wxString launcher = own ? binPath + "/launchsqlplus.sh" : launcherPreference;
    launch.argv = {terminal, "-e", launcher, user, connectId};
    // With "/opt/app/bin" as binPath the list ends in "/opt/app/Libraries"; after a trailing slash
    // BeforeLast would keep "bin" in the path.
    if (own)
        launch.argv.push_back(binPath.BeforeLast('/') + "/Libraries");
    launch.extraEnv[kSqlPlusPasswordVariable] = password;
    return launch;
}

wxString TerminalProgram()
{
    wxString path;
    wxPathList dirs;
    dirs.AddEnvList("PATH");
    path = dirs.FindAbsoluteValidPath("x-terminal-emulator");
    return path.empty() ? wxString("xterm") : path;
}

wxString CommandLineText(const std::vector<wxString>& argv)
{
    wxString line;
    for (const wxString& arg : argv) {
        wxString shown = arg;
        // Inner quotes are replaced before the outer ones are added, or those would be escaped
        // too: it's becomes 'it'\''s', and an empty argument becomes '' instead of vanishing.
        if (arg.empty() || arg.find_first_of(" \t'\"\\$`;&|<>*?()!#~") != wxString::npos) {
            shown.Replace("'", "'\\''");
            shown = "'" + shown + "'";
        }
        line += (line.empty() ? "" : " ") + shown;
    }
    return line;
}

wxString WebPageAddress(int commandId, const wxString& base)
{
    wxString root = base;
    while (root.EndsWith("/"))
        root.RemoveLast();
    switch (commandId) {
    case 6102:
        return root + "/oracledoc.htm";
    case 6103:
        return root;
    case 6104:
        return root + "/support.htm";
    default:
        return wxString();
    }
}

bool IsWebAddress(const wxString& address)
{
    const wxString lower = address.Lower();
    // Something must follow the scheme, and a blank or line break anywhere refuses the address.
    for (const char* scheme : {"http://", "https://"})
        if (lower.StartsWith(scheme) && lower.length() > strlen(scheme))
            return address.find_first_of(" \t\r\n") == wxString::npos;
    return false;
}

bool StartProgram(const std::vector<wxString>& argv, const std::map<wxString, wxString>& extraEnv)
{
    if (argv.empty() || !CanRunProgram(argv[0]))
        return false;
    // A given environment replaces the child's whole environment, so the current one is copied
    // first and the extras override equal names.
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    for (const auto& [name, value] : extraEnv)
        env.env[name] = value;
    std::vector<const wchar_t*> args;
    for (const wxString& a : argv)
        args.push_back(a.wc_str());
    // wxExecute finds the end of the list by this null pointer.
    args.push_back(nullptr);
    return wxExecute(args.data(), wxEXEC_ASYNC, nullptr, &env) != 0;
}

namespace {

ProgramStarter& Starter()
{
    static ProgramStarter starter;
    return starter;
}

}  // namespace

void SetProgramStarter(ProgramStarter starter)
{
    Starter() = std::move(starter);
}

bool StartOutsideProgram(const std::vector<wxString>& argv, const std::map<wxString, wxString>& extraEnv)
{
    return Starter() ? Starter()(argv, extraEnv) : StartProgram(argv, extraEnv);
}
