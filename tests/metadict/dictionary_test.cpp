#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "metadict/dictionary.h"

namespace {

using namespace OraMetaDict;

TEST(DictionaryTest, StartsEmptyAndKeepsEntriesByExactKey)
{
    Dictionary d;
    EXPECT_FALSE(d.m_bRewrite);
    EXPECT_EQ(d.CountUsers(), 0u);
    EXPECT_EQ(d.CountTablespaces(), 0u);

    User& u = d.CreateUser("SCOTT");
    u.m_strDefTablespace = "USERS";
    EXPECT_EQ(d.LookupUser("SCOTT").m_strDefTablespace, "USERS");
    EXPECT_EQ(d.LookupUser("SCOTT").m_Dictionary, &d);
    EXPECT_THROW(d.LookupUser("scott"), XNotFound);
    EXPECT_THROW(d.CreateUser("SCOTT"), XAlreadyExists);
    d.DestroyUser("SCOTT");
    EXPECT_THROW(d.DestroyUser("SCOTT"), XNotFound);

    d.CreateTablespace("USERS").m_nInitialExtent = 65536;
    EXPECT_EQ(d.LookupTablespace("USERS").m_nInitialExtent, 65536);
}

TEST(DictionaryTest, KeysJoinOwnerAndNameCutTo128Bytes)
{
    char buf[258];
    EXPECT_STREQ(make_key(buf, "SCOTT", "EMP"), "SCOTT.EMP");
    const std::string longName(200, 'N');
    make_key(buf, "O", longName.c_str());
    EXPECT_EQ(std::strlen(buf), 1u + 1u + 128u);
}

}  // namespace
