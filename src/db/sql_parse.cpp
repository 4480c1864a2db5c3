/*
 * Classifies a single SQL statement, adds a ROWID column to a plain one-table SELECT, resolves a
 * typed alias to its table, and cuts a script into statements. The ROWID rewrite searches a masked
 * copy that has the same length as the original, so offsets found in one apply to the other. Words
 * taken from that copy carry their parenthesis depth, which tells the outer query from its
 * subqueries. The script splitter instead scans the raw text line by line, guided by semicolons,
 * slashes and opening words. The static functions keep no state between calls; a constructed
 * object holds its own script and statements.
 */
#include "db/sql_parse.h"

#include <wx/tokenzr.h>

#include <cwctype>

namespace {

bool IsCut(wxChar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Punctuation is no boundary: ExactMatch finds FROM in "a FROM b" but not in "a FROM(b".
bool IsBoundary(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) || std::iswcntrl(static_cast<wint_t>(c));
}

// Dollar and hash signs may occur in Oracle names, so V$SESSION stays one word.
bool IsWordChar(wchar_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_' || c == L'$' || c == L'#';
}

// The statement with comments blanked out, and with literals and quoted
// names too when blankQuoted is set, so that key words inside them are not
// taken for clauses. Positions and line ends stay where they were.
wxString MaskQuoted(const wxString& sql, bool blankQuoted = true)
{
    std::wstring s(sql.wc_str());
    const size_t n = s.size();
    size_t i = 0;
    auto blank = [&s](size_t k) {
        if (s[k] != L'\n' && s[k] != L'\r')
            s[k] = L' ';
    };
    // With blankQuoted off the quoted text is still walked through, just not changed, so the
    // dashes in 'a--b' are not taken for a comment.
    auto quoted = [&](size_t k) {
        if (blankQuoted)
            blank(k);
    };
    while (i < n)
    {
        const wchar_t c = s[i];
        if (c == L'\'' || c == L'"')
        {
            quoted(i++);
            while (i < n)
            {
                if (s[i] == c)
                {
                    // A doubled apostrophe stays inside the literal.
                    if (c == L'\'' && i + 1 < n && s[i + 1] == L'\'')
                    {
                        // In 'it''s' the pair is passed over as two characters and the scan goes
                        // on. Otherwise the literal would end there and the s would be read as
                        // code.
                        quoted(i++);
                        quoted(i++);
                        continue;
                    }
                    quoted(i++);
                    break;
                }
                quoted(i++);
            }
        }
        else if (c == L'-' && i + 1 < n && s[i + 1] == L'-')
        {
            while (i < n && s[i] != L'\n')
                blank(i++);
        }
        else if (c == L'/' && i + 1 < n && s[i + 1] == L'*')
        {
            blank(i++);
            blank(i++);
            while (i < n && !(s[i] == L'*' && i + 1 < n && s[i + 1] == L'/'))
                blank(i++);
            if (i < n)
            {
                blank(i++);
                blank(i++);
            }
        }
        else
            ++i;
    }
    return wxString(s);
}

// start is the first character of the word, end is one past its last, and depth is the number of
// parentheses open around it.
struct Word
{
    wxString text;  // upper case
    size_t start;
    size_t end;
    int depth;
};

// Collects words at every depth, so callers have to filter on depth themselves. In "SELECT (a)
// FROM t" the a has depth 1 and the other words have 0.
std::vector<Word> TopWords(const wxString& masked)
{
    std::vector<Word> words;
    int depth = 0;
    const size_t n = masked.length();
    size_t i = 0;
    while (i < n)
    {
        const wchar_t c = masked[i];
        if (c == L'(')
            ++depth;
        else if (c == L')')
            --depth;
        if (!IsWordChar(c))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < n && IsWordChar(masked[i]))
            ++i;
        words.push_back(Word{masked.Mid(start, i - start).Upper(), start, i, depth});
    }
    return words;
}

size_t SkipBlanks(const wxString& s, size_t i)
{
    while (i < s.length() && std::iswspace(static_cast<wint_t>(s[i])))
        ++i;
    return i;
}

