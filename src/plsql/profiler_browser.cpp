/*
 * Shows the contents of the Oracle PL/SQL profiler tables in a tool tab, with a tree of runs and
 * units on the left and pages of totals, coverage, times and source on the right. A tree selection
 * drives the pages: the tree reads the run and unit numbers kept in the item's data, calls the
 * panel's load method for that level, and then skips the event so that the panel can update its
 * toolbar. The load methods read their rows as text, turn them into totals, list rows and chart
 * bars, and catch and log query errors themselves. The set of visible pages depends on the level,
 * so pages are looked up by title before they are added or removed. Writes to the profiler tables
 * go through a separate session, except when a run to be deleted belongs to the user's own open
 * transaction. The tab is built only once the tables exist, and InitRunId() must follow
 * construction to fill it.
 */
#include "plsql/profiler_browser.h"

#include <wx/artprov.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <memory>

#include "core/frame_host.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/side_session.h"
#include "db/transaction_watch.h"
#include "editor/text_ctrl.h"
#include "grid/grid.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "objects/session_log.h"
#include "plsql/profiler_tables.h"
#include "widgets/database_wait.h"
#include "widgets/hz_bar.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/my_list_ctrl.h"
#include "widgets/own_gauge.h"
#include "widgets/system_image_list.h"
#include "widgets/window_fit.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxProfiler, kxPanelBase);

// The tree handles its own selection change first and calls event.Skip(), which is what lets the
// same event travel up to OnTreeExplorerItemChanged() here.
wxBEGIN_EVENT_TABLE(kxProfiler, kxPanelBase)
    EVT_MENU(kxProfiler::ID_REFRESH, kxProfiler::RefreshExplorer)
    EVT_MENU(kxProfiler::ID_REMOVE, kxProfiler::OnRemove)
    EVT_MENU(kxProfiler::ID_OPEN, kxProfiler::Open)
    EVT_TREE_SEL_CHANGED(kxProfiler::ID_EXPLORER, kxProfiler::OnTreeExplorerItemChanged)
    EVT_LIST_ITEM_SELECTED(kxProfiler::ID_SOURCE_LIST, kxProfiler::OnListSourceSelected)
wxEND_EVENT_TABLE()

