/*
 * Searches Oracle's recycle bin and lets the user purge a found object or restore a dropped table.
 * The search side works like the object search: a free function builds the statement, the base
 * class runs it, and the rows fill the list. The menu actions take their names back out of the
 * selected list row, so the column order of the select and the column numbers used here belong
 * together. After a successful purge or flashback the search is sent again, because the listed row
 * no longer matches the database.
 */
#include "plsql/search_recycle.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <iterator>

#include "db/connection.h"
#include "db/statement_event.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/session_log.h"
#include "plsql/search_object.h"
#include "widgets/database_wait.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxSearchRecyclePanel, kxSearchTab);

// The menu range passes every id from ID_COPY to ID_FLASHBACK to OnRecycleMenu, so the ids of
// Select All and Purge must lie between those two.
wxBEGIN_EVENT_TABLE(kxSearchRecyclePanel, kxSearchTab)
    EVT_BUTTON(kxSearchRecyclePanel::ID_SEARCH, kxSearchRecyclePanel::OnSearch)
    EVT_KX_STATEMENT(kxSearchRecyclePanel::OnStatementEvent)
    EVT_LIST_ITEM_RIGHT_CLICK(kxSearchRecyclePanel::ID_LIST, kxSearchRecyclePanel::OnColRightClicked)
    EVT_MENU_RANGE(kxSearchRecyclePanel::ID_COPY, kxSearchRecyclePanel::ID_FLASHBACK,
                   kxSearchRecyclePanel::OnRecycleMenu)
wxEND_EVENT_TABLE()

namespace {

const char* const kTypes[] = {"Any Object", "Index", "Table", "Trigger"};
// These labels must match the ones SearchPeriodTest knows. An unknown label returns an empty test,
// and the search would then run without a period condition and report no error.
const char* const kPeriods[] = {"Anytime",   "Yesterday",  "Today",     "This Week",
                                "Last Week", "This Month", "Last Month"};

wxArrayString Choices(const char* const* texts, size_t count)
{
    wxArrayString out;
    for (size_t i = 0; i < count; ++i)
        out.Add(wxGetTranslation(texts[i]));
    return out;
}

// Accepts names that can stand in SQL without quotes: an ASCII letter, then ASCII letters, digits,
// '_', '$' or '#'. The checks against 127 are needed because wxIsalpha and wxIsalnum also accept
// letters of other alphabets. "EMP_2" passes; "2EMP", "MY TABLE" and an empty name do not.
bool IsSimpleIdentifier(const wxString& name)
{
    if (name.empty() || !wxIsalpha(name[0].GetValue()) || name[0].GetValue() > 127)
        return false;
    for (wxUniChar c : name) {
        const auto v = c.GetValue();
        if (v > 127 || !(wxIsalnum(v) || v == '_' || v == '$' || v == '#'))
            return false;
    }
    return true;
}

}  // namespace

