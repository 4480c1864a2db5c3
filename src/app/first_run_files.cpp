/*
 * Fills a configuration folder with the built-in texts, taking Global.cfg as the sign that the
 * whole set was written. The Java template is tested on its own, so a folder that already has
 * Global.cfg still gets it.
 */
#include "app/first_run_files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "app/default_texts.h"
#include "core/options.h"

namespace {

void MakeFolder(const wxString& folder)
{
    // Mkdir makes only the last level here, so the parent folder must exist. After a failure the
    // error is logged and the caller goes on.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777))
        wxLogError(_("Cannot create the folder \"%s\"."), folder);
}

void WriteDefault(const wxString& path, const char* text)
{
    // The text must be valid UTF-8, because FromUTF8 gives an empty string for anything else.
    options_io::WriteTextFileAtomically(path, wxString::FromUTF8(text));
}

// Creates an empty file when none exists; an existing one is left alone.
void TouchIfMissing(const wxString& path)
{
    // O_EXCL makes the test and the creation one step, so a file that appears in between is not
    // touched. EEXIST is therefore a normal outcome and is not logged.
    int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        close(fd);
    else if (errno != EEXIST)
        wxLogSysError(_("Cannot create \"%s\""), path);
}

}  // namespace

void CreateFirstTimeConfigFiles(const wxString& configPath)
{
    const wxString config = configPath + "/Config";
    const wxString templates = configPath + "/template";
    if (!wxFileName::FileExists(config + "/Global.cfg")) {
        MakeFolder(config);
        WriteDefault(config + "/Global.cfg", default_texts::kGlobalCfg);
        WriteDefault(config + "/Prefs.cfg", default_texts::kPrefsCfg);
        WriteDefault(config + "/Style.cfg", default_texts::kStyleCfg);
        WriteDefault(config + "/RecentFiles.cfg", default_texts::kRecentFilesCfg);
        // This file holds the saved logins, so it must not go through WriteDefault, which replaces
        // what is there.
        TouchIfMissing(config + "/login.xml");

        MakeFolder(configPath + "/Highlighters");
        WriteDefault(configPath + "/Highlighters/SQL.cfg", default_texts::kSqlHighlighterCfg);

        MakeFolder(templates);
        WriteDefault(templates + "/Func.txt", default_texts::kFuncTxt);
        WriteDefault(templates + "/Pkgbody.txt", default_texts::kPkgbodyTxt);
        WriteDefault(templates + "/Pkgspec.txt", default_texts::kPkgspecTxt);
        WriteDefault(templates + "/Proc.txt", default_texts::kProcTxt);
        WriteDefault(templates + "/Typbody.txt", default_texts::kTypbodyTxt);
        WriteDefault(templates + "/Typspec.txt", default_texts::kTypspecTxt);
    }
    if (!wxFileName::FileExists(templates + "/javas.txt"))
        WriteDefault(templates + "/javas.txt", default_texts::kJavasTxt);
}
