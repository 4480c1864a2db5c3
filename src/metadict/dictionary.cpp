/*
 * Keeps the loaded descriptions in one map per kind of object and creates, finds, enumerates and
 * removes them. The public methods are generated by two macros, one for kinds keyed by name and
 * one for kinds keyed by owner and name, and both forward to the same few templates. Every path
 * builds its key through KeyOf, so an object is found under the same text it was stored with. The
 * maps own the objects, and callers get plain references that last only while the entry does.
 */
#include "metadict/dictionary.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace OraMetaDict {

// The buffer size follows from the limits: 128 bytes of owner, the dot, 128 bytes of name and the
// closing zero make 258. A null part counts as empty, so a null owner with "EMP" gives ".EMP".
// Bytes beyond the limit are dropped silently, so names that differ only there share a key.
char* make_key(char* buffer, const char* owner, const char* name)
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

namespace {

// A null name becomes the empty key, so a look-up with it ends in the usual XNotFound unless such
// an entry was created.
wxString KeyOf(const char* name)
{
    return wxString::FromUTF8(name ? name : "");
}

// "SCOTT" and "EMP" give "SCOTT.EMP". With a null name, an owner argument of "SCOTT.EMP" gives the
// same key, taken whole and without the cut to 128 bytes.
wxString KeyOf(const char* owner, const char* name)
{
    if (!name)
        return KeyOf(owner);
    char buffer[258];
    return wxString::FromUTF8(make_key(buffer, owner, name));
}

// Stores a fresh object under the key, before its name is set by the caller. When the key is taken
// and m_bRewrite is off, it throws and leaves the old entry untouched; the shared pointer frees
// the unused new object.
template <class X>
X& insert_object(Dictionary& dictionary, ObjectMap<X>& map, const wxString& key)
{
    boost::shared_ptr<X> object(new X(dictionary));
    auto it = map.find(key);
    if (it != map.end()) {
        if (!dictionary.m_bRewrite)
            throw XAlreadyExists(key.utf8_str());
        // The old entry has to go first, since emplace does not replace an existing one.
        // References to the old description from earlier look-ups must not be used after this.
        map.erase(it);
    }
    map.emplace(key, object);
    return *object;
}

// Kinds keyed by a name alone. A user, grantor or grantee carries its name;
// a tablespace keeps its name in its storage part, which the loader fills.
template <class X>
X& create_object(Dictionary& dictionary, ObjectMap<X>& map, const char* name)
{
    X& object = insert_object(dictionary, map, KeyOf(name));
    // The test is made at compile time, so a Tablespace needs no m_strName member for this
    // template to build.
    if constexpr (!std::is_same_v<X, Tablespace>)
        object.m_strName = KeyOf(name);
    return object;
}

// Kinds keyed by owner and name. The description carries both from the
// start, so nothing written from it can lack its name.
template <class X>
X& create_object(Dictionary& dictionary, ObjectMap<X>& map, const char* owner, const char* name)
{
    // The key may be cut or joined, but the owner and name fields below take the arguments in
    // full.
    X& object = insert_object(dictionary, map, KeyOf(owner, name));
    object.m_strOwner = KeyOf(owner);
    object.m_strName = KeyOf(name);
    return object;
}

// Serves both the const and the plain look-ups. A shared pointer does not pass on the map's
// constness, so it is the return type of the const methods that makes their result read-only.
template <class Map>
auto& lookup_object(Map& map, const wxString& key)
{
    auto it = map.find(key);
    if (it == map.end())
        throw XNotFound(key.utf8_str());
    return *it->second;
}

// Removing a missing key throws instead of passing silently. The erase drops the map's share of
// the object, which is destroyed unless another shared pointer still holds it.
template <class X>
void destroy_object(ObjectMap<X>& map, const wxString& key)
{
    auto it = map.find(key);
    if (it == map.end())
        throw XNotFound(key.utf8_str());
    map.erase(it);
}

// Visits the objects in key order. The callback must not remove the entry it is given, because the
// loop still needs that entry to step to the next one.
template <class X>
void enum_objects(ObjectMap<X>& map, EnumCallback callback, void* user)
{
    for (auto& entry : map)
        callback(*entry.second, user);
}

}  // namespace