namespace {

// These titles also serve as keys: IsTabExists() compares a page's text with the translated
// constant, so a page must be added and looked up with the same constant.
const char* const TAB_SUMMARY = "Summary";
const char* const TAB_COVER = "Coverage";
const char* const TAB_TIME = "Time Statistics";
const char* const TAB_SOURCE = "Source Veiwer";

// Goes through a double, so a number with a fraction is accepted and cut towards zero: "12.7"
// gives 12. Empty text leaves the initial 0. ToCDouble() expects a decimal point whatever the
// user's locale is.
long Long(const wxString& text)
{
    double value = 0;
    text.ToCDouble(&value);
    return long(value);
}

double Double(const wxString& text)
{
    double value = 0;
    text.ToCDouble(&value);
    return value;
}

typedef std::vector<std::vector<wxString>> Rows;

// Reads the whole result into memory as text, in select-list order, so callers address columns by
// index. Nothing but readValue() advances the query, so exactly columns() values must be read in
// each pass of the outer loop. A database error leaves as kxConnection::exception, and the callers
// catch it.
Rows Select(const wxString& sql, kxValueList values = {})
{
    kxQuery query(CurrentSession(), sql, values);
    Rows rows;
    while (!query.eof()) {
        std::vector<wxString> row;
        for (int i = 0; i < query.columns(); ++i)
            row.push_back(wxString(query.readValue()));
        rows.push_back(std::move(row));
    }
    return rows;
}

void LogError(const wxString& message)
{
    LogSessionError(message);
}

// The averages and the lines above them are counted on the server; the
// average of no lines is 0, so a run without data shows zeros.
const char kAllRunsTotals[] =
    "with r as (select count(*) runs, nvl(sum(run_total_time),0) total from plsql_profiler_runs),\n"
    "d as (select count(*) n, count(case when total_occur <> 0 then 1 end) c from plsql_profiler_data),\n"
    "a as (select decode(d.n, 0, 0, r.total / d.n) av from r, d)\n"
    "select r.runs, d.n, d.c, r.total/1000/1000, a.av/1000/1000,\n"
    "(select count(*) from plsql_profiler_data x where x.total_time > a.av),\n"
    "(select count(*) from plsql_profiler_data x where x.total_time > a.av * 10),\n"
    "(select count(*) from plsql_profiler_data x where x.total_time > a.av * 100)\n"
    "from r, d, a";

// Needs six bind values, all the same run id, which LoadByRunId() supplies with Repeat(runId, 6).
// The subqueries u, d and a give one row even without data, while r gives none for an unknown run,
// so the join is then empty and the caller can tell. Times are divided by 1,000,000 to get
// milliseconds: a stored 2500000 is shown as 2.50 ms. The decode on d.n avoids a division by zero.
// LoadByRunId() reads the 13 columns by position, so both must change together.
const char kRunTotals[] =
    "with r as (select run_comment, to_char(run_date) rdate, nvl(run_total_time,0) total\n"
    "  from plsql_profiler_runs where runid = :id1<int,in>),\n"
    "u as (select nvl(sum(decode(unit_type,'PACKAGE BODY',1,0)),0) pk,\n"
    "  nvl(sum(decode(unit_type,'PROCEDURE',1,0)),0) pr, nvl(sum(decode(unit_type,'FUNCTION',1,0)),0) fn,\n"
    "  nvl(sum(decode(unit_type,'TRIGGER',1,0)),0) tr from plsql_profiler_units where runid = :id2<int,in>),\n"
    "d as (select count(*) n, count(case when total_occur <> 0 then 1 end) c from plsql_profiler_data\n"
    "  where runid = :id3<int,in>),\n"
    "a as (select decode(d.n, 0, 0, r.total / d.n) av from r, d)\n"
    "select r.run_comment, r.rdate, d.n, d.c, u.pk, u.pr, u.fn, u.tr, r.total/1000/1000, a.av/1000/1000,\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id4<int,in> and x.total_time > a.av),\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id5<int,in> and x.total_time > a.av * 10),\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id6<int,in> and x.total_time > a.av * 100)\n"
    "from r, u, d, a";

// The bind order is the run alone, then five pairs of run and unit, 11 values in all, as
// RunAndUnit(run, unit, 5) builds them. An unknown run or unit empties r or u and with it the
// whole result. The average here is the unit's total divided by its own line count, so the
// "longer" counts compare lines within the unit only.
const char kUnitTotals[] =
    "with r as (select run_comment, to_char(run_date) rdate from plsql_profiler_runs where runid = :id1<int,in>),\n"
    "u as (select unit_name, to_char(unit_timestamp) udate, nvl(total_time,0) total from plsql_profiler_units\n"
    "  where runid = :id2<int,in> and unit_number = :un2<int,in>),\n"
    "d as (select count(*) n, count(case when total_occur <> 0 then 1 end) c from plsql_profiler_data\n"
    "  where runid = :id3<int,in> and unit_number = :un3<int,in>),\n"
    "a as (select decode(d.n, 0, 0, u.total / d.n) av from u, d)\n"
    "select u.unit_name, u.udate, r.run_comment, r.rdate, d.n, d.c, u.total/1000/1000, a.av/1000/1000,\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id4<int,in> and x.unit_number = :un4<int,in>\n"
    "  and x.total_time > a.av),\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id5<int,in> and x.unit_number = :un5<int,in>\n"
    "  and x.total_time > a.av * 10),\n"
    "(select count(*) from plsql_profiler_data x where x.runid = :id6<int,in> and x.unit_number = :un6<int,in>\n"
    "  and x.total_time > a.av * 100)\n"
    "from r, u, d, a";

// Builds one value for each bind variable, for statements that use the same number under several
// bind names.
kxValueList Repeat(int value, int times)
{
    kxValueList out;
    for (int i = 0; i < times; ++i)
        out.emplace_back(value);
    return out;
}

// Gives the run once and then the pair as often as asked: run 7, unit 3 and two pairs yield 7, 7,
// 3, 7, 3. This order has to match the order of the binds in kUnitTotals.
kxValueList RunAndUnit(int run, int unit, int pairs)
{
    kxValueList out{kxWValue(run)};
    for (int i = 0; i < pairs; ++i) {
        out.emplace_back(run);
        out.emplace_back(unit);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- helpers

wxString ProfilerMs(double ms)
{
    // The width of 12 pads on the left and Trim(false) strips that side again, so 3.14159 becomes
    // "3.14 ms" without leading blanks.
    return wxString::Format("%12.2f ms", ms).Trim(false);
}

wxString ProfilerNumber(double value)
{
    return wxString::Format("%3.2f", value).Trim(false);
}

// A fraction from 0 to 1 for the gauge, not a percentage: 3 covered lines of 4 give 0.75. Without
// lines the result is 0, which also avoids the division by zero.
float CoverageFraction(const ProfilerTotals& t)
{
    return t.lines > 0 ? float(t.covered) / float(t.lines) : 0.0f;
}

// The order of these rows matters to RunSummaryRows() and UnitSummaryRows(), which copy the tail
// of this list by a fixed offset. A row added or moved here means their offsets must be checked.
std::vector<std::pair<wxString, wxString>> AllRunsSummaryRows(const ProfilerTotals& t)
{
    return {{_("# of Runs"), wxString::Format("%ld", t.runs)},
            {_("# of Executable lines"), wxString::Format("%ld", t.lines)},
            {_("# of Covered lines"), wxString::Format("%ld", t.covered)},
            {_("Total Execution Time"), ProfilerMs(t.totalMs)},
            {_("Average Execution Time per line"), ProfilerMs(t.averageMs)},
            {_("# of lines Executing Longer than the Average"), wxString::Format("%ld", t.longer)},
            {_("# of lines Executing  > 10x Longer than the Average"), wxString::Format("%ld", t.longer10)},
            {_("# of lines Executing  > 100x Longer than the Average"), wxString::Format("%ld", t.longer100)}};
}

std::vector<std::pair<wxString, wxString>> RunSummaryRows(const ProfilerTotals& t)
{
    std::vector<std::pair<wxString, wxString>> rows = {
        {_("Run Comment"), t.runComment},
        {_("Run Date"), t.runDate},
        {_("# of Executable lines"), wxString::Format("%ld", t.lines)},
        {_("# of Covered lines"), wxString::Format("%ld", t.covered)},
        {_("# of Packages"), wxString::Format("%ld", t.packages)},
        {_("# of standalone Procedures"), wxString::Format("%ld", t.procedures)},
        {_("# of standalone functions"), wxString::Format("%ld", t.functions)},
        {_("# of triggers"), wxString::Format("%ld", t.triggers)}};
    // Offset 3 skips the run count and the two line counts, which the run's own rows replace. The
    // five time rows from the total onwards follow, so a run shows 8 + 5 = 13 rows.
    const auto all = AllRunsSummaryRows(t);
    rows.insert(rows.end(), all.begin() + 3, all.end());
    return rows;
}

std::vector<std::pair<wxString, wxString>> UnitSummaryRows(const ProfilerTotals& t)
{
    std::vector<std::pair<wxString, wxString>> rows = {
        {_("Unit Name"), t.unitName},
        {_("Unit Time Stamp"), t.unitStamp},
        {_("Run Comment"), t.runComment},
        {_("Run Date"), t.runDate}};
    // Offset 1 skips only the run count, which has no meaning for one unit. The line counts and
    // time rows follow, so a unit shows 4 + 7 = 11 rows.
    const auto all = AllRunsSummaryRows(t);
    rows.insert(rows.end(), all.begin() + 1, all.end());
    return rows;
}

// Drops the trigger header: the result starts at the beginning of the first line that contains
// BEGIN or DECLARE in any letter case, and keeps the original text from there on. For "trigger
// t\nbefore insert on x\nbegin\nnull;" it returns "begin\nnull;". Text without such a line gives
// an empty string.
wxString TriggerBodyFrom(const wxString& source)
{
    const wxString begin = wxGetTranslation("BEGIN"), declare = wxGetTranslation("DECLARE");
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        // Only this copy is put in upper case for the test. The last line may lack a line break,
        // and then everything up to the end of the text is taken.
        const wxString line = source.Mid(start, end == wxString::npos ? wxString::npos : end - start).Upper();
        if (line.Contains(begin) || line.Contains(declare))
            return source.Mid(start);
        if (end == wxString::npos)
            break;
        start = end + 1;
    }
    return wxString();
}

// Adds the owner only when it tells the user something: unit EMP_PKG of HR reads "HR.EMP_PKG" for
// user SCOTT, but "EMP_PKG" for HR. Anonymous blocks have a placeholder as owner, which is left
// out too.
wxString ProfilerUnitText(const wxString& owner, const wxString& name, const wxString& user)
{
    if (owner != user && owner != wxGetTranslation("<anonymous>"))
        return wxString::Format("%s.%s", owner, name);
    return name;
}

// ---------------------------------------------------------------- explorer

namespace {

// Run comments are free text and unit names long: the explorer's pane grows
// to show them whole.
void FitExplorerPane(wxTreeCtrl* explorer)
{
    // The explorer's first Load() runs inside its constructor, before the splitter has been split,
    // so init() calls this again after SplitVertically().
    if (auto* splitter = wxDynamicCast(explorer->GetParent(), wxSplitterWindow))
        FitSplitToTree(splitter, explorer);
}

}  // namespace

// A selection change calls back into the panel, which writes to its grid, lists and charts, so
// init() has to create those pages before this tree. The handlers are bound before Load(), so they
// already see the root being expanded.
ProfilerExplorer::ProfilerExplorer(kxProfiler* profiler, wxWindow* parent, int id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_DEFAULT_STYLE),
      m_profiler(profiler)
{
    CreateImageList(16);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &ProfilerExplorer::OnExpanding, this, id);
    Bind(wxEVT_TREE_SEL_CHANGED, &ProfilerExplorer::OnItemChanged, this, id);
    Bind(
        wxEVT_TREE_ITEM_EXPANDED,
        [this](wxTreeEvent& event) {
            event.Skip();
            FitExplorerPane(this);
        },
        id);
    Load();
}

ProfilerExplorer::~ProfilerExplorer()
{
    // Deleting the items while the window goes must not load anything.
    Unbind(wxEVT_TREE_SEL_CHANGED, &ProfilerExplorer::OnItemChanged, this, GetId());
}

// The position of each image is its icon number: 0 for the root, 1 for a run, 2 for an anonymous
// block, then 3 to 8 in the order of the type loop. Load() and StrTypeToIconId() use these numbers
// as literals, so a new image belongs at the end. A size of -1 takes the images away.
void ProfilerExplorer::CreateImageList(int size)
{
    if (size == -1) {
        SetImageList(nullptr);
        return;
    }
    auto* images = new wxImageList(size, size, true);
    const wxSize sz(size, size);
    images->Add(wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_OTHER, sz));  // profiler
    images->Add(wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_OTHER, sz));       // run
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, sz));      // anonymous block
    for (int type : {COMMOM::OT_PACKAGE, COMMOM::OT_PACKAGE_BODY, COMMOM::OT_FUNCTION,
                     COMMOM::OT_PROCEDURE, COMMOM::OT_TRIGGER, COMMOM::OT_TYPE}) {
        wxBitmap bitmap = ObjectTypeBitmap(type);
        // The list was created for one image size, so a bitmap of another width is scaled first. A
        // type without a usable bitmap still gets a substitute, because skipping it would shift
        // the icon numbers after it.
        if (bitmap.IsOk() && bitmap.GetWidth() != size)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(size, size));
        images->Add(bitmap.IsOk() ? bitmap : wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, sz));
    }
    // AssignImageList() passes ownership to the tree, which deletes the list; SetImageList() would
    // leave that to the caller.
    AssignImageList(images);
}

