// The Object menu of the schema tree: enable rules and actions.
#include <wx/clipbrd.h>
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <memory>

#include "browser/compile_errors.h"
#include "browser/db_tree.h"
#include "browser/object_menu_rules.h"
#include "browser/object_statements.h"
#include "browser/tree_host.h"
#include "db/connection.h"
#include "db/query.h"
#include "widgets/database_wait.h"

using namespace COMMOM;

namespace {

// Carries out the Object menu's commands on the selected node. A command reaches HandleMenuEvent,
// which checks it against the menu rules again, copies the node's identity and calls one action.
// Drop, compile and enable get a statement or an error text from a builder, run the statement
// through Execute, log each step and then reload the parent folder. The actions depend on the
// selection, so OnItemMenu selects the clicked node before the menu opens, and
// RefreshParentOfSelection moves the selection before it reloads.
wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

// No is the default button, so pressing Enter by habit does not carry out the action.
bool Confirm(wxWindow* parent, const wxString& question)
{
    return wxMessageBox(question, _("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        parent) == wxYES;
}

// Holds copies of one listed object, so the list outlives the query it was read from.
struct Row3 {
    wxString owner, name, type;
};

}  // namespace

// Without a selection the rules get a null node and decide themselves what remains enabled.
bool kxDbTree::IsMenuEnabled(int id)
{
    const wxTreeItemId item = GetSelection();
    return ObjectMenuEnabled(id, item.IsOk() ? DataOf(item) : nullptr);
}

void kxDbTree::HandleMenuEvent(unsigned id)
{
    const wxTreeItemId item = GetSelection();
    // With nothing selected, creating is the only command that still makes sense, as it needs no
    // node.
    if (!item.IsOk()) {
        if (id == CMD_CREATE)
            TreeHost().NewItems();
        return;
    }
    kxTreeItemData* data = DataOf(item);
    if (!data)
        return;
    // Commands the node does not offer do nothing, whoever sends them.
    if (!ObjectMenuEnabled(static_cast<int>(id), data))
        return;
    // The copy is essential: a successful drop, compile or enable reloads the parent, which
    // deletes this node together with its payload while the action still holds a reference to
    // info.
    const kxObjectInfo info = data->info;
    switch (id) {
    case CMD_CREATE:
        // From the node's own menu the folder decides what is created; from elsewhere the general
        // choice of new items is offered.
        if (m_inPopup)
            CreateObjectByGroup(data->group, info);
        else
            TreeHost().NewItems();
        break;
    case CMD_OPEN: OpenSelected(true); break;
    case CMD_DESCRIBE: TreeHost().Describe(info); break;
    case CMD_DROP: DropObject(info); break;
    case CMD_EXTRACT: TreeHost().ExtractDdl(info); break;
    // The command id doubles as the mode: it tells a debug compile from a plain one, and
    // CompileObject compares it with 0 to decide on the reload.
    case CMD_COMPILE: case CMD_COMPILE_DEBUG: CompileObject(info, static_cast<int>(id)); break;
    case CMD_COMPILE_DEPENDS_ON: CompileDependOn(info); break;
    case CMD_COMPILE_DEPENDENT: CompileDependent(info); break;
    case CMD_EXECUTE: TreeHost().RunProgram(info); break;
    // Browsing and editing use the same query and differ only in the flag passed on. The braces
    // give the query its own scope, since a later case label may not jump past its initialization.
    case CMD_QUICK_BROWSE: case CMD_EDIT_DATA: {
        const ObjectStatement query = QuickBrowseStatement(info);
        if (!query.ok()) {
            LogError(query.error);
            break;
        }
        TreeHost().BrowseData(query.sql, id == CMD_EDIT_DATA);
        break;
    }
    case CMD_ANALYZE: TreeHost().Analyze(info); break;
    case CMD_ENABLE: case CMD_DISABLE: EnableObject(info, id == CMD_ENABLE); break;
    case CMD_GRANT: case CMD_REVOKE: GrantObject(info, id == CMD_GRANT); break;
    case CMD_COPY_TEXT: CopyText(); break;
    case CMD_REFRESH: RefreshObject(); break;
    default: break;
    }
}

void kxDbTree::OnObjectMenu(wxCommandEvent& event)
{
    HandleMenuEvent(static_cast<unsigned>(event.GetId()));
}

void kxDbTree::OnItemMenu(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // Selecting a node that is already selected raises no selection change,
    // and the menu's commands go to the current session's tree.
    MakeCurrent();
    // The menu commands read the selection and not the clicked item, so this must come before the
    // menu is built and shown.
    SelectItem(item);
    if (!DataOf(item))
        return;
    // The menu belongs to this method and must live until PopupMenu has returned.
    std::unique_ptr<wxMenu> menu(TreeHost().ObjectMenu());
    if (!menu)
        return;
    // Set only while the menu is up, so a command handled during PopupMenu can be told from one of
    // another source.
    m_inPopup = true;
    PopupMenu(menu.get(), event.GetPoint());
    m_inPopup = false;
}

// The info is taken by value because it is turned from the folder's identity into a template for
// the new object: type by group, parent where one applies, name emptied.
void kxDbTree::CreateObjectByGroup(const EnumGroup& group, kxObjectInfo info)
{
    const wxTreeItemId item = GetSelection();
    const wxTreeItemId parent = item.IsOk() ? GetItemParent(item) : wxTreeItemId();
    const kxTreeItemData* parentData = DataOf(parent);
    // Trigger folders exist under a schema and under a single table; the type of the parent node
    // tells the two apart.
    const bool underSchema = parentData && parentData->info.type == OT_DATABASE;
    switch (group) {
    case GROUP_TABLES: info.type = OT_TABLE; break;
    case GROUP_CLUSTERS: info.type = OT_CLUSTER; break;
    case GROUP_VIEWS: info.type = OT_VIEW; break;
    case GROUP_PROCEDURES: info.type = OT_PROCEDURE; break;
    case GROUP_SEQUENCES: info.type = OT_SEQUENCE; break;
    case GROUP_PACKAGES: info.type = OT_PACKAGE; break;
    case GROUP_PACKAGE_BODIES: info.type = OT_PACKAGE_BODY; break;
    case GROUP_OBJECT_TYPES: info.type = OT_TYPE; break;
    case GROUP_TYPE_BODIES: info.type = OT_TYPE_BODY; break;
    case GROUP_FUNCTIONS: info.type = OT_FUNCTION; break;
    case GROUP_TRIGGERS: info.type = OT_TRIGGER; break;
    // The folder holds several kinds of constraint; a new one starts as a primary key.
    case GROUP_CONSTRAINTS: info.type = OT_PRIMARY_KEY; break;
    case GROUP_INDEXES: info.type = OT_INDEX; break;
    case GROUP_SYNONYMS: info.type = OT_SYNONYM; break;
    case GROUP_DB_LINKS: info.type = OT_DB_LINK; break;
    case GROUP_USERS: info.type = OT_USER; break;
    case GROUP_MVIEWS: info.type = OT_MVIEW; break;
    case GROUP_MVIEW_LOGS: info.type = OT_MVIEW_LOG; break;
    case GROUP_COLLECTIONS: info.type = OT_COLLECTION; break;
    case GROUP_JAVA_SOURCES: info.type = OT_JAVA_SOURCE; break;
    default: info.type = OT_NONE; break;
    }
    // These objects belong to a table. Creating from the Indexes folder of HR.EMP hands over
    // HR.EMP as the parent; a trigger created from the schema's own folder gets none.
    if (((group == GROUP_TRIGGERS && !underSchema) || group == GROUP_CONSTRAINTS ||
         group == GROUP_INDEXES) &&
        parentData) {
        info.parent.name = parentData->info.name;
        info.parent.owner = parentData->info.owner;
        info.parent.type = parentData->info.type;
    }
    // A new object has no name yet; the folder's label is not one.
    info.name.clear();
    info.status = 1;
    // A group without an object type of its own falls back to the general choice.
    if (info.type == OT_NONE)
        TreeHost().NewItems();
    else
        TreeHost().CreateObject(info);
}

// Failures are logged here, so callers just stop on false and must not report them again. Only
// errors thrown as wxString, or as a type derived from it, are caught.
bool kxDbTree::Execute(const wxString& sql)
{
    try {
        if (!m_connection)
            throw kxConnection::exception(_("Not connected"), -1);
        // DDL waits for another session's lock on the object: the window
        // must go on painting and let the user cancel.
        database_wait::Execute(this, *m_connection, sql);
        return true;
    } catch (const wxString& error) {
        LogError(error);
        return false;
    }
}

void kxDbTree::RefreshParentOfSelection()
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk())
        return;
    const wxTreeItemId parent = GetItemParent(item);
    if (!parent.IsOk())
        return;
    // RefreshObject works on the selection, so the parent has to be selected first. It also moves
    // the selection off a node that the reload is about to delete.
    SelectItem(parent);
    RefreshObject();
}

