// PL/SQL has no comparison of whole records: `r1 = r2`, `r1 <> r2` and
// `r IS [NOT] NULL` do not compile (PLS-00306), where the server would
// compare the rows field by field. Objects and collections are not
// records: they keep their own comparisons.
#include <string>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Comparison(const Tok& t)
{
    return t.k == K::Op && (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "~=" || t.text == "^=");
}

}  // namespace

bool BodyTranslator::RecordVariable(const std::string& var) const
{
    const Scope* declared = FindVar(var);
    if (!declared)
        return false;
    const std::string& type = declared->vars.at(var);
    if (type == "record" || EndsWith(type, "%ROWTYPE"))
        return true;
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->fields.count(type))
            return true;
    return false;
}

void BodyTranslator::CheckRecordComparison(int i, int b, int e)
{
    int n = NextSig(t_, i), p = PrevSig(t_, i);
    // r.field and r(...) are no whole records.
    if (n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen || (t_[n].k == K::Op && t_[n].text == "%")))
        return;
    std::string op;
    if (n < e && Comparison(t_[n]))
        op = t_[n].text;
    else if (p >= b && Comparison(t_[p]))
        op = t_[p].text;
    else if (n < e && Is(t_, n, "IS"))
        op = NextSig(t_, n) < e && Is(t_, NextSig(t_, n), "NOT") ? "IS NOT NULL" : "IS NULL";
    if (op.empty() || !RecordVariable(NameOf(t_[i])))
        return;
    if (op == "<>" || op == "~=" || op == "^=")
        op = "!=";
    // judgment: Oracle's column is that of the operator's first operand.
    int at = op == "IS NULL" || op == "IS NOT NULL" || (n < e && Comparison(t_[n])) ? i : PrevSig(t_, p);
    Semantic(statement_at_ >= 0 ? statement_at_ : i, at >= b ? at : i, 306,
             "wrong number or types of arguments in call to '" + op + "'");
}

}  // namespace sandbox::plsql
