/*
 * Builds a notebook of eleven pages for one database session and fills a page only when it is
 * asked for. Each page's window is filed under its page number, and PageAt turns a tab's present
 * place back into that number. Both ways in, a tab change and RefreshPageDetail, end in
 * RefreshDetail: plain lists are filled from a SessionPageQuery statement through RefreshList,
 * while the statement and cursor pages get the session key and query for themselves.
 * SetSelectedSession only stores that key, so it has to come before the refresh that should show
 * it.
 */
#include "tuning/session_detail.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>

#include "db/connection.h"
#include "db/query.h"
#include "objects/session_log.h"
#include "tuning/session_statement_pages.h"
#include "widgets/my_list_ctrl.h"

namespace {

// The WIDGET_GUI.INI group the session monitor keeps its layouts in.
const char kWidgetGuiSection[] = "SessionManager";

MyListCtrl* NewLayoutList(wxWindow* parent, const char* name)
{
    auto* list = new MyListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, name, true);
    list->m_iniGroup = kWidgetGuiSection;
    return list;
}

// A column still at the width of its header (new, no stored width) is
// widened to the values of its first rows, so the detail reads whole beside
// the tree; one the user or a stored layout sized stays as it is.
void WidenToValues(MyListCtrl* list)
{
    // The cap is in DPI-independent pixels, so it covers the same share of the text on a scaled
    // display.
    const int widest = list->FromDIP(320);
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(col, item);
        // Header text plus 15 pixels is taken as the untouched width: a header measuring 40 marks
        // its column as unsized at exactly 55, and at 56 the column is left alone.
        if (list->GetColumnWidth(col) != list->GetTextExtent(item.GetText()).x + 15)
            continue;
        int width = list->GetColumnWidth(col);
        // Measuring stops after 50 rows to keep long results quick. The header's width is the
        // starting value, so short values don't shrink the column: with a header at 55, a longest
        // value of 200 gives 215, and one of 400 is cut to the cap.
        for (long row = 0; row < list->GetItemCount() && row < 50; ++row)
            width = std::max(width, list->GetTextExtent(list->OnGetItemText(row, col)).x + 15);
        list->SetColumnWidth(col, std::min(width, widest));
    }
}

}  // namespace

kxDbaSesDetail::kxDbaSesDetail(wxWindow* parent, kxConnection* connection, int /*id*/, long style)
    : wxAuiNotebook(parent, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, style), m_connection(connection)
{
    // Caption and list name of each page, in order; the other pages are
    // windows of their own.
    static const struct {
        const char* caption;
        const char* list;
    } kPages[kPageCount] = {
        {"Session", "SessionFull"}, {"Process", "Process"},      {"IO", "IO"},
        {"Waits", nullptr},         {"Current Statement", nullptr}, {"Open Cursor", nullptr},
        {"Locks", "Locks"},         {"Locked By", "LockedBy"},   {"Access", "Access"},
        {"Long Ops", "LongOps"},    {"Statistics", "Statistics"},
    };
    m_constructing = true;
    for (int page = 0; page < kPageCount; ++page) {
        wxWindow* window = nullptr;
        // A list name in the table makes a plain list page. The pages without one are told apart
        // by number, and the last branch takes whatever is left for the open cursor page, so a new
        // page of another kind needs a branch before it.
        if (kPages[page].list) {
            m_lists[page] = NewLayoutList(this, kPages[page].list);
            window = m_lists[page];
        } else if (page == kPageWaits) {
            CreateWaitPanel();
            window = m_waitSplitter;
        } else if (page == kPageStatement) {
            m_statement = new StatementNotebook(
                this, ID_STATEMENT, wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS,
                connection);
            window = m_statement;
        } else {
            m_openCursor = new OpenCursorSplitter(this, wxID_ANY, connection);
            window = m_openCursor;
        }
        // Filed by page number, not by tab place; the two agree only until a tab is moved or
        // closed.
        m_pages[page] = window;
        AddPage(window, wxGetTranslation(kPages[page].caption));
    }
    m_constructing = false;
    // Only this notebook's own page changes: the statement and cursor
    // notebooks inside have ids of their own.
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &kxDbaSesDetail::OnPageChanged, this, ID_NOTEBOOK);
}

