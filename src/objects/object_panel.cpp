/*
 * Gives the object editors their shared behaviour: tool bar, status fields, edit state and the
 * applying of statements. A derived panel supplies GetSQLs and LoadSource; Compile runs what
 * GetSQLs returns and, once all of it has run, Refresh loads the object again. The state shared by
 * these steps is m_info.status: 1 for a new object, 0 for a loaded and unchanged one, 2 for a
 * changed one. Statement text bound for the recovery copy, and error text bound for the message
 * log, passes through MaskPasswords first.
 */
#include "objects/object_panel.h"

#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/panel_base.h"
#include "core/recover_file.h"
#include "core/settings_access.h"
#include "db/connection.h"
#include "db/object_id.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/open_object_dialog.h"
#include "objects/worksheet_text.h"
#include "widgets/database_wait.h"
#include "widgets/keyboard_focus.h"
#include "widgets/lazy_status_bar.h"
#include "widgets/menu_tool_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxObjectPanel, wxPanel);

// The entries name the private forwarders, which call the virtual Open, Create, Refreshed,
// GenerateSql and Compiled. A derived panel changes what a button does by overriding the virtual
// method and needs no table entry of its own.
wxBEGIN_EVENT_TABLE(kxObjectPanel, wxPanel) EVT_MENU(kxObjectPanel::ID_OPEN, kxObjectPanel::OnOpen)
    EVT_MENU(kxObjectPanel::ID_NEW, kxObjectPanel::OnCreate)
        EVT_MENU(kxObjectPanel::ID_RESET, kxObjectPanel::OnRefreshed)
            EVT_MENU(kxObjectPanel::ID_SQL, kxObjectPanel::OnGenerateSql)
                EVT_MENU(kxObjectPanel::ID_COMPILE, kxObjectPanel::OnCompiled) wxEND_EVENT_TABLE()

                    const char* const kPasswordMask = "********";

namespace {

// One width for each of the seven fields; the count given to SetFieldsCount must match, because it
// reads that many entries.
const int kStatusWidths[] = {170, 170, 100, 50, 100, 100, 350};

// Line ends are kept apart from blanks because they mean different things after BY: a blank is
// skipped on the way to the password, a line end closes the clause.
bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(wxUniChar c)
{
    return c == '\n' || c == '\r';
}

// Whether `word` stands at `at` as a whole word, compared without case.
bool WordAt(const wxString& text, size_t at, const wxString& word)
{
    // Tested first because Mid silently returns a shorter string near the end of the text.
    if (at + word.length() > text.length())
        return false;
    // Only the text is put in capitals, so callers must pass the word in capitals.
    if (text.Mid(at, word.length()).Upper() != word)
        return false;
    // These characters can continue an Oracle name, so IDENTIFIED_BY or X$IDENTIFIED does not
    // count as the keyword.
    auto isNamePart = [](wxUniChar c) { return wxIsalnum(c) || c == '_' || c == '$' || c == '#'; };
    if (at > 0 && isNamePart(text[at - 1]))
        return false;
    const size_t end = at + word.length();
    return end >= text.length() || !isNamePart(text[end]);
}

}  // namespace

// RefreshStatus depends on both orders here: it supplies the binds as name, owner, type and reads
// the columns as created, last_ddl_time, status. Change them together.
wxString ObjectStatusQuery(bool dbaViews)
{
    wxString sql = wxString("SELECT created,last_ddl_time,status FROM sys.all_objects ") +
                   "WHERE object_name = :name<CHAR[31]> AND OWNER = :owner<CHAR[31]> " +
                   "AND object_type = :type<CHAR[19]>";
    if (dbaViews)
        sql.Replace("all_objects", "dba_objects");
    return sql;
}

