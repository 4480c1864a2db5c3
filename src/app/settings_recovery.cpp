/*
 * Prepares a place for the settings when the usual one is missing or unusable. MakeFolder builds a
 * path level by level and hands the system's reason back to the caller,
 * MakeTemporarySettingsFolder signals failure by an empty name, and SetAsideBrokenGlobalFile logs
 * its own outcome and returns true only once the old file is out of the way.
 */
#include "app/settings_recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "core/options.h"

namespace settings_recovery {

namespace {

wxString Reason(int error)
{
    return wxString::FromUTF8(std::strerror(error));
}

}  // namespace

bool MakeFolder(const wxString& folder, wxString& reason)
{
    // Each round appends "/" and a part, so "a/b" is tried as "./a", then "./a/b", and "/a/b" from
    // the root. The tokenizer drops empty parts, so doubled or trailing slashes do no harm.
    wxString path = folder.StartsWith("/") ? "" : ".";
    wxStringTokenizer parts(folder, "/", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens()) {
        path += "/" + parts.GetNextToken();
        struct stat st;
        if (stat(path.fn_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                reason = Reason(ENOTDIR);
                return false;
            }
            continue;
        }
        // EEXIST is no failure: another process may have made the folder since the stat above.
        if (mkdir(path.fn_str(), 0777) != 0 && errno != EEXIST) {
            reason = Reason(errno);
            return false;
        }
    }
    // A folder that exists but cannot be written is fine here: its settings
    // are read, and each failed write names its file when it happens.
    return true;
}

wxString MakeTemporarySettingsFolder()
{
    // mkdtemp writes the chosen name over the X's in place, so the buffer must be writable and
    // holds the real path afterwards.
    std::string pattern = (wxFileName::GetTempDir() + "/vantrel-settings-XXXXXX").ToStdString();
    if (!mkdtemp(pattern.data()))
        return wxString();
    return wxString::FromUTF8(pattern);
}

bool SetAsideBrokenGlobalFile(const wxString& path)
{
    struct stat st;
    if (stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    wxString text;
    bool readable;
    {
        wxLogNull quiet;  // the warning below says it all
        readable = options_io::ReadTextFile(path, text);
    }
    if (readable) {
        // Blanks and line breaks only count as empty too.
        if (text.find_first_not_of(" \t\r\n") != wxString::npos)
            return false;
        if (unlink(path.fn_str()) != 0) {
            wxLogError(_("The settings file \"%s\" is empty and cannot be replaced: %s."), path,
                       Reason(errno));
            return false;
        }
        wxLogWarning(_("The settings file \"%s\" was empty; the default settings were written "
                       "again."),
                     path);
        return true;
    }
    // rename replaces an earlier ".broken" file, so only the latest one is kept.
    const wxString kept = path + ".broken";
    if (rename(path.fn_str(), kept.fn_str()) != 0) {
        wxLogError(_("The settings file \"%s\" cannot be read and cannot be replaced: %s."), path,
                   Reason(errno));
        return false;
    }
    wxLogWarning(_("The settings file \"%s\" could not be read; it was kept as \"%s\" and the "
                   "default settings were written again."),
                 path, kept);
    return true;
}

}  // namespace settings_recovery
