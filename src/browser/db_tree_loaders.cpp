// The loaders of the root folders and of the object folders of a schema.
#include <wx/settings.h>

#include "browser/db_tree.h"
#include "browser/node_labels.h"
#include "browser/tree_catalog.h"
#include "db/connection.h"

namespace ti = tree_image;
using namespace COMMOM;

namespace {

// Fills the root folders and the schema folders of the tree with rows of the database catalog. A
// Populate method only prepares a load: the query, its binds in placeholder order, a callback that
// turns one row into a node and one that makes the counted label; Queue then takes it over. The
// method returns before a row is read, so the callbacks hold the folder, owner and type by value.
// Rows arrive as text in select-list order, which ties every row[n] to the column list of its
// query. Loads come from BeginLoad, or are built by hand where the parent node's payload is needed
// too.
const auto Flag = CatalogFlag;
const auto Identity = ObjectIdentity;

// The number follows the label without a space: Counted("Users", 12) gives "Users[12]".
wxString Counted(const wxString& label, int count)
{
    return wxString::Format("%s[%i]", label, count);
}

// The count label "label[n]" of a folder.
std::function<wxString(int)> CountedAs(const wxString& label)
{
    // The label is copied into the closure because it is called only when the rows are in, after
    // the caller's string has gone.
    return [label](int n) { return Counted(label, n); };
}

}  // namespace

wxString kxDbTree::OwnerOf(const wxTreeItemId& folder) const
{
    const kxTreeItemData* data = DataOf(folder);
    return data ? data->info.owner : wxString();
}

void kxDbTree::PopulateSessionPrev(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    // Leaving on null keeps a second expansion from adding the same rows twice.
    if (!load)
        return;
    // No bind is needed: the view itself covers just the current session.
    load->sql = "SELECT privilege FROM SESSION_PRIVS order by privilege";
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        AddNode(folder, row[0], ti::SesPrev, kxObjectInfo());
    };
    load->countLabel = [](int n) { return Counted("Session Priveleges", n); };
    Queue(std::move(load));
}

void kxDbTree::PopulateEnableRole(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    load->sql = "SELECT ROLE FROM SESSION_ROLES";
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // A role has a name but no owner. GROUP_ROLE sets the node apart from ordinary object
        // nodes, which share the default GROUP_OBJECT.
        AddNode(folder, row[0], ti::Role, Identity(row[0], wxString(), OT_NONE), GROUP_ROLE);
    };
    load->countLabel = [](int n) { return Counted("Enabled Roles", n); };
    Queue(std::move(load));
}

void kxDbTree::PopulateRecycle(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    // USER_RECYCLEBIN has no owner column, so the session's user stands in for it. Both forms thus
    // return owner and original name, and the row callback need not know which one ran. Without a
    // connection the user form is chosen.
    load->sql = m_connection && m_connection->UseDbaViews()
                    ? "SELECT owner ,original_name from dba_recyclebin"
                    : "SELECT user owner ,original_name from user_recyclebin";
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // The label is qualified, while the identity keeps name and owner apart. A table dropped
        // twice under one name gives two nodes with the same label.
        AddNode(folder, row[0] + "." + row[1], ti::Recycle, Identity(row[1], row[0], OT_NONE));
    };
    load->countLabel = [](int n) { return Counted("Recycle Bin", n); };
    Queue(std::move(load));
}

void kxDbTree::PopulateUsers(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    // Read once and captured, so that the rows get property folders according to the setting in
    // force when the query was built, even if it changes while they load.
    const bool dba = m_connection && m_connection->UseDbaViews();
    load->sql = Views("select username from sys.all_users order by username",
                      {{"sys.all_users", "sys.dba_users"}});
    load->addRow = [this, folder, dba](const std::vector<wxString>& row) {
        const kxObjectInfo info = Identity(row[0], wxString(), OT_USER);
        const wxTreeItemId user = AddNode(folder, row[0], ti::User, info);
        // The three property folders read DBA views only, so without those views a user stays a
        // leaf.
        if (!dba)
            return;
        // Each entry is the label, the group that later selects the query in
        // PopulateUserProperties, and the image.
        const std::pair<const char*, std::pair<EnumGroup, int>> folders[] = {
            {"Granted Roles", {GROUP_USER_ROLES, ti::Role}},
            {"System Privileges", {GROUP_USER_SYS_PRIVILEGES, ti::Privilege}},
            {"Object Privileges", {GROUP_USER_OBJ_PRIVILEGES, ti::Privilege}},
        };
        // The label is passed a second time as the payload text, which stays free of a count and
        // serves as the base of later labels. The expand button is forced on because the folder
        // has no children until it is opened.
        for (const auto& [label, kind] : folders)
            SetItemHasChildren(AddNode(user, label, kind.second, info, kind.first, label));
    };
    load->countLabel = [](int n) { return Counted("Users", n); };
    Queue(std::move(load));
}

