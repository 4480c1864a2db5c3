/*
 * Decides which editor belongs to an object type and brings that editor up as a tab of the current
 * session's notebook. Editors register a maker under a class name; EditorRowOf turns a type into a
 * row holding that name, and AddEditorTab looks the maker up and hands the finished panel to the
 * frame. Opening an existing object and creating a new one both first try IsOpenedOnTab, which
 * selects a matching tab instead of adding a second. Registration has to come before the first
 * use, otherwise the user is told that the editor is not available.
 */
#include "objects/open_object.h"

#include <wx/msgdlg.h>

#include <map>

#include "core/frame_host.h"
#include "core/panel_base.h"
#include "core/session_notebook.h"
#include "objects/create_object_dialog.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "widgets/keyboard_focus.h"

using namespace COMMOM;

namespace {

// Each row gives the class name, the noun for the "not available" message, the caption of the
// create dialog and whether existing objects open this way. The class name is the key into the
// registered makers and must match it exactly.
const ObjectEditorRow kTable{"kxTablePanel", "table", "Create Table", true};
const ObjectEditorRow kCluster{"kxClusterPanel", "cluster", "New Cluster", true};
const ObjectEditorRow kView{"kxViewPanel", "view", "Create View", true};
const ObjectEditorRow kStored{"kxPLSQLeditor", "stored program", "Create Store Program", true};
const ObjectEditorRow kSequence{"kxSequencePanel", "sequence", "Create Sequence", true};
const ObjectEditorRow kCollection{"kxCollectionPanel", "collection type",
                                  "Create Nested Table/VArray", true};
const ObjectEditorRow kTrigger{"kxTriggerPanel", "trigger", "Create Trigger", true};
const ObjectEditorRow kConstraint{"kxConstraintPanel", "constraint", "New Constraint", true};
const ObjectEditorRow kIndex{"kxIndexPanel", "index", "New Index", true};
// Unique and bitmap indexes are only ever new: an existing index opens as 18.
const ObjectEditorRow kIndexKind{"kxIndexPanel", "index", "New Index", false};
const ObjectEditorRow kSynonym{"kxSynonymPanel", "synonym", "Create Synonymn", true};
const ObjectEditorRow kDbLink{"kxDBLinkPanel", "database link", "Create DBLink", true};
const ObjectEditorRow kMView{"kxMatViewPanel", "materialized view", "Create Materializied View",
                             true};
const ObjectEditorRow kUser{"kxUserPanel", "user", "New User", true};
const ObjectEditorRow kMvLog{"kxMvLogPanel", "materialized view log",
                             "Create Materializied View Log", true};
// Shares its class name with the stored programs, so one registered maker serves both rows.
const ObjectEditorRow kJava{"kxPLSQLeditor", "Java source", "Create Java Source", true};

// Either part may be missing: without a class the tab search falls back to the wxWidgets class
// table, and without a maker AddEditorTab shows its message.
struct RegisteredEditor {
    wxClassInfo* panelClass = nullptr;
    ObjectEditorMaker maker;
};

// The map is built on the first call, so registering from a static initializer in another source
// file works whatever the order of initialization.
std::map<wxString, RegisteredEditor>& Makers()
{
    static std::map<wxString, RegisteredEditor> makers;
    return makers;
}

}  // namespace

// A second registration under the same name replaces the first.
void RegisterObjectEditor(const wxString& className, wxClassInfo* panelClass,
                          ObjectEditorMaker maker)
{
    Makers()[className] = RegisteredEditor{panelClass, std::move(maker)};
}

// EditorRowOf asks this before its own switch, so a type added here gets the stored program row
// with no further case. Java sources are not included, although they use the same editor class.
bool IsStoredProgramType(ObjectType type)
{
    switch (type) {
    case OT_PROCEDURE:
    case OT_PACKAGE:
    case OT_PACKAGE_BODY:
    case OT_TYPE:
    case OT_TYPE_BODY:
    case OT_FUNCTION:
        return true;
    default:
        return false;
    }
}

// Returns null for types without an editor tab, such as OT_DIRECTORY, so callers must test the
// result. The rows are constants that live as long as the program and are not to be freed.
const ObjectEditorRow* EditorRowOf(ObjectType type)
{
    if (IsStoredProgramType(type))
        return &kStored;
    switch (type) {
    case OT_TABLE:
        return &kTable;
    case OT_CLUSTER:
        return &kCluster;
    case OT_VIEW:
        return &kView;
    case OT_SEQUENCE:
        return &kSequence;
    case OT_COLLECTION:
        return &kCollection;
    case OT_TRIGGER:
        return &kTrigger;
    case OT_PRIMARY_KEY:
    case OT_UNIQUE_KEY:
    case OT_FOREIGN_KEY:
    case OT_CHECK_CONSTRAINT:
        return &kConstraint;
    case OT_INDEX:
        return &kIndex;
    case OT_UNIQUE_INDEX:
    case OT_BITMAP_INDEX:
        return &kIndexKind;
    case OT_SYNONYM:
        return &kSynonym;
    case OT_DB_LINK:
        return &kDbLink;
    case OT_MVIEW:
        return &kMView;
    case OT_USER:
        return &kUser;
    case OT_MVIEW_LOG:
        return &kMvLog;
    case OT_JAVA_SOURCE:
        return &kJava;
    default:
        return nullptr;
    }
}

