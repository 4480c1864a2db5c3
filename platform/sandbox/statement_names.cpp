/*
 * Picks table and column names out of SQL text without a full parse. Each entry point cuts the
 * text into tokens with ScanSql and walks them by index. OversizedColumn and WrittenTable
 * recognise INSERT INTO and UPDATE by their first tokens and give up on other statements. No state
 * is kept between calls.
 */
#include "sandbox/statement_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "sandbox/text_case.h"

namespace sandbox {

namespace {

// Letters and digits scan as words, so the kinds 'q', 's' and 'w' can't also stand for
// punctuation.
struct SqlTok {
    char kind;  // 'q' quoted name, 's' string literal, 'w' word, or the punctuation itself
    std::string text;
};

// Drops blanks and outer quotes and keeps a doubled quote as one: 'it''s' gives an 's' token
// holding it's. A literal left open runs to the end of the text. Operators come out one character
// at a time, so <= is two tokens.
std::vector<SqlTok> ScanSql(const std::string& s)
{
    std::vector<SqlTok> out;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string v;
            for (++i; i < s.size(); ++i) {
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        v += c;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i];
            }
            out.push_back({c == '\'' ? 's' : 'q', v});
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            size_t b = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '$'))
                ++i;
            out.push_back({'w', s.substr(b, i - b)});
        } else {
            out.push_back({c, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

// Counts the bytes that do not continue a UTF-8 character, so a two-byte é adds 1.
size_t Utf8Length(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool Word(const SqlTok& t, const char* w) { return t.kind == 'w' && Upper(t.text) == w; }

std::string Name(const SqlTok& t) { return t.kind == 'q' ? t.text : Upper(t.text); }

}  // namespace

std::string NameAt(const std::string& sql, int position)
{
    size_t byte = 0;
    // The count rises only when the next byte starts a character: in aéb, position 3 lands on byte
    // 3. At the last byte, sql[byte + 1] reads the string's terminating null, which the language
    // allows.
    for (int chars = 1; byte < sql.size() && chars < position; ++byte)
        if ((static_cast<unsigned char>(sql[byte + 1]) & 0xC0) != 0x80)
            ++chars;
    auto t = ScanSql(sql.substr(std::min(byte, sql.size())));
    std::string out;
    // Steps over name and dot together. Text that starts with neither a word nor a quoted name
    // gives an empty result.
    for (size_t i = 0; i < t.size() && (t[i].kind == 'q' || t[i].kind == 'w'); i += 2) {
        out += (out.empty() ? "\"" : ".\"") + Name(t[i]) + "\"";
        if (i + 1 >= t.size() || t[i + 1].kind != '.')
            break;
    }
    return out;
}

std::string OversizedColumn(const std::string& sql, size_t max, size_t& actual)
{
    auto t = ScanSql(sql);
    size_t i = 0;
    bool insert = i + 1 < t.size() && Word(t[0], "INSERT") && Word(t[1], "INTO");
    bool update = !t.empty() && Word(t[0], "UPDATE");
    if (!insert && !update)
        return "";
    i = insert ? 2 : 1;
    if (i >= t.size() || (t[i].kind != 'q' && t[i].kind != 'w'))
        return "";
    std::string table = "\"" + Name(t[i]) + "\"";
    if (i + 2 < t.size() && t[i + 1].kind == '.') {
        table += ".\"" + Name(t[i + 2]) + "\"";
        i += 2;
    }
    ++i;
    // Sets actual only for a literal over the limit; otherwise the caller's value stays as it was.
    auto found = [&](const std::string& column, const SqlTok& value) {
        if (value.kind != 's' || Utf8Length(value.text) <= max)
            return false;
        actual = Utf8Length(value.text);
        return !column.empty();
    };
    if (insert) {
        if (i >= t.size() || t[i].kind != '(')
            return "";
        std::vector<std::string> columns;
        for (++i; i < t.size() && t[i].kind != ')'; ++i)
            if (t[i].kind == 'q' || t[i].kind == 'w')
                columns.push_back(Name(t[i]));
        if (++i >= t.size() || !Word(t[i], "VALUES") || ++i >= t.size() || t[i].kind != '(')
            return "";
        size_t k = 0;
        int depth = 0;
        bool simple = true;  // the value is one literal
        // k indexes both the value being read and its column. With columns (a, b), max 3 and
        // VALUES (1, 'abcd'), the comma moves k to 1 and the literal reports B with actual 4. The
        // bound on k keeps surplus values from indexing past the columns.
        for (++i; i < t.size() && k < columns.size(); ++i) {
            char c = t[i].kind;
            if (c == '(') {
                ++depth;
                simple = false;
                continue;
            }
            if (c == ')') {
                if (depth-- == 0)
                    break;
                continue;
            }
            if (depth == 0 && c == ',') {
                ++k;
                simple = true;
                continue;
            }
            // A literal counts only as the whole value: 'ab' || x fails because | follows it, x ||
            // 'ab' because simple is already false.
            bool next_ends = i + 1 < t.size() && (t[i + 1].kind == ',' || t[i + 1].kind == ')');
            if (depth == 0 && simple && next_ends && found(columns[k], t[i]))
                return table + ".\"" + columns[k] + "\"";
            simple = false;
        }
        return "";
    }
    for (; i + 2 < t.size(); ++i) {
        if ((t[i].kind == 'q' || t[i].kind == 'w') && t[i + 1].kind == '=' &&
            (i + 3 >= t.size() || t[i + 3].kind == ',' || Word(t[i + 3], "WHERE") || Word(t[i + 3], "RETURNING")) &&
            found(Name(t[i]), t[i + 2]))
            return table + ".\"" + Name(t[i]) + "\"";
    }
    return "";
}

// On false the output arguments keep their old values; they are cleared only once a table name is
// found.
bool WrittenTable(const std::string& sql, std::string& owner, std::string& table, std::vector<std::string>& columns)
{
    auto t = ScanSql(sql);
    bool insert = t.size() > 2 && Word(t[0], "INSERT") && Word(t[1], "INTO");
    bool update = t.size() > 1 && Word(t[0], "UPDATE");
    if (!insert && !update)
        return false;
    size_t i = insert ? 2 : 1;
    auto name = [&](size_t k) { return k < t.size() && (t[k].kind == 'q' || t[k].kind == 'w'); };
    if (!name(i))
        return false;
    owner.clear();
    table = Name(t[i]);
    if (i + 2 < t.size() && t[i + 1].kind == '.' && name(i + 2)) {
        owner = table;
        table = Name(t[i + 2]);
        i += 2;
    }
    ++i;
    columns.clear();
    if (insert) {
        // An alias may stand before the column list.
        if (name(i) && !Word(t[i], "VALUES") && !Word(t[i], "SELECT"))
            ++i;
        // SELECT after the parenthesis means a subquery, not a column list. In (e.ename, sal) the
        // qualifier e is skipped, giving ENAME and SAL.
        if (i < t.size() && t[i].kind == '(' && !(i + 1 < t.size() && Word(t[i + 1], "SELECT")))
            for (++i; i < t.size() && t[i].kind != ')'; ++i)
                if (name(i) && !(i + 1 < t.size() && t[i + 1].kind == '.'))
                    columns.push_back(Name(t[i]));
        return true;
    }
    // UPDATE t [alias] SET a = ..., b = ... : the names before '=' at depth 0.
    int depth = 0;
    bool set = false;
    // Depth keeps subqueries out: SET a = (SELECT x FROM u WHERE y = 1), b = 2 gives A and B, and
    // the inner WHERE does not end the scan.
    for (; i < t.size(); ++i) {
        if (t[i].kind == '(')
            ++depth;
        else if (t[i].kind == ')')
            --depth;
        else if (depth == 0 && Word(t[i], "SET"))
            set = true;
        else if (depth == 0 && (Word(t[i], "WHERE") || Word(t[i], "RETURNING")))
            break;
        else if (set && depth == 0 && name(i) && i + 1 < t.size() && t[i + 1].kind == '=' &&
                 (i == 0 || t[i - 1].kind == ',' || Word(t[i - 1], "SET") || t[i - 1].kind == '.'))
            columns.push_back(Name(t[i]));
    }
    return true;
}

}  // namespace sandbox
