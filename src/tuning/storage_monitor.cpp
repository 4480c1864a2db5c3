/*
 * Shows the tablespaces in an upper list and details of the selected one in a notebook below, all
 * read from the catalog. The constructor builds the windows first and then runs the first
 * tablespace query. After that, selecting a tablespace or changing the page fills just the page in
 * view, so a hidden page keeps its old content until it is opened. Each fill asks for the current
 * session anew and does nothing when there is none; database errors go to the session log.
 */
#include "tuning/storage_monitor.h"

#include <wx/aui/auibook.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/translation.h>

#include <algorithm>
#include <memory>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/storage_queries.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/my_list_ctrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxDbaStorage, kxObjectPanel);

namespace {

struct PageDef {
    const char* title;
    const char* listName;
};

// Indexed by the PAGE_ constants, so the entries must stay in the order of that enum. The titles
// are translated only when the pages are added.
const PageDef kPages[kxDbaStorage::PAGE_COUNT] = {
    {"Full Detail", "TbsDetail"},
    {"Tables within Tablespace", "TbsTables"},
    {"Indexes within Tablespace", "TbsIndexes"},
    {"User Quotas", "TbsUserQuotas"},
    {"Tablespace Files", "TbsFiles"},
    {"Segments", "TbsSegments"},
};

}  // namespace

kxDbaStorage::kxDbaStorage(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // PopulateTablespace reads the view choice and fills the list, both of which init creates, so
    // the order of these two calls is fixed.
    init();
    PopulateTablespace();
    m_viewBy->Bind(wxEVT_CHOICE, &kxDbaStorage::OnViewBy, this);
}

void kxDbaStorage::init()
{
    InitToolBar();
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(40);
    CreateTablespacePanel();
    m_details = new wxAuiNotebook(m_splitter, ID_DETAILS, wxDefaultPosition, wxDefaultSize,
                                  wxAUI_NB_TOP | wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_SCROLL_BUTTONS);
    for (int page = 0; page < PAGE_COUNT; ++page) {
        auto* list = new MyListCtrl(m_details, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT,
                                    kPages[page].listName, true);
        m_pages[page] = list;
        m_details->AddPage(list, wxGetTranslation(kPages[page].title), page == 0);
    }
    // Column widths are counted in letters to follow the font: with an H of 10 pixels the two
    // columns get 350 and 250. The 8 stands in when the font gives no character width.
    const int letter = GetCharWidth() > 0 ? GetTextExtent("H").x : 8;
    m_pages[PAGE_FULL]->InsertColumn(0, wxGetTranslation("Column"), wxLIST_FORMAT_LEFT, 35 * letter);
    m_pages[PAGE_FULL]->InsertColumn(1, wxGetTranslation("Value"), wxLIST_FORMAT_LEFT, 25 * letter);
    m_pages[PAGE_FULL]->ReadColumnsFromINI();
    m_sizer->Add(m_splitter, 1, wxEXPAND);
    Layout();
    // The sash goes to the middle, but not above 100 pixels, because the panel may still be tiny
    // while it is being constructed: a height of 600 gives 300, a height of 20 gives 100.
    m_splitter->SplitHorizontally(m_tablespacePanel, m_details, std::max(GetSize().y / 2, 100));

    // Bound after the pages are added, so that the selection of the first page during construction
    // does not reach OnPageChanged.
    Bind(wxEVT_TOOL, &kxDbaStorage::OnFlip, this, ID_FLIP);
    m_tablespaces->Bind(wxEVT_LIST_ITEM_SELECTED, &kxDbaStorage::OnTablespaceSelected, this);
    m_details->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &kxDbaStorage::OnPageChanged, this);
}

void kxDbaStorage::InitToolBar()
{
    // Empties the tool bar it was given before adding its own tools. Going backwards keeps the
    // positions of the remaining tools valid.
    for (int pos = static_cast<int>(m_toolBar->GetToolsCount()) - 1; pos >= 0; --pos)
        m_toolBar->DeleteToolByPos(pos);
    m_toolBar->AddTool(ID_FLIP, wxGetTranslation("flip"), FrameBitmap("gridexpand", 20),
                       wxGetTranslation("Flip from layout"));
    m_viewBy = new wxChoice(m_toolBar, ID_VIEW_BY);
    m_viewBy->Append(wxGetTranslation("Status"));
    m_viewBy->Append(wxGetTranslation("Space Usage"));
    m_viewBy->SetSelection(0);
    // The tool bar squeezes a control to its first size: make room for the longer item.
    m_viewBy->SetMinSize(wxSize(std::max(m_viewBy->GetBestSize().x, GetTextExtent("Space Usage").x + 60), -1));
    m_toolBar->AddControl(m_viewBy);
    m_toolBar->Realize();
}

