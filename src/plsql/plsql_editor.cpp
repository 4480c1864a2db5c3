/*
 * Shows the stored source of a PL/SQL or Java unit in one or two pages, compiles it and keeps
 * status bar, warning choice, error panes, breakpoints and outline explorer in step. The editor
 * panel owns the toolbar and the unit's description, while the notebook inside it loads, creates
 * and compiles text and calls back to the panel. Loading goes through the session's dictionary;
 * compiling sends each page as a CREATE statement and then asks the catalog whether the unit is
 * valid. The enabled state of the Sync tool doubles as the sign that no outline parse is running.
 */
#include "plsql/plsql_editor.h"

#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>

#include "core/art.h"
#include "core/capitalize.h"
#include "core/message_manager.h"
#include "core/settings_access.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "objects/plsql_source_panel.h"
#include "objects/session_log.h"
#include "plsql/code_explorer.h"
#include "plsql/debug_access.h"
#include "plsql/debugger_engine.h"
#include "plsql/plsql_statements.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"

using namespace COMMOM;

// These macros need a default constructor in each class, and they supply the class information
// that RegisterPlsqlEditor passes on.
wxIMPLEMENT_DYNAMIC_CLASS(kxPLSQLSource, wxNotebook);
wxIMPLEMENT_DYNAMIC_CLASS(kxPLSQLeditor, kxObjectPanel);

// Commands without an entry here go on to the table of kxObjectPanel.
wxBEGIN_EVENT_TABLE(kxPLSQLeditor, kxObjectPanel)
    EVT_MENU(kxPLSQLeditor::ID_COMPILE_DEBUG, kxPLSQLeditor::CompiledDebug)
    EVT_MENU(kxPLSQLeditor::ID_RUN, kxPLSQLeditor::Run)
    EVT_MENU(kxPLSQLeditor::ID_SHOW_EXPLORER, kxPLSQLeditor::ShowExplorer1)
    EVT_MENU(kxPLSQLeditor::ID_SYNC, kxPLSQLeditor::Sync)
    EVT_COMMAND(kxObjectPanel::ID_PAGES, wxEVT_FILL_MENU, kxPLSQLeditor::FillOpenPulldown)
    EVT_MENU_RANGE(5051, 5059, kxPLSQLeditor::OnOpenRecentObject)
    EVT_NOTEBOOK_PAGE_CHANGED(kxPLSQLSource::ID_SOURCE, kxPLSQLeditor::OnEditorTabChanged)
    EVT_COMBOBOX(kxPLSQLeditor::ID_WARNINGS, kxPLSQLeditor::OnWarningChanged)
    EVT_KX_BREAKPOINT(wxID_ANY, kxPLSQLeditor::OnBreakpointEvent)
wxEND_EVENT_TABLE()

namespace {

constexpr int kExplorerWidth = 200;

// A function-local static, so an opener can be installed before this file's other statics are set
// up.
RunWindowOpener& Opener()
{
    static RunWindowOpener opener;
    return opener;
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str().data());
}

void LogWithTime(const wxString& text)
{
    LogSessionError(text);
}

// Types, type bodies and Java sources get no outline: their editors do not start the explorer's
// parse, and the tools for sync, explorer, debug compile and run are disabled.
bool ParsedKind(ObjectType type)
{
    return type != OT_TYPE && type != OT_TYPE_BODY && type != OT_JAVA_SOURCE;
}

// How the dictionary keeps one catalog type of stored code.
struct CodeKind {
    const char* catalogType;
    void (OraMetaDict::Dictionary::*destroy)(const char*, const char*);
    // The dictionary's lookup methods return different classes, so their member pointers have no
    // common type. LookupCode wraps each one in a plain function that returns the shared PlsCode
    // base.
    OraMetaDict::PlsCode& (*lookup)(OraMetaDict::Dictionary&, const char*, const char*);
};

// The method is a template argument, so every instance is a function of its own whose address fits
// the table.
template <typename T, T& (OraMetaDict::Dictionary::*Lookup)(const char*, const char*)>
OraMetaDict::PlsCode& LookupCode(OraMetaDict::Dictionary& d, const char* owner, const char* name)
{
    return (d.*Lookup)(owner, name);
}

