/*
 * Records the text, name and deferral flags of each parenthesized CHECK condition in a table DDL
 * statement. Texts are cut from the original SQL through token positions, while the deferral words
 * are blanked in the token list. The collected items leave as one JSON array inside a marker
 * comment.
 */
#include "sandbox/check_constraints.h"

#include <vector>

#include "sandbox/json_text.h"

namespace sandbox {

using namespace tok;

namespace {

Tok Blank(const Tok& at) { return Tok{K::Space, " ", at.pos}; }

}  // namespace

std::string TakeCheckConstraints(Toks& t, const std::string& sql)
{
    std::vector<int> s = SigIndexes(t);
    if (s.size() < 4 || !IsTableDdl(t, s))
        return "";
    std::string items;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        int open = s[k + 1];
        // WITH before CHECK rules the match out, since that is an option of another clause and not
        // a constraint.
        if (!Is(t, s[k], "CHECK") || t[open].k != K::LParen || (k > 0 && Is(t, s[k - 1], "WITH")))
            continue;
        int close = Match(t, open);
        int b = NextSig(t, open), e = PrevSig(t, close);
        // Both ends of the condition need a source position, because the text is cut from `sql`
        // and not rebuilt from tokens.
        if (close >= static_cast<int>(t.size()) || b >= close || t[b].pos < 0 || t[e].pos < 0)
            continue;
        Json item;
        if (k >= 2 && Is(t, s[k - 2], "CONSTRAINT") && IsNameTok(t[s[k - 1]]))
            item.Str("name", NameOf(t[s[k - 1]]));
        item.Str("text", sql.substr(t[b].pos, t[e].pos + t[e].text.size() - t[b].pos));
        // The deferral clauses after the condition, in either order;
        // INITIALLY DEFERRED alone makes the constraint deferrable.
        bool deferrable = false, deferred = false;
        for (int i = NextSig(t, close); i < static_cast<int>(t.size());) {
            int n = NextSig(t, i);
            if (Is(t, i, "DEFERRABLE")) {
                deferrable = true;
                // Blanking instead of erasing keeps the token count, so the indexes in `s` stay
                // valid for the following checks.
                t[i] = Blank(t[i]);
            } else if (Is(t, i, "NOT") && Is(t, n, "DEFERRABLE")) {
                t[i] = Blank(t[i]);
                t[n] = Blank(t[n]);
                n = NextSig(t, n);
            } else if (Is(t, i, "INITIALLY") && (Is(t, n, "DEFERRED") || Is(t, n, "IMMEDIATE"))) {
                deferred = Is(t, n, "DEFERRED");
                t[i] = Blank(t[i]);
                t[n] = Blank(t[n]);
                n = NextSig(t, n);
            } else {
                break;
            }
            i = n;
        }
        item.Raw("deferrable", deferrable || deferred ? "true" : "false");
        item.Raw("deferred", deferred ? "true" : "false");
        items += (items.empty() ? "" : ",") + item.Text();
    }
    return items.empty() ? "" : " /*sandbox-checks:" + Hex("[" + items + "]") + "*/";
}

}  // namespace sandbox