// The comparison is exact, so name must be in upper case, as TopWords delivers it.
bool IsAggregate(const wxString& name)
{
    static const wchar_t* const names[] = {
        L"AVG", L"COUNT", L"MAX", L"MIN", L"SUM", L"STDDEV", L"STDDEV_POP", L"STDDEV_SAMP",
        L"VARIANCE", L"VAR_POP", L"VAR_SAMP", L"MEDIAN", L"LISTAGG", L"COLLECT", L"CORR",
        L"COVAR_POP", L"COVAR_SAMP", L"XMLAGG", L"GROUPING", L"GROUPING_ID", L"STATS_MODE",
        L"PERCENTILE_CONT", L"PERCENTILE_DISC", L"RANK", L"DENSE_RANK", L"CUME_DIST",
        L"PERCENT_RANK", L"APPROX_COUNT_DISTINCT", L"APPROX_MEDIAN", L"APPROX_PERCENTILE",
    };
    for (const wchar_t* a : names)
        if (name == a)
            return true;
    return false;
}

// True when one more column would change what the SELECT returns or make
// it invalid: duplicates folded by DISTINCT, groups, set operations, and
// aggregates over the whole table.
bool MustStayAsWritten(const wxString& masked, const std::vector<Word>& words, size_t fromPos)
{
    // words[0] is the SELECT that Modify_SQL has already checked for, so these key words are
    // expected directly behind it.
    if (words.size() > 1 && (words[1].text == wxS("DISTINCT") || words[1].text == wxS("UNIQUE")))
        return true;
    for (size_t k = 0; k < words.size(); ++k)
    {
        const Word& w = words[k];
        // A GROUP BY or UNION inside a parenthesised subquery does not fold the rows of the outer
        // SELECT.
        if (w.depth != 0)
            continue;
        if (w.text == wxS("UNION") || w.text == wxS("MINUS") || w.text == wxS("INTERSECT") ||
            w.text == wxS("EXCEPT") || w.text == wxS("HAVING"))
            return true;
        if (w.text == wxS("GROUP") && k + 1 < words.size() && words[k + 1].text == wxS("BY"))
            return true;
        if (w.start < fromPos && IsAggregate(w.text))
        {
            // Without a parenthesis behind it the name is no call, so a column named RANK does not
            // block the rewrite.
            size_t p = SkipBlanks(masked, w.end);
            if (p >= masked.length() || masked[p] != L'(')
                continue;
            int depth = 0;
            // Runs to the parenthesis that closes the argument list. For COUNT(NVL(a, 0)) depth
            // goes 1, 2, 1, 0 and p stops at the last one.
            for (; p < masked.length(); ++p)
            {
                if (masked[p] == L'(')
                    ++depth;
                else if (masked[p] == L')' && --depth == 0)
                    break;
            }
            // An analytic function keeps one row per row.
            const size_t next = SkipBlanks(masked, p + 1);
            // The character after OVER is tested too, so that an alias such as OVERALL is not
            // taken for the analytic clause.
            if (masked.Mid(next, 4).Upper() == wxS("OVER") &&
                (next + 4 >= masked.length() || !IsWordChar(masked[next + 4])))
                continue;
            return true;
        }
    }
    return false;
}

// Where the table list after the FROM at `from` ends: at `limit` (its
// WHERE, or the end of the text), or before an earlier clause of the same
// query, so that "ORDER" in "FROM emp ORDER BY ename" is no alias.
size_t TableListEnd(const wxString& masked, size_t from, size_t limit)
{
    const std::vector<Word> words = TopWords(masked);
    int depth = 0;
    for (const Word& w : words)
        if (w.start == from)
            depth = w.depth;
    // Entries with two words need both side by side, so a table named START is not cut off unless
    // WITH follows.
    static const struct {
        const wchar_t* first;
        const wchar_t* second;  // null: the first word alone
    } clauses[] = {
        {L"ORDER", L"BY"}, {L"GROUP", L"BY"}, {L"CONNECT", L"BY"}, {L"START", L"WITH"},
        {L"FOR", L"UPDATE"}, {L"HAVING", nullptr}, {L"UNION", nullptr}, {L"MINUS", nullptr},
        {L"INTERSECT", nullptr}, {L"EXCEPT", nullptr},
    };
    for (size_t k = 0; k < words.size(); ++k)
    {
        const Word& w = words[k];
        if (w.start <= from + 4 || w.start >= limit || w.depth != depth)
            continue;
        for (const auto& c : clauses)
            if (w.text == c.first &&
                (!c.second || (k + 1 < words.size() && words[k + 1].text == c.second)))
                return w.start;
    }
    return limit;
}

