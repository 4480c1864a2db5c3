// The tkprof dialog: dependent fields, Copy's command lines (no password,
// no argument smuggled in through a field), Run's missing-program message,
// the password handed to tkprof outside its command line, and TRACE.INI.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>

#include "app/dba_host_install.h"
#include "core/options.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "tuning/tkprof_dialog.h"

namespace {

// Gives each test a fresh dialog and its own configuration folder, and drives the dialog by
// sending events to its handlers rather than by real clicks.
class TkprofDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        vz::test::LoadDefaultSettings();
        InstallDbaHost();
        // Points the dialog at the temporary folder before it is constructed, so TRACE.INI is read
        // and written there and no settings carry over between tests.
        Options::AddOption("ConfigPath", wxString::FromUTF8(config.path()));
        dialog = new kxTkprof(nullptr, -1, "Tkprof Shell", wxDefaultPosition, wxSize(671, 510),
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    }
    void TearDown() override { dialog->Destroy(); }

    // SetValue changes the box without sending an event, so the checkbox event is sent by hand;
    // without it the handlers that enable dependent fields would not run.
    void Tick(wxCheckBox* box, bool on)
    {
        box->SetValue(on);
        wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
        e.SetEventObject(box);
        e.SetInt(on);
        dialog->GetEventHandler()->ProcessEvent(e);
    }
    // ProcessEvent runs the handler before it returns, so a test can check messages and copied
    // text straight after the call.
    void Press(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(e);
    }

    vz::test::TempDir config;
    kxTkprof* dialog = nullptr;
};

TEST_F(TkprofDialogTest, DependentFieldsFollowTheirBoxes)
{
    EXPECT_FALSE(dialog->GetRecordExt()->IsEnabled());
    Tick(dialog->GetRecordBox(), true);
    EXPECT_TRUE(dialog->GetRecordExt()->IsEnabled());
    EXPECT_FALSE(dialog->GetInsertExt()->IsEnabled());
    EXPECT_FALSE(dialog->GetPrintNum()->IsEnabled());
    Tick(dialog->GetRecordBox(), false);
    EXPECT_FALSE(dialog->GetRecordExt()->IsEnabled());

    Tick(dialog->GetExplainBox(), true);
    EXPECT_TRUE(dialog->GetUserField()->IsEnabled());
    EXPECT_TRUE(dialog->GetCurrentUserButton()->IsEnabled());
    // The schema depends on two boxes: explain alone leaves it disabled until the table box is
    // ticked as well.
    EXPECT_FALSE(dialog->GetSchemaField()->IsEnabled());
    Tick(dialog->GetUseTableBox(), true);
    EXPECT_TRUE(dialog->GetTableField()->IsEnabled());
    // The table box is still ticked here, yet clearing explain disables the fields below it too.
    Tick(dialog->GetExplainBox(), false);
    EXPECT_FALSE(dialog->GetTableField()->IsEnabled());
    EXPECT_FALSE(dialog->GetPasswordField()->IsEnabled());
    EXPECT_TRUE(dialog->GetPasswordField()->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog->GetSortList()->GetCount(), 23u);
}

