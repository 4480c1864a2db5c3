// The property folders of one object: columns, indexes, constraints,
// triggers, privileges, dependencies and a cluster's tables.
#include <wx/datetime.h>
#include <wx/settings.h>

#include <memory>
#include <vector>

#include "browser/db_tree.h"
#include "browser/node_labels.h"
#include "browser/tree_catalog.h"
#include "browser/tree_host.h"
#include "db/connection.h"
#include "metadict/loader.h"
#include "metadict/loader_host.h"

namespace ti = tree_image;
using namespace COMMOM;

namespace {

// Short local names for the two helpers that the row callbacks below use to read a 0/1 catalog
// column and to build a node's identity.
const auto Flag = CatalogFlag;
const auto Identity = ObjectIdentity;

// A Columns folder's load: the description read off the GUI thread, and the
// error lines the loader wrote meanwhile, kept to be shown on it.
struct ColumnsRead : OraMetaDict::LoaderHost {
    // Set before the load is queued, so the loader's question for the current session is answered
    // from this field while the read runs on another thread.
    kxConnection* current = nullptr;
    OraMetaDict::Dictionary scratch;
    std::vector<std::pair<wxString, wxString>> errors;  // text, log name
    // Becomes true once the rows have been collected, so a table or view that was read but has no
    // columns still counts as found.
    bool found = false;

    kxConnection* CurrentSession() override { return current; }
    void AppendError(const wxString& text, const wxString& logName) override
    {
        errors.emplace_back(text, logName);
    }
};

// The label and the name of a column's node.
std::vector<wxString> ColumnRow(const OraMetaDict::Column& column)
{
    // NUMBER(4) is stored with scale 0 and reads as the user declared it.
    OraMetaDict::Column shown = column;
    // The change is made on a copy, so the description that later goes into the session's
    // dictionary keeps scale 0. A column such as NUMBER(10,2) has a non-zero scale and passes
    // through unchanged.
    if (shown.m_strDataType == "NUMBER" && shown.m_nDataPrecision > 0 && shown.m_nDataScale == 0)
        shown.m_nDataScale = -1;
    wxString spec;
    shown.GetSpecString(spec);
    // Element 0 is the text shown and element 1 the bare name; the row callback in PopulateColumns
    // relies on this order.
    return {ColumnLabel(column.m_strColumnName, spec, column.m_bNullable), column.m_strColumnName};
}

// Puts the freshly read descriptions in place of the session's; a load that
// read none leaves the session without one, as a failed reload does.
template <class Map, class Drop>
void Replace(Map& read, Map& session, Drop drop)
{
    // An empty result means the object is gone or unreadable, so the old description is dropped
    // instead of being left stale. XNotFound from the drop means the session held none, which is
    // already the wanted outcome.
    if (read.empty()) {
        try {
            drop();
        } catch (const OraMetaDict::XNotFound&) {
        }
        return;
    }
    // Entries are overwritten or added by key; descriptions of other objects in the session's map
    // are left alone.
    for (auto& entry : read)
        session[entry.first] = entry.second;
}

}  // namespace

// Adds an empty folder that carries the identity of the object above it, so the Populate methods
// can take owner, name and type from the folder itself. The expand button is set by hand because
// the folder has no children until its load has run.
void kxDbTree::AddFolder(const wxTreeItemId& parent, const kxObjectInfo& info, EnumGroup group,
                         const wxString& text, const wxString& label, int image)
{
    SetItemHasChildren(AddNode(parent, label, image, info, group, text));
}

