#include "sandbox/multiset_operators.h"

#include <string>

#include "sandbox/text_case.h"

namespace sandbox {

using tok::Is;
using tok::K;
using tok::NextSig;
using tok::PrevSig;
using tok::Raw;
using tok::Space;
using tok::Tok;
using tok::Toks;

namespace {

// How a token changes the parenthesis depth. Text the PL/SQL translator
// put in may open or close a parenthesis the caller wrote ("(", "trunc(",
// ")", a local type's constructor "ARRAY[" ... "]::numeric[]"), so its
// parentheses and brackets outside quotes count too.
int Delta(const Tok& k)
{
    if (k.k == K::LParen)
        return 1;
    if (k.k == K::RParen)
        return -1;
    if (k.k != K::Raw)
        return 0;
    int d = 0;
    char quote = 0;
    for (char c : k.text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++d;
        } else if (c == ')' || c == ']') {
            --d;
        }
    }
    return d;
}

bool Word(const Tok& k)
{
    return k.k == K::Ident || k.k == K::QIdent || k.k == K::Bind || k.k == K::String || k.k == K::Number ||
           (k.k == K::Raw && Delta(k) == 0 && !k.text.empty());
}

// Words that end a condition's left operand, looking back.
bool ConditionBoundary(const Toks& t, int i)
{
    const Tok& k = t[i];
    if (k.k == K::Comma || k.k == K::Semi)
        return true;
    if (k.k == K::Op)
        return k.text == ":=" || k.text == "=" || k.text == "<>" || k.text == "!=" || k.text == "~=" ||
               k.text == "^=" || k.text == "<" || k.text == ">" || k.text == "<=" || k.text == ">=" ||
               k.text == "=>";
    if (k.k != K::Ident)
        return false;
    for (const char* w : {"AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "WHERE", "IF", "ELSIF", "WHILE", "RETURN",
                          "SELECT", "ON", "HAVING", "CASE", "BEGIN", "LOOP", "INTO", "BY", "SET", "VALUES", "UNTIL",
                          "DISTINCT", "ALL", "IN", "BETWEEN", "LIKE", "IS", "EXIT", "START", "CONNECT", "PRIOR"})
        if (Is(t, i, w))
            return true;
    return false;
}

// The first token of the group that ends at `close` (walking back), or -1.
int GroupStart(const Toks& t, int close)
{
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        depth += Delta(t[i]);
        if (depth == 0)
            return i;
        if (depth > 0)
            return -1;
    }
    return -1;
}

// One past the group that opens at `open`, or -1.
int GroupEnd(const Toks& t, int open)
{
    int depth = 0;
    for (int i = open; i < static_cast<int>(t.size()); ++i) {
        depth += Delta(t[i]);
        if (depth == 0)
            return i + 1;
        if (depth < 0)
            return -1;
    }
    return -1;
}

// The first token of the operand that ends just before `op`: a name (with
// dots), a call, a literal, or a parenthesized expression; -1 if none.
int PrimaryStart(const Toks& t, int op)
{
    int j = PrevSig(t, op);
    int start = -1;
    while (j >= 0) {
        int d = Delta(t[j]);
        if (d < 0) {
            int g = GroupStart(t, j);
            if (g < 0)
                return -1;
            start = g;
            // A group opened by a token of its own ("f(") is a call already;
            // the PL/SQL translator writes a local routine's "(" apart.
            if (t[g].k == K::LParen || (t[g].k == K::Raw && t[g].text == "(")) {
                int p = PrevSig(t, g);
                if (p >= 0 && (t[p].k == K::Ident || t[p].k == K::QIdent || (t[p].k == K::Raw && Delta(t[p]) == 0)) &&
                    !ConditionBoundary(t, p))
                    start = p;
            }
        } else if (Word(t[j]) && !(t[j].k == K::Ident && ConditionBoundary(t, j))) {
            start = j;
            // A function named without arguments, which the PL/SQL
            // translator gives its "()".
            if (int f = PrevSig(t, j); t[j].k == K::Raw && t[j].text == "()" && f >= 0 &&
                                       (t[f].k == K::Ident || t[f].k == K::QIdent) && !ConditionBoundary(t, f))
                start = f;
        } else {
            return start;
        }
        int p = PrevSig(t, start);
        if (p < 0 || t[p].k != K::Dot)
            return start;
        j = PrevSig(t, p);
    }
    return start;
}

