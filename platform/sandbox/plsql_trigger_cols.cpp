// The header's part of a trigger's column use: UPDATE OF lists the columns
// whose change fires it, and a WHEN condition reads NEW.c and OLD.c (without
// colons there). The body's part comes from its translation.
#include "sandbox/plsql_trigger_cols.h"

#include <set>

#include "sandbox/json_text.h"

namespace sandbox::plsql {

using namespace tok;

// Merges the columns named by a trigger's header into the usage bits its body already gathered,
// and returns them as one JSON member. One pass over the header collects the UPDATE OF list and
// the WHEN condition's row references; listed columns join the map last, so each column gets a
// single entry.
std::string TriggerColumnsJson(const Toks& t, int header, int body, const std::map<std::string, std::string>& aliases,
                               std::map<std::string, int> used)
{
    std::set<std::string> listed;
    int n = static_cast<int>(t.size());
    for (int i = header; i < body && i < n; i = NextSig(t, i)) {
        if (Is(t, i, "UPDATE") && Is(t, NextSig(t, i), "OF")) {
            // OR and ON are words too, so they must end the list explicitly: UPDATE OF A, B OR
            // INSERT lists just A and B.
            for (i = NextSig(t, NextSig(t, i)); i < body && (t[i].k == K::Ident || t[i].k == K::QIdent) &&
                                                !Is(t, i, "OR") && !Is(t, i, "ON");
                 i = NextSig(t, i)) {
                listed.insert(NameOf(t[i]));
                if (t[NextSig(t, i)].k == K::Comma)
                    i = NextSig(t, i);
            }
        }
        if (Is(t, i, "WHEN") && NextSig(t, i) < n && t[NextSig(t, i)].k == K::LParen) {
            int close = Match(t, NextSig(t, i));
            for (int k = NextSig(t, i); k < close; k = NextSig(t, k)) {
                if (t[k].k != K::Ident)
                    continue;
                std::string which = NameOf(t[k]);
                // With REFERENCING NEW AS N, N.SAL counts as NEW.SAL.
                if (auto a = aliases.find(which); a != aliases.end())
                    which = a->second;
                int dot = NextSig(t, k), col = NextSig(t, dot);
                if ((which == "NEW" || which == "OLD") && col < close && t[dot].k == K::Dot &&
                    (t[col].k == K::Ident || t[col].k == K::QIdent))
                    used[NameOf(t[col])] |= which == "NEW" ? 1 : 2;
            }
            i = close;
        }
    }
    // emplace keeps existing bits, so 0 marks a column that is listed but otherwise unused.
    for (const std::string& c : listed)
        used.emplace(c, 0);
    std::string out;
    for (const auto& [col, usage] : used)
        out += (out.empty() ? "" : ",") + JsonString(col) + ":{\"list\":" + (listed.count(col) ? "true" : "false") +
               ",\"usage\":" + std::to_string(usage) + "}";
    return "\"trigger_cols\":{" + out + "}";
}

}  // namespace sandbox::plsql