// Gives an object node its first level of children, chosen by object type. Most types get empty
// folders that load later, while constraints and indexes load their columns directly beneath
// themselves. A node that already has children is left as it is, so repeated calls do not
// duplicate folders.
void kxDbTree::InitObjectProperties(wxTreeItemId& node)
{
    kxTreeItemData* data = DataOf(node);
    if (!data || GetChildrenCount(node, true) > 0)
        return;
    // The lambdas below capture this copy and the node by reference, which works because they are
    // called before this method returns and are not stored.
    const kxObjectInfo info = data->info;
    auto columns = [&] { AddFolder(node, info, GROUP_COLUMNS, "Columns", "Columns", ti::Column); };
    auto indexes = [&] { AddFolder(node, info, GROUP_INDEXES, "Indexes", "Indexes", ti::Index); };
    auto constraints = [&] {
        AddFolder(node, info, GROUP_CONSTRAINTS, "Constraints", "Constraints", ti::Constraint);
    };
    auto triggers = [&] { AddFolder(node, info, GROUP_TRIGGERS, "Triggers", "Triggers", ti::Trigger); };
    auto privileges = [&](const wxString& text, const wxString& label) {
        AddFolder(node, info, GROUP_PRIVILEGES, text, label, ti::Privilege);
    };
    auto dependsOn = [&] {
        AddFolder(node, info, GROUP_DEPENDS_ON, "Depends On", "Depends On", ti::DependOn);
    };
    auto dependents = [&] {
        AddFolder(node, info, GROUP_DEPENDENTS, "Dependent Objects", "Dependent Objects",
                  ti::Dependent);
    };
    switch (info.type) {
    case OT_TABLE:
        columns(); indexes(); constraints(); triggers();
        privileges("Privileges", "Privileges"); dependsOn(); dependents();
        break;
    case OT_VIEW:
        columns(); triggers(); privileges("Privileges", "Privileges"); dependsOn(); dependents();
        break;
    case OT_CLUSTER:
        // The folder gets the cluster's identity, yet PopulateClusterTables takes owner and name
        // from the folder's parent, so the folder has to stay a direct child of the cluster node.
        AddFolder(node, info, GROUP_CLUSTER_TABLES, "Tables", "Tables", ti::Table);
        break;
    case OT_PROCEDURE: case OT_PACKAGE: case OT_TYPE: case OT_COLLECTION: case OT_FUNCTION:
    case OT_MVIEW: case OT_JAVA_SOURCE: case OT_LIBRARY: case OT_JAVA_CLASS: case OT_JAVA_RESOURCE:
        privileges("Privileges", "Privileges"); dependsOn(); dependents();
        break;
    case OT_SEQUENCE:
        privileges("Priveliges", "Priveliges"); dependents();
        break;
    case OT_PACKAGE_BODY: case OT_TYPE_BODY:
        privileges("Privileges", "Priveliges"); dependsOn();
        break;
    case OT_TRIGGER: dependsOn(); break;
    case OT_SYNONYM: dependents(); break;
    case OT_STORE_TABLE: dependsOn(); dependents(); break;
    // These nodes come from PopulateConstraints, whose expand button leads here; their columns
    // need no folder in between.
    case OT_PRIMARY_KEY: case OT_UNIQUE_KEY: case OT_FOREIGN_KEY: case OT_CHECK_CONSTRAINT:
        PopulateConstraintColumns(node);
        break;
    case OT_INDEX: PopulateIndexColumns(node); break;
    default: break;
    }
}

// Loads the columns of a table or view through the metadata loader instead of a plain query. The
// work is split in three: read fills a private dictionary and the rows, afterRead moves the result
// into the session, and addRow creates the nodes. Other object types are turned away before a load
// is begun.
void kxDbTree::PopulateColumns(wxTreeItemId& folder)
{
    const kxTreeItemData* data = DataOf(folder);
    if (!data || !m_connection || (data->info.type != OT_TABLE && data->info.type != OT_VIEW))
        return;
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxObjectInfo info = data->info;
    // The catalog is read into a dictionary of the load's own, off this
    // thread; the description then replaces the session's copy here, so the
    // session's dictionary is only ever touched by this thread.
    auto read = std::make_shared<ColumnsRead>();
    // Asked for here, on the GUI thread, because the read step must not go back to the tree's
    // host.
    read->current = TreeHost().CurrentSession();
    kxConnection* session = m_connection;
    // Captures the session pointer and a copy of the identity, not this, so the read step touches
    // no member of the tree.
    load->read = [read, session, info](Load& out) {
        // Routes the loader's callbacks to the ColumnsRead object for as long as this step runs,
        // which is how error texts end up in its list.
        OraMetaDict::ThreadLoaderHost host(*read);
        // The named buffers keep the UTF-8 text alive through both the load and the lookup that
        // follows it.
        const wxScopedCharBuffer owner = info.owner.utf8_str();
        const wxScopedCharBuffer name = info.name.utf8_str();
        OraMetaDict::Loader loader(*session, read->scratch);
        try {
            if (info.type == OT_TABLE) {
                loader.LoadTables(owner, name, false);
                // The lookup throws XNotFound when the load brought back no such table, which
                // skips the line that sets found. Labels are built here, so the GUI thread
                // receives finished strings.
                for (const auto& entry : read->scratch.LookupTable(owner, name).m_mapColumns)
                    out.rows.push_back(ColumnRow(*entry.second));
            } else {
                loader.LoadViews(owner, name, false);
                for (const auto& entry : read->scratch.LookupView(owner, name).m_mapColumns)
                    out.rows.push_back(ColumnRow(*entry.second));
            }
            read->found = true;
        } catch (const OraMetaDict::XNotFound&) {
        }
    };
    // Passes on the kept error lines first, then updates the session's dictionary, and last
    // reports an object that was not found. The shared pointer in the capture keeps the scratch
    // dictionary alive between the read step and this one.
    load->afterRead = [this, read, info](Load&) {
        for (const auto& [text, log] : read->errors)
            OraMetaDict::GetLoaderHost().AppendError(text, log);
        OraMetaDict::Dictionary& dictionary = m_connection->m_dictionary;
        const wxScopedCharBuffer owner = info.owner.utf8_str();
        const wxScopedCharBuffer name = info.name.utf8_str();
        // The same type test as in the read step picks the map, since the loader filled either the
        // table map or the view map of the scratch dictionary.
        if (info.type == OT_TABLE)
            Replace(read->scratch.m_mapTables, dictionary.m_mapTables, [&] {
                dictionary.DestroyTable(owner, name);
            });
        else
            Replace(read->scratch.m_mapViews, dictionary.m_mapViews, [&] {
                dictionary.DestroyView(owner, name);
            });
        if (!read->found)
            TreeHost().AppendMsg(1,
                                 wxString::Format("%s Cound not find %s",
                                                  wxDateTime::Now().FormatISOTime(), info.name),
                                 m_connection->GetDisplayName());
    };
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // The label may read "ID NUMBER(4) NOT NULL" while the stored name is just "ID", so code
        // that needs the column's name must take it from the identity.
        AddNode(folder, row[0], ti::Column, Identity(row[1], wxString(), OT_NONE));
    };
    // A folder whose description could not be read stays expandable.
    load->keepButtonWhenEmpty = true;
    Queue(std::move(load));
}