// Serves the three property folders of a user; the folder's group picks the query. The guards of
// BeginLoad are repeated here because the parent user node must have a payload as well: its name
// is the grantee.
void kxDbTree::PopulateUserProperties(wxTreeItemId& folder)
{
    kxTreeItemData* data = DataOf(folder);
    const wxTreeItemId user = folder.IsOk() ? GetItemParent(folder) : wxTreeItemId();
    // Any child at all counts as filled, and a load on the way blocks a second one.
    if (!data || !DataOf(user) || GetChildrenCount(folder, true) > 0 || HasLoad(folder))
        return;
    auto load = std::make_unique<Load>();
    load->folder = folder;
    int image = ti::Privilege;
    if (data->group == GROUP_USER_ROLES) {
        load->sql = "SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS WHERE GRANTEE = :own<CHAR[31],in>";
        image = ti::Role;
    } else if (data->group == GROUP_USER_OBJ_PRIVILEGES) {
        // Joins the object list to learn the type, giving one text such as "SELECT on TABLE
        // HR.EMP" per row. The join is by owner and name, so a name shared by a package and its
        // body appears once for each type.
        load->sql = "SELECT P.PRIVILEGE||' on '|| O.object_type ||' '||P.OWNER||'.'||TABLE_NAME "
                    "FROM DBA_TAB_PRIVS P, DBA_OBJECTS O WHERE GRANTEE =:own<CHAR[31],in> AND "
                    "o.owner = p.owner and o.object_name = p.table_name ORDER BY p.table_name";
    } else {
        // The last branch takes whatever group is neither roles nor object privileges, with the
        // privilege image set above.
        load->sql = "SELECT privilege FROM DBA_SYS_PRIVS WHERE GRANTEE = :own<CHAR[31],in>";
    }
    // The single bind is the grantee, taken from the user node and not from the folder's label.
    load->binds = {DataOf(user)->info.name};
    load->addRow = [this, folder, image](const std::vector<wxString>& row) {
        AddNode(folder, row[0], image, Identity(row[0], wxString(), OT_NONE));
    };
    // The plain text is used instead of the current label, so a reload gives "Granted Roles[5]"
    // and never a count behind a count.
    const wxString text = data->text;
    load->countLabel = [text](int n) { return Counted(text, n); };
    Queue(std::move(load));
}

void kxDbTree::PopuldateDirectory(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    load->sql = Views("select owner,directory_name,directory_path from sys.all_directories",
                      {{"sys.all_directories", "sys.dba_directories"}});
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        // One row makes three nodes: the directory, a leaf showing its path, and a Privileges
        // folder. Row 1 is the name and row 0 the owner, so the arguments run opposite to the
        // select list.
        const wxTreeItemId dir =
            AddNode(folder, row[1], ti::FolderDoc, Identity(row[1], row[0], OT_DIRECTORY));
        AddNode(dir, row[2], ti::Folder, Identity(row[2], row[0], OT_NONE));
        // The privileges folder carries the directory's name and owner, since its loader has to
        // know whose grants to read, but not the type OT_DIRECTORY.
        SetItemHasChildren(AddNode(dir, "Privileges", ti::Privilege,
                                   Identity(row[1], row[0], OT_NONE), GROUP_PRIVILEGES,
                                   "Privileges"));
    };
    load->countLabel = [](int n) { return Counted("Directories", n); };
    Queue(std::move(load));
}

