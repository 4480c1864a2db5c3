#pragma once
// The schema tree of one session: root folders chosen by a profile, schemas,
// object folders and objects, each read from the catalog when the user
// first expands it; the Object menu acts on its selected node.
#include <wx/fileconf.h>
#include <wx/treectrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "browser/tree_item_data.h"
#include "core/object_info.h"

class kxConnection;

class kxDbTree : public wxTreeCtrl {
public:
    // Only so that the run-time class information can make one.
    kxDbTree();
    kxDbTree(kxConnection* connection, wxWindow* parent, int id, const wxPoint& pos,
             const wxSize& size, long style);
    ~kxDbTree() override;

    kxConnection* GetConnection() const { return m_connection; }

    // The images at size x size; -1 removes the list.
    void CreateImageList(int size = 16);

    void InitSetup();
    void InitObjectSetup(wxTreeItemId& schemaNode);
    void InitAllSchemaSetup(wxTreeItemId& allSchemaFolder);

    // Folder loaders: each fills a folder once, from one catalog query.
    void PopulateSessionPrev(wxTreeItemId& folder);
    void PopulateEnableRole(wxTreeItemId& folder);
    void PopulateRecycle(wxTreeItemId& folder);
    void PopulateUsers(wxTreeItemId& folder);
    void PopulateUserProperties(wxTreeItemId& folder);
    void PopuldateDirectory(wxTreeItemId& folder);
    void PopulateTables(wxTreeItemId& folder);
    void PopuldateFromObject(wxTreeItemId& folder);
    void PopulatePLSQLObject(wxTreeItemId& folder);
    void PopulateObjectType(wxTreeItemId& folder);
    void PopulateTriggers(wxTreeItemId& folder);
    void PopulateSynonyms(wxTreeItemId& folder);
    void PopuldateDbLink(wxTreeItemId& folder);
    void PopulateSnapshots(wxTreeItemId& folder);
    void PopulateSnapshotsLog(wxTreeItemId& folder);
    void PopulateCollection(wxTreeItemId& folder);
    void PopulateLibraries(wxTreeItemId& folder);
    void PopulateQueues(wxTreeItemId& folder);
    void PopulateJava(wxTreeItemId& folder);
    void PopulateStoreTable(wxTreeItemId& folder);

    // The property folders of one object and their loaders.
    void InitObjectProperties(wxTreeItemId& node);
    void PopulateColumns(wxTreeItemId& folder);
    void PopulateIndexes(wxTreeItemId& folder);
    void PopulateIndexColumns(wxTreeItemId& node);
    void PopulateConstraints(wxTreeItemId& folder);
    void PopulateConstraintColumns(wxTreeItemId& node);
    void PopulateTriggersByTable(wxTreeItemId& folder);
    void PopulatePriveleges(wxTreeItemId& folder);
    void PopulateDependOn(wxTreeItemId& folder);
    void PopulateDependent(wxTreeItemId& folder);
    void PopulateClusterTables(wxTreeItemId& folder);

    // The Tables folder's catalog query; its three binds are the owner.
    static wxString TablesSql();

    // Runs the loader of the node's kind, as its expansion does.
    void LoadNode(wxTreeItemId node);
    // True while a folder's rows are read or still being added.
    bool IsLoading() const { return m_active != nullptr || !m_queue.empty(); }

    // The Object menu.
    bool IsMenuEnabled(int id);
    void HandleMenuEvent(unsigned id);
    void CreateObjectByGroup(const EnumGroup& group, COMMOM::kxObjectInfo info);
    void DropObject(const COMMOM::kxObjectInfo& info);
    void CompileObject(const COMMOM::kxObjectInfo& info, int mode);
    void CompileDependOn(const COMMOM::kxObjectInfo& info);
    void CompileDependent(const COMMOM::kxObjectInfo& info);
    void GrantObject(const COMMOM::kxObjectInfo& info, bool grant);
    void EnableObject(const COMMOM::kxObjectInfo& info, bool enable);
    void CopyText();
    void RefreshObject();