wxString TrimRight(wxString s)
{
    return s.Trim(true);
}

}  // namespace

// Compares the text up to the first blank, ignoring case. Empty or blank text gives an empty word
// and therefore sqlOther.
SQLType kxSqlParse::GetStatementType(const wxString& sql)
{
    size_t i = 0;
    while (i < sql.length() && IsCut(sql[i]))
        ++i;
    size_t e = i;
    while (e < sql.length() && !IsCut(sql[e]))
        ++e;
    const wxString first = sql.Mid(i, e - i).Upper();
    if (first == wxS("SELECT"))
        return sqlSelect;
    if (first == wxS("INSERT"))
        return sqlInsert;
    if (first == wxS("UPDATE"))
        return sqlUpdate;
    if (first == wxS("DELETE"))
        return sqlDelete;
    if (first == wxS("DECLARE") || first == wxS("BEGIN"))
        return sqlPlSqlBlock;
    return sqlOther;
}

// Returns the index of the first match that has a boundary or a text end on both sides, or -1 when
// there is none or a pointer is null. Looking for FROM in "fromage FROM t" gives 8: the match at 0
// is refused because an a follows it.
int kxSqlParse::ExactMatch(const wchar_t* text, const wchar_t* word)
{
    if (!text || !word)
        return -1;
    const int lt = static_cast<int>(wcslen(text));
    const int lw = static_cast<int>(wcslen(word));
    if (lt < lw)
        return -1;
    for (int i = 0; i <= lt - lw; ++i)
    {
        int k = 0;
        for (; k < lw; ++k)
        {
            const wint_t a = static_cast<wint_t>(text[i + k]);
            const wint_t b = static_cast<wint_t>(word[k]);
            // Two characters count as different only if both their lower and upper forms differ,
            // so a pair that coincides in just one case still matches.
            if (a != b && std::towlower(a) != std::towlower(b) && std::towupper(a) != std::towupper(b))
                break;
        }
        if (k < lw)
            continue;
        if (i > 0 && !IsBoundary(text[i - 1]))
            continue;
        if (i + lw < lt && !IsBoundary(text[i + lw]))
            continue;
        return i;
    }
    return -1;
}

