// A declarative part holds its variables, types and other items before its
// subprogram bodies: after the first body only subprograms, cursors and
// pragmas may follow. The server would take a variable declared there as
// any other; Oracle's parser refuses it at its first token.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::RoutineHasBody(int i) const
{
    int n = static_cast<int>(t_.size());
    for (int k = Next(i); k < n; k = Next(k)) {
        if (t_[k].k == K::LParen)
            k = Match(t_, k);
        else if (t_[k].k == K::Semi)
            return false;
        else if (W(k, "IS") || W(k, "AS"))
            return true;
    }
    return false;
}

void BodyTranslator::ItemAfterBodies(int i, bool package_body)
{
    if (W(i, "PRAGMA") || W(i, "CURSOR"))
        return;
    // judgment: Oracle's list is taken to be what its parser names there
    // (a package body may end, a block or subprogram only begin).
    Fail(i, package_body ? "\n\n   begin end function pragma procedure" : "\n\n   begin function pragma procedure");
}

}  // namespace sandbox::plsql