// Returns five columns: name, partitioned, index-organized, temporary and a kind of 0 for
// relational, 1 for object and 2 for external tables. External tables are kept out of the first
// branch, or they would be listed twice with different kinds, which UNION does not merge. The NVL
// calls matter because a comparison with null is never true: without them a plain table, whose
// IOT_TYPE is null, would vanish. Nested storage tables and overflow segments are left to
// PopulateStoreTable.
wxString kxDbTree::TablesSql()
{
    // Tables in the recycle bin keep their BIN$ names in the catalog views
    // of older servers; they are not tables of the schema any more.
    return "SELECT tbl.TABLE_NAME,decode(tbl.PARTITIONED,'YES',1,0) , "
            "DECODE(tbl.IOT_TYPE,'IOT',1,0),decode(tbl.temporary,'Y',1,0),0 table_type FROM "
            "SYS.ALL_TABLES tbl WHERE tbl.OWNER =:F1<CHAR[31]> AND tbl.nested != 'YES' AND "
            "NVL(IOT_TYPE,' ') != 'IOT_OVERFLOW' AND NVL(tbl.DROPPED,'NO') != 'YES' AND "
            "tbl.TABLE_NAME NOT LIKE 'BIN$%' AND NOT EXISTS (SELECT NULL FROM "
            "SYS.ALL_EXTERNAL_TABLES ext WHERE ext.owner = tbl.owner and ext.table_name = "
            "tbl.table_name) UNION SELECT otb.TABLE_NAME,decode(otb.PARTITIONED,'YES',1,0) , "
            "DECODE(otb.IOT_TYPE,'IOT',1,0),decode(otb.temporary,'Y',1,0),1 table_type FROM "
            "SYS.ALL_OBJECT_TABLES otb WHERE otb.OWNER =:F2<CHAR[31]>  AND otb.nested != 'YES' AND "
            "NVL(otb.DROPPED,'NO') != 'YES' AND otb.TABLE_NAME NOT LIKE 'BIN$%' UNION SELECT TABLE_NAME,0 "
            ",0 , 0, 2 table_type FROM SYS.ALL_EXTERNAL_TABLES WHERE OWNER =:F3<CHAR[31]> ORDER BY 1";
}

void kxDbTree::PopulateTables(wxTreeItemId& folder)
{
    // The load is made by hand because the owner comes from the schema node above the folder, so
    // both payloads must exist. Empty folder and no pending load are still required, as in
    // BeginLoad.
    const wxTreeItemId schema = folder.IsOk() ? GetItemParent(folder) : wxTreeItemId();
    if (!DataOf(folder) || !DataOf(schema) || GetChildrenCount(folder, true) > 0 ||
        HasLoad(folder))
        return;
    const wxString owner = DataOf(schema)->info.owner;
    auto load = std::make_unique<Load>();
    load->folder = folder;
    // The SYS. prefix keeps the swaps apart: "SYS.ALL_TABLES" does not occur inside
    // "SYS.ALL_OBJECT_TABLES", so no swap touches another's view.
    load->sql = Views(TablesSql(), {{"SYS.ALL_TABLES", "SYS.DBA_TABLES"},
                                    {"SYS.ALL_OBJECT_TABLES", "SYS.DBA_OBJECT_TABLES"},
                                    {"SYS.ALL_EXTERNAL_TABLES", "SYS.DBA_EXTERNAL_TABLES"}});
    // One value for each branch of the UNION; the same owner is bound three times.
    load->binds = {owner, owner, owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        long kind = 0;
        row[4].ToLong(&kind);
        // The flags are passed as temporary, partitioned, index-organized, which is not the column
        // order. A row of "ORDERS", "1", "0", "0", "0" is thus a relational table, kind 0, with
        // only the partitioned flag set.
        const NodeLook look =
            TableLook(row[0], static_cast<int>(kind), Flag(row[3]), Flag(row[1]), Flag(row[2]));
        // The identity takes the bare name from the row; the label may be decorated and must not
        // be used to address the table.
        SetItemHasChildren(AddNode(folder, look.label, look.image, Identity(row[0], owner, OT_TABLE)));
    };
    load->countLabel = [](int n) { return Counted("Tables", n); };
    Queue(std::move(load));
}

// The sql must take two binds, owner then type, and return name and status in that order. One
// catalog type fills the whole folder, so the type is worked out once and shared by all rows.
void kxDbTree::ListObjects(const wxTreeItemId& folder, const wxString& sql)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    // The same string serves three ends: the OBJECT_TYPE bind, the choice of the image and,
    // converted back, the object type of each node.
    const wxString type = GroupIdToStr(data->group);
    load->sql = sql;
    load->binds = {owner, type};
    load->addRow = [this, folder, owner, type](const std::vector<wxString>& row) {
        const wxTreeItemId node = AddNode(folder, row[0], StrTypeToIconId(type),
                                          Identity(row[0], owner, String2ObjectType(type)));
        // The object is listed all the same; only its colour tells that it has to be compiled
        // again.
        if (row[1] == "INVALID")
            SetItemTextColour(node, *wxRED);
        SetItemHasChildren(node);
    };
    // The label is read now, before the load changes it. It must not carry a count yet, which
    // RefreshObject ensures by resetting the text before a reload.
    load->countLabel = CountedAs(GetItemText(folder));
    Queue(std::move(load));
}

