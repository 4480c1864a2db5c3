#pragma once
// "Tkprof Shell": picks SQL trace files, sets tkprof's options, and copies
// the command lines or runs them one after the other, opening each output
// in the text editor. Shows the trace settings of the current database and
// keeps its own in TRACE.INI.
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "tuning/tkprof_command.h"

class kxConnection;
class wxMenuToolBar;

// The session that names the server that runs the database: its background
// process is called "(SMON)" after the host or program name on every
// platform.
extern const char kServerMachineQuery[];
extern const char kTraceParameterQuery[];
// Whether the session may read the server's view V$%s (a count above 0).
extern const char kServerViewVisibleQuery[];

class kxTkprof : public wxDialog {
public:
    enum {
        ID_OPEN = 6000,
        ID_PULLDOWN = 6001,
        ID_FTP = 6002,
        ID_INSERT = 6003,
        ID_RECORD = 6004,
        ID_PRINT = 6005,
        ID_EXPLAIN = 6006,
        ID_USE_TABLE = 6007,
        ID_REMOVE = 6008,
        ID_CURRENT_USER = 6009,
        ID_COPY = 6010,
        ID_RUN = 6011,
    };

    kxTkprof() = default;
    kxTkprof(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style);

    wxString BuildOptions();
    void ReadIni();
    void WriteIni();

    // What the controls hold, as the command builder takes it.
    TkprofSettings Settings() const;
    // The argument lists for every listed file; empty (after telling the user
    // why) when nothing may run. `run` picks Run's rules over Copy's.
    std::vector<std::vector<wxString>> Commands(bool run);

    void OpenLocalFile(wxCommandEvent& event);
    void FillOpenPulldown(wxCommandEvent& event);
    void OpenFtp(wxCommandEvent& event);
    void OnCheckBoxClicked(wxCommandEvent& event);
    void OnListFilesRemoved(wxCommandEvent& event);
    void OnCurrentUser(wxCommandEvent& event);
    void OnOperation(wxCommandEvent& event);
    void OnListboxRDown(wxMouseEvent& event);

    // For tests.
    wxListBox* GetFileList() const { return m_files; }
    wxTextCtrl* GetServerField(int index) const { return m_server[index]; }
    wxTextCtrl* GetOutputExt() const { return m_outputExt; }
    wxCheckBox* GetInsertBox() const { return m_insert; }
    wxTextCtrl* GetInsertExt() const { return m_insertExt; }
    wxCheckBox* GetRecordBox() const { return m_record; }
    wxTextCtrl* GetRecordExt() const { return m_recordExt; }
    wxCheckBox* GetPrintBox() const { return m_print; }
    wxSpinCtrl* GetPrintNum() const { return m_printNum; }
    wxCheckBox* GetAggregateBox() const { return m_aggregate; }
    wxCheckBox* GetSysBox() const { return m_sys; }
    wxCheckBox* GetWaitsBox() const { return m_waits; }
    wxCheckBox* GetExplainBox() const { return m_explain; }
    wxButton* GetCurrentUserButton() const { return m_currentUser; }
    wxTextCtrl* GetUserField() const { return m_user; }
    wxTextCtrl* GetPasswordField() const { return m_password; }
    wxComboBox* GetDatabaseField() const { return m_database; }
    wxCheckBox* GetUseTableBox() const { return m_useTable; }
    wxTextCtrl* GetSchemaField() const { return m_schema; }
    wxTextCtrl* GetTableField() const { return m_table; }
    wxCheckListBox* GetSortList() const { return m_sorts; }
    wxCheckBox* GetViewOutputBox() const { return m_viewOutput; }
    // The text the last Copy offered to the clipboard.
    const wxString& GetCopiedText() const { return m_copied; }

private:
    void CreateWidget();
    wxWindow* CreateTracePanel(wxWindow* parent);
    wxWindow* CreateOptionsPanel(wxWindow* parent);
    void PopuldateServerInfo();
    static bool CanReadServerView(kxConnection& session, const wxString& name);
    void EnableExplainFields();
    wxString IniPath() const;

    wxNotebook* m_book = nullptr;
    wxTextCtrl* m_server[4] = {};
    wxMenuToolBar* m_openTools = nullptr;
    wxListBox* m_files = nullptr;
    wxTextCtrl* m_outputExt = nullptr;
    wxCheckBox* m_insert = nullptr;
    wxTextCtrl* m_insertExt = nullptr;
    wxCheckBox* m_record = nullptr;
    wxTextCtrl* m_recordExt = nullptr;
    wxCheckBox* m_print = nullptr;
    wxSpinCtrl* m_printNum = nullptr;
    wxCheckBox* m_aggregate = nullptr;
    wxCheckBox* m_sys = nullptr;
    wxCheckBox* m_waits = nullptr;
    wxCheckBox* m_explain = nullptr;
    wxButton* m_currentUser = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxComboBox* m_database = nullptr;
    wxCheckBox* m_useTable = nullptr;
    wxTextCtrl* m_schema = nullptr;
    wxTextCtrl* m_table = nullptr;
    wxCheckListBox* m_sorts = nullptr;
    wxCheckBox* m_viewOutput = nullptr;
    wxString m_copied;

    wxDECLARE_DYNAMIC_CLASS(kxTkprof);
    wxDECLARE_EVENT_TABLE();
};

// Runs one tkprof command to its end; a password goes to the program in its
// environment (TKPROF_PASSWORD), never on its command line. The exit code,
// -1 when it could not be started.
long RunTkprof(const std::vector<wxString>& argv, const wxString& password);

// Lets the main frame open the dialog for its Tkprof command.
void RegisterTkprofCommand();
