// SESSION_FILTER.INI: seeded once, rewritten in list order, line feeds kept.
#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include "support/temp_dir.h"
#include "tuning/session_filters.h"

namespace {

TEST(SessionFilters, SeededOnceAndTheUsersListIsNeverOverwritten)
{
    vz::test::TempDir dir;
    const wxString file = wxString::FromUTF8(dir.path()) + "/SESSION_FILTER.INI";
    EXPECT_TRUE(ReadSessionFilters(file).empty());
    ASSERT_TRUE(SeedSessionFilters(file));
    std::vector<SessionFilter> filters = ReadSessionFilters(file);
    ASSERT_EQ(filters.size(), 8u);
    EXPECT_EQ(filters[0].name, "SAME USER");
    EXPECT_EQ(filters[0].expression, "s.USERNAME = USER");
    // The third condition keeps its line feed through the file.
    EXPECT_EQ(filters[2].expression, DefaultSessionFilters()[2].expression);
    EXPECT_NE(filters[2].expression.Find('\n'), wxNOT_FOUND);

    // The user deletes the third filter and adds one: the groups are
    // renumbered in list order and a second seeding changes nothing.
    filters.erase(filters.begin() + 2);
    filters.push_back({"MINE", "s.PROGRAM LIKE 'vz%'"});
    WriteSessionFilters(file, filters);
    EXPECT_FALSE(SeedSessionFilters(file));
    std::vector<SessionFilter> again = ReadSessionFilters(file);
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again[2].name, "LAST CALL > 10 MIN");
    EXPECT_EQ(again[7].name, "MINE");
    // Even an emptied list stays empty.
    WriteSessionFilters(file, {});
    EXPECT_FALSE(SeedSessionFilters(file));
    EXPECT_TRUE(ReadSessionFilters(file).empty());
    wxFileConfig config(wxString(), wxString(), file, wxString(), wxCONFIG_USE_LOCAL_FILE);
    EXPECT_FALSE(config.HasGroup("/Filter1"));
}

}  // namespace
