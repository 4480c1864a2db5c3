#include "sandbox/object_null_tests.h"

#include <map>
#include <utility>

namespace sandbox::tok {

namespace {

bool Name(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

// Whether a server type is a schema's object type ("T" or "O"."T"); a
// collection ends in [], a built-in type is unquoted.
bool ObjectTypeName(const std::string& server)
{
    size_t quotes = 0;
    for (char c : server) {
        if (c == '"')
            ++quotes;
        else if ((quotes % 2 == 1 && (c == '.' || c == '$')) || (quotes % 2 == 0 && c != '.'))
            return false;
    }
    return quotes == 2 || quotes == 4;
}

// Words after which a name chain is a whole operand of IS, not the end of a
// larger expression (`a + b IS NULL` tests the sum).
bool OperandStart(const Toks& t, int q)
{
    if (q < 0 || t[q].k == K::LParen || t[q].k == K::Comma)
        return true;
    for (const char* w : {"WHERE", "AND", "OR", "NOT", "WHEN", "SELECT", "ON", "HAVING", "THEN", "ELSE", "DISTINCT"})
        if (Is(t, q, w))
            return true;
    return false;
}

struct Source {
    std::string table;  // server name
    std::string name;   // as Oracle names it in the statement (the table's own name)
    std::string alias;
};

bool Reserved(const Toks& t, int i)
{
    for (const char* w : {"WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "ON", "USING",
                          "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "INTERSECT", "MINUS", "SET",
                          "VALUES", "PARTITION", "SAMPLE", "AS", "FOR", "FETCH", "OFFSET", "WINDOW", "MODEL",
                          "PIVOT", "UNPIVOT", "OUTER", "SELECT", "RETURNING", "RETURN", "LOG", "WITH"})
        if (Is(t, i, w))
            return true;
    return false;
}

// The tables and views the statement names after FROM, JOIN, UPDATE, INTO
// and USING, with their aliases.
std::vector<Source> Sources(const Toks& t)
{
    std::vector<Source> out;
    const int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
        if (!(Is(t, i, "FROM") || Is(t, i, "JOIN") || Is(t, i, "UPDATE") || Is(t, i, "INTO") || Is(t, i, "USING")))
            continue;
        bool from = Is(t, i, "FROM");
        for (int k = NextSig(t, i); k < n && Name(t[k]) && !Reserved(t, k);) {
            Source s;
            s.table = QuotedName(NameOf(t[k]));
            s.name = NameOf(t[k]);
            int next = NextSig(t, k);
            if (next < n && t[next].k == K::Dot && NextSig(t, next) < n && Name(t[NextSig(t, next)])) {
                k = NextSig(t, next);
                s.table += "." + QuotedName(NameOf(t[k]));
                s.name = NameOf(t[k]);
                next = NextSig(t, k);
            }
            if (next < n && Name(t[next]) && !Reserved(t, next)) {
                s.alias = NameOf(t[next]);
                next = NextSig(t, next);
            }
            out.push_back(s);
            if (!from || next >= n || t[next].k != K::Comma)
                break;
            k = NextSig(t, next);
        }
    }
    return out;
}

}  // namespace

Toks ObjectNullTests(Toks t, const SessionState& session)
{
    const int n = static_cast<int>(t.size());
    std::vector<int> tests;
    for (int i = 0; i < n; ++i) {
        if (!Is(t, i, "IS"))
            continue;
        int k = NextSig(t, i);
        if (Is(t, k, "NOT"))
            k = NextSig(t, k);
        if (Is(t, k, "NULL"))
            tests.push_back(i);
    }
    if (tests.empty() || !session.column_type)
        return t;
    const std::vector<Source> sources = Sources(t);
    if (sources.empty())
        return t;
    std::map<std::pair<std::string, std::string>, std::string> types;
    auto type_of = [&](const std::string& table, const std::string& column) -> const std::string& {
        auto key = std::make_pair(table, column);
        auto it = types.find(key);
        if (it == types.end())
            it = types.emplace(key, session.column_type(table, column)).first;
        return it->second;
    };
    // Whether parts, read from `table` on, end in an object.
    auto object_at = [&](std::string table, const std::vector<std::string>& parts, size_t from) {
        for (size_t p = from; p < parts.size(); ++p) {
            const std::string& type = type_of(table, parts[p]);
            if (type.empty() || !ObjectTypeName(type))
                return false;
            table = type;
        }
        return from < parts.size();
    };
    for (int is : tests) {
        // The name chain right before IS: col, t.col, t.col.attr ...
        int e = PrevSig(t, is);
        if (e < 0 || !Name(t[e]))
            continue;
        std::vector<std::string> parts{NameOf(t[e])};
        int b = e;
        while (PrevSig(t, b) >= 0 && t[PrevSig(t, b)].k == K::Dot && PrevSig(t, PrevSig(t, b)) >= 0 &&
               Name(t[PrevSig(t, PrevSig(t, b))])) {
            b = PrevSig(t, PrevSig(t, b));
            parts.insert(parts.begin(), NameOf(t[b]));
        }
        if (!OperandStart(t, PrevSig(t, b)))
            continue;
        bool object = false;
        for (const Source& s : sources) {
            if (parts.size() >= 2 && (parts[0] == s.alias || (s.alias.empty() && parts[0] == s.name)))
                object = object_at(s.table, parts, 1);
            else if (parts.size() >= 3 && QuotedName(parts[0]) + "." + QuotedName(parts[1]) == s.table)
                object = object_at(s.table, parts, 2);
            if (!object && parts.size() == 1)
                object = object_at(s.table, parts, 0);
            if (object)
                break;
        }
        if (!object)
            continue;
        int k = NextSig(t, is);
        bool negated = Is(t, k, "NOT");
        // The server tells a composite that is NULL itself from one whose
        // fields are all NULL only by this comparison.
        t[is] = Raw(negated ? "IS DISTINCT FROM" : "IS NOT DISTINCT FROM", t[is].pos);
        if (negated)
            t[k] = Raw("", t[k].pos);
    }
    return t;
}

}  // namespace sandbox::tok
