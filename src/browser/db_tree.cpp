/*
 * Shows one session's database objects as a tree whose folders are filled when they are first
 * expanded. Expanding a node goes through LoadNode to the method for its group, which either adds
 * fixed folders at once or queues a Load. Loads run one at a time: a worker thread reads the rows,
 * OnRowsRead takes over on the window's thread, AddSlice adds nodes in short slices, and
 * FinishLoad labels the folder and starts the next load. The queue and the tree items belong to
 * the window's thread; the worker fills only its own Load.
 */
#include "browser/db_tree.h"

#include <wx/accel.h>
#include <wx/datetime.h>
#include <wx/imaglist.h>
#include <wx/utils.h>

#include <chrono>

#include "browser/object_menu_rules.h"
#include "browser/tree_catalog.h"
#include "browser/tree_host.h"
#include "core/app_config.h"
#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"

namespace ti = tree_image;
using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxDbTree, wxTreeCtrl);

namespace {

wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

// How long one slice of a folder's rows may hold the window.
constexpr auto kSliceBudget = std::chrono::milliseconds(30);

}  // namespace

// The dynamic class macro creates trees through this constructor. Build does not run here, so such
// a tree has no root, images or handlers yet.
kxDbTree::kxDbTree() = default;

// The session's display name also becomes the window's name.
kxDbTree::kxDbTree(kxConnection* connection, wxWindow* parent, int id, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator,
                 connection ? connection->GetDisplayName() : wxString("kxDbTree"))
{
    m_parentWindow = parent;
    Build(connection);
}

kxDbTree::~kxDbTree()
{
    // A worker still reading rows must be done with the session first.
    if (m_active && m_active->worker.joinable()) {
        // Cancelling comes before the join, which would otherwise wait for the rest of the read.
        // The join itself is a must: destroying a thread that is still joinable ends the program.
        // Queued loads have no thread yet and need neither.
        if (m_connection)
            m_connection->cancelAll();
        m_active->worker.join();
    }
}

void kxDbTree::Build(kxConnection* connection)
{
    m_connection = connection;
    m_inPopup = false;

    // Ctrl+C sends menu command 6073, so the key and the pop-up's entry reach the same handler,
    // OnObjectMenu.
    wxAcceleratorEntry copy(wxACCEL_CTRL, 'C', 6073);
    SetAcceleratorTable(wxAcceleratorTable(1, &copy));
    Connect(wxEVT_TREE_ITEM_EXPANDING, wxTreeEventHandler(kxDbTree::OnExpanding));
    Connect(wxEVT_TREE_ITEM_ACTIVATED, wxTreeEventHandler(kxDbTree::OnItemActivated));
    Connect(wxEVT_TREE_ITEM_MENU, wxTreeEventHandler(kxDbTree::OnItemMenu));
    Connect(wxEVT_TREE_SEL_CHANGED, wxTreeEventHandler(kxDbTree::OnItemChanged));
    // A click on the node that is already selected changes no selection: the
    // tree the user turns to is the current session all the same.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        // Skip lets the tree control do its own focus work after this.
        MakeCurrent();
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        MakeCurrent();
        event.Skip();
    });
    // Only 6073 and 6074 are handled by the tree, while the enabling rule below covers the whole
    // range from 6053 to 6074.
    Connect(6073, 6074, wxEVT_MENU, wxCommandEventHandler(kxDbTree::OnObjectMenu));
    // The pop-up asks the tree, not the frame, which commands its node offers.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(IsMenuEnabled(event.GetId())); },
         6053, 6074);

    CreateImageList(16);
    const wxString version = connection ? connection->GetVersionText() : wxString();
    const wxString name = connection ? connection->GetDisplayName() : wxString();
    AddRoot(wxString::Format("%s(%s)", name, version), ti::Home);
    InitSetup();
}

void kxDbTree::CreateImageList(int size)
{
    // A size of -1 turns the images off.
    if (size == -1) {
        SetImageList(nullptr);
        return;
    }
    auto* images = new wxImageList(size, size, true);
    // Nodes name their image by its position in this list, so the order of TreeImageNames has to
    // agree with the tree_image constants. An image that fails to load still takes its place as a
    // placeholder: if the third is absent, the fourth keeps index 3.
    for (const wxString& name : TreeImageNames()) {
        wxBitmap bitmap = FrameBitmap(name, size);
        if (!bitmap.IsOk()) {
            bitmap = wxBitmap(size, size, 32);
            bitmap.UseAlpha();
        }
        images->Add(bitmap);
    }
    // Assigning, unlike setting, makes the tree the owner that deletes the list.
    AssignImageList(images);
}

