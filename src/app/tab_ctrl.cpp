#include "app/tab_ctrl.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/wupdlock.h>

#include "app/tab_strip.h"
#include "core/art.h"
#include "core/panel_base.h"
#include "editor/text_ctrl.h"
#include "objects/object_panel.h"
#include "widgets/keyboard_focus.h"

using namespace COMMOM;

namespace {

struct ClassRow {
    const char* cls;
    const char* caption;
    const char* icon;
};

const ClassRow kObjectClasses[] = {
    {"kxViewPanel", "View - ", "view"},
    {"kxMatViewPanel", "MView - ", "snapshots"},
    {"kxMvLogPanel", "MView Log - ", "snapshotslog"},
    {"kxClusterPanel", "Cluster - ", "cluster"},
    {"kxSequencePanel", "Sequence - ", "sequence"},
    {"kxUserPanel", "User - ", "user"},
    {"kxSynonymPanel", "Synonym - ", "synonym"},
    {"kxDBLinkPanel", "DB Link - ", "dblink"},
    {"kxTablePanel", "Table - ", "table"},
    {"kxTriggerPanel", "Trigger - ", "trigger"},
    {"kxConstraintPanel", "Constraint - ", "constraint"},
    {"kxIndexPanel", "Index - ", "index"},
    {"kxCollectionPanel", "Collection - ", "collection"},
    {"kxDbaSession", "Session Admin ", "dbasession"},
    {"kxDbaStorage", "Storage Admin ", "storage"},
};

const ClassRow kToolClasses[] = {
    {"kxPLSQLrun", "Execute Console - ", "executeconsole"},
    {"kxExplainPanel", "Explain Plan", "explain"},
    {"kxSearchObject", "Find Objects", "findobject"},
    {"kxSearchCodePanel", "Source Code Search", "findcode"},
    {"kxSearchRecyclePanel", "Find Recycle Bin", "findrecycle"},
    {"kxProfiler", "PLSQL Profiler", "profiler"},
    {"kxJobs", "Jobs Manager", "jobs"},
    {"kxDebugPanel", "Debugger", "debug2"},
    {"kxInvalidObjects", "Compile Invalid Objects", "invalidobject"},
};

const struct {
    const char* cls;
    const char* topic;
} kToolTopics[] = {
    {"kxExplainPanel", "explain"}, {"kxSearchObject", "searchcode"},
    {"kxSqlWindow", "sqleditor"},  {"kxJobs", "jobmanager"},
    {"kxProfiler", "profiler"},    {"kxPLSQLrun", "execute_console"},
};

}  // namespace

PageDecor ObjectPageDecor(const ClassTest& isA, ObjectType type)
{
    for (const ClassRow& row : kObjectClasses)
        if (isA(row.cls))
            return {wxGetTranslation(row.caption), row.icon};
    if (isA("kxPLSQLeditor")) {
        switch (type) {
        case OT_PROCEDURE:
            return {"PROCEDURE - ", "procedure"};
        case OT_PACKAGE:
        case OT_PACKAGE_BODY:
            return {"PACKAGE - ", "packages"};
        case OT_TYPE:
        case OT_TYPE_BODY:
            return {"TYPE - ", "objtype"};
        case OT_FUNCTION:
            return {"FUNCTION - ", "function"};
        case OT_JAVA_SOURCE:
            return {"Java Source - ", "javasource"};
        default:
            break;
        }
    }
    return {};
}

PageDecor ToolPageDecor(const ClassTest& isA)
{
    for (const ClassRow& row : kToolClasses)
        if (isA(row.cls))
            return {wxGetTranslation(row.caption), row.icon};
    return {};
}