// Turns "SELECT * FROM emp e" into "SELECT e.*,e.ROWID  FROM emp e". When it returns false, out
// holds the statement unchanged.
bool kxSqlParse::Modify_SQL(const wxString& sql, wxString& out)
{
    out = sql;
    const size_t s = SkipBlanks(sql, 0);
    if (sql.Mid(s, 6).Upper() != wxS("SELECT") || (s + 6 < sql.length() && IsWordChar(sql[s + 6])))
        return false;

    const wxString masked = MaskQuoted(sql);
    const int f = ExactMatch(masked.wc_str(), L"FROM");
    if (f == -1)
        return false;
    if (MustStayAsWritten(masked, TopWords(masked), static_cast<size_t>(f)))
        return false;

    const int w = ExactMatch(masked.wc_str(), L"WHERE");
    const size_t end = TableListEnd(masked, static_cast<size_t>(f),
                                    w == -1 ? masked.length() : static_cast<size_t>(w));
    // A comment after the table is not its alias.
    const wxString uncommented = MaskQuoted(sql, false);
    // The names come from the copy that keeps quoted text, since a quoted table name is blank in
    // masked. f and end fit both copies.
    wxString tables;
    // The positions are unsigned, so the length is computed only if the end lies past FROM.
    // Otherwise tables stays empty and the call returns false.
    if (end > static_cast<size_t>(f) + 4)
        tables = uncommented.Mid(f + 4, end - (f + 4));
    if (tables.Find(L',') != wxNOT_FOUND)
        return false;

    // Only spaces separate the tokens, so a line end sticks to its name until TrimRight removes
    // it. If a space comes before the line end, the second token trims to nothing and counts as no
    // alias.
    wxStringTokenizer parts(tables, wxS(" "), wxTOKEN_STRTOK);
    const wxString table = parts.HasMoreTokens() ? TrimRight(parts.GetNextToken()) : wxString();
    const wxString alias = parts.HasMoreTokens() ? TrimRight(parts.GetNextToken()) : wxString();
    if (table.empty())
        return false;
    // Once a table has an alias, SQL wants columns qualified by the alias and not by the table
    // name.
    const wxString name = alias.empty() ? table : alias;

    // ExactMatch guarantees a blank before FROM, and the new column goes in front of that blank.
    // For "SELECT ename FROM emp" f is 13, the insertion is at 12, and the result is "SELECT
    // ename,emp.ROWID  FROM emp".
    out.insert(f - 1, wxString::Format(wxS(",%s.ROWID "), name));

    // Only a bare star in the select list is qualified: the star of
    // "SELECT *" or of ", *", not a multiplication.
    const int star = sql.Left(f).Find(L'*');
    // The star lies before the place where ROWID went in, so its index still holds in out.
    if (star > 0 && sql[star - 1] == L' ')
    {
        int j = star - 1;
        while (j >= 0 && std::iswspace(static_cast<wint_t>(masked[j])))
            --j;
        // s + 5 is the T of SELECT. In "SELECT a * b" the walk back ends at a, so that star is
        // left alone.
        if (j < 0 || masked[j] == L',' || static_cast<size_t>(j) == s + 5)
            out.insert(star, wxString::Format(wxS("%s."), name));
    }
    return true;
}

// pos is the index just after the typed dot. In "SELECT e. FROM emp e" pos 9 gives the word E,
// which the scan finds right behind EMP, so EMP is returned. owner is written only when a prefix
// was typed or the table found carries one.
wxString kxSqlParse::parse_autolookup(int pos, const wxString& text, wxString& owner)
{
    if (pos - 2 <= 0)
        return wxString();
    if (pos - 2 >= static_cast<int>(text.length()))
        return wxString();

    wxString word;
    wxString prefix;
    bool dotSeen = false;
    // Reads backwards and therefore prepends. From the first dot on, characters go to prefix with
    // the dot included: scott.emp gives the word emp and the prefix "scott.".
    for (int i = pos - 2; i > 0; --i)
    {
        const wxChar c = text[i];
        if (c == '=' || c == '\n' || c == ' ' || c == ',')
            break;
        if (!dotSeen && c == '.')
            dotSeen = true;
        if (dotSeen)
            prefix.Prepend(wxString(c));
        else
            word.Prepend(wxString(c));
    }
    const wxString typed = word.Upper();

    const wxString upper = text.Upper();
    const size_t from = static_cast<size_t>(pos - 2);
    // Takes the nearest SELECT at or before the typed word, so an earlier statement is not used.
    // Without a SELECT or a FROM the typed word is returned and owner is not touched.
    size_t sel = upper.rfind(wxS("SELECT"), from);
    if (sel == wxString::npos)
        return typed;
    const size_t fr = upper.find(wxS("FROM"), sel + 6);
    if (fr == wxString::npos)
        return typed;

    wxString found;
    wxString previous;
    wxString current;
    bool lastWordOpen = true;  // the scan ran into the end of the statement
    for (size_t i = fr + 5; i < upper.length(); ++i)
    {
        const wxChar c = upper[i];
        if (c == ' ' || c == '\n' || c == ',' || c == '\r')
        {
            // An alias stands behind its table, so the word before the match is the table. If the
            // typed word is itself the table directly after FROM, previous is empty and the typed
            // word is returned.
            if (current == typed)
            {
                found = previous;
                lastWordOpen = false;
                break;
            }
            previous = current;
            if (previous == wxS("SELECT"))
            {
                lastWordOpen = false;
                break;
            }
            current.clear();
            continue;
        }
        if (c == ';' || c == '/')
            break;
        current += c;
    }
    // The alias often ends the text or the statement: compare that last word too.
    if (lastWordOpen && !current.empty() && current == typed)
        found = previous;

    // The prefix still ends in its dot, which is dropped here. An owner found with the table
    // replaces it below.
    if (!prefix.empty())
        owner = prefix.Left(prefix.length() - 1);
    if (found.empty())
        return typed;
    const int dot = found.Find(L'.');
    if (dot != wxNOT_FOUND)
    {
        owner = found.Left(dot);
        found = found.Mid(dot + 1);
    }
    return found.Upper();
}

