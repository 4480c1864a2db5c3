#include <gtest/gtest.h>

#include <vector>

#include "db/connection.h"
#include "metadict/loader.h"
#include "sandbox/test_access.h"

namespace {

TEST(LoaderDbTest, InitLoadsTheUserAndItsTablespaces)
{
    kxConnection c(wxString::FromUTF8(sandbox::test::ConnectString()), "SCOTT",
                   wxString::FromUTF8(sandbox::test::ScottPassword()), 0, {}, 500);
    OraMetaDict::Loader loader(c, c.m_dictionary);
    loader.Init();
    EXPECT_EQ(loader.CurrentUser(), "SCOTT");
    const OraMetaDict::User& user = c.m_dictionary.LookupUser("SCOTT");
    EXPECT_EQ(user.m_strName, "SCOTT");
    EXPECT_FALSE(user.m_strDefTablespace.empty());
    EXPECT_NO_THROW(c.m_dictionary.LookupTablespace(user.m_strDefTablespace.utf8_str()));
    c.Disconnect();
    kxConnection::CleanUp();
}

}  // namespace
