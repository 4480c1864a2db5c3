/*
 * Checks the logic that metadata objects carry themselves, with no database: type text of columns,
 * recognition of not-null checks, primary key lookup, storage defaults, traits of each kind and
 * the clause test of views. Apart from plain columns and storage records, the objects come from a
 * Dictionary, which owns them and hands out references. Constraints are linked to a table by name
 * only, so they and the table must live in the same dictionary. Most tests set fields directly and
 * compare the answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "metadict/dictionary.h"

namespace {

using namespace OraMetaDict;

TEST(ObjectsTest, SpecStringFollowsTheSizeKindOfTheType)
{
    // A value of -1 means the size is absent. For NUMBER, 10 and 2 give NUMBER(10,2), a missing
    // scale leaves NUMBER(10), and a missing precision with scale 0 gives INTEGER. Precision and
    // scale both 0 give plain NUMBER, but 0 and 5 give NUMBER(0,5). TIMESTAMP(6) already carries
    // its size and gets no second one. Lower-case number is not matched and comes out unchanged.
    struct Case {
        const char* type;
        int length, precision, scale;
        const char* expected;
    } cases[] = {
        {"VARCHAR2", 30, 0, 0, "VARCHAR2(30)"},
        {"RAW", 16, -1, -1, "RAW(16)"},
        {"NUMBER", 22, 10, 2, "NUMBER(10,2)"},
        {"NUMBER", 22, 10, -1, "NUMBER(10)"},
        {"NUMBER", 22, -1, -1, "NUMBER"},
        {"NUMBER", 22, -1, 0, "INTEGER"},
        {"NUMBER", 22, 0, 0, "NUMBER"},
        {"NUMBER", 22, 0, 5, "NUMBER(0,5)"},
        {"FLOAT", 22, 126, -1, "FLOAT(126)"},
        {"DATE", 7, 0, 0, "DATE"},
        {"LONG RAW", 0, 0, 0, "LONG RAW"},
        {"TIMESTAMP(6)", 11, 0, 6, "TIMESTAMP(6)"},
        {"number", 22, 10, 2, "number"},
    };
    for (const Case& c : cases) {
        Column column;
        column.m_strDataType = c.type;
        column.m_nDataLength = c.length;
        column.m_nDataPrecision = c.precision;
        column.m_nDataScale = c.scale;
        // Starts non-empty to show that GetSpecString replaces the text rather than appending to
        // it.
        wxString out = "stale";
        column.GetSpecString(out);
        EXPECT_EQ(out, c.expected) << c.type << " " << c.precision << "," << c.scale;
    }
    EXPECT_EQ(Column::m_mapSubtypes.size(), 16u);
}

TEST(ObjectsTest, NotNullCheckIsTheCatalogFormOnly)
{
    Dictionary d;
    // The match is exact: type C, a single column, its name with or without quotes, one blank, and
    // IS NOT NULL in capitals. Lower case, a doubled blank or a second column makes it an ordinary
    // check.
    struct Case {
        const char* type;
        std::vector<const char*> columns;
        const char* condition;
        bool expected;
    } cases[] = {
        {"C", {"A"}, "A IS NOT NULL", true},
        {"C", {"A"}, "\"A\" IS NOT NULL", true},
        {"C", {"A"}, "a is not null", false},
        {"C", {"A"}, "A  IS NOT NULL", false},
        {"C", {"A", "B"}, "A IS NOT NULL", false},
        {"P", {"A"}, "A IS NOT NULL", false},
        {"C", {"A"}, "A > 0", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbered names C0, C1 and so on give each case a constraint of its own, with no columns
        // left from the case before.
        Constraint& k = d.CreateConstraint("S", wxString::Format("C%d", n++).utf8_str());
        k.m_strType = c.type;
        for (size_t i = 0; i < c.columns.size(); ++i)
            k.m_mapColumns[i] = c.columns[i];
        k.m_strSearchCondition = c.condition;
        EXPECT_EQ(k.IsNotNullCheck(), c.expected) << c.type << " " << c.condition;
    }
}

TEST(ObjectsTest, FindPrimaryKeyLooksThroughTheTablesConstraints)
{
    Dictionary d;
    Table& t = d.CreateTable("S", "T");
    EXPECT_EQ(t.FindPrimaryKey(), nullptr);

    // A unique key ahead of the primary key, which the search has to pass over.
    d.CreateConstraint("S", "A_UK").m_strType = "U";
    Constraint& pk = d.CreateConstraint("S", "B_PK");
    pk.m_strType = "P";
    // The table holds bare names, and FindPrimaryKey resolves them in the dictionary. It returns
    // the dictionary's own object, hence the comparison of addresses.
    t.m_setConstraints = {"A_UK", "B_PK"};
    EXPECT_EQ(t.FindPrimaryKey(), &pk);

    // The digit sorts ahead of A and B, so the search meets this name before it reaches B_PK. A
    // name without a constraint raises an error and is not skipped.
    t.m_setConstraints.insert("0_MISSING");
    EXPECT_THROW(t.FindPrimaryKey(), XNotFound);
}

TEST(ObjectsTest, StorageDefaultsDependOnTheKind)
{
    Dictionary d;
    StorageExt plain;
    plain.m_nIniTrans = 1;
    plain.m_nPctFree = 10;
    plain.m_nPctUsed = 40;
    EXPECT_TRUE(plain.IsIniTransDefault());
    EXPECT_TRUE(plain.IsPctFreeDefault());
    EXPECT_TRUE(plain.IsPctUsedDefault());

    Index& index = d.CreateIndex("S", "I");
    Cluster& cluster = d.CreateCluster("S", "C");
    // The default is 1 for plain storage but 2 for indexes and clusters, so 1 counts as a set
    // value here.
    index.m_nIniTrans = cluster.m_nIniTrans = 1;
    // Asked through the base type, so the answer has to come from the object's own kind and not
    // from the type of the reference.
    const StorageExt& asIndex = index;
    const StorageExt& asCluster = cluster;
    EXPECT_FALSE(asIndex.IsIniTransDefault());
    EXPECT_FALSE(asCluster.IsIniTransDefault());
    index.m_nIniTrans = cluster.m_nIniTrans = 2;
    EXPECT_TRUE(asIndex.IsIniTransDefault());
    EXPECT_TRUE(asCluster.IsIniTransDefault());
}

TEST(ObjectsTest, EachKindAnswersItsTypeAndTraits)
{
    Dictionary d;
    // The rows keep addresses of objects inside the dictionary, so creating later objects must not
    // move earlier ones. Package and package body share the name PK, as type and type body share
    // TY: each kind has its own names.
    struct Case {
        DbObject* object;
        const char* type;
        const char* ext;
        bool code, light, grantable;
    } cases[] = {
        {&d.CreateTable("S", "T"), "TABLE", "sql", false, false, true},
        {&d.CreateIndex("S", "I"), "INDEX", "sql", false, false, false},
        {&d.CreateConstraint("S", "K"), "CONSTRAINT", "sql", false, false, false},
        {&d.CreateCluster("S", "C"), "CLUSTER", "sql", false, false, true},
        {&d.CreateView("S", "V"), "VIEW", "sql", true, false, true},
        {&d.CreateTrigger("S", "TR"), "TRIGGER", "trg", true, false, false},
        {&d.CreateSequence("S", "SQ"), "SEQUENCE", "sql", false, false, true},
        {&d.CreateSynonym("S", "SY"), "SYNONYM", "sql", false, true, false},
        {&d.CreateDBLink("S", "L"), "DATABASE LINK", "sql", false, true, false},
        {&d.CreateFunction("S", "F"), "FUNCTION", "pls", true, false, true},
        {&d.CreateProcedure("S", "P"), "PROCEDURE", "pls", true, false, true},
        {&d.CreatePackage("S", "PK"), "PACKAGE", "pls", true, false, true},
        {&d.CreatePackageBody("S", "PK"), "PACKAGE BODY", "plb", true, false, true},
        {&d.CreateType("S", "TY"), "TYPE", "pls", true, false, true},
        {&d.CreateTypeBody("S", "TY"), "TYPE BODY", "plb", true, false, true},
        {&d.CreateJavaSource("S", "J"), "JAVASOURCE", "pls", true, false, true},
        {&d.CreateUser("U"), "USER", "sql", false, false, false},
        {&d.CreateTablespace("TS"), "TABLESPACE", "sql", false, false, false},
        {&d.CreateGrantor("G"), "GRANTOR", "sql", false, false, false},
        {&d.CreateGrantee("G"), "GRANTEE", "sql", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.object->GetTypeStr(), c.type);
        EXPECT_STREQ(c.object->GetDefExt(), c.ext) << c.type;
        EXPECT_EQ(c.object->IsCode(), c.code) << c.type;
        EXPECT_EQ(c.object->IsLight(), c.light) << c.type;
        EXPECT_EQ(c.object->IsGrantable(), c.grantable) << c.type;
        EXPECT_FALSE(c.object->IsGenerated()) << c.type;
    }
    // A table counts as generated by its type number 3, while an index or a constraint has a flag
    // for it.
    d.LookupTable("S", "T").m_nTableType = 3;
    d.LookupIndex("S", "I").m_bGenerated = true;
    d.LookupConstraint("S", "K").m_bGenerated = true;
    EXPECT_TRUE(d.LookupTable("S", "T").IsGenerated());
    EXPECT_TRUE(d.LookupIndex("S", "I").IsGenerated());
    EXPECT_TRUE(d.LookupConstraint("S", "K").IsGenerated());
}

TEST(ObjectsTest, ViewWithClauseIsFoundInAnyCase)
{
    Dictionary d;
    View& v = d.CreateView("S", "V");
    v.m_strText = "select * from t with check option";
    EXPECT_TRUE(v.UseWithClause());
    v.m_strText = "SELECT * FROM t WITH READ ONLY";
    EXPECT_TRUE(v.UseWithClause());
    // The letters with alone are not enough: here they begin a column name and no clause follows.
    v.m_strText = "SELECT with_check FROM t";
    EXPECT_FALSE(v.UseWithClause());
}

}  // namespace
