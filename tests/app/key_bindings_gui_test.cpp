// The main frame's key bindings: the first profile from the menu bar, the
// dialog's changes written to KeyBinder.ini, and the file read at the next
// start.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "app/key_binder_dialog.h"
#include "frame_fixture.h"
#include "keybinder/key_config_panel.h"
#include "keybinder/key_profile.h"

namespace {

const int kRun = 6046;
const int kCopy = 6013;
const int kCopyText = 6073;

// Binds F8 to New Session in the dialog and applies it.
class BindNewSessionToF8 : public wxExpectModalBase<KeyBinderDialog, BindNewSessionToF8> {
protected:
    int OnInvoked(KeyBinderDialog* dialog) const override
    {
        kxKeyConfigPanel* panel = dialog->GetPanel();
        EXPECT_EQ(panel->GetName(), "wxKeyConfigPanel");
        EXPECT_TRUE(panel->SelectCommand(ID_NEW_SESSION));
        panel->SetNewShortcut(kxShortcut(0, WXK_F8));
        EXPECT_TRUE(panel->AssignShortcut());
        return wxID_OK;
    }
};

class KeyBindingsTest : public FrameTest {
protected:
    std::string IniPath() const { return dir.file("KeyBinder.ini"); }

    static bool PressKey(mainFrame* frame, int code, bool ctrl)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetControlDown(ctrl);
        key.SetEventObject(frame);
        return frame->GetKeyProfiles().GetSelProfile()->HandleKey(key, frame);
    }
};

TEST_F(KeyBindingsTest, FirstStartAppliedChangeAndRestart)
{
    mainFrame* frame = NewFrame();
    kxKeyProfileArray& profiles = frame->GetKeyProfiles();
    ASSERT_EQ(profiles.GetCount(), 1u);
    EXPECT_EQ(profiles.GetSelProfileIdx(), 0);
    const kxKeyProfile* primary = profiles.Item(0);
    EXPECT_EQ(primary->GetName(), "Primary");
    EXPECT_EQ(primary->GetDescription(), "Our primary keyprofile");
    ASSERT_NE(primary->GetCmdById(kRun), nullptr);
    EXPECT_EQ(primary->GetCmdById(kRun)->GetShortcuts().at(0).ToText(), "xctrl+R");
    EXPECT_NE(primary->GetCmdById(wxID_EXIT), nullptr);
    // Nothing is written before the dialog is applied.
    EXPECT_FALSE(wxFileName::FileExists(IniPath()));

    // Ctrl+C has one working binding: Edit > Copy.
    const std::vector<kxCmd*> copy = primary->GetCmdsBindTo(kxShortcut(wxACCEL_CTRL, 'C'));
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->GetId(), kCopy);
    EXPECT_TRUE(primary->GetCmdById(kCopyText)->GetShortcuts().empty());

    wxCommandEvent open(wxEVT_MENU, 6039);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(open), BindNewSessionToF8());
    const std::string text = vz::test::ReadFile(IniPath());
    EXPECT_NE(text.find("nSelProfile=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[keyprof0]\ndesc=Our primary keyprofile\nname=Primary\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("bind6042-type4660=New Session|New Session|F8|\n"), std::string::npos)
        << text;
    // Applied at once, too.
    const int before = logins;
    EXPECT_TRUE(PressKey(frame, WXK_F8, false));
    EXPECT_EQ(logins, before + 1);
    Destroy(frame);

    frame = NewFrame();
    const int atStart = logins;
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_NEW_SESSION)->GetItemLabel(), "&New Session\tF8");
    EXPECT_TRUE(PressKey(frame, WXK_F8, false));
    EXPECT_EQ(logins, atStart + 1);
    // And from the keyboard, through the window that has the focus.
    frame->GetConnectionCombo()->SetFocus();
    vz::test::Pump(100);
    wxUIActionSimulator().Char(WXK_F8);
    vz::test::Pump(200);
    EXPECT_EQ(logins, atStart + 2);
    // A key bound to nothing goes on to the window.
    EXPECT_FALSE(PressKey(frame, WXK_F7, false));
    Destroy(frame);
}

TEST_F(KeyBindingsTest, FileWithoutCommandsGetsTheDefaultProfile)
{
    vz::test::WriteFile(IniPath(), "nSelProfile=0\n[keyprof0]\ndesc=\nname=Empty\n");
    mainFrame* frame = NewFrame();
    const kxKeyProfileArray& profiles = frame->GetKeyProfiles();
    ASSERT_EQ(profiles.GetCount(), 2u);
    EXPECT_EQ(profiles.Item(0)->GetName(), "Empty");
    EXPECT_EQ(profiles.Item(1)->GetName(), "Default");
    EXPECT_EQ(profiles.Item(1)->GetDescription(), "");
    EXPECT_NE(profiles.Item(1)->GetCmdById(kRun), nullptr);
    Destroy(frame);
}

}  // namespace

namespace {

TEST_F(KeyBindingsTest, FilesThatCannotBeReadOrWrittenAreReported)
{
    // A profile group without a name is no profile.
    vz::test::WriteFile(IniPath(), "nSelProfile=0\n[keyprof0]\ndesc=broken\n");
    mainFrame* frame = nullptr;
    wxTEST_DIALOG(frame = NewFrame(),
                  wxExpectModal<wxMessageDialog>(wxOK).Describe("Something wrong while loading !"));
    EXPECT_EQ(frame->GetKeyProfiles().GetCount(), 0u);
    // The menus keep their own shortcuts.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(kRun)->GetItemLabel(), "Run\tCtrl-R");

    // The folder of the file is gone: saving fails, the edited profiles stay.
    frame->InitialKeyBinder();
    Options::AddOption("ConfigPath", wxString::FromUTF8(dir.file("missing/folder")));
    wxTEST_DIALOG(frame->SaveKeyBinder(),
                  wxExpectModal<wxMessageDialog>(wxOK).Describe("Something wrong while saving !"));
    EXPECT_EQ(frame->GetKeyProfiles().GetCount(), 1u);
    Destroy(frame);
}

}  // namespace
