#pragma once
#include <wx/aui/aui.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/tab_ctrl.h"
#include "core/enable_rules.h"
#include "core/frame_host.h"
#include "core/object_info.h"
#include "widgets/deferred_call.h"

class DialogPlacement;
class FileHistory;
class TextCtrl;
class kxConnection;
class kxDbTree;
class kxKeyProfileArray;
class kxPanelBase;
class kxStatementEvent;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxComboBox;
class wxConfigBase;
class wxHtmlHelpController;
class wxTextEntryBase;
class wxToolBar;

// The main window: menus, six toolbars, dockable panes, one notebook page per
// database session and the Output pane. Its pane layout is kept in group
// "/General" of vantreldev.ini.
class mainFrame : public wxFrame, public kxFrameHost {
public:
    mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
    ~mainFrame() override;
    // Hidden at once: shown, the toolkit would lay its windows out again
    // while they are deleted one by one.
    bool Destroy() override;

    // The session selected in the connection combo box, or null.
    kxConnection* CurrentConnection() const override;
    // The current session's notebook, or null.
    TabCtrl* currentTab() const override;
    // The selected page of the current session's notebook, or null.
    wxWindow* Panel() const override;
    // The editor of the current session's selected page, or null.
    TextCtrl* currentEditor() const override;
    // From the focused window up: the first panel the command rules know, or a
    // top-level window; null when no window has the focus.
    wxWindow* GetActiveCustomPanel() const;

    void AddNewEditor(kxPanelBase* panel) override;
    // Adds an object editor page to the current session's notebook.
    void AddObjectPage(wxWindow* panel, const COMMOM::kxObjectInfo& info) override;
    // An editor's text changed: the tabs' marks follow what is unsaved.
    void SetTabModified() override;
    // Gives each session page a trailing "*" exactly when the unsaved-work
    // checks would list it.
    void ShowUnsavedMarks();
    void UpdatePos() override;
    void DoUpdate() override;
    void ShowOutputWindow(bool show) override;

    wxMenu* CreateEditMenu();
    wxMenu* CreateObjectMenu(bool popup) override;

    // What the command rules read, taken from the frame's windows.
    FrameState CurrentState() const;
    // Applies one rule result to the menu item and the tool of the identifier.
    void ApplyCommandState(int id, const CommandState& state, wxUpdateUIEvent* event);

    // Writes the recent-files list and the pane layout; the close handler
    // calls it once the close goes ahead.
    void SaveSettings();

    wxAuiManager& GetAuiManager() override { return m_mgr; }
    wxComboBox* GetConnectionCombo() const { return m_combo; }
    wxAuiNotebook* GetMainNotebook() const { return m_notebook; }
    FileHistory* GetFileHistory() const override { return m_fileHistory.get(); }
    wxConfigBase* GetAppSettings() const override { return m_config.get(); }
    wxToolBar* GetToolbar(const wxString& paneName) const override;
    wxHtmlHelpController* GetHelp() const override { return m_help.get(); }
    long GetSessionNotebookStyle() const { return m_notebookStyle; }

