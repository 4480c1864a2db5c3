#pragma once
// The sort order and WHERE condition kept per table in TABLEFILTER.INI, and
// the texts the filter dialog builds from them. No windows here.
#include <wx/arrstr.h>
#include <wx/string.h>

class kxConnection;

struct TableFilter {
    wxString where;      // trailing white space removed; empty for none
    wxArrayString sort;  // items such as "ENAME ASC NULLS LAST"
};

// " WHERE <where>" when the condition holds more than white space, then
// " ORDER BY <items joined by ','>" when there are any; empty for neither.
wxString FilterCondition(const wxString& where, const wxArrayString& sort);

// "ENAME" + " ASC"/" DESC" + " NULLS LAST"/" NULLS FIRST"; a name that is
// not plain upper case is quoted ("Mixed Case" ASC NULLS LAST).
wxString SortItem(const wxString& column, bool descending, bool nullsLast);
// The column name of a sort item, unquoted: its text before the first
// blank, or the name inside its quotes.
wxString SortItemColumn(const wxString& item);
// The column box's text as the condition writes it: quoted when it is
// exactly the name of one of `columns` and that name needs quotes; as
// typed otherwise (ename stays ename).
wxString FilterColumn(const wxString& typed, const wxArrayString& columns);

// A value box's text as SQL: a text literal with its quotes doubled, so
// what was typed is only ever compared with, never run. A number typed for
// a numeric column stays as it is; anything else there becomes a text
// literal too, which the server converts or rejects.
wxString SqlTextLiteral(const wxString& value);
wxString FilterValue(const wxString& typed, bool numeric);

// One condition line from the filter page: the column as typed, the
// operator and the value boxes, each box given the value as written.
wxString ConditionLine(const wxString& column, const wxString& op, bool numeric, wxString& value1,
                       wxString& value2);
// The condition box after adding `line` with " AND " or " OR " (no joiner
// when the box holds nothing but white space).
wxString JoinCondition(const wxString& box, const wxString& joiner, const wxString& line);

// TABLEFILTER.INI in a configuration folder; one group per "OWNER.TABLE".
class TableFilterFile {
public:
    explicit TableFilterFile(const wxString& folder);
    const wxString& path() const { return m_path; }
    // Missing file, group or keys read as empty values.
    TableFilter Read(const wxString& owner, const wxString& table) const;
    bool Write(const wxString& owner, const wxString& table, const TableFilter& filter) const;

private:
    wxString m_path;
};

// The statement the saved condition is checked with:
// "Select t.*,t.ROWID FROM owner.table t" followed by the condition, the
// owner and table quoted when they need it.
wxString FilterCheckStatement(const wxString& owner, const wxString& table, const wxString& condition);

// The saved condition of a table, to append to its SELECT when its data are
// first shown. The file can be edited by hand, so the text is parsed on
// `session` first; one the server rejects (or without a session to check
// it) is left out with a logged line and never run.
wxString ReadCheckedFilter(const TableFilterFile& file, const wxString& owner, const wxString& table,
                           kxConnection* session);
