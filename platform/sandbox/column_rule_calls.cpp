/*
 * Scans a table DDL statement for CHECK conditions and DEFAULT values and passes each token range
 * to one search for stored function calls. The search resolves names through the package spec
 * registry under the given owner. The first hit in statement order ends the scan and decides the
 * error; `at` is written only then.
 */
#include "sandbox/column_rule_calls.h"

#include <set>

#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox {

using namespace tok;

namespace {

bool Word(const Tok& t) { return t.k == K::Ident || t.k == K::QIdent; }

// The first call of a stored function in [b, e): its name as Oracle's
// message quotes it ("F", "PKG"."F"), or "".
std::string StoredCall(const Toks& t, int b, int e, const std::string& owner, int& at)
{
    for (int i = b; i < e; ++i) {
        if (!Word(t[i]))
            continue;
        // A name after a dot is the tail of a qualified name that was already examined from its
        // first part.
        int p = PrevSig(t, i);
        if (p >= b && t[p].k == K::Dot)
            continue;
        int n = NextSig(t, i);
        std::string pkg, name = NameOf(t[i]);
        if (n < e && t[n].k == K::Dot && NextSig(t, n) < e && Word(t[NextSig(t, n)])) {
            pkg = name;
            name = NameOf(t[NextSig(t, n)]);
            n = NextSig(t, NextSig(t, n));
        }
        if (n >= e || t[n].k != K::LParen)
            continue;
        // Oracle's own functions and packages, and words before a
        // parenthesis, are no look-up.
        static const std::set<std::string> words = {"IN",  "AND",  "OR",   "NOT",  "EXISTS", "ANY",  "ALL",
                                                    "SOME", "LIKE", "WHEN", "THEN", "ELSE",   "CAST", "BETWEEN"};
        // Only unqualified, unquoted words are filtered here; a quoted "IN" or a PKG.NAME still
        // goes to the registry.
        if (pkg.empty() && t[i].k == K::Ident && (IsSqlFunction(Upper(t[i].text)) || words.count(Upper(t[i].text))))
            continue;
        if (pkg == "SYS" || pkg.rfind("DBMS_", 0) == 0 || pkg.rfind("UTL_", 0) == 0)
            continue;
        // A standalone function is looked up under its own name, a packaged one under its package;
        // both must then appear among that spec's functions.
        const plsql::PackageSpec* spec = plsql::SpecOf(owner, pkg.empty() ? name : pkg);
        if (!spec || !spec->functions.count(name))
            continue;
        at = t[i].pos;
        return pkg.empty() ? "\"" + name + "\"" : "\"" + pkg + "\".\"" + name + "\"";
    }
    return "";
}

}  // namespace

std::string ColumnRuleCall(const Toks& t, const std::string& owner, int& at)
{
    std::vector<int> s = SigIndexes(t);
    if (s.size() < 3 || !IsTableDdl(t, s))
        return "";
    int n = static_cast<int>(t.size());
    for (size_t k = 0; k < s.size(); ++k) {
        int i = s[k];
        if (Is(t, i, "CHECK") && k + 1 < s.size() && t[s[k + 1]].k == K::LParen) {
            // judgment: Oracle names the function as an unknown column.
            std::string call = StoredCall(t, s[k + 1] + 1, Match(t, s[k + 1]), owner, at);
            if (!call.empty())
                return "904|" + call + ": invalid identifier";
        } else if (Is(t, i, "DEFAULT")) {
            // The value runs to the column's end or its next constraint.
            int depth = 0, e = i + 1;
            // Commas and keywords count only at depth 0: in DEFAULT f(1, 2), b NUMBER the comma
            // after 1 is passed at depth 1 and the one after the call ends the value. A closing
            // parenthesis that takes depth below zero belongs to the column list and ends it too.
            for (; e < n; ++e) {
                if (t[e].k == K::LParen)
                    ++depth;
                else if (t[e].k == K::RParen && --depth < 0)
                    break;
                else if (depth == 0 && (t[e].k == K::Comma || Is(t, e, "CHECK") || Is(t, e, "CONSTRAINT") ||
                                        Is(t, e, "NOT") || Is(t, e, "PRIMARY") || Is(t, e, "UNIQUE") ||
                                        Is(t, e, "REFERENCES")))
                    break;
            }
            std::string call = StoredCall(t, i + 1, e, owner, at);
            if (!call.empty())
                return "4044|procedure, function, package, or type is not allowed here";
        }
    }
    return "";
}

}  // namespace sandbox