void kxDbTree::DropObject(const kxObjectInfo& info)
{
    // Types that cannot be dropped end here, before the user is asked anything.
    if (!HasDropStatement(info.type))
        return;
    wxString question;
    if (info.type == OT_USER)
        question = wxString::Format(_("Are you sure you want to drop user %s?"), info.name);
    else if (info.type == OT_DIRECTORY)
        question = wxString::Format(_("Are you sure you want to drop directory %s?"), info.name);
    else
        question = wxString::Format(_("Are you sure you want to drop Schema Object %s.%s ?"),
                                    info.owner, info.name);
    if (!Confirm(this, question))
        return;

    // The statement for a materialized view log names the master table, while the node knows only
    // the log table, so the master is looked up first. For other types it stays empty.
    wxString master;
    if (info.type == OT_MVIEW_LOG) {
        try {
            kxValueList binds{kxWValue(info.owner), kxWValue(info.name)};
            // The query object ends with the try block, so it no longer holds the session when the
            // drop runs.
            kxQuery query(m_connection,
                          wxS("SELECT MASTER FROM ALL_MVIEW_LOGS WHERE log_owner = "
                              ":owner<CHAR[31]> AND LOG_TABLE = :name<CHAR[31]>"),
                          binds);
            while (!query.eof())
                master = query.readValue();
        } catch (const wxString& error) {
            LogError(error);
            return;
        }
    }
    const ObjectStatement drop = DropStatement(info, master);
    // The builder can answer in three ways: an error to log, an empty statement meaning nothing to
    // do, or a statement to run.
    if (!drop.error.empty()) {
        LogError(drop.error);
        return;
    }
    if (drop.sql.empty())
        return;
    LogInfo(_("Start drop object .."));
    LogInfo(wxString::Format(_("Executing %s"), drop.sql));
    // After a failed drop the tree is left as it is, since the object still exists.
    if (!Execute(drop.sql))
        return;
    LogInfo(_("Dropped successfully"));
    RefreshParentOfSelection();
}

