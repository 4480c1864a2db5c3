#pragma once
// The labels and pictures the schema-tree loaders give their nodes, as plain
// functions of the catalog row.
#include "core/capitalize.h"
#include <wx/string.h>

#include "core/object_info.h"

// A catalog flag column (read as text): true when it holds a number above 0.
bool CatalogFlag(const wxString& text);

// An identity of name, owner and type; status and parent empty.
COMMOM::kxObjectInfo ObjectIdentity(const wxString& name, const wxString& owner,
                                    COMMOM::ObjectType type);

struct NodeLook {
    wxString label;
    int image = 0;
};

// A row of the Tables folder: kind 0 relational, 1 object, 2 external.
NodeLook TableLook(const wxString& name, int kind, bool temporary, bool partitioned, bool iot);

// "TRG (Before  INSERT ROW) on scott.emp".
wxString SchemaTriggerLabel(const wxString& name, const wxString& triggerType,
                            const wxString& event, const wxString& tableOwner,
                            const wxString& tableName);

// "S = OWNER.TARGET" with "@LINK" when the synonym goes through a link.
wxString SynonymLabel(const wxString& name, const wxString& targetOwner,
                      const wxString& targetName, const wxString& link);

// "EMPNO NUMBER(4) NOT NULL".
wxString ColumnLabel(const wxString& name, const wxString& typeText, bool nullable);

// A constraint row of a table's Constraints folder; false for kinds the
// folder does not list.
struct ConstraintLook {
    COMMOM::ObjectType type = COMMOM::OT_NONE;
    NodeLook look;
};
bool ConstraintLookOf(const wxString& constraintType, const wxString& name,
                      const wxString& referenced, const wxString& condition,
                      ConstraintLook& out);