kxTreeItemData* kxDbTree::DataOf(const wxTreeItemId& item) const
{
    // The cast is unchecked, so any data attached to an item must be a kxTreeItemData. The root
    // has none and gives null, which callers treat as nothing to load or open.
    return item.IsOk() ? static_cast<kxTreeItemData*>(GetItemData(item)) : nullptr;
}

wxTreeItemId kxDbTree::AddNode(const wxTreeItemId& parent, const wxString& label, int image,
                               const kxObjectInfo& info, EnumGroup group, const wxString& text,
                               bool enabled)
{
    // The tree owns the item data and deletes it with the item; -1 means no separate image for the
    // selected state.
    return AppendItem(parent, label, image, -1, new kxTreeItemData(info, group, text, enabled));
}

void kxDbTree::InitSetup()
{
    // InitObjectSetup reads m_config later, so this has to run before any schema node is expanded.
    m_config.reset(GetAppConfig());
    TreeProfile profile(*m_config);
    const wxTreeItemId root = GetRootItem();
    for (const TreeFolderDef& def : RootFolderDefs()) {
        if (!profile.Shows(def.key))
            continue;
        kxObjectInfo info;
        info.name = def.label;
        // The user's own schema folder carries the user as owner and counts as a database object;
        // the other folders have only a name.
        if (def.group == GROUP_SCHEMA) {
            info.owner = m_connection ? m_connection->GetUser() : wxString();
            info.type = OT_DATABASE;
        }
        // The button is shown although there are no children yet; expanding is what loads them.
        SetItemHasChildren(AddNode(root, def.label, def.image, info, def.group));
    }
    // The comparison is strict: version 10.2 gets the recycle bin, exactly 10.0 does not. This
    // folder is not subject to the profile.
    if (m_connection && m_connection->GetVersion() > 10.0) {
        kxObjectInfo info;
        info.name = "Recycle Bin";
        SetItemHasChildren(AddNode(root, info.name, ti::Recycle, info, GROUP_RECYCLE_BIN));
    }
    Expand(root);
}

void kxDbTree::InitObjectSetup(wxTreeItemId& schemaNode)
{
    // A schema that already has its folders is left alone, so expanding it again adds no
    // duplicates.
    if (GetChildrenCount(schemaNode, true) > 0)
        return;
    // The owner comes from the node's label: "SCOTT" gives owner SCOTT, while "My Schema" stands
    // for the connected user. A change to how schema nodes are labelled would change the owner
    // their folders query.
    wxString schema = GetItemText(schemaNode);
    if (schema == "My Schema")
        schema = m_connection ? m_connection->GetUser() : wxString();
    TreeProfile profile(*m_config);
    for (const TreeFolderDef& def : SchemaFolderDefs()) {
        if (!profile.Shows(def.key))
            continue;
        kxObjectInfo info;
        info.name = def.label;
        info.owner = schema;
        SetItemHasChildren(AddNode(schemaNode, def.label, def.image, info, def.group, def.label));
    }
}

void kxDbTree::InitAllSchemaSetup(wxTreeItemId& folder)
{
    if (GetChildrenCount(folder, true) > 0 || HasLoad(folder))
        return;
    // PUBLIC is added straight away, before the query runs, so the folder has a child to show
    // while the others are being read.
    kxObjectInfo pub;
    pub.name = pub.owner = "PUBLIC";
    pub.type = OT_DATABASE;
    SetItemHasChildren(AddNode(folder, "PUBLIC", ti::Schema, pub, GROUP_SCHEMA));

    auto load = std::make_unique<Load>();
    load->folder = folder;
    // The query lists only users who own objects; the union adds the connected user even without
    // any, and removes the duplicate otherwise.
    load->sql = Views("select username from sys.all_users where exists (select 'x' from "
                      "sys.all_objects where owner=username) union select user from dual order by 1",
                      {{"sys.all_users", "sys.dba_users"}, {"sys.all_objects", "sys.dba_objects"}});
    load->addRow = [this, folder](const std::vector<wxString>& row) {
        kxObjectInfo info;
        info.name = info.owner = row[0];
        info.type = OT_DATABASE;
        SetItemHasChildren(AddNode(folder, row[0], ti::Schema, info, GROUP_SCHEMA));
    };
    // PUBLIC counts too.
    load->countLabel = [](int count) { return wxString::Format("All Schemas[%i]", count + 1); };
    // Even with no rows the folder still holds PUBLIC, so its expand button must stay.
    load->keepButtonWhenEmpty = true;
    Queue(std::move(load));
}