void kxDbTree::CompileObject(const kxObjectInfo& info, int mode)
{
    const ObjectStatement compile = CompileStatement(info, mode == CMD_COMPILE_DEBUG);
    if (!compile.error.empty()) {
        LogError(compile.error);
        return;
    }
    if (compile.sql.empty())
        return;
    LogInfo(_("Start Compile object .."));
    LogInfo(wxString::Format(_("Executing %s"), compile.sql));
    // Success here means only that the server took the statement. A unit with errors in its source
    // gets this far too, so the error view has to be read next.
    if (!Execute(compile.sql))
        return;
    int errors = ShowError(info.owner, info.name, ObjectType2String(info.type));
    // ALTER PACKAGE (TYPE) ... COMPILE compiles the body too: an invalid body
    // is no successful compile.
    if (info.type == OT_PACKAGE)
        errors += ShowError(info.owner, info.name, "PACKAGE BODY");
    else if (info.type == OT_TYPE)
        errors += ShowError(info.owner, info.name, "TYPE BODY");
    if (errors > 0)
        LogInfo(wxString::Format(_("Compilation complete - %i error(s) found"), errors));
    else
        LogInfo(_("Compiled successfully"));
    // CompileListed passes 0, so a series of compiles neither moves the selection nor reloads the
    // folder after every object.
    if (mode > 0)
        RefreshParentOfSelection();
}

