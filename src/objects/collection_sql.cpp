/*
 * Turns a collection definition into its CREATE TYPE text and maps catalog type names to a table
 * of scalar types. An index into that table links the functions: ScalarTypeIndex() finds it,
 * LoadedLength() uses it to choose the size to show, and ScalarElement() fills in the pattern
 * stored there. Nothing here touches a window or a session.
 */
#include "objects/collection_sql.h"

// The names must be upper case with single spaces, as ScalarTypeIndex() compares its normalised
// text with them exactly. The editor's list follows this order.
const ScalarType kScalarTypes[] = {
    {"BLOB", false, false, "BLOB"},
    {"CHAR", true, false, "CHAR(%L)"},
    {"CHAR VARYING", true, false, "CHAR VARYING(%L)"},
    {"CHARACTER", true, false, "CHARACTER(%L)"},
    {"CHARACTER VARYING", true, false, "CHARACTER VARYING(%L)"},
    {"CLOB", false, false, "CLOB"},
    {"DATE", false, false, "DATE"},
    {"DECIMAL", true, true, "DECIMAL(%L,%S)"},
    {"DOUBLE PRECISION", false, false, "DOUBLE PRECISION"},
    {"FLOAT", true, false, "FLOAT(%L)"},
    {"INTEGER", false, false, "INTEGER"},
    {"INTERVAL DAY TO SECOND", true, true, "INTERVAL DAY(%L) TO SECOND(%S)"},
    // The year precision is the only size of this type.
    {"INTERVAL YEAR TO MONTH", true, true, "INTERVAL YEAR(%L) TO MONTH"},
    {"NUMBER", true, true, "NUMBER(%L,%S)"},
    {"NUMERIC", true, true, "NUMERIC(%L,%S)"},
    {"RAW", true, false, "RAW(%L)"},
    {"REAL", false, false, "REAL"},
    {"SMALLINT", false, false, "SMALLINT"},
    {"TIMESTAMP", false, true, "TIMESTAMP(%S)"},
    {"TIMESTAMP WITH LOCAL TIME ZONE", false, true, "TIMESTAMP(%S) WITH LOCAL TIME ZONE"},
    {"TIMESTAMP WITH TIME ZONE", false, true, "TIMESTAMP(%S) WITH TIME ZONE"},
    {"VARCHAR", true, false, "VARCHAR(%L)"},
    {"VARCHAR2", true, false, "VARCHAR2(%L)"},
};
const int kScalarTypeCount = sizeof(kScalarTypes) / sizeof(kScalarTypes[0]);

namespace {

// Precision, not length, is the first size of these.
bool TakesPrecision(const wxString& name)
{
    // The prefix test covers both INTERVAL types.
    return name == "NUMBER" || name == "DECIMAL" || name == "NUMERIC" || name == "FLOAT" ||
           name.StartsWith("INTERVAL");
}

}  // namespace

int ScalarTypeIndex(const wxString& catalogName)
{
    // Sizes written into the name, and the catalog's short zone words, go.
    wxString name;
    // Text inside parentheses is dropped: "INTERVAL DAY(2) TO SECOND(6)" becomes "INTERVAL DAY TO
    // SECOND".
    int depth = 0;
    for (wxUniChar c : catalogName.Upper()) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0)
            name += c;
    }
    name.Replace("  ", " ");
    name.Trim(true).Trim(false);
    // Cuts the two letters but keeps the space: "TIMESTAMP WITH LOCAL TZ" becomes "TIMESTAMP WITH
    // LOCAL TIME ZONE".
    if (name.EndsWith(" TZ"))
        name = name.Left(name.length() - 2) + "TIME ZONE";
    for (int i = 0; i < kScalarTypeCount; ++i)
        if (name == kScalarTypes[i].name)
            return i;
    return -1;
}

int LoadedLength(int typeIndex, int length, int precision)
{
    // An unknown type has no table entry to consult, so its length passes through.
    if (typeIndex < 0 || typeIndex >= kScalarTypeCount)
        return length;
    return TakesPrecision(kScalarTypes[typeIndex].name) ? precision : length;
}

wxString ScalarElement(int typeIndex, int length, int scale)
{
    if (typeIndex < 0 || typeIndex >= kScalarTypeCount)
        return wxString();
    const ScalarType& type = kScalarTypes[typeIndex];
    // NUMBER(0,0) is no type: an unset precision is the type's default.
    if (length == 0 && type.takesLength && TakesPrecision(type.name) && !wxString(type.name).StartsWith("INTERVAL"))
        return type.name;
    // A size the type does not take has no mark in its pattern and drops out: TIMESTAMP with
    // length 5 and scale 3 gives "TIMESTAMP(3)".
    wxString text = type.pattern;
    text.Replace("%L", wxString::Format("%d", length));
    text.Replace("%S", wxString::Format("%d", scale));
    return text;
}

wxString CollectionStatement(const CollectionDefinition& type)
{
    // The name goes in as given, so the caller must have qualified it already. A VARRAY of 10
    // NUMBER(10,2) continues with "AS VARYING ARRAY (10) OF NUMBER(10,2)".
    wxString sql = type.isNew ? wxString::Format("CREATE TYPE  %s\n", type.name)
                              : wxString::Format("CREATE OR REPLACE TYPE %s\n", type.name);
    sql += "AS ";
    if (type.varray)
        sql += wxString::Format("VARYING ARRAY (%d) ", type.bound);
    else
        sql += "TABLE ";
    sql += "OF ";
    if (type.objectElement) {
        if (type.ref)
            sql += "REF ";
        // Quotes keep the exact case of the schema and type names, which Oracle would otherwise
        // fold to upper case.
        sql += "\"" + type.schema + "\".\"" + type.typeName + "\"";
    } else if (type.typeIndex >= 0 && type.typeIndex < kScalarTypeCount) {
        sql += ScalarElement(type.typeIndex, type.length, type.scale);
    } else {
        // Without a table index the type's name is written as it stands, with no sizes.
        sql += type.typeName;
    }
    return sql;
}
