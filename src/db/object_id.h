#pragma once
// The server's object number of a schema object, for the tool tabs and
// object editors that need it.
#include <wx/string.h>

#include "core/object_info.h"

// The statement that looks up an object's number, on the DBA views or not,
// and the type text bound for the object's type (a package body is looked up
// under its specification).
wxString ObjectIdStatement(bool dbaViews);
wxString ObjectIdTypeText(COMMOM::ObjectType type);

// The number of an object of that catalog type on the current session; -1,
// with a line in the session's log ("<caller> NOT FOUND" or the error), when
// there is none.
int LookUpObjectId(const COMMOM::kxObjectInfo& object, const wxString& typeText,
                   const wxString& caller);