void kxDbTree::PopulateIndexes(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    // Selects by the table's owner but also fetches the index's own owner, because an index can
    // live in a different schema from its table.
    load->sql = Views("select owner,index_name from sys.all_indexes where table_owner "
                      "=:F1<CHAR[31]> AND table_name = :F2<CHAR[31]>",
                      {{"sys.all_indexes", "sys.dba_indexes"}});
    load->binds = {data->info.owner, data->info.name};
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // The index's owner goes into the identity, as PopulateIndexColumns binds it as
        // index_owner. The button makes the node expandable before its columns are known.
        SetItemHasChildren(AddNode(folder, row[1], ti::Index, Identity(row[1], row[0], OT_INDEX)));
    };
    load->countLabel = [](int n) { return wxString::Format("Indexes[%i]", n); };
    Queue(std::move(load));
}

// Lists an index's columns directly under the index node, in key order. No count label is set,
// since the node's text is the index name and not a folder title.
void kxDbTree::PopulateIndexColumns(wxTreeItemId& node)
{
    auto load = BeginLoad(node);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(node);
    const wxString owner = data->info.owner;
    load->sql = Views("select column_name from sys.all_ind_columns where index_owner = "
                      ":F1<CHAR[31]> AND index_name =:F2<CHAR[31]> order by column_position",
                      {{"sys.all_ind_columns", "sys.dba_ind_columns"}});
    load->binds = {owner, data->info.name};
    // The node and owner are captured by value because the callback runs after this method has
    // returned, when the reference parameter may no longer be valid.
    load->addRow = [this, node, owner](const std::vector<wxString>& row) {
        AddNode(node, row[0], ti::Column, Identity(row[0], owner, OT_NONE));
    };
    load->keepButtonWhenEmpty = true;
    Queue(std::move(load));
}

void kxDbTree::PopulateConstraints(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const kxObjectInfo table = data->info;
    // The callback reads the columns by position: 0 owner, 1 name, 2 type letter, 3 referenced
    // constraint, 4 check condition, 5 enabled as 1 or 0. A change to the select list must be
    // matched there.
    load->sql = Views(
        "select owner,constraint_name,constraint_type,r_constraint_name,search_condition,"
        "DECODE(status,'ENABLED',1,0) from sys.all_constraints where owner =:F1<CHAR[31]> AND "
        "table_name = :F2<CHAR[31]> ORDER BY constraint_name",
        {{"sys.all_constraints", "sys.dba_constraints"}});
    load->binds = {table.owner, table.name};
    load->addRow = [this, folder, table](const std::vector<wxString>& row) {
        ConstraintLook look;
        // Type letters other than P, R, C and U give no node.
        if (!ConstraintLookOf(row[2], row[1], row[3], row[4], look))
            return;
        kxObjectInfo info = Identity(row[1], row[0], look.type);
        // The table is recorded as parent because a constraint's own identity does not say which
        // table it belongs to.
        info.parent.name = table.name;
        info.parent.owner = table.owner;
        info.parent.type = OT_TABLE;
        const bool enabled = Flag(row[5]);
        const wxTreeItemId node = AddNode(folder, look.look.label, look.look.image, info,
                                          GROUP_OBJECT, look.look.label, enabled);
        // A disabled constraint stays in the list but is greyed, and the enabled flag is also
        // handed to its node.
        if (!enabled)
            SetItemTextColour(node, *wxLIGHT_GREY);
        SetItemHasChildren(node);
    };
    load->countLabel = [](int n) { return wxString::Format("Constraints[%i]", n); };
    Queue(std::move(load));
}