// Copies the text in one pass, with i at the next character not yet copied. Each branch moves i
// forward, so the loop ends, and text outside the passwords keeps its case and spacing. For
// "identified by tiger default", j stops at 11 on "by", the password spans 14 to 19, and the
// result is "identified by ******** default".
wxString MaskPasswords(const wxString& text)
{
    wxString out;
    size_t i = 0;
    const size_t n = text.length();
    while (i < n) {
        if (!WordAt(text, i, "IDENTIFIED")) {
            out += text[i++];
            continue;
        }
        // IDENTIFIED, blanks or line ends, BY.
        size_t j = i + 10;
        while (j < n && (IsBlank(text[j]) || IsLineEnd(text[j])))
            ++j;
        // Other forms, such as IDENTIFIED EXTERNALLY, are copied through the blanks, and the scan
        // goes on at the word that follows.
        if (!WordAt(text, j, "BY")) {
            out += text.Mid(i, j - i);
            i = j;
            continue;
        }
        j += 2;
        size_t word = j;
        while (word < n && IsBlank(text[word]))
            ++word;
        out += text.Mid(i, word - i);
        i = word;
        if (i >= n || IsLineEnd(text[i]))
            continue; // no password in the clause
        size_t end = i;
        // A quoted password may hold blanks and line ends, so only the closing quote ends it.
        // Without one, everything to the end of the text is masked.
        if (text[i] == '"') {
            end = i + 1;
            while (end < n && text[end] != '"')
                ++end;
            if (end < n)
                ++end; // the closing quote goes with the password
        } else {
            while (end < n && !IsBlank(text[end]) && !IsLineEnd(text[end]))
                ++end;
        }
        out += kPasswordMask;
        i = end;
    }
    return out;
}

wxString RecoverBackupText(const wxArrayString& statements)
{
    wxString text;
    // Taken by value because Trim changes the string in place. The line end added after each
    // statement also stops an unquoted password there, so the "/" line is not masked with it.
    for (wxString statement : statements) {
        statement.Trim(true);
        text += statement + "\n/\n";
    }
    return MaskPasswords(text);
}

// Needed by the dynamic class macro. It builds no sizer or tool bar and registers no recovery
// source, so m_recoverSource stays 0.
kxObjectPanel::kxObjectPanel() = default;

kxObjectPanel::kxObjectPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info,
                             const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      m_info(std::move(info))
{
    // During construction of the base, virtual calls reach only the base versions, and the
    // qualified name makes that visible. Overrides of init or InitToolBar do not run from here.
    kxObjectPanel::init();
    // Statements not yet applied survive a crash: the recovery snapshot asks
    // every panel for them.
    m_recoverSource = recovery::AddSource(
        [this](RecoverDocument& document) { return FillRecoverDocument(document); });
}

kxObjectPanel::~kxObjectPanel()
{
    // The registered callback holds a bare pointer to this panel, so it must be withdrawn before
    // the panel is gone; 0 means none was registered.
    if (m_recoverSource)
        recovery::RemoveSource(m_recoverSource);
}

// The sizer stacks its items in the order they are added. The tool bar comes first, so a derived
// panel adds its pages next and calls CreateStatusBar last to have the bar at the bottom.
void kxObjectPanel::init()
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer, true);
    InitToolBar();
    m_sizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 1);
}

namespace {

// Searches depth first in child order and returns null when there is no book below the window; the
// window itself is not tested.
wxBookCtrlBase* FirstBook(wxWindow* within)
{
    for (wxWindow* child : within->GetChildren()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            return book;
        if (wxBookCtrlBase* book = FirstBook(child))
            return book;
    }
    return nullptr;
}

}  // namespace

// Above the pages sits the chooser that names the object; it takes no
// typing, and its keys only switch to another object. The keys go to what
// the object is edited in; where nothing on the page can change (an
// existing synonym or database link), to the row of page tabs.
wxWindow* kxObjectPanel::KeyboardTarget()
{
    if (TextCtrl* editor = GetEditor(); editor && IsOnTextEditor())
        return editor;
    if (wxBookCtrlBase* book = FirstBook(this)) {
        if (wxWindow* field = FirstKeyboardControl(book->GetCurrentPage()))
            return field;
        return book;
    }
    return FirstKeyboardControl(this);
}

