#pragma once
// The per-session store of loaded object descriptions, one ordered map per
// kind of object. Nothing in the store talks to the database.
#include <boost/shared_ptr.hpp>
#include <wx/string.h>

#include <exception>
#include <map>

#include "metadict/objects.h"

namespace OraMetaDict {

// A look-up or removal found no entry for its key.
class XNotFound : public std::exception {
public:
    explicit XNotFound(const char* /*key*/) {}
};

// A creation found an entry for its key.
class XAlreadyExists : public std::exception {
public:
    explicit XAlreadyExists(const char* /*key*/) {}
};

// Owner, one dot, name; each part cut to 128 bytes. `buffer` holds 258 bytes.
char* make_key(char* buffer, const char* owner, const char* name);

template <class X>
using ObjectMap = std::map<wxString, boost::shared_ptr<X>>;

using TablespaceMapConstIter = ObjectMap<Tablespace>::const_iterator;
using PackageMapConstIter = ObjectMap<Package>::const_iterator;
using TypeMapConstIter = ObjectMap<Type>::const_iterator;

using EnumCallback = void (*)(DbObject&, void*);

// Owner and name are UTF-8. Look-ups of a missing key throw XNotFound;
// creating an existing key throws XAlreadyExists unless m_bRewrite is set.
// For kinds keyed by owner and name, a null name makes the owner argument
// the whole key (as kept in the index and trigger sets of a table).
class Dictionary {
public:
    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

#define VZ_DICT_NAMED_KIND(X, EnumName)                                                          \
    X& Create##X(const char* name);                                                              \
    X& Lookup##X(const char* name);                                                              \
    const X& Lookup##X(const char* name) const;                                                  \
    void Destroy##X(const char* name);                                                           \
    void EnumName(EnumCallback callback, void* user);
#define VZ_DICT_OWNED_KIND(X, EnumName)                                                          \
    X& Create##X(const char* owner, const char* name);                                           \
    X& Lookup##X(const char* owner, const char* name);                                           \
    const X& Lookup##X(const char* owner, const char* name) const;                               \
    void Destroy##X(const char* owner, const char* name);                                        \
    void EnumName(EnumCallback callback, void* user);

    VZ_DICT_NAMED_KIND(User, EnumUsers)
    VZ_DICT_OWNED_KIND(Table, EnumTables)
    VZ_DICT_NAMED_KIND(Tablespace, EnumTablespaces)
    VZ_DICT_OWNED_KIND(Index, EnumIndexes)
    VZ_DICT_OWNED_KIND(Constraint, EnumConstraints)
    VZ_DICT_OWNED_KIND(Trigger, EnumTriggers)
    VZ_DICT_OWNED_KIND(View, EnumViews)
    VZ_DICT_OWNED_KIND(Sequence, EnumSequences)
    VZ_DICT_NAMED_KIND(Grantor, EnumGrantors)
    VZ_DICT_NAMED_KIND(Grantee, EnumGrantees)
    VZ_DICT_OWNED_KIND(JavaSource, EnumJavaSource)
    VZ_DICT_OWNED_KIND(Function, EnumFunctions)
    VZ_DICT_OWNED_KIND(Procedure, EnumProcedures)
    VZ_DICT_OWNED_KIND(Package, EnumPackages)
    VZ_DICT_OWNED_KIND(PackageBody, EnumPackageBodies)
    VZ_DICT_OWNED_KIND(Type, EnumTypes)
    VZ_DICT_OWNED_KIND(TypeBody, EnumTypeBodies)
    VZ_DICT_OWNED_KIND(Cluster, EnumClusters)
    VZ_DICT_OWNED_KIND(Synonym, EnumSynonyms)
    VZ_DICT_OWNED_KIND(DBLink, EnumDBLinks)

#undef VZ_DICT_NAMED_KIND
#undef VZ_DICT_OWNED_KIND

    void InitIterators(TablespaceMapConstIter& begin, TablespaceMapConstIter& end) const;
    void InitIterators(PackageMapConstIter& begin, PackageMapConstIter& end) const;
    void InitIterators(TypeMapConstIter& begin, TypeMapConstIter& end) const;

    // The description of the kind named by a catalog type text ("TABLE",
    // "PACKAGE BODY", "JAVA SOURCE", ...); owner is ignored for users,
    // tablespaces, grantors and grantees. An unknown type text throws XNotFound.
    DbObject& LookupObject(const char* owner, const char* name, const char* type);
    const DbObject& LookupObject(const char* owner, const char* name, const char* type) const;

    void DestroyAll();

    bool m_bRewrite = false;

    ObjectMap<User> m_mapUsers;
    ObjectMap<Table> m_mapTables;
    ObjectMap<Tablespace> m_mapTablespaces;
    ObjectMap<Index> m_mapIndexes;
    ObjectMap<Constraint> m_mapConstraints;
    ObjectMap<Trigger> m_mapTriggers;
    ObjectMap<View> m_mapViews;
    ObjectMap<Sequence> m_mapSequences;
    ObjectMap<Grantor> m_mapGrantors;
    ObjectMap<Grantee> m_mapGrantees;
    ObjectMap<JavaSource> m_mapJavaSources;
    ObjectMap<Function> m_mapFunctions;
    ObjectMap<Procedure> m_mapProcedures;
    ObjectMap<Package> m_mapPackages;
    ObjectMap<PackageBody> m_mapPackageBodies;
    ObjectMap<Type> m_mapTypes;
    ObjectMap<TypeBody> m_mapTypeBodies;
    ObjectMap<Cluster> m_mapClusters;
    ObjectMap<Synonym> m_mapSynonyms;
    ObjectMap<DBLink> m_mapDBLinks;
};

}  // namespace OraMetaDict
