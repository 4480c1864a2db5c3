/*
 * Checks when WithOracleText appends the Oracle statement to the server's SQL as a comment. The
 * server text must end outside any quote or comment, and the Oracle text must not look as if it
 * holds a password; otherwise the SQL comes back unchanged.
 */
#include "ocilib/oracle_text_note.h"

#include <gtest/gtest.h>

namespace {

// The Oracle text is fixed and mentions no password, so the answer depends on the server text
// alone.
bool Noted(const std::string& server_sql)
{
    return ocilib::WithOracleText(server_sql, "select x") != server_sql;
}

// A note placed after an open quote or comment would become part of it. A doubled quote does not
// close a literal, so 'a'' is still open, and comments nest, so one end mark does not close two
// starts.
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

// The note is what the server's statistics and a SQL trace show: the user's
// statements keep it whatever they say about passwords; a text that may
// carry one has none.
TEST(OracleTextNote, OnlyATextThatMayCarryAPasswordGoesWithout)
{
    struct Case {
        const char* oracle;
        bool noted;
    };
    // The word password or identified alone does not remove the note. IDENTIFIED followed by BY
    // does, even across a line break or comment, or inside a literal, and so does a value handed
    // to a password variable, parameter or routine.
    const Case cases[] = {
        {"select count(*) from emp where job <> 'PASSWORD'", true},
        {"select password, identified from app_users", true},
        {"update app_users set password = :pw where id = 1", true},
        {"select n from t -- identified later, see the password policy", true},
        {"select q'[it's identified]' from dual", true},
        {"select n from t where note = 'identified_by'", true},
        {"begin execute immediate 'alter user x password expire'; end;", true},
        {"begin update app_users set pw_changed = sysdate; end;", true},
        {"ALTER USER scott IDENTIFIED BY tiger", false},
        {"create database link l connect to u identified\n  by \"Pw\" using 'x'", false},
        {"set role secret_role identified /* the role's */ by pw", false},
        {"begin execute immediate 'alter user scott identified by tiger'; end;", false},
        {"begin\n  execute immediate q'[alter user scott identified by \"it's\"]';\nend;", false},
        {"insert into jobs (what) values ('alter user x identified by tiger')", false},
        {"select n from t -- alter user x identified by tiger", false},
        {"declare password varchar2(30) := 'tiger'; begin null; end;", false},
        {"begin sys.set_password('SCOTT', 'tiger'); end;", false},
        {"call sys.set_password('SCOTT', 'tiger')", false},
        {"select change_password('SCOTT', 'tiger') from dual", false},
        {"select f(username => 'u', password => 'tiger') from dual", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ocilib::WithOracleText("select 1", c.oracle) != "select 1", c.noted) << c.oracle;
}

TEST(OracleTextNote, NoteCannotEndItsComment)
{
    // Star and slash are written as their hex codes, so the sequence that ends a comment cannot
    // occur inside the note. The percent sign is coded too, which keeps a literal %2A distinct
    // from a star. The line break in front keeps a trailing -- comment in the SQL from swallowing
    // the note.
    EXPECT_EQ(ocilib::WithOracleText("select 1", "select 2*3/4 -- %"),
              "select 1\n/*vz:select 2%2A3%2F4 -- %25*/");
}

}  // namespace