// The first column is compared with the literals that LoadSource and CreateNewObject pass to
// StoredText, so both sides must be spelled alike. A type without a row here counts as not stored.
const CodeKind kCodeKinds[] = {
    {"PROCEDURE", &OraMetaDict::Dictionary::DestroyProcedure,
     &LookupCode<OraMetaDict::Procedure, &OraMetaDict::Dictionary::LookupProcedure>},
    {"FUNCTION", &OraMetaDict::Dictionary::DestroyFunction,
     &LookupCode<OraMetaDict::Function, &OraMetaDict::Dictionary::LookupFunction>},
    {"PACKAGE", &OraMetaDict::Dictionary::DestroyPackage,
     &LookupCode<OraMetaDict::Package, &OraMetaDict::Dictionary::LookupPackage>},
    {"PACKAGE BODY", &OraMetaDict::Dictionary::DestroyPackageBody,
     &LookupCode<OraMetaDict::PackageBody, &OraMetaDict::Dictionary::LookupPackageBody>},
    {"TYPE", &OraMetaDict::Dictionary::DestroyType,
     &LookupCode<OraMetaDict::Type, &OraMetaDict::Dictionary::LookupType>},
    {"TYPE BODY", &OraMetaDict::Dictionary::DestroyTypeBody,
     &LookupCode<OraMetaDict::TypeBody, &OraMetaDict::Dictionary::LookupTypeBody>},
    {"JAVA SOURCE", &OraMetaDict::Dictionary::DestroyJavaSource,
     &LookupCode<OraMetaDict::JavaSource, &OraMetaDict::Dictionary::LookupJavaSource>},
};

// The text of a stored unit from the session's dictionary, after loading it
// again; false when the catalog has no such unit.
bool StoredText(kxConnection* session, const wxString& owner, const wxString& name, const char* catalogType,
                wxString& text)
{
    const CodeKind* kind = nullptr;
    for (const CodeKind& k : kCodeKinds)
        if (std::string(k.catalogType) == catalogType)
            kind = &k;
    if (!kind)
        return false;
    OraMetaDict::Dictionary& dictionary = session->m_dictionary;
    const std::string o = Utf8(owner), n = Utf8(name);
    // A unit dropped since the last load must not come back from the
    // dictionary.
    try {
        (dictionary.*kind->destroy)(o.c_str(), n.c_str());
    } catch (const OraMetaDict::XNotFound&) {
    }
    OraMetaDict::Loader loader(*session, dictionary);
    loader.loadPlsCodes(o.c_str(), n.c_str(), catalogType, false);
    // After a fresh load a failing lookup means that the catalog returned nothing. Other
    // exceptions of the load are not caught here and reach the caller.
    try {
        text = kind->lookup(dictionary, o.c_str(), n.c_str()).m_strText;
        return true;
    } catch (const OraMetaDict::XNotFound&) {
        return false;
    }
}

// Makes the loaded text the starting point: undo cannot go back past it, and GetModify is false
// until the user types. GetSQLs and UpdatePos both depend on that.
void SetSourceText(TextCtrl* editor, const wxString& text)
{
    editor->SetText(text);
    editor->EmptyUndoBuffer();
    editor->SetSavePoint();
}

}  // namespace

void SetRunWindowOpener(RunWindowOpener opener)
{
    Opener() = std::move(opener);
}

// ---- kxPLSQLSource ------------------------------------------------------------

kxPLSQLSource::kxPLSQLSource(kxPLSQLeditor* owner, wxWindow* parent, int id)
    : wxNotebook(parent, id), m_owner(owner)
{
}

kxPLSQLSourcePanel* kxPLSQLSource::AddSourcePage(const wxString& title, bool select)
{
    auto* page = new kxPLSQLSourcePanel(this, wxID_ANY);
    AddPage(page, title, select);
    return page;
}

kxPLSQLSourcePanel* kxPLSQLSource::GetSourcePage(unsigned long page) const
{
    // The index is unsigned, so a negative page number passed as an int turns into a huge one and
    // is refused here as well.
    if (page >= GetPageCount())
        return nullptr;
    return dynamic_cast<kxPLSQLSourcePanel*>(GetPage(page));
}

TextCtrl* kxPLSQLSource::GetEditor(unsigned long page) const
{
    kxPLSQLSourcePanel* p = GetSourcePage(page);
    return p ? p->GetEditor() : nullptr;
}

TextCtrl* kxPLSQLSource::GetCurrentEditor() const
{
    const int sel = GetSelection();
    // With no page selected the first one stands in; an empty notebook gives null through
    // GetSourcePage.
    return GetEditor(sel == wxNOT_FOUND ? 0 : sel);
}

void kxPLSQLSource::ShowExplorer(bool parsed)
{
    if (m_owner)
        m_owner->ShowExplorer(parsed);
}

// Reads dates and status of one catalog object into the first three status bar fields. Only a
// status of "INVALID" gives false; without a session, without a row or after a failed query the
// result stays true, so callers do not go looking for errors.
bool kxPLSQLSource::refreshStatus(const kxObjectInfo& info)
{
    kxConnection* session = CurrentSession();
    wxStatusBar* bar = m_owner ? m_owner->m_statusBar : nullptr;
    if (!session)
        return true;
    bool valid = true;
    try {
        // The name comes before the owner here, while GetPLSQLobjectSettings passes the owner
        // first. Each list belongs to its own statement and cannot be copied to the other.
        kxValueList binds{kxWValue(info.name), kxWValue(info.owner), kxWValue(ObjectType2String(info.type))};
        kxQuery query(session, plsql::StatusSql(session->UseDbaViews()), binds);
        while (!query.eof()) {
            // The values of a row are read one after another, so all three reads have to stay, in
            // this order, even when there is no bar to show them.
            const wxString created = query.readValue();
            const wxString modified = query.readValue();
            const wxString status = query.readValue();
            if (bar) {
                bar->SetStatusText(wxGetTranslation("Created: ") + created, 0);
                bar->SetStatusText(wxGetTranslation("Modified: ") + modified, 1);
                bar->SetStatusText(wxGetTranslation("Status: ") + Capitalize(status), 2);
            }
            valid = status != "INVALID";
        }
    } catch (const kxConnection::exception& e) {
        wxLogError(wxGetTranslation("ERROR : %s"), wxString(e));
    }
    return valid;
}

