#include "sandbox/cursor_expressions.h"

#include <set>

#include "sandbox/query_outline.h"
#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

// The names the row sources of every FROM clause in t[b, e) go by, at any depth.
std::set<std::string> SourceNames(const Toks& t, int b, int e)
{
    static const char* const ends[] = {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING",
                                       "UNION", "INTERSECT", "MINUS", "EXCEPT", "FETCH", "FOR"};
    std::set<std::string> names;
    for (int i = b; i < e; ++i) {
        if (!Is(t, i, "FROM"))
            continue;
        // The clause ends at its level's next keyword or closing parenthesis.
        int end = i + 1;
        for (; end < e; ++end) {
            if (t[end].k == K::LParen) {
                end = Match(t, end);
                continue;
            }
            if (t[end].k == K::RParen)
                break;
            bool stop = false;
            for (const char* w : ends)
                stop = stop || Is(t, end, w);
            if (stop)
                break;
        }
        for (auto [ib, ie] : SplitCommas(t, i + 1, std::min(end, e))) {
            std::vector<Tok> found;
            JoinedNames(t, ib, ie, found);
            for (const Tok& n : found)
                names.insert(NameOf(n));
        }
    }
    return names;
}

// The FROM keyword of the block whose select list holds t[at], or -1.
int BlockFrom(const Toks& t, int at)
{
    int depth = 0;
    for (int i = at; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen && --depth < 0)
            return -1;
        else if (depth == 0 && Is(t, i, "FROM"))
            return i;
    }
    return -1;
}

// The end of the FROM clause starting at `from` (its level's next clause).
int FromEnd(const Toks& t, int from)
{
    static const char* const ends[] = {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING",
                                       "UNION", "INTERSECT", "MINUS", "EXCEPT", "FETCH", "FOR"};
    int n = static_cast<int>(t.size());
    for (int i = from + 1; i < n; ++i) {
        if (t[i].k == K::LParen) {
            i = Match(t, i);
            continue;
        }
        if (t[i].k == K::RParen || t[i].k == K::Semi)
            return i;
        for (const char* w : ends)
            if (Is(t, i, w))
                return i;
    }
    return n;
}

}  // namespace

Toks CursorExpressions(Toks t, const std::function<std::string(const Toks&)>& emit)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k != K::Ident || !Is(t, i, "CURSOR"))
            continue;
        int open = NextSig(t, i);
        if (open >= static_cast<int>(t.size()) || t[open].k != K::LParen)
            continue;
        int first = NextSig(t, open);
        if (!Is(t, first, "SELECT") && !Is(t, first, "WITH"))
            continue;
        int close = Match(t, open);
        if (close >= static_cast<int>(t.size()))
            continue;
        // The row sources of the query around it, which the subquery may name.
        int from = BlockFrom(t, close + 1);
        std::set<std::string> outer = from < 0 ? std::set<std::string>() : SourceNames(t, from, FromEnd(t, from));
        std::set<std::string> inner = SourceNames(t, open + 1, close);
        // A bind or a cursor inside belongs to the statement's own text and
        // numbering: such a subquery is left to the server as written.
        bool plain = true;
        for (int k = open + 1; k < close && plain; ++k)
            plain = t[k].k != K::Bind && !Is(t, k, "CURSOR") && t[k].text.find('\x02') == std::string::npos;
        if (!plain)
            continue;
        // The outer row's values: alias.column where the alias is the outer
        // query's and not the subquery's own.
        Toks body;
        std::vector<Toks> values;
        for (int k = open + 1; k < close; ++k) {
            int dot = NextSig(t, k), column = NextSig(t, dot);
            if (IsNameTok(t[k]) && dot < close && t[dot].k == K::Dot && column < close && IsNameTok(t[column]) &&
                (PrevSig(t, k) < 0 || t[PrevSig(t, k)].k != K::Dot) &&
                (NextSig(t, column) >= close || t[NextSig(t, column)].k != K::Dot) && outer.count(NameOf(t[k])) &&
                !inner.count(NameOf(t[k]))) {
                values.push_back(Slice(t, k, column + 1));
                body.push_back(Raw(" \x02 "));
                k = column;
                continue;
            }
            body.push_back(t[k]);
        }
        std::string text = emit(body);
        std::vector<std::string> pieces;
        for (size_t at = 0;;) {
            size_t mark = text.find('\x02', at);
            pieces.push_back(text.substr(at, mark == std::string::npos ? std::string::npos : mark - at));
            if (mark == std::string::npos)
                break;
            at = mark + 1;
        }
        if (pieces.size() != values.size() + 1)
            continue;
        Toks call;
        std::string head = "\"SYS\".ora_cursor_expr(ARRAY[";
        for (size_t p = 0; p < pieces.size(); ++p)
            head += (p ? ", " : "") + SqlLiteral(pieces[p]);
        call.push_back(Raw(head + "]::text[], ARRAY[", t[i].pos));
        for (size_t v = 0; v < values.size(); ++v) {
            call.push_back(Raw(v ? ", pg_catalog.quote_nullable(" : "pg_catalog.quote_nullable("));
            Add(call, values[v]);
            call.push_back(Raw(") || '::' || pg_catalog.pg_typeof("));
            Add(call, values[v]);
            call.push_back(Raw(")::text"));
        }
        call.push_back(Raw("]::text[])"));
        // The heading stays the one the select list gave the item.
        for (Tok& k : call)
            k.heading = kNoHeading;
        t.erase(t.begin() + i, t.begin() + close + 1);
        t.insert(t.begin() + i, call.begin(), call.end());
        i += static_cast<int>(call.size()) - 1;
    }
    return t;
}

}  // namespace sandbox::tok