// Returns the positions set up by CreateImageList(). Case is ignored, a type and its body share
// icon 8, and a unit type that is not listed gets the anonymous block's icon 2.
int ProfilerExplorer::StrTypeToIconId(const wxString& unitType)
{
    const wxString t = unitType.Upper();
    if (t == wxGetTranslation("<ANONYMOUS>"))
        return 2;
    if (t == wxGetTranslation("PROCEDURE"))
        return 6;
    if (t == wxGetTranslation("FUNCTION"))
        return 5;
    if (t == wxGetTranslation("TRIGGER"))
        return 7;
    if (t == wxGetTranslation("PACKAGE"))
        return 3;
    if (t == wxGetTranslation("PACKAGE BODY"))
        return 4;
    if (t == wxGetTranslation("TYPE") || t == wxGetTranslation("TYPE BODY"))
        return 8;
    return 2;
}

// Rebuilds the tree with the runs only, highest run id first; units are read when a run is opened.
// Query errors are caught inside, so Thaw() is still reached and the tree does not stay frozen.
// All earlier item ids are invalid after this call.
void ProfilerExplorer::Load()
{
    Freeze();
    DeleteAllItems();
    // Run 0 with unit -1 marks the "All Runs" level, and a real run number with unit -1 marks a
    // run. OnItemChanged() tells the levels apart by these values. The tree owns the data objects
    // and deletes them with their items.
    const wxTreeItemId root = AddRoot(_("All Runs"), 0, -1, new profilerItemData(0, COMMOM::kxObjectInfo(), -1));
    try {
        kxQuery query(CurrentSession(), "select runid,run_comment from PLSQL_PROFILER_RUNS order by runid desc");
        while (!query.eof()) {
            const int run = int(Long(wxString(query.readValue())));
            const wxString comment = wxString(query.readValue());
            const wxTreeItemId item =
                AppendItem(root, comment, 1, -1, new profilerItemData(run, COMMOM::kxObjectInfo(), -1));
            // Shows an expand button although the run has no children yet. Without it the user
            // could not open the run, and OnExpanding() would never get to load the units.
            SetItemHasChildren(item, true);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError(_("ERROR : %s"), wxString(e));
    }
    Expand(root);
    Thaw();
    FitExplorerPane(this);
}

// Adds one child for each unit of the run. The child carries the run id, the unit number and the
// object's owner, name and type, which are later needed to load its pages, find its source and
// open the object. An error is logged and not passed on, so the caller judges the outcome by the
// number of children.
void ProfilerExplorer::PopulateUnits(const wxTreeItemId& run)
{
    auto* data = dynamic_cast<profilerItemData*>(GetItemData(run));
    if (!data)
        return;
    kxConnection* session = CurrentSession();
    const wxString user = session ? session->GetUser() : wxString();
    try {
        kxValueList values{kxWValue(data->runId)};
        kxQuery query(session,
                      "select unit_number,unit_type,unit_owner,unit_name from PLSQL_PROFILER_UNITS where "
                      "runid = :runid<int,in> order by unit_number",
                      values);
        while (!query.eof()) {
            const int unit = int(Long(wxString(query.readValue())));
            const wxString type = wxString(query.readValue());
            const wxString owner = wxString(query.readValue());
            const wxString name = wxString(query.readValue());
            COMMOM::kxObjectInfo object;
            object.name = name;
            object.owner = owner;
            object.type = String2ObjectType(type);
            AppendItem(run, ProfilerUnitText(owner, name, user), StrTypeToIconId(type), -1,
                       new profilerItemData(data->runId, object, unit));
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Loads the units on the first expansion only: once children exist they are reused, and a new read
// takes a Load(). A run that still has no children afterwards, because it has no units or the
// query failed, loses its expand button.
void ProfilerExplorer::OnExpanding(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk() && GetChildrenCount(item, true) == 0 && GetItemData(item)) {
        wxBusyCursor busy;
        PopulateUnits(item);
        if (GetChildrenCount(item, false) == 0)
            SetItemHasChildren(item, false);
    }
}

// Picks the level from the item's numbers: run 0 loads the totals of all runs, run 12 with unit -1
// loads run 12, and run 12 with unit 3 loads that unit together with its source.
void ProfilerExplorer::OnItemChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<profilerItemData*>(GetItemData(item)) : nullptr;
    if (data) {
        if (data->runId <= 0)
            m_profiler->LoadAllRuns();
        else if (data->unitNumber < 0)
            m_profiler->LoadByRunId(data->runId);
        else
            m_profiler->LoadByRunId_UnitNumber(data->runId, data->unitNumber, data->object);
    }
    // Lets the event go on to the panel, whose handler enables or disables the toolbar buttons for
    // this item.
    event.Skip();
}

// ---------------------------------------------------------------- tab

kxProfiler::kxProfiler(wxWindow* parent, int id, const COMMOM::kxObjectInfo& info)
    : kxPanelBase(parent, id, info)
{
    init();
    // Done before InitRunId() loads any page, so the unit times read afterwards include the totals
    // filled in here.
    InitialUnitsTime();
}

// Builds the widgets in an order that the callbacks rely on: the toolbar and pages come first, and
// the tree last. The notebook starts with Summary at index 0, Coverage at 1 and Time Statistics at
// 2, and ShowLevelPages() uses fixed indexes based on this order.
void kxProfiler::init()
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    InitToolBar();
    m_sizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 1);

    // Wider than its sash position from the start, so no pane is ever laid
    // out at a negative width.
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxSize(800, 400),
                                          wxSP_3DSASH | wxNO_BORDER);
    splitter->SetMinimumPaneSize(0);
    m_notebook = new wxNotebook(splitter, ID_NOTEBOOK);
    m_notebook->AddPage(CreateSummaryPanel(), wxGetTranslation(TAB_SUMMARY));
    m_notebook->AddPage(CreateCoveragePanel(), wxGetTranslation(TAB_COVER));
    m_notebook->AddPage(CreateTimeStatisticPanel(), wxGetTranslation(TAB_TIME));
    // The source view is created as a hidden child of the notebook but not added as a page.
    // ShowLevelPages() adds it when a unit is selected.
    CreateSourecViewPanel();
    m_explorer = new ProfilerExplorer(this, splitter, ID_EXPLORER);
    splitter->SplitVertically(m_explorer, m_notebook, 150);
    // The 150 pixels above are only a starting position; now that both panes exist, the sash can
    // be fitted to the run comments.
    FitExplorerPane(m_explorer);
    m_sizer->Add(splitter, 1, wxEXPAND | wxALL, 5);
    SetSizer(m_sizer);
}

