/*
 * Rewrites natural joins between named tables into joins with an explicit column list, using a
 * lookup for each table's columns. One pass copies tokens to the output and keeps, for each
 * parenthesis depth, the tables seen, whether a closed parenthesis has made the columns uncertain,
 * and the state of a lone `*`. A NATURAL whose sides are known is replaced together with its table
 * and alias; otherwise it is copied as it stands. Stars are expanded in a second pass, once all
 * joins at their depth have been read.
 */
#include "sandbox/natural_join.h"

#include <algorithm>
#include <map>

#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

// Names are compared and looked up in this quoted form, the one the column lookup expects.
std::string ServerName(const Tok& t) { return QuotedName(NameOf(t)); }

// The server name of the table named at t[i] (a name, or owner.name), and
// the index after it; "" when t[i] starts no table name.
std::string TableAt(const Toks& t, int i, int& after)
{
    // `after` is set just when a name is found, so callers give it a starting value. A dot with no
    // name behind it is left out, and the first part alone is returned.
    if (i >= static_cast<int>(t.size()) || !IsNameTok(t[i]))
        return "";
    std::string name = ServerName(t[i]);
    after = i + 1;
    int d = NextSig(t, i);
    if (d < static_cast<int>(t.size()) && t[d].k == K::Dot) {
        int m = NextSig(t, d);
        if (m < static_cast<int>(t.size()) && IsNameTok(t[m])) {
            name += "." + ServerName(t[m]);
            after = m + 1;
        }
    }
    return name;
}

// Follows what a `*` would stand for while the FROM clause is read. It is kept up to date even
// when there is no such star, in which case `at` stays -1 and nothing is expanded.
struct Star {
    int at = -1;  // index of the "*" in the output
    std::vector<std::string> columns;
    bool known = true;     // every FROM item so far is a table of known columns
    bool natural = false;  // joined naturally
};

// Takes the index of the token before a name. A comma counts wherever it stands, so names in a
// select list match as well.
bool StartsItem(const Toks& t, int i)
{
    return i >= 0 && (t[i].k == K::Comma || Is(t, i, "FROM") || Is(t, i, "JOIN"));
}

}  // namespace

