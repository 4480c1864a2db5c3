#include "sandbox/object_tables.h"

#include <string>
#include <vector>

namespace sandbox {

using namespace tok;

namespace {

// The table name at t[i] (name or owner.name): its server name and the
// index after it, or "" when there is none.
std::string TableAt(const Toks& t, int i, int& after)
{
    int n = static_cast<int>(t.size());
    if (i >= n || !IsNameTok(t[i]))
        return "";
    std::string name = QuotedName(NameOf(t[i]));
    after = NextSig(t, i);
    if (after < n && t[after].k == K::Dot) {
        int second = NextSig(t, after);
        if (second >= n || !IsNameTok(t[second]))
            return "";
        name += "." + QuotedName(NameOf(t[second]));
        after = NextSig(t, second);
    }
    return name;
}

std::string ObjectTypeOf(const SessionState& session, const std::string& table)
{
    return session.column_type && !table.empty() ? session.column_type(table, kObjectTableType) : "";
}

// The type's own name, unquoted: "SCOTT"."PT" -> PT.
std::string LastName(const std::string& qualified)
{
    size_t dot = qualified.rfind("\".\"");
    std::string last = dot == std::string::npos ? qualified : qualified.substr(dot + 2);
    if (last.size() >= 2 && last.front() == '"' && last.back() == '"')
        last = last.substr(1, last.size() - 2);
    return last;
}

const char* const kRow = "\"OBJ$\"";

// INSERT INTO x VALUES (obj) and INSERT INTO x SELECT obj FROM ...: the
// object's attributes are the row. The value is computed once (a subquery
// the planner keeps), then taken apart.
Toks WholeObjectInsert(const Toks& t, const SessionState& session)
{
    int n = static_cast<int>(t.size());
    int insert = NextSig(t, -1);
    int into = NextSig(t, insert);
    if (!Is(t, insert, "INSERT") || !Is(t, into, "INTO"))
        return t;
    int after = n;
    std::string table = TableAt(t, NextSig(t, into), after);
    int k = after;
    if (k < n && IsNameTok(t[k]) && !Is(t, k, "VALUES") && !Is(t, k, "SELECT") && !Is(t, k, "WITH"))
        k = NextSig(t, k);  // an alias
    bool values = Is(t, k, "VALUES");
    if (!values && !Is(t, k, "SELECT"))
        return t;
    // Only a statement of that shape costs the look-up of the table.
    auto type_and_columns = [&](std::string& type, size_t& columns) {
        type = ObjectTypeOf(session, table);
        columns = !type.empty() && session.table_columns ? session.table_columns(table).size() : 0;
        return !type.empty();
    };
    std::string type;
    size_t columns = 0;
    Toks out = Slice(t, 0, k);
    if (values) {
        int open = NextSig(t, k);
        if (open >= n || t[open].k != K::LParen)
            return t;
        int close = Match(t, open);
        if (close >= n || SplitCommas(t, open + 1, close).size() != 1 || !type_and_columns(type, columns))
            return t;
        // With one attribute, one value is the attribute unless it is built
        // by the type's constructor.
        int head = NextSig(t, open);
        if (Is(t, head, "NEW"))
            head = NextSig(t, head);
        if (columns < 2 && !(IsNameTok(t[head]) && NameOf(t[head]) == LastName(type) &&
                             t[NextSig(t, head)].k == K::LParen))
            return t;
        out.push_back(Raw(std::string("SELECT (") + kRow + "." + kRow + ").* FROM (SELECT "));
        Add(out, Slice(t, open + 1, close));
        out.push_back(Raw(std::string(" AS ") + kRow + " OFFSET 0) " + kRow));
        Add(out, Slice(t, close + 1, n));
        return out;
    }
    // A query of one item, into a table of several columns.
    int from = FindTop(t, k + 1, n, "FROM");
    int item = NextSig(t, k);
    if (from >= n || SplitCommas(t, k + 1, from).size() != 1 || (item < from && t[item].k == K::Op && t[item].text == "*") ||
        Is(t, item, "DISTINCT") || Is(t, item, "ALL") || !type_and_columns(type, columns) || columns < 2)
        return t;
    int end = n;
    for (int r = k; r < n; r = NextSig(t, r))
        if (Is(t, r, "RETURNING") || Is(t, r, "LOG") || t[r].k == K::Semi) {
            end = r;
            break;
        }
    out.push_back(Raw(std::string("SELECT (") + kRow + "." + kRow + ").* FROM ("));
    Add(out, Slice(t, k, end));
    out.push_back(Raw(std::string(") ") + kRow + "(" + kRow + ") "));
    Add(out, Slice(t, end, n));
    return out;
}

// VALUE(x) of an alias x of an object table: the row as an object of its type.
void ValueOfAliases(Toks& t, const SessionState& session)
{
    int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
        if (!Is(t, i, "VALUE"))
            continue;
        int open = NextSig(t, i), arg = NextSig(t, open), close = NextSig(t, arg);
        int before = PrevSig(t, i);
        if (open >= n || t[open].k != K::LParen || arg >= n || !IsNameTok(t[arg]) || close >= n ||
            t[close].k != K::RParen || (before >= 0 && t[before].k == K::Dot))
            continue;
        const std::string alias = NameOf(t[arg]);
        // The alias stands after its table: "x t" or "x AS t".
        std::string type;
        for (int j = 0; j < n && type.empty(); ++j) {
            if (j == arg || !IsNameTok(t[j]) || NameOf(t[j]) != alias)
                continue;
            int p = PrevSig(t, j);
            if (Is(t, p, "AS"))
                p = PrevSig(t, p);
            if (p < 0 || !IsNameTok(t[p]))
                continue;
            int start = p;
            int dot = PrevSig(t, p);
            if (dot >= 0 && t[dot].k == K::Dot && PrevSig(t, dot) >= 0)
                start = PrevSig(t, dot);
            int after = n;
            type = ObjectTypeOf(session, TableAt(t, start, after));
        }
        if (type.empty())
            continue;
        Tok lead = Raw("((", t[i].pos);
        lead.heading = "VALUE(";
        Tok tail = Raw(")::" + type + ")");
        tail.heading = ")";
        Toks repl{lead, t[arg], tail};
        t.erase(t.begin() + i, t.begin() + close + 1);
        t.insert(t.begin() + i, repl.begin(), repl.end());
        n = static_cast<int>(t.size());
    }
}

}  // namespace

Toks ObjectTableRows(Toks t, const SessionState& session)
{
    if (!session.column_type)
        return t;
    bool value = false;
    for (int i = 0; i < static_cast<int>(t.size()) && !value; ++i)
        value = t[i].k == K::Ident && t[i].text.size() == 5 && Is(t, i, "VALUE");
    if (value)
        ValueOfAliases(t, session);
    if (Is(t, NextSig(t, -1), "INSERT"))
        t = WholeObjectInsert(t, session);
    return t;
}

}  // namespace sandbox
