// What the explain tab sends and stores: the statement without its script
// terminator, the statement id as a literal, plain plan-table names only,
// and history keys that cannot reach another group.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/textfile.h>

#include "support/temp_dir.h"
#include "tuning/explain_statements.h"

// Checks the string helpers behind the explain tab, then the history file that keeps statements by
// id. A typed statement loses its terminator and is wrapped in EXPLAIN PLAN together with its id
// and plan table. Owner and table go into the SQL unquoted, so the identifier check has to refuse
// everything but plain names. The history test works on a real file because it also looks at the
// groups written there.
TEST(ExplainStatement, TerminatorIsStrippedBeforeSending)
{
    // A slash goes when it stands alone on the last line, so the division in 10/2 survives, as
    // does a quoted semicolon. Both terminators can follow one statement, and a lone semicolon
    // leaves an empty string.
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"select * from dual;", "select * from dual"},
        {"select * from dual\n/\n", "select * from dual"},
        {"  select 1 from dual ;\n/  ", "select 1 from dual"},
        {"select 10/2 from dual", "select 10/2 from dual"},
        {"select ';' from dual", "select ';' from dual"},
        {";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripStatementEnd(c.typed), c.sent) << c.typed;
    // The quote in the id is doubled so that the literal does not end early.
    EXPECT_EQ(ExplainStatement("it's", "SCOTT", "PLAN_TABLE", "select * from emp;\n"),
              "EXPLAIN PLAN SET statement_id = 'it''s' INTO SCOTT.PLAN_TABLE FOR select * from emp");
}

TEST(ExplainStatement, OnlyPlainNamesNameThePlanTable)
{
    for (const char* ok : {"PLAN_TABLE", "scott", "A1$#_"})
        EXPECT_TRUE(IsPlainIdentifier(ok)) << ok;
    for (const char* bad : {"", "1ABC", "_A", "MY TABLE", "T;DROP", "A.B", "\"A\"", "T--", "Tä"})
        EXPECT_FALSE(IsPlainIdentifier(wxString::FromUTF8(bad))) << bad;
    // Passing false adds 1=2, which gives the column headings without any rows.
    EXPECT_EQ(SavedPlansQuery("SCOTT", "PLAN_TABLE", false),
              "SELECT  STATEMENT_ID \"Statement Id\",operation \"SQL Type\", Cost , Remarks \"Comment\", \"TIMESTAMP\"\n"
              "FROM SCOTT.PLAN_TABLE  WHERE id = 0 AND 1=2");
    EXPECT_TRUE(CreatePlanTableStatement("SCOTT", "PLAN_TABLE").StartsWith("CREATE TABLE SCOTT.PLAN_TABLE ("));
}

TEST(ExplainStatement, TimeIdHasTenDigits)
{
    // Month, day, hour, minute and second take two digits each; the year is left out, so ids can
    // repeat from year to year.
    const wxDateTime when(7, wxDateTime::Mar, 2026, 9, 5, 4);
    EXPECT_EQ(TimeStatementId(when), "0307090504");
}

TEST(PlanHistory, SlashInAStatementIdStaysInItsKey)
{
    vz::test::TempDir dir;
    PlanHistory history{wxString::FromUTF8(dir.path()) + "/PLAN_HISTORY.INI"};
    history.WriteSettings("SCOTT", "PLAN_TABLE", 2);
    // This id spells the path of the OWNER setting written above; with a raw slash it would
    // overwrite SCOTT.
    history.Write("SETTING/OWNER", "select 1 from dual");
    history.Write("a/b", "select 2 from dual");
    // The percent sign must be escaped as well, or this id and "50/" could end up as the same key.
    history.Write("50%2F", "select 3 from dual");
    EXPECT_EQ(history.ReadSetting("OWNER", wxString()), "SCOTT");
    EXPECT_EQ(history.Read("SETTING/OWNER"), "select 1 from dual");
    EXPECT_EQ(history.Read("a/b"), "select 2 from dual");
    EXPECT_EQ(history.Read("a"), "");
    EXPECT_EQ(history.Read("50%2F"), "select 3 from dual");
    EXPECT_EQ(history.Read("50/"), "");
    EXPECT_EQ(history.ReadSetting("Browse.Splitter", 0L), 2);

    wxTextFile file(history.path);
    ASSERT_TRUE(file.Open());
    // A slash taken as a path separator would show up here as an extra group, such as one for "a".
    int groups = 0;
    for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine())
        groups += line.StartsWith("[") ? 1 : 0;
    EXPECT_EQ(groups, 1) << "only [SETTING]";

    history.Delete("a/b");
    EXPECT_EQ(history.Read("a/b"), "");
    EXPECT_EQ(history.Read("SETTING/OWNER"), "select 1 from dual");
}