    kxTreeItemData* DataOf(const wxTreeItemId& item) const;

    void OnExpanding(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void OnItemChanged(wxTreeEvent& event);
    void OnObjectMenu(wxCommandEvent& event);

private:
    // One catalog query that fills a folder: run on a worker thread, its
    // rows then added on this thread a slice at a time, so a folder of
    // thousands of objects never holds up the window.
    struct Load {
        wxTreeItemId folder;
        wxString sql;
        std::vector<wxString> binds;
        // Adds the node of one row (columns as text, in select-list order).
        std::function<void(const std::vector<wxString>&)> addRow;
        // The folder's label once it has `count` rows; null keeps it.
        std::function<wxString(int)> countLabel;
        // An empty result keeps the expand button (the load is tried again).
        bool keepButtonWhenEmpty = false;
        // Runs on the worker in place of the query when set: fills `rows`,
        // or sets `failed` and `error`.
        std::function<void(Load&)> read;
        // Runs on this thread once the rows are read, before any is added.
        std::function<void(Load&)> afterRead;

        std::vector<std::vector<wxString>> rows;
        wxString error;
        bool failed = false;
        bool cancelled = false;
        size_t next = 0;
        std::thread worker;
    };

    void Build(kxConnection* connection);
    // A new load of `folder`, or null when the folder has no payload, is
    // filled already or has a load on the way.
    std::unique_ptr<Load> BeginLoad(const wxTreeItemId& folder);
    // Objects of the folder's catalog type, one expandable node a row
    // (columns: name, status), red when invalid.
    void ListObjects(const wxTreeItemId& folder, const wxString& sql);
    // Objects named by a dependency row (owner, name, type).
    void ListDependencies(const wxTreeItemId& folder, const wxString& sql,
                          const wxString& countFormat);
    // Compiles every object the query lists (owner, name, type).
    void CompileListed(const wxString& sql, const std::vector<wxString>& binds);
    void Queue(std::unique_ptr<Load> load);
    void StartNext();
    void OnRowsRead();
    void AddSlice();
    void FinishLoad();
    // Drops the loads of `node` and of every node below it.
    void CancelLoadsUnder(const wxTreeItemId& node);
    bool HasLoad(const wxTreeItemId& folder) const;

    // Replaces the catalog views by their DBA forms when the session uses them.
    wxString Views(const wxString& sql,
                   std::initializer_list<std::pair<const char*, const char*>> swaps) const;
    wxTreeItemId AddNode(const wxTreeItemId& parent, const wxString& label, int image,
                         const COMMOM::kxObjectInfo& info, EnumGroup group = GROUP_OBJECT,
                         const wxString& text = wxString(), bool enabled = true);
    // Appends a property folder carrying the object's identity.
    void AddFolder(const wxTreeItemId& parent, const COMMOM::kxObjectInfo& info,
                   EnumGroup group, const wxString& text, const wxString& label, int image);
    // The schema a folder lists: the owner of its identity.
    wxString OwnerOf(const wxTreeItemId& folder) const;
    void MakeCurrent();
    void LogInfo(const wxString& text);
    void LogError(const wxString& text);
    // Runs a statement on the tree's session; false (and the error logged)
    // when it failed.
    bool Execute(const wxString& sql);
    void RefreshParentOfSelection();
    void OpenSelected(bool expandDirectory);

    kxConnection* m_connection = nullptr;
    wxWindow* m_parentWindow = nullptr;
    std::unique_ptr<wxFileConfig> m_config;
    bool m_inPopup = false;

    std::unique_ptr<Load> m_active;
    std::deque<std::unique_ptr<Load>> m_queue;

    wxDECLARE_DYNAMIC_CLASS(kxDbTree);
};

// The compile errors of one object, one Output-pane line per message piece,
// in the current session's log; returns their number.
int ShowError(const wxString& owner, const wxString& name, const wxString& type);
