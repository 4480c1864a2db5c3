/*
 * Turns a small form into one select over the database's object dictionary and shows the rows it
 * returns. ObjectSearchStatement builds the SQL from plain values without touching a control; the
 * panel reads the form, hands the statement to its base class to run, and fills the list when rows
 * come back. SplitSearchName and SearchPeriodTest also serve the recycle bin search. A period
 * label is the key to its SQL test, so the choice list and the test table must use the same
 * wording.
 */
#include "plsql/search_object.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <iterator>

#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/statement_event.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "plsql/search_code.h"
#include "plsql/search_recycle.h"

// Creation by class name goes through the default constructor, which leaves the control pointers
// null until init() runs.
wxIMPLEMENT_DYNAMIC_CLASS(kxSearchObject, kxSearchTab);

wxBEGIN_EVENT_TABLE(kxSearchObject, kxSearchTab)
    EVT_BUTTON(kxSearchObject::ID_SEARCH, kxSearchObject::OnSearch)
    EVT_KX_STATEMENT(kxSearchObject::OnStatementEvent)
wxEND_EVENT_TABLE()

namespace {

// In this list and in kTypes the first entry means no condition. The other labels go into the SQL
// upper-cased, so "Package Body" becomes OBJECT_TYPE = 'PACKAGE BODY'; rewording a label changes
// the query.
const char* const kStatuses[] = {"Any Status", "Valid", "Invalid"};
const char* const kTypes[] = {"Any Object", "Cluster",  "Function", "Index",     "Procedure",
                              "Package",    "Package Body", "Sequence", "Synonym", "Table",
                              "Trigger",    "Type",     "Type Body", "View"};
const char* const kPeriods[] = {"Anytime",   "Yesterday",  "Today",     "This Week",
                                "Last Week", "This Month", "Last Month"};

struct PeriodTest {
    const char* period;
    const char* test;
};
// Both sides are dates cut to midnight, so BETWEEN takes in the whole of its last day. If the week
// starts on Sunday the 12th and today is Wednesday the 15th, "This Week" covers the 12th to the
// 15th and "Last Week" the 5th to the 11th. The lookup is by label, so the order here need not
// follow kPeriods; "Anytime" has no row and yields an empty test.
const PeriodTest kPeriodTests[] = {
    {"Today", "= trunc(sysdate) "},
    {"Yesterday", " =  trunc(sysdate) - 1 "},
    {"This Week", "BETWEEN trunc(sysdate,'D') AND trunc(sysdate) "},
    {"Last Week", "BETWEEN trunc(sysdate,'D') - 7 AND trunc(sysdate,'D') - 1 "},
    {"This Month", "BETWEEN trunc(sysdate,'MM') AND trunc(sysdate) "},
    {"Last Month", "BETWEEN add_months(trunc(sysdate,'MM'),-1) AND trunc(sysdate,'MM') - 1"},
};

// The arrays hold untranslated text; translating here uses the language active when the form is
// built.
wxArrayString Choices(const char* const* texts, size_t count)
{
    wxArrayString out;
    for (size_t i = 0; i < count; ++i)
        out.Add(wxGetTranslation(texts[i]));
    return out;
}

kxConnection* Session()
{
    return CurrentSession();
}

}  // namespace

void SplitSearchName(const wxString& text, wxString& owner, wxString& name)
{
    // The '\0' switches off wxSplit's escape character, so a backslash in the text stays an
    // ordinary character. "SCOTT.EMP" and "SCOTT.EMP." both give SCOTT and EMP, while "A.B.C" has
    // three pieces and stays whole as the name.
    wxArrayString pieces = wxSplit(text, '.', '\0');
    if (pieces.size() > 1 && pieces.Last().empty())
        pieces.RemoveAt(pieces.size() - 1);
    owner.clear();
    name = text;
    if (pieces.size() == 2) {
        owner = pieces[0];
        name = pieces[1];
    }
}

wxString SearchPeriodTest(const wxString& period)
{
    // Compares translated labels, because the choice controls return the translated text.
    for (const PeriodTest& p : kPeriodTests)
        if (period == wxGetTranslation(p.period))
            return p.test;
    return wxString();
}