// Gives the stored setting as an index into the warning choices, as RefreshPage uses it. The
// result is 0 without a session, without a row, after an error or for versions up to 10, where
// InitToolBar hides the choice too.
int kxPLSQLSource::GetPLSQLobjectSettings(const kxObjectInfo& info)
{
    kxConnection* session = CurrentSession();
    if (!session || session->GetVersion() <= 10)
        return 0;
    int value = 0;
    try {
        kxValueList binds{kxWValue(info.owner), kxWValue(info.name), kxWValue(ObjectType2String(info.type))};
        kxQuery query(session, plsql::ObjectSettingsSql(session->UseDbaViews()), binds);
        while (!query.eof())
            value = query.readValue().toInt();
    } catch (const kxConnection::exception& e) {
        LogWithTime(e);
    }
    return value;
}

// Fills the page's error tree from the catalog and opens the pane only when the tree has an entry.
// The page's type is passed apart from info, because page 1 of a package lists the errors of the
// PACKAGE BODY although info may say PACKAGE.
void kxPLSQLSource::ShowPageErrors(int page, const kxObjectInfo& info, ObjectType pageType)
{
    kxPLSQLSourcePanel* panel = GetSourcePage(page);
    if (!panel)
        return;
    try {
        ShowError(info.owner, info.name, ObjectType2String(pageType), panel->GetErrorTree());
    } catch (const kxConnection::exception& e) {
        LogWithTime(e);
    }
    wxTreeItemIdValue cookie;
    if (panel->GetErrorTree()->GetFirstChild(panel->GetErrorTree()->GetRootItem(), cookie).IsOk()) {
        panel->ShowErrorPane();
        panel->HighLightError();
    }
}

// Loads the unit's text into the pages again. A spec and a body share an object name, so for
// packages and types both are fetched whichever of the two was asked for.
void kxPLSQLSource::LoadSource(const kxObjectInfo& info)
{
    const bool valid = refreshStatus(info);
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // The cases below write to page 0 without checking, so it must exist.
    if (GetPageCount() == 0)
        AddSourcePage(wxString(), true);
    // Stays -1 when nothing was loaded, and then no errors are shown at the end.
    int lastPage = -1;
    ObjectType lastType = info.type;
    wxString text;
    switch (info.type) {
    case OT_PROCEDURE:
    case OT_FUNCTION:
    case OT_JAVA_SOURCE: {
        const char* catalog = info.type == OT_PROCEDURE ? "PROCEDURE" : info.type == OT_FUNCTION ? "FUNCTION"
                                                                                                 : "JAVA SOURCE";
        // A page made above has an empty title. On a reload the title is already there and stays.
        if (GetPageText(0).empty())
            SetPageText(0, info.type == OT_JAVA_SOURCE ? wxGetTranslation("Java Source") : wxGetTranslation("Source"));
        if (!StoredText(session, info.owner, info.name, catalog, text))
            text.clear();
        SetSourceText(GetEditor(0), text);
        lastPage = 0;
        break;
    }
    case OT_PACKAGE:
    case OT_PACKAGE_BODY:
    case OT_TYPE:
    case OT_TYPE_BODY: {
        const bool package = info.type == OT_PACKAGE || info.type == OT_PACKAGE_BODY;
        const char* specType = package ? "PACKAGE" : "TYPE";
        const char* bodyType = package ? "PACKAGE BODY" : "TYPE BODY";
        if (StoredText(session, info.owner, info.name, specType, text)) {
            if (GetPageText(0).empty())
                SetPageText(0, wxGetTranslation("Spec"));
            SetSourceText(GetEditor(0), text);
            lastPage = 0;
            lastType = package ? OT_PACKAGE : OT_TYPE;
        } else {
            // Without a stored spec its page goes, so in a notebook that held just this page the
            // body becomes page 0.
            DeletePage(0);
        }
        if (StoredText(session, info.owner, info.name, bodyType, text)) {
            kxPLSQLSourcePanel* page =
                GetPageCount() < 2 ? AddSourcePage(wxGetTranslation("Body"), false) : GetSourcePage(1);
            SetSourceText(page->GetEditor(), text);
            // The index is asked for because the body is not always page 1. It replaces that of
            // the spec, so when both exist the errors shown below are those of the body.
            lastPage = FindPage(page);
            lastType = package ? OT_PACKAGE_BODY : OT_TYPE_BODY;
        }
        break;
    }
    default:
        if (msgManager)
            msgManager->AppendMsg(Message::Information,
                                  wxString::Format(wxGetTranslation("Invalid object type = %s"),
                                                   ObjectType2String(info.type)),
                                  "General");
        break;
    }
    if (!valid && lastPage >= 0)
        ShowPageErrors(lastPage, info, lastType);
}

