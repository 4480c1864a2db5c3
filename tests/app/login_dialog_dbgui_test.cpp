// The login dialog against the sandbox: wrong and right passwords, the saved
// logins file, missing fields, aliases from tnsnames.ora, and the network
// names editor with Ping through the tnsping stand-in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/notebook.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>

#include "app/login_dialog.h"
#include "db/connection.h"
#include "db/connection_sandbox.h"
#include "db/db_host.h"
#include "db/login_file.h"
#include "db/login_store.h"
#include "db/tns_editor.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "support/modal_answers.h"
#include "support/temp_dir.h"
#include "widgets/auto_combo_box.h"
#include "widgets/my_list_ctrl.h"

namespace {

// Answers the dialog's and the editor's questions from plain fields that a test can set
// beforehand. A key other than the two known ones gives an empty string.
class TestHost : public kxDbHost {
public:
    // Both BinPath and the tnsping path are built from VZ_BINARY_DIR, so the environment has to
    // name the build folder.
    wxString Option(const wxString& key) override
    {
        if (key == "ConfigPath")
            return configPath;
        if (key == "BinPath")
            return wxString(std::getenv("VZ_BINARY_DIR")) + "/bin";
        return wxString();
    }
    wxString TextEditor() override { return textEditor; }
    // The stand-in is built beside the program, not beside the tests.
    wxString TnsPingPath() override { return wxString(std::getenv("VZ_BINARY_DIR")) + "/bin/tnsping"; }
    wxString configPath;
    wxString textEditor;
};

// Each test has its own configuration folder and a tnsnames.ora (found
// through TNS_ADMIN) whose VZTEST names the sandbox test server.
class LoginDialogTest : public testing::Test {
protected:
    // The host is registered and the environment set before a test builds a dialog or an editor,
    // because these look up their folders and files through them.
    void SetUp() override
    {
        // This is the folder above Config: the logins are expected in Config/login.xml below it.
        host.configPath = wxString::FromUTF8(dir.path());
        ::mkdir((dir.path() + "/Config").c_str(), 0700);
        ::mkdir((dir.path() + "/tns").c_str(), 0700);
        SetDbHost(&host);
        // Four entries count: VZTEST, ORCL, the double name "A, B" and OTHER; the commented C must
        // not show up. ORCL and OTHER share the host db1 and differ in port, which the view by
        // host relies on.
        tnsnames = dir.path() + "/tns/tnsnames.ora";
        // The test server listens on a private socket only: an IPC address.
        WriteTnsNames("# the sandbox test server\n"
                      "VZTEST =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = IPC)(KEY = " +
                      sandbox::test::SocketFolder() +
                      "))\n    (CONNECT_DATA = (SERVICE_NAME = ORCL))\n  )\n"
                      "ORCL = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = "
                      "1521))(CONNECT_DATA = (SID = ORCL)))\n"
                      "A, B = (x)\n"
                      "# C = (x)\n"
                      "OTHER = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = "
                      "1522))(CONNECT_DATA = (SID = OTHER)))\n");
        wxSetEnv("TNS_ADMIN", wxString::FromUTF8(dir.path() + "/tns"));
        // An ORACLE_HOME from the surrounding environment could offer another tnsnames.ora.
        wxUnsetEnv("ORACLE_HOME");
    }
    void TearDown() override
    {
        wxUnsetEnv("TNS_ADMIN");
        // The host is a member of the fixture and dies with it, so the registered pointer is
        // cleared first.
        SetDbHost(nullptr);
    }

    void WriteTnsNames(const std::string& text) { vz::test::WriteFile(tnsnames, text); }
    std::string LoginFile() const { return dir.path() + "/Config/login.xml"; }

    static void Fill(kxLogin& dlg, const wxString& user, const wxString& password,
                     const wxString& alias)
    {
        dlg.GetUserCtrl()->SetValue(user);
        dlg.GetPasswordCtrl()->SetValue(password);
        dlg.GetAliasCtrl()->SetValue(alias);
    }

