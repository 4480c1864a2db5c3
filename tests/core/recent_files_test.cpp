/*
 * Pins the recent-files list at three levels: the order kept in memory, the rewriting of
 * configuration lines, and a FileHistory that loads from Options and saves into a file that
 * already exists. Slots count from 1 in the options and the file, while GetHistoryFile counts from
 * 0. Loading closes the gaps left by empty slots, so a path can be saved under another number than
 * it was loaded from.
 */
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "core/options.h"
#include "core/recent_files.h"
#include "support/temp_dir.h"

TEST(RecentFiles, APathMovesToTheTopAndTheOldestDropsWhenFull)
{
    std::vector<wxString> paths;
    // Ten paths go into a list capped at 9, so f1 falls off the end and f10 down to f2 remain.
    for (int i = 1; i <= 10; ++i)
        PutPathOnTop(paths, wxString::Format("/tmp/f%d.sql", i), 9);
    ASSERT_EQ(paths.size(), 9u);
    EXPECT_EQ(paths.front(), "/tmp/f10.sql");
    EXPECT_EQ(paths.back(), "/tmp/f2.sql");

    // A path already listed is moved, not inserted again, so nothing drops off and f2 stays last.
    PutPathOnTop(paths, "/tmp/f5.sql", 9);
    EXPECT_EQ(paths.size(), 9u);
    EXPECT_EQ(paths[0], "/tmp/f5.sql");
    EXPECT_EQ(paths[1], "/tmp/f10.sql");
    EXPECT_EQ(paths.back(), "/tmp/f2.sql");

    // Compared exactly: another case is another path.
    PutPathOnTop(paths, "/tmp/F5.sql", 9);
    // F5 counted as new, so f5 slid to index 1 and f2 was pushed out, leaving f3 last.
    EXPECT_EQ(paths[1], "/tmp/f5.sql");
    EXPECT_EQ(paths.back(), "/tmp/f3.sql");
}

TEST(RecentFiles, OnlyTheSlotLinesWithTheirExactKeyAreRewritten)
{
    const std::vector<wxString> lines{
        "# Recent Files List",
        "# RecentFile.1 is the newest",
        "RecentFile.1 = /old/one.sql",
        "MyRecentFile.2 = keep",
        "RecentFile.3 =",
        "RecentFile.10 = not a slot of ours",
        "RecentFile.4 = /old/four.sql",
        "  RecentFile.5   =  /old/five.sql\r",
    };
    // Paths go by slot number, not by line order. The second one has no slot line to land in and
    // is left out, and its percent sign must not be read as a format.
    const std::vector<wxString> paths{"/new/a.sql", "/new/100% b.sql", "/new/c.sql",
                                      "/new/d.sql", "/new/e.sql"};
    const std::vector<wxString> out = RewriteRecentFileLines(lines, paths);
    const std::vector<wxString> expected{
        "# Recent Files List",
        "# RecentFile.1 is the newest",
        "RecentFile.1 = /new/a.sql",
        "MyRecentFile.2 = keep",
        "RecentFile.3 = /new/c.sql",
        "RecentFile.10 = not a slot of ours",
        "RecentFile.4 = /new/d.sql",
        "RecentFile.5 = /new/e.sql\r",
    };
    EXPECT_EQ(out, expected);

    // Slots beyond the number of paths keep what they held.
    const std::vector<wxString> few = RewriteRecentFileLines(lines, {"/x.sql"});
    EXPECT_EQ(few[2], "RecentFile.1 = /x.sql");
    EXPECT_EQ(few[6], "RecentFile.4 = /old/four.sql");
}

TEST(RecentFiles, LoadSkipsEmptySlotsAndSaveWritesThemBack)
{
    Options::Initialize();
    Options::AddOption("RecentFile.1", "/one.sql");
    Options::AddOption("RecentFile.2", "");
    Options::AddOption("RecentFile.3", "/three.sql");
    FileHistory history(9, nullptr);
    history.Load();
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), "/one.sql");
    EXPECT_EQ(history.GetHistoryFile(1), "/three.sql");
    EXPECT_EQ(history.GetHistoryFile(2), "");

    // The list is now /50%.sql, /three.sql, /one.sql. The file below has no line for slot 2, so
    // /three.sql is not written, and slot 4 keeps its x because there is no fourth path.
    history.AddFileToHistoryMenuNone("/three.sql");
    history.AddFileToHistory("/50%.sql");

    vz::test::TempDir dir;
    const std::string file = dir.file("RecentFiles.cfg");
    vz::test::WriteFile(file, "# Recent Files List\nRecentFile.1 =\nRecentFile.3 =\nRecentFile.4 = x\n");
    history.Save(file);
    EXPECT_EQ(vz::test::ReadFile(file),
              "# Recent Files List\nRecentFile.1 = /50%.sql\nRecentFile.3 = /one.sql\n"
              "RecentFile.4 = x\n");

    // A missing file is not created.
    history.Save(dir.file("missing.cfg"));
    EXPECT_FALSE(wxFileExists(dir.file("missing.cfg")));
}
