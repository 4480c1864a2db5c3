/*
 * Turns values read from the catalog into what the tree shows and stores: labels, icons and object
 * identities. The functions keep no state of their own and work purely from their arguments, which
 * lets the column label be built during a background read and the constraint look while nodes are
 * added.
 */
#include "browser/node_labels.h"

#include "browser/tree_catalog.h"

namespace ti = tree_image;
using namespace COMMOM;

// The whole text must be a number above zero: "1" is true, while "0", "-1", "YES" and empty text
// are false.
bool CatalogFlag(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) && value > 0;
}

kxObjectInfo ObjectIdentity(const wxString& name, const wxString& owner, ObjectType type)
{
    kxObjectInfo info;
    info.name = name;
    info.owner = owner;
    info.type = type;
    return info;
}

// The order of the tests decides. Kind 2 ignores the other flags, and temporary wins over
// partitioned and iot. T with kind 0, partitioned and iot, becomes "T (Partitioned)(IOT)".
NodeLook TableLook(const wxString& name, int kind, bool temporary, bool partitioned, bool iot)
{
    if (kind == 2)
        return {name, ti::TableExt};
    if (kind == 1) {
        if (temporary)
            return {name + "(Object)", ti::TableObjTemp};
        if (partitioned)
            return iot ? NodeLook{name + " (Object)(Partitioned)(IOT)", ti::TablePartIot}
                       : NodeLook{name + " (Object)(Partitioned)", ti::Partition};
        return iot ? NodeLook{name + " (Object)(IOT)", ti::TableObjIot}
                   : NodeLook{name + "(Object)", ti::TableObj};
    }
    if (temporary)
        return {name, ti::TableTemp};
    if (partitioned)
        return iot ? NodeLook{name + " (Partitioned)(IOT)", ti::TablePartIot}
                   : NodeLook{name + " (Partitioned)", ti::Partition};
    return iot ? NodeLook{name + " (IOT)", ti::TableIot} : NodeLook{name, ti::Table};
}

wxString SchemaTriggerLabel(const wxString& name, const wxString& triggerType,
                            const wxString& event, const wxString& tableOwner,
                            const wxString& tableName)
{
    wxString type = triggerType;
    wxString level;
    // "BEFORE STATEMENT" splits into BEFORE and STATEMENT, "AFTER EACH ROW" into AFTER and ROW.
    // Text without STATEMENT, such as "INSTEAD OF", counts as ROW.
    if (type.Contains("STATEMENT")) {
        level = "STATEMENT";
        type.Replace("STATEMENT", wxString());
    } else {
        level = "ROW";
        type.Replace("EACH ROW", wxString());
    }
    return wxString::Format("%s (%s %s %s) on %s.%s", name, Capitalize(type), event, level,
                            tableOwner.Lower(), tableName.Lower());
}

wxString SynonymLabel(const wxString& name, const wxString& targetOwner,
                      const wxString& targetName, const wxString& link)
{
    // The "@" appears just when there is a link: "S = APP.EMP@L" against "S = APP.EMP".
    const wxString via = link.empty() ? wxString() : "@" + link;
    return wxString::Format("%s = %s.%s%s", name, targetOwner, targetName, via);
}

wxString ColumnLabel(const wxString& name, const wxString& typeText, bool nullable)
{
    return wxString::Format("%s %s", name, nullable ? typeText : typeText + " NOT NULL");
}

// Returns false for an unlisted type letter and leaves out untouched, so the caller must test the
// result before using it.
bool ConstraintLookOf(const wxString& constraintType, const wxString& name,
                      const wxString& referenced, const wxString& condition,
                      ConstraintLook& out)
{
    if (constraintType == "P")
        out = {OT_PRIMARY_KEY, {name, ti::ConstraintP}};
    else if (constraintType == "R")
        out = {OT_FOREIGN_KEY, {wxString::Format("%s --> %s", name, referenced), ti::ConstraintF}};
    else if (constraintType == "C")
        out = {OT_CHECK_CONSTRAINT,
               {name.StartsWith("SYS_") ? wxString::Format("%s (%s)", condition, name) : name,
                ti::ConstraintC}};
    else if (constraintType == "U")
        out = {OT_UNIQUE_KEY, {name, ti::ConstraintU}};
    else
        return false;
    return true;
}
