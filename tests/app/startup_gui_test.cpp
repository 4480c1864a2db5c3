#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "app/application.h"
#include "app/main_frame.h"
#include "core/options.h"
#include "sandbox/endpoint.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Answers one message box with OK and remembers what it said.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(wxString* title, wxString* message) : m_title(title), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        *m_title = dlg->GetTitle();
        *m_message = dlg->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_title;
    wxString* m_message;
};

// Starts in that settings folder, answering the one message box it shows.
mainFrame* StartAnsweringTheBox(const std::string& config, wxString& title, wxString& message)
{
    Options::Initialize();
    mainFrame* frame = nullptr;
    wxTEST_DIALOG(frame = startup::StartInFolders("/usr/share/vantreldev", W(config),
                                                  startup::WindowTitle()),
                  ExpectMessageBox(&title, &message));
    return frame;
}

bool AnyMainFrame()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<mainFrame*>(w) && !w->IsBeingDeleted())
            return true;
    return false;
}

}  // namespace

TEST(StartupWindow, FirstStartWritesTheConfigurationAndShowsTheMainFrame)
{
    vz::test::TempDir dir;
    // A new user's folder does not exist yet, nor does its parent.
    const std::string config = dir.path() + "/home/.vantrel";
    Options::Initialize();
    mainFrame* frame = startup::StartInFolders("/usr/share/vantreldev", W(config),
                                               startup::WindowTitle());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Vantrel Zuzoridad - v2.17");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->HasFlag(wxSUNKEN_BORDER));
    // Not the program's application object, so the shared accessor stays null.
    EXPECT_EQ(MainFrame(), nullptr);
    // The frame posts its first login to itself; it goes with the frame.
    delete frame;

    for (const char* file : {"Config/Global.cfg", "Config/Prefs.cfg", "Config/Style.cfg",
                             "Config/RecentFiles.cfg", "Config/login.xml", "Highlighters/SQL.cfg",
                             "template/Func.txt", "template/javas.txt"})
        EXPECT_TRUE(wxFileName::FileExists(W(config + "/" + file))) << file;
    EXPECT_EQ(Options::GetOption("ConfigPath"), W(config));
    EXPECT_EQ(Options::GetOption("SharePath"), "/usr/share/vantreldev");
    EXPECT_EQ(Options::GetOption("File.Prefs"), W(config + "/Config/Prefs"));
    // Global.cfg imported the style file before the highlighter file was read.
    EXPECT_EQ(Options::GetOption("SQL.Style.5"), "fore:#0000FF,bold");
    EXPECT_EQ(Options::GetOption("Prefs.TabSize"), "4");
    EXPECT_EQ(sandbox::PrivateInstanceRoot(), config);
}

TEST(StartupWindow, AGlobalFileThatCannotBeWrittenEndsWithInvalidPathAndNoFrame)
{
    vz::test::TempDir dir;
    // Global.cfg cannot be written, even by root: its place holds a folder.
    const std::string blocked = dir.path() + "/blocked";
    wxFileName::Mkdir(W(blocked + "/Config/Global.cfg"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    wxLogNull quiet;  // the failed writes are logged as well
    wxString title, message;
    mainFrame* frame = StartAnsweringTheBox(blocked, title, message);
    EXPECT_EQ(frame, nullptr);
    EXPECT_FALSE(AnyMainFrame());
    EXPECT_EQ(title, "Invalid Path Detected");
    EXPECT_EQ(message, "Invalid path detected. Please update your path to include the correct "
                       "config file directories.");
}

TEST(StartupWindow, ASettingsFolderThatCannotBeMadeIsNamedAndTheProgramStartsOnDefaults)
{
    vz::test::TempDir dir;
    // Root may write anywhere; a folder under a file cannot be made by anyone.
    const std::string asFile = dir.path() + "/config-file";
    vz::test::WriteFile(asFile, "not a folder");
    for (const std::string& config : {asFile, asFile + "/home/.vantrel"}) {
        SCOPED_TRACE(config);
        wxString title, message;
        mainFrame* frame = StartAnsweringTheBox(config, title, message);
        ASSERT_NE(frame, nullptr);
        delete frame;
        const wxString used = Options::GetOption("ConfigPath");
        EXPECT_EQ(title, "Invalid Path Detected");
        EXPECT_EQ(message, W("Cannot create the settings folder \"" + config +
                             "\": Not a directory.\nThe program starts with the default settings "
                             "in \"") +
                               used + "\"; they are not kept for the next start.");
        EXPECT_TRUE(wxFileName::FileExists(used + "/Config/Global.cfg"));
        EXPECT_EQ(Options::GetOption("File.Prefs"), used + "/Config/Prefs");
        wxFileName::Rmdir(used, wxPATH_RMDIR_RECURSIVE);
    }
}

TEST(StartupWindow, AnEmptyOrUnreadableGlobalFileIsRebuiltAndTheProgramStarts)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;  // the start of what the user is told
        bool kept;            // the unreadable file is kept beside the new one
    } cases[] = {
        {"empty", "", "was empty", false},
        {"blanks", " \n\t\r\n", "was empty", false},
        {"not text", "File.Prefs = \xff\xfe\xfd\x80\n", "could not be read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vz::test::TempDir dir;
        const std::string config = dir.path() + "/.vantrel";
        Options::Initialize();
        delete startup::StartInFolders("/usr/share/vantreldev", W(config),
                                       startup::WindowTitle());
        vz::test::WriteFile(config + "/Config/Global.cfg", c.bytes);
        vz::test::WriteFile(config + "/Config/login.xml", "<logins/>");

        vz::test::CapturedLog log;
        Options::Initialize();
        mainFrame* frame =
            startup::StartInFolders("/usr/share/vantreldev", W(config), startup::WindowTitle());
        ASSERT_NE(frame, nullptr);
        delete frame;

        EXPECT_EQ(Options::GetOption("File.Prefs"), W(config + "/Config/Prefs"));
        EXPECT_EQ(Options::GetOption("SQL.Style.5"), "fore:#0000FF,bold");
        EXPECT_EQ(vz::test::ReadFile(config + "/Config/login.xml"), "<logins/>");
        EXPECT_NE(vz::test::ReadFile(config + "/Config/Global.cfg"), c.bytes);
        EXPECT_EQ(wxFileName::FileExists(W(config + "/Config/Global.cfg.broken")), c.kept);
        // One message, naming the file; nothing about a file "/SQL.cfg".
        ASSERT_EQ(log.messages.size(), 1u) << log.All();
        EXPECT_TRUE(log.messages[0].Contains(W("\"" + config + "/Config/Global.cfg\"")))
            << log.messages[0];
        EXPECT_TRUE(log.messages[0].Contains(c.warning)) << log.messages[0];
    }
}
