/*
 * Checks the dictionary as a store of descriptions: how entries are created, found, replaced,
 * listed and destroyed. Owner and name are joined into one text key, and much of the behaviour
 * tested follows from that key: exact matching, listing order and the cases where two names meet.
 * Lookups and second destroys of absent entries throw XNotFound, and creating an entry twice
 * throws XAlreadyExists unless m_bRewrite is set. The last two tests cover the grants held by a
 * grantor and the comparison that sorts them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metadict/dictionary.h"

namespace {

using namespace OraMetaDict;

// Enumeration callback. The untyped pointer must be the address of a vector of wxString, because
// the cast can't check it. Names are appended, so callers clear the vector between runs.
void CollectName(DbObject& object, void* user)
{
    static_cast<std::vector<wxString>*>(user)->push_back(object.m_strOwner + "." +
                                                         object.m_strName);
}

TEST(DictionaryTest, KeepsEntriesByExactKey)
{
    Dictionary d;
    EXPECT_FALSE(d.m_bRewrite);

    User& u = d.CreateUser("SCOTT");
    u.m_strDefTablespace = "USERS";
    // Each description refers back to the dictionary that made it; this compares addresses to be
    // sure it is the same object and not a copy.
    EXPECT_EQ(&d.LookupUser("SCOTT").m_Dictionary, &d);
    EXPECT_EQ(d.LookupUser("SCOTT").m_strDefTablespace, "USERS");
    EXPECT_THROW(d.LookupUser("scott"), XNotFound);
    EXPECT_THROW(d.CreateUser("SCOTT"), XAlreadyExists);
    d.DestroyUser("SCOTT");
    EXPECT_THROW(d.DestroyUser("SCOTT"), XNotFound);

    d.CreateTablespace("USERS").m_nInitialExtent = 65536;
    EXPECT_EQ(d.LookupTablespace("USERS").m_nInitialExtent, 65536);

    Table& t = d.CreateTable("A", "T");
    EXPECT_EQ(&d.LookupTable("A", "T"), &t);
    EXPECT_THROW(d.LookupTable("a", "t"), XNotFound);
    // Keys are not trimmed: the trailing blank makes "A .T", which differs from "A.T".
    EXPECT_THROW(d.LookupTable("A ", "T"), XNotFound);
    // A failed second creation leaves the first entry in place.
    t.m_strComments = "first";
    EXPECT_THROW(d.CreateTable("A", "T"), XAlreadyExists);
    EXPECT_EQ(d.LookupTable("A", "T").m_strComments, "first");
    d.DestroyTable("A", "T");
    EXPECT_THROW(d.LookupTable("A", "T"), XNotFound);
    EXPECT_THROW(d.DestroyTable("A", "T"), XNotFound);

    const Dictionary& cd = d;
    d.CreateSequence("A", "S");
    EXPECT_NO_THROW(cd.LookupSequence("A", "S"));
    // The sequence A.S exists, but kinds are kept apart, so looking for a view under the same key
    // fails.
    EXPECT_THROW(cd.LookupView("A", "S"), XNotFound);
}

TEST(DictionaryTest, RewriteReplacesAnExistingEntry)
{
    Dictionary d;
    d.m_bRewrite = true;
    d.CreateView("A", "V").m_strText = "old";
    // The first view's reference was deliberately not kept, since this call replaces that entry.
    // The text "old" must not carry over into the new one.
    View& fresh = d.CreateView("A", "V");
    EXPECT_EQ(&d.LookupView("A", "V"), &fresh);
    EXPECT_TRUE(fresh.m_strText.empty());
}

TEST(DictionaryTest, NewDescriptionsCarryTheirOwnerAndName)
{
    Dictionary d;
    const Index& index = d.CreateIndex("SCOTT", "EMP_PK");
    EXPECT_EQ(index.m_strOwner, "SCOTT");
    EXPECT_EQ(index.m_strName, "EMP_PK");
    EXPECT_EQ(d.CreateGrantor("SCOTT").m_strName, "SCOTT");
    EXPECT_EQ(d.CreateUser("BOB").m_strName, "BOB");
    // Names passed as char pointers are read as UTF-8, so the two bytes after P become one
    // character.
    EXPECT_EQ(d.CreatePackage("S", "P\xc3\x84").m_strName, wxString::FromUTF8("P\xc3\x84"));
}

TEST(DictionaryTest, KeysJoinOwnerAndNameCutTo128Bytes)
{
    // Room for the longest key: 128 bytes of owner, the dot, 128 bytes of name and the terminator,
    // 258 in all.
    char buf[258];
    EXPECT_STREQ(make_key(buf, "SCOTT", "EMP"), "SCOTT.EMP");
    const std::string longName(200, 'N');
    make_key(buf, "O", longName.c_str());
    EXPECT_EQ(std::strlen(buf), 1u + 1u + 128u);
    make_key(buf, longName.c_str(), longName.c_str());
    EXPECT_EQ(std::strlen(buf), 128u + 1u + 128u);

    Dictionary d;
    // A null name makes the owner argument the whole key.
    Index& index = d.CreateIndex("A", "I");
    // With no name, no dot is added either, so "A.I" alone matches the key joined from "A" and
    // "I".
    EXPECT_EQ(&d.LookupIndex("A.I", nullptr), &index);
    d.DestroyIndex("A.I", nullptr);
    EXPECT_THROW(d.LookupIndex("A", "I"), XNotFound);

    // The dot is not escaped: these two name the same entry.
    d.CreateTable("A.B", "C");
    // Both pairs join to "A.B.C".
    EXPECT_THROW(d.CreateTable("A", "B.C"), XAlreadyExists);

    // Names that differ only after 128 bytes share their key.
    const std::string a = std::string(128, 'X') + "A";
    const std::string b = std::string(128, 'X') + "B";
    // The key drops the 129th byte, the one that differs, so the lookup with b finds the synonym
    // created with a.
    d.CreateSynonym("O", a.c_str());
    EXPECT_NO_THROW(d.LookupSynonym("O", b.c_str()));
}

TEST(DictionaryTest, LookupObjectChoosesTheKindByCatalogTypeText)
{
    Dictionary d;
    User& user = d.CreateUser("SCOTT");
    JavaSource& java = d.CreateJavaSource("SCOTT", "Hello");
    PackageBody& body = d.CreatePackageBody("SCOTT", "PKG");
    Constraint& pk = d.CreateConstraint("SCOTT", "PK");

    // Users are keyed by name alone, so the owner argument has no effect for this kind.
    EXPECT_EQ(&d.LookupObject("ANYONE", "SCOTT", "USER"), &user);
    EXPECT_EQ(&d.LookupObject("SCOTT", "Hello", "JAVA SOURCE"), &java);
    EXPECT_EQ(&d.LookupObject("SCOTT", "PKG", "PACKAGE BODY"), &body);
    EXPECT_EQ(&d.LookupObject("SCOTT", "PK", "CONSTRAINT"), &pk);
    // The type text must match exactly, blank and case included. PKG fails as PACKAGE for another
    // reason: just its body was created.
    EXPECT_THROW(d.LookupObject("SCOTT", "Hello", "JAVASOURCE"), XNotFound);
    EXPECT_THROW(d.LookupObject("SCOTT", "PKG", "PACKAGE"), XNotFound);
    EXPECT_THROW(d.LookupObject("SCOTT", "PK", "constraint"), XNotFound);
    const Dictionary& cd = d;
    EXPECT_EQ(&cd.LookupObject("SCOTT", "PKG", "PACKAGE BODY"), &body);
}

TEST(DictionaryTest, EnumerationAndIteratorsFollowKeyOrder)
{
    Dictionary d;
    std::vector<wxString> seen;
    d.EnumTables(CollectName, &seen);
    EXPECT_TRUE(seen.empty());

    // Created in reverse so that the sorted result "A.B", "A.Z", "B.T" can't be mere insertion
    // order.
    d.CreateTable("B", "T");
    d.CreateTable("A", "Z");
    d.CreateTable("A", "B");
    d.EnumTables(CollectName, &seen);
    EXPECT_EQ(seen, (std::vector<wxString>{"A.B", "A.Z", "B.T"}));

    d.CreateTablespace("USERS");
    d.CreateTablespace("SYSTEM");
    TablespaceMapConstIter begin, end;
    // The type of the iterators selects the kind of entry to walk; both are filled in by
    // reference.
    d.InitIterators(begin, end);
    std::vector<wxString> names;
    for (; begin != end; ++begin)
        names.push_back(begin->first);
    EXPECT_EQ(names, (std::vector<wxString>{"SYSTEM", "USERS"}));

    d.DestroyAll();
    seen.clear();
    d.EnumTables(CollectName, &seen);
    EXPECT_TRUE(seen.empty());
    EXPECT_THROW(d.LookupTablespace("USERS"), XNotFound);
}

TEST(DictionaryTest, GrantContainerKeysGrantsByObjectAndSortsByGrantee)
{
    Dictionary d;
    Grantor& grantor = d.CreateGrantor("SCOTT");
    // The key given to CreateGrant is unrelated to the owner and name set afterwards. That lets
    // key order (1 to 5) differ from the sorted order, so the two listings can be told apart.
    auto add = [&](const char* keyOwner, const char* keyName, const char* grantee,
                   const char* owner, const char* name) {
        Grant& g = grantor.CreateGrant(keyOwner, keyName);
        g.m_strGrantee = grantee;
        g.m_strOwner = owner;
        g.m_strName = name;
    };
    add("K", "1", "ZED", "SCOTT", "EMP");
    add("K", "2", "BOB", "SCOTT", "EMP");
    add("K", "3", "BOB", "ALICE", "EMP");
    add("K", "4", "AMY", "ALICE", "DEPT");
    add("K", "5", "BOB", "SCOTT", "DEPT");
    EXPECT_THROW(grantor.CreateGrant("K", "1"), XAlreadyExists);
    EXPECT_EQ(grantor.LookupGrant("K", "2").m_strGrantee, "BOB");
    EXPECT_THROW(grantor.LookupGrant("K", "9"), XNotFound);

    auto order = [&](bool sorted) {
        std::vector<wxString> seen;
        // The lambda captures nothing and reaches the vector through the user pointer, as
        // CollectName does.
        grantor.EnumGrants(
            [](const Grant& g, void* user) {
                static_cast<std::vector<wxString>*>(user)->push_back(
                    g.m_strGrantee + " " + g.m_strOwner + "." + g.m_strName);
            },
            &seen, sorted);
        return seen;
    };
    EXPECT_EQ(order(false), (std::vector<wxString>{"ZED SCOTT.EMP", "BOB SCOTT.EMP",
                                                   "BOB ALICE.EMP", "AMY ALICE.DEPT",
                                                   "BOB SCOTT.DEPT"}));
    // Sorted by grantee, then owner, then name: BOB's three grants come as ALICE.EMP, SCOTT.DEPT,
    // SCOTT.EMP.
    EXPECT_EQ(order(true), (std::vector<wxString>{"AMY ALICE.DEPT", "BOB ALICE.EMP",
                                                  "BOB SCOTT.DEPT", "BOB SCOTT.EMP",
                                                  "ZED SCOTT.EMP"}));

    grantor.DestroyGrant("K", "1");
    EXPECT_THROW(grantor.DestroyGrant("K", "1"), XNotFound);
}

// Standard sorting needs a strict weak ordering; a comparison that held both ways for some pair
// would make its result undefined.
TEST(DictionaryTest, GrantOrderIsAStrictWeakOrdering)
{
    Grant a, b, c;
    a.m_strGrantee = "A";
    a.m_strOwner = "Z";
    b.m_strGrantee = "B";
    b.m_strOwner = "A";
    c.m_strGrantee = "A";
    c.m_strOwner = "Z";
    // All three less still means first.
    Grant lo, hi;
    lo.m_strGrantee = lo.m_strOwner = lo.m_strName = "A";
    hi.m_strGrantee = hi.m_strOwner = hi.m_strName = "B";
    EXPECT_TRUE(least(&lo, &hi));
    EXPECT_FALSE(least(&hi, &lo));
    // Irreflexive, and equal texts are equivalent.
    EXPECT_FALSE(least(&a, &a));
    // A separate object with the same texts as a: neither comes first, so the texts decide and not
    // the addresses.
    EXPECT_FALSE(least(&a, &c));
    EXPECT_FALSE(least(&c, &a));
    // Decided by the grantee first even when the owner points the other way.
    EXPECT_TRUE(least(&a, &b));
    EXPECT_FALSE(least(&b, &a));
}

}  // namespace
