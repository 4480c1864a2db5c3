/*
 * Turns Oracle's PIVOT and UNPIVOT clauses into plain subqueries: a pivot becomes aggregates over
 * CASE expressions, an unpivot a lateral join to a VALUES list. One scan looks for the clause
 * word, then a rewriter for that clause parses the tokens after it and works out the columns of
 * the source before it. On success the new subquery replaces everything from the start of the
 * source to the end of the clause, with its alias if there is one. A shape the rewriter does not
 * accept, or a source whose columns cannot be found, stays as written.
 */
#include "sandbox/pivot.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sandbox/query_outline.h"
#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

// The name a select item goes by ("" when it has none of its own).
std::string ItemName(const Toks& t, int b, int e)
{
    std::vector<int> s = SigIndexes(t, b, e);
    if (s.empty() || !IsNameTok(t[s.back()]))
        return "";
    if (s.size() == 1)
        return NameOf(t[s.back()]);
    // The last name is the item's own only after a dot, AS or something that can end an operand.
    // `t.a`, `a AS b` and `f(x) b` have a name; in `a + b` the last token is just an operand, so
    // the item has none.
    const Tok& before = t[s[s.size() - 2]];
    if (before.k == K::Dot || Is(t, s[s.size() - 2], "AS") || before.k == K::RParen || IsNameTok(before) ||
        before.k == K::String || before.k == K::Number)
        return NameOf(t[s.back()]);
    return "";
}

// The columns of a subquery t[open, close] from its select list; empty when
// an item has no name of its own.
std::vector<std::string> SubqueryColumns(const Toks& t, int open, int close)
{
    int select, from;
    std::vector<std::string> out;
    if (!SelectAndFrom(t, open + 1, close, select, from))
        return out;
    int b = NextSig(t, select);
    while (b < from && (Is(t, b, "DISTINCT") || Is(t, b, "UNIQUE") || Is(t, b, "ALL")))
        b = NextSig(t, b);
    for (auto [ib, ie] : SplitCommas(t, b, from)) {
        std::string name = ItemName(t, ib, ie);
        // One unnamed item discards the whole list, because a column missing from it would
        // silently drop out of the rewritten query.
        if (name.empty())
            return {};
        out.push_back(name);
    }
    return out;
}

// These words can follow the clause and must not be taken for the alias of the rewritten source.
bool EndsFromItem(const Toks& t, int i)
{
    static const char* const words[] = {"WHERE", "ORDER", "GROUP", "HAVING", "UNION", "MINUS", "INTERSECT",
                                        "CONNECT", "START", "FOR", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
                                        "CROSS", "NATURAL", "ON", "USING", "FETCH", "OFFSET"};
    for (const char* w : words)
        if (Is(t, i, w))
            return true;
    return false;
}

// The columns of the source that ends at t[before] (a table or view through
// `lookup`, or a subquery naming every column), with where the source begins;
// empty when they are not known.
std::vector<std::string> SourceColumns(const Toks& t, int before, const ColumnLookup& lookup, int& source_b)
{
    std::vector<std::string> columns;
    if (t[before].k == K::RParen) {
        // Walks back to the parenthesis that opens the subquery; depth passes over the pairs
        // inside it.
        int sub_open = before;
        for (int depth = 0; sub_open >= 0; --sub_open) {
            if (t[sub_open].k == K::RParen)
                ++depth;
            else if (t[sub_open].k == K::LParen && --depth == 0)
                break;
        }
        if (sub_open < 0)
            return {};
        source_b = sub_open;
        columns = SubqueryColumns(t, sub_open, before);
    } else if (IsNameTok(t[before])) {
        source_b = before;
        std::string name = QuotedName(NameOf(t[before]));
        int dot = PrevSig(t, before), owner = PrevSig(t, dot);
        // An owner before the dot is part of the source, so the replaced range has to start there.
        if (dot >= 0 && t[dot].k == K::Dot && owner >= 0 && IsNameTok(t[owner])) {
            source_b = owner;
            name = QuotedName(NameOf(t[owner])) + "." + name;
        }
        // With no look-up given, a named table has no known columns and its clause is left alone.
        if (lookup)
            columns = lookup(name);
    }
    return columns;
}