kxSearchThread::Statement RecycleSearchStatement(const wxString& nameText, const wxString& scn,
                                                 const wxString& type, const wxString& period, bool dbaViews)
{
    wxString owner, name;
    // The text keeps its case here, so LIKE compares the patterns exactly as typed.
    SplitSearchName(nameText, owner, name);
    kxSearchThread::Statement out;
    wxString clause;
    auto add = [&clause](const wxString& condition) { clause += clause.empty() ? condition : "AND " + condition; };
    // USER_RECYCLEBIN has no owner column, so an owner pattern takes effect only with the DBA
    // view. With the user view "SCOTT.EMP%" searches for EMP% alone.
    if (dbaViews && !owner.empty()) {
        add("owner LIKE :own<CHAR[130],in>\n");
        out.binds.emplace_back(owner);
    }
    if (!name.empty()) {
        add("original_name LIKE :nam<CHAR[130],in>\n");
        out.binds.emplace_back(name);
    }
    if (!scn.empty()) {
        // The SCN is bound as text, and Oracle converts it to a number for the comparison; text
        // that is not a number makes the query fail.
        add("DROPSCN = :scn<CHAR[130],in>\n");
        out.binds.emplace_back(scn);
    }
    if (type != wxGetTranslation(kTypes[0]))
        add(wxString::Format("TYPE = '%s'\n", type.Upper()));
    const wxString test = SearchPeriodTest(period);
    if (!test.empty()) {
        // The recycle bin views store droptime as text, so it must become a date before trunc can
        // cut it to the day.
        const wxString condition = "trunc(to_date(droptime, 'YYYY-MM-DD:HH24:MI:SS')) " + test;
        clause += clause.empty() ? condition : "AND " + condition + "\n";
    }
    // Both variants return the same six columns in the same order, with 'N/A' standing in for the
    // missing owner. The menu code reads columns 1 to 4 as bin name, original name, owner and
    // type, so a change of order here must be repeated there.
    out.sql = dbaViews ? "SELECT dropscn,object_name,original_name,owner, type,"
                         "to_date(droptime,'YYYY-MM-DD:HH24:MI:SS') FROM DBA_RECYCLEBIN "
                       : "SELECT dropscn,object_name,original_name,'N/A' owner, type,"
                         "to_date(droptime,'YYYY-MM-DD:HH24:MI:SS') FROM USER_RECYCLEBIN ";
    if (!clause.empty())
        out.sql += " where " + clause;
    out.sql += " order by DROPSCN";
    return out;
}

// Doubling an inner quote keeps it from ending the identifier early: a"b becomes "a""b". Recycle
// bin names need the quotes because they can contain characters such as '=' and '/', and because
// their case matters.
wxString QuotedIdentifier(const wxString& name)
{
    wxString inner = name;
    inner.Replace("\"", "\"\"");
    return "\"" + inner + "\"";
}

// Keeps what the user meant by the new name. A simple name such as emp2 stays bare, so Oracle
// stores it as EMP2; "Emp2" typed with its quotes keeps its case; anything else, such as my table,
// gets quotes added.
wxString UserIdentifier(const wxString& name)
{
    if (IsSimpleIdentifier(name))
        return name;
    // The length test comes first because a single quote character both starts and ends with a
    // quote, and length() - 2 would then wrap around.
    if (name.length() >= 2 && name.StartsWith("\"") && name.EndsWith("\"") &&
        !name.Mid(1, name.length() - 2).Contains("\""))
        return name;
    return QuotedIdentifier(name);
}

// The type goes in as a bare keyword, so it must be one PURGE accepts; MenuEntries offers the
// command for TABLE and INDEX.
wxString PurgeStatement(const wxString& type, const wxString& owner, const wxString& binName)
{
    return wxString::Format("PURGE %s %s.", type, QuotedIdentifier(owner)) + QuotedIdentifier(binName);
}

wxString FlashbackStatement(const wxString& owner, const wxString& binName, const wxString& originalName,
                            const wxString& newName)
{
    wxString sql = wxString::Format("flashback table %s.", QuotedIdentifier(owner)) + QuotedIdentifier(binName) +
                   " to before drop ";
    // Without a rename clause Oracle restores the table under its original name, so an empty or
    // unchanged entry needs none. With original name EMP, entering EMP_OLD adds "rename to
    // EMP_OLD".
    if (!newName.empty() && newName != originalName)
        sql += wxString::Format("rename to %s", UserIdentifier(newName));
    return sql;
}

// ---------------------------------------------------------------- dialog

