#pragma once
// Names taken from a user's SELECT or from a column description, made safe to
// put back into SQL text: a plain upper-case name stays as it is, any other
// is double-quoted, so lower-case, blank-holding and quote-holding names work
// and no name can turn into other SQL.
#include <wx/string.h>

// "EMP" stays EMP; "emp", "Sal Grade", "A""B" are quoted (quotes doubled).
wxString QuoteSqlName(const wxString& name);

// The table a single-table SELECT reads, as SQL text fit to write to: the
// dotted name after the first FROM, unquoted parts folded to upper case.
// Empty when no plain name follows FROM (a subquery, a table function).
wxString SelectTableName(const wxString& sql);
