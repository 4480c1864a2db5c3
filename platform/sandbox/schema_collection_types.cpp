/*
 * Reads the element type and the limit out of the server's CREATE DOMAIN text and keeps them as a
 * specification, both in this process and through the statement it returns. The text is searched
 * for fixed phrases, so a change in how the domain is written must be matched here.
 */
#include "sandbox/schema_collection_types.h"

#include "sandbox/plsql_spec_registry.h"

namespace sandbox {

std::string CollectionTypeSpecStatement(const tok::TypeDdl& ddl, const std::string& server_create,
                                        const std::string& user)
{
    // CREATE DOMAIN name AS elem[] [CONSTRAINT "VARRAY_LIMIT" CHECK (cardinality(VALUE) <= n)]
    const std::string head = "CREATE DOMAIN ";
    size_t start = server_create.find(head);
    if (start == std::string::npos)
        return "";
    size_t as = server_create.find(" AS ", start);
    size_t limit = server_create.find(" CONSTRAINT \"VARRAY_LIMIT\"", as == std::string::npos ? start : as);
    size_t end = limit == std::string::npos ? server_create.size() : limit;
    while (end > 0 && (server_create[end - 1] == ' ' || server_create[end - 1] == ';'))
        --end;
    // For AS numeric[] CONSTRAINT "VARRAY_LIMIT" CHECK (cardinality(VALUE) <= 5) the element is
    // numeric and the limit 5. A domain that is not over an array gives "".
    if (as == std::string::npos || end < as + 6 || server_create.compare(end - 2, 2, "[]") != 0)
        return "";
    plsql::PackageSpec spec;
    spec.elements[ddl.name] = server_create.substr(as + 4, end - 2 - (as + 4));
    if (limit != std::string::npos) {
        size_t le = server_create.find("<= ", limit);
        size_t close = le == std::string::npos ? le : server_create.find(')', le);
        if (close == std::string::npos)
            return "";
        spec.limits[ddl.name] = server_create.substr(le + 3, close - le - 3);
    }
    const std::string owner = ddl.owner.empty() ? user : ddl.owner;
    plsql::RememberSpec(owner, ddl.name, spec);
    return plsql::StoreSpecStatement(owner, ddl.name, "COLLECTION", spec);
}

}  // namespace sandbox
