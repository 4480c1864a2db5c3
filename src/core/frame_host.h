#pragma once
// What the subsystems need of the main frame: the current session and its
// notebook, the selected page and editor, the dockable panes, the menus and
// a few session settings. The frame implements it and installs itself once
// it stands; without one, FrameHost() is null and the callers do without.
#include <wx/string.h>

#include <vector>

#include "core/object_info.h"

class FileHistory;
class TextCtrl;
class kxConnection;
class kxPanelBase;
class kxSessionNotebook;
class wxAuiManager;
class wxComboBox;
class wxConfigBase;
class wxFrame;
class wxHtmlHelpController;
class wxMenu;
class wxToolBar;
class wxWindow;

class kxFrameHost {
public:
    // The frame's own window: the parent of dialogs, the owner of the menus.
    virtual wxFrame* FrameWindow() = 0;

    // The session selected in the connection combo box, or null.
    virtual kxConnection* CurrentConnection() const = 0;
    // The current session's notebook, or null.
    virtual kxSessionNotebook* currentTab() const = 0;
    // The notebooks of all sessions, in main-notebook order.
    virtual std::vector<kxSessionNotebook*> SessionNotebookList() const = 0;
    // The selected page of the current session's notebook, or null.
    virtual wxWindow* Panel() const = 0;
    // The editor of the current session's selected page, or null.
    virtual TextCtrl* currentEditor() const = 0;

    virtual void AddNewEditor(kxPanelBase* panel) = 0;
    virtual void AddObjectPage(wxWindow* panel, const COMMOM::kxObjectInfo& info) = 0;
    virtual void SetTabModified() = 0;
    // Asks the selected page to show its caret position in the status bar.
    virtual void UpdatePos() = 0;
    // Applies pane changes (shown, docked, added) to the frame's layout.
    virtual void DoUpdate() = 0;
    virtual void ShowOutputWindow(bool show) = 0;
    virtual wxMenu* CreateObjectMenu(bool popup) = 0;
    // Saves the current worksheet; false when nothing was saved.
    virtual bool Save() = 0;

    virtual wxAuiManager& GetAuiManager() = 0;
    virtual FileHistory* GetFileHistory() const = 0;
    // The frame's own settings (vantreldev.ini), or null.
    virtual wxConfigBase* GetAppSettings() const = 0;
    virtual wxToolBar* GetToolbar(const wxString& paneName) const = 0;
    virtual wxHtmlHelpController* GetHelp() const = 0;

    // Sessions.
    virtual bool DoLogin() = 0;
    virtual void SwitchConnection(const wxString& name) = 0;
    // Fills another combo box with the open sessions' names.
    virtual void MirrorAllConnection(wxComboBox* other) = 0;
    virtual void DoEnableServerOutput(bool on) = 0;
    virtual void EnableAllDbaViews(bool on) = 0;
    virtual void ChangeSessionFetchSize(int rows) = 0;
    virtual void ChangeSesssionDateformat() = 0;

protected:
    ~kxFrameHost() = default;
};

// The installed frame, or null.
kxFrameHost* FrameHost();
// Installs the frame (not owned); null removes it.
void SetFrameHost(kxFrameHost* host);
// The installed frame's window, or null: the parent of dialogs that belong
// to no other window.
wxWindow* HostWindow();
// The frame that holds a window, or null.
kxFrameHost* FrameHostOf(wxWindow* window);
// The session selected in the installed frame, or null.
kxConnection* Connection();
