/*
 * Keeps grants in a map under one key made from owner and name, and hands them out by reference
 * while the map holds them through shared pointers. Creating refuses a key that is taken, and
 * looking up or destroying throws when the key is absent. Enumeration can follow the order set by
 * the comparison, which reads the grants' own fields and not the map key.
 */
#include <algorithm>
#include <tuple>
#include <vector>

#include "metadict/dictionary.h"
#include "metadict/objects.h"

namespace OraMetaDict {

namespace {

wxString GrantKey(const char* owner, const char* name)
{
    char buffer[258];
    return wxString::FromUTF8(make_key(buffer, owner, name));
}

}  // namespace

// Lexicographic, so that stable_sort gets the strict weak ordering it needs;
// a grant whose three texts are all less than another's still comes first.
bool least(const Grant* a, const Grant* b)
{
    return std::tie(a->m_strGrantee, a->m_strOwner, a->m_strName) <
           std::tie(b->m_strGrantee, b->m_strOwner, b->m_strName);
}

// The new grant is registered still unfilled; the caller sets its fields through the returned
// reference.
Grant& GrantContainer::CreateGrant(const char* owner, const char* name)
{
    const wxString key = GrantKey(owner, name);
    if (m_mapGrants.count(key))
        throw XAlreadyExists(key.utf8_str());
    boost::shared_ptr<Grant> grant(new Grant);
    m_mapGrants.emplace(key, grant);
    return *grant;
}

Grant& GrantContainer::LookupGrant(const char* owner, const char* name)
{
    const wxString key = GrantKey(owner, name);
    auto it = m_mapGrants.find(key);
    if (it == m_mapGrants.end())
        throw XNotFound(key.utf8_str());
    return *it->second;
}

void GrantContainer::DestroyGrant(const char* owner, const char* name)
{
    const wxString key = GrantKey(owner, name);
    if (m_mapGrants.erase(key) == 0)
        throw XNotFound(key.utf8_str());
}

void GrantContainer::EnumGrants(void (*callback)(const Grant&, void*), void* user,
                                bool sorted) const
{
    // The map keeps ownership of these pointers, so a callback must not destroy a grant during the
    // enumeration.
    std::vector<const Grant*> grants;
    grants.reserve(m_mapGrants.size());
    for (const auto& entry : m_mapGrants)
        grants.push_back(entry.second.get());
    if (sorted)
        std::stable_sort(grants.begin(), grants.end(), least);
    for (const Grant* grant : grants)
        callback(*grant, user);
}

}  // namespace OraMetaDict