    // Hands the event straight to the button's handler. The whole login attempt has therefore run
    // when this returns, and the caller can look at the dialog at once.
    static void ClickOk(kxLogin& dlg)
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dlg.FindWindow(wxID_OK));
        dlg.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    }

    vz::test::TempDir dir;
    TestHost host;
    std::string tnsnames;
};

// A timer makes both attempts from inside ShowModal, the wrong password first. Afterwards the
// login file is checked on disk and then through a second dialog.
TEST_F(LoginDialogTest, WrongPasswordKeepsTheDialogOpenThenTheRightOneIsSaved)
{
    const wxString password = dbtest::Login().scottPassword;
    vz::test::ModalAnswers answers;
    // Declared outside the block, because the connection is used after the dialog that made it is
    // gone.
    std::unique_ptr<kxConnection> session;
    {
        kxLogin dlg(nullptr, wxID_ANY);
        // The alias field offers the file's names in file order.
        EXPECT_EQ(wxJoin(dlg.GetAliasCtrl()->GetStrings(), '|', '\0'), "VZTEST|ORCL|A, B|OTHER");

        bool stayedOpen = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // A successful OK has to end a modal loop, so a tick that finds none is skipped and
            // the next one, 30 ms later, tries again.
            if (!dlg.IsModal())
                return;
            // Stopped before the first click, so that a tick arriving while a login attempt
            // handles events cannot start the sequence again.
            timer.Stop();
            // The prefix makes the password wrong whatever the sandbox's real one is.
            Fill(dlg, "scott", "not-" + password, "VZTEST");
            ClickOk(dlg);
            // Noted here, between the two attempts, since the second one ends the dialog. It is
            // checked after ShowModal returns.
            stayedOpen = dlg.IsModal() && dlg.GetUserCtrl()->GetValue() == "scott";
            dlg.GetPasswordCtrl()->SetValue(password);
            ClickOk(dlg);
        });
        timer.Start(30);
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(answers.errors.size(), 1u);
        EXPECT_TRUE(answers.errors[0].Contains("ORA-01017")) << answers.errors[0];
        // The rejected text was "not-" plus the password, so this search would find either of them
        // in the message.
        EXPECT_FALSE(answers.errors[0].Contains(password));
        // The unique_ptr takes over the connection while the dialog still exists.
        session.reset(dlg.getConnection());
    }
    ASSERT_TRUE(session);
    // The name was typed as scott; the session reports it in upper case.
    EXPECT_EQ(session->GetUser(), "SCOTT");
    EXPECT_TRUE(session->GetDisplayName().StartsWith("SCOTT@VZTEST("));
    EXPECT_TRUE(answers.messages.empty());

    // The saved logins: private, enciphered, and the Part's XML inside.
    struct stat st;
    ASSERT_EQ(::stat(LoginFile().c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; what is left must be read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string disk = vz::test::ReadFile(LoginFile());
    EXPECT_EQ(disk.find("scott"), std::string::npos);
    std::string plain;
    ASSERT_EQ(DecipherFromFile(LoginFile(), plain, kDefaultLoginKey), CipherResult::Ok);
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // a prefix. It ends before the password's value.
    EXPECT_EQ(plain.rfind("<?xml version=\"1.0\" ?>\n<DATABASES>\n    <DATABASE NAME=\"VZTEST\">\n"
                          "        <USER NAME=\"scott\" PASSWORD=\"",
                          0),
              0u)
        << plain;

    // The next dialog lists the saved row; selecting it fills the fields; a
    // login in another case updates that row instead of adding one.
    kxLogin next(nullptr, wxID_ANY);
    ASSERT_EQ(next.GetList()->GetItemCount(), 1);
    next.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Lets the selection's events run before the fields are read.
    vz::test::Pump();
    EXPECT_EQ(next.GetUserCtrl()->GetValue(), "scott");
    EXPECT_EQ(next.GetPasswordCtrl()->GetValue(), password);
    EXPECT_EQ(next.GetAliasCtrl()->GetValue(), "VZTEST");
    // The same user in upper case, with saving of the password switched off: the row keeps its
    // first spelling, scott, and its stored password is emptied. The login itself still uses the
    // password in the field.
    next.GetUserCtrl()->SetValue("SCOTT");
    next.GetSavePasswordCtrl()->SetValue(false);
    ASSERT_TRUE(next.TryConnect());
    std::unique_ptr<kxConnection> second(next.getConnection());
    const std::vector<LoginRow> rows = next.ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][LOGIN_USER], "scott");
    EXPECT_EQ(rows[0][LOGIN_PASSWORD], "");
    // Both sessions are ended while the host is still registered; TearDown clears it later.
    second->Disconnect();
    session->Disconnect();
}

