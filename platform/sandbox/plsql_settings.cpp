/*
 * Turns two kinds of Oracle input into what the sandbox keeps: a warnings setting into one
 * canonical text, and a Java source statement into a call of a server function in SYS. The first
 * folds the clauses of the value into one action per category and then writes the categories out.
 * The second walks the significant tokens with a single index and fills the Translation once it
 * has recognised the statement's name. Both answer false for input they do not take, and they
 * share no state.
 */
#include "sandbox/plsql_settings.h"

#include <map>

#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

bool NormalizeWarnings(const std::string& value, std::string& out)
{
    // The order matters: the last loop writes the categories in this order when their actions
    // differ.
    static const char* const kCategories[] = {"INFORMATIONAL", "PERFORMANCE", "SEVERE"};
    std::map<std::string, std::string> state;
    for (const char* c : kCategories)
        state[c] = "DISABLE";
    std::string text = Upper(value);
    bool any = false;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ','))
            ++i;
    };
    // Each pass takes one clause, and a later clause overrides an earlier one: "ENABLE:ALL,
    // DISABLE:PERFORMANCE" first sets all three to ENABLE, then changes one, and gives
    // ENABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE.
    for (skip(); i < text.size(); skip()) {
        size_t colon = text.find(':', i);
        if (colon == std::string::npos)
            return false;
        std::string action = text.substr(i, colon - i);
        while (!action.empty() && action.back() == ' ')
            action.pop_back();
        if (action != "ENABLE" && action != "DISABLE" && action != "ERROR")
            return false;
        i = colon + 1;
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::string what;
        if (i < text.size() && text[i] == '(') {
            size_t close = text.find(')', i);
            if (close == std::string::npos)
                return false;
            what = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // Without parentheses a clause names one item, up to the next comma, which skip() then
            // steps over.
            size_t end = text.find(',', i);
            what = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        // One clause may name several categories (or warning numbers,
        // which the sandbox accepts and does not keep).
        size_t p = 0;
        // The bound includes the end, so that an empty list or a trailing comma yields an empty
        // item and is refused below: for (SEVERE,) the second pass starts at p = 7, the size of
        // the text.
        while (p <= what.size()) {
            size_t comma = what.find(',', p);
            std::string item = what.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            while (!item.empty() && item.front() == ' ')
                item.erase(item.begin());
            while (!item.empty() && item.back() == ' ')
                item.pop_back();
            if (item == "ALL") {
                for (auto& s : state)
                    s.second = action;
            } else if (state.count(item)) {
                state[item] = action;
            } else if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos) {
                return false;
            }
            any = true;
            if (comma == std::string::npos)
                break;
            p = comma + 1;
        }
    }
    // An empty value, or one of separators alone, is refused too. As on the other refusals, out is
    // left as it was.
    if (!any)
        return false;
    const std::string first = state.begin()->second;
    bool same = true;
    for (const auto& s : state)
        same = same && s.second == first;
    if (same) {
        out = first + ":ALL";
        return true;
    }
    out.clear();
    for (const char* c : kCategories)
        out += (out.empty() ? "" : ",") + state[c] + ":" + c;
    return true;
}

bool JavaSourceStatement(const Toks& t, const std::string& sql, SessionState& session, Translation& tr)
{
    auto s = SigIndexes(t);
    // Gives an empty string past the end and for tokens that are not plain identifiers, so the
    // keyword tests below need no bounds checks of their own.
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    // The shortest form, DROP JAVA SOURCE name, has four tokens.
    if (s.size() < 4)
        return false;
    const std::string verb = U(0);
    size_t k = 1;
    bool replace = false;
    if (verb == "CREATE") {
        if (U(k) == "OR" && U(k + 1) == "REPLACE") {
            replace = true;
            k += 2;
        }
        if (U(k) == "AND" && (U(k + 1) == "RESOLVE" || U(k + 1) == "COMPILE"))
            k += 2;
        if (U(k) == "NOFORCE")
            ++k;
    } else if (verb != "ALTER" && verb != "DROP") {
        return false;
    }
    if (U(k) != "JAVA" || U(k + 1) != "SOURCE")
        return false;
    k += 2;
    if (verb == "CREATE") {
        if (U(k) != "NAMED")
            return false;
        ++k;
    }
    if (k >= s.size())
        return false;
    std::string owner = Upper(session.user), name = NameOf(t[s[k]]);
    // The name counts as qualified only if a token follows the dot; otherwise the owner stays the
    // session's user.
    if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
        owner = name;
        name = NameOf(t[s[k + 2]]);
        k += 2;
    }
    ++k;
    tr.anchors = {{0, 0}};
    if (verb == "DROP") {
        tr.type = StatementType::Drop;
        tr.text = "SELECT \"SYS\".\"PLSQL$DROP\"(" + SqlLiteral(owner) + ", " + SqlLiteral(name) + ", 'JAVA SOURCE')";
        return true;
    }
    if (verb == "ALTER") {
        if (U(k) != "COMPILE" && U(k) != "RESOLVE")
            return false;
        tr.type = StatementType::Alter;
        tr.text = "SELECT \"SYS\".\"JAVA$COMPILE\"(" + SqlLiteral(owner) + ", " + SqlLiteral(name) + ")";
        tr.compiles = true;
        return true;
    }
    // RESOLVER and the other clauses before AS only steer resolution.
    while (k < s.size() && U(k) != "AS")
        ++k;
    if (k >= s.size())
        return false;
    // The Java text is cut from the original statement, not rebuilt from tokens, so its spacing,
    // comments and quotes survive. The 2 steps over the word AS; after it go blanks and one line
    // break, while further empty lines and the indentation of the first code line are kept.
    size_t from = static_cast<size_t>(t[s[k]].pos) + 2;
    while (from < sql.size() && (sql[from] == ' ' || sql[from] == '\t'))
        ++from;
    if (from < sql.size() && sql[from] == '\r')
        ++from;
    if (from < sql.size() && sql[from] == '\n')
        ++from;
    tr.type = StatementType::Create;
    tr.text = "SELECT \"SYS\".\"JAVA$CREATE\"(" + SqlLiteral(owner) + ", " + SqlLiteral(name) + ", " +
              SqlLiteral(sql.substr(from)) + ", " + (replace ? "true" : "false") + ")";
    tr.compiles = true;
    return true;
}

}  // namespace sandbox::plsql