// After the rewritten source: the alias the user gave it (the last token
// used), else a name of our own, as the server wants one. Returns the last
// token of t the rewrite replaced.
int CloseWithAlias(const Toks& t, int close, const char* own_name, Toks& out)
{
    // The user's alias is kept since the rest of the statement may refer to it. Returning its
    // index stops the caller from copying it a second time.
    int alias = NextSig(t, close);
    if (alias < static_cast<int>(t.size()) && IsNameTok(t[alias]) && !EndsFromItem(t, alias)) {
        out.push_back(Space());
        out.push_back(t[alias]);
        return alias;
    }
    out.push_back(Raw(std::string(" \"") + own_name + "\" "));
    return close;
}

struct Aggregate {
    std::string function;  // as written
    int args_b, args_e;    // the argument tokens
    std::string alias;     // "" when none
};

// One entry of the IN list: the tokens [b, e) compared with the pivot column, and the name its
// result columns begin with.
struct Value {
    int b, e;
    std::string name;
};

// The rewrite of the PIVOT at t[p]; false when its shape is another.
bool RewriteOne(const Toks& t, int p, const ColumnLookup& lookup, int& source_b, int& end, Toks& out)
{
    int n = static_cast<int>(t.size());
    int open = NextSig(t, p);
    if (open >= n || t[open].k != K::LParen)
        return false;
    int close = Match(t, open);
    int before = PrevSig(t, p);
    if (before < 0 || close >= n)
        return false;
    std::vector<std::string> columns = SourceColumns(t, before, lookup, source_b);
    if (columns.empty())
        return false;
    // The search is for FOR at the top level of the clause: aggregates stand before it, the pivot
    // column and its IN list after it.
    int for_at = FindTop(t, open + 1, close, "FOR");
    if (for_at >= close)
        return false;
    std::vector<Aggregate> aggregates;
    for (auto [b, e] : SplitCommas(t, open + 1, for_at)) {
        std::vector<int> s = SigIndexes(t, b, e);
        // The least an aggregate can be is an unquoted name and its two parentheses. `SUM(SAL) AS
        // S` gives function SUM, argument SAL and alias S.
        if (s.size() < 3 || t[s[0]].k != K::Ident || t[s[1]].k != K::LParen)
            return false;
        int args_close = Match(t, s[1]);
        Aggregate a{t[s[0]].text, s[1] + 1, args_close, ""};
        int after = NextSig(t, args_close);
        if (Is(t, after, "AS"))
            after = NextSig(t, after);
        if (after < e && IsNameTok(t[after]))
            a.alias = NameOf(t[after]);
        aggregates.push_back(a);
    }
    int column = NextSig(t, for_at), in = NextSig(t, column), list = NextSig(t, in);
    if (aggregates.empty() || !IsNameTok(t[column]) || !Is(t, in, "IN") || list >= close || t[list].k != K::LParen)
        return false;
    std::string pivot_column = NameOf(t[column]);
    int list_close = Match(t, list);
    std::vector<Value> values;
    for (auto [b, e] : SplitCommas(t, list + 1, list_close)) {
        std::vector<int> s = SigIndexes(t, b, e);
        // ANY gives no fixed values, and each result column has to be written out by name.
        if (s.empty() || Is(t, s[0], "ANY"))
            return false;
        // The value runs up to AS, or up to a final name that no dot precedes, which is an alias
        // without AS. For `10 AS A` the value is 10 and the name A; `-5` has no alias, so both
        // tokens are the value and its name is their text, "-5".
        Value v{s[0], s[0] + 1, ""};
        int k = 1;
        while (k < static_cast<int>(s.size()) && !Is(t, s[k], "AS") &&
               !(IsNameTok(t[s[k]]) && k + 1 == static_cast<int>(s.size()) && t[s[k - 1]].k != K::Dot))
            v.e = s[k++] + 1;
        if (k < static_cast<int>(s.size()) && Is(t, s[k], "AS"))
            ++k;
        if (k < static_cast<int>(s.size()))
            v.name = NameOf(t[s[k]]);
        else
            for (int i = v.b; i < v.e; ++i)
                v.name += Sig(t[i]) ? t[i].text : "";
        values.push_back(v);
    }
    // The columns the aggregates read and the pivot column make no groups.
    std::set<std::string> used = {pivot_column};
    for (auto& a : aggregates)
        for (int i = a.args_b; i < a.args_e; ++i)
            if (IsNameTok(t[i]))
                used.insert(NameOf(t[i]));
    std::vector<std::string> groups;
    // What is left groups the rows implicitly, as in Oracle: with columns DEPTNO, JOB and SAL,
    // `SUM(SAL) FOR JOB IN (...)` groups by DEPTNO alone.
    for (auto& c : columns)
        if (!used.count(c))
            groups.push_back(c);

    out.push_back(Raw("(SELECT "));
    bool first = true;
    for (auto& g : groups) {
        out.push_back(Raw((first ? "" : ", ") + QuotedName(g)));
        first = false;
    }
    // Each value gets one column per aggregate, the aggregates of a value side by side. The CASE
    // has no ELSE, so rows with another value yield NULL, which the aggregate ignores.
    for (auto& v : values)
        for (auto& a : aggregates) {
            out.push_back(Raw(first ? "" : ", "));
            first = false;
            // A star cannot stand inside CASE, so COUNT(*) counts a constant 1 on the matching
            // rows.
            bool star = a.args_e == a.args_b + 1 && t[a.args_b].k == K::Op && t[a.args_b].text == "*";
            out.push_back(Raw(Lower(a.function) + "(CASE WHEN " + QuotedName(pivot_column) + " = ("));
            Add(out, Slice(t, v.b, v.e));
            out.push_back(Raw(") THEN "));
            if (star)
                out.push_back(Raw("1"));
            else
                Add(out, Slice(t, a.args_b, a.args_e));
            // Value name 10 with aggregate alias S gives the column 10_S; without an alias the
            // value's name stands alone.
            std::string name = v.name + (a.alias.empty() ? "" : "_" + a.alias);
            out.push_back(Raw(" END) AS " + QuotedName(name)));
        }
    out.push_back(Raw(" FROM "));
    Add(out, Slice(t, source_b, before + 1));
    out.push_back(Raw(" \"PIVOT$\""));
    // With no column left to group by, the clause is omitted and the aggregates give a single row
    // over the whole source.
    if (!groups.empty()) {
        out.push_back(Raw(" GROUP BY "));
        for (size_t k = 0; k < groups.size(); ++k)
            out.push_back(Raw((k ? ", " : "") + QuotedName(groups[k])));
    }
    out.push_back(Raw(")"));
    end = CloseWithAlias(t, close, "PIVOT$", out);
    return true;
}

