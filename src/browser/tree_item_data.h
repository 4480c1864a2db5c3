#pragma once
#include <wx/treebase.h>

#include "core/object_info.h"

// The kind of a schema-tree node; the number is what a node keeps.
enum EnumGroup : int {
    GROUP_OBJECT = 0,
    GROUP_SESSION_PRIVILEGES = 1,
    GROUP_ENABLED_ROLES = 2,
    GROUP_ROLE = 3,
    GROUP_SCHEMA = 4,
    GROUP_TABLES = 5,
    GROUP_COLUMNS = 6,
    GROUP_CLUSTERS = 7,
    GROUP_VIEWS = 8,
    GROUP_PROCEDURES = 9,
    GROUP_SEQUENCES = 10,
    GROUP_PACKAGES = 11,
    GROUP_PACKAGE_BODIES = 12,
    GROUP_OBJECT_TYPES = 13,
    GROUP_TYPE_BODIES = 14,
    GROUP_FUNCTIONS = 15,
    GROUP_TRIGGERS = 16,
    GROUP_CONSTRAINTS = 17,
    GROUP_INDEXES = 18,
    GROUP_SYNONYMS = 19,
    GROUP_ALL_SCHEMAS = 21,
    GROUP_DB_LINKS = 22,
    GROUP_USERS = 23,
    GROUP_USER_SYS_PRIVILEGES = 24,
    GROUP_USER_OBJ_PRIVILEGES = 25,
    GROUP_USER_ROLES = 26,
    GROUP_PRIVILEGES = 27,
    GROUP_DEPENDS_ON = 28,
    GROUP_DEPENDENTS = 29,
    GROUP_RECYCLE_BIN = 30,
    GROUP_MVIEWS = 31,
    GROUP_MVIEW_LOGS = 32,
    GROUP_DIRECTORIES = 33,
    GROUP_COLLECTIONS = 34,
    GROUP_LIBRARIES = 35,
    GROUP_QUEUES = 36,
    GROUP_JAVA_SOURCES = 37,
    GROUP_JAVA_CLASSES = 38,
    GROUP_JAVA_RESOURCES = 39,
    GROUP_STORE_TABLES = 40,
    GROUP_CLUSTER_TABLES = 41,
};

// The payload of every schema-tree node but the root; the node owns it.
class kxTreeItemData : public wxTreeItemData {
public:
    kxTreeItemData(const COMMOM::kxObjectInfo& objectInfo, EnumGroup kind, const wxString& baseText,
                   bool isEnabled)
        : text(baseText), enabled(isEnabled), info(objectInfo), group(kind)
    {
    }

    // The folder's label without a count, where a refresh must restore it.
    wxString text;
    // False only for a disabled trigger or constraint.
    bool enabled;
    COMMOM::kxObjectInfo info;
    EnumGroup group;
};
