#pragma once
// The outline pane of the stored-code editor: the unit, its members sorted
// (variables, cursors and types first, then procedures and functions), and
// under each subprogram its parameters and locals. Activating an entry
// brings its page forward and puts the caret on its name. The outline is
// parsed on a thread after each load, compile and sync.
#include <wx/treectrl.h>

#include <memory>

#include "db/tokens.h"

class OutlineParseJob;
class kxPLSQLSource;
class kxStatementEvent;

class ExplorerTreeData : public wxTreeItemData {
public:
    explicit ExplorerTreeData(Additions::Token* token) : token(token) {}
    Additions::Token* token;  // not owned
};

class CodeExplorer : public wxTreeCtrl {
public:
    CodeExplorer();
    CodeExplorer(kxPLSQLSource* source, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                 long style);
    // Waits for a parse still running, then frees both trees.
    ~CodeExplorer() override;

    // -1 removes the image list; else the 17 images at size x size.
    void CreateImageList(int size);
    // Starts an outline parse of the source's pages.
    void Parse();
    void PopulateTree();
    static int TokenType2Id(const Additions::Token* token);
    Additions::Token* GetRootToken() const { return m_root; }
    bool IsParsing() const { return m_job != nullptr; }

    int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) override;

    void OnStatementEvent(kxStatementEvent& event);

private:
    void OnItemActivated(wxTreeEvent& event);
    void OnItemCollapsing(wxTreeEvent& event);
    void OnItemExpanding(wxTreeEvent& event);
    void OnLMouseDClick(wxMouseEvent& event);
    void StartParse();

    Additions::Token* m_root = nullptr;
    Additions::Token* m_pending = nullptr;
    int m_hitFlags = 0;
    kxPLSQLSource* m_source = nullptr;
    std::unique_ptr<OutlineParseJob> m_job;
    // A parse was asked for while one ran: its result is stale.
    bool m_parseAgain = false;

    wxDECLARE_DYNAMIC_CLASS(CodeExplorer);
    wxDECLARE_EVENT_TABLE();
};
