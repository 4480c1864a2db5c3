#pragma once
// What the DBA and tuning tools need of the program around them: the main
// window as the parent of their dialogs, the current session's notebook and
// its selected page, a few settings and the outside programs the user chose.
// The application installs its host; without one the defaults below apply
// (no window, no notebook, so nothing opens; empty settings).
#include <wx/string.h>

#include "core/object_info.h"

class TextCtrl;
class wxWindow;

// The outside programs the preferences name.
enum class kxDbaProgram { SqlPlus, Tkprof, FtpClient, TextEditor };

class kxDbaHost {
public:
    virtual ~kxDbaHost() = default;

    // The program's main window, the parent of dialogs; null without one.
    virtual wxWindow* MainWindow() { return nullptr; }
    // The current session's notebook, the parent of a new tab; null while
    // no session is open.
    virtual wxWindow* SessionNotebook() { return nullptr; }
    // Adds a tab that shows an object-like page to that notebook and
    // selects it.
    virtual void AddSessionPage(wxWindow* page, const COMMOM::kxObjectInfo& info);
    // The page selected in that notebook and the editor it works in; null
    // when there is none.
    virtual wxWindow* SelectedPage() { return nullptr; }
    virtual TextCtrl* SelectedEditor() { return nullptr; }
    // A setting of the option store ("BinPath", "ConfigPath", ...); empty
    // when it is not set.
    virtual wxString Option(const wxString& key);
    // Changes a setting and keeps it for the next start.
    virtual void SaveOption(const wxString& key, const wxString& value);
    // The program chosen in the preferences; empty when none is.
    virtual wxString Program(kxDbaProgram) { return wxString(); }
};

// The installed host, or the defaults.
kxDbaHost& DbaHost();
// Installs a host (not owned); null restores the defaults.
void SetDbaHost(kxDbaHost* host);