// Fills an editor from a template file of the configuration folder, with the header line on top.
// When the file is missing the editor gets just the header. The text counts as unmodified, so
// GetSQLs leaves it out until it is edited.
void kxPLSQLSource::LoadTemplate(TextCtrl* editor, const wxString& file, const wxString& header)
{
    wxString text;
    const wxString path = ConfigPath() + "/template/" + file;
    if (wxFile::Exists(path)) {
        wxFile f(path);
        f.ReadAll(&text, wxConvAuto());
    }
    if (!header.empty())
        text = header + "\n" + text;
    SetSourceText(editor, text);
}

// Sets up the pages of a unit that is not stored yet. Pages are appended to what is there, so the
// notebook has to be empty; the editor's constructor calls it right after building the notebook.
void kxPLSQLSource::CreateNewObject(const kxObjectInfo& info)
{
    wxString file, header, title = wxGetTranslation("Source");
    wxString bodyFile, bodyHeader;
    bool body = false;
    switch (info.type) {
    case OT_PROCEDURE:
        file = "Proc.txt";
        header = "PROCEDURE " + info.name;
        break;
    case OT_FUNCTION:
        file = "Func.txt";
        header = "FUNCTION " + info.name;
        break;
    case OT_JAVA_SOURCE:
        file = "javas.txt";
        title = wxGetTranslation("Java Source");
        break;
    case OT_PACKAGE:
    case OT_PACKAGE_BODY:
    case OT_TYPE:
    case OT_TYPE_BODY: {
        const bool package = info.type == OT_PACKAGE || info.type == OT_PACKAGE_BODY;
        file = package ? "Pkgspec.txt" : "Typspec.txt";
        header = (package ? "PACKAGE " : "TYPE ") + info.name;
        bodyFile = package ? "Pkgbody.txt" : "Typbody.txt";
        bodyHeader = (package ? "PACKAGE BODY " : "TYPE BODY ") + info.name;
        title = wxGetTranslation("Spec");
        // Someone who starts from a spec may not want a body and is asked. Someone who asked for
        // the body gets it without a question.
        if (info.type == OT_PACKAGE || info.type == OT_TYPE) {
            wxMessageDialog ask(this,
                                package ? wxGetTranslation("Do you also want to create the package body ?")
                                        : wxGetTranslation("Do you also want to create the type body ?"),
                                wxGetTranslation("Confirmation"), wxYES_NO | wxICON_QUESTION);
            body = ask.ShowModal() == wxID_YES;
        } else {
            body = true;
        }
        break;
    }
    default:
        return;
    }
    kxPLSQLSourcePanel* page0 = AddSourcePage(title, true);
    bool storedSpec = false;
    // A new body usually belongs to a spec that is already stored, so that text is shown on the
    // first page. The template serves only when there is none.
    if (info.type == OT_PACKAGE_BODY || info.type == OT_TYPE_BODY) {
        wxString spec;
        kxConnection* session = CurrentSession();
        if (session && StoredText(session, info.owner, info.name,
                                  info.type == OT_PACKAGE_BODY ? "PACKAGE" : "TYPE", spec)) {
            SetSourceText(page0->GetEditor(), spec);
            storedSpec = true;
        }
    }
    if (!storedSpec)
        LoadTemplate(page0->GetEditor(), file, header);
    if (body) {
        kxPLSQLSourcePanel* page1 = AddSourcePage(wxGetTranslation("Body"), false);
        LoadTemplate(page1->GetEditor(), bodyFile, bodyHeader);
    }
}

