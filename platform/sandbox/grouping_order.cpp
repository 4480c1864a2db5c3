/*
 * Rewrites ORDER BY keys that name a grouping column, working on the token list alone. FindClauses
 * locates the clauses in one pass; the plain names between GROUP BY and ORDER BY then form a set,
 * and SelectItem splits the select list into expressions and aliases. Each sort key is resolved
 * through these to a column name, and a key whose name is in the set is wrapped in a CASE. A
 * statement that doesn't fit comes back as it was given.
 */
#include "sandbox/grouping_order.h"

#include <cstdlib>
#include <set>
#include <string>

namespace sandbox::tok {

namespace {

// Token indexes, with -1 for a clause not found; end is where the last sort key stops.
struct Top {
    int group = -1, order = -1, end = -1, select = -1, from = -1;
    bool sets = false;  // ROLLUP, CUBE or GROUPING SETS in GROUP BY
};

// Clauses count at parenthesis depth 0, so those of subqueries are ignored. A set operator there
// yields an empty Top, whose false sets makes the caller leave the statement alone.
Top FindClauses(const Toks& t)
{
    Top top;
    int n = static_cast<int>(t.size()), depth = 0;
    top.end = n;
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        if (t[i].k != K::Ident)
            continue;
        if (depth == 0) {
            if (top.select < 0 && Is(t, i, "SELECT"))
                top.select = i;
            else if (top.from < 0 && Is(t, i, "FROM"))
                top.from = i;
            else if (Is(t, i, "GROUP") && Is(t, NextSig(t, i), "BY"))
                top.group = i;
            else if (Is(t, i, "ORDER") && Is(t, NextSig(t, i), "BY"))
                top.order = i;
            else if (Is(t, i, "UNION") || Is(t, i, "MINUS") || Is(t, i, "INTERSECT"))
                return {};
            else if (top.order >= 0 && (Is(t, i, "FOR") || Is(t, i, "FETCH") || Is(t, i, "OFFSET")) &&
                     top.end == n)
                top.end = i;
        }
        // Depth 1 admits a ROLLUP nested in GROUPING SETS (...). The parenthesis test keeps a
        // column named ROLLUP or CUBE from counting.
        if (top.group >= 0 && top.order < 0 && depth <= 1 &&
            (((Is(t, i, "ROLLUP") || Is(t, i, "CUBE")) && NextSig(t, i) < n && t[NextSig(t, i)].k == K::LParen) ||
             (Is(t, i, "GROUPING") && Is(t, NextSig(t, i), "SETS"))))
            top.sets = true;
    }
    return top;
}

// The expression of a select item without its alias, and the alias.
struct Item {
    int b = -1, e = -1;
    std::string alias;
};

Item SelectItem(const Toks& t, int b, int e)
{
    std::vector<int> s = SigIndexes(t, b, e);
    Item item;
    if (s.empty())
        return item;
    size_t last = s.size();
    // In "t.a" the dot shows that a is a column, not an alias; in "a + b" the operator does.
    // "UPPER(a) AS u" gives alias u and drops two tokens.
    if (s.size() >= 2 && IsNameTok(t[s.back()]) && t[s[s.size() - 2]].k != K::Dot) {
        const Tok& before = t[s[s.size() - 2]];
        const bool as = Is(t, s[s.size() - 2], "AS");
        if (as || IsNameTok(before) || before.k == K::RParen || before.k == K::String || before.k == K::Number) {
            item.alias = NameOf(t[s.back()]);
            last = s.size() - (as ? 2 : 1);
        }
    }
    item.b = s[0];
    item.e = s[last - 1] + 1;
    return item;
}

// The column a plain (possibly qualified) name expression names, or "".
std::string ColumnOf(const Toks& t, int b, int e)
{
    std::vector<int> s = SigIndexes(t, b, e);
    // Names and dots alternate, so a qualified name has an odd token count: t.dept has three and
    // yields its last name.
    if (s.empty() || s.size() % 2 == 0)
        return "";
    for (size_t k = 0; k < s.size(); ++k)
        if (k % 2 == 0 ? !IsNameTok(t[s[k]]) : t[s[k]].k != K::Dot)
            return "";
    return NameOf(t[s.back()]);
}

}  // namespace

