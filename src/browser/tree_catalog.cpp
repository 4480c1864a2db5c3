/*
 * Holds the fixed tables behind the schema tree and reads which folders a profile shows. A folder
 * definition ties together a profile key, a label, an image number and a group; the group leads
 * through GroupIdToStr to a catalog type text, and StrTypeToIconId leads from such a text to an
 * image. The tables are function-local statics, built on first use and handed out by reference.
 * TreeProfile first moves the configuration to the profile's group, and Shows then reads keys
 * relative to it.
 */
#include "browser/tree_catalog.h"

#include <wx/config.h>

namespace ti = tree_image;

const std::vector<wxString>& TreeImageNames()
{
    // The position in this list is the image number, so it must run in step with the tree_image
    // enum: "tableptiot" is at index 6, the value of TablePartIot. An entry added or removed in
    // one place alone shifts the picture of each later node. The spelling matters too, since these
    // are the names of the icons.
    static const std::vector<wxString> names{
        "home",        "schema",       "ownschema",  "table",       "partition",    "tableiot",
        "tableptiot",  "tabletemp",    "packages",   "packagebody", "procedure",    "function",
        "trigger",     "view",         "sequence",   "objtype",     "objtypebody",  "cluster",
        "sesprev",     "role",         "user",       "recycle",     "synonym",      "dblink",
        "index",       "column",       "constraint", "constraintp", "constraintu",  "constraintf",
        "constraintc", "privelege",    "dependon",   "dependent",   "snapshots",    "debugobject",
        "snapshotslog", "folder",      "folderdoc",  "tableext",    "tableobj",     "collection",
        "library",     "queues",       "javasource", "javaclass",   "javaresource", "storetable",
        "tableobjiot", "tableobjtemp",
    };
    return names;
}

wxString GroupIdToStr(EnumGroup group)
{
    // Only some folder kinds have a text. GROUP_TABLES, for one, gives "NONE", which
    // StrTypeToIconId does not know and turns into the Home image.
    switch (group) {
    case GROUP_CLUSTERS: return "CLUSTER";
    case GROUP_VIEWS: return "VIEW";
    case GROUP_PROCEDURES: return "PROCEDURE";
    case GROUP_SEQUENCES: return "SEQUENCE";
    case GROUP_PACKAGES: return "PACKAGE";
    case GROUP_PACKAGE_BODIES: return "PACKAGE BODY";
    case GROUP_OBJECT_TYPES: return "TYPE";
    case GROUP_TYPE_BODIES: return "TYPE BODY";
    case GROUP_FUNCTIONS: return "FUNCTION";
    case GROUP_DIRECTORIES: return "DIRECTORY";
    case GROUP_JAVA_SOURCES: return "JAVA SOURCE";
    case GROUP_JAVA_CLASSES: return "JAVA CLASS";
    case GROUP_JAVA_RESOURCES: return "JAVA RESOURCE";
    default: return "NONE";
    }
}

int StrTypeToIconId(const wxString& type)
{
    // Besides catalog types in capitals the table holds four constraint words in mixed case. As
    // the match is exact, "Primary" finds ConstraintP while "PRIMARY" falls through to Home.
    static const std::pair<const char*, int> kinds[] = {
        {"VIEW", ti::View},           {"SEQUENCE", ti::Sequence},
        {"CLUSTER", ti::Cluster},     {"TABLE", ti::Table},
        {"PROCEDURE", ti::Procedure}, {"FUNCTION", ti::Function},
        {"TRIGGER", ti::Trigger},     {"PACKAGE", ti::Packages},
        {"PACKAGE BODY", ti::PackageBody}, {"TYPE", ti::ObjType},
        {"TYPE BODY", ti::ObjType},   {"SYNONYM", ti::Synonym},
        {"JAVA CLASS", ti::JavaClass}, {"JAVA SOURCE", ti::JavaSource},
        {"JAVA RESOURCE", ti::JavaResource}, {"Primary", ti::ConstraintP},
        {"Check", ti::ConstraintC},   {"Foreign", ti::ConstraintF},
        {"Unique", ti::ConstraintU},  {"MATERIALIZED VIEW", ti::Snapshots},
        {"MATERIALIZED VIEW LOG", ti::SnapshotsLog}, {"DIRECTORY", ti::Folder},
    };
    for (const auto& [text, image] : kinds)
        if (type == text)
            return image;
    // Home is 0, so a caller cannot tell an unknown text from a real match on that image; no entry
    // in the table maps to Home.
    return ti::Home;
}

