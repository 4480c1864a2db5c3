/*
 * Walks the significant tokens, jumping over parenthesized groups, and accepts an AS only when
 * SELECT, WITH or an opening parenthesis follows it.
 */
#include "sandbox/ctas_tables.h"

namespace sandbox {

using namespace tok;

int CtasQueryAt(const Toks& t, int from)
{
    const int n = static_cast<int>(t.size());
    for (int i = from; i >= 0 && i < n; i = NextSig(t, i)) {
        if (t[i].k == K::LParen) {
            i = Match(t, i);
            continue;
        }
        const int next = NextSig(t, i);
        if (Is(t, i, "AS") && next < n && (Is(t, next, "SELECT") || Is(t, next, "WITH") || t[next].k == K::LParen))
            return i;
    }
    return -1;
}

}  // namespace sandbox