wxString ObjectHelpTopic(const ClassTest& isA, ObjectType type)
{
    switch (type) {
    case OT_TABLE:
        return "table";
    case OT_CLUSTER:
        return "cluster";
    case OT_VIEW:
        return "view";
    case OT_SEQUENCE:
        return "sequence";
    case OT_TRIGGER:
        return "trigger";
    case OT_SYNONYM:
        return "synonym";
    case OT_DB_LINK:
        return "database_link";
    case OT_MVIEW:
        return "materialized_view";
    case OT_PROCEDURE:
    case OT_PACKAGE:
    case OT_PACKAGE_BODY:
    case OT_TYPE:
    case OT_TYPE_BODY:
    case OT_FUNCTION:
        return wxString();
    default:
        return isA("kxDbaSession") ? wxString("session") : wxString();
    }
}

wxString ToolHelpTopic(const ClassTest& isA)
{
    for (const auto& row : kToolTopics)
        if (isA(row.cls))
            return row.topic;
    return wxString();
}

wxString HelpPageOf(const wxString& topic)
{
    return topic.empty() ? wxString() : wxString::Format("vantrel_%s.htm", topic);
}

ClassTest ClassTestOf(const wxObject* object)
{
    return [object](const char* className) {
        const wxClassInfo* info = wxClassInfo::FindClass(className);
        return object && info && object->IsKindOf(info);
    };
}

TabCtrl::TabCtrl(kxConnection* connection, wxWindow* parent, int id, long style)
    : kxSessionNotebook(parent, id, wxDefaultPosition, wxDefaultSize, style), m_connection(connection)
{
    SetArtProvider(new kxTabStripArt);
    Bind(wxEVT_SIZE, &TabCtrl::OnSize, this);
}

int& TabCtrl::UntitledCounter()
{
    static int counter = 0;
    return counter;
}

void TabCtrl::AddNewEditor(const wxString& file, const wxString& backupOf)
{
    int& counter = UntitledCounter();
    ++counter;
    if (!Maker())
        return;
    const bool recovered = !file.empty() && !backupOf.empty();
    wxWindow* sheet = Maker()(this, file, recovered);
    if (!sheet)
        return;
    wxString name;
    if (file.empty())
        name = wxString::Format("Untitled%d.sql", counter);
    else if (!recovered)
        name = wxFileName(file).GetFullName();
    else
        name = wxFileName(backupOf).GetFullName() + "(Recover)";
    const wxBitmap icon = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16));
    PlacePage(sheet, wxGetTranslation("SQL Editor: ") + name, icon);
    GiveKeyboardTo(sheet);
}

void TabCtrl::AddNewEditor(kxPanelBase* panel)
{
    if (!panel)
        return;
    const PageDecor decor = ToolPageDecor(ClassTestOf(panel));
    const wxString caption = decor.caption + panel->GetObjectInfo().name;
    PlacePage(panel, caption, FrameBitmap(decor.icon, 16));
    GiveKeyboardTo(panel);
}

void TabCtrl::AddObjectPage(wxWindow* panel, const kxObjectInfo& info)
{
    if (!panel)
        return;
    const PageDecor decor = ObjectPageDecor(ClassTestOf(panel), info.type);
    m_objectTypes[panel] = info.type;
    PlacePage(panel, decor.caption + info.name, FrameBitmap(decor.icon, 16));
    GiveKeyboardTo(panel);
}

// A new page takes the keyboard: its text when it has one, an object
// editor what it names, else whatever the notebook hands the focus to. The
// target is named itself: the notebook hands the focus on only when none of
// its windows has it, and gave it to its tab row when the page before had
// it; and the first control of an object editor is the chooser that names
// the object, where keys do nothing useful.
void TabCtrl::GiveKeyboardTo(wxWindow* page)
{
    wxWindow* target = nullptr;
    if (auto* panel = dynamic_cast<kxPanelBase*>(page))
        target = panel->GetEditor();
    else if (auto* object = dynamic_cast<kxObjectPanel*>(page))
        target = object->KeyboardTarget();
    GiveKeyboard(target ? target : this);
}