kxSearchThread::Statement ObjectSearchStatement(const wxString& nameText, const wxString& status,
                                                const wxString& type, const wxString& period,
                                                bool dbaViews, double serverVersion)
{
    wxString owner, name;
    // Unquoted Oracle names are stored in upper case, so the pattern is raised to match them.
    SplitSearchName(nameText.Upper(), owner, name);

    kxSearchThread::Statement out;
    wxString clause;
    // The first condition stands alone and later ones get "AND " in front; the line feed ending a
    // condition keeps it apart from the next.
    auto add = [&clause](const wxString& condition) {
        clause += clause.empty() ? condition : "AND " + condition;
    };
    // Each placeholder is added together with its bind value, so the two stay equal in number and
    // order. An empty part adds neither.
    if (!owner.empty()) {
        add("owner LIKE :own<CHAR[130],in>\n");
        out.binds.emplace_back(owner);
    }
    if (!name.empty()) {
        add("object_name LIKE :nam<CHAR[130],in>\n");
        out.binds.emplace_back(name);
    }
    if (status != wxGetTranslation(kStatuses[0]))
        add(wxString::Format("STATUS = '%s'\n", status.Upper()));
    if (type != wxGetTranslation(kTypes[0]))
        add(wxString::Format("OBJECT_TYPE = '%s'\n", type.Upper()));
    const wxString test = SearchPeriodTest(period);
    if (!test.empty())
        clause += clause.empty() ? "trunc(last_ddl_time) " + test
                                 : "AND trunc(last_ddl_time) " + test + "\n";
    // Dropped tables can still appear in dba_objects under their recycle bin names; this leaves
    // them out. The comparison is strict, so a version of exactly 10 does not get the condition.
    if (dbaViews && serverVersion > 10)
        add("object_name not in (select OBJECT_NAME from DBA_RECYCLEBIN)");

    out.sql = dbaViews ? "select object_name,owner,object_type,created,last_ddl_time,status from "
                         "sys.dba_objects "
                       : "select object_name,owner,object_type,created,last_ddl_time,status from "
                         "sys.all_objects ";
    if (!clause.empty())
        out.sql += " where " + clause;
    out.sql += " order by object_name";
    return out;
}

kxSearchObject::kxSearchObject(wxWindow* parent, int id) : kxSearchTab(parent, id)
{
    init();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
}

void kxSearchObject::init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 0, 0);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;

    kxConnection* session = Session();
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Name (Like):")), 0, flags, 5);
    // For user SCOTT the box starts as "SCOTT.%", which finds everything in that user's own
    // schema. Without a session it starts empty.
    m_name = new wxComboBox(this, wxID_ANY, session ? session->GetUser().Upper() + ".%" : wxString(),
                            wxDefaultPosition, wxSize(200, -1));
    grid->Add(m_name, 0, flags, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Status:")), 0, flags, 5);
    m_status = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            Choices(kStatuses, std::size(kStatuses)));
    m_status->SetSelection(0);
    grid->Add(m_status, 0, flags, 5);
    m_search = new wxButton(this, ID_SEARCH, _("&Search"));
    m_search->SetDefault();
    grid->Add(m_search, 0, flags, 5);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Type(s):")), 0, flags, 5);
    m_type = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          Choices(kTypes, std::size(kTypes)));
    m_type->SetSelection(0);
    grid->Add(m_type, 0, flags, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Last modified:")), 0, flags, 5);
    m_period = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            Choices(kPeriods, std::size(kPeriods)));
    m_period->SetSelection(0);
    grid->Add(m_period, 0, flags, 5);
    top->Add(grid, 0, wxALL, 5);

    m_list = new kxListCtrl(LIST_SEARCH_OBJECTS, this, ID_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT);
    top->Add(m_list, 1, wxGROW | wxALL, 0);

    m_statusBar = new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP | wxNO_BORDER);
    const int widths[] = {150, -1};
    m_statusBar->SetFieldsCount(2, widths);
    top->Add(m_statusBar, 0, wxGROW, 0);
    SetSizer(top);
    // Must come after both controls are created, since the base class receives their pointers
    // here.
    SetSearchControls(m_search, m_statusBar, 1);
}

kxSearchThread::Statement kxSearchObject::BuildSearchSql() const
{
    kxConnection* session = Session();
    // Without a session this falls back to the ALL_ view and version 0, which also leaves out the
    // recycle bin condition.
    return ObjectSearchStatement(m_name->GetValue(), m_status->GetStringSelection(),
                                 m_type->GetStringSelection(), m_period->GetStringSelection(),
                                 session && session->UseDbaViews(),
                                 session ? session->GetVersion() : 0);
}

void kxSearchObject::OnSearch(wxCommandEvent&)
{
    // The form is read when the base class calls the lambda, not when it is passed.
    SearchOrStop([this] { return std::vector<kxSearchThread::Statement>{BuildSearchSql()}; });
}

void kxSearchObject::OnStatementEvent(kxStatementEvent& event)
{
    HandleStatementEvent(event);
}

void kxSearchObject::ClearResults()
{
    m_list->ClearItems();
    // Repaints at once, so the old rows do not stay on screen until the next paint event.
    m_list->Update();
}

wxString kxSearchObject::LoadResults(std::vector<kxSearchThread::Rows>& rows)
{
    // One statement was sent, so the first row set is the whole result; no row set counts as 0
    // found.
    const int found = rows.empty() ? 0 : m_list->LoadSearchObjects(rows.front());
    return wxString::Format(_("%d objects found.."), found);
}

void RegisterSearchTabs()
{
    // The stated return type makes each lambda yield the base pointer although it creates a
    // derived panel. The notebook becomes the window parent and so owns the panel.
    RegisterToolTab(6033, [](wxWindow* notebook) -> kxPanelBase* {
        return new kxSearchObject(notebook, -1);
    });
    RegisterToolTab(6032, [](wxWindow* notebook) -> kxPanelBase* {
        return new kxSearchCodePanel(notebook, -1);
    });
    RegisterToolTab(6034, [](wxWindow* notebook) -> kxPanelBase* {
        return new kxSearchRecyclePanel(notebook, -1);
    });
}
