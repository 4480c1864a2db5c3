// DBMS_LOB's writes (WRITEAPPEND, APPEND, WRITE, TRIM ...) change the LOB held
// in a variable. A CLOB here is a value, not a locator: a write through a
// LOB the unit fetched from a table (SELECT, FETCH, RETURNING ... INTO it)
// would leave the row as it was, where Oracle changes the row (or refuses
// an unlocked one). Such a write fails instead of answering wrongly. Not
// seen: a fetch written after the write that a loop runs first.
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::LobWriteThroughFetchedLocator(int member, int semi) const
{
    static const char* const writes[] = {"WRITEAPPEND", "APPEND", "WRITE", "TRIM", "ERASE", "COPY", "FRAGMENT_DELETE",
                                         "FRAGMENT_INSERT", "FRAGMENT_REPLACE", "LOADFROMFILE", "LOADCLOBFROMFILE"};
    bool write = false;
    for (const char* w : writes)
        write = write || W(member, w);
    int open = Next(member);
    if (!write || open >= semi || t_[open].k != K::LParen)
        return false;
    int name = Next(open);
    int after = Next(name);
    if (name >= semi || (t_[name].k != K::Ident && t_[name].k != K::QIdent) ||
        (after < semi && t_[after].k != K::Comma && t_[after].k != K::RParen))
        return false;
    std::string lob = NameOf(t_[name]);
    // The INTO lists written before the call (not INSERT INTO or MERGE INTO):
    // a LOB built first and fetched afterwards is still written as a value.
    int n = static_cast<int>(t_.size());
    for (int i = 0; i < member; i = Next(i)) {
        if (!W(i, "INTO"))
            continue;
        int before = PrevSig(t_, i);
        if (before >= 0 && (W(before, "INSERT") || W(before, "MERGE") || W(before, "ALL") || t_[before].k == K::RParen))
            continue;
        for (int k = Next(i); k < n && (t_[k].k == K::Ident || t_[k].k == K::QIdent); k = Next(k)) {
            if (NameOf(t_[k]) == lob)
                return true;
            k = Next(k);
            if (k >= n || t_[k].k != K::Comma)
                break;
        }
    }
    return false;
}

}  // namespace sandbox::plsql