void kxDbTree::PopuldateFromObject(wxTreeItemId& folder)
{
    // Only the view name is swapped, so the alias, the columns and the order of the binds are the
    // same in both forms.
    ListObjects(folder, Views("SELECT a.object_name,a.status from sys.all_objects a where A.owner= "
                              ":F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> order by "
                              "a.object_name",
                              {{"all_objects", "dba_objects"}}));
}

// Does the work of ListObjects with a third column that tells whether the unit was compiled with
// debug information; hence the separate callback.
void kxDbTree::PopulatePLSQLObject(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    const wxString type = GroupIdToStr(data->group);
    // The (+) marks make the probe view optional: an object without a row there is still listed,
    // and decode turns its null into 'N'. The probe view keeps its ALL_ name under DBA views as
    // well.
    load->sql = Views(
        "SELECT a.object_name,a.status,decode(pr.debuginfo,'T','Y','N') dinfo from "
        "sys.all_objects a, sys.all_probe_objects pr where a.object_id = pr.object_id(+) AND "
        "a.owner = pr.owner(+) AND a.object_type = pr.object_type(+) and A.owner= "
        ":F1<CHAR[35]> AND a.OBJECT_TYPE = :F2<CHAR[19]> order by a.object_name",
        {{"sys.all_objects", "sys.dba_objects"}});
    load->binds = {owner, type};
    load->addRow = [this, folder, owner, type](const std::vector<wxString>& row) {
        // Debug information outranks the type's own image; validity is shown separately by the
        // colour.
        const int image = row[2] == "Y" ? ti::DebugObject : StrTypeToIconId(type);
        const wxTreeItemId node =
            AddNode(folder, row[0], image, Identity(row[0], owner, String2ObjectType(type)));
        if (row[1] == "INVALID")
            SetItemTextColour(node, *wxRED);
        SetItemHasChildren(node);
    };
    load->countLabel = CountedAs(GetItemText(folder));
    Queue(std::move(load));
}

void kxDbTree::PopulateTriggers(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    // Three views are joined: the trigger itself, its object row for the status, and the optional
    // probe row for debug information. Hence two states per row: column 5 is enabled or not,
    // column 6 is valid or not.
    load->sql = Views(
        "select trg.trigger_name,trg.trigger_type,trg.triggering_event,trg.table_owner,"
        "trg.table_name, decode(trg.status,'ENABLED',1,0) , obj.status "
        "obj_status,decode(pr.debuginfo,'T','Y','N') dinfo  from sys.all_triggers "
        "trg,sys.all_objects obj,sys.all_probe_objects pr where obj.object_id = pr.object_id(+) "
        "AND obj.owner = pr.owner(+) AND obj.object_type = pr.object_type(+) AND trg.owner = "
        ":F1<CHAR[31]>  AND trg.owner = obj.owner  AND trg.trigger_name = obj.object_name "
        "order by trg.trigger_name",
        {{"all_triggers", "dba_triggers"}, {"sys.all_objects", "sys.dba_objects"}});
    load->binds = {owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // The label is built from the trigger's type, event and table, so the identity below uses
        // row[0], the bare trigger name.
        const wxString label = SchemaTriggerLabel(row[0], row[1], row[2], row[3], row[4]);
        const bool enabled = Flag(row[5]);
        const wxTreeItemId node =
            AddNode(folder, label, row[7] == "Y" ? ti::DebugObject : ti::Trigger,
                    Identity(row[0], owner, OT_TRIGGER), GROUP_OBJECT, label, enabled);
        // Invalid wins over disabled: a trigger that is both shows red, and grey is left for one
        // that is valid but switched off.
        if (row[6] == "INVALID")
            SetItemTextColour(node, *wxRED);
        else if (!enabled)
            SetItemTextColour(node, *wxLIGHT_GREY);
        SetItemHasChildren(node);
    };
    load->countLabel = [](int n) { return wxString::Format("Triggers[%d]", n); };
    Queue(std::move(load));
}

