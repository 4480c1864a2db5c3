/*
 * Rebuilds a MERGE branch by branch. RewriteMerge copies everything before the first WHEN, then
 * cuts the rest at each following WHEN and writes every piece again according to its action:
 * UPDATE, INSERT, or anything else as it stands. An UPDATE with a DELETE part yields two branches,
 * the DELETE first. The result grows in a list of its own, so a branch of unexpected shape can
 * still return the input untouched.
 */
#include "sandbox/merge_statement.h"

#include <map>

#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

// A column list or SET target without its qualifier: `b.x` -> `x`.
Toks Unqualified(const Toks& t, int b, int e)
{
    Toks out;
    for (int i = b; i < e; ++i) {
        // Each name followed by a dot is dropped along with the dot, so s.t.c loses s, then t, and
        // keeps c.
        int d = NextSig(t, i);
        if (IsNameTok(t[i]) && d < e && t[d].k == K::Dot) {
            i = d;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

}  // namespace

Toks RewriteMerge(const Toks& t)
{
    int n = static_cast<int>(t.size());
    int merge = NextSig(t, -1);
    if (!Is(t, merge, "MERGE"))
        return t;
    int first_when = FindTop(t, 0, n, "WHEN");
    if (first_when >= n)
        return t;
    // The target's alias, to tell its columns in DELETE WHERE.
    int into = NextSig(t, merge);
    // For a target written schema.table, the name after the dot is the one that counts.
    int target = NextSig(t, into);
    int after = NextSig(t, target);
    if (after < n && t[after].k == K::Dot) {
        target = NextSig(t, after);
        after = NextSig(t, target);
    }
    // Without an alias the table's own name qualifies its columns, so it is the default.
    std::string alias = target < n ? NameOf(t[target]) : "";
    if (after < n && IsNameTok(t[after]) && !Is(t, after, "USING"))
        alias = NameOf(t[after]);

    Toks out = Slice(t, 0, first_when);
    std::vector<int> whens;
    for (int i = first_when; i < n; i = FindTop(t, i + 1, n, "WHEN"))
        whens.push_back(i);
    for (size_t w = 0; w < whens.size(); ++w) {
        int b = whens[w];
        int e = w + 1 < whens.size() ? whens[w + 1] : n;
        int then = FindTop(t, b, e, "THEN");
        if (then >= e)
            return t;
        Toks head = Slice(t, b, then);  // WHEN [NOT] MATCHED
        int action = NextSig(t, then);
        if (Is(t, action, "UPDATE")) {
            int set = NextSig(t, action);
            if (!Is(t, set, "SET"))
                return t;
            // FindTop gives back its end bound when the word is absent, so del == e means the
            // branch has no DELETE.
            int del = FindTop(t, set, e, "DELETE");
            // The update's own WHERE stands before DELETE; the one after
            // DELETE is the delete's alone.
            int where = FindTop(t, set, del, "WHERE");
            // Moves an absent WHERE to e, so that set_end falls on DELETE or on the end of the
            // branch, whichever applies.
            if (where >= del)
                where = e;
            int set_end = std::min(where, del);
            // SET targets lose their qualifier; their values are kept to test
            // DELETE WHERE on the row as the update leaves it.
            std::map<std::string, Toks> value_of;
            Toks assignments;
            for (auto [ab, ae] : SplitCommas(t, set + 1, set_end)) {
                int eq = ab;
                while (eq < ae && !(t[eq].k == K::Op && t[eq].text == "="))
                    ++eq;
                if (!assignments.empty())
                    assignments.push_back(Tok{K::Comma, ",", -1});
                Add(assignments, Unqualified(t, ab, eq));
                Add(assignments, Slice(t, eq, ae));
                std::vector<int> target_toks = SigIndexes(t, ab, eq);
                if (!target_toks.empty() && eq < ae) {
                    // The parentheses keep the value whole inside a larger condition: with SET x =
                    // a + 1, the test x * 2 > 10 must become (a + 1) * 2 > 10.
                    Toks v{Raw("(")};
                    Add(v, Slice(t, eq + 1, ae));
                    v.push_back(Raw(")"));
                    value_of[NameOf(t[target_toks.back()])] = v;
                }
            }
            // The condition ends at DELETE if there is one, else at the end of the branch; it
            // stays empty without a WHERE.
            Toks update_cond = where < e ? Slice(t, where + 1, del < e && del > where ? del : e) : Toks{};
            // WHEN MATCHED [AND (the update's WHERE)]
            auto matched = [&] {
                Add(out, head);
                if (!update_cond.empty()) {
                    out.push_back(Raw(" AND ("));
                    Add(out, update_cond);
                    out.push_back(Raw(")"));
                }
            };
            // The DELETE branch goes first because MERGE runs the first branch whose condition
            // holds. It repeats the update's condition, since Oracle deletes only rows the update
            // touched. With target t, UPDATE SET t.q = s.q WHERE s.f = 1 DELETE WHERE t.q = 0
            // gives WHEN MATCHED AND (s.f = 1) AND ((s.q) = 0) THEN DELETE, followed by the UPDATE
            // branch under (s.f = 1).
            if (del < e) {
                int dwhere = FindTop(t, del, e, "WHERE");
                Toks cond;
                for (int i = dwhere + 1; i < e; ++i) {
                    int p = PrevSig(t, i);
                    int d = NextSig(t, i);
                    bool qualified_by_target = d < e && t[d].k == K::Dot && IsNameTok(t[i]) &&
                                               NameOf(t[i]) == alias && NextSig(t, d) < e;
                    // A target column the update does not set has no entry and is copied as
                    // written, since its old value is also its new one.
                    if (qualified_by_target && value_of.count(NameOf(t[NextSig(t, d)]))) {
                        Add(cond, value_of[NameOf(t[NextSig(t, d)])]);
                        i = NextSig(t, d);
                        continue;
                    }
                    // A name next to a dot on either side is not bare, so s.x keeps meaning the
                    // source's column even when the update sets x.
                    bool bare = IsNameTok(t[i]) && !(p >= 0 && t[p].k == K::Dot) && !(d < e && t[d].k == K::Dot);
                    if (bare && value_of.count(NameOf(t[i]))) {
                        Add(cond, value_of[NameOf(t[i])]);
                        continue;
                    }
                    cond.push_back(t[i]);
                }
                matched();
                out.push_back(Raw(" AND ("));
                Add(out, cond);
                out.push_back(Raw(") THEN DELETE "));
            }
            matched();
            out.push_back(Raw(" THEN UPDATE SET "));
            Add(out, assignments);
            out.push_back(Space());
            continue;
        }
        if (Is(t, action, "INSERT")) {
            int values = FindTop(t, action, e, "VALUES");
            if (values >= e)
                return t;
            int open = NextSig(t, values);
            // Without a parenthesized value list close is e, and the min calls below keep the
            // ranges inside the branch.
            int close = open < e && t[open].k == K::LParen ? Match(t, open) : e;
            int where = FindTop(t, std::min(close + 1, e), e, "WHERE");
            Add(out, head);
            if (where < e) {
                out.push_back(Raw(" AND ("));
                // The insert's WHERE moves up into the WHEN condition, and the values are copied
                // only up to their closing parenthesis, so it is not written twice.
                Add(out, Slice(t, where + 1, e));
                out.push_back(Raw(")"));
            }
            out.push_back(Raw(" THEN "));
            Add(out, Unqualified(t, action, values));
            Add(out, Slice(t, values, std::min(close + 1, e)));
            out.push_back(Space());
            continue;
        }
        Add(out, Slice(t, b, e));
    }
    return out;
}

}  // namespace sandbox::tok