void kxDbaStorage::CreateTablespacePanel()
{
    m_tablespacePanel = new wxPanel(m_splitter, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_tablespaces = new MyListCtrl(m_tablespacePanel, ID_TABLESPACES, wxDefaultPosition, wxDefaultSize,
                                   wxLC_REPORT | wxLC_SINGLE_SEL, "Tablespace", true);
    sizer->Add(m_tablespaces, 1, wxEXPAND | wxALL, 5);
    m_tablespacePanel->SetSizer(sizer);
}

void kxDbaStorage::PopulateTablespace()
{
    // Index 1 is "Space Usage" because of the order of the Append calls in InitToolBar; a new
    // entry before it would change the meaning here.
    const bool usage = m_viewBy->GetSelection() == 1;
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        // The query is opened before the list is cleared, so a statement that fails on opening
        // leaves the old list standing.
        kxQuery query(con, usage ? storage_sql::kSpaceUsage : storage_sql::kTablespaceStatus);
        // Columns change with the view: they come from each query anew.
        m_tablespaces->ClearAll();
        m_tablespaces->SetQuery(query);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Shared by all pages except the full detail. The name travels as the statement's one bind value
// and not as part of the SQL text, so quotes in it need no care.
void kxDbaStorage::FillPageFromQuery(int page, const wxString& sql, const wxString& name)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxValueList values{kxWValue(name)};
        kxQuery query(con, sql, values);
        // Only the items go, unlike in PopulateTablespace: a page runs the same statement each
        // time, so its columns do not change.
        m_pages[page]->ClearItems();
        m_pages[page]->SetQuery(query);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxDbaStorage::PopulateFullDetail(const wxString& name)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxValueList values{kxWValue(name)};
        kxQuery query(con, storage_sql::kFullDetail, values);
        if (query.eof())
            return;
        const std::vector<kxQuery::queryDescribe> columns = query.describe();
        std::vector<std::vector<wxString>> rows;
        // Turns the single catalog row on its side, one line per column: a BLOCK_SIZE of 8192
        // becomes the line "BLOCK_SIZE", "8192". The names come from describe and the values from
        // readValue, both in select order.
        for (const auto& column : columns)
            rows.push_back({column.m_colName, wxString(query.readValue())});
        m_pages[PAGE_FULL]->ClearItems();
        m_pages[PAGE_FULL]->SetData(rows);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxDbaStorage::PopulateTables(const wxString& name) { FillPageFromQuery(PAGE_TABLES, storage_sql::kTables, name); }
void kxDbaStorage::PopulateIndexes(const wxString& name)
{
    FillPageFromQuery(PAGE_INDEXES, storage_sql::kIndexes, name);
}
void kxDbaStorage::PopulateUserQuotas(const wxString& name)
{
    FillPageFromQuery(PAGE_QUOTAS, storage_sql::kUserQuotas, name);
}
void kxDbaStorage::PopulateTablespaceFiles(const wxString& name)
{
    FillPageFromQuery(PAGE_FILES, storage_sql::kFiles, name);
}
void kxDbaStorage::PopulateSegments(const wxString& name)
{
    FillPageFromQuery(PAGE_SEGMENTS, storage_sql::kSegments, name);
}

void kxDbaStorage::FillPage(int page, const wxString& name)
{
    // A notebook without a selected page reports -1, which ends in the default branch and fills
    // nothing.
    switch (page) {
    case PAGE_FULL:
        PopulateFullDetail(name);
        break;
    case PAGE_TABLES:
        PopulateTables(name);
        break;
    case PAGE_INDEXES:
        PopulateIndexes(name);
        break;
    case PAGE_QUOTAS:
        PopulateUserQuotas(name);
        break;
    case PAGE_FILES:
        PopulateTablespaceFiles(name);
        break;
    case PAGE_SEGMENTS:
        PopulateSegments(name);
        break;
    default:
        break;
    }
}

wxString kxDbaStorage::SelectedTablespace() const
{
    // Both tablespace statements select the name first, so column 0 holds it in either view. The
    // list allows one selected line, so the first hit is the only one.
    const long item = m_tablespaces->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? wxString() : m_tablespaces->GetItemText(item, 0);
}

void kxDbaStorage::OnFlip(wxCommandEvent&)
{
    // The mode is read first to know which way to turn. A split window refuses a second split,
    // hence Unsplit, and that hides one of the panes, so both are shown again before the new split
    // at half the size.
    const wxSplitMode was = m_splitter->GetSplitMode();
    m_splitter->Unsplit();
    m_tablespacePanel->Show();
    m_details->Show();
    if (was == wxSPLIT_VERTICAL)
        m_splitter->SplitHorizontally(m_tablespacePanel, m_details, m_splitter->GetSize().y / 2);
    else
        m_splitter->SplitVertically(m_tablespacePanel, m_details, m_splitter->GetSize().x / 2);
}

void kxDbaStorage::OnViewBy(wxCommandEvent&) { PopulateTablespace(); }

void kxDbaStorage::OnTablespaceSelected(wxListEvent& event)
{
    wxString name = event.GetText();
    if (name.empty())
        name = SelectedTablespace();
    // Only the open page is queried; the other five wait for OnPageChanged, which saves their
    // statements when nobody looks at them.
    if (!name.empty())
        FillPage(m_details->GetSelection(), name);
}

void kxDbaStorage::OnPageChanged(wxAuiNotebookEvent& event)
{
    // With no tablespace selected, as after a change of view, the page stays as it is.
    const wxString name = SelectedTablespace();
    if (!name.empty())
        FillPage(event.GetSelection(), name);
    event.Skip();
}