// Switches a query to the DBA views when the session uses them, and returns it unchanged
// otherwise. Each swap replaces every occurrence, in the order given, so a later pair also sees
// the text an earlier one put in.
wxString kxDbTree::Views(const wxString& sql,
                         std::initializer_list<std::pair<const char*, const char*>> swaps) const
{
    if (!m_connection || !m_connection->UseDbaViews())
        return sql;
    wxString out = sql;
    for (const auto& [from, to] : swaps)
        out.Replace(from, to);
    return out;
}

// --- loads ----------------------------------------------------------------

std::unique_ptr<kxDbTree::Load> kxDbTree::BeginLoad(const wxTreeItemId& folder)
{
    // Null tells the caller there is nothing to do: the node has no data, is already filled, or
    // has a load waiting or running. Otherwise the caller gets a Load that is not queued yet.
    if (!DataOf(folder) || GetChildrenCount(folder, true) > 0 || HasLoad(folder))
        return nullptr;
    auto load = std::make_unique<Load>();
    load->folder = folder;
    return load;
}

bool kxDbTree::HasLoad(const wxTreeItemId& folder) const
{
    // A cancelled load no longer counts: its folder was reset by a refresh.
    if (m_active && !m_active->cancelled && m_active->folder == folder)
        return true;
    // A folder can wait here for some time behind other loads, and expanding it again meanwhile
    // must not queue it twice.
    for (const auto& load : m_queue)
        if (!load->cancelled && load->folder == folder)
            return true;
    return false;
}

void kxDbTree::Queue(std::unique_ptr<Load> load)
{
    m_queue.push_back(std::move(load));
    // While a load is active the new one just waits; the end of the active one calls StartNext.
    if (!m_active)
        StartNext();
}

void kxDbTree::StartNext()
{
    // Passes over loads cancelled while they waited. As soon as one is started m_active is set,
    // which ends the loop, so no two workers use the session at once.
    while (!m_active && !m_queue.empty()) {
        m_active = std::move(m_queue.front());
        m_queue.pop_front();
        if (m_active->cancelled) {
            m_active.reset();
            continue;
        }
        // The worker keeps a plain pointer, which holds because a started Load is released only
        // after its thread has been joined. For the same reason a refresh just marks it cancelled
        // instead of deleting it.
        Load* load = m_active.get();
        kxConnection* session = m_connection;
        load->worker = std::thread([this, load, session] {
            try {
                if (!session)
                    throw kxConnection::exception(wxS("Not connected"), -1);
                // A load may bring its own reader in place of the query; it receives the whole
                // Load and leaves its rows there.
                if (load->read) {
                    load->read(*load);
                    CallAfter(&kxDbTree::OnRowsRead);
                    return;
                }
                kxValueList values;
                // The bind values are passed in the order they were listed.
                for (const wxString& bind : load->binds)
                    values.emplace_back(bind);
                kxQuery query(session, load->sql, values);
                while (!query.eof()) {
                    std::vector<wxString> row;
                    row.reserve(query.columns());
                    // Values are read one after another from the first column, so addRow finds
                    // them by position, as row[0] for the first.
                    for (int i = 0; i < query.columns(); ++i)
                        row.push_back(wxString(query.readValue()));
                    load->rows.push_back(std::move(row));
                }
            } catch (const wxString& error) {
                // The error is only stored here; logging it is left to FinishLoad on the window's
                // thread.
                load->failed = true;
                load->error = error;
            }
            // CallAfter posts the call to the window's thread, since the worker must not touch the
            // tree. Each path through the worker posts it once.
            CallAfter(&kxDbTree::OnRowsRead);
        });
    }
}

void kxDbTree::OnRowsRead()
{
    if (!m_active)
        return;
    // Posting this call was the worker's last step, so the join hardly waits. It has to come
    // before any reset of m_active, which would destroy a joinable thread.
    m_active->worker.join();
    // The folder may have been reset or removed meanwhile, so its rows are dropped and the next
    // load gets its turn.
    if (m_active->cancelled) {
        m_active.reset();
        StartNext();
        return;
    }
    // Runs on the window's thread before the first row is added, and after a failed read as well.
    if (m_active->afterRead)
        m_active->afterRead(*m_active);
    AddSlice();
}