// One past the operand that starts at (or after) `from`; -1 if none.
int PrimaryEnd(const Toks& t, int from)
{
    int j = from;
    if (j < static_cast<int>(t.size()) && !tok::Sig(t[j]))
        j = NextSig(t, j);
    int n = static_cast<int>(t.size());
    if (j >= n)
        return -1;
    int end;
    if (Delta(t[j]) > 0) {
        end = GroupEnd(t, j);
    } else if (Word(t[j])) {
        end = j + 1;
    } else {
        return -1;
    }
    while (end > 0 && end <= n) {
        int k = NextSig(t, end - 1);
        if (k < n && Delta(t[k]) > 0 && (t[k].k == K::LParen || (t[k].k == K::Raw && t[k].text == "("))) {
            end = GroupEnd(t, k);
        } else if (k < n && t[k].k == K::Raw && t[k].text == "()") {
            end = k + 1;
        } else if (k < n && t[k].k == K::Dot) {
            int m = NextSig(t, k);
            if (m >= n || !(t[m].k == K::Ident || t[m].k == K::QIdent))
                return end;
            end = m + 1;
        } else {
            break;
        }
    }
    return end;
}

// The first token of a condition's left operand ending before `op`: back to
// an operator or word that binds less, an unmatched "(" or the start.
int ConditionStart(const Toks& t, int op)
{
    int depth = 0, start = -1;
    for (int i = op - 1; i >= 0; --i) {
        if (!tok::Sig(t[i]))
            continue;
        int d = Delta(t[i]);
        if (depth == 0 && d <= 0 && ConditionBoundary(t, i))
            break;
        if (depth - d < 0)
            break;  // the "(" the condition stands in
        depth -= d;
        start = i;
    }
    return depth == 0 ? start : -1;
}

Tok Headed(Tok k, const std::string& heading)
{
    k.heading = heading.empty() ? tok::kNoHeading : heading;
    return k;
}

// function(a, b) for [ab, ae) and [bb, be) (no b when bb < 0); `words`
// (the operator as written, from ae to bb or to the end) keep the heading an
// unnamed select item has.
Toks Call(const std::string& function, const Toks& t, int ab, int ae, int bb, int be, const std::string& tail,
          const std::string& words)
{
    // Parentheses of their own kind, so the select list is still split at
    // its own commas only.
    Toks out;
    out.push_back(Headed(Raw("\"SYS\"." + tok::QuotedName(function), t[ab].pos), ""));
    out.push_back(Headed(Tok{K::LParen, "(", -1}, ""));
    out.insert(out.end(), t.begin() + ab, t.begin() + ae);
    if (bb >= 0) {
        out.push_back(Headed(Tok{K::Comma, ",", -1}, words));
        out.push_back(Space());
        out.insert(out.end(), t.begin() + bb, t.begin() + be);
        if (!tail.empty())
            out.push_back(Headed(Raw(tail), ""));
        out.push_back(Headed(Tok{K::RParen, ")", -1}, ""));
    } else {
        out.push_back(Headed(Tok{K::RParen, ")", -1}, words));
    }
    return out;
}

Toks Negated(Toks call)
{
    call.insert(call.begin(), {Headed(Tok{K::LParen, "(", -1}, ""), Headed(Raw("NOT "), "")});
    call.push_back(Headed(Tok{K::RParen, ")", -1}, ""));
    return call;
}

void Replace(Toks& t, int b, int e, Toks with)
{
    t.erase(t.begin() + b, t.begin() + e);
    t.insert(t.begin() + b, with.begin(), with.end());
}

// a MULTISET UNION|INTERSECT|EXCEPT [ALL|DISTINCT] b, left to right, or
// (comparisons) the comparison words, which bind less; false when there is
// none left.
bool OneBinary(Toks& t, bool comparisons)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k != K::Ident)
            continue;
        std::string function;
        std::string tail;
        int right = -1;
        if (!comparisons && Is(t, i, "MULTISET")) {
            int w = NextSig(t, i);
            if (Is(t, w, "UNION"))
                function = "ora$ms_union";
            else if (Is(t, w, "INTERSECT"))
                function = "ora$ms_intersect";
            else if (Is(t, w, "EXCEPT"))
                function = "ora$ms_except";
            else
                continue;
            int q = NextSig(t, w);
            bool distinct = Is(t, q, "DISTINCT");
            right = distinct || Is(t, q, "ALL") ? NextSig(t, q) : q;
            tail = distinct ? ", true" : ", false";
        } else if (comparisons && (t[i].text == kMultisetEqual || t[i].text == kMultisetNotEqual)) {
            function = "ora$ms_equal";
            right = NextSig(t, i);
        } else {
            continue;
        }
        int ab = PrimaryStart(t, i);
        int be = PrimaryEnd(t, right);
        if (ab < 0 || be < 0)
            continue;
        int ae = PrevSig(t, i) + 1;
        bool negate = t[i].text == kMultisetNotEqual;
        std::string words = function == "ora$ms_equal" ? (negate ? "<>" : "=") : tok::HeadingText(t, i, right);
        Toks call = Call(function, t, ab, ae, right, be, tail, words);
        Replace(t, ab, be, negate ? Negated(call) : call);
        return true;
    }
    return false;
}

