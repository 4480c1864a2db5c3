#pragma once
// The statement pages of the session detail: the current statement (text,
// plan, cursor figures), the open cursors with the plan and figures of the
// chosen one, and the figures panel both share.
#include <wx/aui/auibook.h>
#include <wx/panel.h>
#include <wx/splitter.h>

class kxConnection;
class kxPlanTree;
class TextCtrl;
class wxListCtrl;
class wxPropertyGrid;
struct SessionKey;
namespace vzgrid {
class wxGrid;
class wxGridEvent;
}  // namespace vzgrid

// Where the pages send their statements: a fixed session, or the one that
// is current at the moment of each query.
kxConnection* DetailSession(kxConnection* fixed);

// A cursor's figures from V$SQL as properties, and four of them per
// execution and per row processed.
class InformationPanel : public wxPanel {
public:
    InformationPanel() = default;
    InformationPanel(wxWindow* parent, int id, kxConnection* connection = nullptr);

    // The figures of the session's statement, or, for an empty key, of the
    // cursor with this address and hash value.
    void SetWhereSid(const SessionKey& session, const wxString& address, const wxString& hash);

    wxListCtrl* RatioList() const { return m_ratios; }
    wxPropertyGrid* Properties() const { return m_properties; }

private:
    kxConnection* m_connection = nullptr;
    wxListCtrl* m_ratios = nullptr;
    wxPropertyGrid* m_properties = nullptr;

    wxDECLARE_DYNAMIC_CLASS(InformationPanel);
};

// "Current Statement": the text, the plan from the cursor cache and the
// figures of the statement the session runs, or ran last.
class StatementNotebook : public wxAuiNotebook {
public:
    enum { ID_COPY = 6000, ID_SEND = 6001 };

    StatementNotebook(wxWindow* parent, int id, long style, kxConnection* connection = nullptr);

    void SetWhereSid(const SessionKey& session);

    TextCtrl* Editor() const { return m_editor; }
    kxPlanTree* Plan() const { return m_plan; }
    InformationPanel* Information() const { return m_information; }

private:
    void CreateStatementPanel();
    void OnCopy(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);

    kxConnection* m_connection;
    TextCtrl* m_editor = nullptr;
    kxPlanTree* m_plan = nullptr;
    InformationPanel* m_information = nullptr;
};

// "Open Cursor": the session's cursors in a grid over the plan and figures
// of the chosen one.
class OpenCursorSplitter : public wxSplitterWindow {
public:
    enum { ID_FLIP = 6000, ID_SHOW = 6001, ID_SEND = 6002, ID_GRID = 6003, ID_NOTEBOOK = 6004 };
    enum { COL_TEXT, COL_SID, COL_ADDRESS, COL_HASH, COL_USER, COL_SCHEMA, COL_COUNT };

    OpenCursorSplitter(wxWindow* parent, int id, kxConnection* connection = nullptr);

    void SetWhereSid(const SessionKey& session);
    void FetchPlan_Info(long row);
    // The whole text of the cursor in the grid's current row; empty without
    // one.
    wxString GetFullText();

    vzgrid::wxGrid* Grid() const { return m_grid; }
    kxPlanTree* Plan() const { return m_plan; }
    InformationPanel* Information() const { return m_information; }

private:
    void CreateControl();
    void OnFlip(wxCommandEvent& event);
    void OnShowFull(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    void SelectCell(vzgrid::wxGridEvent& event);

    kxConnection* m_connection;
    wxPanel* m_upper = nullptr;
    wxAuiNotebook* m_lower = nullptr;
    vzgrid::wxGrid* m_grid = nullptr;
    kxPlanTree* m_plan = nullptr;
    InformationPanel* m_information = nullptr;
};
