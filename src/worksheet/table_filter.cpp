/*
 * Turns column names, sort choices and typed values into the WHERE and ORDER BY text of a table's
 * SELECT, and keeps that text per table in an INI file. ConditionLine writes one comparison with
 * its values shaped by FilterValue, JoinCondition adds it to the text so far, and FilterCondition
 * puts the keywords in front. ReadCheckedFilter goes the other way: it reads the saved parts,
 * rebuilds the text with FilterCondition and hands it out only if the session parses it without an
 * exception.
 */
#include "worksheet/table_filter.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "db/connection.h"
#include "worksheet/sql_names.h"

namespace {

wxString TrimmedRight(wxString text)
{
    return text.Trim(true);
}

wxString GroupOf(const wxString& owner, const wxString& table)
{
    // The leading slash makes the path absolute, so SetPath reaches the group from the root of the
    // file.
    return "/" + owner + "." + table;
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// An unsigned SQL number literal: 12, 1.5, .5, 1e3, 2.5E-2 (a leading sign
// is an operator and may stand before it).
bool IsNumberLiteral(const wxString& text)
{
    size_t i = 0;
    const size_t n = text.length();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.')
        for (++i; i < n && IsDigit(text[i]); ++i)
            ++digits;
    // Digits before and after the point share one count, so 5. and .5 pass while a lone point or
    // sign fails.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i == n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    // Leftover text fails the test: 12abc stops at index 2 of 5.
    return i == n;
}

}  // namespace

wxString FilterCondition(const wxString& where, const wxArrayString& sort)
{
    wxString condition;
    const wxString trimmed = TrimmedRight(where);
    // Trim changes the string it is called on, so the test uses a copy and the condition keeps its
    // leading blanks.
    if (!wxString(trimmed).Trim(false).empty())
        condition << " WHERE " << trimmed;
    if (!sort.empty())
        condition << " ORDER BY " << wxJoin(sort, ',', 0);
    return condition;
}

wxString SortItem(const wxString& column, bool descending, bool nullsLast)
{
    return QuoteSqlName(column) + (descending ? " DESC" : " ASC") +
           (nullsLast ? " NULLS LAST" : " NULLS FIRST");
}

wxString SortItemColumn(const wxString& item)
{
    if (!item.StartsWith("\""))
        return item.BeforeFirst(' ');
    // A quoted name may hold blanks; a doubled quote stands for one.
    wxString name;
    for (size_t i = 1; i < item.length(); ++i) {
        // In "A""B" ASC the pair at index 2 adds one quote and skips its second half; the single
        // quote at index 5 ends the name, giving A"B.
        if (item[i] == '"') {
            if (i + 1 < item.length() && item[i + 1] == '"') {
                name += '"';
                ++i;
                continue;
            }
            break;
        }
        name += item[i];
    }
    return name;
}

wxString FilterColumn(const wxString& typed, const wxArrayString& columns)
{
    return columns.Index(typed, true) != wxNOT_FOUND ? QuoteSqlName(typed) : typed;
}

wxString SqlTextLiteral(const wxString& value)
{
    wxString doubled = value;
    doubled.Replace("'", "''");
    return "'" + doubled + "'";
}

wxString FilterValue(const wxString& typed, bool numeric)
{
    // Only the test sees the trimmed copy. For a numeric column 1e3 stays as typed, while 1e lacks
    // its exponent digits and becomes '1e'.
    if (numeric && IsNumberLiteral(wxString(typed).Trim(true).Trim(false)))
        return typed;
    return SqlTextLiteral(typed);
}

wxString ConditionLine(const wxString& column, const wxString& op, bool numeric, wxString& value1,
                       wxString& value2)
{
    wxString line = column + " " + op + " ";
    // The one operator that uses value2. For a numeric SAL with 10 and x the line is SAL BETWEEN
    // 10 AND 'x', and value2 comes back as 'x' with its quotes.
    if (op == "BETWEEN") {
        value1 = FilterValue(value1, numeric);
        value2 = FilterValue(value2, numeric);
        line << value1 << " AND " << value2;
    } else if (op != "IS NOT NULL" && op != "IS NULL") {
        value1 = FilterValue(value1, numeric);
        line << value1;
    }
    return line + "\n";
}

wxString JoinCondition(const wxString& box, const wxString& joiner, const wxString& line)
{
    wxString text = box;
    if (!wxString(box).Trim(true).Trim(false).empty())
        text += joiner;
    return text + line;
}

TableFilterFile::TableFilterFile(const wxString& folder) : m_path(folder + "/TABLEFILTER.INI") {}

TableFilter TableFilterFile::Read(const wxString& owner, const wxString& table) const
{
    TableFilter filter;
    if (!wxFileName::FileExists(m_path))
        return filter;
    // Silences wxWidgets log messages until the function returns, so trouble reading the file
    // yields empty values without a message.
    wxLogNull quiet;
    wxFileConfig ini(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
    ini.SetPath(GroupOf(owner, table));
    filter.where = TrimmedRight(ini.Read("WHERE", wxString()));
    const wxString sort = ini.Read("SORT", wxString());
    if (!sort.empty())
        filter.sort = wxSplit(sort, ',', 0);
    return filter;
}

bool TableFilterFile::Write(const wxString& owner, const wxString& table, const TableFilter& filter) const
{
    // Opening the existing file first keeps the groups of other tables when it is written back.
    wxFileConfig ini(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
    ini.SetPath(GroupOf(owner, table));
    const bool ok = ini.Write("WHERE", TrimmedRight(filter.where)) && ini.Write("SORT", wxJoin(filter.sort, ',', 0));
    // Flush is called here so that a failure to write the disk file reaches the caller as false.
    return ok && ini.Flush();
}

wxString FilterCheckStatement(const wxString& owner, const wxString& table, const wxString& condition)
{
    // The condition is appended after Format has run, because a percent sign in it, as in LIKE
    // 'A%', would otherwise be taken for a format specifier.
    return wxString::Format("Select t.*,t.ROWID FROM %s.%s t", QuoteSqlName(owner), QuoteSqlName(table)) +
           condition;
}

wxString ReadCheckedFilter(const TableFilterFile& file, const wxString& owner, const wxString& table,
                           kxConnection* session)
{
    const TableFilter saved = file.Read(owner, table);
    const wxString condition = FilterCondition(saved.where, saved.sort);
    if (condition.empty())
        return condition;
    wxString problem;
    if (!session) {
        problem = "not connected";
    } else {
        try {
            session->parse(FilterCheckStatement(owner, table, condition));
        } catch (const kxConnection::exception& e) {
            problem = e;
        }
    }
    if (problem.empty())
        return condition;
    wxLogWarning("The saved filter of %s.%s in %s was not applied: %s", owner, table, file.path(), problem);
    // Callers get the same empty text when nothing was saved and when it was refused; the warning
    // is what tells the two apart.
    return wxString();
}