void kxDbaSesDetail::CreateWaitPanel()
{
    m_waitSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3DSASH | wxSP_3DBORDER | wxSP_NOBORDER, "splitter");
    m_waitSplitter->SetMinimumPaneSize(150);
    // The list is passed by reference so that the lambda sets the member itself. The waits page's
    // entry in m_lists stays null, because its two lists are reached through these members only.
    const auto pane = [this](const wxString& label, MyListCtrl*& list, const char* name) {
        auto* panel = new wxPanel(m_waitSplitter, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALL, 2);
        list = NewLayoutList(panel, name);
        sizer->Add(list, 1, wxEXPAND);
        panel->SetSizer(sizer);
        return panel;
    };
    wxPanel* upper = pane(wxGetTranslation("Current Waits"), m_waitCurrent, "WaitCurrent");
    wxPanel* lower = pane(wxGetTranslation("Total Waits"), m_waitTotal, "TotalWait");
    // The notebook may still be tiny at this point, hence the floor of 150, which equals the
    // minimum pane size: a height of 20 gives 150, one of 800 gives 400.
    m_waitSplitter->SplitHorizontally(upper, lower, std::max(GetSize().y / 2, 150));
}

MyListCtrl* kxDbaSesDetail::PageList(int page) const
{
    // Null stands for a number out of range (PageAt's -1 included), for a page that is no plain
    // list and for a closed one; RefreshList accepts it.
    return page >= 0 && page < kPageCount ? m_lists[page] : nullptr;
}

void kxDbaSesDetail::SetSelectedSession(const SessionKey& session)
{
    m_session = session;
}

int kxDbaSesDetail::PageAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= GetPageCount())
        return -1;
    const wxWindow* window = GetPage(static_cast<size_t>(index));
    // The windows are compared because places shift: once the Process tab is closed, place 1 holds
    // the I/O window and the result is kPageIO, which is 2.
    for (int page = 0; page < kPageCount; ++page)
        if (window && m_pages[page] == window)
            return page;
    return -1;
}

bool kxDbaSesDetail::RemovePage(size_t index)
{
    // Looked up before the base class acts, since afterwards the same index belongs to the next
    // tab or to none.
    const int page = PageAt(static_cast<int>(index));
    if (!wxAuiNotebook::RemovePage(index))
        return false;
    // The window may be destroyed once its tab is gone, so each pointer into it is cleared here,
    // for the waits page also those of its two inner lists. When the base class refuses the
    // removal, they all stay.
    switch (page) {
    case -1:
        break;
    case kPageWaits:
        m_waitSplitter = nullptr;
        m_waitCurrent = nullptr;
        m_waitTotal = nullptr;
        break;
    case kPageStatement:
        m_statement = nullptr;
        break;
    case kPageOpenCursor:
        m_openCursor = nullptr;
        break;
    default:
        m_lists[page] = nullptr;
        break;
    }
    if (page >= 0)
        m_pages[page] = nullptr;
    return true;
}

void kxDbaSesDetail::RefreshPageDetail()
{
    // With no tab left the selection is -1, which passes through PageAt and RefreshDetail to an
    // empty statement and ends there without a query.
    RefreshDetail(PageAt(GetSelection()));
}

void kxDbaSesDetail::RefreshList(MyListCtrl* list, const BoundSql& sql)
{
    // Resolved anew for each query, so a notebook built without a connection follows the current
    // one.
    kxConnection* con = DetailSession(m_connection);
    if (!list || sql.IsEmpty() || !con)
        return;
    try {
        kxQuery query(con, sql.sql, sql.values);
        list->SetQuery(query);
        // After SetQuery, because the widths are measured on the rows just loaded.
        WidenToValues(list);
    } catch (const kxConnection::exception& e) {
        // A failed query is logged and goes no further, so the second list of the waits page is
        // still read when the first one fails.
        LogSessionError(e);
    }
}

void kxDbaSesDetail::RefreshDetail(int page)
{
    if (m_session.IsEmpty())
        return;
    switch (page) {
    case kPageWaits:
        RefreshList(m_waitCurrent, CurrentWaitsQuery(m_session));
        RefreshList(m_waitTotal, TotalWaitsQuery(m_session));
        break;
    case kPageStatement:
        if (m_statement)
            m_statement->SetWhereSid(m_session);
        break;
    case kPageOpenCursor:
        if (m_openCursor)
            m_openCursor->SetWhereSid(m_session);
        break;
    // Page -1 lands here too: PageList gives null and SessionPageQuery an empty statement, so
    // nothing is run.
    default:
        RefreshList(PageList(page), SessionPageQuery(page, m_session));
        break;
    }
}

void kxDbaSesDetail::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (!m_constructing)
        RefreshDetail(PageAt(event.GetSelection()));
    // Lets the notebook and other handlers process the page change as well.
    event.Skip();
}
