#include <gtest/gtest.h>

#include <cstdlib>

#include "core/error_help.h"
#include "support/temp_dir.h"

TEST(ErrorHelp, TheFirstOraCodeWinsThenTheFirstPlsCode)
{
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"12:00:01 ORA-06550: line 1, column 7:\nPLS-00201: identifier", "ORA-06550"},
        {"PLS-00201: identifier 'X' must be declared ORA-06550", "ORA-06550"},
        {"PLS-00201", "PLS-00201"},
        {"ORA-1", ""},
        {"ORA-0094", ""},
        {"no error code in this line", ""},
        {"ora-00942 lower case", ""},
        {"xx ORA-00942", "ORA-00942"},
        {"100% failed: ORA-01013 %s", "ORA-01013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindErrorCode(c.text), c.code);
    }
}

TEST(ErrorHelp, CauseAndActionAreCutAtTheirMarkersAndTheNextCode)
{
    wxArrayString lines;
    for (const char* line :
         {"ORA-00001: first", "Cause: one", "two", "three", "Action: do this", "and that",
          "ORA-00002: second", "Cause: c2", "Action: a2", "PLS-00003: third", "Cause: only cause",
          "Action: act", "Cause: a later cause line goes to the action", "ORA-00004: fourth"})
        lines.Add(line);

    OerrEntry first = LookupErrorCode(lines, "ORA-00001");
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.heading, "ORA-00001: first\n");
    EXPECT_EQ(first.cause, " one\ntwo\nthree\n");
    EXPECT_EQ(first.action, " do this\nand that\n");

    OerrEntry second = LookupErrorCode(lines, "ORA-00002");
    EXPECT_EQ(second.cause, " c2\n");
    EXPECT_EQ(second.action, " a2\n");

    OerrEntry third = LookupErrorCode(lines, "PLS-00003");
    EXPECT_EQ(third.cause, " only cause\n");
    EXPECT_EQ(third.action, " act\nCause: a later cause line goes to the action\n");

    OerrEntry last = LookupErrorCode(lines, "ORA-00004");
    EXPECT_TRUE(last.found);
    EXPECT_TRUE(last.cause.empty());

    OerrEntry missing = LookupErrorCode(lines, "ORA-99999");
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.heading.StartsWith("The requested Oracle error message code could not"));
    EXPECT_TRUE(missing.cause.empty());
    EXPECT_TRUE(missing.action.empty());
}

TEST(ErrorHelp, AMissingFileGivesTheNotFoundText)
{
    vz::test::TempDir dir;
    OerrEntry entry = LookupErrorCodeInFile(dir.file("oerr.txt"), "ORA-00942");
    EXPECT_FALSE(entry.found);
    EXPECT_FALSE(entry.heading.empty());
}

TEST(ErrorHelp, TheShippedFileExplainsTheErrorsTheProgramRaises)
{
    const char* source = std::getenv("VZ_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const wxString file = wxString(source) + "/resources/oerr/oerr.txt";
    for (const char* code :
         {"ORA-00001", "ORA-00054", "ORA-00900", "ORA-00904", "ORA-00933", "ORA-00942",
          "ORA-01013", "ORA-01017", "ORA-01403", "ORA-01400", "ORA-03113", "ORA-03114",
          "ORA-06550", "ORA-12154", "ORA-28001", "PLS-00103", "PLS-00201", "PLS-00302",
          "PLS-00306"}) {
        SCOPED_TRACE(code);
        OerrEntry entry = LookupErrorCodeInFile(file, code);
        EXPECT_TRUE(entry.found);
        EXPECT_TRUE(entry.heading.StartsWith(code));
        EXPECT_GT(entry.cause.length(), 10u);
        EXPECT_GT(entry.action.length(), 5u);
        EXPECT_EQ(entry.cause.Freq('\n'), 1u);
        EXPECT_EQ(entry.action.Freq('\n'), 1u);
    }
}
