/*
 * Decides from the words of a query alone, without a parse tree, whether it is a plain SELECT over
 * the dictionary views. Tokens first cuts the text into words and single characters, so that
 * nothing inside a comment or literal can pass for a keyword. ReadsDictionaryOnly then rejects by
 * keyword over the whole list and walks the FROM list token by token. A text that breaks off
 * inside a comment, literal or quoted name gets false.
 */
#include "dictionary_reads.h"

#include <cctype>
#include <vector>

namespace ocilib {

namespace {

// Words in upper case and single punctuation characters; comments (hints
// included) and literals are left out, a quoted name keeps its quotes.
std::vector<std::string> Tokens(const std::string& sql, bool& ok)
{
    std::vector<std::string> out;
    ok = true;
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            // Stops on the line break itself, which the next round skips as a blank; a comment
            // that ends the text has none.
            i = sql.find('\n', i);
            if (i == std::string::npos)
                i = n;
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            if (i == std::string::npos)
                return ok = false, out;
            i += 2;
        } else if (c == '\'') {
            for (++i;; ++i) {
                if (i >= n)
                    return ok = false, out;
                if (sql[i] == '\'') {
                    // A doubled quote stays inside the literal: 'it''s' is one literal and leaves
                    // one "'" token, which holds its place in the list.
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            ++i;
            out.push_back("'");
        } else if (c == '"') {
            const size_t end = sql.find('"', i + 1);
            if (end == std::string::npos)
                return ok = false, out;
            // With its quotes kept, a column called "FROM" differs from the keyword FROM in the
            // comparisons below.
            out.push_back(sql.substr(i, end - i + 1));
            i = end + 1;
        } else if (std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == ':') {
            // The colon belongs to the word, so a bind stays one token; the point does not, so
            // SYS.ALL_VIEWS gives three.
            std::string w;
            while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' || sql[i] == '$' ||
                             sql[i] == '#' || sql[i] == ':'))
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
            out.push_back(w);
        } else {
            out.push_back(std::string(1, sql[i++]));
        }
    }
    return out;
}

// A name as Oracle compares it: a quoted name exactly, others in upper case.
std::string NameOf(const std::string& token)
{
    if (token.size() >= 2 && token.front() == '"')
        return token.substr(1, token.size() - 2);
    return token;
}

bool IsDictionaryView(const std::string& name)
{
    return name.rfind("ALL_", 0) == 0 || name.rfind("USER_", 0) == 0 || name.rfind("DBA_", 0) == 0;
}

bool IsWord(const std::string& t)
{
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '"');
}

}  // namespace

bool ReadsDictionaryOnly(const std::string& oracle_sql)
{
    bool ok = false;
    const std::vector<std::string> t = Tokens(oracle_sql, ok);
    if (!ok || t.empty() || t[0] != "SELECT")
        return false;
    // Zero can mean "no FROM yet" because token 0 is known to be SELECT.
    size_t from = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const std::string& w = t[k];
        // These words count at any depth, so a SELECT within parentheses is caught here too.
        if ((w == "SELECT" && k > 0) || w == "UNION" || w == "INTERSECT" || w == "MINUS" || w == "EXCEPT" ||
            w == "FOR" || w == "JOIN" || w == "INTO" || w == "WITH" || w == ";")
            return false;
        if (w == "FROM") {
            // A second FROM also rejects EXTRACT(YEAR FROM d), not just a subquery.
            if (from)
                return false;
            from = k;
        }
    }
    if (!from)
        return false;
    // The FROM list: SYS.view [alias] {, SYS.view [alias]} up to its end.
    size_t k = from + 1;
    for (;;) {
        // The bound is tested first, as the later conditions read up to t[k + 2].
        if (k + 2 >= t.size() || NameOf(t[k]) != "SYS" || t[k + 1] != "." || !IsWord(t[k + 2]) ||
            !IsDictionaryView(NameOf(t[k + 2])))
            return false;
        k += 3;
        // One word after the view is its alias, unless it opens a clause: in "SYS.ALL_VIEWS V
        // WHERE", V is stepped over and WHERE is left for the final test.
        if (k < t.size() && IsWord(t[k]) && t[k] != "WHERE" && t[k] != "GROUP" && t[k] != "ORDER" &&
            t[k] != "HAVING" && t[k] != "CONNECT" && t[k] != "START")
            ++k;
        if (k < t.size() && t[k] == ",") {
            ++k;
            continue;
        }
        break;
    }
    // HAVING, CONNECT and START are no aliases, yet directly after the list they give false, as
    // does any other leftover token such as "@".
    return k == t.size() || t[k] == "WHERE" || t[k] == "GROUP" || t[k] == "ORDER";
}

}  // namespace ocilib
