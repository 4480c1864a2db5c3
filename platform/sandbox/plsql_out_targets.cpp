// An argument given to an OUT or IN OUT parameter must be something the call
// can write: a variable, a record's field, a collection's element, a bind.
// Oracle refuses a literal, an expression, an IN parameter or a constant
// there when it compiles the call (PLS-00363 at the argument); the server
// would find it only in its own check, with a message of its own.
#include "sandbox/plsql_arg_conversions.h"
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool Name(const Tok& t)
{
    return t.k == K::Ident || t.k == K::QIdent;
}

// The argument's text as the message names it: names as the catalog keeps
// them, everything else as written, blanks between tokens kept as one.
std::string ArgumentText(const Toks& t, int b, int e)
{
    std::string text;
    bool blank = false;
    for (int k = b; k < e; ++k) {
        if (t[k].k == K::Space || t[k].k == K::Comment) {
            blank = !text.empty();
            continue;
        }
        if (blank)
            text += ' ';
        blank = false;
        text += Name(t[k]) && t[k].k == K::Ident ? NameOf(t[k]) : t[k].text;
    }
    return text;
}

}  // namespace

// Whether the argument value..e cannot be written by a call.
bool BodyTranslator::NotAssignable(int b, int e) const
{
    std::vector<int> v = SigIndexes(t_, b, e);
    if (v.empty())
        return false;
    const Tok& first = t_[v[0]];
    if (first.k == K::Number || first.k == K::String)
        return true;
    if (first.k == K::Ident && v.size() == 1) {
        const std::string u = NameOf(first);
        if ((u == "NULL" || u == "TRUE" || u == "FALSE") && !FindVar(u))
            return true;
    }
    // (A value in parentheses is left to the server.)
    if (first.k == K::LParen)
        return false;
    if (first.k != K::Bind && !Name(first))
        return true;
    // name(.name | (...))*: anything else around it makes it an expression.
    for (size_t k = 1; k < v.size(); ++k) {
        const Tok& q = t_[v[k]];
        if (q.k == K::LParen) {
            int close = Match(t_, v[k]);
            while (k + 1 < v.size() && v[k + 1] <= close)
                ++k;
            continue;
        }
        if (q.k == K::Dot && k + 1 < v.size() && Name(t_[v[k + 1]])) {
            ++k;
            continue;
        }
        return true;
    }
    // A parameter the unit may only read, or a constant.
    if (v.size() == 1 && Name(first)) {
        const Scope* scope = FindVar(NameOf(first));
        return scope && scope->in_params.count(NameOf(first)) > 0;
    }
    return false;
}

void BodyTranslator::CheckOutTargets(int stmt, int b, int e)
{
    for (int open = b; open < e; ++open) {
        if (t_[open].k != K::LParen)
            continue;
        int name = PrevSig(t_, open);
        if (name < b || !Name(t_[name]))
            continue;
        int close = Match(t_, open);
        if (close >= e)
            continue;
        std::vector<CallArg> args = CallArguments(t_, open, close);
        std::vector<const Param*> params(args.size(), nullptr);
        int before = PrevSig(t_, name);
        const std::string u = NameOf(t_[name]);
        if ((before < b || t_[before].k != K::Dot) && LocalRoutine(u)) {
            // The unit's own subprogram (none when it is overloaded).
            for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
                if (!it->routines.count(u))
                    continue;
                auto found = it->params.find(u);
                if (found != it->params.end() && !it->overloaded.count(u))
                    for (size_t k = 0; k < args.size(); ++k) {
                        int p = -1;
                        if (args[k].name.empty())
                            p = k < found->second.size() ? static_cast<int>(k) : -1;
                        else
                            for (size_t q = 0; q < found->second.size(); ++q)
                                if (found->second[q].name == args[k].name)
                                    p = static_cast<int>(q);
                        params[k] = p < 0 ? nullptr : &found->second[p];
                    }
                break;
            }
        } else if (const auto* overloads = StoredSignatures(open, b)) {
            params = AgreedParameters(*overloads, args);
        }
        for (size_t k = 0; k < args.size() && k < params.size(); ++k) {
            if (!params[k] || params[k]->mode == "IN" || !NotAssignable(args[k].value, args[k].e))
                continue;
            std::vector<int> v = SigIndexes(t_, args[k].value, args[k].e);
            Semantic(stmt, v[0], 363,
                     "expression '" + ArgumentText(t_, v[0], v.back() + 1) +
                         "' cannot be used as an assignment target");
        }
    }
}

}  // namespace sandbox::plsql
