/*
 * Builds the SQL text for dropping, compiling, switching and browsing an object, without running
 * it. Each builder chooses a format, mostly by object type, and passes it with the raw names to
 * Quoted, which gives back either the SQL or an error text. A result with both fields empty means
 * that there is no statement for this input, so a caller that wants to explain a failure has to
 * look at error as well as ok().
 */
#include "browser/object_statements.h"

#include <wx/translation.h>

#include <initializer_list>

using namespace COMMOM;

namespace {

// Fills `sql` from the format with each name quoted, or `error` naming the
// first name that cannot be.
ObjectStatement Quoted(const wxString& format, std::initializer_list<wxString> names)
{
    ObjectStatement out;
    // Three slots fit the longest format, a table's owner and name plus a constraint; a longer
    // list of names would run past the array.
    wxString parts[3];
    int i = 0;
    for (const wxString& name : names) {
        if (!QuoteIdentifier(name, parts[i])) {
            out.error = name.empty()
                            ? wxString(_("The object has no name to put into a statement."))
                            : wxString::Format(_("The name %s holds a double quote and cannot "
                                                 "be written as a quoted identifier."),
                                               name);
            return out;
        }
        ++i;
    }
    // Names enter as arguments and not as part of the format, so a percent sign in a name is
    // copied as it stands.
    out.sql = wxString::Format(format, parts[0], parts[1], parts[2]);
    return out;
}

}  // namespace

bool QuoteIdentifier(const wxString& name, wxString& out)
{
    // A double quote inside the name would end the identifier early, and the rest would be read as
    // SQL.
    if (name.empty() || name.Contains("\""))
        return false;
    out = "\"" + name + "\"";
    return true;
}

bool HasDropStatement(ObjectType type)
{
    // Keep these types equal to the ones DropStatement handles: a type listed here alone would be
    // offered in the menu and then yield an empty result.
    switch (type) {
    case OT_TABLE: case OT_CLUSTER: case OT_VIEW: case OT_PROCEDURE: case OT_SEQUENCE:
    case OT_PACKAGE: case OT_PACKAGE_BODY: case OT_TYPE: case OT_TYPE_BODY: case OT_FUNCTION:
    case OT_TRIGGER: case OT_SYNONYM: case OT_COLLECTION: case OT_PRIMARY_KEY:
    case OT_UNIQUE_KEY: case OT_FOREIGN_KEY: case OT_CHECK_CONSTRAINT: case OT_INDEX:
    case OT_UNIQUE_INDEX: case OT_BITMAP_INDEX: case OT_DB_LINK: case OT_MVIEW:
    case OT_MVIEW_LOG: case OT_USER: case OT_DIRECTORY:
        return true;
    default:
        return false;
    }
}

ObjectStatement DropStatement(const kxObjectInfo& info, const wxString& masterTable)
{
    switch (info.type) {
    case OT_TABLE:
        return Quoted("DROP TABLE %s.%s CASCADE CONSTRAINT", {info.owner, info.name});
    case OT_CLUSTER: case OT_VIEW: case OT_PROCEDURE: case OT_SEQUENCE: case OT_PACKAGE:
    case OT_PACKAGE_BODY: case OT_TYPE: case OT_TYPE_BODY: case OT_FUNCTION: case OT_TRIGGER:
    case OT_SYNONYM: case OT_COLLECTION:
        // A collection is a type: ObjectType2String already says TYPE.
        return Quoted("DROP " + ObjectType2String(info.type) + " %s.%s", {info.owner, info.name});
    case OT_PRIMARY_KEY: case OT_UNIQUE_KEY: case OT_FOREIGN_KEY: case OT_CHECK_CONSTRAINT:
        // A constraint is dropped through its table, so info.parent must hold the table's owner
        // and name; if either is empty, Quoted returns an error.
        return Quoted("ALTER TABLE %s.%s DROP CONSTRAINT %s",
                      {info.parent.owner, info.parent.name, info.name});
    case OT_INDEX: case OT_UNIQUE_INDEX: case OT_BITMAP_INDEX:
        return Quoted("DROP INDEX %s.%s", {info.owner, info.name});
    case OT_DB_LINK:
        // The owner only chooses the wording and is not written into the statement. The comparison
        // is case-sensitive, so "PUBLIC" gives the public form and "public" the private one.
        return Quoted(info.owner == "PUBLIC" ? "DROP PUBLIC DATABASE LINK %s" : "DROP DATABASE LINK %s",
                      {info.name});
    case OT_MVIEW:
        return Quoted("DROP MATERIALIZED VIEW %s.%s", {info.owner, info.name});
    case OT_MVIEW_LOG:
        // Without a master table the result carries neither SQL nor error, so ok() is false and
        // there is no text to show.
        if (masterTable.empty())
            return {};
        return Quoted("drop materialized view log ON %s.%s", {info.owner, masterTable});
    case OT_USER:
        return Quoted("DROP USER %s", {info.name});
    case OT_DIRECTORY:
        return Quoted("DROP DIRECTORY %s", {info.name});
    default:
        return {};
    }
}

ObjectStatement CompileStatement(const kxObjectInfo& info, bool debug)
{
    // The blanks belong to the value: "COMPILE" + " DEBUG " + "BODY" gives COMPILE DEBUG BODY, and
    // the single blank gives COMPILE BODY.
    const wxString word = debug ? " DEBUG " : " ";
    switch (info.type) {
    case OT_VIEW:
        return Quoted("ALTER VIEW %s.%s COMPILE", {info.owner, info.name});
    case OT_PACKAGE_BODY:
        return Quoted("ALTER PACKAGE %s.%s COMPILE" + word + "BODY", {info.owner, info.name});
    case OT_TYPE_BODY:
        return Quoted("ALTER TYPE %s.%s COMPILE" + word + "BODY", {info.owner, info.name});
    case OT_PROCEDURE: case OT_PACKAGE: case OT_TYPE: case OT_COLLECTION: case OT_FUNCTION:
    case OT_TRIGGER:
        return Quoted("ALTER " + ObjectType2String(info.type) + " %s.%s COMPILE" + word,
                      {info.owner, info.name});
    default:
        return {};
    }
}

ObjectStatement EnableStatement(const kxObjectInfo& info, bool enable)
{
    const wxString action = enable ? "ENABLE" : "DISABLE";
    if (info.type == OT_TRIGGER)
        return Quoted("ALTER TRIGGER %s.%s " + action, {info.owner, info.name});
    // Every type but a trigger ends up here without a check, so the caller must pass a constraint;
    // ObjectMenuEnabled sees to that for the menu through kSwitchable.
    return Quoted("ALTER TABLE %s.%s " + action + " CONSTRAINT %s",
                  {info.parent.owner, info.parent.name, info.name});
}

ObjectStatement QuickBrowseStatement(const kxObjectInfo& info)
{
    return Quoted("SELECT * FROM %s.%s", {info.owner, info.name});
}
