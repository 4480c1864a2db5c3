#pragma once
// What the frame commands of the DBA tools need of the program around them:
// the current session's notebook for their tabs and a few settings. The
// application installs its host; without one the defaults below apply (no
// notebook, so nothing opens; empty settings).
#include <wx/string.h>

#include "browser/object_info.h"

class wxWindow;

class kxDbaHost {
public:
    virtual ~kxDbaHost() = default;

    // The current session's notebook, the parent of a new tab; null while
    // no session is open.
    virtual wxWindow* SessionNotebook() { return nullptr; }
    // Adds a tab that shows an object-like page to that notebook and
    // selects it.
    virtual void AddSessionPage(wxWindow* page, const COMMOM::kxObjectInfo& info);
    // A setting of the option store ("BinPath", "ConfigPath", ...); empty
    // when it is not set.
    virtual wxString Option(const wxString& key);
    // The SQL*Plus launcher chosen in the preferences; empty for the
    // installation's own.
    virtual wxString SqlPlusLauncher() { return wxString(); }
};

// The installed host, or the defaults.
kxDbaHost& DbaHost();
// Installs a host (not owned); null restores the defaults.
void SetDbaHost(kxDbaHost* host);
