#pragma once
// The base of every schema object editor tab: the object it is about, the
// common tool bar (new, open, reset, statements to a worksheet, apply), the
// status bar with the catalog dates and status, the edit state and the
// crash-recovery copy of the statements not yet applied.
#include "core/capitalize.h"
#include <wx/arrstr.h>
#include <wx/panel.h>

#include "core/object_info.h"

class TextCtrl;
class wxBoxSizer;
class wxMenuToolBar;
class wxStatusBar;
struct RecoverDocument;

class kxObjectPanel : public wxPanel {
  public:
    enum {
        ID_NEW = 6000,
        ID_OPEN = 6001,
        ID_PAGES = 6002,
        ID_RESET = 6003,
        ID_SQL = 6004,
        ID_COMPILE = 6005,
    };

    kxObjectPanel();
    kxObjectPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);
    ~kxObjectPanel() override;

    // Runs the statements of GetSQLs on the current session; true when all
    // ran, or when there was nothing to run.
    virtual bool Compile();
    // Loads the object again: unchanged, then LoadSource and RefreshStatus.
    virtual void Refresh();
    virtual void Changed(wxCommandEvent& event);
    // Adds the panel's recovery entry (statements with passwords masked).
    virtual void SaveRecover();
    virtual void init();
    virtual void InitToolBar();
    virtual void CreateStatusBar();
    // Fields 0 to 2 from the catalog: created, last DDL time, status.
    virtual void RefreshStatus();
    virtual void LoadSource() {}
    virtual void Open(wxCommandEvent& event);
    virtual void Create(wxCommandEvent& event);
    virtual void Refreshed(wxCommandEvent& event);
    virtual void GenerateSql(wxCommandEvent& event);
    virtual void Compiled(wxCommandEvent& event);
    // The statements that apply the panel's state: CREATE for a new object,
    // what changed for a loaded one.
    virtual wxArrayString GetSQLs() const { return wxArrayString(); }

    COMMOM::kxObjectInfo GetObjectInfo() const { return m_info; }
    // Marks the object changed by the user.
    void ValueChanged();
    // The text editor the frame's Edit and Search commands work on, if any.
    virtual TextCtrl* GetEditor() { return nullptr; }
    // Whether the page holding that editor is the one on screen; the frame's
    // Edit and Search commands follow the editor only then.
    virtual bool IsOnTextEditor() { return GetEditor() != nullptr; }
    // What takes the keyboard when the panel is opened or shown again: its
    // text on screen, else the first field of the page it shows.
    virtual wxWindow* KeyboardTarget();
    // Refreshes the caret fields of the status bar; the frame asks the
    // selected page for it after an editor's caret moved.
    virtual void UpdatePos() {}
    // A background task runs that the panel must not be closed under.
    virtual bool IsParseInProgress() const { return false; }
    // The catalog's OBJECT_ID of the object; -1 (logged) when not found.
    int GetObjectId();

    // Asks for the new object's name and kind, then opens its editor in
    // create mode. The caller's record is left as it is.
    static void CreateNewObjects(COMMOM::kxObjectInfo& info);

    // What a crash would write for this panel: false when there is nothing
    // to apply.
    bool FillRecoverDocument(RecoverDocument& document) const;

    COMMOM::kxObjectInfo m_info;
    wxBoxSizer* m_sizer = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;

  protected:
    // Runs the statements in order on the current session; at the first
    // error logs it to the session's Output log and returns false, with
    // `done` the number that ran before it.
    bool RunStatements(const wxArrayString& statements, size_t& done);
    // After a Compile stopped at an error, `done` statements having run.
    virtual void CompileFailed(size_t /*done*/) { RefreshStatus(); }

  private:
    void OnOpen(wxCommandEvent& event) { Open(event); }
    void OnCreate(wxCommandEvent& event) { Create(event); }
    void OnRefreshed(wxCommandEvent& event) { Refreshed(event); }
    void OnGenerateSql(wxCommandEvent& event) { GenerateSql(event); }
    void OnCompiled(wxCommandEvent& event) { Compiled(event); }

    int m_recoverSource = 0;

    wxDECLARE_DYNAMIC_CLASS(kxObjectPanel);
    wxDECLARE_EVENT_TABLE();
};

// The status query of a panel, on the DBA views or the ALL_ views.
wxString ObjectStatusQuery(bool dbaViews);

// The recovery text of statements: each with trailing white space removed and
// followed by "\n/\n", passwords masked.
wxString RecoverBackupText(const wxArrayString& statements);

// Replaces every password after IDENTIFIED BY (any case) with a mask: an
// unquoted one up to the next blank or line end, a quoted one up to its
// closing quote. A clause already left without a password (IDENTIFIED BY
// and the line end) stays as it is.
wxString MaskPasswords(const wxString& text);
extern const char* const kPasswordMask;
