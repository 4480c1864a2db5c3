#include "ocilib/oracle_text_note.h"

#include <gtest/gtest.h>

namespace {

bool Noted(const std::string& server_sql)
{
    return ocilib::WithOracleText(server_sql, "select x") != server_sql;
}

TEST(OracleTextNote, FollowsOnlyATextThatEndsClosed)
{
    struct Case {
        const char* sql;
        bool noted;
    };
    const Case cases[] = {
        {"select 1", true},
        {"select 'it''s' from t", true},
        {"select \"A\"\"B\" from t", true},
        {"select 1 -- trailing comment", true},
        {"select /* a /* nested */ comment */ 1", true},
        {"select $$x$$, $tag$ ' $tag$, $1 from t", true},
        {"select E'\\'' from t", true},
        {"select v$x from t", true},
        {"select 'a from dual", false},
        {"select 'a''", false},
        {"select \"a from dual", false},
        {"select /* a", false},
        {"select /* a /* b */", false},
        {"select $$ open", false},
        {"select E'\\' from t", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Noted(c.sql), c.noted) << c.sql;
}

TEST(OracleTextNote, NoteCannotEndItsComment)
{
    EXPECT_EQ(ocilib::WithOracleText("select 1", "select 2*3/4 -- %"),
              "select 1\n/*vz:select 2%2A3%2F4 -- %25*/");
}

}  // namespace
