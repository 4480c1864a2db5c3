/*
 * Reads one method's declaration in an object type, from its MEMBER or CONSTRUCTOR word on, into a
 * RoutineInfo of names, modes and types as written. Parameters are gathered first and put in the
 * result only after SELF has been settled, so that SELF leads when it is implied. The return type
 * is read last, from the token that follows the name or the parameter list.
 */
#include "sandbox/plsql_method_arguments.h"

#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// A type as written ("NUMBER", "SCOTT.T", "EMP.SAL%TYPE"); a length or
// precision does not belong to an argument's type.
std::string TypeWritten(const Toks& t, const std::vector<int>& s, size_t from, size_t to)
{
    std::string out;
    for (size_t q = from; q < to && t[s[q]].k != K::LParen; ++q)
        out += t[s[q]].k == K::Dot ? "." : (t[s[q]].k == K::Op ? t[s[q]].text : NameOf(t[s[q]]));
    return out;
}

}  // namespace

RoutineInfo MethodDeclaration(const Toks& t, int kind, const std::string& type)
{
    RoutineInfo ri;
    const int n = static_cast<int>(t.size());
    const bool member = Is(t, kind, "MEMBER"), constructor = Is(t, kind, "CONSTRUCTOR");
    const int routine = NextSig(t, kind);
    ri.function = Is(t, routine, "FUNCTION");
    const int name = NextSig(t, routine);
    // A declaration cut off before its name returns with only the function flag set.
    if (name >= n)
        return ri;
    ri.name = NameOf(t[name]);
    int i = NextSig(t, name);
    std::vector<Param> written;
    if (i < n && t[i].k == K::LParen) {
        int close = Match(t, i);
        for (auto [b, e] : SplitCommas(t, i + 1, close)) {
            std::vector<int> s = SigIndexes(t, b, e);
            if (s.empty())
                continue;
            Param p;
            p.name = NameOf(t[s[0]]);
            // Token 0 is the parameter's name, so modes are looked for from 1 on; with none
            // written the mode is IN.
            size_t k = 1;
            bool in = false, out = false;
            if (k < s.size() && Is(t, s[k], "IN")) {
                in = true;
                ++k;
            }
            if (k < s.size() && Is(t, s[k], "OUT")) {
                out = true;
                ++k;
            }
            if (k < s.size() && Is(t, s[k], "NOCOPY"))
                ++k;
            p.mode = out ? (in ? "IN/OUT" : "OUT") : "IN";
            // For `p IN NUMBER := 5`, k is 2 and end is 3: the type is NUMBER and the parameter
            // counts as defaulted.
            size_t end = k;
            while (end < s.size() && !Is(t, s[end], "DEFAULT") && !(t[s[end]].k == K::Op && t[s[end]].text == ":="))
                ++end;
            p.oracle = TypeWritten(t, s, k, end);
            p.defaulted = end < s.size();
            written.push_back(p);
        }
        i = NextSig(t, close);
    }
    // A member works on SELF, the first argument: IN for a function, IN OUT
    // for a procedure, unless the method names it itself.
    if (member && (written.empty() || written.front().name != "SELF")) {
        Param self;
        self.name = "SELF";
        self.mode = ri.function ? "IN" : "IN/OUT";
        self.oracle = type;
        ri.params.push_back(self);
    }
    for (const Param& p : written)
        ri.params.push_back(p);
    if (ri.function && Is(t, i, "RETURN")) {
        if (constructor) {
            ri.return_oracle = type;  // RETURN SELF AS RESULT
        } else {
            std::vector<int> s;
            // A comma or an unmatched ")" ends this method's declaration within the type's list.
            for (int k = NextSig(t, i); k < n && t[k].k != K::Comma && t[k].k != K::RParen && !Is(t, k, "DETERMINISTIC") &&
                                        !Is(t, k, "PIPELINED") && !Is(t, k, "PARALLEL_ENABLE") && !Is(t, k, "RESULT_CACHE");
                 k = NextSig(t, k)) {
                // Jumping to the matching parenthesis keeps the comma of NUMBER(10,2) from ending
                // the loop; TypeWritten then stops at the "(" and gives NUMBER.
                if (t[k].k == K::LParen) {
                    s.push_back(k);
                    k = Match(t, k);
                    continue;
                }
                s.push_back(k);
            }
            ri.return_oracle = TypeWritten(t, s, 0, s.size());
        }
    }
    return ri;
}

}  // namespace sandbox::plsql
