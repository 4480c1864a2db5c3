/*
 * Lists the names an Oracle statement may call and formats them as a server text array.
 * CalledNames judges by tokens alone, taking a name chain right before a parenthesis, so its
 * result holds candidates: the table in INSERT INTO t (a) is among them. CalledNamesArray adds the
 * names the caller knows to be called without parentheses, which that scan cannot see.
 */
#include "sandbox/unit_calls.h"

#include <algorithm>
#include <set>

#include "sandbox/sql_tokens.h"

namespace sandbox {

namespace {

using tok::K;

// Words that stand before a parenthesis without calling anything.
bool Keyword(const std::string& upper)
{
    // Tested only against unquoted names of one part, so pkg.count( is still reported. A word
    // absent here merely yields one more candidate.
    static const std::set<std::string> words = {
        "ALL",    "AND",   "ANY",    "AS",     "BY",     "CASE",   "ELSE",  "EXISTS", "FROM",     "IN",
        "INTO",   "JOIN",  "KEEP",   "NOT",    "ON",     "OR",     "OVER",  "RETURN", "SELECT",   "SET",
        "SOME",   "TABLE", "THEN",   "USING",  "VALUES", "WHEN",   "WHERE", "WITHIN", "PARTITION", "ROLLUP",
        "CUBE",   "COUNT", "SUM",    "MIN",    "MAX",    "AVG",    "NVL",   "DECODE", "TO_CHAR",  "TO_DATE",
        "TO_NUMBER", "SUBSTR", "INSTR", "UPPER", "LOWER", "TRIM",  "ROUND", "TRUNC",  "COALESCE", "CAST",
        "GROUPING", "LISTAGG", "ROW_NUMBER", "RANK", "NUMBER", "VARCHAR2", "CHAR", "DATE", "TIMESTAMP",
    };
    return words.count(upper) > 0;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

std::vector<std::vector<std::string>> CalledNames(const std::string& oracle_sql)
{
    const tok::Toks t = tok::Tokenize(oracle_sql);
    const std::vector<int> s = tok::SigIndexes(t);
    std::vector<std::vector<std::string>> out;
    // Written as k + 1 < size because size() - 1 would wrap around for a statement without tokens.
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const tok::Tok& open = t[s[k + 1]];
        if (open.k != K::LParen || !tok::IsNameTok(t[s[k]]))
            continue;
        // a.b(+): an outer join's mark, no call.
        if (k + 3 < s.size() && t[s[k + 2]].k == K::Op && t[s[k + 2]].text == "+" && t[s[k + 3]].k == K::RParen)
            continue;
        // The chain of names that ends here: a.b.f(
        size_t first = k;
        // Steps back over a dot and a name at a time: for a.b.f( with f at 4, `first` goes 4, 2, 0
        // and the parts come out as a, b, f.
        while (first >= 2 && t[s[first - 1]].k == K::Dot && tok::IsNameTok(t[s[first - 2]]))
            first -= 2;
        if (first > 0 && t[s[first - 1]].k == K::Dot)
            continue;  // after something that is not a name
        std::vector<std::string> parts;
        for (size_t q = first; q <= k; q += 2)
            parts.push_back(tok::NameOf(t[s[q]]));
        if (parts.size() == 1 && t[s[k]].k == K::Ident && Keyword(Upper(t[s[k]].text)))
            continue;
        // Each chain is kept once, in order of first appearance; one of more than three parts is
        // dropped.
        if (parts.size() > 3 || std::find(out.begin(), out.end(), parts) != out.end())
            continue;
        out.push_back(std::move(parts));
    }
    return out;
}

std::string CalledNamesArray(const std::string& oracle_sql, const std::set<std::string>& bare)
{
    std::string list;
    std::vector<std::vector<std::string>> called = CalledNames(oracle_sql);
    // Added without a duplicate check, so a name also found before a parenthesis is listed twice.
    for (const std::string& name : bare)
        called.push_back({name});
    for (const auto& parts : called) {
        std::string dotted;
        // Quoted twice: each part as an identifier, then the dotted whole as a string literal.
        for (const std::string& part : parts)
            dotted += (dotted.empty() ? "" : ".") + tok::QuotedName(part);
        list += (list.empty() ? "" : ", ") + tok::SqlLiteral(dotted);
    }
    // With no names the result is an empty string, not an empty SQL array, so a caller must test
    // for it before building SQL around it.
    return list.empty() ? list : "ARRAY[" + list + "]::text[]";
}

}  // namespace sandbox