// One dialog is kept through all the steps. Each step fills what the step before was asked for, so
// the question moves on to the next empty field.
TEST_F(LoginDialogTest, MissingFieldsAreAskedForInOrderWithTheFocusOnTheField)
{
    vz::test::ModalAnswers answers;
    kxLogin dlg(nullptr, wxID_ANY);
    // Shown without a modal loop, since the steps call TryConnect() themselves; a field can take
    // the focus only in a window that is on screen.
    dlg.Show();
    vz::test::Pump();
    const struct {
        std::function<void()> fill;
        const char* message;
        wxWindow* field;
    } steps[] = {
        {[&] {}, "Please Enter Login User", dlg.GetUserCtrl()},
        {[&] { dlg.GetUserCtrl()->SetValue("scott"); }, "Please Enter Password",
         dlg.GetPasswordCtrl()},
        {[&] { dlg.GetPasswordCtrl()->SetValue("x"); }, "Please Enter Tns", dlg.GetAliasCtrl()},
        {[&] {
             dlg.GetAliasCtrl()->SetValue("VZTEST");
             dlg.GetBypassCtrl()->SetValue(true);
             // SetValue() on a check box sends no event, so the handler is called by hand. From
             // here on host, port and SID are asked for instead of the alias.
             wxCommandEvent bypass(wxEVT_CHECKBOX, dlg.GetBypassCtrl()->GetId());
             dlg.OnBypass(bypass);
         },
         "Please Enter Host", dlg.GetHostCtrl()},
        {[&] { dlg.GetHostCtrl()->SetValue("h"); }, "Please Enter Port", dlg.GetPortCtrl()},
        {[&] { dlg.GetPortCtrl()->SetValue("1521"); }, "Please Enter SID/Service",
         dlg.GetSidCtrl()},
    };
    for (const auto& step : steps) {
        step.fill();
        // Emptied before the attempt, so that the one message counted below belongs to this step.
        answers.messages.clear();
        EXPECT_FALSE(dlg.TryConnect());
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0], step.message);
        EXPECT_EQ(answers.captions[0], "Message");
        vz::test::Pump();
        wxWindow* focus = wxWindow::FindFocus();
        // A compound control such as a combo box may pass the focus to a child window, so a
        // focused child of the field counts too.
        EXPECT_TRUE(focus == step.field || (focus && focus->GetParent() == step.field))
            << step.message;
    }
    EXPECT_TRUE(answers.errors.empty());
    // Six refused attempts must not have created a login file.
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(LoginFile())));
}

