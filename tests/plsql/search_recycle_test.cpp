// The recycle bin's statements: the patterns and the SCN are bound, and
// PURGE and FLASHBACK quote owner and recycle-bin names with inner quotes
// doubled, so no name can change what the statement does.
#include <gtest/gtest.h>

#include "plsql/search_recycle.h"

// Compares the generated recycle bin SQL with exact expected text, without a database session. The
// search builder splits the typed pattern at its dot and returns conditions with their bind
// values. The purge and flashback builders write names into the text itself, because Oracle DDL
// takes no bind variables, so their quoting is tested separately.
TEST(RecycleSearchStatement, PatternsAreBoundAndConditionsJoined)
{
    auto s = RecycleSearchStatement("SCOTT.EMP%", "", "Any Object", "Anytime", false);
    // Without the DBA views the owner part is ignored.
    EXPECT_EQ(s.sql, "SELECT dropscn,object_name,original_name,'N/A' owner, type,"
                     "to_date(droptime,'YYYY-MM-DD:HH24:MI:SS') FROM USER_RECYCLEBIN  where original_name "
                     "LIKE :nam<CHAR[130],in>\n order by DROPSCN");
    ASSERT_EQ(s.binds.size(), 1u);
    EXPECT_EQ(wxString(s.binds[0]), "EMP%");

    s = RecycleSearchStatement("o'x.e'mp", "12", "Table", "Today", true);
    EXPECT_EQ(s.sql, "SELECT dropscn,object_name,original_name,owner, type,"
                     "to_date(droptime,'YYYY-MM-DD:HH24:MI:SS') FROM DBA_RECYCLEBIN  where owner LIKE "
                     ":own<CHAR[130],in>\nAND original_name LIKE :nam<CHAR[130],in>\nAND DROPSCN = "
                     ":scn<CHAR[130],in>\nAND TYPE = 'TABLE'\nAND trunc(to_date(droptime, "
                     "'YYYY-MM-DD:HH24:MI:SS')) = trunc(sysdate) \n order by DROPSCN");
    // Binds follow the order of the placeholders: owner, name, SCN. The count is asserted first
    // because the lines below index into the vector.
    ASSERT_EQ(s.binds.size(), 3u);
    EXPECT_EQ(wxString(s.binds[0]), "o'x");  // no case change
    EXPECT_EQ(wxString(s.binds[1]), "e'mp");
    EXPECT_EQ(wxString(s.binds[2]), "12");

    // An empty pattern and "Any Object" add no condition, so the period comes directly after
    // "where", with no AND.
    s = RecycleSearchStatement("", "", "Any Object", "Yesterday", false);
    EXPECT_TRUE(s.sql.EndsWith(" where trunc(to_date(droptime, 'YYYY-MM-DD:HH24:MI:SS'))  =  trunc(sysdate) "
                               "- 1  order by DROPSCN"))
        << s.sql;
}

TEST(RecycleStatements, NamesAreQuotedWithInnerQuotesDoubled)
{
    EXPECT_EQ(PurgeStatement("TABLE", "SCOTT", "BIN$abc==$0"), "PURGE TABLE \"SCOTT\".\"BIN$abc==$0\"");
    // The owner A"B becomes "A""B"; a single inner quote would end the identifier early.
    EXPECT_EQ(PurgeStatement("INDEX", "A\"B", "BIN$x\"y$0"), "PURGE INDEX \"A\"\"B\".\"BIN$x\"\"y$0\"");
    // A new name that is empty or equal to the original adds no rename clause.
    EXPECT_EQ(FlashbackStatement("SCOTT", "BIN$q$0", "EMP", "EMP"),
              "flashback table \"SCOTT\".\"BIN$q$0\" to before drop ");
    EXPECT_EQ(FlashbackStatement("SCOTT", "BIN$q$0", "EMP", ""),
              "flashback table \"SCOTT\".\"BIN$q$0\" to before drop ");
    // Plain identifiers and names already in quotes pass unchanged; a space, an inner quote or a
    // leading digit forces quoting. In the fifth row the doubled quote keeps the word purge inside
    // the name.
    const struct {
        const char* typed;
        const char* identifier;
    } names[] = {
        {"EMP2", "EMP2"},
        {"emp_old$#", "emp_old$#"},
        {"\"Mixed Case\"", "\"Mixed Case\""},
        {"two words", "\"two words\""},
        {"x\" purge", "\"x\"\" purge\""},
        {"1abc", "\"1abc\""},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        EXPECT_EQ(FlashbackStatement("SCOTT", "BIN$q$0", "EMP", n.typed),
                  wxString("flashback table \"SCOTT\".\"BIN$q$0\" to before drop rename to ") + n.identifier);
    }
}
