#pragma once
#include <wx/string.h>

// Identity of a schema object and the type codes shared by the schema tree,
// the object dialogs, the object panels, the extractor and the catalog
// loaders. Plain values: every holder keeps its own copy.
namespace COMMOM {

// Stored and passed as a 32-bit signed integer; the image list of object
// icons keeps its entries in this order.
enum ObjectType : int {
    OT_NONE = 0,
    OT_TABLE = 1,
    OT_CLUSTER = 2,
    OT_VIEW = 3,
    OT_PROCEDURE = 4,
    OT_SEQUENCE = 5,
    OT_PACKAGE = 6,
    OT_PACKAGE_BODY = 7,
    OT_TYPE = 8,
    OT_TYPE_BODY = 9,
    OT_COLLECTION = 10,
    OT_FUNCTION = 11,
    OT_TRIGGER = 12,
    OT_CONSTRAINT = 13,
    OT_PRIMARY_KEY = 14,
    OT_UNIQUE_KEY = 15,
    OT_FOREIGN_KEY = 16,
    OT_CHECK_CONSTRAINT = 17,
    OT_INDEX = 18,
    OT_UNIQUE_INDEX = 19,
    OT_BITMAP_INDEX = 20,
    OT_SYNONYM = 21,
    OT_DATABASE = 22,
    OT_DB_LINK = 23,
    OT_MVIEW = 24,
    OT_USER = 25,
    OT_MVIEW_LOG = 26,
    OT_JAVA_SOURCE = 27,
    OT_DIRECTORY = 28,
    OT_LIBRARY = 29,
    OT_QUEUE = 30,
    OT_JAVA_CLASS = 31,
    OT_JAVA_RESOURCE = 32,
    OT_STORE_TABLE = 33,
};

// The table, view, schema or database that a trigger, index or constraint
// belongs to; empty for other kinds of object.
struct kxParent {
    wxString name;
    wxString owner;
    int type = OT_NONE;
};

struct kxObjectInfo {
    wxString name;
    wxString owner;
    ObjectType type = OT_NONE;
    // 0 unchanged (loaded or saved), 1 new (not yet in the database),
    // 2 modified since it was loaded.
    int status = 0;
    kxParent parent;
};

}  // namespace COMMOM

// The catalog's type text for a code (ALL_OBJECTS.OBJECT_TYPE and the type
// names of the metadata package); values out of range give "NONE".
wxString ObjectType2String(COMMOM::ObjectType type);

// The code of a catalog type text, compared exactly and case-sensitively;
// a text that matches nothing gives OT_NONE.
COMMOM::ObjectType String2ObjectType(const wxString& text);