Toks OrderGroupedKeys(Toks t)
{
    const Top top = FindClauses(t);
    // A missing ORDER BY is -1 and so falls below group, which ends the work here too.
    if (!top.sets || top.order < top.group || top.select < 0 || top.from < top.select)
        return t;
    // The plain columns the grouping sets name.
    std::set<std::string> grouped;
    int group_end = top.order;
    for (int i = NextSig(t, top.group); i < group_end; ++i)
        if (IsNameTok(t[i]) && !Is(t, i, "ROLLUP") && !Is(t, i, "CUBE") && !Is(t, i, "GROUPING") &&
            !Is(t, i, "SETS") && !Is(t, i, "BY") && !Is(t, i, "HAVING") && t[NextSig(t, i)].k != K::Dot)
            grouped.insert(NameOf(t[i]));
    std::vector<Item> items;
    for (auto [b, e] : SplitCommas(t, NextSig(t, top.select), top.from))
        items.push_back(SelectItem(t, b, e));

    Toks out = Slice(t, 0, NextSig(t, NextSig(t, top.order)));
    bool changed = false;
    auto keys = SplitCommas(t, NextSig(t, NextSig(t, top.order)), top.end);
    for (size_t k = 0; k < keys.size(); ++k) {
        auto [b, e] = keys[k];
        if (k)
            out.push_back(t[b - 1]);  // the comma
        std::vector<int> s = SigIndexes(t, b, e);
        // The key's expression ends before ASC, DESC or NULLS.
        size_t x = 0;
        while (x < s.size() && !Is(t, s[x], "ASC") && !Is(t, s[x], "DESC") && !Is(t, s[x], "NULLS"))
            ++x;
        int xb = s.empty() ? b : s[0], xe = x ? s[x - 1] + 1 : xb;
        int eb = xb, ee = xe;  // the grouping column's expression
        std::string column = ColumnOf(t, xb, xe);
        // A position inside CASE would be a plain number, so the select item's expression replaces
        // it. Out of range, column stays empty and the key is copied unchanged.
        if (x == 1 && t[s[0]].k == K::Number) {
            size_t pos = std::strtoul(t[s[0]].text.c_str(), nullptr, 10);
            column.clear();
            if (pos >= 1 && pos <= items.size() && items[pos - 1].b >= 0) {
                eb = items[pos - 1].b;
                ee = items[pos - 1].e;
                column = ColumnOf(t, eb, ee);
            }
        } else if (!column.empty() && x == 1) {
            // The server takes an alias as a whole sort key but not inside an expression, so the
            // aliased expression is used.
            for (const Item& item : items)
                if (!item.alias.empty() && item.alias == column && item.b >= 0) {
                    eb = item.b;
                    ee = item.e;
                    column = ColumnOf(t, eb, ee);
                    break;
                }
        }
        if (column.empty() || !grouped.count(column)) {
            Add(out, Slice(t, b, e));
            continue;
        }
        changed = true;
        Add(out, Slice(t, b, xb));
        // With dept as first item, "1 DESC" becomes "CASE WHEN GROUPING(dept) = 1 THEN NULL ELSE
        // dept END DESC".
        out.push_back(Raw("CASE WHEN GROUPING("));
        Add(out, Slice(t, eb, ee));
        out.push_back(Raw(") = 1 THEN NULL ELSE "));
        Add(out, Slice(t, eb, ee));
        out.push_back(Raw(" END"));
        Add(out, Slice(t, xe, e));
    }
    if (!changed)
        return t;
    // FOR, FETCH or OFFSET and what follows.
    Add(out, Slice(t, top.end, static_cast<int>(t.size())));
    return out;
}

}  // namespace sandbox::tok
