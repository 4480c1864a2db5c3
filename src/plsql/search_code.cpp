/*
 * Searches stored source and view text in the database for a string and lists each matching line,
 * from which the object can be opened. The panel's controls are read into a form, which becomes
 * one query on the source views and, when views are wanted, a second on the view definitions. The
 * base tab takes these statements and the rows come back as one set per statement, in the same
 * order. The source query filters by text on the server; whole words, and all matching in view
 * text, are decided here on the fetched rows. The list keeps four strings per row, and opening an
 * item relies on their order.
 */
#include "plsql/search_code.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "db/connection.h"
#include "db/statement_event.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxSearchCodePanel, kxSearchTab);

wxBEGIN_EVENT_TABLE(kxSearchCodePanel, kxSearchTab)
    EVT_BUTTON(kxSearchCodePanel::ID_SEARCH, kxSearchCodePanel::OnSearch)
    EVT_KX_STATEMENT(kxSearchCodePanel::OnStatementEvent)
    EVT_RADIOBUTTON(kxSearchCodePanel::ID_USER_SCHEMA, kxSearchCodePanel::OnSchemaClicked)
    EVT_RADIOBUTTON(kxSearchCodePanel::ID_ALL_SCHEMAS, kxSearchCodePanel::OnSchemaClicked)
wxEND_EVENT_TABLE()

namespace {

// Indexed in step with the form's type flags and the first seven check boxes, so a new type has to
// go in at the same position in all of them.
const char* const kSourceTypes[] = {"PROCEDURE", "FUNCTION", "PACKAGE", "PACKAGE BODY",
                                    "TYPE",      "TYPE BODY", "TRIGGER"};
// Same order as the source types, plus View at index 7, which has no entry there because views are
// fetched by their own query.
const char* const kTypeLabels[] = {"Procedure", "Function", "Package", "Package Body",
                                   "Type",      "Type Body", "Trigger", "View"};

// The owner condition both queries share; its value is bound.
void AddOwnerCondition(const SourceSearchForm& form, const wxString& user, kxSearchThread::Statement& s)
{
    // The condition is written without a leading AND, so it must come directly after WHERE. Its
    // bind is appended here, before the one for the text, matching the order of the placeholders
    // in the statement.
    if (form.allSchemas) {
        s.sql += "OWNER LIKE :own<CHAR[130],in>";
        // Oracle stores unquoted names in upper case, so the pattern is raised to match. The added
        // percent sign makes it a prefix: "hr" becomes "HR%" and finds HR as well as HR_TEST.
        s.binds.emplace_back(form.ownerPattern.Upper() + "%");
    } else {
        s.sql += "OWNER = :own<CHAR[130],in>";
        s.binds.emplace_back(user);
    }
}

bool IsWordChar(wxUniChar c)
{
    // Only letters and digits belong to a word; blanks, punctuation and underscores end one.
    return wxIsalnum(c.GetValue()) != 0;
}

}  // namespace

// Builds the quoted list from the ticked types. Procedure and Trigger give 'PROCEDURE','TRIGGER',
// and the last comma is then dropped. The values come from the fixed table above, so they can
// stand in the SQL as literals.
wxString SourceTypeCondition(const SourceSearchForm& form)
{
    wxString list;
    for (int i = 0; i < 7; ++i)
        if (form.types[i])
            list += wxString::Format("'%s',", kSourceTypes[i]);
    // With no type ticked the query still runs but returns nothing, which keeps the source rows in
    // first place and the view rows in second.
    if (list.empty())
        return "AND 1=2 ";
    list.RemoveLast();
    return wxString::Format("AND TYPE IN (%s)\n", list);
}

