// SELECT ... INTO v(i) and RETURNING ... INTO v(i), where v is a collection
// (an index-by table caching rows by key is the usual case): the row's
// value lands in a variable of the element's type first and is then stored
// in the element, which also creates an index-by table's entry.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::ElementInto(int b, int e, std::string& target, std::string& after)
{
    std::vector<int> ts = SigIndexes(t_, b, e);
    if (ts.size() < 3 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent) || t_[ts[1]].k != K::LParen ||
        Match(t_, ts[1]) != ts.back())
        return false;
    std::string elem = ElementOf(NameOf(t_[ts[0]]));
    if (elem.empty() || elem.find('%') != std::string::npos)
        return false;
    std::string value = QuotedName("INTO$" + std::to_string(++into_elements_));
    std::string store;
    if (!CollectionAssignText(b, e, e, &value, store))
        return false;
    scopes_.back().extras += " " + value + " " + elem + ";";
    target = value;
    after += " " + store;
    return true;
}

}  // namespace sandbox::plsql
