/*
 * Takes a trailing WITH READ ONLY or WITH CHECK OPTION clause off a CREATE VIEW token list and
 * builds the text that goes back after the query. The first step edits the tokens in place and
 * returns the clause; the second needs nothing but that clause. A statement that is not a CREATE
 * VIEW, or ends in no such clause, keeps its tokens as they were and gives an empty tail.
 */
#include "sandbox/view_restriction.h"

namespace sandbox {

using namespace tok;

ViewRestrictionClause TakeViewRestriction(Toks& t)
{
    ViewRestrictionClause clause;
    std::vector<int> s = SigIndexes(t);
    size_t i = 0;
    if (s.empty() || !Is(t, s[0], "CREATE"))
        return clause;
    for (i = 1; i < s.size() && (Is(t, s[i], "OR") || Is(t, s[i], "REPLACE") || Is(t, s[i], "FORCE") ||
                                 Is(t, s[i], "NOFORCE"));
         ++i) {
    }
    if (i >= s.size() || !Is(t, s[i], "VIEW"))
        return clause;
    size_t n = s.size();
    if (t[s[n - 1]].k == K::Semi)
        --n;
    auto is = [&](size_t k, const char* word) { return k < n && Is(t, s[k], word); };
    size_t start = 0;
    if (n >= 3 && is(n - 3, "WITH") && is(n - 2, "READ") && is(n - 1, "ONLY")) {
        clause.kind = 'O';
        start = n - 3;
    } else if (n >= 3 && is(n - 3, "WITH") && is(n - 2, "CHECK") && is(n - 1, "OPTION")) {
        clause.kind = 'V';
        start = n - 3;
    } else if (n >= 5 && is(n - 5, "WITH") && is(n - 4, "CHECK") && is(n - 3, "OPTION") &&
               is(n - 2, "CONSTRAINT") && IsNameTok(t[s[n - 1]])) {
        clause.kind = 'V';
        clause.constraint = NameOf(t[s[n - 1]]);
        start = n - 5;
    } else {
        return clause;
    }
    // Only what the clause spans goes; a trailing semicolon stays.
    const int from = s[start];
    const int to = s[n - 1] + 1;
    t.erase(t.begin() + from, t.begin() + to);
    return clause;
}

std::string ViewRestrictionTail(const ViewRestrictionClause& clause)
{
    if (!clause.kind)
        return "";
    static const char* hex = "0123456789abcdef";
    std::string name;
    for (unsigned char c : clause.constraint) {
        name += hex[c >> 4];
        name += hex[c & 15];
    }
    std::string tail = clause.kind == 'V' ? " WITH CHECK OPTION" : "";
    return tail + " /*sandbox-view-restrict:" + clause.kind + ":" + name + "*/";
}

}  // namespace sandbox
