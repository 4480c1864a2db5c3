// A collection held in a field of a collection's record element:
// `tab(i).list(j)`, `tab(i).list.COUNT`, `tab(i).list(j) := x`,
// `tab(i).list.EXTEND`. The field is read as the element's field, as any
// collection's value; the server assigns no subscript or method of it in
// place, so a change goes to a copy of the field that is stored back.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::ElementFieldChain(const std::string& element, const std::string& elem, int at, int e, bool sql,
                                       std::string& out, int& last)
{
    // at: the "." after the element's ")".
    if (at >= e || t_[at].k != K::Dot)
        return false;
    int f = NextSig(t_, at);
    if (f >= e || !IsNameTok(t_[f]))
        return false;
    const FieldCollectionType* type = RecordFieldCollection(elem, NameOf(t_[f]));
    int n = NextSig(t_, f);
    if (!type || !type->key.empty() || n >= e || (t_[n].k != K::LParen && t_[n].k != K::Dot))
        return false;
    const std::string field = "((" + element + ")." + QuotedName(NameOf(t_[f])) + ")";
    if (t_[n].k == K::LParen) {
        int close = Match(t_, n);
        std::string index = TranslateExpression(Prepare(n + 1, close, sql));
        out = "(" + ElementSource(field) + "[\"SYS\".\"plsql$at\"(" + field + ", (" + index + "))])";
        last = close;
        return true;
    }
    int m = NextSig(t_, n);
    if (m >= e || !IsNameTok(t_[m]))
        return false;
    int open = NextSig(t_, m);
    bool margs = open < e && t_[open].k == K::LParen;
    std::string arg = margs ? "(" + TranslateExpression(Prepare(open + 1, Match(t_, open), sql)) + ")" : "";
    out = CollectionMethod("", field, Upper(t_[m].text), arg, margs, "", type->limit);
    last = margs ? Match(t_, open) : m;
    return !out.empty();
}

bool BodyTranslator::ElementFieldStatement(int i, int assign, int semi, Out& o)
{
    const int end = assign >= 0 ? assign : semi;
    std::vector<int> ts = SigIndexes(t_, i, end);
    if (ts.size() < 6 || !IsNameTok(t_[ts[0]]) || t_[ts[1]].k != K::LParen)
        return false;
    const std::string u = NameOf(t_[ts[0]]);
    const Scope* sc = FindVar(u);
    const std::string elem = ElementOf(u), key = AssocKeyOf(u);
    if (!sc || elem.empty())
        return false;
    const int close = Match(t_, ts[1]), dot = Next(close), f = Next(dot), after = Next(f);
    if (dot >= end || t_[dot].k != K::Dot || f >= end || !IsNameTok(t_[f]) || after >= end)
        return false;
    const FieldCollectionType* type = RecordFieldCollection(elem, NameOf(t_[f]));
    if (!type || !type->key.empty())
        return false;
    if (sc->in_params.count(u))
        Semantic(i, i, 363, "expression '" + u + "' cannot be used as an assignment target");
    const std::string ref = QuotedName(u), index = Expr(ts[1] + 1, close), field = QuotedName(NameOf(t_[f]));
    // The element's field, read (NO_DATA_FOUND / ORA-06533 for a missing
    // element) and assigned.
    std::string read, slot;
    if (!key.empty()) {
        const std::string k = "(" + index + ")::" + key;
        read = "((" + ref + ").v[\"SYS\".plsql$aa_at((" + ref + ").k, " + k + ")])." + field;
        slot = ref + ".v[\"SYS\".plsql$aa_at((" + ref + ").k, " + k + ")]." + field;
    } else {
        // (A deleted element of a nested table is NO_DATA_FOUND.)
        const std::string h = HolesOf(u);
        const std::string at = h.empty() ? "[\"SYS\".\"plsql$at\"(" + ref + ", (" + index + "))]"
                                         : "[\"SYS\".\"plsql$at_nt\"(" + ref + ", (" + index + "), " + h + ")]";
        read = "(" + ElementSource(ref) + at + ")." + field;
        slot = ref + at + "." + field;
    }
    const std::string copy = QuotedName("FLD$" + u + "." + NameOf(t_[f]));
    DeclareOnce(copy, type->elem + "[]");
    std::string text;
    if (!CopyChange(copy, type->elem, type->limit, after, assign, semi, text))
        return false;
    o.Put(copy + " := " + read + "; " + text + " " + slot + " := " + copy + ";");
    return true;
}

}  // namespace sandbox::plsql