// The rewrite of the UNPIVOT at t[p]; false when its shape is another.
bool RewriteUnpivotOne(const Toks& t, int p, const ColumnLookup& lookup, int& source_b, int& end, Toks& out)
{
    int n = static_cast<int>(t.size());
    int before = PrevSig(t, p);
    if (before < 0)
        return false;
    // Rows with a NULL value are dropped unless INCLUDE NULLS is written, so EXCLUDE NULLS only
    // spells out the default.
    bool include_nulls = false;
    int open = NextSig(t, p);
    if (Is(t, open, "INCLUDE") || Is(t, open, "EXCLUDE")) {
        include_nulls = Is(t, open, "INCLUDE");
        int nulls = NextSig(t, open);
        if (!Is(t, nulls, "NULLS"))
            return false;
        open = NextSig(t, nulls);
    }
    if (open >= n || t[open].k != K::LParen)
        return false;
    int close = Match(t, open);
    if (close >= n)
        return false;
    std::vector<std::string> columns = SourceColumns(t, before, lookup, source_b);
    if (columns.empty())
        return false;
    // (value FOR name IN (c [AS literal], ...))
    int value = NextSig(t, open), for_at = NextSig(t, value), name = NextSig(t, for_at), in = NextSig(t, name),
        list = NextSig(t, in);
    // Only a single value column and a single name column are taken; a parenthesized group in
    // either place fails the name test.
    if (!IsNameTok(t[value]) || !Is(t, for_at, "FOR") || !IsNameTok(t[name]) || !Is(t, in, "IN") ||
        list >= close || t[list].k != K::LParen)
        return false;
    int list_close = Match(t, list);
    // The IN list must be the last thing inside the clause.
    if (NextSig(t, list_close) != close)
        return false;
    struct Item {
        std::string column;
        int label_b = -1, label_e = -1;  // the AS literal, when given
    };
    std::vector<Item> items;
    std::set<std::string> listed;
    for (auto [b, e] : SplitCommas(t, list + 1, list_close)) {
        std::vector<int> s = SigIndexes(t, b, e);
        if (s.empty() || !IsNameTok(t[s[0]]))
            return false;
        Item item{NameOf(t[s[0]])};
        if (s.size() > 1) {
            if (!Is(t, s[1], "AS") || s.size() < 3)
                return false;
            // The label is everything after AS, so it may be several tokens long.
            item.label_b = s[2];
            item.label_e = s.back() + 1;
        }
        listed.insert(item.column);
        items.push_back(item);
    }
    if (items.empty())
        return false;
    const std::string value_name = QuotedName(NameOf(t[value]));
    const std::string name_name = QuotedName(NameOf(t[name]));
    out.push_back(Raw("(SELECT "));
    // The columns not listed come first, in source order. Each brings its own trailing comma,
    // which is right even when none are left because two more columns follow.
    for (auto& c : columns)
        if (!listed.count(c))
            out.push_back(Raw("\"UNPIVOT$\"." + QuotedName(c) + ", "));
    out.push_back(Raw("\"UNPIVOT$V\"." + name_name + ", \"UNPIVOT$V\"." + value_name + " FROM "));
    Add(out, Slice(t, source_b, before + 1));
    out.push_back(Raw(" \"UNPIVOT$\" CROSS JOIN LATERAL (VALUES "));
    // Each listed column becomes one VALUES row of label and value, so a source row turns into as
    // many rows as there are items. `Q1 AS 'A', Q2` gives ('A', "UNPIVOT$"."Q1"), ('Q2',
    // "UNPIVOT$"."Q2"); LATERAL is what lets these rows read the source row.
    for (size_t k = 0; k < items.size(); ++k) {
        out.push_back(Raw(k ? ", (" : "("));
        if (items[k].label_b >= 0)
            Add(out, Slice(t, items[k].label_b, items[k].label_e));
        else
            out.push_back(Raw("'" + items[k].column + "'"));
        out.push_back(Raw(", \"UNPIVOT$\"." + QuotedName(items[k].column) + ")"));
    }
    out.push_back(Raw(") \"UNPIVOT$V\" (" + name_name + ", " + value_name + ")"));
    // The test sits outside the VALUES list, so it removes single unpivoted rows and not the whole
    // source row.
    if (!include_nulls)
        out.push_back(Raw(" WHERE \"UNPIVOT$V\"." + value_name + " IS NOT NULL"));
    out.push_back(Raw(")"));
    end = CloseWithAlias(t, close, "UNPIVOT$", out);
    return true;
}

