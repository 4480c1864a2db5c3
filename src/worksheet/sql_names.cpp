/*
 * Reads the table name out of a SELECT and writes it back as SQL text. SelectTableName looks for
 * FROM in a masked copy, then reads the name from the original at the same position, which works
 * because masking replaces characters one for one. Each dotted part is unescaped or folded to
 * upper case and then goes through QuoteSqlName. Text that does not fit this pattern gives an
 * empty string.
 */
#include "worksheet/sql_names.h"

#include <wx/wxcrt.h>

#include <vector>

#include "db/sql_parse.h"

namespace {

// Only ASCII capitals count, so a name with an accented letter is quoted.
bool IsPlainStart(wxUniChar c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsPlainChar(wxUniChar c)
{
    return IsPlainStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

// Characters an unquoted name may hold, in any case.
bool IsNameChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#';
}

// The text with strings, quoted names and comments blanked out, positions
// kept: a FROM inside them is not the query's FROM.
wxString Masked(const wxString& sql)
{
    wxString out = sql;
    const size_t n = sql.length();
    size_t i = 0;
    while (i < n) {
        const wxUniChar c = sql[i];
        // The quotes stay and the text between them is blanked. A doubled quote, as in 'it''s',
        // reads as two strings side by side, which blanks the same text.
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            for (size_t k = i + 1; k < j && k < n; ++k)
                out[k] = ' ';
            i = j + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find(wxS("*/"), i + 2);
            const size_t stop = end == wxString::npos ? n : end + 2;
            for (; i < stop; ++i)
                out[i] = ' ';
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

wxString QuoteSqlName(const wxString& name)
{
    // The empty test comes first because name[0] needs a character.
    bool plain = !name.empty() && IsPlainStart(name[0]);
    for (size_t i = 0; plain && i < name.length(); ++i)
        plain = IsPlainChar(name[i]);
    if (plain)
        return name;
    wxString quoted = name;
    quoted.Replace(wxS("\""), wxS("\"\""));
    return wxS("\"") + quoted + wxS("\"");
}

wxString SelectTableName(const wxString& sql)
{
    const int from = kxSqlParse::ExactMatch(Masked(sql).wc_str(), L"FROM");
    if (from < 0)
        return wxString();
    size_t i = static_cast<size_t>(from) + 4;
    const size_t n = sql.length();
    while (i < n && wxIsspace(sql[i]))
        ++i;
    std::vector<wxString> parts;
    for (;;) {
        wxString part;
        if (i < n && sql[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                // Two quotes in a row stand for one inside the name; a single one ends it.
                if (sql[i] == '"') {
                    if (i + 1 < n && sql[i + 1] == '"') {
                        part += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                part += sql[i++];
            }
            if (!closed || part.empty())
                return wxString();
        } else {
            while (i < n && IsNameChar(sql[i]))
                part += sql[i++];
            // A subquery stops here: its "(" is no name character, so the part stays empty.
            if (part.empty() || wxIsdigit(part[0]))
                return wxString();
            // After folding, emp is EMP and needs no quotes; left as typed, it would come out as
            // "emp", which is another name to the database.
            part.MakeUpper();
        }
        parts.push_back(part);
        if (i < n && sql[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    // A database link or anything glued to the name is not a table we write.
    if (i < n && !wxIsspace(sql[i]) && sql[i] != ';' && sql[i] != ')')
        return wxString();
    if (parts.size() > 2)
        return wxString();
    wxString name;
    // For example, FROM scott."Sal Grade" gives SCOTT."Sal Grade".
    for (const wxString& part : parts) {
        if (!name.empty())
            name += '.';
        name += QuoteSqlName(part);
    }
    return name;
}
