#pragma once
// The statements the schema tree runs on an object. Owner and name go in as
// separate quoted identifiers, so a name of any case or with blanks or dots
// is sent as it stands; a name holding a double quote cannot be quoted and
// is refused.
#include <wx/string.h>

#include "core/object_info.h"

// A statement, or the reason it cannot be made.
struct ObjectStatement {
    wxString sql;    // empty when there is none
    wxString error;  // set when a name was refused
    bool ok() const { return !sql.empty() && error.empty(); }
};

// `"NAME"`; false (and `out` untouched) for an empty name or one with `"`.
bool QuoteIdentifier(const wxString& name, wxString& out);

// Whether an object of the type can be dropped from the tree.
bool HasDropStatement(COMMOM::ObjectType type);

// The DROP statement; a materialized view log is dropped through its
// master table, which the caller looks up and passes.
ObjectStatement DropStatement(const COMMOM::kxObjectInfo& info,
                              const wxString& masterTable = wxString());

// The compile statement; `debug` adds debug information. Types that cannot
// be compiled give no statement and no error.
ObjectStatement CompileStatement(const COMMOM::kxObjectInfo& info, bool debug);

// ENABLE or DISABLE of a trigger, or of a constraint through its table.
ObjectStatement EnableStatement(const COMMOM::kxObjectInfo& info, bool enable);

// SELECT * FROM "OWNER"."NAME".
ObjectStatement QuickBrowseStatement(const COMMOM::kxObjectInfo& info);