using OneRewrite = bool (*)(const Toks&, int, const ColumnLookup&, int&, int&, Toks&);

Toks RewriteAll(const Toks& t, const char* word, OneRewrite rewrite, const ColumnLookup& columns)
{
    Toks out;
    int n = static_cast<int>(t.size());
    size_t flushed = 0;  // tokens of t [0, flushed) are in out (or replaced)
    for (int i = 0; i < n; ++i) {
        if (!Is(t, i, word))
            continue;
        int source_b = -1, end = -1;
        Toks rewritten;
        // A failed rewrite may have filled part of its output, which is why it gets a fresh list
        // and is dropped here. A source that begins before flushed has already been copied or
        // replaced, so it can no longer be cut out.
        if (!rewrite(t, i, columns, source_b, end, rewritten) || source_b < static_cast<int>(flushed))
            continue;
        out.insert(out.end(), t.begin() + flushed, t.begin() + source_b);
        Add(out, rewritten);
        // Scanning resumes after the replaced tokens, so nothing inside the clause is matched
        // again.
        flushed = end + 1;
        i = end;
    }
    // A rewrite sets flushed to at least 1, so zero means nothing was replaced.
    if (flushed == 0)
        return t;
    out.insert(out.end(), t.begin() + flushed, t.end());
    return out;
}

}  // namespace

Toks RewritePivots(const Toks& t, const ColumnLookup& columns)
{
    return RewriteAll(t, "PIVOT", RewriteOne, columns);
}

Toks RewriteUnpivots(const Toks& t, const ColumnLookup& columns)
{
    return RewriteAll(t, "UNPIVOT", RewriteUnpivotOne, columns);
}

}  // namespace sandbox::tok