void kxProfiler::InitToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxNO_BORDER | wxTB_FLAT | wxTB_HORIZONTAL, "ProfilerToolBar");
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    const wxSize size(20, 20);
    m_toolBar->AddTool(ID_REFRESH, _("refresh"), wxArtProvider::GetBitmap(wxART_REDO, wxART_TOOLBAR, size),
                       _("Refresh"));
    m_toolBar->AddTool(ID_REMOVE, _("remove"), wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR, size),
                       _("Delete"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_OPEN, _("open"), wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, size),
                       _("Open"));
    // Nothing is selected at first. OnTreeExplorerItemChanged() sets both buttons again on each
    // selection change.
    m_toolBar->EnableTool(ID_REMOVE, false);
    m_toolBar->EnableTool(ID_OPEN, false);
    m_toolBar->Realize();
}

wxWindow* kxProfiler::CreateSummaryPanel()
{
    auto* panel = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, wxString()), wxHORIZONTAL);
    box->Add(new wxStaticText(panel, wxID_STATIC, _("Total Coverage:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_gauge = new OwnGauge(panel, wxID_ANY, wxDefaultPosition, wxSize(250, 20));
    m_gauge->m_fraction = 0;
    box->Add(m_gauge, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
    // GTK allocates a notebook page's children at their own size before the
    // page's sizer runs: at its default size the grid's scroll bars would
    // get less than no room.
    m_summaryGrid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(320, 200));
    // Starts with no rows, since FillSummary() replaces them at each load. Column 0 holds the
    // captions and column 1 the values, so the grid's own row and column labels are shrunk to
    // nothing below.
    m_summaryGrid->CreateGrid(0, 2, vzgrid::wxGridSelectionView::wxGridSelectRows);
    m_summaryGrid->SetDefaultColSize(150);
    m_summaryGrid->SetDefaultRowSize(18);
    m_summaryGrid->SetRowLabelSize(0);
    m_summaryGrid->SetColLabelSize(0);
    m_summaryGrid->EnableEditing(false);
    sizer->Add(m_summaryGrid, 1, wxEXPAND | wxALL, 2);
    panel->SetSizer(sizer);
    return panel;
}

namespace {

// A page holding a notebook with a chart page and a list page.
wxPanel* ChartAndListPage(wxWindow* parent, HzBar*& chart, MyListCtrl*& list, const wxString& valueColumn,
                          int id)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // GTK lays out pages that are not shown too: a notebook never sized
    // would be allocated no room for its tabs.
    auto* inner = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxNB_TOP);
    // The chart and the list are handed back through the reference parameters, so the panel can
    // fill them later; the inner notebook owns both as their parent.
    chart = new HzBar(inner, wxID_ANY);
    inner->AddPage(chart, _("Chart"));
    list = new MyListCtrl(inner, id, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT, "ProfilerList", false);
    // Column widths are multiples of the width of "H", so they follow the font in use and not a
    // fixed pixel count.
    const int w = list->GetTextExtent("H").GetWidth();
    list->InsertColumn(0, _("Run"), wxLIST_FORMAT_LEFT, 35 * w);
    list->InsertColumn(1, valueColumn, wxLIST_FORMAT_LEFT, 25 * w);
    list->SetColumnType(1, "INT");
    inner->AddPage(list, _("List"));
    sizer->Add(inner, 1, wxEXPAND);
    panel->SetSizer(sizer);
    return panel;
}

}  // namespace

// The page is kept in m_coveragePanel because ShowLevelPages() takes it out of the notebook and
// puts it back. The time page stays in at all levels, so no pointer to it is kept.
wxWindow* kxProfiler::CreateCoveragePanel()
{
    m_coveragePanel = ChartAndListPage(m_notebook, m_coverageChart, m_coverageList, _("Run Coverages(%)"), ID_LIST);
    m_coverageChart->m_unitName = _("Percent(%)");
    // The coverage queries multiply the share of executed lines by 100, so no bar can be longer
    // than 100.
    m_coverageChart->m_fixedMaximum = 100.0;
    return m_coveragePanel;
}

wxWindow* kxProfiler::CreateTimeStatisticPanel()
{
    return ChartAndListPage(m_notebook, m_timeChart, m_timeList, _("Time(ms)"), ID_LIST);
}