void kxObjectPanel::InitToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT, "panel");
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    auto tool = [this](int id, const char* label, const char* help, const char* icon) {
        m_toolBar->AddTool(id, wxGetTranslation(label), FrameBitmap(icon, 20),
                           wxGetTranslation(help));
    };
    tool(ID_NEW, "New", "New", "new");
    tool(ID_OPEN, "Open", "Open object from DB", "opendb");
    m_toolBar->AddMenuPulldownTool(
        ID_PAGES, wxGetTranslation("prior forward pages"),
        wxGetTranslation("View list of pages viewed ahead of the current page."));
    tool(ID_RESET, "reset", "Reset All Parameters", "refresh");
    tool(ID_SQL, "sql", "Send PL/SQL block to SQL Editor", "sqleditor");
    tool(ID_COMPILE, "compile", "Apply change to DB", "compile");
    // The tools added above take effect in the bar only once it is realized.
    m_toolBar->Realize();
}

// Needs the tool bar and sizer from init. A new object can already send its statements to a
// worksheet but has nothing to reset to; an existing one starts unchanged with both tools off.
// m_statusBar must be set before RefreshStatus, which returns at once without it.
void kxObjectPanel::CreateStatusBar()
{
    m_statusBar = new LazyStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP | wxNO_BORDER, "statusBar");
    m_statusBar->SetFieldsCount(7, kStatusWidths);
    m_sizer->Add(m_statusBar, 0, wxEXPAND, 0);
    if (m_info.status == 1) {
        m_toolBar->EnableTool(ID_RESET, false);
        m_toolBar->EnableTool(ID_SQL, true);
        m_statusBar->SetStatusText(wxString(), 0);
        m_statusBar->SetStatusText(wxString(), 1);
        m_statusBar->SetStatusText(wxGetTranslation("New Object"), 2);
    } else {
        m_info.status = 0;
        m_toolBar->EnableTool(ID_RESET, false);
        m_toolBar->EnableTool(ID_SQL, false);
        RefreshStatus();
    }
    for (int field = 4; field <= 6; ++field)
        m_statusBar->SetStatusText(wxString(), field);
}

void kxObjectPanel::RefreshStatus()
{
    if (!m_statusBar)
        return;
    // A new object is not in the catalog yet: whatever holds its name there
    // (after a failed CREATE) is another object, whose status is not this one's.
    if (m_info.status == 1) {
        m_statusBar->SetStatusText(wxString(), 0);
        m_statusBar->SetStatusText(wxString(), 1);
        m_statusBar->SetStatusText(wxGetTranslation("New Object"), 2);
        return;
    }
    // The binds hold 30 characters at most.
    if (m_info.name.length() > 30 || m_info.owner.length() > 30) {
        for (int field = 0; field <= 2; ++field)
            m_statusBar->SetStatusText(wxString(), field);
        return;
    }
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxValueList values{kxWValue(m_info.name), kxWValue(m_info.owner),
                           kxWValue(ObjectType2String(m_info.type))};
        kxQuery query(session, ObjectStatusQuery(session->UseDbaViews()), values);
        // The three reads use up one row, in column order. When no row is found the fields keep
        // their earlier text.
        while (!query.eof()) {
            const wxString created = query.readValue();
            const wxString modified = query.readValue();
            const wxString status = query.readValue();
            m_statusBar->SetStatusText(wxGetTranslation("Created: ") + created, 0);
            m_statusBar->SetStatusText(wxGetTranslation("Modified: ") + modified, 1);
            m_statusBar->SetStatusText(wxGetTranslation("Status: ") + Capitalize(status), 2);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError("kxObjectPanel::RefreshStatus : %s", wxString(e));
    }
}

void kxObjectPanel::Refresh()
{
    // Set before RefreshStatus, which would still show "New Object" for status 1. After a
    // successful CREATE this is the step that turns the new object into an existing one.
    m_info.status = 0;
    LoadSource();
    RefreshStatus();
    recovery::MarkStale();
}

// Only the first edit of a loaded object moves the status from 0 to 2. A new object stays at 1, so
// it goes on counting as new. The recovery copy is marked stale on each edit, since the statements
// may differ each time.
void kxObjectPanel::ValueChanged()
{
    m_toolBar->EnableTool(ID_SQL, true);
    if (m_info.status == 0) {
        m_info.status = 2;
        m_toolBar->EnableTool(ID_RESET, true);
        if (m_statusBar)
            m_statusBar->SetStatusText(wxGetTranslation("Modified"), 2);
    }
    recovery::MarkStale();
}

