#pragma once
// What the schema tree needs of the program around it: the Output pane,
// the current session, and the panels and dialogs other parts of the
// program own. The application installs its host at start; without one the
// tree logs to the toolkit's log and offers none of the panels.
#include <wx/string.h>

#include "core/object_info.h"

class kxConnection;
class wxMenu;
class wxWindow;

class kxTreeHost {
public:
    virtual ~kxTreeHost() = default;

    // kind: 0 error, 1 information. Appends one line to the named log tab.
    virtual void AppendMsg(int kind, const wxString& text, const wxString& logName) = 0;
    // The current session, or null.
    virtual kxConnection* CurrentSession() = 0;
    virtual void SwitchConnection(const wxString& displayName) = 0;
    // A new copy of the menu the frame shows under "Object", for the
    // tree's pop-up (the caller owns it); null when there is none.
    virtual wxMenu* ObjectMenu() = 0;
    // The parent of the dialogs the tree opens.
    virtual wxWindow* DialogParent() = 0;

    // Panels and dialogs of other parts of the program.
    virtual void OpenObject(const COMMOM::kxObjectInfo& info) = 0;
    virtual void CreateObject(const COMMOM::kxObjectInfo& info) = 0;
    virtual void NewItems() = 0;
    virtual void Describe(const COMMOM::kxObjectInfo& info) = 0;
    virtual void ExtractDdl(const COMMOM::kxObjectInfo& info) = 0;
    virtual void RunProgram(const COMMOM::kxObjectInfo& info) = 0;
    virtual void Analyze(const COMMOM::kxObjectInfo& info) = 0;
    // True when the dialog ran its statements and closed with OK.
    virtual bool Grant(const COMMOM::kxObjectInfo& info, bool grant) = 0;
    // A new worksheet on the current session holding `sql`, run at once.
    virtual void BrowseData(const wxString& sql, bool editable) = 0;
    // The directory dialog for a directory whose path is `path`; true, with
    // `path` the new one, when the user changed it.
    virtual bool OpenDirectory(const COMMOM::kxObjectInfo& info, wxString& path)
    {
        OpenObject(info);
        (void)path;
        return false;
    }
};

// The installed host; never null (a fallback stands in until one is set).
kxTreeHost& TreeHost();
// Installs `host` (not owned); null restores the fallback.
void SetTreeHost(kxTreeHost* host);