TEST_F(TkprofDialogTest, CopyGivesOneLinePerFileAndNoPassword)
{
    // Collects the text of message boxes in order, so a refused Copy or Run can be checked without
    // a modal box halting the test.
    vz::test::ModalAnswers answers;
    Press(kxTkprof::ID_COPY);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Please select the Trace files");

    dialog->GetFileList()->Append("/t/a.trc");
    dialog->GetFileList()->Append("/t/b.trc");
    // Viewing the output needs a text editor, for Copy too.
    Press(kxTkprof::ID_COPY);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_TRUE(answers.messages[1].StartsWith("In order to view TKProf output, the Text Editor must setup."));
    EXPECT_EQ(dialog->GetCopiedText(), "");

    // Set without an event, which is enough because Copy reads the box's state when pressed.
    dialog->GetViewOutputBox()->SetValue(false);
    Tick(dialog->GetInsertBox(), true);
    Tick(dialog->GetExplainBox(), true);
    dialog->GetUserField()->SetValue("scott");
    dialog->GetPasswordField()->SetValue("tiger");
    dialog->GetSortList()->Check(8);
    Press(kxTkprof::ID_COPY);
    // The files keep their list order and each line ends with a line feed. Sort entry 8 is execpu,
    // and its argument is quoted because parentheses mean something to a shell.
    EXPECT_EQ(dialog->GetCopiedText(),
              "tkprof /t/a.trc /t/a.out insert=/t/a_ins.sql explain=scott 'sort=(execpu)'\n"
              "tkprof /t/b.trc /t/b.out insert=/t/b_ins.sql explain=scott 'sort=(execpu)'\n");
    EXPECT_EQ(dialog->GetCopiedText().Find("tiger"), wxNOT_FOUND);

    // A field cannot add an option of its own.
    dialog->GetUserField()->SetValue("scott record=/tmp/stolen.sql");
    Press(kxTkprof::ID_COPY);
    EXPECT_TRUE(answers.messages.back().StartsWith("The user name must be one name")) << answers.messages.back();

    // Run needs the program set in the preferences.
    dialog->GetUserField()->SetValue("scott");
    // The user name is valid again, so the message now comes from the missing program. Copy needed
    // no such setting and used the plain name tkprof.
    Press(kxTkprof::ID_RUN);
    EXPECT_TRUE(answers.messages.back().StartsWith("In order to using TKProf, the exe must setup."));

    // Copy and Run store the settings; the password is not among them.
    wxFFile ini(wxString::FromUTF8(config.path()) + "/TRACE.INI");
    wxString text;
    ASSERT_TRUE(ini.ReadAll(&text));
    EXPECT_NE(text.Find("InsertFile=1"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("execpu=1"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("ViewOutput=0"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("tiger"), wxNOT_FOUND);
    // The explain login is left out as a whole, user name as well as password.
    EXPECT_EQ(text.Find("scott"), wxNOT_FOUND);

    // The next dialog starts from them, dependent fields disabled.
    kxTkprof again(nullptr, -1, "Tkprof Shell", wxDefaultPosition, wxSize(671, 510), wxCAPTION);
    EXPECT_TRUE(again.GetInsertBox()->GetValue());
    EXPECT_FALSE(again.GetInsertExt()->IsEnabled());
    EXPECT_TRUE(again.GetSortList()->IsChecked(8));
    EXPECT_FALSE(again.GetViewOutputBox()->GetValue());
}

TEST_F(TkprofDialogTest, Picture)
{
    // Takes screenshots for a person to look at and checks nothing itself, so it is skipped unless
    // a target folder is given.
    const char* shots = std::getenv("VZ_SHOT_DIR");
    if (!shots)
        GTEST_SKIP() << "VZ_SHOT_DIR not set";
    dialog->GetFileList()->Append("/var/trace/orcl_ora_4711.trc");
    dialog->GetFileList()->Append("/var/trace/orcl_ora_4712.trc");
    dialog->Show();
    // The event loop has to run before the capture, or the window may not be painted yet.
    vz::test::Pump(500);
    wxExecute(wxString("import -window root ") + shots + "/tkprof_files.png", wxEXEC_SYNC);
    Tick(dialog->GetExplainBox(), true);
    dialog->GetSortList()->Check(8);
    // Relies on the file list sitting two levels below the notebook; another panel in between
    // would make this cast wrong.
    static_cast<wxNotebook*>(dialog->GetFileList()->GetParent()->GetParent())->SetSelection(1);
    vz::test::Pump(500);
    wxExecute(wxString("import -window root ") + shots + "/tkprof_options.png", wxEXEC_SYNC);
    dialog->Hide();
}

TEST_F(TkprofDialogTest, RemoveWithoutSelectionDoesNothing)
{
    dialog->GetFileList()->Append("/t/a.trc");
    wxCommandEvent remove(wxEVT_MENU, kxTkprof::ID_REMOVE);
    dialog->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(dialog->GetFileList()->GetCount(), 1u);
    // The same event now removes the entry, which shows that the earlier one reached the handler
    // and was ignored for lack of a selection.
    dialog->GetFileList()->SetSelection(0);
    dialog->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(dialog->GetFileList()->GetCount(), 0u);
}

// The password reaches tkprof in its environment; its arguments and the
// command line never hold it.
TEST(RunTkprof, PasswordTravelsOutsideTheCommandLine)
{
    vz::test::TempDir dir;
    const std::string folder = dir.path();
    const std::string script = folder + "/fake-tkprof";
    {
        // The inner block closes the stream, so the script is completely written before it is run.
        std::ofstream out(script);
        // The script stands in for tkprof: it writes its arguments one per line and the
        // TKPROF_PASSWORD variable to two files, then exits with 3, a code that cannot be mistaken
        // for success.
        out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder << "/args'\n"
            << "printf '%s' \"$TKPROF_PASSWORD\" > '" << folder << "/password'\nexit 3\n";
    }
    // A file made by ofstream has no execute permission, so it could not be started without this.
    ASSERT_EQ(wxExecute(wxString::FromUTF8("chmod 755 " + script), wxEXEC_SYNC), 0);
    // The call must return only after the program has ended, because its exit code and both files
    // are checked next.
    const long code = RunTkprof({wxString::FromUTF8(script), "/t/a.trc", "/t/a.out", "explain=scott"}, "tiger");
    EXPECT_EQ(code, 3);
    wxString args, password;
    wxFFile(wxString::FromUTF8(folder + "/args")).ReadAll(&args);
    wxFFile(wxString::FromUTF8(folder + "/password")).ReadAll(&password);
    // The shell's argument list leaves out the script's own path, so the first line is the trace
    // file.
    EXPECT_EQ(args, "/t/a.trc\n/t/a.out\nexplain=scott\n");
    EXPECT_EQ(password, "tiger");
}

}  // namespace