void kxDbTree::PopulateSynonyms(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    // Without an ORDER BY the synonyms appear in the order the server returns them.
    load->sql = Views("SELECT synonym_name,table_owner,table_name,db_link FROM SYS.ALL_SYNONYMS "
                      "WHERE OWNER = :F1<CHAR[31]>",
                      {{"SYS.ALL_SYNONYMS", "SYS.DBA_SYNONYMS"}});
    load->binds = {owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // The label is made from the target's owner, name and database link too; the identity
        // names the synonym, not its target.
        SetItemHasChildren(AddNode(folder, SynonymLabel(row[0], row[1], row[2], row[3]), ti::Synonym,
                                   Identity(row[0], owner, OT_SYNONYM)));
    };
    load->countLabel = CountedAs(GetItemText(folder));
    Queue(std::move(load));
}

void kxDbTree::PopuldateDbLink(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    load->sql = Views("select DB_LINK from SYS.ALL_DB_LINKS where owner = :F1<CHAR[31]>",
                      {{"SYS.ALL_DB_LINKS", "SYS.DBA_DB_LINKS"}});
    load->binds = {owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // A link gets no expand button: there is nothing to load below it.
        AddNode(folder, row[0], ti::DbLink, Identity(row[0], owner, OT_DB_LINK));
    };
    load->countLabel = [](int n) { return wxString::Format("Database Links[%d]", n); };
    Queue(std::move(load));
}

namespace {

// The shape shared by the simple schema folders: one name per row, an
// optional state column that turns the label red.
struct SimpleFolder {
    // Takes the owner as its only bind. The name must be the first column and the state, if there
    // is one, the second; further columns are ignored.
    const char* sql;
    // The ALL_ view and its DBA_ replacement, spelled exactly as in the sql.
    std::pair<const char*, const char*> dba;
    int image;
    ObjectType type;
    // False makes the nodes leaves without an expand button.
    bool expandable;
    // The state column and the value that is fine; null: no state column.
    const char* goodState;
};

}  // namespace

// Generates a whole loader from one SimpleFolder definition. The definition is static, so the
// callback can use it without a capture after the method has returned. It is variadic because the
// braced pair of view names contains a comma, which the preprocessor would take for an argument
// separator. A state differing from goodState turns the node red: with "NO" for types, an
// incomplete value of "YES" does; with a null goodState no colour is set.
#define VZ_SIMPLE_FOLDER(Method, ...)                                                            \
    void kxDbTree::Method(wxTreeItemId& folder)                                                  \
    {                                                                                            \
        static const SimpleFolder def{__VA_ARGS__};                                              \
        auto load = BeginLoad(folder);                                                           \
        if (!load)                                                                               \
            return;                                                                              \
        const wxString owner = DataOf(folder)->info.owner;                                       \
        load->sql = Views(def.sql, {def.dba});                                                   \
        load->binds = {owner};                                                                   \
        load->addRow = [this, folder, owner](const std::vector<wxString>& row) {                 \
            const wxTreeItemId node =                                                            \
                AddNode(folder, row[0], def.image, Identity(row[0], owner, def.type));           \
            if (def.goodState && row.size() > 1 && row[1] != def.goodState)                      \
                SetItemTextColour(node, *wxRED);                                                 \
            if (def.expandable)                                                                  \
                SetItemHasChildren(node);                                                        \
        };                                                                                       \
        load->countLabel = CountedAs(GetItemText(folder));                                       \
        Queue(std::move(load));                                                                  \
    }

// Incomplete types (declared, not yet defined) show red.
VZ_SIMPLE_FOLDER(PopulateObjectType,
                 "SELECT type_name,incomplete,attributes,methods FROM SYS.ALL_TYPES WHERE OWNER = "
                 ":F1<CHAR[31]> AND TYPECODE != 'COLLECTION' order by type_name",
                 {"SYS.ALL_TYPES", "SYS.DBA_TYPES"}, ti::ObjType, OT_TYPE, true, "NO")
VZ_SIMPLE_FOLDER(PopulateSnapshots,
                 "select mview_name,compile_state from sys.all_mviews sn WHERE sn.OWNER = "
                 ":F1<CHAR[31]> order by mview_name",
                 {"sys.all_mviews", "sys.dba_mviews"}, ti::Snapshots, OT_MVIEW, true, "VALID")
VZ_SIMPLE_FOLDER(PopulateSnapshotsLog,
                 "select log_table from sys.all_mview_logs sn WHERE sn.log_owner = :F1<CHAR[31]> "
                 "order by log_table",
                 {"sys.all_mview_logs", "sys.dba_mview_logs"}, ti::SnapshotsLog, OT_MVIEW_LOG,
                 false, nullptr)