// More than a question: on a match it also selects the tab and may move the keyboard focus. Only
// the current session's notebook is searched, so the same object open in another session's
// notebook is not found.
bool IsOpenedOnTab(wxClassInfo* panelClass, kxObjectInfo info)
{
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* notebook = frame ? frame->currentTab() : nullptr;
    if (!notebook || !panelClass)
        return false;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        // Accepts classes derived from panelClass too.
        if (!page->IsKindOf(panelClass))
            continue;
        kxObjectInfo shown;
        if (auto* panel = dynamic_cast<kxObjectPanel*>(page))
            shown = panel->GetObjectInfo();
        else if (auto* tool = dynamic_cast<kxPanelBase*>(page))
            shown = tool->GetObjectInfo();
        else
            continue;
        // Two schemas may hold objects of one name: each gets its own tab.
        if (shown.name == info.name && shown.owner == info.owner) {
            // Opened again, the editor takes the keyboard as it did at first,
            // unless it had it already. Shown again, the page would hand it
            // to the control in it that had it last, which for a notebook of
            // texts is its row of tabs.
            wxWindow* focus = wxWindow::FindFocus();
            // Climbs from the focused window towards the top: `focus` ends as the page if the
            // keyboard was inside it, otherwise as null. This must be settled before SetSelection,
            // which can move the focus itself.
            while (focus && focus != page)
                focus = focus->GetParent();
            notebook->SetSelection(i);
            auto* panel = dynamic_cast<kxObjectPanel*>(page);
            if (panel && !focus)
                GiveKeyboard(panel->KeyboardTarget());
            return true;
        }
    }
    return false;
}

bool IsOpenedOnTab(const wxString& className, const kxObjectInfo& info)
{
    auto registered = Makers().find(className);
    if (registered != Makers().end() && registered->second.panelClass)
        return IsOpenedOnTab(registered->second.panelClass, info);
    // FindClass gives null for an unknown name, and the other overload then answers false.
    return IsOpenedOnTab(wxClassInfo::FindClass(className), info);
}

bool AddEditorTab(const ObjectEditorRow& row, const kxObjectInfo& info,
                  const NewObjectOptions& options)
{
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* notebook = frame ? frame->currentTab() : nullptr;
    if (!notebook)
        return false;
    auto maker = Makers().find(row.className);
    // Uses find rather than the index operator, which would add an empty entry for an unknown
    // name.
    if (maker == Makers().end() || !maker->second.maker) {
        wxMessageBox(wxString::Format(wxGetTranslation("The %s editor is not available yet."),
                                      wxGetTranslation(row.kindName)),
                     wxGetTranslation("Object Editor"), wxOK | wxICON_INFORMATION, frame->FrameWindow());
        return false;
    }
    // The notebook is passed to the maker for the new panel; a null result ends here with no page
    // added.
    kxObjectPanel* panel = maker->second.maker(notebook, info, options);
    if (!panel)
        return false;
    frame->AddObjectPage(panel, info);
    return true;
}

void OpenObjectOnTab(const kxObjectInfo& info)
{
    const ObjectEditorRow* row = EditorRowOf(info.type);
    // Unique and bitmap index types have a row but do not open, so they return quietly here just
    // like types without a row.
    if (!row || !row->opens)
        return;
    kxFrameHost* frame = ObjectsFrame();
    if (!frame || !frame->currentTab())
        return;
    if (IsOpenedOnTab(row->className, info))
        return;
    AddEditorTab(*row, info, NewObjectOptions());
}

namespace {

// Holds an empty function until a dialog is registered, which CreateNewObjects tests before
// calling it.
std::function<void(wxWindow*)>& DirectoryDialog()
{
    static std::function<void(wxWindow*)> show;
    return show;
}

}  // namespace

void RegisterDirectoryDialog(std::function<void(wxWindow* parent)> show)
{
    DirectoryDialog() = std::move(show);
}

void kxObjectPanel::CreateNewObjects(kxObjectInfo& info)
{
    kxFrameHost* frame = ObjectsFrame();
    if (!frame || !frame->currentTab())
        return;
    // A directory has its own dialog and no editor tab, so it is handled before the row lookup,
    // which would find nothing and return.
    if (info.type == OT_DIRECTORY) {
        if (DirectoryDialog())
            DirectoryDialog()(frame->FrameWindow());
        else
            wxMessageBox(wxGetTranslation("The directory dialog is not available yet."),
                         wxGetTranslation("Create Directory"), wxOK | wxICON_INFORMATION, frame->FrameWindow());
        return;
    }
    // The caption below reads through the returned pointer, so a type without a row has to leave
    // here.
    if (!EditorRowOf(info.type))
        return;
    kxCreateObjectDlg dialog(
        info, frame->FrameWindow(), -1, wxGetTranslation(EditorRowOf(info.type)->createCaption), wxDefaultPosition,
        wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const kxObjectInfo created = dialog.GetObjectInfo();
    // The kind box may have turned the type into a related one.
    const ObjectEditorRow* row = EditorRowOf(created.type);
    // If a tab for the chosen name and owner is already open, it is selected and no new editor is
    // made, so the dialog's other choices go unused.
    if (!row || IsOpenedOnTab(row->className, created))
        return;
    NewObjectOptions options;
    options.organization = dialog.GetOrganized();
    options.partitioning = dialog.GetPartitinType();
    options.objectTable = dialog.IsObject();
    options.temporary = dialog.GetTemporaryType();
    options.clusterKind = dialog.GetClusterType();
    AddEditorTab(*row, created, options);
}
