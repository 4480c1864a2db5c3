/*
 * Turns collection reads in a FROM list into lateral subqueries over unnest. TableCollections
 * scans for the word TABLE, lets FromItemStart and ReadsBuiltinTableFunction rule out other uses,
 * then edits its own copy of the tokens. The original parentheses and their contents stay in place
 * as the arguments of unnest.
 */
#include "sandbox/table_collections.h"

#include <string>

#include "sandbox/sys_collection_types.h"
#include "sandbox/text_case.h"

namespace sandbox {

using tok::Is;
using tok::IsNameTok;
using tok::NameOf;
using tok::K;
using tok::Match;
using tok::NextSig;
using tok::PrevSig;
using tok::Tok;
using tok::Toks;

namespace {

bool FromItemStart(const Toks& t, int i)
{
    const int open = NextSig(t, i);
    const int before = PrevSig(t, i);
    return open < static_cast<int>(t.size()) && t[open].k == K::LParen && before >= 0 &&
           (Is(t, before, "FROM") || Is(t, before, "JOIN") || t[before].k == K::Comma);
}

// What may follow a FROM item when it has no alias.
bool EndsFromItem(const Toks& t, int k)
{
    if (k >= static_cast<int>(t.size()))
        return true;
    // Punctuation ends the item, while a quoted name is taken as its alias. An unquoted word is an
    // alias unless the list below has it.
    if (t[k].k != K::Ident)
        return t[k].k != K::QIdent;
    for (const char* w : {"WHERE", "JOIN", "ON", "USING", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL",
                          "OUTER", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "MINUS", "INTERSECT",
                          "EXCEPT", "FETCH", "OFFSET", "FOR", "MODEL", "PIVOT", "UNPIVOT", "WINDOW", "LIMIT",
                          "INTO", "SET", "RETURNING", "RETURN", "LOG", "VALUES", "SELECT", "WHEN", "THEN"})
        if (Is(t, k, w))
            return true;
    return false;
}

// Raw tokens never match a word test, so later passes do not see the SELECT inside the inserted
// text. Position -1 marks it as added.
Tok Text(const std::string& s) { return Tok{K::Raw, s, -1}; }

}  // namespace

bool ReadsBuiltinTableFunction(const Toks& t, int i)
{
    const int name = NextSig(t, NextSig(t, i));
    if (name >= static_cast<int>(t.size()) || t[name].k != K::Ident)
        return false;
    const int dot = NextSig(t, name);
    if (dot >= static_cast<int>(t.size()) || t[dot].k != K::Dot)
        return false;
    std::string head = Upper(t[name].text);
    if (head == "SYS") {
        // SYS's own collection types are collections like any other's.
        const int member = NextSig(t, dot);
        // SYS.name counts as built in unless it is one of the known collection types.
        return member >= static_cast<int>(t.size()) || !IsNameTok(t[member]) ||
               !IsSysCollectionType(NameOf(t[member]));
    }
    return head.rfind("DBMS_", 0) == 0 || head.rfind("UTL_", 0) == 0;
}

Toks TableCollections(const Toks& t)
{
    Toks out = t;
    int made = 0;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        if (!Is(out, i, "TABLE") || !FromItemStart(out, i) || ReadsBuiltinTableFunction(out, i))
            continue;
        const int open = NextSig(out, i);
        const int close = Match(out, open);
        // Unclosed or empty parentheses are left as written.
        if (close >= static_cast<int>(out.size()) || NextSig(out, open) >= close)
            continue;
        int next = NextSig(out, close);
        bool aliased = !EndsFromItem(out, next) || Is(out, next, "AS");
        std::string tail = " AS \"COLUMN_VALUE\")";
        // Numbered so that two items without an alias get different names, TABLE$1 and TABLE$2.
        if (!aliased)
            tail += " \"TABLE$" + std::to_string(++made) + "\"";
        // Inserting behind the closing parenthesis leaves index i valid for the replacement below.
        out.insert(out.begin() + close + 1, Text(tail));
        out[i] = Text("LATERAL (SELECT * FROM pg_catalog.unnest");
        i = close + 1;
    }
    return out;
}

}  // namespace sandbox
