#include "sandbox/hierarchical_query.h"

#include <algorithm>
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

// Where the walk's rows come from: the FROM clause with its joins, and the
// names its rows go by (one per table or subquery joined).
struct Source {
    Toks from;               // the FROM items, every one named
    std::vector<Toks> rows;  // the name of each row source, in order
    Toks joins;              // the WHERE conditions that join the items ("" when none)
    std::vector<Range> filters;  // the WHERE conditions applied after the walk
};

// The conditions of `r` that all must hold: its parts at the top-level ANDs
// (the AND of BETWEEN excepted), or `r` whole when an OR stands between them.
std::vector<Range> Conjuncts(const Toks& t, Range r)
{
    std::vector<Range> out;
    int start = r.b, depth = 0;
    bool between = false;
    for (int i = r.b; i < r.e; ++i) {
        if (t[i].k == K::LParen) {
            ++depth;
        } else if (t[i].k == K::RParen) {
            --depth;
        } else if (depth == 0 && Is(t, i, "OR")) {
            return {r};
        } else if (depth == 0 && Is(t, i, "BETWEEN")) {
            between = true;
        } else if (depth == 0 && Is(t, i, "AND")) {
            if (between) {
                between = false;
                continue;
            }
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, r.e});
    return out;
}

// One table, view or subquery, with or without an alias.
bool SingleSource(const Toks& t, const QueryOutline& o, Source& src)
{
    std::vector<int> item = SigIndexes(t, o.from.b, o.from.e);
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
    src.from = Slice(t, o.from.b, source_end);
    src.from.push_back(Space());
    Add(src.from, alias);
    src.rows = {alias};
    if (o.where.present())
        src.filters = {o.where};
    return true;
}

// Tables joined by commas or JOIN: Oracle joins them first, then walks the
// hierarchy, then applies the rest of WHERE. A WHERE condition that names
// two of the joined row sources is a join condition.
// The table a condition's (+) marks as the optional side of an outer join
// ("" when the condition has no (+), "?" when the marked column is not
// qualified or two tables are marked).
std::string OuterSide(const Toks& t, Range c)
{
    std::string side;
    for (int i = c.b; i < c.e; ++i) {
        int plus = NextSig(t, i), close = NextSig(t, plus);
        if (t[i].k != K::LParen || plus >= c.e || t[plus].k != K::Op || t[plus].text != "+" || close >= c.e ||
            t[close].k != K::RParen)
            continue;
        int column = PrevSig(t, i), dot = PrevSig(t, column), owner = PrevSig(t, dot);
        if (column < c.b || dot < c.b || owner < c.b || t[dot].k != K::Dot || !IsNameTok(t[owner]))
            return "?";
        std::string name = NameOf(t[owner]);
        if (!side.empty() && side != name)
            return "?";
        side = name;
    }
    return side;
}

