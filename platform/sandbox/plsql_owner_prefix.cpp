/*
 * Blanks the owner and its dot out of owner.pkg.member when a package specification is found for
 * that owner. Matching reads the input while edits go to a copy, so token indexes agree in both.
 */
#include "sandbox/plsql_owner_prefix.h"

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using tok::K;

tok::Toks WithoutOwnPrefix(const tok::Toks& t, const std::string& owner)
{
    tok::Toks out = t;
    if (owner.empty())
        return out;
    const int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
        if (!tok::IsNameTok(t[i]) || tok::NameOf(t[i]) != owner)
            continue;
        // Not a field or member of something before it.
        int p = tok::PrevSig(t, i);
        if (p >= 0 && t[p].k == K::Dot)
            continue;
        int d1 = tok::NextSig(t, i);
        int pkg = d1 < n ? tok::NextSig(t, d1) : n;
        int d2 = pkg < n ? tok::NextSig(t, pkg) : n;
        // Running out of tokens carries n through this chain, so testing member >= n first guards
        // the indexing after it.
        int member = d2 < n ? tok::NextSig(t, d2) : n;
        if (member >= n || t[d1].k != K::Dot || !tok::IsNameTok(t[pkg]) || t[d2].k != K::Dot ||
            !tok::IsNameTok(t[member]))
            continue;
        PackageSpec spec;
        const std::string name = tok::NameOf(t[pkg]);
        if (!FindSpec(owner, name, spec) || !spec.attributes.empty() || !spec.methods.empty())
            continue;
        // A stand-alone routine's specification declares itself alone.
        if (spec.functions.count(name) || (spec.members.size() == 1 && spec.members[0].name == name))
            continue;
        // Spaces and comments before the package name go too. With owner HR, HR.PAY.RUN becomes
        // three spaces, one space, then PAY.RUN.
        for (int k = i; k < pkg; ++k)
            out[k] = tok::Tok{K::Space, std::string(t[k].text.size(), ' '), t[k].pos};
        i = member;
    }
    return out;
}

}  // namespace sandbox::plsql