// Takes the login file through three contents: empty, of a length no cipher text can have, and
// plain XML. Building the dialog is enough to have the file read; no login is made.
TEST_F(LoginDialogTest, UnreadableFileIsSetAsideAndAPlainOneIsEnciphered)
{
    vz::test::ModalAnswers answers;
    // The empty file of the first start holds no logins and is no fault.
    vz::test::WriteFile(LoginFile(), "");
    {
        kxLogin dlg(nullptr, wxID_ANY);
        EXPECT_EQ(dlg.GetList()->GetItemCount(), 0);
    }
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(LoginFile())));

    // Twelve bytes are one and a half blocks of 8, so this cannot be the output of the cipher.
    vz::test::WriteFile(LoginFile(), std::string(12, 'x'));
    {
        kxLogin dlg(nullptr, wxID_ANY);
        EXPECT_EQ(dlg.GetList()->GetItemCount(), 0);
    }
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[0], "File length is not multiple of 8 (required for Triple DES)");
    EXPECT_EQ(answers.captions[0], "Error");
    // The second message names the file's new place; the old name is free again afterwards.
    EXPECT_TRUE(answers.messages[1].Contains(".bad-"));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(LoginFile())));
    wxArrayString kept;
    wxDir::GetAllFiles(wxString::FromUTF8(dir.path() + "/Config"), &kept, "login.xml.bad-*");
    ASSERT_EQ(kept.size(), 1u);
    // The content has to survive the move byte for byte.
    EXPECT_EQ(vz::test::ReadFile(kept[0].utf8_string()), std::string(12, 'x'));

    // A plain file (here a whole number of blocks long) is read and enciphered.
    answers.messages.clear();
    std::string plain = LoginRowsToXml({{"hr", "ORCL", "", "Normal", "", ""}});
    // Rounds the length up to a multiple of 8: 101 becomes 108 / 8 * 8 = 104, while 96 stays 96.
    // The length alone then does not give the file away as plain; the added spaces follow the XML.
    plain.resize((plain.size() + 7) / 8 * 8, ' ');
    vz::test::WriteFile(LoginFile(), plain);
    {
        kxLogin dlg(nullptr, wxID_ANY);
        EXPECT_EQ(dlg.GetList()->GetItemCount(), 1);
    }
    EXPECT_TRUE(answers.messages.empty());
    std::string back;
    // Only the dialog's construction lies between writing the plain text and this read, so that is
    // what enciphered it.
    ASSERT_EQ(DecipherFromFile(LoginFile(), back, kDefaultLoginKey), CipherResult::Ok);
    EXPECT_NE(back.find("<USER NAME=\"hr\""), std::string::npos);
}

TEST_F(LoginDialogTest, EditorTreesByServiceAndHostAndPingThroughTheStandIn)
{
    vz::test::ModalAnswers answers;
    TnsEditor editor(wxString::FromUTF8(tnsnames), nullptr, wxID_ANY, "TNSNames Editor",
                     wxDefaultPosition, wxSize(567, 598), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    editor.Show();
    vz::test::Pump();
    wxTreeCtrl* tree = editor.GetTree();
    // Joins the texts of an item's direct children with "|" in the order the tree shows them.
    auto children = [&](const wxTreeItemId& parent) {
        wxString out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
             c = tree->GetNextChild(parent, cookie))
            out << (out.empty() ? "" : "|") << tree->GetItemText(c);
        return out;
    };
    const wxTreeItemId root = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemText(root), "[4]" + wxString::FromUTF8(tnsnames));
    // The tree sorts the names, unlike the login dialog's alias field, which keeps the file's
    // order.
    EXPECT_EQ(children(root), "A, B|ORCL|OTHER|VZTEST");

    // By host: the two entries on db1 share one host item.
    wxCommandEvent view(wxEVT_TOOL, TnsEditor::ID_VIEW);
    // The tool is switched before the handler is called, so that the handler finds the state a
    // real click would leave.
    editor.GetToolBar()->ToggleTool(TnsEditor::ID_VIEW, true);
    editor.OnView(view);
    // Asked for again, since an item id from before the change of view may no longer be valid.
    const wxTreeItemId hostRoot = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemText(hostRoot), "[1]" + wxString::FromUTF8(tnsnames));
    // The sandbox's IPC entry names no host.
    EXPECT_EQ(children(hostRoot), "db1");
    // Back to the view by name: the search below looks for VZTEST directly under the root, where
    // the other view has db1.
    editor.GetToolBar()->ToggleTool(TnsEditor::ID_VIEW, false);
    editor.OnView(view);

    // Selecting a name shows its description; Ping asks the stand-in.
    wxTreeItemIdValue cookie;
    wxTreeItemId vztest;
    for (wxTreeItemId c = tree->GetFirstChild(tree->GetRootItem(), cookie); c.IsOk();
         c = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(c) == "VZTEST")
            vztest = c;
    ASSERT_TRUE(vztest.IsOk());
    tree->SelectItem(vztest);
    vz::test::Pump();
    EXPECT_TRUE(editor.GetTextField()->GetValue().StartsWith("VZTEST =\n  (DESCRIPTION =\n"));
    // The selected name goes to tnsping as the last argument.
    EXPECT_EQ(editor.PingCommand().back(), "VZTEST");
    wxCommandEvent ping(wxEVT_TOOL, TnsEditor::ID_PING);
    editor.OnPing(ping);
    ASSERT_EQ(answers.messages.size(), 1u);
    // Compared letter by letter, so a change to the editor's wording has to be made here as well.
    EXPECT_EQ(answers.messages[0], "Tnsping Succefullly..");
    EXPECT_EQ(answers.captions[0], "Information");
    EXPECT_TRUE(editor.GetMessageField()->GetValue().Contains("--- Output of '"));
    EXPECT_TRUE(editor.GetMessageField()->GetValue().Contains("OK ("));
    EXPECT_EQ(editor.GetLowerBook()->GetSelection(), 1);

    // Unsaved changes: Refresh with No restores the file's text.
    const wxString original = editor.GetTextView()->GetText();
    editor.GetTextView()->AppendText("X = (y)\n");
    answers.messages.clear();
    // Queued before the call, because OnRefresh() puts its question and needs the answer before it
    // returns.
    answers.answers.push_back(wxID_NO);
    wxCommandEvent refresh(wxEVT_TOOL, TnsEditor::ID_REFRESH);
    editor.OnRefresh(refresh);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].EndsWith("had changed.Do you want to save the change?"));
    // The appended line must be gone, and the text must count as unmodified, or the next Refresh
    // would ask again.
    EXPECT_EQ(editor.GetTextView()->GetText(), original);
    EXPECT_FALSE(editor.GetTextView()->GetModify());
}

