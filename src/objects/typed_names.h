#pragma once
// Names that go into statements: names the user typed (a grantee, an
// exceptions or chained-rows table) are checked and written as the server
// reads them, and names read from the catalog are quoted when they are not
// plain upper-case names, so no name can change what a statement does.
#include <wx/string.h>

// A catalog name as SQL text: EMP stays EMP; "Order Items", emp, A"B are
// quoted (inner quotes doubled).
wxString SqlName(const wxString& name);
// owner.name, each part by SqlName.
wxString SqlQualifiedName(const wxString& owner, const wxString& name);

// A typed name: an unquoted one must be an identifier (a letter, then
// letters, digits, _, $ or #) and is folded to upper case as the server
// would; one in double quotes keeps its case and may hold anything but a
// double quote. With `qualified`, owner.name is accepted too. At most 30
// characters a part. False, with the reason in `error`, for anything else.
bool TypedSqlName(const wxString& typed, bool qualified, wxString& sql, wxString& error);