// Puts the line list on the left and one of two editors on the right: the source itself, or a note
// that the source is not available. Both editors are children of the same splitter but only one is
// part of the split at a time, and LoadSource() swaps them.
wxWindow* kxProfiler::CreateSourecViewPanel()
{
    m_sourceSplitter = new wxSplitterWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxSize(800, 400),
                                            wxSP_3DSASH | wxNO_BORDER);
    m_sourceSplitter->SetMinimumPaneSize(0);
    m_sourceList = new MyListCtrl(m_sourceSplitter, ID_SOURCE_LIST, wxDefaultPosition, wxSize(100, 100),
                                  wxLC_REPORT, "ProfilerSource", false);
    const int w = GetTextExtent("H").GetWidth();
    const char* const columns[] = {"Line#", "Time[ms]", "Occur"};
    for (int i = 0; i < 3; ++i) {
        m_sourceList->InsertColumn(i, wxGetTranslation(columns[i]), wxLIST_FORMAT_LEFT, 8 * w);
        m_sourceList->SetColumnType(i, "INT");
    }
    auto makeEditor = [this, w]() {
        auto* editor = new TextCtrl(m_sourceSplitter, ObjectsFrame(), wxSUNKEN_BORDER, wxID_ANY, false);
        editor->SetMarginWidth(0, 4 * w);
        editor->SetMarginWidth(1, 0);
        editor->SetMarginWidth(2, 0);
        return editor;
    };
    m_sourceEditor = makeEditor();
    m_sourceEditor->SetReadOnly(true);
    m_noteEditor = makeEditor();
    m_noteEditor->SetText(_("Source code is not avaibale.(Modified)"));
    m_noteEditor->SetReadOnly(true);
    m_noteEditor->Hide();
    // The source editor takes the right pane first while the note stays hidden. LoadSource()
    // depends on this state, because it reads from the shown flag which editor is in the splitter.
    m_sourceSplitter->SplitVertically(m_sourceList, m_sourceEditor, 48 * w);
    m_sourceSplitter->Hide();
    return m_sourceSplitter;
}

bool kxProfiler::IsTabExists(const wxString& title) const
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (m_notebook->GetPageText(i) == title)
            return true;
    return false;
}

// Leaves Summary, Time and Source for a unit, and Summary, Coverage and Time for a run or all
// runs. Each page is checked by title first, so calling this again for the same level changes
// nothing. RemovePage() only detaches a window and does not delete it, which is why the panel can
// be hidden and added again later.
void kxProfiler::ShowLevelPages(bool unitLevel)
{
    const wxString cover = wxGetTranslation(TAB_COVER), source = wxGetTranslation(TAB_SOURCE);
    // A hidden window would get no tab of its own: shown before it is added.
    if (unitLevel) {
        if (!IsTabExists(source)) {
            m_sourceSplitter->Show();
            m_notebook->AddPage(m_sourceSplitter, source);
        }
        if (IsTabExists(cover)) {
            // The source page was appended at the end, so Coverage is still at index 1.
            m_notebook->RemovePage(1);
            m_coveragePanel->Hide();
        }
    } else {
        if (!IsTabExists(cover)) {
            m_coveragePanel->Show();
            m_notebook->InsertPage(1, m_coveragePanel, cover);
        }
        if (IsTabExists(source)) {
            // Index 3 is right only because Coverage has been put back first: the pages are now
            // Summary, Coverage, Time, Source. Removing before inserting would leave Source at
            // index 2.
            m_notebook->RemovePage(3);
            m_sourceSplitter->Hide();
        }
    }
}

// Replaces the grid's content and sets the gauge. The rows and t must describe the same totals,
// since the gauge is computed from t and not from the texts.
void kxProfiler::FillSummary(const std::vector<std::pair<wxString, wxString>>& rows, const ProfilerTotals& t)
{
    // The labels are long at every level, not only at the top one: both
    // columns are as wide as their longest text.
    const wxFont font = m_summaryGrid->GetDefaultCellFont();
    // These are the least widths; longer texts widen their column, with 12 pixels added so they do
    // not touch the border.
    int labels = 260, values = 150;
    for (const auto& row : rows) {
        int width = 0, height = 0;
        m_summaryGrid->GetTextExtent(row.first, &width, &height, nullptr, nullptr, &font);
        labels = std::max(labels, width + 12);
        m_summaryGrid->GetTextExtent(row.second, &width, &height, nullptr, nullptr, &font);
        values = std::max(values, width + 12);
    }
    m_summaryGrid->SetColSize(0, labels);
    // The value column takes the room the captions leave, but never less than its longest text.
    // With 500 pixels and captions of 300 it gets 200; with 400 pixels the remaining 100 would be
    // too little and it gets at least 150.
    m_summaryGrid->SetColSize(1, std::max(m_summaryGrid->GetClientSize().GetWidth() - labels, values));
    // Batching holds back repainting until EndBatch(), so the user does not see the grid empty
    // while its rows are replaced.
    m_summaryGrid->BeginBatch();
    if (m_summaryGrid->GetNumberRows() > 0)
        m_summaryGrid->DeleteRows(0, m_summaryGrid->GetNumberRows());
    m_summaryGrid->AppendRows(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        m_summaryGrid->SetCellValue(int(i), 0, rows[i].first);
        m_summaryGrid->SetCellValue(int(i), 1, rows[i].second);
    }
    m_gauge->m_fraction = CoverageFraction(t);
    m_gauge->Refresh();
    m_summaryGrid->EndBatch();
}

// The three loads catch their own errors, so a failure in one still lets the others fill their
// pages and the page set still changes.
void kxProfiler::LoadAllRuns()
{
    LoadAllRunsSummary();
    LoadAllRunsCoverage();
    LoadAllRunsStatistics();
    ShowLevelPages(false);
}