VZ_SIMPLE_FOLDER(PopulateLibraries,
                 "SELECT library_name,status FROM SYS.ALL_LIBRARIES where owner = :F2<CHAR[31]> "
                 "ORDER BY library_name",
                 {"SYS.ALL_LIBRARIES", "SYS.DBA_LIBRARIES"}, ti::Library, OT_LIBRARY, true, "VALID")
VZ_SIMPLE_FOLDER(PopulateQueues,
                 "SELECT name FROM SYS.ALL_QUEUES where owner = :F2<CHAR[31]> ORDER BY name",
                 {"SYS.ALL_QUEUES", "SYS.DBA_QUEUES"}, ti::Queues, OT_QUEUE, false, nullptr)

void kxDbTree::PopulateCollection(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    // The server builds the description: a varying array with bound 10 and elements of VARCHAR2
    // gives "array[10] of VARCHAR2", a nested table of HR.ITEM gives "table of HR.ITEM". The inner
    // decodes drop the brackets and the owner's dot when their value is null.
    load->sql = Views(
        "select type_name,decode(coll_type,'VARYING ARRAY','array',lower(coll_type)) "
        "||decode(upper_bound,null,null,'['||upper_bound||']') ||' of '|| "
        "decode(elem_type_owner,null,null,elem_type_owner|| '.') ||elem_type_name AS description "
        "from SYS.ALL_COLL_TYPES where owner = :F2<CHAR[31]> ORDER BY TYPE_NAME",
        {{"SYS.ALL_COLL_TYPES", "SYS.DBA_COLL_TYPES"}});
    load->binds = {owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // The description goes into the label only; the identity keeps the plain type name.
        SetItemHasChildren(AddNode(folder, row[0] + " (" + row[1] + ")", ti::Collection,
                                   Identity(row[0], owner, OT_COLLECTION)));
    };
    load->countLabel = CountedAs(GetItemText(folder));
    Queue(std::move(load));
}

void kxDbTree::PopulateJava(wxTreeItemId& folder)
{
    // The folder's group supplies the Java object type as the second bind, so one method can serve
    // folders of different types.
    ListObjects(folder, Views("SELECT object_name,status FROM SYS.ALL_OBJECTS where owner = "
                              ":F1<CHAR[31]> AND object_type = :F2<CHAR[19]> ORDER BY object_name",
                              {{"SYS.ALL_OBJECTS", "SYS.DBA_OBJECTS"}}));
}

void kxDbTree::PopulateStoreTable(wxTreeItemId& folder)
{
    auto load = BeginLoad(folder);
    if (!load)
        return;
    const kxTreeItemData* data = DataOf(folder);
    const wxString owner = data->info.owner;
    // Lists the storage tables that TablesSql filters out. Each half returns the name and a ready
    // label: "X (Nested Table Storage)" for a nested table, otherwise "X (IOT OverFlow for Y)"
    // with Y the index-organized table. UNION merges rows found in both halves.
    load->sql = Views(
        "SELECT table_name,decode(nested,'YES',TABLE_NAME||' (Nested Table "
        "Storage)',TABLE_NAME||' (IOT OverFlow for '||iot_name||')')  FROM SYS.ALL_OBJECT_TABLES "
        "WHERE OWNER = :F1<CHAR[31]> and (nested = 'YES' OR IOT_TYPE = 'IOT_OVERFLOW') union "
        "SELECT table_name,decode(nested,'YES',TABLE_NAME||' (Nested Table "
        "Storage)',TABLE_NAME||' (IOT OverFlow for '||iot_name||')') FROM SYS.ALL_TABLES WHERE "
        "OWNER = :F2<CHAR[31]> and (nested = 'YES' OR IOT_TYPE  = 'IOT_OVERFLOW') order by 1",
        {{"SYS.ALL_OBJECT_TABLES", "SYS.DBA_OBJECT_TABLES"}, {"SYS.ALL_TABLES", "SYS.DBA_TABLES"}});
    // Each half of the UNION has its own owner placeholder.
    load->binds = {owner, owner};
    load->addRow = [this, folder, owner](const std::vector<wxString>& row) {
        // Column 1 is the label with its explanation, column 0 the real table name for the
        // identity.
        SetItemHasChildren(
            AddNode(folder, row[1], ti::StoreTable, Identity(row[0], owner, OT_STORE_TABLE)));
    };
    load->countLabel = CountedAs(GetItemText(folder));
    Queue(std::move(load));
}
