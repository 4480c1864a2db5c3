#include "sandbox/hierarchical_query.h"

#include <string>

#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

const char* kCte = "\"CB$\"";

Tok R(const std::string& text, const std::string& heading = "")
{
    Tok k = Raw(text);
    k.heading = heading;
    return k;
}

Tok Kw(const char* word) { return Tok{K::Ident, word, -1}; }

Tok Concat() { return Tok{K::Op, "||", -1}; }

// The end (exclusive) of the operand that starts after t[i]: a parenthesised
// expression, or a name with its qualifiers and arguments.
int OperandEnd(const Toks& t, int i, int e)
{
    int a = NextSig(t, i);
    if (a >= e)
        return a;
    if (t[a].k == K::LParen)
        return std::min(Match(t, a), e - 1) + 1;
    int j = a;
    for (;;) {
        int d = NextSig(t, j);
        if (d < e && t[d].k == K::Dot && NextSig(t, d) < e) {
            j = NextSig(t, d);
            continue;
        }
        if (d < e && t[d].k == K::LParen && IsNameTok(t[j]))
            j = std::min(Match(t, d), e - 1);
        break;
    }
    return j + 1;
}

// The columns the walk carries from parent to child besides the row itself.
struct Carried {
    std::string name;
    Toks anchor, step;  // value in the first rows / in a child (where "CB$" is its parent)
};

class Hierarchy {
public:
    explicit Hierarchy(const Toks& t) : t_(t) {}

    // An expression of the final query, the one that reads the walk's rows.
    Toks Final(Range r) { return Rewrite(r.b, r.e, Where::Final); }
    Toks Start(Range r) { return Rewrite(r.b, r.e, Where::Start); }
    Toks Connect(Range r) { return Rewrite(r.b, r.e, Where::Connect); }

    std::vector<Carried> carried;
    bool has_prior = false, uses_leaf = false, uses_cycle = false;

private:
    enum class Where { Start, Connect, Final };

    std::string Column(const std::string& name) const { return std::string(kCte) + ".\"" + name + "\""; }

    // A column holding the row's own value of t[b, e) (what PRIOR reads in its children).
    std::string Own(int b, int e)
    {
        Toks expr = Slice(t_, b, e);
        for (auto& c : carried)
            if (c.name[0] == 'P' && Same(c.anchor, expr))
                return c.name;
        std::string name = "P" + std::to_string(carried.size() + 1) + "$";
        Toks value = Rewrite(b, e, Where::Start);
        carried.push_back({name, Paren(value), Paren(value)});
        return name;
    }

    static bool Same(const Toks& a, const Toks& b)
    {
        std::string x, y;
        for (auto& k : a)
            x += Sig(k) ? k.text + " " : "";
        for (auto& k : b)
            y += Sig(k) ? k.text + " " : "";
        // Carried anchors are wrapped in parentheses.
        return x == "( " + y + ") ";
    }

    static Toks Paren(const Toks& v)
    {
        Toks out{Raw("(")};
        Add(out, v);
        out.push_back(Raw(")"));
        return out;
    }

    Toks Rewrite(int b, int e, Where where)
    {
        Toks out;
        for (int i = b; i < e; ++i) {
            const Tok& k = t_[i];
            int p = PrevSig(t_, i);
            bool qualified = p >= 0 && t_[p].k == K::Dot;
            if (k.k != K::Ident || qualified) {
                out.push_back(k);
                continue;
            }
            std::string u = Upper(k.text);
            if (u == "LEVEL") {
                if (where == Where::Start)
                    out.push_back(R("1", "LEVEL"));
                else if (where == Where::Connect)
                    out.push_back(R("(" + Column("LEVEL$") + " + 1)", "LEVEL"));
                else
                    out.push_back(R(Column("LEVEL$"), "LEVEL"));
                continue;
            }
            if (u == "CONNECT_BY_ISLEAF" && where == Where::Final) {
                uses_leaf = true;
                out.push_back(R(Column("LEAF$"), u));
                continue;
            }
            if (u == "CONNECT_BY_ISCYCLE" && where == Where::Final) {
                uses_cycle = true;
                out.push_back(R(Column("ISCYCLE$"), u));
                continue;
            }
            if (u == "PRIOR") {
                int end = OperandEnd(t_, i, e);
                int a = NextSig(t_, i);
                std::string heading = "PRIOR" + HeadingText(t_, a, end);
                std::string own = Own(a, end);
                has_prior = has_prior || where == Where::Connect;
                if (where == Where::Connect) {
                    out.push_back(R(Column(own), heading));
                } else {
                    // The parent's value, NULL in the first rows.
                    std::string name = "Q" + own;
                    bool known = false;
                    for (auto& c : carried)
                        known = known || c.name == name;
                    if (!known) {
                        Toks none{R("CASE WHEN false THEN ")};
                        for (auto& c : carried)
                            if (c.name == own)
                                Add(none, c.anchor);
                        none.push_back(R(" END"));
                        carried.push_back({name, none, {R(Column(own))}});
                    }
                    out.push_back(R(Column(name), heading));
                }
                i = end - 1;
                continue;
            }
            if (u == "CONNECT_BY_ROOT" && where == Where::Final) {
                int end = OperandEnd(t_, i, e);
                int a = NextSig(t_, i);
                std::string name = "R" + std::to_string(carried.size() + 1) + "$";
                Toks value = Paren(Rewrite(a, end, Where::Start));
                carried.push_back({name, value, {R(Column(name))}});
                out.push_back(R(Column(name), "CONNECT_BY_ROOT" + HeadingText(t_, a, end)));
                i = end - 1;
                continue;
            }
            int open = NextSig(t_, i);
            if (u == "SYS_CONNECT_BY_PATH" && where == Where::Final && open < e && t_[open].k == K::LParen) {
                int close = Match(t_, open);
                auto args = SplitCommas(t_, open + 1, close);
                if (args.size() == 2) {
                    std::string name = "S" + std::to_string(carried.size() + 1) + "$";
                    Toks value = Paren(Rewrite(args[0].first, args[0].second, Where::Start));
                    Toks sep = Paren(Slice(t_, args[1].first, args[1].second));
                    Toks anchor = sep;
                    anchor.push_back(Concat());
                    Add(anchor, value);
                    Toks step{R(Column(name)), Concat()};
                    Add(step, sep);
                    step.push_back(Concat());
                    Add(step, value);
                    carried.push_back({name, Paren(anchor), Paren(step)});
                    out.push_back(R(Column(name), HeadingText(t_, i, close + 1)));
                    i = close;
                    continue;
                }
            }
            out.push_back(k);
        }
        return out;
    }