// Selects owner, name, type, line and text in the order LoadSearchCode reads them by index. The
// whole word option is not part of the SQL, so the query may return more lines than the list
// finally shows.
kxSearchThread::Statement SourceSearchStatement(const SourceSearchForm& form, const wxString& user, bool dbaViews)
{
    kxSearchThread::Statement s;
    s.sql = dbaViews ? "SELECT owner,name,type,line,text FROM SYS.DBA_SOURCE "
                     : "SELECT owner,name,type,line,text FROM SYS.ALL_SOURCE ";
    s.sql += "WHERE ";
    AddOwnerCondition(form, user, s);
    s.sql += " " + SourceTypeCondition(form);
    // Both sides of the LIKE must be treated alike: the column is wrapped in UPPER exactly when
    // the text is raised below. LTRIM lets an indented line count as starting with the text.
    // Searching "begin" with Start With and no case gives UPPER(LTRIM(TEXT)) LIKE 'BEGIN%'.
    const wxString column = form.caseSensitive ? (form.startWith ? "LTRIM(TEXT)" : "TEXT")
                                               : (form.startWith ? "UPPER(LTRIM(TEXT))" : "UPPER(TEXT)");
    const wxString text = form.caseSensitive ? form.text : form.text.Upper();
    s.sql += "AND " + column + " LIKE :txt<CHAR[4000],in> ";
    s.binds.emplace_back(form.startWith ? text + "%" : "%" + text + "%");
    s.sql += " ORDER BY OWNER,NAME,LINE";
    return s;
}

// Has no condition on the text, since the view text column is a LONG and Oracle does not allow
// LIKE on one. Every view of the chosen owners is fetched and ViewHits does the matching.
kxSearchThread::Statement ViewSearchStatement(const SourceSearchForm& form, const wxString& user, bool dbaViews)
{
    kxSearchThread::Statement s;
    s.sql = dbaViews ? "SELECT owner,view_name,text from  sys.dba_views " : "SELECT owner,view_name,text from  sys.all_views ";
    s.sql += "WHERE ";
    AddOwnerCondition(form, user, s);
    return s;
}

// Tries each place where the word occurs until one has no word character on either side. For "ID"
// in "VOID ID", the match at 2 fails because of the O before it; the next, at 5, follows a blank
// and ends the line, so the answer is true.
bool HasWholeWord(const wxString& line, const wxString& word, bool caseSensitive)
{
    // An empty word would be found at position 0 of any line, so it is refused first. A whole word
    // search for nothing therefore lists nothing.
    if (word.empty())
        return false;
    const wxString haystack = caseSensitive ? line : line.Upper();
    const wxString needle = caseSensitive ? word : word.Upper();
    for (size_t at = haystack.find(needle); at != wxString::npos; at = haystack.find(needle, at + 1)) {
        const size_t after = at + needle.length();
        const bool before = at > 0 && IsWordChar(haystack[at - 1]);
        // The length test comes first so that a match at the very end of the line reads no
        // character behind it.
        const bool behind = after < haystack.length() && IsWordChar(haystack[after]);
        if (!before && !behind)
            return true;
    }
    return false;
}

std::vector<std::pair<int, wxString>> ViewHits(const wxString& viewText, const wxString& text, bool caseSensitive,
                                               bool wholeWord)
{
    std::vector<std::pair<int, wxString>> hits;
    const wxString needle = caseSensitive ? text : text.Upper();
    int number = 0;
    // The zero escape character switches off wxSplit's default backslash escaping, so backslashes
    // in the view text stay as they are.
    for (const wxString& line : wxSplit(viewText, '\n', '\0')) {
        if (line.empty())
            continue;
        ++number;
        // HasWholeWord gets the text as typed because it does its own case folding; only the plain
        // match uses the prepared needle.
        if (wholeWord ? HasWholeWord(line, text, caseSensitive) : (caseSensitive ? line : line.Upper()).Contains(needle))
            hits.emplace_back(number, line);
    }
    return hits;
}

// ---------------------------------------------------------------- list

