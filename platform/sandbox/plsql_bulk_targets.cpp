// BULK COLLECT INTO collections: a query's rows are gathered by a query
// around it into one array per target (or one array of records), as the
// server cannot fetch a row set into arrays.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

// Folds the query's rows into one array per target. A single target with record elements
// aggregates whole rows of q and leaves cols empty; otherwise two targets give cols "c1, c2" and
// one array_agg for each. Over no rows array_agg yields NULL, so coalesce makes it an empty array.
std::string BodyTranslator::BulkAggregates(int b, int e, size_t targets, std::string& cols) const
{
    std::vector<int> ts = SigIndexes(t_, b, e);
    std::string elem = ts.empty() ? "" : ElementOf(NameOf(t_[ts[0]]));
    const std::string domain = "$ELEM\"";
    // Without this test, the quotes or dot in such a domain's name would make it pass for a record
    // type below.
    bool scalar_domain =
        elem.size() > domain.size() && elem.compare(elem.size() - domain.size(), domain.size(), domain) == 0;
    bool composite = targets == 1 && !elem.empty() && !scalar_domain &&
                     (elem.find("%ROWTYPE") != std::string::npos || elem.find('.') != std::string::npos ||
                      elem.find('"') == 0);
    cols.clear();
    if (composite)
        return "coalesce(array_agg(q::" + elem + "), '{}')";
    std::string aggs;
    for (size_t k = 0; k < targets; ++k) {
        cols += (k ? ", " : "") + std::string("c") + std::to_string(k + 1);
        aggs += std::string(k ? ", " : "") + "coalesce(array_agg(c" + std::to_string(k + 1) + "), '{}')";
    }
    return aggs;
}

// Returns the INTO list and appends to after, without clearing it, the assignments that depend on
// the arrays being filled.
std::string BodyTranslator::BulkTargets(int b, int e, std::string& after)
{
    std::string targets;
    for (auto [tb, te] : SplitCommas(t_, b, e)) {
        std::string target = Target(tb, te);
        std::vector<int> ts = SigIndexes(t_, tb, te);
        if (ts.size() == 1 && !HolesOf(NameOf(t_[ts[0]])).empty())
            after += " " + HolesOf(NameOf(t_[ts[0]])) + " := NULL;";
        // Here the rows go into field v alone, so the keys in k must be rebuilt from the new
        // element count.
        if (ts.size() == 1 && !AssocKeyOf(NameOf(t_[ts[0]])).empty() && !IsPackageVar(NameOf(t_[ts[0]]))) {
            std::string v = QuotedName(NameOf(t_[ts[0]]));
            target = v + ".v";
            after += " " + v + ".k := \"SYS\".plsql$aa_keys(cardinality((" + v + ").v));";
        }
        targets += (targets.empty() ? "" : ", ") + target;
    }
    return targets;
}

}  // namespace sandbox::plsql
