#pragma once
// The detail notebook of the one session selected in the session browser:
// its V$SESSION row, server process, I/O, waits, current statement (text,
// plan and cursor figures), open cursors, locks, blockers, accessed
// objects, long operations and statistics. Only the page on display is
// read: when the user turns to it and when the browser's selection changes.
#include <wx/aui/auibook.h>

#include "tuning/session_detail_sql.h"

class kxConnection;
class MyListCtrl;
class OpenCursorSplitter;
class StatementNotebook;
class wxSplitterWindow;

class kxDbaSesDetail : public wxAuiNotebook {
public:
    enum { ID_STATEMENT = 6000, ID_NOTEBOOK = 6001 };

    // `connection` is the session every page queries; null means the
    // session that is current at the moment of each query (what the session
    // browser wants). The notebook's own id is always 6001, so that page
    // changes of the inner notebooks never reach this one.
    kxDbaSesDetail(wxWindow* parent, kxConnection* connection = nullptr, int id = wxID_ANY,
                   long style = wxAUI_NB_DEFAULT_STYLE);

    // The browser hands over the selected session: the SID, SERIAL# and
    // PADDR texts of its row as fetched, or an empty key when no single
    // session is selected (a group node), which leaves every page as it is.
    // The values reach the server bound, never pasted into the SQL.
    void SetSelectedSession(const SessionKey& session);
    const SessionKey& SelectedSession() const { return m_session; }

    // Re-reads the page on display; the browser calls it when its selection
    // changes.
    void RefreshPageDetail();
    // Re-reads one page (SessionDetailPage, whatever its place among the
    // tabs now); nothing for an empty key or a page the user closed.
    void RefreshDetail(int page);

    // A closed tab shifts the places of the tabs after it: the pages are
    // known by their windows, and a page taken out is forgotten.
    bool RemovePage(size_t index) override;
    // The page (SessionDetailPage) at a tab's place, -1 for none.
    int PageAt(int index) const;

    // For tests and callers that drive it like a user.
    MyListCtrl* PageList(int page) const;
    MyListCtrl* CurrentWaits() const { return m_waitCurrent; }
    MyListCtrl* TotalWaits() const { return m_waitTotal; }
    StatementNotebook* Statement() const { return m_statement; }
    OpenCursorSplitter* OpenCursors() const { return m_openCursor; }

private:
    void CreateWaitPanel();
    void RefreshList(MyListCtrl* list, const BoundSql& sql);
    void OnPageChanged(wxAuiNotebookEvent& event);

    bool m_constructing = true;
    kxConnection* m_connection;
    SessionKey m_session;
    // The window of each page, null once the user closed it.
    wxWindow* m_pages[kPageCount] = {};
    // The list of each page that is one (null for the others).
    MyListCtrl* m_lists[kPageCount] = {};
    wxSplitterWindow* m_waitSplitter = nullptr;
    MyListCtrl* m_waitCurrent = nullptr;
    MyListCtrl* m_waitTotal = nullptr;
    StatementNotebook* m_statement = nullptr;
    OpenCursorSplitter* m_openCursor = nullptr;
};