CodeListCtrl::CodeListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, bool saveLayout)
    : MyListCtrl(parent, id, pos, size, style, name, saveLayout), CSystemImageList(16)
{
    // SetImageList, unlike AssignImageList, does not pass ownership to the control, so the images
    // must outlive their use by it.
    SetImageList(m_imageList, wxIMAGE_LIST_SMALL);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // Header clicks no longer reach this handler, so they do not reorder the rows through it.
    // Unbind only finds a handler when method and object match those given to Bind, hence the
    // cast.
    Unbind(wxEVT_LIST_COL_CLICK, &CodeListCtrl::OnColumnClicked, static_cast<MyListCtrl*>(this));
    const int w = GetTextExtent("H").GetWidth();
    InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, 30 * w);
    InsertColumn(1, _("Line"), wxLIST_FORMAT_LEFT, 10 * w);
    InsertColumn(2, _("Text"), wxLIST_FORMAT_LEFT, 45 * w);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CodeListCtrl::OnListDoubleClicked, this);
    Bind(wxEVT_CONTEXT_MENU, &CodeListCtrl::OnContextMenu, this);
    Bind(wxEVT_MENU, &CodeListCtrl::OnOpen, this, ID_OPEN);
}

// Objects of the session's own user are shown without owner: for user SCOTT, SCOTT.EMP_PKG shows
// as EMP_PKG, while HR.EMP_PKG keeps its prefix. OpenItem turns the name back into owner and name.
wxString CodeListCtrl::DisplayName(const wxString& owner, const wxString& name) const
{
    kxConnection* session = CurrentSession();
    if (session && owner == session->GetUser())
        return name;
    return wxString::Format("%s.%s", owner, name);
}

// Starts a fresh list and returns how many rows passed the filter. It has to run before
// LoadViewSearchCode, which adds to what is there.
int CodeListCtrl::LoadSearchCode(const kxSearchThread::Rows& rows, bool wholeWord, const wxString& text,
                                 bool caseSensitive)
{
    ClearItems();
    int count = 0;
    for (const auto& row : rows) {
        if (row.size() < 5)
            continue;
        if (wholeWord && !HasWholeWord(row[4], text, caseSensitive))
            continue;
        // The query's type and line change places here: the list shows name, line and text as
        // columns 0 to 2, and the type goes last, at index 3, where the icon and OpenItem look for
        // it.
        m_rows.push_back({DisplayName(row[0], row[1]), row[3], row[4], row[2]});
        // Each entry in the order list is the index of the row just added, so it must be pushed
        // after the row.
        m_order.push_back(unsigned(m_rows.size() - 1));
        ++count;
    }
    UpdateCount();
    Refresh(false);
    return count;
}

// Does not clear the list, so view hits follow the source hits. One fetched row holds a whole view
// and can yield several list rows, one per matching line.
int CodeListCtrl::LoadViewSearchCode(const kxSearchThread::Rows& rows, bool wholeWord, const wxString& text,
                                     bool caseSensitive)
{
    int count = 0;
    for (const auto& row : rows) {
        if (row.size() < 3)
            continue;
        const wxString name = DisplayName(row[0], row[1]);
        // A whole word is asked of view lines too: a line holding the text
        // only inside longer words is no hit there either.
        for (const auto& hit : ViewHits(row[2], text, caseSensitive, wholeWord)) {
            // The database returns no type for views, so it is filled in here; the icon and
            // OpenItem need it as they do for source rows.
            m_rows.push_back({name, wxString::Format("%i", hit.first), hit.second, "VIEW"});
            m_order.push_back(unsigned(m_rows.size() - 1));
            ++count;
        }
    }
    UpdateCount();
    Refresh(false);
    return count;
}

int CodeListCtrl::OnGetItemImage(long item) const
{
    const std::vector<wxString>* row = GetData(unsigned(item));
    // The object type's numeric value serves as the image index, so the image list has to follow
    // the order of that enumeration. A missing or short row gets image 0.
    return row && row->size() > 3 ? int(String2ObjectType((*row)[3])) : 0;
}