// Sends the pages in order, spec before body, and stops at the first one that fails, since a body
// cannot be valid without its spec. Afterwards the compile settings are applied with ALTER where
// needed and the status bar is refreshed.
bool kxPLSQLSource::Compile(const kxObjectInfo& info, bool debug)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    wxString alter;
    bool result = true;
    const int pages = int(GetPageCount());
    for (int page = 0; page < pages && result; ++page) {
        kxPLSQLSourcePanel* panel = GetSourcePage(page);
        // Errors of the previous compile are removed first, so what the tree shows afterwards
        // belongs to this one.
        panel->HideErrorPane();
        panel->GetErrorTree()->DeleteChildren(panel->GetErrorTree()->GetRootItem());
        const ObjectType pageType = plsql::PageType(info.type, page, pages);
        const wxString text = panel->GetEditor()->GetText();
        // The CREATE statement takes its name from the text, so an edited name would create or
        // replace a different unit. Java sources are not held to this check.
        if (info.type != OT_JAVA_SOURCE && !plsql::NameInFirstLines(text, info.name)) {
            LogWithTime(wxGetTranslation("The name in the text editor differs from the specified object name"));
            result = false;
            break;
        }
        const wxString sql = plsql::CreateStatement(info, text, info.status == 1, session->GetUser());
        // One ALTER serves the whole object, so it is prepared on the first page only and run
        // after the loop. For Java it stays empty, which skips that step.
        if (info.type != OT_JAVA_SOURCE && page == 0)
            alter = plsql::AlterCompileStatement(info, debug, m_owner ? m_owner->GetWarningChoice() : 0,
                                                 session->GetVersion());
        try {
            // CREATE waits for a session that runs the unit or holds a lock
            // the unit's DDL needs.
            database_wait::Execute(this, *session, sql);
            // Reached only when the statement did not throw, so after a refused CREATE the page
            // still counts as modified and keeps its undo history.
            panel->GetEditor()->EmptyUndoBuffer();
            panel->GetEditor()->SetSavePoint();
            // The server keeps a unit with errors and reports success with a
            // warning (ORA-24344): the catalog tells.
            kxObjectInfo pageInfo = info;
            // The status is asked for the part on this page, because a spec and its body have
            // separate rows in the catalog.
            pageInfo.type = pageType;
            if (!refreshStatus(pageInfo)) {
                if (msgManager)
                    msgManager->AppendMsg(
                        Message::Error,
                        wxString::Format("%s ORA-24344: %s %s.%s", wxDateTime::Now().FormatISOTime(),
                                         wxGetTranslation("success with compilation error"), info.owner, info.name),
                        session->GetDisplayName());
                // ChangeSelection sends no page change event, unlike SetSelection, so
                // OnEditorTabChanged does not run in the middle of the compile.
                if (GetSelection() != page)
                    ChangeSelection(page);
                ShowPageErrors(page, info, pageType);
                result = false;
            }
        } catch (const kxConnection::exception& e) {
            if (msgManager)
                msgManager->AppendMsg(Message::Error, wxString(e), session->GetDisplayName());
            ShowPageErrors(page, info, pageType);
            // Opened even when the catalog listed no errors, as ShowPageErrors alone would leave
            // it closed then.
            panel->ShowErrorPane();
            result = false;
        } catch (const std::exception&) {
            if (msgManager)
                msgManager->AppendMsg(Message::Error,
                                      wxString::Format(wxGetTranslation("Unknow Error : %s"), "Internal error .."),
                                      session->GetDisplayName());
            panel->ShowErrorPane();
        }
    }
    // A plain compile with an unchanged warning choice needs no second statement. The flag is
    // cleared only after the ALTER went through, so after a failure the next compile tries it
    // again.
    if (!alter.empty() && m_owner && (m_owner->IsWarningsChanged() || debug)) {
        try {
            database_wait::Execute(this, *session, alter);
            m_owner->ClearWarningsChanged();
        } catch (const kxConnection::exception& e) {
            LogWithTime(e);
        }
    }
    // The bar tells of the page in front, as after a page change: a package
    // whose spec is valid may have a body the server just kept invalid.
    kxObjectInfo shown = info;
    const int selected = GetSelection();
    shown.type = plsql::PageType(info.type, selected == wxNOT_FOUND ? 0 : selected, pages);
    refreshStatus(shown);
    return result;
}

// Collects the statements for pages that were edited and are not empty; nothing is sent to the
// server. Without a session the user name is empty and is still passed on.
wxArrayString kxPLSQLSource::GetSQLs(const kxObjectInfo& info) const
{
    wxArrayString out;
    kxConnection* session = CurrentSession();
    const wxString user = session ? session->GetUser() : wxString();
    for (size_t page = 0; page < GetPageCount(); ++page) {
        TextCtrl* editor = GetEditor(page);
        if (!editor || !editor->GetModify())
            continue;
        const wxString text = editor->GetText();
        if (text.empty())
            continue;
        out.Add(plsql::CreateStatement(info, text, false, user, info.owner != user));
    }
    return out;
}

// ---- kxPLSQLeditor ------------------------------------------------------------

kxPLSQLeditor::kxPLSQLeditor(wxWindow* parent, int id, kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // The order matters: loading uses the notebook and explorer made by init and the warning box
    // and tools made by InitToolBar.
    init();
    InitToolBar();
    // Status 1 marks a unit that is still to be created, so its pages come from templates and not
    // from the catalog.
    if (m_info.status == 1) {
        m_source->CreateNewObject(m_info);
        if (ParsedKind(m_info.type))
            m_explorer->Parse();
    } else {
        LoadSource();
    }
    // Compile reads this flag to decide on the ALTER statement, so it starts cleared once loading
    // is over.
    m_warningsChanged = false;
    if (!ParsedKind(m_info.type)) {
        for (int tool : {ID_SYNC, ID_SHOW_EXPLORER, ID_COMPILE_DEBUG, ID_RUN})
            m_toolBar->EnableTool(tool, false);
    }
    // The character hook sees keys before the focused text control does, so the shortcuts work
    // while typing.
    Bind(wxEVT_CHAR_HOOK, &kxPLSQLeditor::OnKeyDown, this);
    Bind(wxEVT_STC_UPDATEUI, &kxPLSQLeditor::OnEditorUpdate, this);
}

