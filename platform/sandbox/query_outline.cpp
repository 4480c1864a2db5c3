/*
 * Splits the token stream of one query block into its clauses and answers small questions about
 * it, such as whether a range holds an aggregate call or which names a FROM item goes by. Outline
 * walks the tokens once, notes a mark for each clause keyword outside parentheses, and afterwards
 * turns neighbouring marks into ranges. The other functions share no state with it, though
 * HasAggregate takes a range of the kind that Outline produces. Positions are indexes into the
 * caller's tokens, so they hold only as long as that vector is not changed.
 */
#include "sandbox/query_outline.h"

#include <algorithm>
#include <set>
#include <string>

#include "sandbox/text_case.h"

namespace sandbox::tok {

QueryOutline Outline(const Toks& t)
{
    QueryOutline o;
    int n = static_cast<int>(t.size());
    o.end = n;
    struct Mark {
        Range* clause;
        int keyword, content;
    };
    // Marks are added in token order, and the second loop relies on that: a clause ends where the
    // next mark's keyword stands. Keyword and content are kept apart because DISTINCT, BY or
    // NOCYCLE may stand between them.
    std::vector<Mark> marks;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen) {
            ++depth;
            continue;
        }
        if (t[i].k == K::RParen) {
            --depth;
            continue;
        }
        // Keywords inside parentheses are passed over, so the FROM in EXTRACT(YEAR FROM d) does
        // not end the select list.
        if (depth != 0 || t[i].k != K::Ident)
            continue;
        int nx = NextSig(t, i);
        if (Is(t, i, "SELECT") && o.select_kw < 0) {
            o.select_kw = i;
            int b = nx;
            while (b < n && (Is(t, b, "DISTINCT") || Is(t, b, "UNIQUE") || Is(t, b, "ALL"))) {
                o.distinct = o.distinct || !Is(t, b, "ALL");
                b = NextSig(t, b);
            }
            marks.push_back({&o.list, i, b});
        } else if (Is(t, i, "FROM") && !o.from.present()) {
            marks.push_back({&o.from, i, i + 1});
        } else if (Is(t, i, "WHERE") && !o.where.present()) {
            marks.push_back({&o.where, i, i + 1});
        } else if (Is(t, i, "HAVING")) {
            marks.push_back({&o.having, i, i + 1});
        } else if (Is(t, i, "START") && Is(t, nx, "WITH")) {
            marks.push_back({&o.start_with, i, nx + 1});
            i = nx;
        } else if (Is(t, i, "CONNECT") && Is(t, nx, "BY")) {
            int b = NextSig(t, nx);
            if (Is(t, b, "NOCYCLE")) {
                o.nocycle = true;
                b = NextSig(t, b);
            }
            marks.push_back({&o.connect_by, i, b});
            // The scan resumes at the first token of the condition, because the loop adds one to
            // i.
            i = b - 1;
        } else if (Is(t, i, "GROUP") && Is(t, nx, "BY")) {
            marks.push_back({&o.group_by, i, nx + 1});
            i = nx;
        } else if (Is(t, i, "ORDER") && (Is(t, nx, "BY") || (Is(t, nx, "SIBLINGS") && Is(t, NextSig(t, nx), "BY")))) {
            o.siblings = Is(t, nx, "SIBLINGS");
            int by = o.siblings ? NextSig(t, nx) : nx;
            marks.push_back({&o.order_by, i, by + 1});
            i = by;
        } else if (Is(t, i, "FOR") && Is(t, nx, "UPDATE")) {
            o.for_update = i;
            // A mark without a clause is there to end the clause before it, so ORDER BY does not
            // run on into FOR UPDATE.
            marks.push_back({nullptr, i, i});
        }
    }
    for (size_t k = 0; k < marks.size(); ++k) {
        if (!marks[k].clause)
            continue;
        // With each blank as one token, SELECT DISTINCT a FROM t has FROM at 6 and a at 4, so the
        // list is [4, 6) and the FROM clause [7, 9).
        marks[k].clause->b = marks[k].content;
        marks[k].clause->e = k + 1 < marks.size() ? marks[k + 1].keyword : n;
        // The end is never before the start, so a clause without content is an empty range that
        // still counts as present.
        marks[k].clause->e = std::max(marks[k].clause->b, marks[k].clause->e);
    }
    return o;
}

bool IsAggregateCall(const Toks& t, int i)
{
    static const char* names[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG", "STDDEV", "VARIANCE", "MEDIAN"};
    bool named = false;
    for (const char* n : names)
        named = named || Is(t, i, n);
    int open = NextSig(t, i);
    if (!named || open >= static_cast<int>(t.size()) || t[open].k != K::LParen)
        return false;
    // The token after the matching parenthesis decides: SUM(x) counts, SUM(x) OVER (...) does not.
    return !Is(t, NextSig(t, Match(t, open)), "OVER");
}

bool HasAggregate(const Toks& t, Range r)
{
    // Tokens at any depth are tried, so the SUM in NVL(SUM(x), 0) counts, as does one in a
    // subquery. An absent range gives false.
    for (int i = r.b; r.present() && i < r.e; ++i)
        if (IsAggregateCall(t, i))
            return true;
    return false;
}

bool SelectAndFrom(const Toks& t, int b, int e, int& select, int& from)
{
    int depth = 0;
    // On failure from is -1, while select may already be set. A FROM ahead of the SELECT is
    // ignored.
    select = from = -1;
    for (int i = b; i < e; ++i) {
        if (t[i].k == K::LParen) {
            ++depth;
        } else if (t[i].k == K::RParen) {
            --depth;
        } else if (depth == 0 && select < 0 && Is(t, i, "SELECT")) {
            select = i;
        } else if (depth == 0 && select >= 0 && Is(t, i, "FROM")) {
            from = i;
            return true;
        }
    }
    return false;
}

// Appends the names the row sources of one FROM item go by (its table or
// alias; with explicit JOINs, every side's); false when a side has none.
bool JoinedNames(const Toks& t, int b, int e, std::vector<Tok>& names)
{
    static const std::set<std::string> joining = {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER",
                                                  "CROSS", "NATURAL", "ON", "USING"};
    // The latest token of the current side, which is its alias when there is one: for emp e it
    // ends on e.
    int last = -1;
    bool in_condition = false, after_keyword = false;
    auto close = [&] {
        // There is nothing to name inside an ON or USING condition, or between joining words such
        // as LEFT and OUTER.
        if (in_condition || (last < 0 && after_keyword))
            return true;
        if (last < 0 || !IsNameTok(t[last]))
            return false;
        names.push_back(t[last]);
        last = -1;
        return true;
    };
    for (int i = NextSig(t, b - 1); i < e; i = NextSig(t, i)) {
        if (t[i].k == K::LParen) {
            last = Match(t, i);
            if (last < 0)
                return false;
            // A parenthesized source is jumped over whole. If no alias follows, last stays on the
            // closing parenthesis, which is no name, and close fails.
            i = last;
            continue;
        }
        std::string u = t[i].k == K::Ident ? Upper(t[i].text) : "";
        if (joining.count(u)) {
            if (!close())
                return false;
            in_condition = u == "ON" || u == "USING";
            after_keyword = true;
            last = -1;
            continue;
        }
        if (after_keyword && !in_condition)
            after_keyword = false;
        last = i;
    }
    return close();
}

}  // namespace sandbox::tok