    // Command handlers.
    void ShowOutput(wxCommandEvent& event);
    void OnToolbarMenu(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void ShowOptions(wxCommandEvent& event);
    void ShowAbout(wxCommandEvent& event);
    void HelpTopic(wxCommandEvent& event);
    void Exit(wxCommandEvent& event);
    void FormatCode(wxCommandEvent& event);
    void FormatCodeOpts(wxCommandEvent& event);
    void OnWindowClose(wxCloseEvent& event);
    // A page of a session notebook is about to close: asks about its
    // unsaved text and vetoes when the user cancels.
    void OnNotebookPageClose(wxAuiNotebookEvent& event);

    // The notebooks of all sessions, in main-notebook order.
    std::vector<TabCtrl*> SessionNotebooks() const;
    std::vector<kxSessionNotebook*> SessionNotebookList() const override;
    wxFrame* FrameWindow() override { return this; }
    // Lists the unsaved pages of the sessions in one confirmation dialog and
    // saves the checked ones. False when the user cancels or a save fails
    // (that page is then selected): the close must not go on.
    bool SaveUnsavedPages(const std::vector<TabCtrl*>& sessions);
    // Before the session closes: when its transaction holds written work,
    // or a grid an edit not yet written, asks whether to commit it, roll it
    // back or keep the session. False when the session must stay (Cancel,
    // or a write, commit or rollback the server refused, which is shown).
    bool SettleTransaction(kxConnection* session);
    // Writes the edits waiting in the session's grids before its commit;
    // false, with the refusal shown, when the database refused one.
    bool WritePendingEdits(kxConnection& session);
    // Stops the worksheet runs on these notebooks and waits until they
    // have let go of their sessions: a close asks only about the work that
    // is left, and never meets a session still busy.
    void StopRuns(const std::vector<TabCtrl*>& sessions);
    // Every modified worksheet adds its recovery entry.
    void RecoverSave();
    // After a login: offers the documents a crash left behind.
    void RecoverAuto();
    // Ends the current session after its unsaved pages are saved or let go
    // and its written work is committed or rolled back.
    void DisConnect(wxCommandEvent& event);
    // Errors that worker threads post to the frame go to their session's log.
    void OnStatementEvent(kxStatementEvent& event);

    // Sessions (main_frame_sessions.cpp).
    void OnNewSessionClick(wxCommandEvent& event);
    // Shows the login dialog and adds the session it opens; false when the
    // dialog was cancelled.
    bool DoLogin() override;
    // Adds an open session (the frame owns it from now on) and makes it the
    // current one: combo entry, notebook page with a worksheet, settings.
    void AddSession(kxConnection* session);
    void OnDbComboBox(wxCommandEvent& event);
    void OnDbChanged(wxAuiNotebookEvent& event);
    void SwitchConnection(const wxString& name) override;
    void MirrorAllConnection(wxComboBox* other) override;
    void OnHome(wxCommandEvent& event);
    void ReConnect(wxCommandEvent& event);
    void AskReconnect();
    void OnSessionCommitClick(wxCommandEvent& event);
    void OnSessionRollbackClick(wxCommandEvent& event);
    // Commits (or rolls back) the session's transaction as the user asked
    // from the frame (Session > Commit or Rollback, the closing question):
    // the call waits as every call does, with Cancel. Its error is thrown;
    // a commit that ended in a rollback says so.
    void EndTransaction(kxConnection& session, bool commit);
    void ChangePassword(wxCommandEvent& event);
    void EnableServerOutput(wxCommandEvent& event);
    void DoEnableServerOutput(bool on) override;
    void OnSessionRunSave(wxCommandEvent& event);
    void ChangeSessionFetchSize(int rows) override;
    void EnableAllDbaViews(bool on) override;
    void DoEnableDbaViews(kxConnection& session);
    void ChangeSesssionDateformat() override;
    // Logs "<time> <message>" as an error of the current session.
    void LogSessionError(const wxString& message);
    // Runs a database action; its error becomes such a line. True when it
    // ran without one.
    bool RunLogged(const std::function<void()>& action);
    // The schema tree of a session (its pane carries the session's display
    // name), made once per login; null when there is none.
    kxDbTree* CreateTreeCtrl(kxConnection* session);
    kxDbTree* TreeOf(const wxString& displayName);
    // Object menu commands act on the selected node of the current
    // session's schema tree.
    void OnObjectCommand(wxCommandEvent& event);
    // The open sessions in combo order.
    std::vector<kxConnection*> Sessions() const;
    // Key bindings of the menu commands, kept in KeyBinder.ini.
    void InitialKeyBinder();
    void LoadKeyBinder();
    void SaveKeyBinder();
    void UpdateArr(kxKeyProfileArray& profiles);
    void OnKeybindings(wxCommandEvent& event);
    kxKeyProfileArray& GetKeyProfiles() { return *m_keyProfiles; }

    // File, Edit and Search commands on the current editor.
    void OnNewFileClick(wxCommandEvent& event);
    void Open(wxCommandEvent& event);
    void SaveMain(wxCommandEvent& event);
    void SaveAs(wxCommandEvent& event);
    // Saves the current worksheet to its file, or asks for one; without a
    // worksheet nothing happens. False when nothing was saved.
    bool Save() override;
    // Asks for a path and saves the current editor there. The page takes the
    // new name only once the file is written; a failed save is logged and the
    // document stays modified. True when the file was written.
    bool SaveAsInternal();
    void Print(wxCommandEvent& event);
    void PrintPreview(wxCommandEvent& event);
    void PrintSetup(wxCommandEvent& event);
    void Undo(wxCommandEvent& event);
    void Redo(wxCommandEvent& event);
    void Cut(wxCommandEvent& event);
    void Copy(wxCommandEvent& event);
    void Paste(wxCommandEvent& event);
    void SelectAll(wxCommandEvent& event);
    void Comment(wxCommandEvent& event);
    void UnComment(wxCommandEvent& event);
    void Upper(wxCommandEvent& event);
    void Lower(wxCommandEvent& event);
    void Find(wxCommandEvent& event);
    void Replace(wxCommandEvent& event);
    void FindAgain(wxCommandEvent& event);
    void FindPrevious(wxCommandEvent& event);
    void GoToLine(wxCommandEvent& event);
    void OnToggleBookMark(wxCommandEvent& event);
    void OnBookMarkNext(wxCommandEvent& event);
    void OnBookMarkPrevious(wxCommandEvent& event);
    void OnBookMarkClear(wxCommandEvent& event);
    void OnSearchCode(wxCommandEvent& event);
    void OnSearchObject(wxCommandEvent& event);
    void OnSearchRecycle(wxCommandEvent& event);
    void OnToolCommand(wxCommandEvent& event);
    void OpenToolTab(int commandId);
    // Events of the open find or replace dialog.
    void FindButton(wxFindDialogEvent& event);
    void FindNext(wxFindDialogEvent& event);
    void ReplaceSel(wxFindDialogEvent& event);
    void ReplaceAll(wxFindDialogEvent& event);
    void FindClose(wxFindDialogEvent& event);
    // The text entry with the keyboard focus when it is not the current
    // editor; the clipboard and undo commands act on it then.
    wxTextEntryBase* FocusedTextEntry() const;

    // The open find or replace dialog, or null.
    wxFindReplaceDialog* GetFindDialog() const { return m_findDialog.get(); }
    wxFindReplaceData& GetFindData() { return *m_findData; }
    wxFindReplaceData& GetReplaceData() { return *m_replaceData; }

    // Enable rules.
    void OnFileMenuUpdateUI(wxUpdateUIEvent& event);
    void OnEditMenuUpdateUI(wxUpdateUIEvent& event);
    void OnSearchMenuUpdateUI(wxUpdateUIEvent& event);
    void OnSessionMenuUpdateUI(wxUpdateUIEvent& event);
    void OnObjectMenuUpdateUI(wxUpdateUIEvent& event);
    void OnDebugMenuUpdateUI(wxUpdateUIEvent& event);
    void OnDbaMenuUpdateUI(wxUpdateUIEvent& event);
    void OnToolMenuUpdateUI(wxUpdateUIEvent& event);

protected:
    // The help of the tool under the pointer shows here; the bar paints it
    // with the frame rather than at once (see LazyStatusBar).
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

private:
    void InitMenu();
    void InitToolBar();
    void CreateNotebook();
    void ApplyRule(wxUpdateUIEvent& event);
    void SetOutputChecks(bool show);
    void LoadPane(const wxString& key, wxAuiPaneInfo& pane);
    void BindEditorCommands();
    void OpenFindDialog(wxFindReplaceData& data, bool replace);
    // Stores the folder of a chosen file as the file dialogs' start folder.
    void RememberWorkingDirectory(const wxString& path);
    // Sets the Server Output tool from the current session's flag.
    void SyncServerOutputTool();
    // The selected page refreshes its caret fields (UpdatePos runs it once
    // the editor's paint is over).
    void RefreshPagePosition();

    wxAuiManager m_mgr;
    std::unique_ptr<wxHtmlHelpController> m_help;
    long m_notebookStyle = 2865;
    wxAuiNotebook* m_notebook = nullptr;
    std::unique_ptr<FileHistory> m_fileHistory;
    wxComboBox* m_combo = nullptr;
    std::map<wxString, wxMenu*> m_menus;
    std::map<wxString, wxToolBar*> m_toolbars;
    std::unique_ptr<wxFindReplaceData> m_findData;
    std::unique_ptr<wxFindReplaceData> m_replaceData;
    std::unique_ptr<wxConfigBase> m_config;
    wxWeakRef<wxFindReplaceDialog> m_findDialog;
    std::unique_ptr<kxKeyProfileArray> m_keyProfiles;
    DeferredCall m_posRefresh{*this, [this] { RefreshPagePosition(); }};
    bool m_startLoginPosted = false;
    std::unique_ptr<DialogPlacement> m_dialogPlacement;

    wxDECLARE_EVENT_TABLE();
};

// The main frame of the running program, or null.
mainFrame* MainFrame();
// The installed frame (the running program's, or the one a test set up) as
// the main frame it is, or null.
mainFrame* HostMainFrame();