// Reads the current session, not a tree's own connection, so a caller's tree has to be the current
// one. Returns 0 without a session; if reading fails part of the way, the messages already shown
// are still counted.
int ShowError(const wxString& owner, const wxString& name, const wxString& type)
{
    kxConnection* session = TreeHost().CurrentSession();
    if (!session)
        return 0;
    // The attribute column is asked for only above version 10.0: 10.2 gets four columns, 10.0 gets
    // three.
    const bool withAttribute = session->GetVersion() > 10.0;
    wxString sql = withAttribute
                       ? "SELECT LINE,POSITION,TEXT,DECODE(attribute,'ERROR',0,1) attr FROM ALL_ERRORS "
                       : "SELECT LINE,POSITION,TEXT   FROM ALL_ERRORS ";
    // The sort column is qualified: SEQUENCE alone reads as a keyword to
    // some servers' parsers.
    sql += "WHERE OWNER = :a1<CHAR[31]> and NAME = :b1<CHAR[31]>  AND TYPE = :b2<CHAR[31]> ORDER BY "
           "ALL_ERRORS.SEQUENCE ";
    // Must follow the complete text: Replace changes every occurrence, and the qualifier in ORDER
    // BY has to match the view named in FROM.
    if (session->UseDbaViews())
        sql.Replace("ALL_ERRORS", "DBA_ERRORS");
    int count = 0;
    try {
        kxValueList binds{kxWValue(owner), kxWValue(name), kxWValue(type)};
        kxQuery query(session, sql, binds);
        while (!query.eof()) {
            // Values come one at a time in select-list order. Each row must be read to its last
            // column, including the fourth when it was selected, or the next row would start in
            // the wrong place.
            const wxString line = query.readValue();
            const wxString position = query.readValue();
            const wxString text = query.readValue();
            bool warning = false;
            if (withAttribute)
                warning = query.readValue().toInt() == 1;
            ++count;
            // One message may span several lines; each becomes its own entry with its own time,
            // all under the same message number.
            for (const wxString& piece : CompileErrorLines(count, line, position, text, warning))
                TreeHost().AppendMsg(0, wxString::Format("%s %s", Now(), piece),
                                     session->GetDisplayName());
        }
    } catch (const wxString& error) {
        wxLogError("ERROR : %s", error);
    }
    return count;
}

void kxDbTree::CompileListed(const wxString& sql, const std::vector<wxString>& binds)
{
    // The list is complete before the first compile, and the query's scope ends with the try
    // block.
    std::vector<Row3> rows;
    try {
        kxValueList values(binds.begin(), binds.end());
        kxQuery query(m_connection, sql, values);
        while (!query.eof()) {
            Row3 row;
            row.owner = query.readValue();
            row.name = query.readValue();
            row.type = query.readValue();
            rows.push_back(row);
        }
    } catch (const wxString& error) {
        LogError(error);
        return;
    }
    // Read first, compile after: a compile must not run while the list's
    // own query still holds the session.
    for (const Row3& row : rows) {
        kxObjectInfo object;
        object.owner = row.owner;
        object.name = row.name;
        object.type = String2ObjectType(row.type);
        // A failure is logged inside and does not stop the rest of the list.
        CompileObject(object, 0);
    }
    // This is the number of objects listed, whether or not each of them compiled.
    LogInfo(wxString::Format(_("End Compiling %i object(s)"), static_cast<int>(rows.size())));
}