void kxDbTree::AddSlice()
{
    if (!m_active)
        return;
    Load& load = *m_active;
    // Checked again for each slice, because a refresh can come in between two of them.
    if (load.cancelled) {
        m_active.reset();
        StartNext();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // The generic tree lays out its items once, when the slice is done.
    while (load.next < load.rows.size()) {
        // The clock is read only after every 64th row: a slice can stop at row 64, 128 and so on
        // once 30 ms have passed. With 50 rows it never stops early.
        load.addRow(load.rows[load.next++]);
        if ((load.next & 63) == 0 && std::chrono::steady_clock::now() - start > kSliceBudget)
            break;
    }
    if (load.next < load.rows.size()) {
        // The rest is posted rather than looped over, so waiting input and painting get their
        // turn. load.next remembers where to go on.
        CallAfter(&kxDbTree::AddSlice);
        return;
    }
    FinishLoad();
}

void kxDbTree::FinishLoad()
{
    Load& load = *m_active;
    if (load.failed) {
        // The rows read before the error stay; the folder keeps its label
        // and its expand button, so expanding it again tries once more.
        LogError(load.error);
    } else if (load.rows.empty()) {
        if (!load.keepButtonWhenEmpty)
            SetItemHasChildren(load.folder, false);
    } else if (load.countLabel) {
        // With 41 rows read, the folder of all schemas becomes "All Schemas[42]".
        SetItemText(load.folder, load.countLabel(static_cast<int>(load.rows.size())));
    }
    // The finished load has to go first, since StartNext does nothing while one is active.
    m_active.reset();
    StartNext();
}

void kxDbTree::CancelLoadsUnder(const wxTreeItemId& node)
{
    // Walks up from a load's folder to the root, so the node itself counts as well as everything
    // below it. The items must still exist, so call this before deleting them.
    auto under = [this, &node](const wxTreeItemId& folder) {
        for (wxTreeItemId item = folder; item.IsOk(); item = GetItemParent(item))
            if (item == node)
                return true;
        return false;
    };
    // Nothing is stopped here. A running load is dropped in OnRowsRead or AddSlice, a waiting one
    // when StartNext reaches it.
    if (m_active && under(m_active->folder))
        m_active->cancelled = true;
    for (auto& load : m_queue)
        if (under(load->folder))
            load->cancelled = true;
}

// --- events ---------------------------------------------------------------

void kxDbTree::MakeCurrent()
{
    if (!m_connection)
        return;
    // Sessions are compared by display name, and the switch is left out when this one is already
    // current, because every click and focus change comes through here.
    kxTreeHost& host = TreeHost();
    kxConnection* current = host.CurrentSession();
    if (!current || current->GetDisplayName() != m_connection->GetDisplayName())
        host.SwitchConnection(m_connection->GetDisplayName());
}

void kxDbTree::LogInfo(const wxString& text)
{
    TreeHost().AppendMsg(1, wxString::Format("%s %s", Now(), text),
                         m_connection ? m_connection->GetDisplayName() : wxString("General"));
}

void kxDbTree::LogError(const wxString& text)
{
    // Errors go to the log of the current session, with the tree's own as the fallback, whereas
    // LogInfo always writes to the tree's own.
    kxConnection* current = TreeHost().CurrentSession();
    if (!current)
        current = m_connection;
    TreeHost().AppendMsg(0, wxString::Format("%s %s", Now(), text),
                         current ? current->GetDisplayName() : wxString("General"));
}

void kxDbTree::OnExpanding(wxTreeEvent& event)
{
    MakeCurrent();
    const wxTreeItemId item = event.GetItem();
    // The root has no data, so expanding it loads nothing.
    if (DataOf(item)) {
        wxBusyCursor busy;
        LoadNode(item);
    }
    event.Skip();
}

void kxDbTree::LoadNode(wxTreeItemId node)
{
    kxTreeItemData* data = DataOf(node);
    if (!data)
        return;
    // The node's group alone picks the loader, except for triggers. Methods that serve several
    // groups receive just the node and have to tell the groups apart from its data.
    switch (data->group) {
    case GROUP_OBJECT: InitObjectProperties(node); break;
    case GROUP_SESSION_PRIVILEGES: PopulateSessionPrev(node); break;
    case GROUP_ENABLED_ROLES: PopulateEnableRole(node); break;
    case GROUP_SCHEMA: InitObjectSetup(node); break;
    case GROUP_TABLES: PopulateTables(node); break;
    case GROUP_COLUMNS: PopulateColumns(node); break;
    case GROUP_CLUSTERS: case GROUP_VIEWS: case GROUP_SEQUENCES: PopuldateFromObject(node); break;
    case GROUP_PROCEDURES: case GROUP_PACKAGES: case GROUP_PACKAGE_BODIES:
    case GROUP_TYPE_BODIES: case GROUP_FUNCTIONS:
        PopulatePLSQLObject(node);
        break;
    case GROUP_OBJECT_TYPES: PopulateObjectType(node); break;
    case GROUP_TRIGGERS:
        // The same group is used in two places: below a table or view it lists that object's
        // triggers, elsewhere those of the schema.
        if (data->info.type == OT_TABLE || data->info.type == OT_VIEW)
            PopulateTriggersByTable(node);
        else
            PopulateTriggers(node);
        break;
    case GROUP_CONSTRAINTS: PopulateConstraints(node); break;
    case GROUP_INDEXES: PopulateIndexes(node); break;
    case GROUP_SYNONYMS: PopulateSynonyms(node); break;
    case GROUP_ALL_SCHEMAS: InitAllSchemaSetup(node); break;
    case GROUP_DB_LINKS: PopuldateDbLink(node); break;
    case GROUP_USERS: PopulateUsers(node); break;
    case GROUP_USER_SYS_PRIVILEGES: case GROUP_USER_OBJ_PRIVILEGES: case GROUP_USER_ROLES:
        PopulateUserProperties(node);
        break;
    case GROUP_PRIVILEGES: PopulatePriveleges(node); break;
    case GROUP_DEPENDS_ON: PopulateDependOn(node); break;
    case GROUP_DEPENDENTS: PopulateDependent(node); break;
    case GROUP_RECYCLE_BIN: PopulateRecycle(node); break;
    case GROUP_MVIEWS: PopulateSnapshots(node); break;
    case GROUP_MVIEW_LOGS: PopulateSnapshotsLog(node); break;
    case GROUP_DIRECTORIES: PopuldateDirectory(node); break;
    case GROUP_COLLECTIONS: PopulateCollection(node); break;
    case GROUP_LIBRARIES: PopulateLibraries(node); break;
    case GROUP_QUEUES: PopulateQueues(node); break;
    case GROUP_JAVA_SOURCES: case GROUP_JAVA_CLASSES: case GROUP_JAVA_RESOURCES:
        PopulateJava(node);
        break;
    case GROUP_STORE_TABLES: PopulateStoreTable(node); break;
    case GROUP_CLUSTER_TABLES: PopulateClusterTables(node); break;
    // The remaining groups have nothing to load.
    default: break;
    }
}

void kxDbTree::OnItemChanged(wxTreeEvent& event)
{
    MakeCurrent();
    event.Skip();
}

void kxDbTree::OnItemActivated(wxTreeEvent& event)
{
    MakeCurrent();
    if (DataOf(event.GetItem())) {
        // OpenSelected works on the selection, not on the event's item, so the activated node is
        // selected first.
        SelectItem(event.GetItem());
        OpenSelected(false);
    }
    event.Skip();
}

void kxDbTree::OpenSelected(bool expandDirectory)
{
    const wxTreeItemId item = GetSelection();
    kxTreeItemData* data = DataOf(item);
    // Folders, schemas and detail lines have no editor.
    if (!data || !IsObjectNode(*data))
        return;
    if (data->info.type == OT_DIRECTORY) {
        if (expandDirectory)
            Expand(item);
        // The directory's first child carries its path.
        wxTreeItemIdValue cookie;
        const wxTreeItemId pathNode = GetFirstChild(item, cookie);
        kxTreeItemData* path = pathNode.IsOk() ? DataOf(pathNode) : nullptr;
        // Until the path child has been loaded there is nothing to show, and the command ends
        // here.
        if (!path)
            return;
        // The dialog works on a copy. Only when the host reports success do the child's data and
        // its label both take the new path, so the two stay equal and the next opening starts from
        // it.
        wxString text = path->info.name;
        if (TreeHost().OpenDirectory(data->info, text)) {
            path->info.name = text;
            SetItemText(pathNode, text);
        }
        return;
    }
    // Libraries, queues and directories open in their dialogs, every other
    // identity in its editor; the host knows both.
    TreeHost().OpenObject(data->info);
}