// x [NOT] MEMBER [OF] c, a [NOT] SUBMULTISET [OF] b, c IS [NOT] A SET,
// c IS [NOT] EMPTY; false when there is none left.
bool OneCondition(Toks& t)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k != K::Ident)
            continue;
        std::string function;
        int right = -1, op = i;
        bool negate = false;
        int after = -1;  // one past the condition's words when it has no right operand
        if (Is(t, i, "MEMBER") || Is(t, i, "SUBMULTISET")) {
            int n = NextSig(t, i);
            if (Is(t, n, "FUNCTION") || Is(t, n, "PROCEDURE"))
                continue;
            function = Is(t, i, "MEMBER") ? "ora$ms_member" : "ora$ms_submultiset";
            right = Is(t, n, "OF") ? NextSig(t, n) : n;
            int p = PrevSig(t, i);
            if (Is(t, p, "NOT")) {
                negate = true;
                op = p;
            }
        } else if (Is(t, i, "IS")) {
            int n = NextSig(t, i);
            if (Is(t, n, "NOT")) {
                negate = true;
                n = NextSig(t, n);
            }
            if (Is(t, n, "A") && Is(t, NextSig(t, n), "SET")) {
                function = "ora$ms_is_set";
                after = NextSig(t, n) + 1;
            } else if (Is(t, n, "EMPTY")) {
                function = "ora$ms_is_empty";
                after = n + 1;
            } else {
                continue;
            }
        } else {
            continue;
        }
        int ab = ConditionStart(t, op);
        if (ab < 0)
            continue;
        int ae = PrevSig(t, op) + 1;
        Toks call;
        int end;
        if (after >= 0) {
            call = Call(function, t, ab, ae, -1, -1, "", tok::HeadingText(t, op, after));
            end = after;
        } else {
            end = PrimaryEnd(t, right);
            if (end < 0)
                continue;
            call = Call(function, t, ab, ae, right, end, "", tok::HeadingText(t, op, right));
        }
        Replace(t, ab, end, negate ? Negated(call) : call);
        return true;
    }
    return false;
}

// Whether SET at i is the function, not UPDATE's SET (a column list may
// follow it in parentheses: UPDATE t SET (a, b) = ...).
bool SetFunction(const Toks& t, int i)
{
    int n = NextSig(t, i);
    if (n >= static_cast<int>(t.size()) || t[n].k != K::LParen)
        return false;
    int p = PrevSig(t, i);
    if (p < 0)
        return true;
    if (t[p].k == K::Ident)
        return ConditionBoundary(t, p) && !Is(t, p, "SET");
    return t[p].k != K::QIdent && t[p].k != K::RParen;
}

}  // namespace

bool HasMultisetWords(const Toks& t)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].k != K::Ident)
            continue;
        const std::string& w = t[i].text;
        if (w.size() < 3 || w.size() > 18)
            continue;
        if (Is(t, i, "MULTISET") || Is(t, i, "MEMBER") || Is(t, i, "SUBMULTISET") || Is(t, i, "CARDINALITY") ||
            Is(t, i, "EMPTY") || Is(t, i, "SET") || w == kMultisetEqual || w == kMultisetNotEqual)
            return true;
    }
    return false;
}

Toks MultisetOperators(Toks t)
{
    if (!HasMultisetWords(t))
        return t;
    // CAST(MULTISET(subquery) AS type): the subquery's rows as an array.
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!Is(t, i, "MULTISET"))
            continue;
        int open = NextSig(t, i);
        int q = open < static_cast<int>(t.size()) && t[open].k == K::LParen ? NextSig(t, open) : -1;
        if (q >= 0 && (Is(t, q, "SELECT") || Is(t, q, "WITH")))
            t[i] = Headed(Raw("ARRAY", t[i].pos), "MULTISET");
    }
    // Functions: CARDINALITY(c) and SET(c).
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        int n = NextSig(t, i);
        if (n >= static_cast<int>(t.size()) || t[n].k != K::LParen || (PrevSig(t, i) >= 0 && t[PrevSig(t, i)].k == K::Dot))
            continue;
        if (Is(t, i, "CARDINALITY"))
            t[i] = Headed(Raw("\"SYS\".\"ora$ms_cardinality\"", t[i].pos), "CARDINALITY");
        else if (Is(t, i, "SET") && SetFunction(t, i))
            t[i] = Headed(Raw("\"SYS\".\"ora$ms_set\"", t[i].pos), "SET");
    }
    while (OneBinary(t, false)) {
    }
    while (OneBinary(t, true)) {
    }
    while (OneCondition(t)) {
    }
    return t;
}

}  // namespace sandbox