// The notebook paints its tab row at once while it places a page, and the
// whole window with it: a page holding notebooks of its own (a package's
// Spec and Body pages) would be drawn before GTK has given their tabs a
// place. Held, the window paints once GTK has laid the new page out.
void TabCtrl::PlacePage(wxWindow* page, const wxString& caption, const wxBitmapBundle& icon)
{
    wxWindowUpdateLocker frozen(this);
    AddPage(page, caption, true, icon);
}

bool TabCtrl::SetTabModified()
{
    const int page = GetSelection();
    if (page == wxNOT_FOUND)
        return false;
    const wxString caption = GetPageText(page);
    if (caption.Contains("*"))
        return false;
    SetPageText(page, caption + "*");
    return true;
}

bool TabCtrl::ShowUnsavedMarks(const std::function<bool(wxWindow*)>& unsaved)
{
    bool changed = false;
    for (size_t page = 0; page < GetPageCount(); ++page) {
        wxString caption = GetPageText(page);
        const bool marked = caption.EndsWith("*");
        if (marked == unsaved(GetPage(page)))
            continue;
        if (marked)
            caption.RemoveLast();
        else
            caption += "*";
        SetPageText(page, caption);
        changed = true;
    }
    return changed;
}

void TabCtrl::SetCurrentPageUntitled()
{
    int& counter = UntitledCounter();
    ++counter;
    const int page = GetSelection();
    if (page != wxNOT_FOUND)
        SetPageText(page, wxString::Format(wxGetTranslation("SQL Editor: Untitled%d.sql"), counter));
}

wxString TabCtrl::GetCurrentPageText() const
{
    const int page = GetSelection();
    return page == wxNOT_FOUND ? wxString() : CaptionFileName(GetPageText(page));
}

wxString TabCtrl::GetHtmlHelp() const
{
    const int sel = GetSelection();
    if (sel == wxNOT_FOUND)
        return wxString();
    wxWindow* page = GetPage(sel);
    const ClassTest isA = ClassTestOf(page);
    auto object = m_objectTypes.find(page);
    if (object != m_objectTypes.end())
        return HelpPageOf(ObjectHelpTopic(isA, object->second));
    if (dynamic_cast<kxPanelBase*>(page))
        return HelpPageOf(ToolHelpTopic(isA));
    return wxString();
}

bool TabCtrl::DeletePage(size_t page)
{
    if (page < GetPageCount())
        m_objectTypes.erase(GetPage(page));
    return wxAuiNotebook::DeletePage(page);
}

bool TabCtrl::RemovePage(size_t page)
{
    if (page < GetPageCount())
        m_objectTypes.erase(GetPage(page));
    return wxAuiNotebook::RemovePage(page);
}

// The toolkit judges which tabs a strip shows by what the strip painted
// last; a page placed with the painting held (every page this notebook adds)
// was not painted yet, so the strip neither scrolled to it nor stayed
// scrolled, and sat on its first tabs. Every road to a new selection passes
// here, and the strip moves as little as it can from where it stood.
int TabCtrl::DoModifySelection(size_t page, bool events)
{
    const size_t from = page < GetPageCount() ? StripOffsetOf(*this, GetPage(page)) : 0;
    const int previous = wxAuiNotebook::DoModifySelection(page, events);
    if (GetSelection() != wxNOT_FOUND)
        ShowTabOf(*this, GetPage(GetSelection()), from);
    return previous;
}

// A caption that grows (the "*" of a modified page) may push the selected
// tab past the strip's end.
bool TabCtrl::SetPageText(size_t page, const wxString& text)
{
    const bool changed = wxAuiNotebook::SetPageText(page, text);
    ShowSelectedTab();
    return changed;
}

void TabCtrl::ShowSelectedTab()
{
    if (GetSelection() == wxNOT_FOUND)
        return;
    wxWindow* page = GetPage(GetSelection());
    ShowTabOf(*this, page, StripOffsetOf(*this, page));
}

// The strips take their new width once the notebook has laid itself out.
void TabCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter(&TabCtrl::ShowSelectedTab);
}
