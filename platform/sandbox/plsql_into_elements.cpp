// SELECT ... INTO v(i) or v(i).field, RETURNING ... INTO and FETCH ... INTO
// such targets, where v is a collection (an index-by table caching rows by
// key is the usual case): the row's value lands in a variable of the
// element's (or field's) type first and is then stored in the element,
// which also creates an index-by table's entry.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::ElementInto(int b, int e, std::string& target, std::string& after, const std::string& param_type)
{
    std::vector<int> ts = SigIndexes(t_, b, e);
    if (ts.size() < 3 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent) || t_[ts[1]].k != K::LParen)
        return false;
    int close = Match(t_, ts[1]);
    std::string elem = ElementOf(NameOf(t_[ts[0]]));
    if (elem.empty())
        return false;
    // v(i).field of a collection of records: a variable of the field's type.
    std::vector<int> rest = SigIndexes(t_, Next(close), e);
    if (rest.size() == 2 && t_[rest[0]].k == K::Dot && (t_[rest[1]].k == K::Ident || t_[rest[1]].k == K::QIdent)) {
        std::string field = NameOf(t_[rest[1]]), type = FieldType(elem, field);
        for (auto it = scopes_.rbegin(); it != scopes_.rend() && type.empty(); ++it)
            if (auto f = it->fields.find(elem); f != it->fields.end() && f->second.count(field))
                type = f->second.at(field);
        // A column's %TYPE is one the server declares a variable of.
        const std::string pct = "%TYPE";
        bool column_type = type.size() > pct.size() && type.compare(type.size() - pct.size(), pct.size(), pct) == 0;
        if (type.empty() || (!column_type && type.find('%') != std::string::npos))
            return false;
        elem = type;
    } else if (close != ts.back() || elem.find('%') != std::string::npos) {
        return false;
    }
    std::string value = QuotedName("INTO$" + std::to_string(++into_elements_));
    std::string store;
    if (!CollectionAssignText(b, e, e, &value, store))
        return false;
    // Given to a parameter of the same kind but a type of its own (RAW for
    // an element of RAW(20)): a variable of the parameter's type.
    if (!param_type.empty() && NeedsParameterTypedVariable(elem, param_type))
        elem = param_type;
    scopes_.back().extras += " " + value + " " + elem + ";";
    target = value;
    after += " " + store;
    return true;
}

}  // namespace sandbox::plsql
