#pragma once
// The per-session store of loaded object descriptions, one ordered map per
// kind of object. Nothing in the store talks to the database.
#include <boost/shared_ptr.hpp>
#include <wx/string.h>

#include <cstring>
#include <exception>
#include <map>

#include "metadict/objects.h"

namespace OraMetaDict {

class XNotFound : public std::exception {
public:
    explicit XNotFound(const char* /*key*/) {}
};

class XAlreadyExists : public std::exception {
public:
    explicit XAlreadyExists(const char* /*key*/) {}
};

// Owner, one dot, name; each part cut to 128 bytes. `buffer` holds 258 bytes.
inline char* make_key(char* buffer, const char* owner, const char* name)
{
    size_t n = 0;
    for (size_t i = 0; owner && owner[i] && i < 128; ++i)
        buffer[n++] = owner[i];
    buffer[n++] = '.';
    for (size_t i = 0; name && name[i] && i < 128; ++i)
        buffer[n++] = name[i];
    buffer[n] = '\0';
    return buffer;
}

class Dictionary {
public:
    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    User& CreateUser(const char* name) { return Create(m_mapUsers, name); }
    User& LookupUser(const char* name) { return Lookup(m_mapUsers, name); }
    void DestroyUser(const char* name) { Destroy(m_mapUsers, name); }

    Tablespace& CreateTablespace(const char* name) { return Create(m_mapTablespaces, name); }
    Tablespace& LookupTablespace(const char* name) { return Lookup(m_mapTablespaces, name); }
    void DestroyTablespace(const char* name) { Destroy(m_mapTablespaces, name); }

    size_t CountUsers() const { return m_mapUsers.size(); }
    size_t CountTablespaces() const { return m_mapTablespaces.size(); }

    bool m_bRewrite = false;

    template <class X>
    using Map = std::map<wxString, boost::shared_ptr<X>>;

    Map<User> m_mapUsers;
    Map<Table> m_mapTables;
    Map<Tablespace> m_mapTablespaces;
    Map<Index> m_mapIndexes;
    Map<Constraint> m_mapConstraints;
    Map<Trigger> m_mapTriggers;
    Map<View> m_mapViews;
    Map<Sequence> m_mapSequences;
    Map<Grantor> m_mapGrantors;
    Map<Grantee> m_mapGrantees;
    Map<JavaSource> m_mapJavaSources;
    Map<Function> m_mapFunctions;
    Map<Procedure> m_mapProcedures;
    Map<Package> m_mapPackages;
    Map<PackageBody> m_mapPackageBodies;
    Map<Type> m_mapTypes;
    Map<TypeBody> m_mapTypeBodies;
    Map<Cluster> m_mapClusters;
    Map<Synonym> m_mapSynonyms;
    Map<DBLink> m_mapDBLinks;

private:
    template <class X>
    X& Create(Map<X>& map, const char* key)
    {
        const wxString k = wxString::FromUTF8(key ? key : "");
        auto it = map.find(k);
        if (it != map.end() && !m_bRewrite)
            throw XAlreadyExists(key);
        boost::shared_ptr<X> object(new X);
        object->m_Dictionary = this;
        map[k] = object;
        return *object;
    }

    template <class X>
    X& Lookup(Map<X>& map, const char* key)
    {
        auto it = map.find(wxString::FromUTF8(key ? key : ""));
        if (it == map.end())
            throw XNotFound(key);
        return *it->second;
    }

    template <class X>
    void Destroy(Map<X>& map, const char* key)
    {
        auto it = map.find(wxString::FromUTF8(key ? key : ""));
        if (it == map.end())
            throw XNotFound(key);
        map.erase(it);
    }
};

}  // namespace OraMetaDict