// Lists a constraint's columns under its node. A foreign key shows each local column with the one
// it refers to; the other kinds show plain column names.
void kxDbTree::PopulateConstraintColumns(wxTreeItemId& node)
{
    auto load = BeginLoad(node);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(node);
    const wxString owner = data->info.owner;
    if (data->info.type == OT_FOREIGN_KEY)
        load->sql = Views(
            "select ocol.column_name ||' --> '||rcol.column_name colname from "
            "sys.all_cons_columns ocol ,sys.all_constraints r, sys.all_cons_columns rcol where "
            "r.owner =:F1<CHAR[31]> AND r.constraint_name = :F2<CHAR[31]> and r.owner = "
            "ocol.owner  AND r.constraint_name = ocol.constraint_name and r.r_constraint_name = "
            "rcol.constraint_name and r.r_owner = rcol.owner and ocol.position = rcol.position  "
            "ORDER BY ocol.position",
            {{"sys.all_constraints", "sys.dba_constraints"},
             {"sys.all_cons_columns", "sys.dba_cons_columns"}});
    else
        load->sql = Views("select column_name from sys.all_cons_columns where owner "
                          "=:F1<CHAR[31]> AND constraint_name = :F2<CHAR[31]> order by position",
                          {{"sys.all_cons_columns", "sys.dba_cons_columns"}});
    load->binds = {owner, data->info.name};
    load->addRow = [this, node, owner](const std::vector<wxString>& row) {
        // For a foreign key the stored name is the whole "A --> X" text, not a single column name.
        AddNode(node, row[0], ti::Column, Identity(row[0], owner, OT_NONE));
    };
    load->keepButtonWhenEmpty = true;
    Queue(std::move(load));
}

void kxDbTree::PopulateTriggersByTable(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    // The (+) marks make this an outer join, so a trigger with no matching probe row is still
    // listed, with dinfo decoded to 'N'. The object_type condition needs its mark too, or those
    // triggers would be filtered out.
    load->sql = Views(
        "select trg.owner, trg.trigger_name,decode(trg.status,'ENABLED',1,0),"
        "decode(pr.debuginfo,'T','Y','N') dinfo  from sys.all_triggers trg,sys.all_probe_objects "
        "pr where trg.table_owner = pr.owner(+) AND trg.trigger_name = pr.object_name(+) and "
        "pr.object_type(+) = 'TRIGGER' and trg.table_owner =:F1<CHAR[31]> AND trg.table_name = "
        ":F2<CHAR[31]>",
        {{"sys.all_triggers", "sys.dba_triggers"}});
    load->binds = {data->info.owner, data->info.name};
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        const bool enabled = Flag(row[2]);
        const wxTreeItemId node =
            AddNode(folder, row[1], row[3] == "Y" ? ti::DebugObject : ti::Trigger,
                    Identity(row[1], row[0], OT_TRIGGER), GROUP_OBJECT, row[1], enabled);
        if (!enabled)
            SetItemTextColour(node, *wxLIGHT_GREY);
    };
    load->countLabel = [](int n) { return wxString::Format("Triggers[%i]", n); };
    Queue(std::move(load));
}

