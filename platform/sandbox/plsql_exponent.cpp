// PL/SQL's exponent operator `a ** b`. It binds tighter than any other
// operator, unary minus included (-2 ** 2 is -4), so its operands are the
// primaries beside it: a name (with its fields, subscripts, attributes or
// arguments), a literal, a bind or a parenthesised expression; the right one
// may carry a sign (2 ** -1). The server has no such operator: the pair
// becomes a call of POWER, which keeps NUMBER's exact results. Oracle's SQL
// has no ** either, so SQL keeps it and fails as Oracle's does.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool IsExponent(const Tok& k) { return k.k == K::Op && k.text == "**"; }

bool Operand(const Tok& k)
{
    return k.k == K::Ident || k.k == K::QIdent || k.k == K::Number || k.k == K::String || k.k == K::Bind;
}

}  // namespace

bool BodyTranslator::HasExponent(int b, int e) const
{
    for (int k = b; k < e; ++k)
        if (IsExponent(t_[k]))
            return true;
    return false;
}

int BodyTranslator::PrimaryEnd(int i, int e) const
{
    int last;
    if (t_[i].k == K::LParen)
        last = Match(t_, i);
    else if (Operand(t_[i]))
        last = i;
    else
        return -1;
    if (last >= e)
        return -1;
    // Its fields, subscripts, arguments and attributes: r.f, v(i), f(x).g, c%ROWCOUNT.
    for (;;) {
        int n = Next(last);
        if (n < e && t_[n].k == K::LParen && t_[last].k != K::Number && t_[last].k != K::String) {
            last = Match(t_, n);
            if (last >= e)
                return -1;
        } else if (n < e && (t_[n].k == K::Dot || (t_[n].k == K::Op && t_[n].text == "%")) && Next(n) < e &&
                   (t_[Next(n)].k == K::Ident || t_[Next(n)].k == K::QIdent)) {
            last = Next(n);
        } else {
            return Next(last);
        }
    }
}

int BodyTranslator::PowerCall(int b, int i, int e, Toks& x)
{
    int p = PrevSig(t_, i);
    if (p >= b && (t_[p].k == K::Dot || (t_[p].k == K::Op && t_[p].text == "%") ||
                   (t_[i].k == K::LParen && (t_[p].k == K::Ident || t_[p].k == K::QIdent || t_[p].k == K::RParen))))
        return -1;  // inside a primary, not its start
    int end = PrimaryEnd(i, e);
    if (end < 0 || end >= e || !IsExponent(t_[end]))
        return -1;
    Toks call = Prepare(i, end, false);
    int op = end;
    while (op < e && IsExponent(t_[op])) {
        // The power may carry a sign: 2 ** -1.
        int q = Next(op);
        while (q < e && t_[q].k == K::Op && (t_[q].text == "-" || t_[q].text == "+"))
            q = Next(q);
        int right = q < e ? PrimaryEnd(q, e) : -1;
        if (right < 0)
            Fail(q, "\n\n   ( - + case mod new not null <an identifier>");
        Toks power = Prepare(Next(op), right, false);
        // a ** b ** c is taken from the left.
        Toks outer{Raw("\"SYS\".power(", t_[i].pos)};
        outer.insert(outer.end(), call.begin(), call.end());
        outer.push_back(Raw(", "));
        outer.insert(outer.end(), power.begin(), power.end());
        outer.push_back(Raw(")"));
        call.swap(outer);
        end = right;
        op = right;
    }
    x.insert(x.end(), call.begin(), call.end());
    return PrevSig(t_, end);
}

}  // namespace sandbox::plsql