// The condition without its (+) marks.
Toks WithoutMarks(const Toks& t, Range c)
{
    Toks out;
    for (int i = c.b; i < c.e; ++i) {
        int plus = NextSig(t, i), close = NextSig(t, plus);
        if (t[i].k == K::LParen && plus < c.e && t[plus].k == K::Op && t[plus].text == "+" && close < c.e &&
            t[close].k == K::RParen) {
            i = close;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

// Tables joined by commas or JOIN: Oracle joins them first, then walks the
// hierarchy, then applies the rest of WHERE. A WHERE condition that names
// two of the joined row sources is a join condition; one that marks a table
// with (+) makes that table the optional side of an outer join.
bool JoinedSource(const Toks& t, const QueryOutline& o, Source& src)
{
    auto items = SplitCommas(t, o.from.b, o.from.e);
    std::vector<Range> conjuncts;
    if (o.where.present())
        conjuncts = Conjuncts(t, o.where);
    // The outer joins' conditions, by the optional table's name.
    std::vector<std::pair<std::string, Toks>> outer;
    std::vector<bool> is_outer(conjuncts.size(), false);
    for (size_t k = 0; k < conjuncts.size(); ++k) {
        std::string side = OuterSide(t, conjuncts[k]);
        if (side.empty())
            continue;
        if (side == "?")
            return false;
        is_outer[k] = true;
        auto found = std::find_if(outer.begin(), outer.end(), [&](auto& p) { return p.first == side; });
        if (found == outer.end()) {
            outer.push_back({side, {}});
            found = outer.end() - 1;
        } else {
            found->second.push_back(Raw(" AND "));
        }
        found->second.push_back(Raw("("));
        Add(found->second, WithoutMarks(t, conjuncts[k]));
        found->second.push_back(Raw(")"));
    }
    std::vector<std::string> names;
    std::vector<std::pair<std::string, Toks>> optional;  // the optional items, by name
    bool first = true;
    for (size_t k = 0; k < items.size(); ++k) {
        auto [b, e] = items[k];
        int first_tok = NextSig(t, b - 1), last = PrevSig(t, e);
        Toks item = Slice(t, b, e);
        std::vector<Tok> sides;
        if (first_tok < e && t[first_tok].k == K::LParen && Match(t, first_tok) == last) {
            // The server wants a name for a subquery in FROM; Oracle does not.
            std::string name = "\"SUBQUERY$" + std::to_string(k + 1) + "\"";
            item.push_back(Raw(" " + name + " "));
            sides.push_back(Raw(name));
        } else if (!JoinedNames(t, b, e, sides)) {
            return false;
        }
        auto marked = sides.size() == 1 ? std::find_if(outer.begin(), outer.end(),
                                                         [&](auto& p) { return p.first == NameOf(sides[0]); })
                                        : outer.end();
        if (marked != outer.end()) {
            optional.push_back({marked->first, item});
        } else {
            if (!first)
                src.from.push_back(outer.empty() ? t[b - 1] : Raw(" CROSS JOIN "));
            Add(src.from, item);
            first = false;
        }
        for (auto& side : sides)
            src.rows.push_back({side});
    }
    if (optional.size() != outer.size() || first)
        return false;  // a (+) on a table that is not a FROM item of its own
    for (auto& [name, item] : optional) {
        src.from.push_back(Raw(" LEFT JOIN "));
        Add(src.from, item);
        src.from.push_back(Raw(" ON "));
        for (auto& p : outer)
            if (p.first == name)
                Add(src.from, p.second);
    }
    for (auto& row : src.rows)
        names.push_back(NameOf(row[0]));
    for (size_t k = 0; k < conjuncts.size(); ++k) {
        if (is_outer[k])
            continue;
        Range c = conjuncts[k];
        std::vector<std::string> named;
        for (int i = c.b; i < c.e; ++i) {
            int d = NextSig(t, i);
            if (IsNameTok(t[i]) && d < c.e && t[d].k == K::Dot) {
                std::string n = NameOf(t[i]);
                if (std::find(names.begin(), names.end(), n) != names.end() &&
                    std::find(named.begin(), named.end(), n) == named.end())
                    named.push_back(n);
            }
        }
        if (named.size() < 2) {
            src.filters.push_back(c);
            continue;
        }
        src.joins.push_back(Raw(src.joins.empty() ? "(" : " AND ("));
        Add(src.joins, Slice(t, c.b, c.e));
        src.joins.push_back(Raw(")"));
    }
    return true;
}

// A row generator: CONNECT BY LEVEL <= n (or <, or ROWNUM) over a one-row
// source and without PRIOR gives the rows 1..n. Returns n's expression as
// the count of rows ("" when the shape is another).
Toks GeneratorCount(const Toks& t, const QueryOutline& o)
{
    if (o.start_with.present())
        return {};
    std::vector<int> s = SigIndexes(t, o.connect_by.b, o.connect_by.e);
    if (s.size() < 3 || !(Is(t, s[0], "LEVEL") || Is(t, s[0], "ROWNUM")) || t[s[1]].k != K::Op ||
        (t[s[1]].text != "<=" && t[s[1]].text != "<"))
        return {};
    for (size_t k = 2; k < s.size(); ++k)
        if (Is(t, s[k], "PRIOR") || Is(t, s[k], "LEVEL") || Is(t, s[k], "ROWNUM") || Is(t, s[k], "AND") ||
            Is(t, s[k], "OR") || Is(t, s[k], "SELECT"))
            return {};
    // The source: DUAL, or a subquery of one row from DUAL.
    std::vector<int> f = SigIndexes(t, o.from.b, o.from.e);
    bool one_row = false;
    if (!f.empty() && Is(t, f[0], "DUAL")) {
        one_row = f.size() == 1 || (f.size() == 2 && IsNameTok(t[f[1]]));
    } else if (!f.empty() && (Is(t, f[0], "SYS") && f.size() >= 3 && Is(t, f[2], "DUAL"))) {
        one_row = f.size() == 3 || (f.size() == 4 && IsNameTok(t[f[3]]));
    } else if (!f.empty() && t[f[0]].k == K::LParen) {
        // SELECT ... FROM DUAL and nothing after it: no WHERE, GROUP BY or
        // set operator can make it other than one row.
        int close = Match(t, f[0]);
        std::vector<int> in = SigIndexes(t, f[0] + 1, close);
        int depth = 0, froms = 0;
        bool plain = !in.empty() && Is(t, in[0], "SELECT") && Is(t, in.back(), "DUAL") && in.size() >= 3;
        for (int i : in) {
            if (t[i].k == K::LParen)
                ++depth;
            else if (t[i].k == K::RParen)
                --depth;
            else if (depth == 0 && Is(t, i, "FROM"))
                ++froms;
        }
        plain = plain && froms == 1 && Is(t, in[in.size() - 2], "FROM");
        int after = NextSig(t, close);
        one_row = plain && (after >= o.from.e || (IsNameTok(t[after]) && NextSig(t, after) >= o.from.e));
    }
    if (!one_row)
        return {};
    Toks n = Slice(t, s[2], o.connect_by.e);
    Toks count{Raw(t[s[1]].text == "<" ? "(ceil(CAST(" : "(floor(CAST(")};
    Add(count, n);
    count.push_back(Raw(t[s[1]].text == "<" ? " AS numeric)) - 1)" : " AS numeric)))"));
    return count;
}

}  // namespace

Toks RewriteHierarchical(const Toks& t, const QueryOutline& o, bool alone)
{
    if (!o.connect_by.present() || !o.from.present() || !o.list.present())
        return t;
    std::vector<int> item = SigIndexes(t, o.from.b, o.from.e);
    if (item.empty())
        return t;
    bool joined = false;
    for (int i : item)
        joined = joined || t[i].k == K::Comma || Is(t, i, "JOIN");
    Source src;
    if (!(joined ? JoinedSource(t, o, src) : SingleSource(t, o, src)))
        return t;
    auto row_text = [&] {
        Toks r;
        if (src.rows.size() == 1) {
            Add(r, src.rows[0]);
        } else {
            r.push_back(Raw("ROW("));
            for (size_t k = 0; k < src.rows.size(); ++k) {
                if (k)
                    r.push_back(Raw(", "));
                Add(r, src.rows[k]);
            }
            r.push_back(Raw(")"));
        }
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
            for (size_t k = 0; k < src.rows.size(); ++k) {
                list.push_back(Raw(k ? ", " : " "));
                Add(list, src.rows[k]);
                list.push_back(Raw(".*", t[s[0]].pos));
            }
            list.push_back(Space());
            continue;
        }
        Add(list, h.Final({b, e}));
    }
    Toks where;
    for (Range c : src.filters) {
        if (!where.empty())
            where.push_back(Raw(" AND "));
        if (src.filters.size() > 1)
            where.push_back(Raw("("));
        Add(where, h.Final(c));
        if (src.filters.size() > 1)
            where.push_back(Raw(")"));
    }
    Toks group = o.group_by.present() ? h.Final(o.group_by) : Toks{};
    Toks having = o.having.present() ? h.Final(o.having) : Toks{};
    Toks order = o.order_by.present() ? h.Final(o.order_by) : Toks{};
    bool aggregate = o.group_by.present() || o.distinct || HasAggregate(t, o.list);

    Toks out = Slice(t, o.select_kw, o.list.b);
    Add(out, list);
    out.push_back(Space());
    out.push_back(Kw("FROM"));
    Toks count = !joined && h.carried.empty() && !h.has_prior && !h.uses_leaf && !h.uses_cycle
                     ? GeneratorCount(t, o)
                     : Toks{};
    if (!count.empty()) {
        // Level k of a one-row source without PRIOR is one row: the rows are
        // numbered, not walked (a walk keeps every row's path, which costs
        // the square of the depth). Level 1 is there whatever n is.
        out.push_back(Raw(" (SELECT g AS \"G$\", CAST(g AS numeric) AS \"LEVEL$\" FROM generate_series(1, "
                          "CASE WHEN "));
        Add(out, count);
        out.push_back(Raw(" > 1 THEN CAST("));
        Add(out, count);
        out.push_back(Raw(" AS bigint) ELSE 1 END) g) \"CB$\" CROSS JOIN "));
        Add(out, src.from);
        out.push_back(Space());
    } else {
        // Siblings come in the order asked for, else in the order the rows were
        // stored (the row identity grows with every insert; its digits are mapped
        // onto an alphabet that sorts the same way).
        Toks key;
        if (o.siblings) {
            key = order;
        } else {
            key = {Raw("concat(")};
            for (size_t k = 0; k < src.rows.size(); ++k) {
                key.push_back(Raw(k ? ", ',', translate(to_jsonb(" : "translate(to_jsonb("));
                Add(key, src.rows[k]);
                key.push_back(
                    Raw(")->>'ROWID', 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/', "
                        "'0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmno')"));
            }
            key.push_back(Raw(") COLLATE \"C\""));
        }
        bool cycles = h.has_prior;
        auto rows_as_columns = [&] {
            for (size_t k = 0; k < src.rows.size(); ++k) {
                out.push_back(Raw(k ? ", " : ""));
                Add(out, src.rows[k]);
                out.push_back(Raw(" AS \"ROW$" + std::to_string(k + 1) + "\""));
            }
        };
        out.push_back(Tok{K::LParen, "(", -1});
        out.push_back(Raw("WITH RECURSIVE \"CB$\" AS (SELECT "));
        rows_as_columns();
        out.push_back(Raw(", CAST(1 AS numeric) AS \"LEVEL$\", ARRAY[row_number() OVER (ORDER BY "));
        Add(out, key);
        out.push_back(Raw(")] AS \"PATH$\", CAST(NULL AS bigint[]) AS \"PARENT$\", "));
        if (cycles) {
            out.push_back(Raw("ARRAY["));
            Add(out, row_text());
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
        Add(out, src.from);
        if (!start.empty() || !src.joins.empty()) {
            out.push_back(Raw(" WHERE "));
            Add(out, src.joins);
            if (!start.empty() && !src.joins.empty())
                out.push_back(Raw(" AND "));
            if (!start.empty()) {
                out.push_back(Raw("("));
                Add(out, start);
                out.push_back(Raw(")"));
            }
        }
        out.push_back(Raw(" UNION ALL SELECT "));
        rows_as_columns();
        out.push_back(Raw(", CAST(\"CB$\".\"LEVEL$\" + 1 AS numeric), array_append(\"CB$\".\"PATH$\", "
                          "row_number() OVER (PARTITION BY \"CB$\".\"PATH$\" ORDER BY "));
        Add(out, key);
        out.push_back(Raw(")), \"CB$\".\"PATH$\", "));
        if (cycles) {
            out.push_back(Raw("array_append(\"CB$\".\"ANC$\", "));
            Add(out, row_text());
            out.push_back(Raw("), "));
            Add(out, row_text());
            out.push_back(Raw(" = ANY(\"CB$\".\"ANC$\")"));
        } else {
            out.push_back(Raw("NULL, false"));
        }
        for (auto& c : h.carried) {
            out.push_back(Raw(", "));
            Add(out, c.step);
        }
        if (src.joins.empty()) {
            out.push_back(Raw(" FROM \"CB$\" JOIN "));
            Add(out, src.from);
            out.push_back(Raw(" ON ("));
            Add(out, connect);
            out.push_back(Raw(") WHERE NOT \"CB$\".\"CYC$\")"));
        } else {
            out.push_back(Raw(" FROM \"CB$\", "));
            Add(out, src.from);
            out.push_back(Raw(" WHERE "));
            Add(out, src.joins);
            out.push_back(Raw(" AND ("));
            Add(out, connect);
            out.push_back(Raw(") AND NOT \"CB$\".\"CYC$\")"));
        }
        // The rows come out as records of the rows' own columns: a record the
        // server must trace back through the recursive query (a subquery's
        // row has no named type) cannot be taken apart outside it.
        out.push_back(Raw(" SELECT \"CB$\".*"));
        for (size_t k = 0; k < src.rows.size(); ++k)
            out.push_back(Raw(", \"X$" + std::to_string(k + 1) + "\" AS \"XROW$" + std::to_string(k + 1) + "\""));
        if (h.uses_leaf)
            out.push_back(Raw(", CASE WHEN EXISTS (SELECT FROM \"CB$\" \"C$\" WHERE \"C$\".\"PARENT$\" = "
                              "\"CB$\".\"PATH$\" AND NOT \"C$\".\"CYC$\") THEN 0 ELSE 1 END AS \"LEAF$\""));
        if (h.uses_cycle)
            out.push_back(Raw(", CASE WHEN EXISTS (SELECT FROM \"CB$\" \"C$\" WHERE \"C$\".\"PARENT$\" = "
                              "\"CB$\".\"PATH$\" AND \"C$\".\"CYC$\") THEN 1 ELSE 0 END AS \"ISCYCLE$\""));
        // A row that is its own ancestor ends the walk: left out under NOCYCLE,
        // an error otherwise, as Oracle has it.
        out.push_back(Raw(" FROM \"CB$\""));
        for (size_t k = 0; k < src.rows.size(); ++k)
            out.push_back(Raw(" CROSS JOIN LATERAL (SELECT (\"CB$\".\"ROW$" + std::to_string(k + 1) + "\").*) \"X$" +
                              std::to_string(k + 1) + "\""));
        out.push_back(Raw(o.nocycle ? " WHERE NOT \"CB$\".\"CYC$\""
                                    : " WHERE (NOT \"CB$\".\"CYC$\" OR \"SYS\".ora_raise(1436, "
                                      "'CONNECT BY loop in user data'))"));
        out.push_back(Tok{K::RParen, ")", -1});
        out.push_back(Raw(" \"CB$\""));
        for (size_t k = 0; k < src.rows.size(); ++k) {
            out.push_back(Raw(" CROSS JOIN LATERAL (SELECT (\"CB$\".\"XROW$" + std::to_string(k + 1) + "\").*) "));
            Add(out, src.rows[k]);
        }
    }
    if (!where.empty()) {
        out.push_back(Space());
        out.push_back(t[o.where.b - 1]);
        out.push_back(Space());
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
    if (o.order_by.present() && !o.siblings) {
        Add(out, {Space(), Kw("ORDER"), Space(), Kw("BY"), Space()});
        Add(out, order);
    } else if (alone && !aggregate) {
        Add(out, {Space(), Kw("ORDER"), Space(), Kw("BY"),
                  Raw(count.empty() ? " \"CB$\".\"PATH$\"" : " \"CB$\".\"G$\"")});
    }
    if (o.for_update >= 0) {
        out.push_back(Space());
        Add(out, Slice(t, o.for_update, static_cast<int>(t.size())));
    }
    return out;
}

}  // namespace sandbox::tok