void kxDbTree::PopulatePriveleges(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    // The two statements are written out in full because the views differ in more than name: the
    // owner column is owner in the DBA view and table_schema in the ALL view. In both, a grantable
    // value of 'NO' adds nothing, while 'YES' gives "SELECT to APP With GRANT Option".
    load->sql =
        m_connection && m_connection->UseDbaViews()
            ? "SELECT privilege||' to '||grantee||decode(grantable,'NO',NULL,' With GRANT "
              "Option') FROM SYS.DBA_TAB_PRIVS  where owner =:F1<CHAR[31]> AND table_name = "
              ":F2<CHAR[31]>"
            : "SELECT privilege||' to '||grantee||decode(grantable,'NO',NULL,' With GRANT "
              "Option') FROM SYS.ALL_TAB_PRIVS  where table_schema =:F1<CHAR[31]> AND table_name "
              "= :F2<CHAR[31]>";
    load->binds = {data->info.owner, data->info.name};
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        AddNode(folder, row[0], ti::Privilege, Identity(row[0], wxString(), OT_NONE));
    };
    load->countLabel = [](int n) { return wxString::Format("Priveleges[%d]", n); };
    Queue(std::move(load));
}

// Shared by both dependency folders. The statement must take owner, name and type as its three
// binds, in that order, and return owner, name and type; countFormat must hold one integer
// placeholder for the row count.
void kxDbTree::ListDependencies(const wxTreeItemId& folder, const wxString& sql,
                                const wxString& countFormat)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    load->sql = sql;
    // The type is bound as well because a package and its body share owner and name, and their
    // dependencies differ.
    load->binds = {data->info.owner, data->info.name, ObjectType2String(data->info.type)};
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // The type text from the catalog is used twice: once to pick the icon and once, turned
        // back into an ObjectType, for the node's identity.
        AddNode(folder, row[1], StrTypeToIconId(row[2]),
                Identity(row[1], row[0], String2ObjectType(row[2])));
    };
    load->countLabel = [countFormat](int n) { return wxString::Format(countFormat, n); };
    Queue(std::move(load));
}

// Finds the objects that use this one, by matching it against the referenced side of the
// dependency view.
void kxDbTree::PopulateDependent(wxTreeItemId& folder)
{
    ListDependencies(folder,
                     Views("SELECT owner,name ,type  FROM SYS.ALL_DEPENDENCIES where "
                           "referenced_owner =:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> AND "
                           "REFERENCED_TYPE = :F3<CHAR[31]> order by name",
                           {{"SYS.ALL_DEPENDENCIES", "SYS.DBA_DEPENDENCIES"}}),
                     "Dependent Objects[%i]");
}

// Looks the other way, at what this object uses. The inner query turns owner, name and type into
// an object id, public_dependency gives the ids it refers to, and the outer query turns those back
// into names.
void kxDbTree::PopulateDependOn(wxTreeItemId& folder)
{
    ListDependencies(
        folder,
        Views("SELECT a.owner,a.object_name,a.object_type FROM sys.all_objects a where a.object_id "
              "in ( SELECT DISTINCT dep.referenced_object_id from public_dependency dep WHERE "
              "exists ( select null from sys.all_objects obj WHERE obj.OWNER =:F1<CHAR[31]> AND "
              "obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = :F3<CHAR[31]> AND  "
              "obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name",
              {{"sys.all_objects", "sys.dba_objects"}}),
        "Depend On[%i]");
}

void kxDbTree::PopulateClusterTables(wxTreeItemId& folder)
{
    // An invalid folder gives an invalid parent id, which the test below then rejects.
    const wxTreeItemId cluster = folder.IsOk() ? GetItemParent(folder) : wxTreeItemId();
    // Besides checking that both nodes have data, this stops a folder that is already filled or
    // already loading from being queued again.
    if (!DataOf(folder) || !DataOf(cluster) || GetChildrenCount(folder, true) > 0 ||
        HasLoad(folder))
        return;
    const wxString owner = DataOf(cluster)->info.owner;
    auto load = BeginLoad(folder);
    // The query is limited to the cluster's owner, so the rows need not return one and the
    // callback reuses the captured owner. Storage tables of nested tables are left out.
    load->sql = Views("SELECT tbl.TABLE_NAME FROM SYS.ALL_TABLES tbl WHERE tbl.OWNER "
                      "=:F1<CHAR[31]> AND tbl.cluster_name = :name<CHAR[31]> AND tbl.nested != "
                      "'YES' order by tbl.table_name",
                      {{"SYS.ALL_TABLES", "SYS.DBA_TABLES"}});
    load->binds = {owner, DataOf(cluster)->info.name};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // Each table gets an expand button and a table identity, which is what
        // InitObjectProperties needs to build the table's own folders.
        SetItemHasChildren(AddNode(folder, row[0], ti::Table, Identity(row[0], owner, OT_TABLE)));
    };
    load->countLabel = [](int n) { return wxString::Format("Tables[%i]", n); };
    Queue(std::move(load));
}