Toks NaturalJoins(const Toks& t, const ColumnLookup& columns)
{
    // An empty std::function would throw when called, so without a lookup the tokens go back
    // unchanged.
    if (!columns)
        return t;
    int n = static_cast<int>(t.size());
    Toks out;
    // Per parenthesis depth: the tables of the FROM clause seen so far.
    std::vector<std::vector<std::string>> seen(1);
    std::vector<bool> unknown(1, false);
    // Per depth, a lone "*" select list over natural joins: the columns it
    // stands for, common ones once and no row identities (which would make a
    // view of it fail on two ROWID columns).
    std::vector<Star> stars(1);
    std::map<int, Toks> expanded;  // by index in `out`
    auto expand = [&](const Star& star) {
        if (star.at < 0 || !star.natural || !star.known)
            return;
        // The replacement is stored, not inserted now, because a longer list in `out` would shift
        // the indexes held by the other stars.
        Toks& list = expanded[star.at];
        for (const auto& c : star.columns) {
            if (!list.empty()) {
                list.push_back(Tok{K::Comma, ",", -1});
                list.push_back(Space());
            }
            list.push_back(Tok{K::QIdent, QuotedName(c), out[star.at].pos});
        }
    };
    for (int i = 0; i < n; ++i) {
        const Tok& k = t[i];
        if (k.k == K::LParen) {
            seen.emplace_back();
            unknown.push_back(false);
            stars.emplace_back();
        } else if (k.k == K::RParen && seen.size() > 1) {
            seen.pop_back();
            unknown.pop_back();
            // A subquery as a FROM item: its columns are not known here.
            unknown.back() = true;
            // The inner star must be expanded before its level is popped. The outer star then
            // loses its known state, as its FROM may contain what was just closed.
            expand(stars.back());
            stars.pop_back();
            stars.back().known = false;
        }
        if (Is(t, i, "FROM")) {
            // Drops names that were recorded after commas in the select list, and forgets
            // parentheses closed there, such as those of a function call.
            seen.back().clear();
            unknown.back() = false;
        }
        if (k.k == K::Op && k.text == "*" && Is(t, NextSig(t, i), "FROM") &&
            (Is(t, PrevSig(t, i), "SELECT") || Is(t, PrevSig(t, i), "DISTINCT")))
            stars.back() = Star{static_cast<int>(out.size())};
        if (IsNameTok(k) && StartsItem(t, PrevSig(t, i)) && !Is(t, i, "LATERAL")) {
            int after = i;
            std::string name = TableAt(t, i, after);
            if (!name.empty()) {
                seen.back().push_back(name);
                // The first table supplies the starting columns. A second one arriving here came
                // by a comma, an ordinary join or a NATURAL left as written, so the star is given
                // up; tables of rewritten joins are skipped and do not pass this point.
                Star& star = stars.back();
                if (star.columns.empty() && star.known)
                    star.columns = columns(name);
                else
                    star.known = false;
                star.known = star.known && !star.columns.empty();
            }
        }
        if (!Is(t, i, "NATURAL")) {
            out.push_back(k);
            continue;
        }
        // NATURAL [INNER | LEFT | RIGHT | FULL] [OUTER] JOIN table [alias]
        int j = NextSig(t, i);
        Toks kind;
        while (j < n && !Is(t, j, "JOIN") && t[j].k == K::Ident) {
            kind.push_back(t[j]);
            kind.push_back(Space());
            j = NextSig(t, j);
        }
        int table = NextSig(t, j);
        int after = table;
        std::string right = Is(t, j, "JOIN") ? TableAt(t, table, after) : "";
        // Copying just the word NATURAL is enough to leave the join alone, since the following
        // turns copy the rest.
        if (right.empty() || unknown.back() || seen.back().empty()) {
            out.push_back(k);
            continue;
        }
        // The alias, if any, ends the item.
        int end = after;
        // Searching from after - 1 finds the first significant token behind the table name. It is
        // an alias unless it is a word that continues the query, and it must be included because
        // USING has to follow the alias.
        int a = NextSig(t, after - 1);
        if (a < n && IsNameTok(t[a]) && !Is(t, a, "WHERE") && !Is(t, a, "NATURAL") && !Is(t, a, "JOIN") &&
            !Is(t, a, "INNER") && !Is(t, a, "LEFT") && !Is(t, a, "RIGHT") && !Is(t, a, "FULL") &&
            !Is(t, a, "CROSS") && !Is(t, a, "GROUP") && !Is(t, a, "ORDER") && !Is(t, a, "CONNECT") &&
            !Is(t, a, "START") && !Is(t, a, "UNION") && !Is(t, a, "MINUS") && !Is(t, a, "INTERSECT") &&
            !Is(t, a, "HAVING") && !Is(t, a, "FOR"))
            end = a + 1;
        // Collects the columns of all tables to the left, without repeats, so in `a NATURAL JOIN b
        // NATURAL JOIN c` the last join compares c with a and b together.
        std::vector<std::string> left;
        for (const auto& name : seen.back())
            for (auto& c : columns(name))
                if (std::find(left.begin(), left.end(), c) == left.end())
                    left.push_back(c);
        std::vector<std::string> theirs = columns(right);
        if (left.empty() || theirs.empty()) {
            out.push_back(k);
            continue;
        }
        std::string shared;
        for (auto& c : left)
            if (std::find(theirs.begin(), theirs.end(), c) != theirs.end())
                shared += (shared.empty() ? "" : ", ") + QuotedName(c);
        seen.back().push_back(right);
        Star& star = stars.back();
        if (star.known) {
            // Builds the order of a natural join's `*`: shared columns, the rest of the left side,
            // then the rest of the right. Left EMPNO, ENAME, DEPTNO with right DEPTNO, DNAME gives
            // DEPTNO, EMPNO, ENAME, DNAME. Later searches cover just the first `common` entries,
            // the shared ones.
            std::vector<std::string> order;
            for (auto& c : star.columns)
                if (std::find(theirs.begin(), theirs.end(), c) != theirs.end())
                    order.push_back(c);
            size_t common = order.size();
            for (auto& c : star.columns)
                if (std::find(order.begin(), order.begin() + common, c) == order.begin() + common)
                    order.push_back(c);
            for (auto& c : theirs)
                if (std::find(order.begin(), order.begin() + common, c) == order.begin() + common)
                    order.push_back(c);
            star.columns = order;
            star.natural = true;
        }
        bool inner = kind.empty() || Is(kind, 0, "INNER");
        if (shared.empty() && inner) {
            // With no shared column an inner natural join is a cross join, and the word INNER is
            // dropped with it. An outer join keeps its kind and needs a condition, hence ON true
            // below.
            out.push_back(Raw("CROSS ", k.pos));
            out.insert(out.end(), t.begin() + j, t.begin() + end);
        } else {
            out.insert(out.end(), kind.begin(), kind.end());
            out.insert(out.end(), t.begin() + j, t.begin() + end);
            out.push_back(Raw(shared.empty() ? " ON true " : " USING (" + shared + ") "));
        }
        // Resumes after the table and alias, which are already copied; the loop's own increment
        // supplies the missing one.
        i = end - 1;
    }
    expand(stars.back());
    if (expanded.empty())
        return out;
    Toks result;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        auto x = expanded.find(i);
        if (x == expanded.end())
            result.push_back(out[i]);
        else
            Add(result, x->second);
    }
    return result;
}

}  // namespace sandbox::tok