// Compiles what this object refers to. The inner query finds the object's id by owner, name and
// type, and the dependency rows lead from it to the ids it references. Objects of SYS and SYSTEM
// are left out, so the server's own units are not recompiled.
void kxDbTree::CompileDependOn(const kxObjectInfo& info)
{
    wxString sql =
        "SELECT a.owner,a.object_name,a.object_type FROM SYS.all_objects a where a.owner not in "
        "('SYS','SYSTEM')  AND a.object_id in ( SELECT DISTINCT dep.referenced_object_id from "
        "public_dependency dep WHERE exists ( select null from all_objects obj WHERE obj.OWNER "
        "=:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> "
        "AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name";
    if (m_connection && m_connection->UseDbaViews())
        sql.Replace("SYS.all_objects", "SYS.dba_objects");
    CompileListed(sql, {info.owner, info.name, ObjectType2String(info.type)});
}

// Goes the other way: compiles the objects that refer to this one. The match is by owner and name
// without the type, so for a package its own body is listed as well. They are compiled in name
// order.
void kxDbTree::CompileDependent(const kxObjectInfo& info)
{
    wxString sql = "SELECT owner,name ,type  FROM SYS.ALL_DEPENDENCIES where referenced_owner "
                   "=:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> order by name";
    if (m_connection && m_connection->UseDbaViews())
        sql.Replace("SYS.ALL_DEPENDENCIES", "SYS.DBA_DEPENDENCIES");
    CompileListed(sql, {info.owner, info.name});
}

void kxDbTree::EnableObject(const kxObjectInfo& info, bool enable)
{
    const wxString action = enable ? "ENABLE" : "DISABLE";
    const wxString kind = info.type == OT_TRIGGER ? "Trigger" : "Constraint";
    // Built before the question but checked after it, so a builder error is reported only once the
    // user has agreed.
    const ObjectStatement statement = EnableStatement(info, enable);
    if (!Confirm(this, wxString::Format(_("Are you sure you want to %s %s %s.%s ?"), action.Lower(),
                                        kind, info.owner, info.name)))
        return;
    if (!statement.ok()) {
        LogError(statement.error);
        return;
    }
    LogInfo(wxString::Format(_("Start %s object .."), action.Lower()));
    LogInfo(wxString::Format(_("Executing %s"), statement.sql));
    if (!Execute(statement.sql))
        return;
    LogInfo(wxString::Format(_("%s successfully"), action.Lower()));
    RefreshParentOfSelection();
}

void kxDbTree::GrantObject(const kxObjectInfo& info, bool grant)
{
    // Reloads only after a change was made. On a Privileges folder this brings in the new rows; on
    // a node of GROUP_OBJECT RefreshObject returns at once.
    if (TreeHost().Grant(info, grant) && GetSelection().IsOk())
        RefreshObject();
}

void kxDbTree::CopyText()
{
    const wxTreeItemId item = GetSelection();
    kxTreeItemData* data = DataOf(item);
    if (!data)
        return;
    // The bare name is copied, without owner or count. The label is used only for nodes that have
    // neither a type nor a name.
    wxString text = data->info.name;
    if (data->info.type == OT_NONE && text.empty())
        text = GetItemText(item);
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

// Empties the selected folder and loads it again if it is open; otherwise the next expansion does
// so. Nodes of GROUP_OBJECT are left alone.
void kxDbTree::RefreshObject()
{
    const wxTreeItemId item = GetSelection();
    kxTreeItemData* data = DataOf(item);
    if (!data || data->group == GROUP_OBJECT)
        return;
    Freeze();
    // Has to come before the children are deleted: a load still pending would add rows to nodes
    // that no longer exist, and one for this folder would make its loader refuse to start.
    CancelLoadsUnder(item);
    DeleteChildren(item);
    // Takes the count off, "Tables[12]" back to "Tables". Loaders that build on the current label
    // would otherwise append a second count.
    SetItemText(item, data->text.empty() ? data->info.name : data->text);
    // The folder is empty now and needs its expand button back so that it can be opened and
    // loaded.
    SetItemHasChildren(item);
    if (IsExpanded(item))
        LoadNode(item);
    Thaw();
}
