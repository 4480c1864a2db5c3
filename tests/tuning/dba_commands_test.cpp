// The DBA tools' statements and the commands the frame starts programs with.
#include <gtest/gtest.h>

#include "tuning/external_launch.h"
#include "tuning/job_queries.h"
#include "tuning/storage_queries.h"

namespace {

// Command line arguments can show up in process listings, so the password may appear only in
// extraEnv, neither in an argument nor in the text made from them.
TEST(SqlPlusLaunch, PasswordTravelsInTheEnvironmentOnly)
{
    // The empty second argument selects the launcher script in the given data folder; the library
    // folder expected last is that folder's sibling, so share/vantrel leads to share/Libraries.
    SqlPlusLaunch own = BuildSqlPlusLaunch("/usr/bin/x-terminal-emulator", "", "/opt/vantrel/share/vantrel",
                                           "SCOTT", "s3cret pw", "SANDBOX");
    const std::vector<wxString> want = {"/usr/bin/x-terminal-emulator", "-e",
                                        "/opt/vantrel/share/vantrel/launchsqlplus.sh", "SCOTT", "SANDBOX",
                                        "/opt/vantrel/share/Libraries"};
    EXPECT_EQ(own.argv, want);
    EXPECT_EQ(own.extraEnv.at(kSqlPlusPasswordVariable), "s3cret pw");
    for (const wxString& a : own.argv)
        EXPECT_EQ(a.Find("s3cret"), wxNOT_FOUND);
    EXPECT_EQ(CommandLineText(own.argv).Find("s3cret"), wxNOT_FOUND);

    // A launcher of the user's choice gets no library folder.
    SqlPlusLaunch chosen = BuildSqlPlusLaunch("xterm", "/home/u/my launcher.sh", "/opt/b", "U", "p", "//h:1521/S");
    // Five arguments instead of six: the terminal, -e, the script, the user and the connection,
    // with the library folder left off.
    EXPECT_EQ(chosen.argv.size(), 5u);
    EXPECT_EQ(chosen.argv[2], "/home/u/my launcher.sh");
    // Only the argument with a space in it gets quotes.
    EXPECT_EQ(CommandLineText(chosen.argv), "xterm -e '/home/u/my launcher.sh' U //h:1521/S");
}

// Covers a full path that does not exist, a bare name that no folder holds, and an empty command,
// which has no program to start.
TEST(SqlPlusLaunch, AProgramThatIsNotThereIsNotReportedAsStarted)
{
    EXPECT_FALSE(StartProgram({"/nonexistent/vz-terminal", "-e", "x"}, {}));
    EXPECT_FALSE(StartProgram({"vz-no-such-terminal-anywhere"}, {}));
    EXPECT_FALSE(StartProgram({}, {}));
}

// The page name is joined to the base address with exactly one slash, whether or not the base ends
// in one. Id 6103 gives the base unchanged, and an id that is no web command gives an empty
// string.
TEST(WebCommands, OnlyWebAddressesReachTheBrowser)
{
    EXPECT_EQ(WebPageAddress(6102, "https://example.org/"), "https://example.org/oracledoc.htm");
    EXPECT_EQ(WebPageAddress(6103, "https://example.org"), "https://example.org");
    EXPECT_EQ(WebPageAddress(6104, "http://example.org"), "http://example.org/support.htm");
    EXPECT_EQ(WebPageAddress(6000, "http://example.org"), "");
    // The scheme is matched without regard to case. An address with no host, one with a space and
    // one that looks like a command line option are refused along with the other schemes.
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"https://example.org/support.htm", true}, {"HTTP://EXAMPLE.ORG", true},
        {"ftp://example.org", false},              {"mailto:me@example.org", false},
        {"file:///etc/passwd", false},             {"http://", false},
        {"javascript:alert(1)", false},            {"http://a b", false},
        {"--help", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

TEST(JobStatements, OverdueJobsAreListedAndPresetsFillTheInterval)
{
    const wxString all = job_sql::JobList(false);
    EXPECT_EQ(all.Find("dba_jobs"), wxNOT_FOUND);
    // A job whose next date passed is still shown (scheduled or pending).
    EXPECT_EQ(all.Find(">= SYSDATE"), wxNOT_FOUND);
    // The flag switches the source view: true reads dba_jobs and must not mention all_jobs, while
    // false must not touch dba_jobs.
    EXPECT_NE(job_sql::JobList(true).Find("FROM dba_jobs b"), wxNOT_FOUND);
    EXPECT_EQ(job_sql::JobList(true).Find("all_jobs"), wxNOT_FOUND);
    // Oracle date arithmetic counts in days, so 5/(24*60) is five minutes and 1/24 an hour. The
    // ids with an empty string have no preset interval.
    const struct {
        int id;
        const char* interval;
    } presets[] = {{6002, "sysdate+1/(24*60)"}, {6003, "sysdate+5/(24*60)"}, {6004, "sysdate+15/(24*60)"},
                   {6005, "sysdate+30/(24*60)"}, {6006, ""}, {6007, "sysdate+1/24"}, {6008, ""},
                   {6009, "sysdate+1"}, {6010, ""}, {6011, ""}};
    for (const auto& p : presets)
        EXPECT_EQ(job_sql::PresetInterval(p.id), p.interval) << p.id;
    // The id picks the unit of the typed number: minutes for 6012, hours for 6013, days for 6014.
    EXPECT_EQ(job_sql::TypedInterval(6012, "7"), "sysdate+7/(24*60)");
    EXPECT_EQ(job_sql::TypedInterval(6013, "2"), "sysdate+2/24");
    EXPECT_EQ(job_sql::TypedInterval(6014, "3"), "sysdate+3");
}

TEST(StorageStatements, SpaceUsageKeepsFilesWithoutFreeSpace)
{
    const wxString usage = storage_sql::kSpaceUsage;
    // The (+) outer join keeps a data file that has no free space row, and NVL turns its missing
    // figure into 0 so that sums with it do not become null.
    EXPECT_NE(usage.Find("F.FILE_ID = S.FILE_ID (+)"), wxNOT_FOUND);
    EXPECT_NE(usage.Find("NVL(S.FREEBYTES, 0)"), wxNOT_FOUND);
    EXPECT_NE(usage.Find("\"MB Alocated\""), wxNOT_FOUND);
    for (int page = 1; page <= 5; ++page)
        EXPECT_NE(storage_sql::PageQuery(page).Find(":tname<CHAR[31]>"), wxNOT_FOUND) << page;
}

}  // namespace