TEST_F(LoginDialogTest, SqlnetEditorGetsThePathAsOneArgumentWhateverItHolds)
{
    // A folder name that a shell would split and run.
    const std::string odd = dir.path() + "/net admin; touch " + dir.path() + "/ran";
    ::mkdir(odd.c_str(), 0700);
    // Replaces the value from SetUp before the dialog is built.
    wxSetEnv("TNS_ADMIN", wxString::FromUTF8(odd));
    const std::string script = dir.file("editor.sh");
    // The script writes every argument it gets, followed by "|", to a file beside itself. One
    // argument X gives "X|", while a path split at its blank would give several parts.
    vz::test::WriteFile(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n");
    ::chmod(script.c_str(), 0700);
    host.textEditor = wxString::FromUTF8(script);
    kxLogin dlg(nullptr, wxID_ANY);
    wxCommandEvent click(wxEVT_BUTTON, 6005);
    dlg.OnSqlnetEditor(click);
    // The editor runs as a process of its own, so its output may come later; waits for up to 100
    // rounds of 20 ms, about 2 s.
    for (int i = 0; i < 100 && !wxFileExists(wxString::FromUTF8(script + ".args")); ++i)
        vz::test::Pump(20);
    EXPECT_EQ(vz::test::ReadFile(script + ".args"), odd + "/sqlnet.ora|");
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir.path() + "/ran")));
}

// The name itself is found in the file; what fails is the connection, as nothing is expected to
// listen on port 1 of this machine.
TEST_F(LoginDialogTest, PingOfAnUnknownNameReportsTheResolutionError)
{
    vz::test::ModalAnswers answers;
    // Replaces the fixture's entries before the editor reads the file.
    WriteTnsNames("NOWHERE = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = 127.0.0.1)"
                  "(PORT = 1))(CONNECT_DATA = (SID = X)))\n");
    TnsEditor editor(wxString::FromUTF8(tnsnames), nullptr, wxID_ANY, "TNSNames Editor",
                     wxDefaultPosition, wxSize(567, 598), wxDEFAULT_DIALOG_STYLE);
    wxTreeItemIdValue cookie;
    // The file has a single entry, so the first child is the one to ping.
    editor.GetTree()->SelectItem(editor.GetTree()->GetFirstChild(editor.GetTree()->GetRootItem(), cookie));
    wxCommandEvent ping(wxEVT_TOOL, TnsEditor::ID_PING);
    editor.OnPing(ping);
    ASSERT_EQ(answers.messages.size(), 1u);
    // The box holds the TNS error alone, without the rest of the program's output.
    EXPECT_EQ(answers.messages[0], "TNS-12541: TNS:no listener");
}

}  // namespace
