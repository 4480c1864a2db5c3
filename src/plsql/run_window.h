#pragma once
// The run window: a tool tab that runs one entry point of a stored
// procedure, function or package with the values typed into its parameter
// grid, shows OUT values and function results (a returned cursor opens in
// the cursor viewer), prints them through DBMS_OUTPUT instead when asked,
// hands the block to the debugger or to a new worksheet, and keeps the
// values of each entry in a parameter set file.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/panel_base.h"
#include "plsql/run_block.h"

class wxMenuToolBar;
class kxConnection;
class kxQuery;
namespace vzgrid {
class EzGrid;
}

// What the debugger does with a debug run: switch debugging on and open
// the Debug Manager with the block. Until the debugger installs it, a debug
// run is logged as not available.
using DebugRunStarter = std::function<void(const wxString& block)>;
void SetDebugRunStarter(DebugRunStarter starter);
// Whether a debugger runs now: while it does, OUT values go to DBMS_OUTPUT.
// Until the debugger installs it, none runs.
void SetDebuggerActiveQuery(std::function<bool()> query);

// What the profiler offers a profiled run: the set-up check of its tables
// (false: do not run) and opening its browser on a run number.
struct RunProfilerHooks {
    std::function<bool()> checkSetup;
    std::function<void(int runId)> openRun;
};
void SetRunProfilerHooks(RunProfilerHooks hooks);

// Asks, when the unit has no debug information, whether to compile it with
// debug information, and does so on Yes. wxID_YES when no question was
// needed; otherwise the answer (wxID_YES, wxID_NO or wxID_CANCEL).
int AskCompile(COMMOM::kxObjectInfo& object);

class kxPLSQLrun : public kxPanelBase {
public:
    enum {
        ID_OPENDB = 6000,
        ID_OPEN,
        ID_SAVE,
        ID_RESET,
        ID_SQL,
        ID_RUN,
        ID_RUNDEBUG,
        ID_ENTRY,
        ID_NOTEBOOK,
        ID_RESULTS,
        ID_OUTPUT,
        ID_PARAMS,
        ID_PROFILE,
    };
    // The frame's Run command arrives with this id.
    static const int ID_FRAME_RUN = 6046;

    kxPLSQLrun() = default;
    kxPLSQLrun(wxWindow* parent, int id, COMMOM::kxObjectInfo object);
    ~kxPLSQLrun() override;

    TextCtrl* GetEditor() override;
    void init() override;

    void RunNormal();
    void RunDebug();
    void SendSQL();

    // An empty path means the entry's default parameter file. Saving
    // reports a failure in the session's log and answers false.
    bool SaveParameters(const wxString& path);
    void ReadParameters(const wxString& path);
    void ResetParameters();

    // Rebuilds the grid, the block's pieces and the binds for an entry, then
    // offers the values saved for it.
    void EntrySelected(int entry);
    // The block: DBMS mode (0) or bind mode (1), values as literals.
    wxString BuildPLSQLstring(int sqlType);
    // The default parameter file of the selected entry.
    wxString DefaultParameterPath() const;

    // For tests and the frame.
    vzgrid::EzGrid* GetParameterGrid() const { return m_paramGrid; }
    wxComboBox* GetEntryCombo() const { return m_entryCombo; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxCheckBox* GetOutputCheck() const { return m_outputCheck; }
    wxComboBox* GetCommitChoice() const { return m_commitChoice; }
    wxCheckBox* GetProfileCheck() const { return m_profileCheck; }
    wxTextCtrl* GetCommentText() const { return m_commentText; }
    wxPropertyGrid* GetResultGrid() const { return m_resultGrid; }
    wxMenuToolBar* GetToolBar() const { return m_toolBar; }
    // The value text of a result property, or empty.
    wxString ResultValue(const wxString& name) const;
    // Opens the cursor returned under that name in the viewer (as the
    // property's button does).
    void ShowCursor(const wxString& name);
    // Sets a Value cell by the row's Name.
    bool SetParameterValue(const wxString& name, const wxString& value);
    wxString GetParameterValue(const wxString& name) const;

private:
    void OnTool(wxCommandEvent& event);
    void OnEntrySelected(wxCommandEvent& event);
    void OnTabChanged(wxBookCtrlEvent& event);
    void OnOutputUpdateUI(wxUpdateUIEvent& event);
    void OnProfile(wxCommandEvent& event);
    void OnPropertyGridButtonClick(wxCommandEvent& event);
    void Open();
    void Save();

    wxWindow* CreateParameterPanel();
    wxWindow* CreateProfilingPanel();
    wxWindow* CreateCodePreviewPanel();
    void CreateResultPanel();
    void InitToolBar();
    void InitValue();
    void InitComboEntrys();

    RunTarget Target() const;
    RunBlockOptions BlockOptions() const;
    // The grid's rows as the builder sees them, with their current values.
    std::vector<RunParameter> GridParameters() const;
    void EndCellEdit();
    void Log(int kind, const wxString& text) const;
    bool HasEntries() const { return !m_entries.empty(); }

    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_entrySizer = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    wxComboBox* m_entryCombo = nullptr;
    wxNotebook* m_notebook = nullptr;
    vzgrid::EzGrid* m_paramGrid = nullptr;
    wxCheckBox* m_outputCheck = nullptr;
    wxComboBox* m_commitChoice = nullptr;
    wxCheckBox* m_profileCheck = nullptr;
    wxStaticText* m_commentLabel = nullptr;
    wxTextCtrl* m_commentText = nullptr;
    TextCtrl* m_previewEditor = nullptr;
    wxPanel* m_resultPanel = nullptr;
    wxPropertyGrid* m_resultGrid = nullptr;
    long long m_objectId = -1;
    wxString m_callText;
    wxString m_dbmsOutput;
    wxString m_bindOutput;
    std::vector<RunEntry> m_entries;
    std::vector<RunArgument> m_arguments;
    std::vector<t_ListOut> m_binds;
    // The selected entry's pieces.
    RunEntryCode m_code;

    wxDECLARE_DYNAMIC_CLASS(kxPLSQLrun);
    wxDECLARE_EVENT_TABLE();
};

// Opens a run window for the object in the current session's notebook, or
// selects the one already open for it.
void OpenRunWindow(const COMMOM::kxObjectInfo& object);

// Lets the frame and the schema tree open run windows, and the frame's
// Code Snippet command show the snippet pane.
void RegisterRunWindow();
