#include "core/object_info.h"

#include <wx/translation.h>

#include <iterator>

using namespace COMMOM;

namespace {

// Catalog text per code. Codes that name no catalog type (the database as a
// trigger's parent, directories) give "NONE"; several codes share one text,
// so the catalog query for a collection binds "TYPE" and every index kind
// binds "INDEX".
struct TypeText {
    const char* text;
    bool translated;
};

const TypeText kTypeTexts[] = {
    {"NONE", true},                    // OT_NONE
    {"TABLE", true},                   // OT_TABLE
    {"CLUSTER", true},                 // OT_CLUSTER
    {"VIEW", true},                    // OT_VIEW
    {"PROCEDURE", true},               // OT_PROCEDURE
    {"SEQUENCE", true},                // OT_SEQUENCE
    {"PACKAGE", true},                 // OT_PACKAGE
    {"PACKAGE BODY", true},            // OT_PACKAGE_BODY
    {"TYPE", true},                    // OT_TYPE
    {"TYPE BODY", true},               // OT_TYPE_BODY
    {"TYPE", true},                    // OT_COLLECTION
    {"FUNCTION", true},                // OT_FUNCTION
    {"TRIGGER", true},                 // OT_TRIGGER
    {"CONSTRAINT", true},              // OT_CONSTRAINT
    {"Primary Key", true},             // OT_PRIMARY_KEY
    {"Unique Key", true},              // OT_UNIQUE_KEY
    {"Foreign Key", true},             // OT_FOREIGN_KEY
    {"Check Constraint", true},        // OT_CHECK_CONSTRAINT
    {"INDEX", true},                   // OT_INDEX
    {"INDEX", true},                   // OT_UNIQUE_INDEX
    {"INDEX", true},                   // OT_BITMAP_INDEX
    {"SYNONYM", true},                 // OT_SYNONYM
    {"NONE", true},                    // OT_DATABASE
    {"DATABASE LINK", true},           // OT_DB_LINK
    {"MATERIALIZED VIEW", true},       // OT_MVIEW
    {"USER", false},                   // OT_USER
    {"MATERIALIZED VIEW LOG", true},   // OT_MVIEW_LOG
    {"JAVA SOURCE", false},            // OT_JAVA_SOURCE
    {"NONE", true},                    // OT_DIRECTORY
    {"LIBRARY", false},                // OT_LIBRARY
    {"QUEUE", false},                  // OT_QUEUE
    {"JAVA CLASS", false},             // OT_JAVA_CLASS
    {"JAVA RESOURCE", false},          // OT_JAVA_RESOURCE
    {"TABLE", false},                  // OT_STORE_TABLE
};

static_assert(std::size(kTypeTexts) == OT_STORE_TABLE + 1, "one text per type code");

// Tried in this order; the first exact match wins, so "TYPE" is always a
// type specification and "INDEX" always a normal index.
struct TextCode {
    const char* text;
    ObjectType code;
    bool translated;
};

const TextCode kTextCodes[] = {
    {"PACKAGE", OT_PACKAGE, true},
    {"PACKAGE BODY", OT_PACKAGE_BODY, true},
    {"TYPE", OT_TYPE, true},
    {"TYPE BODY", OT_TYPE_BODY, true},
    {"FUNCTION", OT_FUNCTION, true},
    {"PROCEDURE", OT_PROCEDURE, true},
    {"TRIGGER", OT_TRIGGER, true},
    {"VIEW", OT_VIEW, true},
    {"SEQUENCE", OT_SEQUENCE, true},
    {"TABLE", OT_TABLE, true},
    {"CLUSTER", OT_CLUSTER, true},
    {"SYNONYM", OT_SYNONYM, true},
    {"DATABASE LINK", OT_DB_LINK, true},
    {"INDEX", OT_INDEX, true},
    {"CONSTRAINT", OT_CONSTRAINT, true},
    {"PRIMARY", OT_PRIMARY_KEY, true},
    {"PRIMARY KEY", OT_PRIMARY_KEY, true},
    {"CHECK", OT_CHECK_CONSTRAINT, true},
    {"CHECK CONSTRAINT", OT_CHECK_CONSTRAINT, true},
    {"FOREIGN", OT_FOREIGN_KEY, true},
    {"FOREIGN KEY", OT_FOREIGN_KEY, true},
    {"UNIQUE", OT_UNIQUE_KEY, true},
    {"UNIQUE KEY", OT_UNIQUE_KEY, true},
    {"MATERIALIZED VIEW", OT_MVIEW, true},
    {"MATERIALIZED VIEW LOG", OT_MVIEW_LOG, true},
    {"LIBRARY", OT_LIBRARY, false},
    {"QUEUE", OT_QUEUE, false},
    {"JAVA SOURCE", OT_JAVA_SOURCE, false},
    {"JAVA CLASS", OT_JAVA_CLASS, false},
    {"JAVA RESOURCE", OT_JAVA_RESOURCE, false},
};

wxString Text(const char* text, bool translated)
{
    wxString s = wxString::FromUTF8(text);
    return translated ? wxString(wxGetTranslation(s)) : s;
}

}  // namespace

wxString ObjectType2String(ObjectType type)
{
    const int code = static_cast<int>(type);
    if (code < 0 || code > OT_STORE_TABLE)
        return Text("NONE", true);
    return Text(kTypeTexts[code].text, kTypeTexts[code].translated);
}

ObjectType String2ObjectType(const wxString& text)
{
    for (const TextCode& entry : kTextCodes) {
        if (text == Text(entry.text, entry.translated))
            return entry.code;
    }
    return OT_NONE;
}
