// SELECT * INTO (or q.* INTO) a list of variables or a record of a declared
// type: every table carries its row identity as a last hidden column, which
// a star would bring along, so the INTO targets would take a row identity for
// a column (ORA-00913 when compiled, ORA-01722 when run, or a wrong value in
// a text field). The stars are written out as each table's own columns, in
// Oracle's order. Into one t%ROWTYPE (or cursor row) record the star over
// its one table stays: the server's record of that type has the row
// identity as its last field too. A cursor's query (declared, or opened
// FOR) has its stars written out where a row identity would come before
// another column: FETCH takes the first columns of a row.
#include <set>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// Words that follow a FROM item where an alias could stand.
bool EndsItem(const Toks& t, int k)
{
    static const std::set<std::string> words = {
        "WHERE", "JOIN",  "INNER", "LEFT",  "RIGHT",  "FULL",      "CROSS", "NATURAL", "ON",      "USING",
        "GROUP", "ORDER", "CONNECT", "START", "HAVING", "UNION",   "INTERSECT", "MINUS", "FOR",   "PARTITION",
        "SAMPLE", "PIVOT", "UNPIVOT", "MODEL", "FETCH", "OFFSET", "WINDOW", "OUTER", "APPLY", "AS"};
    return t[k].k == K::Ident && words.count(NameOf(t[k]));
}

}  // namespace

void BodyTranslator::ExpandIntoStars(int select, int cut, int from, int semi, Toks& x) const
{
    if (!session_.table_columns || !W(select, "SELECT") || !W(from, "FROM"))
        return;
    if (cut != from && !W(cut, "INTO") && !W(cut, "BULK"))
        return;
    struct Item {
        std::string qualifier;  // as the select list names it: alias, else the table as written
        std::vector<std::string> columns;  // empty when not a known table
    };
    std::vector<Item> items;
    bool starts = true, ended = false;
    for (int k = Next(from); k < semi; k = Next(k)) {
        if (W(k, "UNION") || W(k, "INTERSECT") || W(k, "MINUS"))
            return;  // every block would need the same shape
        if (W(k, "NATURAL") || W(k, "USING"))
            return;  // their `*` merges the common columns: left to the SQL rewrite
        if (t_[k].k == K::LParen) {
            if (starts && !ended)
                items.push_back({});
            starts = false;
            k = Match(t_, k);
            continue;
        }
        if (ended)
            continue;
        if (t_[k].k == K::Comma || W(k, "JOIN")) {
            starts = true;
            continue;
        }
        if (W(k, "WHERE") || W(k, "GROUP") || W(k, "ORDER") || W(k, "CONNECT") || W(k, "START") ||
            W(k, "HAVING") || W(k, "FOR")) {
            ended = true;
            continue;
        }
        if (!starts)
            continue;
        starts = false;
        Item item;
        if (!IsNameTok(t_[k]) || W(k, "TABLE") || W(k, "LATERAL") || W(k, "ONLY")) {
            items.push_back(item);
            continue;
        }
        std::string table = QuotedName(NameOf(t_[k]));
        int last = k;
        if (int d = Next(k); d < semi && t_[d].k == K::Dot && Next(d) < semi && IsNameTok(t_[Next(d)])) {
            last = Next(d);
            table += "." + QuotedName(NameOf(t_[last]));
        }
        int after = Next(last);
        bool plain = after >= semi || (t_[after].k != K::LParen && t_[after].text != "@");
        if (plain)
            item.columns = session_.table_columns(table);
        item.qualifier = table;
        if (after < semi && IsNameTok(t_[after]) && !EndsItem(t_, after)) {
            item.qualifier = QuotedName(NameOf(t_[after]));
            k = after;
        }
        items.push_back(item);
    }
    if (items.empty())
        return;
    int b = Next(select);
    if (W(b, "DISTINCT") || W(b, "UNIQUE") || W(b, "ALL"))
        b = Next(b);
    std::vector<std::pair<int, int>> list = SplitCommas(t_, b, cut);
    // A cursor's query: FETCH fills its targets from the first columns, so
    // only a row identity before another column is in the way.
    const bool cursor = cut == from;
    auto between = [&](size_t n, const std::vector<int>& ts) {
        return ts.size() == 1 ? items.size() > 1 : n + 1 < list.size();
    };
    const bool bulk = W(cut, "BULK");
    std::vector<std::pair<int, int>> targets = SplitCommas(t_, Next(bulk ? Next(Next(cut)) : cut), from);
    if (cursor) {
        // Checked per star below.
    } else if (bulk) {
        // Collections of one table's rows (t%ROWTYPE) take its row identity
        // too: only a star over several tables, or among other items, is
        // written out.
        if (list.size() == 1 && items.size() == 1)
            return;
    } else if (targets.size() == 1) {
        // One record: stars stay unless its type is declared here and is no
        // table's or cursor's row.
        std::vector<int> ts = SigIndexes(t_, targets[0].first, targets[0].second);
        if (ts.size() != 1 || !IsNameTok(t_[ts[0]]))
            return;
        const std::string name = NameOf(t_[ts[0]]);
        const Scope* scope = FindVar(name);
        if (!scope || scope->row_queries.count(name) || scope->vars.at(name).empty() ||
            scope->vars.at(name).find("%ROWTYPE") != std::string::npos)
            return;
    }
    auto columns_of = [](const Item& item) {
        std::string list;
        for (const std::string& c : item.columns)
            list += (list.empty() ? "" : ", ") + item.qualifier + "." + QuotedName(c);
        return list;
    };
    for (size_t n = 0; n < list.size(); ++n) {
        std::vector<int> ts = SigIndexes(t_, list[n].first, list[n].second);
        if (ts.empty() || t_[ts.back()].k != K::Op || t_[ts.back()].text != "*" || (cursor && !between(n, ts)))
            continue;
        std::string text;
        if (ts.size() == 1) {
            for (const Item& item : items) {
                if (item.columns.empty())
                    return;
                text += (text.empty() ? "" : ", ") + columns_of(item);
            }
        } else if (ts.size() == 3 || ts.size() == 5) {
            std::string qualifier;
            for (size_t q = 0; q + 1 < ts.size(); q += 2) {
                if (!IsNameTok(t_[ts[q]]) || t_[ts[q + 1]].k != K::Dot)
                    return;
                qualifier += (q ? "." : "") + QuotedName(NameOf(t_[ts[q]]));
            }
            for (const Item& item : items)
                if (item.qualifier == qualifier)
                    text = columns_of(item);
        }
        if (text.empty())
            continue;
        // The star's tokens as Prepare passed them on: the first takes the
        // columns, the others go.
        bool put = false;
        for (Tok& k : x)
            if (k.pos >= t_[ts.front()].pos && k.pos <= t_[ts.back()].pos) {
                k = Raw(put ? "" : text, k.pos);
                put = true;
            }
    }
}

void BodyTranslator::ExpandCursorStars(int b, int e, Toks& x) const
{
    if (!W(b, "SELECT"))
        return;
    for (int k = Next(b); k < e; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "INTO"))
            return;
        if (W(k, "FROM")) {
            // Set operators' later blocks are left as they are.
            ExpandIntoStars(b, k, k, e, x);
            return;
        }
    }
}

}  // namespace sandbox::plsql