// Defines the five operations of a kind keyed by name alone. The class declaration in the header
// is built from a matching list, so a kind added here must be added there too, with the same
// method names.
#define VZ_DICT_NAMED_KIND(X, EnumName, Map)                                                     \
    X& Dictionary::Create##X(const char* name) { return create_object(*this, Map, name); }       \
    X& Dictionary::Lookup##X(const char* name) { return lookup_object(Map, KeyOf(name)); }       \
    const X& Dictionary::Lookup##X(const char* name) const                                       \
    {                                                                                            \
        return lookup_object(Map, KeyOf(name));                                                  \
    }                                                                                            \
    void Dictionary::Destroy##X(const char* name) { destroy_object(Map, KeyOf(name)); }          \
    void Dictionary::EnumName(EnumCallback callback, void* user)                                 \
    {                                                                                            \
        enum_objects(Map, callback, user);                                                       \
    }
// The same operations for kinds keyed by owner and name. All of them go through the two-part
// KeyOf, so Lookup and Destroy also accept a ready-made key with a null name. Create takes its
// fields from the arguments as well, so it needs the two parts given separately.
#define VZ_DICT_OWNED_KIND(X, EnumName, Map)                                                     \
    X& Dictionary::Create##X(const char* owner, const char* name)                                \
    {                                                                                            \
        return create_object(*this, Map, owner, name);                                           \
    }                                                                                            \
    X& Dictionary::Lookup##X(const char* owner, const char* name)                                \
    {                                                                                            \
        return lookup_object(Map, KeyOf(owner, name));                                           \
    }                                                                                            \
    const X& Dictionary::Lookup##X(const char* owner, const char* name) const                    \
    {                                                                                            \
        return lookup_object(Map, KeyOf(owner, name));                                           \
    }                                                                                            \
    void Dictionary::Destroy##X(const char* owner, const char* name)                             \
    {                                                                                            \
        destroy_object(Map, KeyOf(owner, name));                                                 \
    }                                                                                            \
    void Dictionary::EnumName(EnumCallback callback, void* user)                                 \
    {                                                                                            \
        enum_objects(Map, callback, user);                                                       \
    }

// The third argument names the map. Kinds with the same owner and name, such as a package and its
// body, do not clash because each has a map of its own.
VZ_DICT_NAMED_KIND(User, EnumUsers, m_mapUsers)
VZ_DICT_OWNED_KIND(Table, EnumTables, m_mapTables)
VZ_DICT_NAMED_KIND(Tablespace, EnumTablespaces, m_mapTablespaces)
VZ_DICT_OWNED_KIND(Index, EnumIndexes, m_mapIndexes)
VZ_DICT_OWNED_KIND(Constraint, EnumConstraints, m_mapConstraints)
VZ_DICT_OWNED_KIND(Trigger, EnumTriggers, m_mapTriggers)
VZ_DICT_OWNED_KIND(View, EnumViews, m_mapViews)
VZ_DICT_OWNED_KIND(Sequence, EnumSequences, m_mapSequences)
VZ_DICT_NAMED_KIND(Grantor, EnumGrantors, m_mapGrantors)
VZ_DICT_NAMED_KIND(Grantee, EnumGrantees, m_mapGrantees)
VZ_DICT_OWNED_KIND(JavaSource, EnumJavaSource, m_mapJavaSources)
VZ_DICT_OWNED_KIND(Function, EnumFunctions, m_mapFunctions)
VZ_DICT_OWNED_KIND(Procedure, EnumProcedures, m_mapProcedures)
VZ_DICT_OWNED_KIND(Package, EnumPackages, m_mapPackages)
VZ_DICT_OWNED_KIND(PackageBody, EnumPackageBodies, m_mapPackageBodies)
VZ_DICT_OWNED_KIND(Type, EnumTypes, m_mapTypes)
VZ_DICT_OWNED_KIND(TypeBody, EnumTypeBodies, m_mapTypeBodies)
VZ_DICT_OWNED_KIND(Cluster, EnumClusters, m_mapClusters)
VZ_DICT_OWNED_KIND(Synonym, EnumSynonyms, m_mapSynonyms)
VZ_DICT_OWNED_KIND(DBLink, EnumDBLinks, m_mapDBLinks)

#undef VZ_DICT_NAMED_KIND
#undef VZ_DICT_OWNED_KIND

