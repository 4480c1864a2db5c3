/*
 * Turns chains of members after a call into nested calls and attribute selections. MethodChains
 * copies tokens until CallEnd recognizes a call followed by a dot and a name, then wraps the chain
 * once per link, so the leftmost call ends up innermost. It calls itself on the starting call and
 * on each argument list, which handles chains nested inside them. Tokens it adds carry headings
 * that spell the chain as the user wrote it.
 */
#include "sandbox/method_chains.h"

#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

bool Name(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

// An empty heading is stored as kNoHeading, which marks the token as adding nothing, rather than
// leaving the field blank.
Tok Headed(Tok k, const std::string& heading)
{
    k.heading = heading.empty() ? kNoHeading : heading;
    return k;
}

std::string HeadingOf(const Tok& k) { return k.k == K::QIdent ? NameOf(k) : Upper(k.text); }

// The end (one past the ")") of a call written as a dotted name and its
// arguments starting at i (`f(x)`, `pkg.f(x)`, `alias.col.m()`), or -1.
int CallEnd(const Toks& t, int i, int n, const std::function<bool(const std::string&)>& keyword)
{
    // Without this, a keyword before a parenthesis, as in SELECT (x).y, would be taken for a
    // function called SELECT.
    if (t[i].k == K::Ident && (keyword(Upper(t[i].text)) || Is(t, i, "MINUS") || Is(t, i, "RETURN")))
        return -1;
    int k = i;
    for (;;) {
        if (k >= n || !Name(t[k]))
            return -1;
        int next = NextSig(t, k);
        if (next < n && t[next].k == K::LParen) {
            int close = Match(t, next);
            return close < n ? close + 1 : -1;
        }
        if (next >= n || t[next].k != K::Dot)
            return -1;
        k = NextSig(t, next);
    }
}

}  // namespace

Toks MethodChains(Toks t, const std::function<bool(const std::string&)>& keyword)
{
    const int n = static_cast<int>(t.size());
    bool any = false;
    // Only a ")" followed by a dot can start a chain, so other statements return at once.
    for (int i = 0; i + 1 < n && !any; ++i)
        any = t[i].k == K::RParen && t[NextSig(t, i) < n ? NextSig(t, i) : i].k == K::Dot;
    if (!any)
        return t;
    Toks out;
    out.reserve(t.size() + 8);
    for (int i = 0; i < n;) {
        int p = PrevSig(t, i);
        // A name after a dot is the middle of a dotted name; the call was already tried from its
        // first part, so pkg.f(x) is taken whole.
        int end = Name(t[i]) && !(p >= 0 && t[p].k == K::Dot) ? CallEnd(t, i, n, keyword) : -1;
        int dot = end > 0 ? NextSig(t, end - 1) : n;
        if (end < 0 || dot >= n || t[dot].k != K::Dot || NextSig(t, dot) >= n || !Name(t[NextSig(t, dot)])) {
            out.push_back(t[i]);
            ++i;
            continue;
        }
        // The call, then each link of the chain wrapped around what came before.
        Toks chain = MethodChains(Slice(t, i, end), keyword);
        int last = end - 1;
        for (;;) {
            int d = NextSig(t, last);
            int name = d < n ? NextSig(t, d) : n;
            if (d >= n || t[d].k != K::Dot || name >= n || !Name(t[name]))
                break;
            int open = NextSig(t, name);
            const std::string member = NameOf(t[name]);
            if (open < n && t[open].k == K::LParen && Match(t, open) < n) {
                int close = Match(t, open);
                Toks link;
                link.push_back(Headed(Raw(QuotedName(member), t[i].pos), ""));
                link.push_back(Headed(Tok{K::LParen, "(", -1}, ""));
                // What was built so far becomes the first argument. f(x).a().b(2) gives "A"(f(x))
                // after one link and "B"("A"(f(x)), 2) after the next.
                link.insert(link.end(), chain.begin(), chain.end());
                if (HasSig(t, open + 1, close)) {
                    // The comma stands where the member name was written, so it carries that text:
                    // for f(x).m(3) the headings in order read F(X), .M( , 3 and the closing
                    // parenthesis.
                    link.push_back(Headed(Tok{K::Comma, ",", -1}, "." + HeadingOf(t[name]) + "("));
                    link.push_back(Space());
                    Add(link, MethodChains(Slice(t, open + 1, close), keyword));
                    link.push_back(Headed(Tok{K::RParen, ")", -1}, ")"));
                } else {
                    link.push_back(Headed(Tok{K::RParen, ")", -1}, "." + HeadingOf(t[name]) + "()"));
                }
                chain = std::move(link);
                last = close;
            } else {
                // SQL calls a method with parentheses always: a bare name is
                // an attribute.
                chain.insert(chain.begin(), Headed(Tok{K::LParen, "(", -1}, ""));
                chain.push_back(Headed(Tok{K::RParen, ")", -1}, ""));
                chain.push_back(Headed(Raw("." + QuotedName(member)), "." + HeadingOf(t[name])));
                last = name;
            }
        }
        out.insert(out.end(), chain.begin(), chain.end());
        // Resumes after the last link consumed, be it a closing parenthesis or an attribute name.
        i = last + 1;
    }
    return out;
}

}  // namespace sandbox
