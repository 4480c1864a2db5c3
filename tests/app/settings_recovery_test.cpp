/*
 * Exercises recovery from settings that cannot be read or written: the nesting depth of XML text,
 * the fallback to default preferences, a failed settings write and a folder that cannot be made.
 * The tests that touch the disk each build a temporary folder and put the obstacle there first.
 * Where messages matter, a CapturedLog is created before the call under test, so its count covers
 * that call. Options is shared through static calls, so ConfigPath must be set before
 * AppConfigPath() is asked for.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/settings_recovery.h"
#include "core/app_config.h"
#include "core/options.h"
#include "core/preferences.h"
#include "core/xml_nesting.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Opens every level before closing one, so Nested(2) ends in "<a><a></a></a>" and has depth 2. The
// first "</a>" therefore marks the deepest point.
std::string Nested(int levels)
{
    std::string text = "<?xml version=\"1.0\" ?>";
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

}  // namespace

TEST(XmlNesting, CountsElementLevelsOnly)
{
    // Self-closing elements add no level: the second case reaches 2 through VantrelDev and
    // CATEGORY, and its PROPERTY leaves that unchanged.
    struct Case {
        const char* xml;
        int depth;
    } cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\" ?><VantrelDev><CATEGORY NAME=\"General\"><PROPERTY NAME=\"a\" "
         "VALUE=\"b\" /></CATEGORY></VantrelDev>",
         2},
        {"<a><b/><c></c><d><e/></d></a>", 2},
        {"<a><!-- <b><c><d> --><![CDATA[<x><y>]]><?pi <z>?></a>", 1},
        {"<a NAME=\"<b>\" VALUE='x>y'><c/></a>", 1},
        {"</x></x></x><a><b></b></a>", 2},  // stray closing tags never go below 0
        {"<!DOCTYPE a><a>text < more</a>", 2},  // a bare "<" counts, erring deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // The limit of 100 lies above every expected depth, so these results are exact counts
        // rather than early stops.
        EXPECT_EQ(XmlNestingDepth(c.xml, 100), c.depth);
    }
    // Counting stops just past the limit.
    EXPECT_EQ(XmlNestingDepth(Nested(60000), 64), 65);
}

TEST(SettingsRecovery, ADeeplyNestedPropertyFileGivesTheDefaultsAndAMessage)
{
    vz::test::TempDir dir;
    wxFileName::Mkdir(W(dir.path() + "/Config"));
    const std::string file = dir.path() + "/Config/property.xml";
    // 64 levels must still load and 60000 must not. The inserted PROPERTY closes itself, so it
    // does not push the first case to 65.
    for (int levels : {64, 60000}) {
        SCOPED_TRACE(levels);
        // The one property that matters sits at the bottom of the nesting.
        std::string xml = Nested(levels);
        xml.insert(xml.find("</a>"), "<PROPERTY NAME=\"Date display format\" VALUE=\"YYYY/MM/DD\"/>");
        vz::test::WriteFile(file, xml);
        vz::test::CapturedLog log;
        const DateTextFormat format = LoadSavedDateTextFormat(W(dir.path()));
        if (levels == 64) {
            EXPECT_EQ(format.dateFormat, "%Y/%m/%d");
            EXPECT_TRUE(log.messages.empty()) << log.All();
        } else {
            // Compared with a freshly built DateTextFormat, so the test holds even if the default
            // format changes.
            EXPECT_EQ(format.dateFormat, DateTextFormat().dateFormat);
            // Must be an ASSERT: with an empty list, messages[0] below would read out of range.
            ASSERT_EQ(log.messages.size(), 1u) << log.All();
            EXPECT_TRUE(log.messages[0].Contains(W("\"" + file + "\""))) << log.All();
            EXPECT_TRUE(log.messages[0].Contains("default preferences")) << log.All();
        }
    }
}

TEST(SettingsRecovery, AFailedSettingsWriteNamesTheFileAndTheCause)
{
    vz::test::TempDir dir;
    // Root may write into read-only folders; a folder under a file refuses
    // everyone.
    vz::test::WriteFile(dir.path() + "/plain", "x");
    Options::Initialize();
    Options::AddOption("ConfigPath", W(dir.path() + "/plain/config"));
    vz::test::CapturedLog log;
    {
        // wxFileConfig writes unsaved changes when it is destroyed. The block ends before the
        // messages are counted, so a second attempt there would show up as a second message.
        wxFileConfig config(wxEmptyString, wxEmptyString, AppConfigPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        config.Write("/General/ShowOutput", true);
        EXPECT_FALSE(FlushAppConfig(config));
    }  // the settings object goes without trying again
    ASSERT_EQ(log.messages.size(), 1u) << log.All();
    EXPECT_TRUE(log.messages[0].Contains(W("\"" + dir.path() + "/plain/config/vantreldev.ini\"")))
        << log.All();
    EXPECT_TRUE(log.messages[0].Contains("Not a directory")) << log.All();

    // A writable folder gets the file.
    Options::AddOption("ConfigPath", W(dir.path()));
    wxFileConfig config(wxEmptyString, wxEmptyString, AppConfigPath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    config.Write("/General/ShowOutput", true);
    EXPECT_TRUE(FlushAppConfig(config));
    // The whole file is compared: the group in the path becomes a section header and true is
    // stored as 1.
    EXPECT_EQ(vz::test::ReadFile(dir.path() + "/vantreldev.ini"), "[General]\nShowOutput=1\n");
}

TEST(SettingsRecovery, AFolderThatCannotBeMadeIsExplained)
{
    vz::test::TempDir dir;
    vz::test::WriteFile(dir.path() + "/plain", "x");
    wxString reason;
    EXPECT_TRUE(settings_recovery::MakeFolder(W(dir.path() + "/a/b/c"), reason));
    EXPECT_TRUE(wxFileName::DirExists(W(dir.path() + "/a/b/c")));
    // Making a folder that already exists counts as success.
    EXPECT_TRUE(settings_recovery::MakeFolder(W(dir.path() + "/a/b/c"), reason));
    EXPECT_FALSE(settings_recovery::MakeFolder(W(dir.path() + "/plain"), reason));
    EXPECT_EQ(reason, "Not a directory");
    // Cleared so that the next check cannot pass on the text left by the previous failure.
    reason.clear();
    // Here the obstacle is an ancestor, two levels above the requested folder, yet the reason is
    // the same.
    EXPECT_FALSE(settings_recovery::MakeFolder(W(dir.path() + "/plain/x/y"), reason));
    EXPECT_EQ(reason, "Not a directory");
}
