// Collections of collections: TABLE OF / VARRAY OF a nested table or VARRAY
// type. The server's arrays hold no arrays (numeric[][] is numeric[] of
// two dimensions, whose rows must be alike), but they hold domains over
// arrays: the outer collection is an array of a domain over the inner
// array, so t(i) is an inner collection with its own length, t(i)(j) its
// element and t(i).COUNT its methods. The server assigns no subscript of
// an element, so t(i)(j) := x and t(i).EXTEND change a copy of t(i) that is
// stored back.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

using namespace tok;

std::string BodyTranslator::NestedElementType(const std::string& name, const std::string& elem, int b, int e)
{
    if (elem.size() <= 2 || elem.compare(elem.size() - 2, 2, "[]") != 0)
        return elem;
    FieldCollectionType inner;
    if (!FieldCollectionDeclared(SigIndexes(t_, b, e), inner) || !inner.key.empty())
        return elem;
    std::string domain = LocalTypeName(name, "$COLL");
    ddl.push_back("DROP DOMAIN IF EXISTS " + domain + " CASCADE");
    ddl.push_back("DO $rec$ BEGIN EXECUTE 'CREATE DOMAIN " + domain + " AS " + elem + "'; END $rec$");
    nested_elems_[domain] = inner;
    return domain;
}

bool BodyTranslator::NestedElementChain(const std::string& element, const std::string& elem, int at, int e, bool sql,
                                        std::string& out, int& last)
{
    auto inner = nested_elems_.find(elem);
    if (inner == nested_elems_.end() || at >= e)
        return false;
    const FieldCollectionType type = inner->second;
    if (t_[at].k == K::LParen) {
        int close = Match(t_, at);
        std::string index = TranslateExpression(Prepare(at + 1, close, sql));
        std::string next = "(" + ElementSource(element) + "[\"SYS\".\"plsql$at\"(" + element + ", (" + index + "))])";
        if (!NestedElementChain(next, type.elem, NextSig(t_, close), e, sql, out, last)) {
            out = next;
            last = close;
        }
        return true;
    }
    if (t_[at].k != K::Dot)
        return false;
    int m = NextSig(t_, at);
    if (m >= e || !IsNameTok(t_[m]))
        return false;
    int open = NextSig(t_, m);
    bool margs = open < e && t_[open].k == K::LParen;
    std::string arg = margs ? "(" + TranslateExpression(Prepare(open + 1, Match(t_, open), sql)) + ")" : "";
    out = CollectionMethod("", element, Upper(t_[m].text), arg, margs, "", type.limit);
    last = margs ? Match(t_, open) : m;
    return !out.empty();
}

bool BodyTranslator::NestedElementStatement(int i, int assign, int semi, Out& o)
{
    const int end = assign >= 0 ? assign : semi;
    std::vector<int> ts = SigIndexes(t_, i, end);
    if (ts.size() < 4 || !IsNameTok(t_[ts[0]]) || t_[ts[1]].k != K::LParen)
        return false;
    const std::string u = NameOf(t_[ts[0]]);
    const std::string elem = ElementOf(u);
    if (!FindVar(u) || !nested_elems_.count(elem) || !AssocKeyOf(u).empty())
        return false;
    int close = Match(t_, ts[1]), after = Next(close);
    if (after >= end)
        return false;
    if (const Scope* sc = FindVar(u); sc->in_params.count(u))
        Semantic(i, i, 363, "expression '" + u + "' cannot be used as an assignment target");
    const FieldCollectionType inner = nested_elems_.at(elem);
    const std::string ref = QuotedName(u), h = HolesOf(u), index = Expr(ts[1] + 1, close);
    const std::string slot = ref + "[" +
                             (h.empty() ? "\"SYS\".\"plsql$at\"(" + ref + ", (" + index + "))"
                                        : "\"SYS\".\"plsql$at_nt\"(" + ref + ", (" + index + "), " + h + ")") +
                             "]";
    // The element changed in a copy of its own type, so a value too long
    // for the inner element type fails as it would in any collection.
    const std::string copy = QuotedName("NEST$" + u);
    DeclareOnce(copy, elem);
    std::string text;
    if (!CopyChange(copy, inner.elem, inner.limit, after, assign, semi, text))
        return false;
    o.Put(copy + " := " + slot + "; " + text + " " + slot + " := " + copy + ";");
    return true;
}

bool BodyTranslator::CopyChange(const std::string& copy, const std::string& elem, const std::string& limit,
                                int after, int assign, int semi, std::string& text)
{
    if (assign >= 0) {
        if (t_[after].k != K::LParen || Match(t_, after) != PrevSig(t_, assign))
            return false;
        text = copy + "[\"SYS\".\"plsql$at\"(" + copy + ", (" + Expr(after + 1, Match(t_, after)) + "))] := " +
               Expr(Next(assign), semi) + ";";
        return true;
    }
    int m = Next(after);
    if (t_[after].k != K::Dot || m >= semi || !IsNameTok(t_[m]))
        return false;
    const std::string meth = Upper(t_[m].text);
    if (meth != "EXTEND" && meth != "TRIM" && meth != "DELETE")
        return false;
    elem_copy_ = elem;
    limit_copy_ = limit;
    holes_copy_.clear();
    text = CollectionChange("", copy, m, semi);
    elem_copy_.clear();
    limit_copy_.clear();
    return true;
}

}  // namespace sandbox::plsql
