#pragma once
// The SQL worksheet: a tab of a session's notebook with an editor over a
// message pane, a notebook of result tabs below, a tool bar and a status bar.
// Its text runs on a worker thread (kxThread), statement by statement.
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "core/panel_base.h"
#include "core/sql_sheet.h"
#include "widgets/deferred_call.h"
#include "worksheet/bind_scanner.h"
#include "worksheet/run_thread.h"

class TextCtrl;
class kxConnection;
class kxQuery;
class kxStatementEvent;
class kxThread;
class wxMenuToolBar;

class kxSqlWindow : public kxPanelBase, public SqlSheet {
public:
    enum {
        ID_NEW_FILE = 6000,
        ID_OPEN = 6001,
        ID_OPEN_PULLDOWN = 6002,
        ID_SAVE = 6003,
        ID_PRINT = 6004,
        ID_RUN = 6005,
        ID_EDITABLE = 6006,
        ID_STOP_ON_ERROR = 6007,
        ID_STOP = 6008,
        ID_SCAN_DEFINES = 6009,
        ID_EXPAND = 6010,
        ID_INNER_SPLITTER = 6012,
        ID_OUTER_SPLITTER = 6013,
    };

    kxSqlWindow() = default;
    kxSqlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~kxSqlWindow() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);

    TextCtrl* GetEditor() override { return m_editor; }
    void init() override;
    virtual void OnMessageDoubleClick(wxMouseEvent& event);

    kxConnection* GetConnection() const { return m_connection; }
    void SetConnection(kxConnection* connection) { m_connection = connection; }
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) override;
    bool IsRunning() const { return m_worker != nullptr; }

    // SqlSheet
    bool AskSave() override;
    bool SaveClose() override;
    void SaveRecover() override;
    bool Exists() override;
    bool Save() override;
    wxString GetFileName() const override { return m_fileName; }
    void SetSavedFile(const wxString& path) override;
    TextCtrl* GetSheetEditor() override { return m_editor; }
    void Print(bool preview) override;
    void Executing() override;
    void StopRun() override;
    void UpdatePos() override;

    bool LoadFile(const wxString& path, bool keepState);
    void ResetState();
    bool IsUntitled() const { return m_untitled; }

    wxMenuToolBar* GetToolBar() const { return m_toolBar; }
    wxStatusBar* GetStatusBar() const { return m_statusBar; }
    wxTextCtrl* GetMessagePane() const { return m_messages; }
    wxNotebook* GetResultNotebook() const { return m_results; }
    wxSplitterWindow* GetInnerSplitter() const { return m_innerSplitter; }
    wxSplitterWindow* GetOuterSplitter() const { return m_outerSplitter; }
    int GetFetchSize() const { return m_fetchSize; }
    // Where the time of the last finished run went.
    const RunTimings& GetLastRunTimings() const { return m_lastTimings; }
    // Stops a run in progress and waits for its worker to end.
    void StopAndWait();

    // The worker's statement events wait in an inbox of their own, which the
    // window works off at idle time in short slices: a fast script must not
    // keep the window from repainting. Other events pass as usual.
    void QueueEvent(wxEvent* event) override;

    // Tool handlers.
    void NewFile(wxCommandEvent& event);
    void OnToolOpenClick(wxCommandEvent& event);
    void FillOpenPulldown(wxCommandEvent& event);
    void OnOpenRecentFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void Printed(wxCommandEvent& event);
    void Execute(wxCommandEvent& event);
    void StopExecute(wxCommandEvent& event);
    void OnToolEditableClick(wxCommandEvent& event);
    void StopOnError(wxCommandEvent& event);
    void ScanDefine(wxCommandEvent& event);
    void OnEditorExpand(wxCommandEvent& event);
    // From the result tabs: their status text and editable state, and
    // their request to enlarge or restore the result area.
    void GridRowSelectChanged(wxCommandEvent& event);
    void OnDataExpand(wxCommandEvent& event);
    void OnStatementEvent(kxStatementEvent& event);
    void OnToolButtonUpdateUI(wxUpdateUIEvent& event);

private:
    void BuildToolBar();
    void OnKeyDown(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void SetRunTools(bool running);
    // Writes the edited rows of the results a new run replaces; false (said
    // in the message pane, the row shown) when the database refused one.
    bool WriteResultEdits();
    void ToggleHelp(int id, const wxString& text);
    // The lines a run executes: the selected ones, or all.
    RunScript ScriptToRun() const;
    void FinishRun();
    // Handles waiting statement events for about `ms` milliseconds; true when
    // some are left.
    bool DrainStatements(long ms);
    void FlushMessages();
    void ShowMessagePane();
    void ShowResults();
    void OfferReconnect();
    // The caption of this worksheet's page, or empty.
    wxString PageCaption() const;
    void SetPageCaption(const wxString& caption);
    // The page caption reduced to a file name without extension.
    wxString DefaultSaveName() const;
    // Saves through the frame (its file, or Save As), or asks here.
    bool SaveFromTool();
    bool WriteTo(const wxString& path);
    bool FillRecoverDocument(struct RecoverDocument& document) const;
    void SetRecoverFilter(std::function<wxString(const wxString&)> filter) override
    {
        m_recoverFilter = std::move(filter);
    }

    TextCtrl* m_editor = nullptr;
    std::function<wxString(const wxString&)> m_recoverFilter;
    wxTextCtrl* m_messages = nullptr;
    wxNotebook* m_results = nullptr;
    wxSplitterWindow* m_innerSplitter = nullptr;
    wxSplitterWindow* m_outerSplitter = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    // The editor asks for the position fields while it paints.
    DeferredCall m_posRefresh{*this, [this] { UpdatePos(); }};
    // What the position fields show of the editor.
    struct EditorStatus {
        int pos = -1;
        int lines = 0;
        int top = 0;
        bool modified = false;
        bool overtype = false;
        bool operator==(const EditorStatus& other) const
        {
            return pos == other.pos && lines == other.lines && top == other.top &&
                   modified == other.modified && overtype == other.overtype;
        }
    };
    EditorStatus CurrentEditorStatus() const;
    // The editor as it was when a result tab last wrote the fields: the
    // editor reports a change only when it next paints, which may come after
    // the result tab has spoken, and the fields keep the tab's words until
    // the editor changes again.
    std::optional<EditorStatus> m_statusAtResult;

    kxConnection* m_connection = nullptr;
    std::unique_ptr<kxThread> m_worker;
    // The SELECT results of the last run, until their tabs take them.
    std::list<kxQuery*> m_resultList;

    bool m_editable = false;
    bool m_untitled = true;
    wxString m_fileName;
    int m_sashPosition = 0;
    int m_fetchSize = 40;
    // Message lines waiting for the next idle time: appending each line on
    // its own would keep a long script's window from repainting.
    wxString m_pendingMessages;
    int m_recoverSource = 0;
    bool m_reconnectWanted = false;
    std::mutex m_inboxLock;
    std::deque<std::unique_ptr<kxStatementEvent>> m_inbox;
    RunTimings m_lastTimings;

    wxDECLARE_DYNAMIC_CLASS(kxSqlWindow);
    wxDECLARE_EVENT_TABLE();
};
