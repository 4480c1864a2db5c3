// Methods of object types named without an object: inside a type body a
// method calls the others bare (`RETURN area * 2;`, `grow(2);`), which
// PL/SQL takes as calls on SELF (static ones on the type); and a method
// called on what a function returns (`unit().area()`), which the server
// reaches through the method's hand-on routine of its own name (the one
// SQL's column.method() calls), picked by the object's type.
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_spec_registry.h"

namespace sandbox::plsql {

using namespace tok;

// A function of the user's (a local routine, a member of the unit, a
// stored function or an object type's constructor), not one of the
// server's, whose results have no methods here.
bool BodyTranslator::UserFunction(const std::string& name) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->functions.count(name))
            return true;
    if (spec_ && (spec_->functions.count(name) || spec_->methods.count(name)))
        return true;
    const PackageSpec* stored = SpecOf(ctx_.owner, name);
    return stored && (stored->functions.count(name) || !stored->attributes.empty());
}

// unit.f: a function of a stored package or a static function of an
// object type.
bool BodyTranslator::UnitFunction(const std::string& unit, const std::string& name) const
{
    if (spec_ && (unit == ctx_.package || unit == ctx_.unit))
        return spec_->functions.count(name) > 0;
    const PackageSpec* stored = SpecOf(ctx_.owner, unit);
    return stored && stored->functions.count(name) > 0;
}

bool BodyTranslator::MethodCall(int i, int e, bool sql, Toks& x, int& last)
{
    const Tok& k = t_[i];
    if (k.k != K::Ident && k.k != K::QIdent)
        return false;
    const std::string name = NameOf(k);
    if (FindVar(name))
        return false;
    // NEW type(args): the constructor, as without NEW.
    if (k.k == K::Ident && name == "NEW") {
        int type = NextSig(t_, i);
        int open = type < e ? NextSig(t_, type) : e;
        if (type < e && (t_[type].k == K::Ident || t_[type].k == K::QIdent) && open < e && t_[open].k == K::LParen) {
            last = i;
            return true;
        }
    }
    int n = NextSig(t_, i);
    bool call = n < e && t_[n].k == K::LParen;
    int close = call ? Match(t_, n) : i;
    if (call && close >= e)
        return false;
    // The arguments in (open, close) after what x holds of the call, and ")".
    auto Arguments = [&](int open, int close, bool after_first) {
        if (HasSig(t_, open + 1, close)) {
            if (after_first)
                x.push_back(Raw(", "));
            Toks inner = Prepare(open + 1, close, sql);
            x.insert(x.end(), inner.begin(), inner.end());
        }
        x.push_back(Raw(")"));
    };

    // f(args).m(args), pkg.f(args).m(args), type.s(args).m(args): a member
    // function of the object the call hands back.
    std::string callee = name, unit;
    int open = n;
    if (!call && n < e && t_[n].k == K::Dot) {
        int member = NextSig(t_, n);
        open = member < e ? NextSig(t_, member) : e;
        if (member < e && t_[member].k == K::Ident && open < e && t_[open].k == K::LParen) {
            unit = name;
            callee = NameOf(t_[member]);
        }
    }
    int callee_close = unit.empty() ? close : (open < e && t_[open].k == K::LParen ? Match(t_, open) : e);
    if (!unit.empty() && callee_close < e && UnitFunction(unit, callee))
        call = true, close = callee_close;
    else if (!unit.empty())
        return false;
    else if (call && !UserFunction(name))
        call = false;
    int dot = call ? NextSig(t_, close) : e;
    int method = dot < e ? NextSig(t_, dot) : e;
    int mopen = method < e ? NextSig(t_, method) : e;
    bool with_args = mopen < e && t_[mopen].k == K::LParen;
    // A constructor's object (`t(4).m`, `t(4).attr`): its type tells a
    // member function written without parentheses from an attribute.
    const PackageSpec* made = nullptr;
    if (call && unit.empty() && !with_args && dot < e && t_[dot].k == K::Dot && method < e &&
        t_[method].k == K::Ident) {
        const PackageSpec* type = SpecOf(ctx_.owner, name);
        if (type && !type->attributes.empty())
            made = type;
    }
    if (made && !made->methods.count(NameOf(t_[method]))) {
        size_t start = x.size();
        x.push_back(Raw("(", k.pos));
        Toks object = Prepare(i, close + 1, sql);
        x.insert(x.end(), object.begin(), object.end());
        x.push_back(Raw(")." + QuotedName(NameOf(t_[method]))));
        last = method;
        ChainedMembers(e, sql, x, start, last, nullptr);
        return true;
    }
    bool bare = made && made->methods.at(NameOf(t_[method])) == "MEMBER";
    if (call && dot < e && t_[dot].k == K::Dot && method < e && t_[method].k == K::Ident && (with_args || bare)) {
        int mclose = with_args ? Match(t_, mopen) : method;
        if (mclose >= e)
            return false;
        size_t start = x.size();
        x.push_back(Raw(QuotedName(ctx_.owner) + "." + QuotedName(NameOf(t_[method])) + "((", k.pos));
        Toks object = Prepare(i, close + 1, sql);
        x.insert(x.end(), object.begin(), object.end());
        x.push_back(Raw(")"));
        if (with_args)
            Arguments(mopen, mclose, true);
        else
            x.push_back(Raw(")"));
        last = mclose;
        ChainedMembers(e, sql, x, start, last, nullptr);
        return true;
    }

    // A method of the type whose body this is, named bare.
    if (!unit.empty() || self_type_.empty() || !spec_)
        return false;
    auto m = spec_->methods.find(name);
    if (m == spec_->methods.end() || m->second == "CONSTRUCTOR")
        return false;
    bool member = m->second == "MEMBER";
    // A static method has no SELF to call a member on: left as written.
    if (member && self_mode_ == "STATIC")
        return false;
    x.push_back(Raw(MemberName(ctx_.owner, ctx_.unit, name) + "(" + (member ? "\"SELF\"" : ""), k.pos));
    if (call)
        Arguments(n, close, member);
    else
        x.push_back(Raw(")"));
    last = close;
    return true;
}

void BodyTranslator::ChainedMembers(int e, bool sql, Toks& x, size_t start, int& last, const PackageSpec* methods)
{
    for (;;) {
        int dot = NextSig(t_, last);
        int name = dot < e ? NextSig(t_, dot) : e;
        if (dot >= e || t_[dot].k != K::Dot || name >= e || (t_[name].k != K::Ident && t_[name].k != K::QIdent))
            return;
        std::string member = NameOf(t_[name]);
        int open = NextSig(t_, name);
        bool call = open < e && t_[open].k == K::LParen;
        bool method = call || (methods && methods->methods.count(member) && methods->methods.at(member) == "MEMBER");
        if (!method) {
            // An attribute of the object the call gave.
            x.insert(x.begin() + static_cast<long>(start), Raw("("));
            x.push_back(Raw(")." + QuotedName(member)));
            last = name;
            continue;
        }
        // Another member function, through its hand-on routine, picked by
        // the object's type.
        x.insert(x.begin() + static_cast<long>(start), Raw(QuotedName(ctx_.owner) + "." + QuotedName(member) + "(("));
        x.push_back(Raw(")"));
        if (call && HasSig(t_, open + 1, Match(t_, open))) {
            x.push_back(Raw(", "));
            Toks inner = Prepare(open + 1, Match(t_, open), sql);
            x.insert(x.end(), inner.begin(), inner.end());
        }
        x.push_back(Raw(")"));
        last = call ? Match(t_, open) : name;
    }
}

}  // namespace sandbox::plsql