void kxPLSQLeditor::init()
{
    // Start at the size the tab will have: laid out narrower than its two
    // tabs, the page notebook makes GTK complain.
    wxSize initial(100, 100);
    if (GetParent())
        initial.IncTo(GetParent()->GetClientSize());
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, initial, wxSP_3D | wxNO_BORDER);
    m_splitter->SetMinimumPaneSize(0);
    m_source = new kxPLSQLSource(this, m_splitter, kxPLSQLSource::ID_SOURCE);
    m_explorer = new CodeExplorer(m_source, m_splitter, ID_EXPLORER, wxDefaultPosition, wxSize(100, 100),
                                  wxTR_HAS_BUTTONS | wxTR_DEFAULT_STYLE);
    // The explorer splits in after its first parse.
    m_splitter->Initialize(m_source);
    m_explorer->Hide();
    m_sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 1);
    CreateStatusBar();
}

void kxPLSQLeditor::InitToolBar()
{
    m_toolBar->AddTool(ID_COMPILE_DEBUG, wxGetTranslation("compiledebug"), FrameBitmap("compiledebug", 20),
                       wxGetTranslation("Compile with debug information"));
    m_toolBar->AddTool(ID_RUN, wxGetTranslation("Run"), FrameBitmap("run", 20), wxGetTranslation("Run"));
    // Label and box are created for every server, because RefreshPage and GetWarningChoice use the
    // box. Where the version has no such setting they are only hidden and left out of the toolbar.
    m_warningsLabel = new wxStaticText(m_toolBar, wxID_ANY, wxGetTranslation("Warnings:"));
    m_warnings = new wxComboBox(m_toolBar, ID_WARNINGS, wxString(), wxDefaultPosition, wxSize(200, -1),
                                plsql::WarningChoices(), wxCB_READONLY);
    m_warnings->SetSelection(0);
    kxConnection* session = CurrentSession();
    if (session && session->GetVersion() > 10) {
        m_toolBar->AddControl(m_warningsLabel);
        m_toolBar->AddControl(m_warnings);
    } else {
        m_warningsLabel->Hide();
        m_warnings->Hide();
    }
    m_toolBar->AddSeparator();
    m_toolBar->AddCheckTool(ID_SHOW_EXPLORER, wxGetTranslation("show"), FrameBitmap("codeexplorer", 20),
                            wxNullBitmap, wxGetTranslation("Show/Hide Code Explorer"));
    // Starts pressed, so the first successful parse brings the explorer in through ShowExplorer.
    m_toolBar->ToggleTool(ID_SHOW_EXPLORER, true);
    m_toolBar->AddTool(ID_SYNC, wxGetTranslation("Sync"), FrameBitmap("refresh", 20),
                       wxGetTranslation("Synchronize Code Explorer"));
    // Disabled until the first parse reports back; ShowExplorer turns it on.
    m_toolBar->EnableTool(ID_SYNC, false);
    m_toolBar->Realize();
}

bool kxPLSQLeditor::ParsesOutline() const
{
    return ParsedKind(m_info.type);
}

// Reloads the text, then everything that depends on it: page status, breakpoint markers and
// outline.
void kxPLSQLeditor::LoadSource()
{
    m_source->LoadSource(m_info);
    const int page = m_source->GetSelection();
    if (page != wxNOT_FOUND)
        RefreshPage(page);
    // Markers sit on lines of the text, so they can be set only after the text is in.
    InitBreakpoints();
    if (ParsesOutline()) {
        m_toolBar->EnableTool(ID_SYNC, false);
        m_explorer->Parse();
    }
}

wxString kxPLSQLeditor::GetWarnString() const
{
    return plsql::WarningText(GetWarningChoice());
}

int kxPLSQLeditor::GetWarningChoice() const
{
    // A cleared selection, which RefreshPage sets for an unknown value, counts as the first
    // choice.
    const int sel = m_warnings ? m_warnings->GetSelection() : 0;
    return sel == wxNOT_FOUND ? 0 : sel;
}

// Brings the warning box, status bar and error pane in line with one page. Pages other than 0 and
// 1 have no catalog object behind them and are ignored.
void kxPLSQLeditor::RefreshPage(int page)
{
    if (page != 0 && page != 1)
        return;
    kxObjectInfo info = m_info;
    info.type = plsql::PageType(m_info.type, page, int(m_source->GetPageCount()));
    const int setting = m_source->GetPLSQLobjectSettings(info);
    // A value outside the list clears the box, so it does not show a choice that the unit does not
    // have.
    if (setting >= 0 && setting < int(m_warnings->GetCount()))
        m_warnings->SetSelection(setting);
    else
        m_warnings->SetSelection(wxNOT_FOUND);
    const bool valid = m_source->refreshStatus(info);
    // A valid unit without warning settings has nothing to list. With a setting other than 0 the
    // list is fetched even for a valid unit, since compiler warnings are kept there and do not
    // make it invalid.
    if (setting == 0 && valid)
        return;
    m_source->ShowPageErrors(page, m_info, info.type);
}

