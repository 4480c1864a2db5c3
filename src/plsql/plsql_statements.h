#pragma once
// The statements of the stored-code editor, made without any window: the
// CREATE of a page, the ALTER ... COMPILE that carries debug information and
// the PL/SQL warnings setting, and the catalog queries it runs.
#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/object_info.h"

namespace plsql {

// The PLSQL_WARNINGS text of an item of the warnings choice (0 "Disable"
// to 7 "Performance,Informational"; anything else counts as 0).
wxString WarningText(int choice);
// The labels of the warnings choice, in item order.
wxArrayString WarningChoices();

// Whether `name` stands as a whole word (case ignored) in the first four
// lines of `text`.
bool NameInFirstLines(const wxString& text, const wxString& name);

// Puts `owner.` before the unit's name in a CREATE statement: the name token
// right after the unit keywords (PROCEDURE, FUNCTION, PACKAGE [BODY], TYPE
// [BODY]), never a match elsewhere. A name already qualified, or a text
// whose head is not recognised, stays as it is.
wxString InsertOwner(const wxString& statement, const wxString& owner);

// The CREATE statement of one page. Java sources are named
// "OWNER"."Name" (the owner left out when `qualifyJava` is false).
wxString CreateStatement(const COMMOM::kxObjectInfo& info, const wxString& text, bool isNew,
                         const wxString& loginUser, bool qualifyJava = true);

// ALTER kind owner.name COMPILE [DEBUG] [PLSQL_WARNINGS= '...'].
wxString AlterCompileStatement(const COMMOM::kxObjectInfo& info, bool debug, int warningChoice,
                               double serverVersion);

// The type of a page: page 0 of a body is its specification, page 1 of a
// specification its body.
COMMOM::ObjectType PageType(COMMOM::ObjectType unitType, int page, int pageCount);

wxString StatusSql(bool dbaViews);
wxString ObjectSettingsSql(bool dbaViews);

}  // namespace plsql
