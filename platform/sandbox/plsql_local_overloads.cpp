// Local routines of one name in one declarative section: a forward
// declaration and its body, or overloads told apart by their parameters.
// Calls may come before a body is translated, so what a call passes along
// (the enclosing variables the routine reads and writes) is gathered from
// every body of the name first; overloads share a server name and the
// server picks the one whose parameters the arguments fit.
#include "sandbox/plsql_body.h"

#include <algorithm>

namespace sandbox::plsql {

using namespace tok;

std::vector<BodyTranslator::SectionRoutine> BodyTranslator::SectionRoutinesNamed(int at,
                                                                                const std::string& name) const
{
    std::vector<SectionRoutine> found;
    int n = static_cast<int>(t_.size());
    for (int k = at; k < n && !W(k, "BEGIN") && !W(k, "END");) {
        if (!W(k, "PROCEDURE") && !W(k, "FUNCTION")) {
            // Another declaration: up to its ";".
            while (k < n && t_[k].k != K::Semi)
                k = t_[k].k == K::LParen ? Next(Match(t_, k)) : Next(k);
            k = Next(k);
            continue;
        }
        int m = Next(k);
        bool named = m < n && NameOf(t_[m]) == name;
        while (m < n && !W(m, "IS") && !W(m, "AS") && t_[m].k != K::Semi)
            m = t_[m].k == K::LParen ? Next(Match(t_, m)) : Next(m);
        bool body = m < n && t_[m].k != K::Semi;
        int end = body ? RoutineEnd(m) : m;
        while (end < n && t_[end].k != K::Semi)
            end = Next(end);
        if (named)
            found.push_back({k, end, body});
        k = Next(end);
    }
    return found;
}

std::string BodyTranslator::CapturableType(const std::string& name, size_t scopes) const
{
    // Records and cursor variables do not pass as such parameters.
    for (size_t sc = 0; sc < scopes && sc < scopes_.size(); ++sc) {
        auto v = scopes_[sc].vars.find(name);
        if (v != scopes_[sc].vars.end() && !v->second.empty() && v->second != "record" && v->second != "refcursor")
            return v->second;
    }
    return "";
}

std::vector<std::string> BodyTranslator::NamesCaptured(int b, int e, size_t scopes,
                                                       const std::set<std::string>& own) const
{
    std::vector<std::string> names;
    std::set<std::string> seen = own;
    auto add = [&](const std::string& name) {
        if (seen.insert(name).second && !CapturableType(name, scopes).empty())
            names.push_back(name);
    };
    for (int k = b; k < e && k < static_cast<int>(t_.size()); ++k) {
        if ((t_[k].k != K::Ident && t_[k].k != K::QIdent) || (PrevSig(t_, k) >= 0 && t_[PrevSig(t_, k)].k == K::Dot))
            continue;
        std::string name = NameOf(t_[k]);
        if (seen.count(name))
            continue;
        if (!CapturableType(name, scopes).empty()) {
            add(name);
            continue;
        }
        // A call of an enclosing local routine passes what that routine
        // takes along: the caller must have those variables too.
        for (size_t sc = std::min(scopes, scopes_.size()); sc-- > 0;) {
                auto cap = scopes_[sc].captures.find(name);
            if (scopes_[sc].routines.count(name)) {
                if (cap != scopes_[sc].captures.end())
                    for (const std::string& c : cap->second)
                        add(c);
                break;
            }
        }
    }
    return names;
}

std::set<std::string> BodyTranslator::ParameterNames(int at) const
{
    std::set<std::string> names;
    int i = Next(Next(at));
    if (i < static_cast<int>(t_.size()) && t_[i].k == K::LParen)
        for (auto [pb, pe] : SplitCommas(t_, i + 1, Match(t_, i)))
            if (std::vector<int> ps = SigIndexes(t_, pb, pe); !ps.empty())
                names.insert(NameOf(t_[ps[0]]));
    return names;
}

std::vector<Param> BodyTranslator::ParameterList(int at)
{
    std::vector<Param> params;
    int i = Next(Next(at));
    if (i >= static_cast<int>(t_.size()) || t_[i].k != K::LParen)
        return params;
    for (auto [pb, pe] : SplitCommas(t_, i + 1, Match(t_, i))) {
        std::vector<int> ps = SigIndexes(t_, pb, pe);
        if (ps.empty())
            continue;
        Param p;
        p.name = NameOf(t_[ps[0]]);
        size_t k = 1;
        bool in = false, out = false;
        for (; k < ps.size(); ++k) {
            if (Is(t_, ps[k], "IN"))
                in = true;
            else if (Is(t_, ps[k], "OUT"))
                out = true;
            else if (!Is(t_, ps[k], "NOCOPY"))
                break;
        }
        p.mode = out ? (in ? "IN/OUT" : "OUT") : "IN";
        int tb = k < ps.size() ? ps[k] : pe, te = pe;
        for (size_t q = k; q < ps.size(); ++q)
            if (Is(t_, ps[q], "DEFAULT") || (t_[ps[q]].k == K::Op && t_[ps[q]].text == ":=")) {
                te = ps[q];
                p.defaulted = true;
                break;
            }
        p.server = tb < te ? TypeOf(tb, te) : "";
        params.push_back(p);
    }
    return params;
}

std::vector<std::string> BodyTranslator::ParameterBaseTypes(int at)
{
    std::vector<std::string> types;
    int i = Next(Next(at));
    if (i >= static_cast<int>(t_.size()) || t_[i].k != K::LParen)
        return types;
    for (auto [pb, pe] : SplitCommas(t_, i + 1, Match(t_, i))) {
        std::vector<int> ps = SigIndexes(t_, pb, pe);
        size_t k = 1;
        for (const char* mode : {"IN", "OUT", "NOCOPY"})
            if (k < ps.size() && Is(t_, ps[k], mode))
                ++k;
        int tb = k < ps.size() ? ps[k] : pe, te = pe;
        for (size_t q = k; q < ps.size(); ++q)
            if (Is(t_, ps[q], "DEFAULT") || (t_[ps[q]].k == K::Op && t_[ps[q]].text == ":=")) {
                te = ps[q];
                break;
            }
        // Lengths and precisions do not tell server routines apart.
        std::string type = tb < te ? TypeOf(tb, te) : "";
        if (!type.empty() && type.back() == ')' && type.find('"') == std::string::npos)
            type.resize(type.rfind('('));
        // INTEGER is NUMBER's subtype: one family, no overload Oracle can choose.
        if (type == "\"SYS\".\"INTEGER\"")
            type = "numeric";
        types.push_back(type);
    }
    return types;
}

void BodyTranslator::PrepareLocalRoutines(int at, const std::string& local)
{
    std::vector<SectionRoutine> group = SectionRoutinesNamed(at, local);
    if (std::none_of(group.begin(), group.end(), [](const SectionRoutine& r) { return r.body; }))
        Refuse(at, 328, "PLS-00328: A subprogram body must be defined for the forward declaration of " + local + ".");
    if (group.size() < 2)
        return;
    // Every body's enclosing variables, before any call is translated.
    std::vector<std::string> all;
    for (const SectionRoutine& r : group)
        for (const std::string& c : NamesCaptured(r.at, r.end, scopes_.size(), ParameterNames(r.at)))
            if (std::find(all.begin(), all.end(), c) == all.end())
                all.push_back(c);
    // Calls pass those by name: a body whose own parameter has such a name
    // could not take them.
    for (const SectionRoutine& r : group)
        for (const std::string& p : ParameterNames(r.at))
            if (std::find(all.begin(), all.end(), p) != all.end())
                Restriction(r.at, "overloads of local routine " + local + " whose parameter " + p +
                                      " is named like an enclosing variable another of them uses");
    scopes_.back().captures[local] = all;
    scopes_.back().shared_captures[local] = all;
    std::vector<std::vector<std::string>> bodies;
    for (const SectionRoutine& r : group)
        if (r.body) {
            std::vector<std::string> sig;
            try {
                sig = ParameterBaseTypes(r.at);
            } catch (const Abort&) {
                continue;
            }
            // Overloads the server cannot tell apart (NUMBER and INTEGER,
            // say) would replace one another: no call can choose between
            // them, as in Oracle.
            if (std::find(bodies.begin(), bodies.end(), sig) != bodies.end())
                scopes_.back().ambiguous.insert(local);
            bodies.push_back(sig);
            try {
                scopes_.back().overload_params[local].push_back(ParameterList(r.at));
            } catch (const Abort&) {
            }
        }
    if (bodies.size() > 1)
        scopes_.back().overloaded.insert(local);
}

}  // namespace sandbox::plsql