// Compiles and records the outcome in the unit's status: 0 after success, 2 after failure.
// UpdatePos reports an edit only while the status is 0.
bool kxPLSQLeditor::CompileWith(bool debug)
{
    const bool ok = m_source->Compile(m_info, debug);
    if (ok) {
        m_info.status = 0;
        // An enabled Sync tool means that no parse is running, so a second one is not started on
        // top of the first. The tool is disabled below, after this test.
        if (ParsesOutline() && m_toolBar->GetToolEnabled(ID_SYNC))
            m_explorer->Parse();
        m_toolBar->EnableTool(ID_SQL, false);
        m_toolBar->EnableTool(ID_RESET, false);
        m_toolBar->EnableTool(ID_SYNC, false);
        const int page = m_source->GetSelection();
        if (page != wxNOT_FOUND)
            RefreshPage(page);
    } else {
        m_info.status = 2;
    }
    return ok;
}

bool kxPLSQLeditor::Compile()
{
    return CompileWith(false);
}

bool kxPLSQLeditor::CompileDebug()
{
    return CompileWith(true);
}

void kxPLSQLeditor::Compiled(wxCommandEvent&)
{
    Compile();
}

void kxPLSQLeditor::CompiledDebug(wxCommandEvent&)
{
    CompileDebug();
}

wxArrayString kxPLSQLeditor::GetSQLs() const
{
    return m_source->GetSQLs(m_info);
}

TextCtrl* kxPLSQLeditor::GetEditor()
{
    return m_source->GetCurrentEditor();
}

// Shows caret position, line count and typing mode, and reacts to the first edit. The control
// counts from 0 and the display from 1, so the start of the third line shows as 3:1.
void kxPLSQLeditor::UpdatePos()
{
    TextCtrl* editor = GetEditor();
    if (!editor || !m_statusBar)
        return;
    const int pos = editor->GetCurrentPos();
    m_statusBar->SetStatusText(wxString::Format(" %d:%d", editor->LineFromPosition(pos) + 1, editor->GetColumn(pos) + 1),
                               5);
    m_statusBar->SetStatusText(wxString::Format(wxGetTranslation("Lines: %d"), editor->GetLineCount()), 4);
    m_statusBar->SetStatusText(editor->GetOvertype() ? wxGetTranslation("Overwrite") : wxGetTranslation("Insert"), 6);
    if (editor->GetModify()) {
        m_toolBar->EnableTool(ID_SQL, true);
        // A new unit (1) or one that failed to compile (2) is already known to differ from the
        // server, so only status 0 is reported.
        if (m_info.status == 0)
            ValueChanged();
    }
}

// The control sends this event for caret moves, selection and text changes alike, so the handler
// just asks for a refresh. Skip lets other handlers see the event.
void kxPLSQLeditor::OnEditorUpdate(wxEvent& event)
{
    m_posRefresh.Request();
    event.Skip();
}

// The number is not used. Without an installed opener the command does nothing.
void kxPLSQLeditor::Continue(int)
{
    if (Opener())
        Opener()(m_info);
}

// Reads the state of the Sync tool: disabled while a parse runs, enabled again by ShowExplorer.
// For kinds without an outline the tool is disabled for good, so they are answered first.
bool kxPLSQLeditor::IsParseInProgress() const
{
    if (!ParsesOutline())
        return false;
    return !m_toolBar->GetToolEnabled(ID_SYNC);
}

// Puts the explorer to the left of the source and does nothing when it is already there, so it can
// be called after every parse.
void kxPLSQLeditor::SplitExplorerIn()
{
    if (m_splitter->IsSplit())
        return;
    // A pane not yet laid out at full size keeps both sides positive.
    const int width = m_splitter->GetClientSize().x;
    // From a width of 600 on the explorer gets its 200. Below that it takes a third: 300 gives
    // 100, and a width of 2 gives 0, which max raises to 1.
    const int sash = width >= 3 * kExplorerWidth ? kExplorerWidth : std::max(1, width / 3);
    m_explorer->Show();
    m_splitter->SplitVertically(m_explorer, m_source, sash);
}

// Called at the end of a parse. The explorer appears only when the parse succeeded and its button
// is pressed, but Sync is enabled in both cases, so that the user can try again after an error.
void kxPLSQLeditor::ShowExplorer(bool parsed)
{
    if (parsed && m_toolBar->GetToolState(ID_SHOW_EXPLORER))
        SplitExplorerIn();
    m_toolBar->EnableTool(ID_SYNC, true);
}

Additions::Token* kxPLSQLeditor::GetRootTree() const
{
    return m_explorer->GetRootToken();
}

void kxPLSQLeditor::Run(wxCommandEvent&)
{
    Continue(0);
}

