// A new element of a collection of records (EXTEND's, or an index-by
// table's element that assigning a field creates) is a record whose fields
// start with their type's defaults, as a variable of that record type
// does; the server would make it a NULL row.
#include <string>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

namespace {

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The record default among `defaults` (record type -> "ROW(...)::type")
// that makes a value of the server type `elem`.
std::string DefaultOfType(const std::map<std::string, std::string>& defaults, const std::string& elem)
{
    for (const auto& [name, value] : defaults)
        if (EndsWith(value, "::" + elem))
            return value;
    return "";
}

}  // namespace

std::string BodyTranslator::NewElement(const std::string& elem) const
{
    if (elem.empty() || elem.back() != '"')
        return "NULL::" + elem;  // no record type of a unit's (scalars, objects, %ROWTYPE)
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (std::string v = DefaultOfType(it->record_defaults, elem); !v.empty())
            return v;
    }
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
        if (std::string v = ps ? DefaultOfType(ps->record_defaults, elem) : ""; !v.empty())
            return v;
    // "OWNER"."PKG.TYPE": a record type of another package's specification.
    size_t start = elem.rfind(".\"");
    size_t dot = start == std::string::npos ? std::string::npos : elem.find('.', start + 2);
    if (dot != std::string::npos && elem.front() == '"' && start > 1) {
        std::string owner = elem.substr(1, start - 2), pkg = elem.substr(start + 2, dot - start - 2);
        PackageSpec other;
        if (owner.find('"') == std::string::npos && FindSpec(owner, pkg, other))
            if (std::string v = DefaultOfType(other.record_defaults, elem); !v.empty())
                return v;
    }
    return "NULL::" + elem;
}

}  // namespace sandbox::plsql
