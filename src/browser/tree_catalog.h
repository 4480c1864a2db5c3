#pragma once
// What the schema tree knows without a window or a database: the pictures
// of its nodes, the catalog type text of a folder, the picture of a catalog
// type text and the folder profile keys.
#include <wx/string.h>

#include <vector>

#include "browser/tree_item_data.h"

class wxConfigBase;

namespace tree_image {
// Indexes into the tree's image list.
enum : int {
    Home = 0, Schema, OwnSchema, Table, Partition, TableIot, TablePartIot, TableTemp, Packages,
    PackageBody, Procedure, Function, Trigger, View, Sequence, ObjType, ObjTypeBody, Cluster,
    SesPrev, Role, User, Recycle, Synonym, DbLink, Index, Column, Constraint, ConstraintP,
    ConstraintU, ConstraintF, ConstraintC, Privilege, DependOn, Dependent, Snapshots, DebugObject,
    SnapshotsLog, Folder, FolderDoc, TableExt, TableObj, Collection, Library, Queues, JavaSource,
    JavaClass, JavaResource, StoreTable, TableObjIot, TableObjTemp, Count
};
}  // namespace tree_image

// The picture name of each image (resources/icons), in image-list order.
const std::vector<wxString>& TreeImageNames();

// The catalog type text of a folder kind, "NONE" for kinds without one.
wxString GroupIdToStr(EnumGroup group);

// The image of a catalog type text (exact, case-sensitive), 0 when unknown.
int StrTypeToIconId(const wxString& type);

// A folder shown at the root or under a schema, and the profile key that
// hides it.
struct TreeFolderDef {
    const char* key;
    const char* label;
    int image;
    EnumGroup group;
};

const std::vector<TreeFolderDef>& RootFolderDefs();
const std::vector<TreeFolderDef>& SchemaFolderDefs();

// The folders of the active profile: `config` is left on the profile's
// group; a missing file, profile or key shows the folder.
class TreeProfile {
public:
    explicit TreeProfile(wxConfigBase& config);
    bool Shows(const char* key) const;
    const wxString& Name() const { return m_name; }

private:
    wxConfigBase& m_config;
    wxString m_name;
};
