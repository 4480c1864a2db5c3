#pragma once
// One page of stored code: the PL/SQL editor above the tree of the unit's
// compile errors and warnings, which stays hidden until there is something
// to show. ShowError fills any such tree from the catalog's error view.
#include <wx/panel.h>
#include <wx/treectrl.h>

class TextCtrl;
class wxSplitterWindow;
class wxTreeEvent;

// The error query for a session: warnings are told apart above 10.0.
wxString ErrorQuerySql(bool dbaViews, double serverVersion);

// One entry of an error tree: where the error is (line and column from 1).
class ErrMessageItemData : public wxTreeItemData {
public:
    ErrMessageItemData(int line, int position) : line(line), position(position) {}
    int line;
    int position;
};

// Refills `tree` with the errors of one object on the current session, each
// message line an entry "[n]: text" (n counts the errors). Image 0 marks an
// error, 1 a warning. A database error passes to the caller.
void ShowError(const wxString& owner, const wxString& name, const wxString& type, wxTreeCtrl* tree);

// The 16-pixel error and warning images of an error tree.
void SetErrorTreeImages(wxTreeCtrl* tree);

// Selects in `editor` the word at column `position` of line `line` (both
// from 1), or from there to the line end.
void SelectErrorText(TextCtrl* editor, int line, int position);

// Makes an error tree that is not part of a source page behave as one:
// selecting an entry selects its text in `editor`, activating it opens the
// error help.
void ConnectErrorTree(wxTreeCtrl* tree, TextCtrl* editor);

class kxPLSQLSourcePanel : public wxPanel {
public:
    enum { ID_ERRORS = 6000 };

    kxPLSQLSourcePanel() = default;
    kxPLSQLSourcePanel(wxWindow* parent, int id);
    bool Create(wxWindow* parent, int id);

    // Selects the first entry and its text in the editor.
    void HighLightError();
    // Splits the error tree in below the editor when it is hidden.
    void ShowErrorPane();
    void HideErrorPane();
    bool IsErrorPaneShown() const;

    TextCtrl* GetEditor() const { return m_editor; }
    wxTreeCtrl* GetErrorTree() const { return m_errors; }
    wxSplitterWindow* GetSplitter() const { return m_splitter; }

    // Selects in the editor the word at column `position` of line `line`
    // (both from 1), or from there to the line end.
    void SelectErrorText(int line, int position);

private:
    void OnItemActivated(wxTreeEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);

    wxTreeCtrl* m_errors = nullptr;
    TextCtrl* m_editor = nullptr;
    wxSplitterWindow* m_splitter = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxPLSQLSourcePanel);
    wxDECLARE_EVENT_TABLE();
};