void CodeListCtrl::OpenItem(long item)
{
    const std::vector<wxString>* row = GetData(unsigned(item));
    if (!row || row->size() < 4)
        return;
    COMMOM::kxObjectInfo info;
    const wxString& name = (*row)[0];
    // A dot means DisplayName put the owner in front: "HR.EMP_PKG" splits into HR and EMP_PKG.
    // Without one, the object belongs to the current session's user.
    if (name.Contains(".")) {
        const wxArrayString parts = wxSplit(name, '.', '\0');
        info.owner = parts[0];
        info.name = parts.size() > 1 ? parts[1] : wxString();
    } else {
        kxConnection* session = CurrentSession();
        info.owner = session ? session->GetUser() : wxString();
        info.name = name;
    }
    info.type = String2ObjectType((*row)[3]);
    OpenObjectOnTab(info);
}

void CodeListCtrl::OnListDoubleClicked(wxListEvent& event)
{
    OpenItem(event.GetIndex());
}

void CodeListCtrl::OnContextMenu(wxContextMenuEvent&)
{
    if (GetSelectedItemCount() == 0)
        return;
    wxMenu menu;
    menu.Append(ID_OPEN, _("Open.."));
    PopupMenu(&menu);
}

void CodeListCtrl::OnOpen(wxCommandEvent&)
{
    // With several rows selected, only the first is opened.
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item >= 0)
        OpenItem(item);
}

// ---------------------------------------------------------------- panel

kxSearchCodePanel::kxSearchCodePanel(wxWindow* parent, int id) : kxSearchTab(parent, id)
{
    // Builds the controls first, because the size hints below are taken from the sizer that init
    // sets.
    init();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
}

void kxSearchCodePanel::init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Must exist before the two pages are created, as both use it as their parent.
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    m_notebook->AddPage(CreateWhatPanel(), _("What"));
    m_notebook->AddPage(CreateWherePanel(), _("Where"));
    row->Add(m_notebook, 0, wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(5, 5);
    m_search = new wxButton(this, ID_SEARCH, _("&Search"));
    m_search->SetDefault();
    column->Add(m_search, 0, wxALL, 5);
    row->Add(column, 0, 0, 0);
    top->Add(row, 0, 0, 0);

    m_list = new CodeListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, "CodeList", false);
    top->Add(m_list, 1, wxGROW);
    m_statusBar = new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP | wxNO_BORDER);
    m_statusBar->SetFieldsCount(1);
    top->Add(m_statusBar, 0, wxGROW);
    SetSizer(top);
    // Gives the base tab the button and the status field it works with, so it comes after both
    // have been created.
    SetSearchControls(m_search, m_statusBar, 0);
}

