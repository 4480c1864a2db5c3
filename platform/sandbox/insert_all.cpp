/*
 * Rewrites a multi-table insert as a single WITH statement for PostgreSQL. One pass over the
 * tokens gathers the WHEN conditions and INTO targets until it meets the source query. That query
 * becomes the expression "S$", and each target becomes an insert of its own that selects from it,
 * filtered by its branch's condition. A last insert gathers one row for each row inserted, so that
 * the statement reports the total. A shape the pass does not recognise returns the input tokens
 * unchanged.
 */
#include "sandbox/insert_all.h"

#include <string>

namespace sandbox::tok {

namespace {

struct Target {
    Toks table, columns, values;  // columns and values with their parentheses, or empty
    int branch = -1;              // index of its WHEN, -1 unconditional, -2 ELSE
};

}  // namespace

Toks RewriteInsertAll(const Toks& t)
{
    int n = static_cast<int>(t.size());
    int insert = NextSig(t, -1);
    int kind = NextSig(t, insert);
    if (!Is(t, insert, "INSERT") || !(Is(t, kind, "ALL") || Is(t, kind, "FIRST")))
        return t;
    bool first = Is(t, kind, "FIRST");
    std::vector<Toks> conditions;
    std::vector<Target> targets;
    // Stays in force until the next WHEN or ELSE, so several INTO clauses after one THEN share its
    // condition.
    int branch = -1;
    int query = -1;
    for (int i = NextSig(t, kind); i < n; i = NextSig(t, i)) {
        if (Is(t, i, "WHEN")) {
            int then = FindTop(t, i + 1, n, "THEN");
            if (then >= n)
                return t;
            conditions.push_back(Slice(t, i + 1, then));
            branch = static_cast<int>(conditions.size()) - 1;
            i = then;
        } else if (Is(t, i, "ELSE")) {
            branch = -2;
        } else if (Is(t, i, "INTO")) {
            Target target;
            target.branch = branch;
            int a = NextSig(t, i);
            int end = a + 1;
            int d = NextSig(t, a);
            if (d < n && t[d].k == K::Dot)
                end = NextSig(t, d) + 1;
            target.table = Slice(t, a, end);
            int next = NextSig(t, end - 1);
            // an alias of the table means nothing here
            if (next < n && IsNameTok(t[next]) && !Is(t, next, "VALUES") && !Is(t, next, "INTO") &&
                !Is(t, next, "WHEN") && !Is(t, next, "ELSE") && !Is(t, next, "SELECT") && !Is(t, next, "WITH"))
                next = NextSig(t, next);
            // A parenthesis followed by SELECT is the source query and not a column list, so it is
            // left for the main loop.
            if (next < n && t[next].k == K::LParen && !Is(t, NextSig(t, next), "SELECT")) {
                int close = Match(t, next);
                target.columns = Slice(t, next, close + 1);
                next = NextSig(t, close);
            }
            if (Is(t, next, "VALUES")) {
                int open = NextSig(t, next);
                if (open >= n || t[open].k != K::LParen)
                    return t;
                int close = Match(t, open);
                // The parentheses are left out because the values become a select list: VALUES (a,
                // b) turns into SELECT a, b.
                target.values = Slice(t, open + 1, close);
                next = NextSig(t, close);
            }
            targets.push_back(target);
            i = next - 1;
            // Steps back one significant token because the loop's own NextSig moves forward again
            // and must land on `next`.
            i = PrevSig(t, next);
        } else if (Is(t, i, "SELECT") || Is(t, i, "WITH") || t[i].k == K::LParen) {
            query = i;
            break;
        } else {
            return t;
        }
    }
    if (query < 0 || targets.empty())
        return t;
    // The condition under which a branch's rows go in: its own, and under
    // FIRST none of the earlier; ELSE when no condition holds (NULL is not true).
    auto condition = [&](int b) {
        // With conditions c0 and c1, the second branch of INSERT FIRST gets (c1) AND (c0) IS NOT
        // TRUE, while under ALL it gets just (c1). ELSE gets (c0) IS NOT TRUE AND (c1) IS NOT
        // TRUE. An unconditional target gets nothing, and then no WHERE is written. The
        // parentheses keep an OR inside a condition from mixing with the added ANDs.
        Toks c;
        auto not_true = [&](size_t k) {
            if (!c.empty())
                c.push_back(Raw(" AND "));
            c.push_back(Raw("("));
            Add(c, conditions[k]);
            c.push_back(Raw(") IS NOT TRUE"));
        };
        if (b >= 0) {
            c.push_back(Raw("("));
            Add(c, conditions[static_cast<size_t>(b)]);
            c.push_back(Raw(")"));
            if (first)
                for (int k = 0; k < b; ++k)
                    not_true(static_cast<size_t>(k));
        } else if (b == -2) {
            for (size_t k = 0; k < conditions.size(); ++k)
                not_true(k);
        }
        return c;
    };
    auto insert_of = [&](const Target& target) {
        Toks out{Tok{K::Ident, "INSERT", t[insert].pos}, Raw(" "), Tok{K::Ident, "INTO", -1}, Space()};
        Add(out, target.table);
        out.push_back(Space());
        Add(out, target.columns);
        out.push_back(Space());
        out.push_back(Tok{K::Ident, "SELECT", -1});
        out.push_back(Space());
        // Without VALUES the whole source row goes in, so the query's columns must match the
        // target's in number and order.
        if (target.values.empty())
            out.push_back(Raw("\"S$\".*"));
        else
            Add(out, target.values);
        out.push_back(Raw(" "));
        out.push_back(Tok{K::Ident, "FROM", -1});
        out.push_back(Raw(" \"S$\" "));
        Toks c = condition(target.branch);
        if (!c.empty()) {
            out.push_back(Tok{K::Ident, "WHERE", -1});
            out.push_back(Space());
            Add(out, c);
        }
        return out;
    };
    // MATERIALIZED makes the server run the query once, so every target sees the same rows even if
    // the query calls a sequence or a volatile function.
    Toks out{Raw("WITH \"S$\" AS MATERIALIZED ", t[insert].pos), Tok{K::LParen, "(", -1}};
    Add(out, Slice(t, query, n));
    out.push_back(Tok{K::RParen, ")", -1});
    // Oracle counts the rows of every INTO: each returns a row per row it
    // inserted, and the outer statement hands them to a view that takes
    // and drops them, so its count is the total.
    std::string counted;
    for (size_t k = 0; k < targets.size(); ++k) {
        std::string name = "\"I" + std::to_string(k + 1) + "$\"";
        out.push_back(Raw(", " + name + " AS "));
        out.push_back(Tok{K::LParen, "(", -1});
        Add(out, insert_of(targets[k]));
        out.push_back(Raw(" RETURNING 1"));
        out.push_back(Tok{K::RParen, ")", -1});
        counted += (counted.empty() ? "" : " UNION ALL ") + std::string("SELECT 1 FROM ") + name;
    }
    // If the first target takes 3 rows and the second 2, this insert handles 5. It has to be UNION
    // ALL: a plain UNION would merge the identical rows of 1 into one.
    out.push_back(Raw(" INSERT INTO \"SYS\".\"ORA_ROWS$\" " + counted));
    return out;
}

}  // namespace sandbox::tok
