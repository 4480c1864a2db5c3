// Parameter set files: what is written comes back unchanged (non-ASCII and
// line breaks included), a failed save says so and keeps the old file, and
// the default file of an entry stays inside the settings folder whatever
// the object is called.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "plsql/parameter_file.h"
#include "support/temp_dir.h"

using vz::test::ReadFile;
using vz::test::TempDir;
using vz::test::WriteFile;

// The values hold what an XML attribute can easily lose: multi-byte letters, quotes, markup signs
// and a line feed. A line feed written as it stands into an attribute is read back as a blank, so
// it has to be escaped for the sets to compare equal.
TEST(ParameterFile, ValuesComeBackUnchangedInUtf8)
{
    TempDir dir;
    const wxString path = wxString::FromUTF8(dir.file("Config/p.par"));
    ParameterSet set{"SCOTT", "EMP_PKG", "HIRE(P_NAME,P_NOTE);",
                     {{"P_NAME", wxString::FromUTF8("Zoë Ørsted – 東京")},
                      {"P_NOTE", "line 1\nline \"2\" <&>"},
                      {"P_OUT", "N/A"}}};
    wxString error;
    ASSERT_TRUE(WriteParameterSet(path, set, error)) << error;

    const std::string bytes = ReadFile(dir.file("Config/p.par"));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << bytes;
    // C3 AB are the two bytes of the letter ë in UTF-8; in Latin-1 it would be the single byte EB.
    EXPECT_NE(bytes.find("Zo\xc3\xab"), std::string::npos) << "written as UTF-8";
    EXPECT_NE(bytes.find("<SCHEMA NAME=\"SCOTT\">"), std::string::npos);

    ParameterValues values;
    ASSERT_TRUE(ReadParameterSet(path, values));
    EXPECT_EQ(values, set.values);
}

TEST(ParameterFile, ReadingFollowsTheArgumentList)
{
    TempDir dir;
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    };
    // The name of the root element is not checked, as the first case has X in place of SCHEMA. An
    // argument without a VALUE still counts, hence 2. A file without the path down to the argument
    // list is refused.
    const Case cases[] = {
        {"<?xml version=\"1.0\" ?><X><OBJECT><ENTRY_POINT><ARGUMENTS><ARGUMENT NAME=\"A\" "
         "VALUE=\"1\"/><ARGUMENT NAME=\"B\"/></ARGUMENTS></ENTRY_POINT></OBJECT></X>",
         true, 2},
        // A list that begins with a comment gives no values.
        {"<SCHEMA><OBJECT><ENTRY_POINT><ARGUMENTS><!-- c --><ARGUMENT NAME=\"A\" VALUE=\"1\"/>"
         "</ARGUMENTS></ENTRY_POINT></OBJECT></SCHEMA>",
         true, 0},
        {"<SCHEMA><OBJECT></OBJECT></SCHEMA>", false, 0},
        {"not xml at all <", false, 0},
    };
    for (const Case& c : cases) {
        WriteFile(dir.file("f.par"), c.text);
        // Starts with an old entry so that the count also shows the clearing: the old value must
        // be gone even when reading fails.
        ParameterValues values{{"old", "value"}};
        EXPECT_EQ(ReadParameterSet(wxString::FromUTF8(dir.file("f.par")), values), c.ok) << c.text;
        EXPECT_EQ(values.size(), c.count) << c.text;
    }
    ParameterValues none;
    EXPECT_FALSE(ReadParameterSet(wxString::FromUTF8(dir.file("missing.par")), none));

    // Nested deeper than any parameter set: refused before parsing.
    std::string deep;
    // Makes 300,000 bytes of opening tags. A parser that recursed once per level could run out of
    // stack on them.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    WriteFile(dir.file("deep.par"), deep);
    EXPECT_FALSE(ReadParameterSet(wxString::FromUTF8(dir.file("deep.par")), none));
}

TEST(ParameterFile, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    wxString error;
    // Folders cannot be created below /proc, not even by root, so this part holds for whichever
    // user runs the test.
    EXPECT_FALSE(WriteParameterSet("/proc/no-such-folder/p.par", {"A", "B", "C", {}}, error));
    EXPECT_FALSE(error.empty());
    if (geteuid() == 0)
        return;  // root writes into read-only folders
    TempDir dir;
    const std::string folder = dir.file("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFile(folder + "/p.par", "old");
    // Takes the write permission from the folder but not from p.par. Overwriting the file in place
    // would still work, so the save fails only if it needs to create or rename a file in that
    // folder.
    chmod(folder.c_str(), 0555);
    // Emptied so that the message of the first failure cannot pass for that of the second.
    error.clear();
    EXPECT_FALSE(WriteParameterSet(wxString::FromUTF8(folder + "/p.par"), {"A", "B", "C", {}}, error));
    EXPECT_FALSE(error.empty());
    // The permission has to come back before the folder's contents can be removed again.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFile(folder + "/p.par"), "old");
}

TEST(ParameterFile, DefaultFileStaysInTheSettingsFolder)
{
    // Both parts are put in lower case and joined by a dot, below Config.
    EXPECT_EQ(DefaultParameterFile("/cfg", "EMP_PKG", "HIRE"), "/cfg/Config/emp_pkg.hire.par");
    const wxString escaped = DefaultParameterFile("/cfg", "../../etc/x", "a/b\\..");
    EXPECT_EQ(wxFileName(escaped).GetPath(), "/cfg/Config") << escaped;
    // Each dot, slash and backslash becomes one underscore: the six characters of "../../" give
    // six, and the "\.." after b gives three. The dots left are those added between the parts and
    // before the extension.
    EXPECT_EQ(escaped, "/cfg/Config/______etc_x.a_b___.par");
    // Letters outside ASCII, $ and # pass unchanged, and so does the capital G: lower case is the
    // business of DefaultParameterFile, not of this function.
    EXPECT_EQ(ParameterFileNamePart(wxString::FromUTF8("Größe$#")), wxString::FromUTF8("Größe$#"));
    // An empty name still gives one character, so no part of the file name is ever empty.
    EXPECT_EQ(ParameterFileNamePart(""), "_");
}