    const Toks& t_;
};

}  // namespace

Toks RewriteHierarchical(const Toks& t, const QueryOutline& o, bool alone)
{
    if (!o.connect_by.present() || !o.from.present() || !o.list.present())
        return t;
    // One FROM item: a table, view or subquery, with or without an alias.
    std::vector<int> item = SigIndexes(t, o.from.b, o.from.e);
    if (item.empty())
        return t;
    for (int i : item)
        if (t[i].k == K::Comma || Is(t, i, "JOIN"))
            return t;
    const Tok& last = t[item.back()];
    int source_end = item.back() + 1;
    Toks alias;
    if (item.size() >= 2 && IsNameTok(last) && t[PrevSig(t, item.back())].k != K::Dot) {
        alias = {last};
        source_end = item.back();
        if (Is(t, PrevSig(t, item.back()), "AS"))
            source_end = PrevSig(t, item.back());
    } else if (IsNameTok(last)) {
        alias = {last};
    } else {
        alias = {Raw("\"SUBQUERY$1\"")};
    }
    Toks source = Slice(t, o.from.b, source_end);
    Toks al = alias;
    auto text_of_row = [&] {
        Toks r = al;
        r.push_back(Raw("::text"));
        return r;
    };

    Hierarchy h(t);
    Toks connect = h.Connect(o.connect_by);
    Toks start = o.start_with.present() ? h.Start(o.start_with) : Toks{};
    Toks list;
    for (auto [b, e] : SplitCommas(t, o.list.b, o.list.e)) {
        if (!list.empty())
            list.push_back(Tok{K::Comma, ",", -1});
        std::vector<int> s = SigIndexes(t, b, e);
        if (s.size() == 1 && t[s[0]].k == K::Op && t[s[0]].text == "*") {
            list.push_back(Space());
            Add(list, al);
            list.push_back(Raw(".*", t[s[0]].pos));
            list.push_back(Space());
            continue;
        }
        Add(list, h.Final({b, e}));
    }
    Toks where = o.where.present() ? h.Final(o.where) : Toks{};
    Toks group = o.group_by.present() ? h.Final(o.group_by) : Toks{};
    Toks having = o.having.present() ? h.Final(o.having) : Toks{};
    Toks order = o.order_by.present() ? h.Final(o.order_by) : Toks{};

    // Siblings come in the order asked for, else in the order the rows were
    // stored (the row identity grows with every insert; its digits are mapped
    // onto an alphabet that sorts the same way).
    Toks key;
    if (o.siblings) {
        key = order;
    } else {
        key = {Raw("translate(to_jsonb(")};
        Add(key, al);
        key.push_back(Raw(")->>'ROWID', 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', "
                          "'0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmno') COLLATE \"C\""));
    }
    bool cycles = h.has_prior;

    Toks out = Slice(t, o.select_kw, o.list.b);
    Add(out, list);
    out.push_back(Space());
    out.push_back(Kw("FROM"));
    out.push_back(Tok{K::LParen, "(", -1});
    out.push_back(Raw("WITH RECURSIVE \"CB$\" AS (SELECT "));
    Add(out, al);
    out.push_back(Raw(" AS \"ROW$\", CAST(1 AS numeric) AS \"LEVEL$\", ARRAY[row_number() OVER (ORDER BY "));
    Add(out, key);
    out.push_back(Raw(")] AS \"PATH$\", CAST(NULL AS bigint[]) AS \"PARENT$\", "));
    if (cycles) {
        out.push_back(Raw("ARRAY["));
        Add(out, text_of_row());
        out.push_back(Raw("] AS \"ANC$\", "));
    } else {
        out.push_back(Raw("CAST(NULL AS text[]) AS \"ANC$\", "));
    }
    out.push_back(Raw("false AS \"CYC$\""));
    for (auto& c : h.carried) {
        out.push_back(Raw(", "));
        Add(out, c.anchor);
        out.push_back(Raw(" AS \"" + c.name + "\""));
    }
    out.push_back(Raw(" FROM "));
    Add(out, source);
    out.push_back(Space());
    Add(out, al);
    if (!start.empty()) {
        out.push_back(Raw(" WHERE "));
        Add(out, start);
    }
    out.push_back(Raw(" UNION ALL SELECT "));
    Add(out, al);
    out.push_back(Raw(", CAST(\"CB$\".\"LEVEL$\" + 1 AS numeric), array_append(\"CB$\".\"PATH$\", row_number() OVER "
                      "(PARTITION BY \"CB$\".\"PATH$\" ORDER BY "));
    Add(out, key);
    out.push_back(Raw(")), \"CB$\".\"PATH$\", "));
    if (cycles) {
        out.push_back(Raw("array_append(\"CB$\".\"ANC$\", "));
        Add(out, text_of_row());
        out.push_back(Raw("), "));
        Add(out, text_of_row());
        out.push_back(Raw(" = ANY(\"CB$\".\"ANC$\")"));
    } else {
        out.push_back(Raw("NULL, false"));
    }
    for (auto& c : h.carried) {
        out.push_back(Raw(", "));
        Add(out, c.step);
    }
    out.push_back(Raw(" FROM \"CB$\" JOIN "));
    Add(out, source);
    out.push_back(Space());
    Add(out, al);
    out.push_back(Raw(" ON ("));
    Add(out, connect);
    out.push_back(Raw(") WHERE NOT \"CB$\".\"CYC$\") SELECT \"CB$\".*"));
    if (h.uses_leaf)
        out.push_back(Raw(", CASE WHEN EXISTS (SELECT FROM \"CB$\" \"C$\" WHERE \"C$\".\"PARENT$\" = \"CB$\".\"PATH$\" "
                          "AND NOT \"C$\".\"CYC$\") THEN 0 ELSE 1 END AS \"LEAF$\""));
    if (h.uses_cycle)
        out.push_back(Raw(", CASE WHEN EXISTS (SELECT FROM \"CB$\" \"C$\" WHERE \"C$\".\"PARENT$\" = \"CB$\".\"PATH$\" "
                          "AND \"C$\".\"CYC$\") THEN 1 ELSE 0 END AS \"ISCYCLE$\""));
    // A row that is its own ancestor ends the walk: left out under NOCYCLE,
    // an error otherwise, as Oracle has it.
    out.push_back(Raw(o.nocycle ? " FROM \"CB$\" WHERE NOT \"CB$\".\"CYC$\""
                                : " FROM \"CB$\" WHERE (NOT \"CB$\".\"CYC$\" OR \"SYS\".ora_raise(1436, "
                                  "'CONNECT BY loop in user data'))"));
    out.push_back(Tok{K::RParen, ")", -1});
    out.push_back(Raw(" \"CB$\""));
    out.push_back(Raw(" CROSS JOIN LATERAL (SELECT (\"CB$\".\"ROW$\").*) "));
    Add(out, al);
    if (o.where.present()) {
        out.push_back(Space());
        out.push_back(t[o.where.b - 1]);
        Add(out, where);
    }
    if (o.group_by.present()) {
        Add(out, {Space(), Kw("GROUP"), Space(), Kw("BY"), Space()});
        Add(out, group);
    }
    if (o.having.present()) {
        Add(out, {Space(), Kw("HAVING"), Space()});
        Add(out, having);
    }
    bool aggregate = o.group_by.present() || o.distinct || HasAggregate(t, o.list);
    if (o.order_by.present() && !o.siblings) {
        Add(out, {Space(), Kw("ORDER"), Space(), Kw("BY"), Space()});
        Add(out, order);
    } else if (alone && !aggregate) {
        Add(out, {Space(), Kw("ORDER"), Space(), Kw("BY"), Raw(" \"CB$\".\"PATH$\"")});
    }
    if (o.for_update >= 0) {
        out.push_back(Space());
        Add(out, Slice(t, o.for_update, static_cast<int>(t.size())));
    }
    return out;
}

}  // namespace sandbox::tok