const std::vector<TreeFolderDef>& RootFolderDefs()
{
    static const std::vector<TreeFolderDef> defs{
        {"SesPrivelegs", "Session Priveleges", ti::SesPrev, GROUP_SESSION_PRIVILEGES},
        {"Roles", "Enabled Roles", ti::Role, GROUP_ENABLED_ROLES},
        {"MySchema", "My Schema", ti::OwnSchema, GROUP_SCHEMA},
        {"AllSchema", "All Schema", ti::Schema, GROUP_ALL_SCHEMAS},
        {"Users", "Users", ti::User, GROUP_USERS},
        {"Directories", "Directories", ti::Folder, GROUP_DIRECTORIES},
    };
    return defs;
}

const std::vector<TreeFolderDef>& SchemaFolderDefs()
{
    // The first column is the key looked up in the profile, the second the text on screen, and
    // they may differ, as "DbLinks" and "Database Links" do. Correcting the spelling of a key
    // would detach it from saved profiles, and a folder hidden there would show again.
    static const std::vector<TreeFolderDef> defs{
        {"Tables", "Tables", ti::Table, GROUP_TABLES},
        {"Views", "Views", ti::View, GROUP_VIEWS},
        {"Procedures", "Procedures", ti::Procedure, GROUP_PROCEDURES},
        {"Functions", "Functions", ti::Function, GROUP_FUNCTIONS},
        {"Packages", "Packages", ti::Packages, GROUP_PACKAGES},
        {"PackageBody", "Package Bodies", ti::PackageBody, GROUP_PACKAGE_BODIES},
        {"Triggers", "Triggers", ti::Trigger, GROUP_TRIGGERS},
        {"Sequences", "Sequences", ti::Sequence, GROUP_SEQUENCES},
        {"Clusters", "Clusters", ti::Cluster, GROUP_CLUSTERS},
        {"Materialized Views", "Materialized Views", ti::Snapshots, GROUP_MVIEWS},
        {"Materialized Views Log", "Materialized Views Log", ti::SnapshotsLog, GROUP_MVIEW_LOGS},
        {"Synonyms", "Synonyms", ti::Synonym, GROUP_SYNONYMS},
        {"DbLinks", "Database Links", ti::DbLink, GROUP_DB_LINKS},
        {"Types", "Object Types", ti::ObjType, GROUP_OBJECT_TYPES},
        {"ObjectTypeBody", "Object Type Bodies", ti::ObjTypeBody, GROUP_TYPE_BODIES},
        {"Collactions", "Collaction Types", ti::Collection, GROUP_COLLECTIONS},
        {"Libraries", "Libraries", ti::Library, GROUP_LIBRARIES},
        {"Queues", "Queues", ti::Queues, GROUP_QUEUES},
        {"JavaSources", "Java Source", ti::JavaSource, GROUP_JAVA_SOURCES},
        {"JavaClass", "Java Classes", ti::JavaClass, GROUP_JAVA_CLASSES},
        {"JavaResource", "Java Resources", ti::JavaResource, GROUP_JAVA_RESOURCES},
        {"StoreTable", "Store Tables", ti::StoreTable, GROUP_STORE_TABLES},
    };
    return defs;
}

// Keeps a reference to the configuration, which must therefore outlive this object.
TreeProfile::TreeProfile(wxConfigBase& config) : m_config(config)
{
    m_config.SetPath("/DBNavigator");
    m_name = m_config.Read("Default", "Default");
    // The second path depends on the name just read, so the order matters. With no "Default" entry
    // the name is "Default" and the path becomes /DBNavigator/Default.
    m_config.SetPath("/DBNavigator/" + m_name);
}

bool TreeProfile::Shows(const char* key) const
{
    bool shown = true;
    // The key is relative to the current path, so code that moves the same configuration elsewhere
    // after construction makes this read another group. A missing key leaves the default, true.
    m_config.Read(wxString::FromUTF8(key), &shown, true);
    return shown;
}