void kxPLSQLeditor::ShowExplorer1(wxCommandEvent& event)
{
    if (event.IsChecked()) {
        SplitExplorerIn();
    } else if (m_splitter->IsSplit()) {
        // Unsplit only hides the explorer and does not destroy it, so its tree is still there when
        // SplitExplorerIn shows it again.
        m_splitter->Unsplit(m_explorer);
    }
}

void kxPLSQLeditor::Sync(wxCommandEvent&)
{
    m_explorer->Parse();
    m_toolBar->EnableTool(ID_SYNC, false);
}

void kxPLSQLeditor::FillOpenPulldown(wxCommandEvent&)
{
}

void kxPLSQLeditor::OnOpenRecentObject(wxCommandEvent&)
{
}

void kxPLSQLeditor::OnEditorTabChanged(wxBookCtrlEvent& event)
{
    // Page change events travel up from child windows, so one from a notebook other than the
    // source notebook is not taken for a change of source page.
    if (event.GetEventObject() == m_source)
        RefreshPage(event.GetSelection());
    event.Skip();
}

// Applies a breakpoint change to the markers of this unit. The event may concern any unit, so name
// and owner are compared first.
void kxPLSQLeditor::ToggleBreakpoint(breakpoint_info& info)
{
    if (info.name != m_info.name || info.owner != m_info.owner)
        return;
    // Breakpoints of a package are shown in its body, which is page 1. For other kinds the page in
    // front is used.
    TextCtrl* editor = m_info.type == OT_PACKAGE ? m_source->GetEditor(1) : GetEditor();
    if (!editor || info.line < 1)
        return;
    const int line = info.line - 1;
    switch (info.status) {
    case 0:
        // Both markers are checked before toggling, because a toggle on a line without one would
        // set it.
        if (editor->HasBreakpoint(line))
            editor->ToggleBreakpoint(line);
        if (editor->HasBreakpointDisable(line))
            editor->ToggleBreakpoint(line, true);
        break;
    case 1:
    case 2:
        editor->ToggleBreakpoint(line, true);
        editor->ToggleBreakpoint(line);
        break;
    case 4:
        editor->ToggleBreakpoint(line, false);
        break;
    default:
        break;
    }
}

// Puts the markers of breakpoints the debugger already knows into freshly loaded text. Without a
// debugger there are none to show.
void kxPLSQLeditor::InitBreakpoints()
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    const bool topLevel = m_info.type == OT_PROCEDURE || m_info.type == OT_FUNCTION;
    for (const breakpoint_info& bp : engine->Breakpoints()) {
        if (bp.name != m_info.name || bp.owner != m_info.owner || bp.line < 1)
            continue;
        // A procedure or function has a single page. For other kinds name space 2 selects the
        // second page and anything else the first; when that page does not exist the breakpoint is
        // skipped.
        TextCtrl* editor = topLevel ? GetEditor() : m_source->GetEditor(bp.name_space == 2 ? 1 : 0);
        if (!editor)
            continue;
        const int line = bp.line - 1;
        // Markers are toggled, so one that is already on the line must be left alone or it would
        // disappear.
        if (bp.status == 4) {
            if (!editor->HasBreakpointDisable(line))
                editor->ToggleBreakpoint(line, false);
        } else if (!editor->HasBreakpoint(line)) {
            editor->ToggleBreakpoint(line);
        }
    }
}

void kxPLSQLeditor::OnBreakpointEvent(kxBreakpointEvent& event)
{
    // A local copy, since ToggleBreakpoint takes a reference that is not const. The event is
    // skipped afterwards, so that other handlers can deal with it too.
    breakpoint_info info = event.GetBreakpointInfo();
    ToggleBreakpoint(info);
    event.Skip();
}

void kxPLSQLeditor::OnWarningChanged(wxCommandEvent&)
{
    // Only a choice made by the user gets here: setting the selection from code, as RefreshPage
    // does, sends no event.
    m_warningsChanged = true;
}

void kxPLSQLeditor::OnKeyDown(wxKeyEvent& event)
{
    // The modifiers are compared as a whole, so Ctrl+Shift+S is not taken for Ctrl+S.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        const int key = event.GetKeyCode();
        if (key == 'R' || key == 'S') {
            wxCommandEvent command(wxEVT_MENU, key == 'R' ? int(ID_RUN) : int(ID_COMPILE));
            command.SetEventObject(this);
            // The command is queued and runs after this key event is finished. Compiling can open
            // dialogs or wait for the server, which should not happen inside the key handler.
            GetEventHandler()->AddPendingEvent(command);
        }
    }
    event.Skip();
}

void RegisterPlsqlEditor()
{
    // Has to run before a unit is opened through this editor name. The new panel is a child of the
    // notebook, which destroys it along with its other windows.
    RegisterObjectEditor("kxPLSQLeditor", CLASSINFO(kxPLSQLeditor),
                         [](wxWindow* notebook, const kxObjectInfo& info, const NewObjectOptions&) {
                             return new kxPLSQLeditor(notebook, -1, info, "panel");
                         });
}