void kxObjectPanel::Changed(wxCommandEvent&)
{
    ValueChanged();
}

// Without a session it returns false with `done` at 0 and no message.
bool kxObjectPanel::RunStatements(const wxArrayString& statements, size_t& done)
{
    done = 0;
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    try {
        // A statement may wait for another session's lock: the window goes on
        // painting and the user may cancel.
        database_wait::Run(this, *session, [&] {
            for (const wxString& statement : statements) {
                kxQuery run(session, statement);
                // Counted only after the query object was built without an exception: if the
                // second of three statements fails, `done` is 1. Nothing here undoes the
                // statements that ran before.
                ++done;
            }
        });
    } catch (const kxConnection::exception& e) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error, MaskPasswords(e), session->GetDisplayName());
        return false;
    }
    return true;
}

bool kxObjectPanel::Compile()
{
    const wxArrayString statements = GetSQLs();
    if (statements.empty())
        return true;
    size_t done = 0;
    // On failure the status and the enabled tools stay as they are, so the edits remain in the
    // panel and can be corrected and applied again.
    if (!RunStatements(statements, done)) {
        CompileFailed(done);
        return false;
    }
    m_toolBar->EnableTool(ID_RESET, false);
    m_toolBar->EnableTool(ID_SQL, false);
    Refresh();
    return true;
}

void kxObjectPanel::Compiled(wxCommandEvent&)
{
    Compile();
}

void kxObjectPanel::Refreshed(wxCommandEvent&)
{
    wxMessageDialog ask(this, wxGetTranslation("Revert and lost all changes ?"),
                        wxGetTranslation("Confirmation"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    m_toolBar->EnableTool(ID_RESET, false);
    m_toolBar->EnableTool(ID_SQL, false);
    Refresh();
}

// Passwords stay in this text, unlike in the recovery copy, since masked statements could not be
// run as they stand.
void kxObjectPanel::GenerateSql(wxCommandEvent&)
{
    const wxArrayString statements = GetSQLs();
    if (statements.empty())
        return;
    wxString text;
    for (const wxString& statement : statements)
        text += statement + "\n/\n";
    OpenInNewWorksheet(text);
}

void kxObjectPanel::Open(wxCommandEvent&)
{
    kxOpenDb dialog(CurrentSession(), m_info.type, HostWindow(), USEBY_OPEN, -1,
                    wxGetTranslation("Select Object"), wxDefaultPosition, wxSize(650, 450),
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog.ShowModal();
}

void kxObjectPanel::Create(wxCommandEvent&)
{
    CreateNewObjects(m_info);
}

namespace {

// The entry of a panel's statements; false when there are none.
bool MakeRecoverDocument(const COMMOM::kxObjectInfo& info, const wxArrayString& statements,
                         RecoverDocument& document)
{
    if (statements.empty())
        return false;
    document.originaName = info.owner + "." + info.name;
    document.type = ObjectType2String(info.type);
    const wxString text = RecoverBackupText(statements);
    // The buffer must outlive the assign, which copies its UTF-8 bytes by length.
    const wxScopedCharBuffer bytes = text.utf8_str();
    document.bytes.assign(bytes.data(), bytes.length());
    return true;
}

}  // namespace

bool kxObjectPanel::FillRecoverDocument(RecoverDocument& document) const
{
    // A loaded object without edits offers nothing, and GetSQLs is not even asked.
    if (m_info.status != 1 && m_info.status != 2)
        return false;
    return MakeRecoverDocument(m_info, GetSQLs(), document);
}

// Does not look at the status: an empty statement list is what keeps an entry from being added.
void kxObjectPanel::SaveRecover()
{
    RecoverDocument document;
    if (MakeRecoverDocument(m_info, GetSQLs(), document))
        recovery::AddEntry(ConfigPath(), document);
}

int kxObjectPanel::GetObjectId()
{
    return LookUpObjectId(m_info, ObjectType2String(m_info.type), "kxObjectPanel::GetObjectId");
}