RenameDlg::RenameDlg(const wxString& originalName, wxWindow* parent, int id, const wxString& title,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Original Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_originalName = new wxTextCtrl(this, wxID_ANY, originalName, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_originalName->Enable(false);
    grid->Add(m_originalName, 1, wxGROW | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("New Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Starts with the original name, so pressing OK at once restores the table without renaming
    // it.
    m_newName = new wxTextCtrl(this, wxID_ANY, originalName);
    m_newName->SetMaxLength(30);
    grid->Add(m_newName, 1, wxGROW | wxALL, 5);
    top->Add(grid, 1, wxGROW);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // The standard ids let wxDialog close itself and return them from ShowModal, so no handlers
    // are needed.
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    top->Add(buttons, 0, wxGROW);
    SetSizer(top);
}

// ---------------------------------------------------------------- panel

kxSearchRecyclePanel::kxSearchRecyclePanel(wxWindow* parent, int id) : kxSearchTab(parent, id)
{
    init();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    // The shortcuts send the same command ids as the context menu, so both ways end in
    // OnRecycleMenu.
    wxAcceleratorEntry entries[2];
    entries[0].Set(wxACCEL_CTRL, int('C'), ID_COPY);
    entries[1].Set(wxACCEL_CTRL, int('A'), ID_SELECT_ALL);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));
}

void kxSearchRecyclePanel::init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 0, 0);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;
    kxConnection* session = CurrentSession();
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Name (Like):")), 0, flags, 5);
    m_name = new wxComboBox(this, wxID_ANY, session ? session->GetUser() + ".%" : wxString(), wxDefaultPosition,
                            wxSize(200, -1));
    grid->Add(m_name, 0, flags, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("SCN:")), 0, flags, 5);
    m_scn = new wxTextCtrl(this, wxID_ANY, wxString());
    grid->Add(m_scn, 0, flags, 5);
    m_search = new wxButton(this, ID_SEARCH, _("&Search"));
    m_search->SetDefault();
    grid->Add(m_search, 0, flags, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Type(s):")), 0, flags, 5);
    m_type = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, Choices(kTypes, std::size(kTypes)));
    m_type->SetSelection(0);
    grid->Add(m_type, 0, flags, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Drop Time:")), 0, flags, 5);
    m_period = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, Choices(kPeriods, std::size(kPeriods)));
    m_period->SetSelection(0);
    grid->Add(m_period, 0, flags, 5);
    top->Add(grid, 0, wxALL, 5);

    m_list = new kxListCtrl(LIST_RECYCLE_BIN, this, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    top->Add(m_list, 1, wxGROW);
    m_statusBar = new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP | wxNO_BORDER);
    const int widths[] = {150, -1};
    m_statusBar->SetFieldsCount(2, widths);
    top->Add(m_statusBar, 0, wxGROW);
    SetSizer(top);
    SetSearchControls(m_search, m_statusBar, 1);
}

kxSearchThread::Statement kxSearchRecyclePanel::BuildSearchSql() const
{
    kxConnection* session = CurrentSession();
    // Without a session the flag is false and the statement reads the user's own recycle bin.
    return RecycleSearchStatement(m_name->GetValue(), m_scn->GetValue(), m_type->GetStringSelection(),
                                  m_period->GetStringSelection(), session && session->UseDbaViews());
}

void kxSearchRecyclePanel::OnSearch(wxCommandEvent&)
{
    SearchOrStop([this] { return std::vector<kxSearchThread::Statement>{BuildSearchSql()}; });
}

void kxSearchRecyclePanel::OnStatementEvent(kxStatementEvent& event)
{
    HandleStatementEvent(event);
}

void kxSearchRecyclePanel::ClearResults()
{
    m_list->ClearItems();
    m_list->Update();
}

wxString kxSearchRecyclePanel::LoadResults(std::vector<kxSearchThread::Rows>& rows)
{
    const int found = rows.empty() ? 0 : m_list->LoadSearchRecycle(rows.front());
    return wxString::Format(_("%d objects found.."), found);
}

// Copy and Select All are always offered; the other commands need exactly one selected row. A
// table gets Purge and Flashback, an index only Purge, and a trigger neither.
std::vector<int> kxSearchRecyclePanel::MenuEntries() const
{
    std::vector<int> ids{ID_COPY, ID_SELECT_ALL};
    if (m_list->GetSelectedItemCount() == 1) {
        const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        const wxString type = m_list->GetItemText(item, 4);
        if (type == "TABLE" || type == "INDEX")
            ids.push_back(ID_PURGE);
        if (type == "TABLE")
            ids.push_back(ID_FLASHBACK);
    }
    return ids;
}

