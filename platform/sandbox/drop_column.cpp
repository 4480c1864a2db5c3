/*
 * Matches ALTER TABLE ... DROP with a cursor over the significant tokens and builds the server
 * call from the names found. The word and name helpers advance the cursor only on a match, so a
 * failed test leaves the token for the next one. What does not fit the pattern to its end gives
 * "".
 */
#include "sandbox/drop_column.h"

namespace sandbox::tok {

std::string DropColumnsCall(const Toks& t)
{
    std::vector<int> s = SigIndexes(t);
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    size_t k = 0;
    auto word = [&](const char* w) { return k < s.size() && Is(t, s[k], w) ? (++k, true) : false; };
    auto name = [&]() { return k < s.size() && IsNameTok(t[s[k]]) ? NameOf(t[s[k++]]) : std::string(); };
    if (!word("ALTER") || !word("TABLE"))
        return "";
    std::string table = QuotedName(name());
    if (table == "\"\"")
        return "";
    if (k < s.size() && t[s[k]].k == K::Dot) {
        ++k;
        std::string second = name();
        if (second.empty())
            return "";
        table += "." + QuotedName(second);
    }
    if (!word("DROP"))
        return "";
    std::vector<std::string> columns;
    if (word("COLUMN")) {
        columns.push_back(name());
    } else if (k < s.size() && t[s[k]].k == K::LParen) {
        ++k;
        // A missing name is stored as "" and refused when the list is built. Each pass moves past
        // a comma, stops at the parenthesis or returns, so the loop ends.
        while (k < s.size() && t[s[k]].k != K::RParen) {
            columns.push_back(name());
            if (k < s.size() && t[s[k]].k == K::Comma)
                ++k;
            else if (k < s.size() && t[s[k]].k != K::RParen)
                return "";
        }
        // Without a closing parenthesis this steps beyond s.size(), and the end check below then
        // refuses the statement.
        ++k;
    } else {
        return "";
    }
    if (word("CASCADE") && !word("CONSTRAINTS"))
        return "";
    if (k != s.size())
        return "";
    std::string list;
    for (const auto& c : columns) {
        if (c.empty())
            return "";
        list += (list.empty() ? "" : ", ") + SqlLiteral(c);
    }
    return "SELECT \"SYS\".ora_drop_columns(" + SqlLiteral(table) + ", ARRAY[" + list + "]::text[])";
}

}  // namespace sandbox::tok