wxPanel* kxSearchCodePanel::CreateWhatPanel()
{
    auto* panel = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxStaticText(panel, wxID_STATIC, _("Te&xt to find:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_text = new wxComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    line->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(line, 0, wxGROW);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    m_wholeWord = new wxCheckBox(panel, wxID_ANY, _("Whole Word"));
    m_caseSensitive = new wxCheckBox(panel, wxID_ANY, _("Case sensitive"));
    checks->Add(m_wholeWord, 0, wxALL, 5);
    checks->Add(m_caseSensitive, 0, wxALL, 5);
    options->Add(checks, 0, 0, 0);
    const wxString modes[] = {_("Containing"), _("Start With")};
    // The order of the choices matters: Form takes index 1 as Start With.
    m_mode = new wxRadioBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 2, modes, 1);
    options->Add(m_mode, 0, wxALL, 5);
    sizer->Add(options, 0, 0, 0);
    panel->SetSizer(sizer);
    return panel;
}

wxPanel* kxSearchCodePanel::CreateWherePanel()
{
    auto* panel = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* scope = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Schema Scope"));
    // wxRB_GROUP opens the group that the next radio button joins, so choosing one clears the
    // other.
    m_userSchema = new wxRadioButton(scope->GetStaticBox(), ID_USER_SCHEMA, _("User's Schema"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    m_allSchemas = new wxRadioButton(scope->GetStaticBox(), ID_ALL_SCHEMAS, _("All Schema like:"));
    m_ownerPattern = new wxTextCtrl(scope->GetStaticBox(), wxID_ANY, "%", wxDefaultPosition, wxSize(100, -1));
    // The starting state is set by hand to agree with User's Schema being chosen, because SetValue
    // sends no event and OnSchemaClicked does not run.
    m_ownerPattern->Enable(false);
    m_userSchema->SetValue(true);
    scope->Add(m_userSchema, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    scope->Add(m_allSchemas, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    scope->Add(m_ownerPattern, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(scope, 0, wxGROW | wxALL, 5);
    auto* types = new wxStaticBoxSizer(wxVERTICAL, panel, _("Object types"));
    auto* grid = new wxGridSizer(4, 2, 0, 0);
    for (int i = 0; i < 8; ++i) {
        m_typeBoxes[i] = new wxCheckBox(types->GetStaticBox(), wxID_ANY, wxGetTranslation(kTypeLabels[i]));
        // The six program unit types, Procedure to Type Body, start ticked; Trigger and View start
        // off.
        m_typeBoxes[i]->SetValue(i < 6);
        grid->Add(m_typeBoxes[i], 0, wxALL, 3);
    }
    types->Add(grid, 0, 0, 0);
    sizer->Add(types, 0, wxGROW | wxALL, 5);
    panel->SetSizer(sizer);
    return panel;
}

void kxSearchCodePanel::OnSchemaClicked(wxCommandEvent& event)
{
    m_ownerPattern->Enable(event.GetId() == ID_ALL_SCHEMAS);
}

SourceSearchForm kxSearchCodePanel::Form() const
{
    SourceSearchForm form;
    form.text = m_text->GetValue();
    form.wholeWord = m_wholeWord->GetValue();
    form.caseSensitive = m_caseSensitive->GetValue();
    form.startWith = m_mode->GetSelection() == 1;
    form.allSchemas = m_allSchemas->GetValue();
    form.ownerPattern = m_ownerPattern->GetValue();
    // Boxes 0 to 6 map one to one to the source types; box 7, View, has its own flag because it
    // adds a second query.
    for (int i = 0; i < 7; ++i)
        form.types[i] = m_typeBoxes[i]->GetValue();
    form.views = m_typeBoxes[7]->GetValue();
    return form;
}

// The source statement always comes first and the view statement, if wanted, second; LoadResults
// tells the row sets apart by this position alone. Without a session the user is empty and the
// ALL_ views are chosen.
std::vector<kxSearchThread::Statement> kxSearchCodePanel::BuildStatements() const
{
    kxConnection* session = CurrentSession();
    const wxString user = session ? session->GetUser() : wxString();
    const bool dba = session && session->UseDbaViews();
    const SourceSearchForm form = Form();
    std::vector<kxSearchThread::Statement> statements{SourceSearchStatement(form, user, dba)};
    if (form.views)
        statements.push_back(ViewSearchStatement(form, user, dba));
    return statements;
}

void kxSearchCodePanel::OnSearch(wxCommandEvent&)
{
    // The statements are handed over as a callable, so the form is read when the base tab calls
    // it, not here.
    SearchOrStop([this] { return BuildStatements(); });
}

void kxSearchCodePanel::OnStatementEvent(kxStatementEvent& event)
{
    HandleStatementEvent(event);
}

void kxSearchCodePanel::ClearResults()
{
    m_list->ClearItems();
    m_list->Update();
}

wxString kxSearchCodePanel::LoadResults(std::vector<kxSearchThread::Rows>& rows)
{
    // The form as it is now, as the queries' rows are read now.
    const wxString text = m_text->GetValue();
    const bool caseSensitive = m_caseSensitive->GetValue(), wholeWord = m_wholeWord->GetValue();
    // Cleared here as well, so that old rows go even when no row set arrived.
    m_list->ClearItems();
    if (!rows.empty())
        m_list->LoadSearchCode(rows[0], wholeWord, text, caseSensitive);
    // A second set exists only when views were searched, and it must be loaded after the first,
    // whose loading clears the list.
    if (rows.size() > 1)
        m_list->LoadViewSearchCode(rows[1], wholeWord, text, caseSensitive);
    // Counts what the list holds, so source and view hits are both included and lines dropped by
    // the whole word filter are not.
    return wxString::Format(_("Found %d occurrences.."), int(m_list->GetItemCount()));
}
