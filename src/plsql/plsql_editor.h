#pragma once
// The stored-code editor: one tab per procedure, function, package, object
// type or Java source, with a source page per part (spec and body), the
// compile errors of each page, the PL/SQL warnings setting, debug compile
// and the code explorer beside the pages.
#include <wx/notebook.h>

#include <functional>

#include "db/tokens.h"
#include "widgets/deferred_call.h"
#include "objects/debug_records.h"
#include "objects/object_panel.h"

class CodeExplorer;
class kxPLSQLSourcePanel;
class kxPLSQLeditor;
class wxComboBox;
class wxSplitterWindow;
class wxStaticText;

// The pages of one unit: page 0 the source, spec or Java source, page 1
// the body.
class kxPLSQLSource : public wxNotebook {
public:
    enum { ID_SOURCE = 6011 };

    kxPLSQLSource() = default;
    kxPLSQLSource(kxPLSQLeditor* owner, wxWindow* parent, int id);

    void LoadSource(const COMMOM::kxObjectInfo& info);
    // Status bar fields 0 to 2; false only when the unit is INVALID.
    bool refreshStatus(const COMMOM::kxObjectInfo& info);
    bool Compile(const COMMOM::kxObjectInfo& info, bool debug);
    wxArrayString GetSQLs(const COMMOM::kxObjectInfo& info) const;
    void CreateNewObject(const COMMOM::kxObjectInfo& info);
    // 0 to 7 as the warnings choice lists them, 100 for none of those,
    // 0 below version 10.1.
    int GetPLSQLobjectSettings(const COMMOM::kxObjectInfo& info);

    // Null past the last page.
    TextCtrl* GetEditor(unsigned long page) const;
    TextCtrl* GetCurrentEditor() const;
    kxPLSQLSourcePanel* GetSourcePage(unsigned long page) const;
    void ShowExplorer(bool parsed);

    // Fills a page's error tree, shows it and selects the first error.
    void ShowPageErrors(int page, const COMMOM::kxObjectInfo& info, COMMOM::ObjectType pageType);

private:
    kxPLSQLSourcePanel* AddSourcePage(const wxString& title, bool select);
    void LoadTemplate(TextCtrl* editor, const wxString& file, const wxString& header);

    kxPLSQLeditor* m_owner = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxPLSQLSource);
};

class kxPLSQLeditor : public kxObjectPanel {
public:
    enum {
        ID_COMPILE_DEBUG = 6006,
        ID_RUN = 6007,
        ID_SHOW_EXPLORER = 6008,
        ID_SYNC = 6009,
        ID_EXPLORER = 6010,
        ID_WARNINGS = 6012,
    };

    kxPLSQLeditor() = default;
    kxPLSQLeditor(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    bool Compile() override;
    void init() override;
    void InitToolBar() override;
    void LoadSource() override;
    void Compiled(wxCommandEvent& event) override;
    wxArrayString GetSQLs() const override;

    TextCtrl* GetEditor() override;
    void UpdatePos() override;
    void Continue(int);
    bool IsParseInProgress() const override;
    void ShowExplorer(bool parsed);
    Additions::Token* GetRootTree() const;
    // PLSQL_WARNINGS text of the warnings choice.
    wxString GetWarnString() const;
    int GetWarningChoice() const;
    bool IsWarningsChanged() const { return m_warningsChanged; }
    void ClearWarningsChanged() { m_warningsChanged = false; }
    // Page-changed refresh: warnings choice, errors of the page.
    void RefreshPage(int page);
    // A compile with debug information (tool 6006).
    bool CompileDebug();
    // The debugger reports a breakpoint change: the marks of this unit's
    // lines follow it (status 0 cleared, 1 and 2 set, 4 disabled).
    void ToggleBreakpoint(breakpoint_info& info);
    // Marks the breakpoints the debugger already holds for this unit.
    void InitBreakpoints();

    kxPLSQLSource* GetSource() const { return m_source; }
    CodeExplorer* GetExplorer() const { return m_explorer; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    wxComboBox* GetWarningsChoice() const { return m_warnings; }

private:
    bool CompileWith(bool debug);
    void SplitExplorerIn();
    bool ParsesOutline() const;
    void CompiledDebug(wxCommandEvent& event);
    void Run(wxCommandEvent& event);
    void ShowExplorer1(wxCommandEvent& event);
    void Sync(wxCommandEvent& event);
    void FillOpenPulldown(wxCommandEvent& event);
    void OnOpenRecentObject(wxCommandEvent& event);
    void OnEditorTabChanged(wxBookCtrlEvent& event);
    void OnWarningChanged(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnEditorUpdate(wxEvent& event);
    void OnBreakpointEvent(kxBreakpointEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    CodeExplorer* m_explorer = nullptr;
    kxPLSQLSource* m_source = nullptr;
    wxStaticText* m_warningsLabel = nullptr;
    wxComboBox* m_warnings = nullptr;
    bool m_warningsChanged = false;
    // The editors ask for the position fields while they paint.
    DeferredCall m_posRefresh{*this, [this] { UpdatePos(); }};

    wxDECLARE_DYNAMIC_CLASS(kxPLSQLeditor);
    wxDECLARE_EVENT_TABLE();
};

// The run window of a unit, which the run window's library installs; until
// then Run and Ctrl+R have nothing to open.
using RunWindowOpener = std::function<void(const COMMOM::kxObjectInfo& unit)>;
void SetRunWindowOpener(RunWindowOpener opener);

// Makes the stored-code editor the editor of procedures, functions,
// packages, types, their bodies and Java sources.
void RegisterPlsqlEditor();