void kxSearchRecyclePanel::OnColRightClicked(wxListEvent&)
{
    wxMenu menu;
    for (int id : MenuEntries()) {
        switch (id) {
        case ID_COPY:
            menu.Append(ID_COPY, _("Copy Text") + "\tCtrl-C");
            break;
        case ID_SELECT_ALL:
            menu.Append(ID_SELECT_ALL, _("Select All") + "\tCtrl-A");
            break;
        case ID_PURGE: {
            auto* item = new wxMenuItem(&menu, ID_PURGE, _("Purge"));
            item->SetBitmap(wxArtProvider::GetBitmap(wxART_DELETE, wxART_MENU));
            menu.Append(item);
            break;
        }
        case ID_FLASHBACK: {
            auto* item = new wxMenuItem(&menu, ID_FLASHBACK, _("&Flashback"));
            item->SetBitmap(wxArtProvider::GetBitmap(wxART_UNDO, wxART_MENU));
            menu.Append(item);
            break;
        }
        }
    }
    // PopupMenu returns only after the menu has closed, so the menu can live on the stack; it owns
    // and deletes the items appended to it.
    PopupMenu(&menu);
}

void kxSearchRecyclePanel::OnRecycleMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_COPY:
        CopySelectedText();
        break;
    case ID_SELECT_ALL:
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            m_list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        break;
    case ID_PURGE:
        Purge();
        break;
    case ID_FLASHBACK:
        FlashBack();
        break;
    }
}

// Copies the bin names, not the original ones, each in quotes on its own line so that it can be
// pasted into SQL.
void kxSearchRecyclePanel::CopySelectedText()
{
    wxString text;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        text += "\"" + m_list->GetItemText(item, 1) + "\"\n";
    // Open fails while another program holds the clipboard, and then nothing is copied. SetData
    // takes ownership of the data object, so it is not deleted here.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

// Returns false and leaves the outputs untouched when no row is selected.
bool kxSearchRecyclePanel::FirstSelected(wxString& owner, wxString& binName, wxString& original,
                                         wxString& type) const
{
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0)
        return false;
    binName = m_list->GetItemText(item, 1);
    original = m_list->GetItemText(item, 2);
    owner = m_list->GetItemText(item, 3);
    type = m_list->GetItemText(item, 4);
    // 'N/A' marks a row from USER_RECYCLEBIN, which lists only the session user's objects, so that
    // user is the owner. Without a session the owner becomes empty.
    if (owner == "N/A") {
        kxConnection* session = CurrentSession();
        owner = session ? session->GetUser() : wxString();
    }
    return true;
}

// Runs one statement and refreshes the list. If the database reports an error, it is logged and
// the method returns before the success message and the new search, so the old rows stay visible.
void kxSearchRecyclePanel::RunAndSearchAgain(const wxString& sql, const wxString& success)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    LogSessionInfo(wxString::Format(_("Executing %s"), sql));
    try {
        database_wait::Execute(this, *session, sql);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    LogSessionInfo(success);
    // A made-up button click goes through the event table to OnSearch, so the refresh uses
    // whatever the form holds at this moment.
    wxCommandEvent search(wxEVT_BUTTON, ID_SEARCH);
    GetEventHandler()->ProcessEvent(search);
}

void kxSearchRecyclePanel::Purge()
{
    wxString owner, binName, original, type;
    if (!FirstSelected(owner, binName, original, type))
        return;
    // The question shows the original name, which the user knows, but the statement uses the bin
    // name, because several dropped objects can share one original name. No is the default button,
    // since a purge cannot be undone.
    if (wxMessageBox(wxString::Format(_("Are you sure you want to purge %s.%s from the recycle bin ?"), owner,
                                      original),
                     _("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    RunAndSearchAgain(PurgeStatement(type, owner, binName), _("Purge successfully"));
}

void kxSearchRecyclePanel::FlashBack()
{
    wxString owner, binName, original, type;
    if (!FirstSelected(owner, binName, original, type))
        return;
    // The dialog also serves as the confirmation: Cancel ends the command before any SQL is built.
    RenameDlg dialog(original, this, wxID_ANY, _("Rename Table"), wxDefaultPosition, wxSize(263, 132));
    if (dialog.ShowModal() != wxID_OK)
        return;
    RunAndSearchAgain(FlashbackStatement(owner, binName, original, dialog.GetNewName()),
                      _("Flashback successfully"));
}