namespace {

// Index of the first slash at or after `from` that is not part of a
// comment opener or closer; npos when none.
size_t FindBareSlash(const wxString& s, size_t from)
{
    for (size_t i = from; i < s.length(); ++i)
    {
        if (s[i] != '/')
            continue;
        if (i > 0 && s[i - 1] == '*')
            continue;
        if (i + 1 < s.length() && s[i + 1] == '*')
            continue;
        return i;
    }
    return wxString::npos;
}

bool IsPlSqlUnit(const wxString& statement)
{
    wxStringTokenizer tk(statement, wxS(" \t\r\n"), wxTOKEN_STRTOK);
    if (!tk.HasMoreTokens())
        return false;
    const wxString first = tk.GetNextToken().Upper();
    // A block may stand behind its label (<<outer>> DECLARE ...).
    if (first == wxS("DECLARE") || first == wxS("BEGIN") || first.StartsWith(wxS("<<")))
        return true;
    // Six more words are enough for CREATE OR REPLACE EDITIONABLE PACKAGE, where PACKAGE is the
    // fourth after CREATE.
    for (int k = 0; k < 6 && tk.HasMoreTokens(); ++k)
    {
        const wxString w = tk.GetNextToken().Upper();
        if (w == wxS("PACKAGE") || w == wxS("FUNCTION") || w == wxS("PROCEDURE") ||
            w == wxS("BODY") || w == wxS("TRIGGER"))
            return true;
    }
    return false;
}

}  // namespace

// Works on its own copy of the script. Each turn either skips lines or takes one statement from
// pos, and pos moves forward every time, so the loop ends.
kxSqlParse::kxSqlParse(wxString& script, int flags) : m_script(script), m_flags(flags)
{
    const wxString& s = m_script;
    const size_t n = s.length();
    size_t pos = 0;
    while (pos < n)
    {
        size_t eol = s.find('\n', pos);
        const size_t lineEnd = eol == wxString::npos ? n : eol;
        const size_t next = eol == wxString::npos ? n : eol + 1;
        const wxString line = s.Mid(pos, lineEnd - pos);
        wxString trimmed = line;
        trimmed.Trim(true).Trim(false);
        if (trimmed.empty())
        {
            pos = next;
            continue;
        }
        if (trimmed.StartsWith(wxS("/*")))
        {
            const size_t close = s.find(wxS("*/"), pos + (line.find(wxS("/*")) + 2));
            if (close == wxString::npos)
                break;
            const size_t closeEol = s.find('\n', close);
            pos = closeEol == wxString::npos ? n : closeEol + 1;
            continue;
        }
        const wxString head = trimmed.Upper();
        if (head.StartsWith(wxS("--")) || head.StartsWith(wxS("REM")) || head.StartsWith(wxS("SHOW")))
        {
            pos = next;
            continue;
        }

        const size_t start = pos;
        size_t semi = s.find(';', start);
        size_t slash = FindBareSlash(s, start);
        size_t end;
        if (slash != wxString::npos && (semi == wxString::npos || slash < semi))
            end = slash;
        else if (semi != wxString::npos)
        {
            // For "BEGIN x; END;" with a slash on the next line, semi is 7 and slash is 14. The
            // first word marks a unit whose semicolons belong to it, so the text runs to 14, or to
            // the end of the script if there is no slash.
            end = semi;
            if (IsPlSqlUnit(s.Mid(start, semi - start)))
                end = slash == wxString::npos ? n : slash;
        }
        else
            end = n;

        const wxString text = s.Mid(start, end - start);
        m_statements.push_back(std::unique_ptr<kxStatementData>(
            new kxStatementData{static_cast<int>(start), text, GetStatementType(text)}));
        // Steps over the terminator, which is not part of the stored text.
        pos = end + 1;
    }
}