void Dictionary::InitIterators(TablespaceMapConstIter& begin, TablespaceMapConstIter& end) const
{
    // Gives the caller a range to walk without a callback. The iterators stay valid while other
    // entries are added, but not once their own entry is removed or replaced.
    begin = m_mapTablespaces.begin();
    end = m_mapTablespaces.end();
}

void Dictionary::InitIterators(PackageMapConstIter& begin, PackageMapConstIter& end) const
{
    begin = m_mapPackages.begin();
    end = m_mapPackages.end();
}

void Dictionary::InitIterators(TypeMapConstIter& begin, TypeMapConstIter& end) const
{
    begin = m_mapTypes.begin();
    end = m_mapTypes.end();
}

// Turns a type text known only at run time into a look-up in the matching map. The comparison is
// exact, so "table" in lower case is not recognised. A new kind needs a branch here as well as its
// macro line.
const DbObject& Dictionary::LookupObject(const char* owner, const char* name,
                                         const char* type) const
{
    const wxString key = KeyOf(owner, name);
    // A null type becomes empty text, matches no branch and ends in the throw at the bottom.
    const std::string t = type ? type : "";
    if (t == "TABLE")
        return lookup_object(m_mapTables, key);
    if (t == "VIEW")
        return lookup_object(m_mapViews, key);
    if (t == "SEQUENCE")
        return lookup_object(m_mapSequences, key);
    // Users, like the other kinds stored by name alone, need a key without the owner part; the
    // joined key would never match them.
    if (t == "USER")
        return lookup_object(m_mapUsers, KeyOf(name));
    if (t == "TABLESPACE")
        return lookup_object(m_mapTablespaces, KeyOf(name));
    if (t == "TRIGGER")
        return lookup_object(m_mapTriggers, key);
    if (t == "PACKAGE")
        return lookup_object(m_mapPackages, key);
    if (t == "PACKAGE BODY")
        return lookup_object(m_mapPackageBodies, key);
    if (t == "JAVA SOURCE")
        return lookup_object(m_mapJavaSources, key);
    if (t == "FUNCTION")
        return lookup_object(m_mapFunctions, key);
    if (t == "PROCEDURE")
        return lookup_object(m_mapProcedures, key);
    if (t == "TYPE")
        return lookup_object(m_mapTypes, key);
    if (t == "TYPE BODY")
        return lookup_object(m_mapTypeBodies, key);
    if (t == "CLUSTER")
        return lookup_object(m_mapClusters, key);
    if (t == "SYNONYM")
        return lookup_object(m_mapSynonyms, key);
    if (t == "DATABASE LINK")
        return lookup_object(m_mapDBLinks, key);
    if (t == "GRANTOR")
        return lookup_object(m_mapGrantors, KeyOf(name));
    if (t == "GRANTEE")
        return lookup_object(m_mapGrantees, KeyOf(name));
    if (t == "INDEX")
        return lookup_object(m_mapIndexes, key);
    if (t == "CONSTRAINT")
        return lookup_object(m_mapConstraints, key);
    throw XNotFound(type);
}

// Reuses the const version so the list of types exists once. Casting the constness away is valid
// because this dictionary is not const and the maps hold non-const objects.
DbObject& Dictionary::LookupObject(const char* owner, const char* name, const char* type)
{
    return const_cast<DbObject&>(std::as_const(*this).LookupObject(owner, name, type));
}

// Empties the maps but leaves m_bRewrite as it was. References from earlier look-ups must not be
// used afterwards. Each map is named here, so a new kind must be added or its objects would
// outlive the call.
void Dictionary::DestroyAll()
{
    m_mapUsers.clear();
    m_mapTables.clear();
    m_mapTablespaces.clear();
    m_mapIndexes.clear();
    m_mapConstraints.clear();
    m_mapTriggers.clear();
    m_mapViews.clear();
    m_mapSequences.clear();
    m_mapGrantors.clear();
    m_mapGrantees.clear();
    m_mapJavaSources.clear();
    m_mapFunctions.clear();
    m_mapProcedures.clear();
    m_mapPackages.clear();
    m_mapPackageBodies.clear();
    m_mapTypes.clear();
    m_mapTypeBodies.clear();
    m_mapClusters.clear();
    m_mapSynonyms.clear();
    m_mapDBLinks.clear();
}

}  // namespace OraMetaDict