void kxProfiler::LoadAllRunsSummary()
{
    const int width = m_summaryGrid->GetClientSize().GetWidth();
    // Gives the columns usable widths even if the query below fails. When it succeeds,
    // FillSummary() sets them again from the texts.
    m_summaryGrid->SetColSize(0, 260);
    m_summaryGrid->SetColSize(1, std::max(width - 260, 100));
    try {
        const Rows rows = Select(kAllRunsTotals);
        ProfilerTotals t;
        if (!rows.empty()) {
            const auto& r = rows.front();
            t.runs = Long(r[0]);
            t.lines = Long(r[1]);
            t.covered = Long(r[2]);
            t.totalMs = Double(r[3]);
            t.averageMs = Double(r[4]);
            t.longer = Long(r[5]);
            t.longer10 = Long(r[6]);
            t.longer100 = Long(r[7]);
        }
        FillSummary(AllRunsSummaryRows(t), t);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Runs one query and shows its rows both as a list and as bars. labelColumn and valueColumn are
// positions in the select list: the unit queries pass 1 and 2 to skip the unit number in column 0.
// The list gets values rounded to two decimals, while the chart keeps the full number. The list is
// emptied before the query runs, so after an error it stays empty while the chart still has its
// former bars. The exception goes to the caller.
void kxProfiler::FillListAndChart(MyListCtrl* list, HzBar* chart, const wxString& sql, kxValueList values,
                                  int labelColumn, int valueColumn, const wxString& title,
                                  const wxString& category, bool sortByValue)
{
    list->ClearItems();
    const Rows rows = Select(sql, values);
    std::vector<xyPlot> bars;
    std::vector<std::vector<wxString>> items;
    for (const auto& row : rows) {
        xyPlot bar;
        bar.label = row[labelColumn];
        bar.value = Double(row[valueColumn]);
        bars.push_back(bar);
        items.push_back({row[labelColumn], ProfilerNumber(bar.value)});
    }
    list->SetData(items);
    // Sorting applies to the list only. The chart keeps the order of the query, so the "order by"
    // in the SQL decides which bar comes first.
    if (sortByValue)
        list->SortList(1, 1);
    chart->SetData(bars);
    chart->m_title = title;
    chart->m_labelAxisTitle = category;
    chart->Refresh();
}

// Coverage is the share of a run's lines with a nonzero total_occur: 8 of 10 lines give 80. The
// join leaves out runs that have no rows in the data table, so this page can show fewer runs than
// the time page.
void kxProfiler::LoadAllRunsCoverage()
{
    try {
        FillListAndChart(m_coverageList, m_coverageChart,
                         "select r.run_comment,s.cover,r.runid FROM PLSQL_PROFILER_RUNS r, \n"
                         "(SELECT RUNID, (SUM(DECODE(TOTAL_OCCUR,0,0,1))/COUNT(*)) * 100 cover FROM "
                         "PLSQL_PROFILER_DATA \nGROUP BY RUNID) s WHERE r.runid = s.runid order by s.cover desc",
                         {}, 0, 1, _("Run Coverages"), _("Run"), true);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Starts from the runs table alone, so a run without line data appears too, and one without a
// total counts as 0. "order by 3" refers to the computed time, which puts the longest run first.
void kxProfiler::LoadAllRunsStatistics()
{
    try {
        FillListAndChart(m_timeList, m_timeChart,
                         "select runid,run_comment,nvl(run_total_time,0)/1000/1000 from plsql_profiler_runs "
                         "order by 3 desc",
                         {}, 1, 2, _("Run Execution Times"), _("Run"), true);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Builds the addition to a chart title from the text of the selected tree item, for example "(Run:
// nightly)" or "(PACKAGE BODY: HR.EMP_PKG)". The format must have one placeholder when kind is
// empty and two when it is not. Without a selection the title gets no addition.
wxString kxProfiler::SelectedSuffix(const wxString& format, const wxString& kind) const
{
    const wxTreeItemId selected = m_explorer->GetSelection();
    if (!selected.IsOk())
        return wxString();
    return kind.empty() ? wxString::Format(format, m_explorer->GetItemText(selected))
                        : wxString::Format(format, kind, m_explorer->GetItemText(selected));
}

// Fills the summary, then the unit times, then the unit coverage, all within one try block. An
// error ends the sequence at that point, so the pages after it and the set of tabs stay as they
// were.
void kxProfiler::LoadByRunId(int runId)
{
    try {
        const Rows rows = Select(kRunTotals, Repeat(runId, 6));
        // A missing run is reported like a database error: the exception goes to the catch block
        // below, which logs it. Nothing has been changed yet, so the pages keep showing the former
        // selection.
        if (rows.empty())
            throw kxConnection::exception(_("ORA-01403: no data found"), -1);
        const auto& r = rows.front();
        ProfilerTotals t;
        t.runComment = r[0];
        t.runDate = r[1];
        t.lines = Long(r[2]);
        t.covered = Long(r[3]);
        t.packages = Long(r[4]);
        t.procedures = Long(r[5]);
        t.functions = Long(r[6]);
        t.triggers = Long(r[7]);
        t.totalMs = Double(r[8]);
        t.averageMs = Double(r[9]);
        t.longer = Long(r[10]);
        t.longer10 = Long(r[11]);
        t.longer100 = Long(r[12]);
        FillSummary(RunSummaryRows(t), t);

        const wxString suffix = SelectedSuffix(_("(Run: %s)"), wxString());
        FillListAndChart(m_timeList, m_timeChart,
                         "select  unit_number,unit_name, nvl(total_time,0)/1000/1000 from plsql_profiler_units "
                         "where runid = :id<int,in> order by total_time desc",
                         {kxWValue(runId)}, 1, 2, _("Unit Execution Times") + suffix, _("Unit"), true);
        // The statement binds the run id twice, once in the inner query and once outside, hence
        // Repeat(runId, 2). Units without line data have no row in v and are left out here, though
        // the time list above shows them.
        FillListAndChart(m_coverageList, m_coverageChart,
                         "select u.unit_number,u.unit_name,(v.t_occur/v.total)*100 cover from plsql_profiler_units u,\n"
                         "(select runid, unit_number ,count(*) total ,sum(decode(total_occur,0,0,1)) t_occur from "
                         "plsql_profiler_data\nwhere runid = :id1<int,in> group by runid,unit_number ) v\n"
                         "WHERE u.runid = :id<int,in> and  u.runid = v.runid and u.unit_number = v.unit_number "
                         "order by cover desc",
                         Repeat(runId, 2), 1, 2, _("Unit Coverages") + suffix, _("Unit"), true);
        ShowLevelPages(false);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Fills the summary, the time page and the line list of the source page for one unit. The line
// times are read once and shared by the chart and both lists. On an error the method returns
// without loading the source.
void kxProfiler::LoadByRunId_UnitNumber(int runId, int unitNumber, const COMMOM::kxObjectInfo& object)
{
    try {
        const Rows rows = Select(kUnitTotals, RunAndUnit(runId, unitNumber, 5));
        if (rows.empty())
            throw kxConnection::exception(_("ORA-01403: no data found"), -1);
        const auto& r = rows.front();
        ProfilerTotals t;
        t.unitName = r[0];
        t.unitStamp = r[1];
        t.runComment = r[2];
        t.runDate = r[3];
        t.lines = Long(r[4]);
        t.covered = Long(r[5]);
        t.totalMs = Double(r[6]);
        t.averageMs = Double(r[7]);
        t.longer = Long(r[8]);
        t.longer10 = Long(r[9]);
        t.longer100 = Long(r[10]);
        FillSummary(UnitSummaryRows(t), t);

        m_timeList->ClearItems();
        m_sourceList->ClearItems();
        // At this level the first column holds line numbers and not run comments or unit names.
        m_timeList->SetColumnType(0, "INT");
        kxValueList values{kxWValue(runId), kxWValue(unitNumber)};
        // The slowest line comes first, which gives the order of the bars in the chart; the source
        // list is put into its own order afterwards.
        const Rows lines = Select("select line#, nvl(total_time,0)/1000/1000,total_occur from plsql_profiler_data\n"
                                  "where runid = :id<int,in> and unit_number = :un_num<int,in> order by 2 desc",
                                  values);
        std::vector<xyPlot> bars;
        std::vector<std::vector<wxString>> timeRows, sourceRows;
        for (const auto& line : lines) {
            xyPlot bar;
            bar.label = line[0];
            bar.value = Double(line[1]);
            bars.push_back(bar);
            timeRows.push_back({line[0], ProfilerNumber(bar.value)});
            sourceRows.push_back({line[0], ProfilerNumber(bar.value), wxString::Format("%ld", Long(line[2]))});
        }
        m_timeList->SetData(timeRows);
        m_sourceList->SetData(sourceRows);
        // Sorts on column 0, the line number, so that the list runs alongside the source text next
        // to it.
        m_sourceList->SortList(0, 0);
        m_timeChart->SetData(bars);
        wxString kind = ObjectType2String(COMMOM::ObjectType(object.type));
        // A unit without an object type of its own comes back as NONE, and the title then says
        // ANONYMOUS BLOCK.
        if (kind == wxGetTranslation("NONE"))
            kind = wxGetTranslation("ANONYMOUS BLOCK");
        m_timeChart->m_title = _("Line Execution Times") + SelectedSuffix("(%s: %s)", kind);
        m_timeChart->m_labelAxisTitle = _("Line Number");
        m_timeChart->Refresh();
        ShowLevelPages(true);
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return;
    }
    LoadSource(runId, unitNumber, object);
}

// Shows the unit's source only if the object in the database still has the time stamp stored by
// the profiler; otherwise the line numbers might point into different text, and the note is shown
// instead. Errors are logged here and leave the editors as they are.
void kxProfiler::LoadSource(int runId, int unitNumber, const COMMOM::kxObjectInfo& object)
{
    // Exactly one of the two editors is shown, and that one is in the splitter. If the one to be
    // hidden is not shown, the right editor is already in place and there is nothing to replace.
    // ReplaceWindow() does not delete or hide the old window, so that is done here.
    auto show = [this](TextCtrl* shown, TextCtrl* hidden) {
        if (hidden->IsShown())
            m_sourceSplitter->ReplaceWindow(hidden, shown);
        hidden->Hide();
        shown->Show();
    };
    try {
        // The object of the unit's own type: a package body's specification
        // has the same name and may well keep the profiled stamp.
        const wxString type = ObjectType2String(COMMOM::ObjectType(object.type));
        kxValueList check{kxWValue(object.owner), kxWValue(object.name), kxWValue(type), kxWValue(runId),
                          kxWValue(unitNumber)};
        // all_objects keeps its timestamp as text in the form YYYY-MM-DD:HH24:MI:SS, so the
        // profiler's date is formatted the same way before comparing. CHR(58) is the colon;
        // written like this, the statement has no colons other than those of its bind names. A
        // unit whose object is gone, altered or not visible to the user gives no row.
        const Rows same = Select(
            "select 'x' from all_objects obj\nwhere  obj.owner= :own<CHAR[130]> and obj.object_name = "
            ":oname<CHAR[130]> and obj.object_type = :otype<CHAR[31]>\nand exists ( select null from  plsql_profiler_units pu\nwhere pu.runid = :id<INT> "
            "and unit_number = :um<INT>\nand obj.timestamp = to_char(pu.unit_timestamp, "
            "'YYYY-MM-DD'||CHR(58)||'HH24'||CHR(58)||'MI'||CHR(58)||'SS'))",
            check);
        if (same.empty()) {
            show(m_noteEditor, m_sourceEditor);
            return;
        }
        kxValueList values{kxWValue(object.owner), kxWValue(object.name), kxWValue(type)};
        // Read in line order: the catalog gives no order of its own.
        const Rows lines = Select("select text from all_source\nwhere owner = :own<CHAR[130]> and name = "
                                  ":oname<CHAR[130]> and type = :otype<CHAR[31]> order by line",
                                  values);
        wxString text;
        // The lines in all_source carry their own line breaks, so they are joined without adding
        // any.
        for (const auto& line : lines)
            text += line[0];
        if (object.type == COMMOM::OT_TRIGGER)
            text = TriggerBodyFrom(text);
        // The editor is read-only for the user, so the lock is lifted just for SetText() and set
        // again at once.
        m_sourceEditor->SetReadOnly(false);
        m_sourceEditor->SetText(text);
        m_sourceEditor->SetReadOnly(true);
        show(m_sourceEditor, m_noteEditor);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Moves the source editor to the line chosen in the list. The line number comes from the text of
// the row's first column and not from the row index, so it stays right when the list is sorted
// differently. Nothing happens while the note is shown in place of the source.
void kxProfiler::OnListSourceSelected(wxListEvent& event)
{
    const std::vector<wxString>* row = m_sourceList->GetData(unsigned(event.GetIndex()));
    long line = 0;
    if (row && !row->empty() && (*row)[0].ToLong(&line) && m_sourceEditor->IsShown()) {
        m_sourceEditor->GotoLine(int(line) - 1);
        // This event only notifies the editor as if focus had come from the list; it does not
        // itself move the keyboard focus. It is queued, so it is handled after the list has
        // finished with the selection.
        wxFocusEvent focus(wxEVT_SET_FOCUS, m_sourceEditor->GetId());
        focus.SetWindow(m_sourceList);
        focus.SetEventObject(m_sourceEditor);
        m_sourceEditor->GetEventHandler()->AddPendingEvent(focus);
    }
    event.Skip();
}

// Shows one run, or all runs for a number below 1, and moves the tree selection to match. The
// pages are loaded directly and do not depend on the selection event. A run that is not in the
// tree leaves the selection unchanged.
void kxProfiler::InitRunId(int runId)
{
    if (runId < 1) {
        LoadAllRuns();
        m_explorer->SelectItem(m_explorer->GetRootItem());
        return;
    }
    LoadByRunId(runId);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_explorer->GetFirstChild(m_explorer->GetRootItem(), cookie); child.IsOk();
         child = m_explorer->GetNextChild(m_explorer->GetRootItem(), cookie)) {
        auto* data = dynamic_cast<profilerItemData*>(m_explorer->GetItemData(child));
        if (data && data->runId == runId) {
            m_explorer->SelectItem(child);
            break;
        }
    }
}

void kxProfiler::InitialUnitsTime()
{
    // Units the server left without a total get the sum of their lines. The
    // change is committed on a session of its own, so the user's pending
    // work on this session is never committed with it; rows that session
    // cannot lock now are left for a later time.
    try {
        // A cheap check first: the separate session is opened only if at least one unit has total
        // 0 although some of its lines took time.
        const Rows todo = Select("select count(*) from plsql_profiler_units pu where pu.total_time = 0 and exists "
                                 "(select null from plsql_profiler_data pd where pd.runid = pu.runid and "
                                 "pd.unit_number = pu.unit_number and pd.total_time > 0)");
        if (todo.empty() || Long(todo[0][0]) == 0 || !CurrentSession())
            return;
        kxSideSession own(*CurrentSession());
        std::vector<kxWValue> none;
        // The rollback has to run while the side session still exists, so it needs this inner
        // block. The exception is then thrown again and logged by the outer one.
        try {
            { kxQuery lock(own.get(), "select runid from plsql_profiler_units where total_time = 0 for update nowait"); }
            own->execute("update plsql_profiler_units pu set pu.total_time = (select nvl(sum(pd.total_time),0) "
                        "from plsql_profiler_data pd where pd.runid = pu.runid and pd.unit_number = pu.unit_number) "
                        "where pu.total_time = 0",
                        none);
            own->commit();
        } catch (const kxConnection::exception&) {
            own->rollback();
            throw;
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Deletes the selected run in one of two ways. First a side session tries to lock and delete it,
// which works for a committed run that nobody holds. If that session cannot see the run, or finds
// it locked, the user is asked whether to delete it in the current session, which commits
// everything pending there. The tree item goes away only after a successful commit.
void kxProfiler::Remove()
{
    if (wxMessageBox(_("Delete Run data permanently ?"), _("Confirm"), wxYES_NO, this) != wxYES)
        return;
    const wxTreeItemId item = m_explorer->GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<profilerItemData*>(m_explorer->GetItemData(item)) : nullptr;
    if (!data)
        return;
    const int run = data->runId;
    // Runs from the detail to the top, lines, then units, then the run itself, so no step removes
    // a row that remaining rows still refer to.
    const char* const deletes[] = {"DELETE plsql_profiler_data WHERE runid = %i",
                                   "DELETE plsql_profiler_units WHERE runid = %i",
                                   "DELETE plsql_profiler_runs WHERE runid = %i"};
    std::vector<kxWValue> none;
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // The delete and its commit run on a session of their own, so the
    // user's unrelated work on this session is not committed with them.
    bool done = false;
    try {
        kxSideSession own(*session);
        try {
            kxValueList id{kxWValue(run)};
            kxQuery lock(own.get(), "select runid from plsql_profiler_runs where runid = :r<int,in> for update nowait", id);
            // No row means the side session cannot see the run, as with one the user's session has
            // inserted but not committed. done then stays false and the second way below is
            // offered.
            if (!lock.eof()) {
                for (const char* sql : deletes)
                    own->execute(wxString::Format(sql, run), none);
                own->commit();
                done = true;
            }
        } catch (const kxConnection::exception& e) {
            own->rollback();
            // Locked by this session's own pending work: asked below.
            if (e.GetCode() != 54)
                throw;
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return;
    }
    if (!done) {
        // The run is not committed yet: it is part of this session's work.
        if (wxMessageBox(_("The run is not committed yet. Deleting it commits all pending work of this "
                           "session. Delete and commit ?"),
                         _("Confirm"), wxYES_NO | wxNO_DEFAULT, this) != wxYES)
            return;
        // Kept so that the handler below can tell whether the transaction is still the same one.
        // It is read again just before the commit, because the deletes may have started a
        // transaction in between.
        unsigned long before = transaction_watch::Number(*session);
        try {
            // If a delete fails, only the deletes are undone: with the units statement failing,
            // the lines already deleted come back, and the user's earlier uncommitted work stays
            // pending.
            session->execute("savepoint sp_one", none);
            try {
                for (const char* sql : deletes)
                    session->execute(wxString::Format(sql, run), none);
            } catch (const kxConnection::exception& e) {
                LogError(e);
                session->execute("rollback to sp_one", none);
                return;
            }
            // All the session's work is committed: its deferred
            // constraints may wait for another session's row.
            before = transaction_watch::Number(*session);
            database_wait::Run(this, *session, [session] { session->commit(); });
        } catch (const kxConnection::exception& e) {
            LogError(e);
            // A refused commit rolled back the run with the rest: the
            // explorer shows the runs the database still holds.
            if (transaction_watch::Number(*session) != before) {
                m_explorer->Load();
                InitRunId(0);
            }
            return;
        }
    }
    // Reached only after a commit. The branch that reloads the tree, and so invalidates this item
    // id, has already returned.
    m_explorer->Delete(item);
}

// Reads the runs again and goes back to the "All Runs" level; the former selection and the opened
// runs are not restored.
void kxProfiler::RefreshExplorer(wxCommandEvent&)
{
    m_explorer->Load();
    InitRunId(0);
}

void kxProfiler::OnRemove(wxCommandEvent&)
{
    Remove();
}

// Opens the object described in the item's data. Only unit items carry a filled description, and
// the button is enabled only for those with a known type.
void kxProfiler::Open(wxCommandEvent&)
{
    const wxTreeItemId item = m_explorer->GetSelection();
    auto* data = item.IsOk() ? dynamic_cast<profilerItemData*>(m_explorer->GetItemData(item)) : nullptr;
    if (data)
        OpenObjectOnTab(data->object);
}

void kxProfiler::OnTreeExplorerItemChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    auto* data = item.IsOk() ? dynamic_cast<profilerItemData*>(m_explorer->GetItemData(item)) : nullptr;
    if (!data)
        return;
    // Open needs a real unit with a known object type, which excludes the root, the runs and units
    // of type 0 such as anonymous blocks.
    m_toolBar->EnableTool(ID_OPEN, data->object.type != 0 && data->runId > 0 && data->unitNumber > 0);
    // Only direct children of the root are runs. The root has no parent and units have a run as
    // parent, so Remove is disabled for both.
    m_toolBar->EnableTool(ID_REMOVE, m_explorer->GetItemParent(item) == m_explorer->GetRootItem());
}

// ---------------------------------------------------------------- tables

bool kxProfiler::CheckSetupProfiler()
{
    // Returns true when the tab can be opened: the runs table is found among the user's own
    // tables, or the user agrees to create the tables and that succeeds. No session, a failed
    // query or a refusal gives false.
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    try {
        kxQuery query(session, "select count(*) from user_tables where table_name  = 'PLSQL_PROFILER_RUNS'");
        if (query.eof() || Long(wxString(query.readValue())) != 0)
            return true;
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return false;
    }
    if (wxMessageBox(ProfilerSetupQuestion(session->GetUser()), _("Confirm"), wxYES_NO,
                     HostWindow()) != wxYES)
        return false;
    return CreateProfilerTable();
}

bool kxProfiler::CreateProfilerTable()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    try {
        // The statements run in the order of the list, each announced in the session log first;
        // constructing the query object is what executes it. The first error stops the loop, and
        // nothing here takes back the steps already done.
        for (const ProfilerObjectStatement& step : ProfilerObjectStatements()) {
            LogSessionInfo(wxGetTranslation(step.message));
            kxQuery run(session, step.sql);
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return false;
    }
    return true;
}

void RegisterProfilerTab()
{
    // The callback returns nullptr when the tables are missing and were not created, so no panel
    // is constructed in that case. Otherwise InitRunId(0) fills the new tab with all runs, since
    // the constructor loads only the tree.
    RegisterToolTab(6096, [](wxWindow* notebook) -> kxPanelBase* {
        if (!kxProfiler::CheckSetupProfiler())
            return nullptr;
        auto* tab = new kxProfiler(notebook, -1, COMMOM::kxObjectInfo());
        tab->InitRunId(0);
        return tab;
    });
}
