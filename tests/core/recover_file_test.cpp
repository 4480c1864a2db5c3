#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fatal_notice.h"
#include "core/recover_file.h"
#include "support/temp_dir.h"

namespace {

using vz::test::ReadFile;

int ModeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The crash snapshot continues the numbering of entries an earlier crash
// left, writes nothing for documents without unsaved text, and is written
// only by the process that crashes.
TEST(RecoverFile, ACrashAppendsAfterTheEntriesAlreadyRecorded)
{
    vz::test::TempDir dir;
    const wxString folder = wxString::FromUTF8(dir.path());
    ASSERT_EQ(recovery::AddEntry(folder, {"old.sql", "SQL", "old text"}), 1);

    const int unsaved = recovery::AddSource([](RecoverDocument& d) {
        d = {"Untitled2", "SQL", "select 'Smith' from dual"};
        return true;
    });
    const int saved = recovery::AddSource([](RecoverDocument&) { return false; });
    recovery::RenderSnapshot(folder);
    // Rendering writes nothing by itself.
    EXPECT_EQ(recovery::RecoverCount(folder), 1);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        recovery::WriteSnapshot();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const auto entries = recovery::ReadEntries(folder);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].originaName, "old.sql");
    EXPECT_EQ(entries[1].originaName, "Untitled2");
    EXPECT_EQ(entries[1].type, "SQL");
    EXPECT_EQ(entries[1].backupFilename, wxString::FromUTF8(dir.file("~rc2.tmp")));
    EXPECT_EQ(ReadFile(dir.file("~rc1.tmp")), "old text");
    EXPECT_EQ(ReadFile(dir.file("~rc2.tmp")), "select 'Smith' from dual");
    for (const char* name : {"recover.ini", "~rc1.tmp", "~rc2.tmp"})
        EXPECT_EQ(ModeOf(dir.file(name)), 0600) << name;

    recovery::ClearEntries(folder);
    EXPECT_EQ(recovery::RecoverCount(folder), 0);
    EXPECT_EQ(ModeOf(dir.file("~rc1.tmp")), -1);
    EXPECT_EQ(ModeOf(dir.file("~rc2.tmp")), -1);
    recovery::RemoveSource(unsaved);
    recovery::RemoveSource(saved);
}

// A fatal signal writes the lines and shows them through the box program,
// whose end the dying process waits for; a box that cannot be shown (no
// display) leaves the lines alone. A hang-up writes the lines without a box,
// a request to end neither; every one ends the process by its signal.
TEST(RecoverFile, AFatalSignalTellsTheUserAndWaitsForTheBox)
{
    struct Case {
        int signal;
        const char* box;  // shell text; the lines are its $0
        bool lines;
        bool shown;
    };
    const Case cases[] = {
        {SIGSEGV, "sleep 0.5; printf %s \"$0\" > shown", true, true},
        {SIGABRT, "exit 1", true, false},
        {SIGHUP, "printf %s \"$0\" > shown", true, false},
        {SIGTERM, "printf %s \"$0\" > shown", false, false},
    };
    const std::string lines = fatal_notice::Lines("help@example.org");
    for (const Case& c : cases) {
        vz::test::TempDir dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(dir.path().c_str()) != 0)
                _exit(2);
            const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            recovery::InstallSignalHandlers();
            fatal_notice::Set(lines, "/bin/sh", {"sh", "-c", c.box});
            raise(c.signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal;
        EXPECT_EQ(ReadFile(dir.file("stderr")), c.lines ? lines : "") << c.signal;
        // Read as soon as the process ended: the box had been waited for.
        EXPECT_EQ(ModeOf(dir.file("shown")) != -1, c.shown) << c.signal;
        if (c.shown)
            EXPECT_EQ(ReadFile(dir.file("shown")), lines);
    }
    EXPECT_NE(lines.find("Please report to help@example.org !Thank"), std::string::npos);
}

}  // namespace
