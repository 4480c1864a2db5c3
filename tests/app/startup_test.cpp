/*
 * Covers the path lookups and configuration loading done at startup: from the program name to its
 * folder, from there to the installation folder, and from a settings folder to the loaded options.
 * Each test lays out a small folder tree first, because the results depend on what exists on disk.
 */
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "app/application.h"
#include "core/options.h"
#include "support/temp_dir.h"

namespace {
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}
}  // namespace

TEST(Startup, FindsTheExecutableFolderLikeAShellWould)
{
    vz::test::TempDir dir;
    const std::string d = dir.path();
    wxFileName::Mkdir(W(d + "/bin/sub"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(W(d + "/other"));
    vz::test::WriteFile(d + "/bin/sub/vantrel", "");
    // Two folders hold the same name, so the PATH case below also proves that the earlier entry
    // wins.
    vz::test::WriteFile(d + "/other/vantrel", "");

    // A name with an absolute path is just cut at its last "/"; the file need not exist.
    EXPECT_EQ(startup::GetPath("/opt/vz/bin/vantrel", "/tmp", ""), "/opt/vz/bin");
    // Relative to the working folder, with or without its trailing "/".
    EXPECT_EQ(startup::GetPath("sub/vantrel", W(d + "/bin"), ""), W(d + "/bin/sub"));
    EXPECT_EQ(startup::GetPath("./sub/vantrel", W(d + "/bin/"), ""), W(d + "/bin/sub"));
    // A bare name that is not in the working folder: the first PATH folder that has it.
    EXPECT_EQ(startup::GetPath("vantrel", W(d), W("/nowhere:" + d + "/bin/sub:" + d + "/other")),
              W(d + "/bin/sub"));
    EXPECT_EQ(startup::GetPath("vantrel", W(d), "/nowhere"), "");
    // An empty name gives an empty result, even with a usable PATH.
    EXPECT_EQ(startup::GetPath("", W(d), W(d + "/other")), "");
}

TEST(Startup, InstallationFolderIsShareBesideBinElseTheExecutableFolder)
{
    vz::test::TempDir dir;
    const std::string d = dir.path();
    wxFileName::Mkdir(W(d + "/prefix/bin"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(W(d + "/prefix/share/vantrel"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(W(d + "/flat"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    EXPECT_EQ(startup::InstallationFolder(W(d + "/prefix/bin")), W(d + "/prefix/share/vantrel"));
    // No share/vantrel exists beside "flat", so the folder itself comes back.
    EXPECT_EQ(startup::InstallationFolder(W(d + "/flat")), W(d + "/flat"));
}

TEST(Startup, LoadsGlobalFromConfigOrDirectlyFromTheFolder)
{
    vz::test::TempDir dir;
    const std::string d = dir.path();
    Options::Initialize();
    vz::test::WriteFile(d + "/Global.cfg", "Where = top\n");
    EXPECT_TRUE(startup::LoadConfigFiles(W(d)));
    EXPECT_EQ(Options::GetOption("Where"), "top");

    // The top-level Global.cfg stays in place and Options is not reset, so reading "config" shows
    // that the file in Config takes effect over it.
    wxFileName::Mkdir(W(d + "/Config"));
    vz::test::WriteFile(d + "/Config/Global.cfg", "Where = config\n");
    EXPECT_TRUE(startup::LoadConfigFiles(W(d)));
    EXPECT_EQ(Options::GetOption("Where"), "config");
}
