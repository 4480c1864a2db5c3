// Profiles built from a menu bar, their file, and key presses that run the
// bound menu commands.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

#include "keybinder/key_config_panel.h"
#include "keybinder/key_profile.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

namespace {

// These numbers become part of the keys in the profile file, such as bind6013-type4660, so
// changing one means changing the strings in the file tests too.
enum { ID_COPY = 6013, ID_COPY_TEXT = 6073, ID_RUN = 6046, ID_SUB_ITEM = 6061, ID_PLAIN = 6031 };

// Provides a frame with two menus that hold five commands, one of them in a submenu. Ctrl+C is on
// two of them, Copy and Copy Text, which the key and panel tests rely on. Commands that run are
// recorded in ran, in order.
class KeyProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "keys");
        auto* bar = new wxMenuBar;
        auto* edit = new wxMenu;
        edit->Append(ID_COPY, "&Copy\tCTRL-C", "Copy the selection");
        edit->AppendSeparator();
        auto* sub = new wxMenu;
        sub->Append(ID_SUB_ITEM, "Compile/Rebuild");
        edit->AppendSubMenu(sub, "Compile");
        bar->Append(edit, "&Edit");
        auto* object = new wxMenu;
        object->Append(ID_COPY_TEXT, "Copy Text\tCtrl-C");
        object->Append(ID_RUN, "Run\tCtrl-R");
        object->Append(ID_PLAIN, "Clear All Bookmark");
        bar->Append(object, "&Object");
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ran.push_back(e.GetId()); });
        // The enabled state is given on request, not set on the item. A test just changes
        // copyEnabled, and the next key press has to ask again.
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            if (e.GetId() == ID_COPY)
                e.Enable(copyEnabled);
        });
        frame->Show();
    }

    void TearDown() override
    {
        // Destroy on a top-level window only schedules its deletion; pumping events lets that
        // happen before the next test builds its frame.
        frame->Destroy();
        vz::test::Pump();
    }

    // Builds the event a frame receives before a key reaches the focused window. wxKeyEvent has no
    // setter for the key code, so the public member is written directly.
    static wxKeyEvent Key(int code, bool ctrl)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetControlDown(ctrl);
        return key;
    }

    wxFrame* frame = nullptr;
    std::vector<int> ran;
    bool copyEnabled = true;
};

TEST_F(KeyProfileTest, ImportsEveryMenuItemWithItsLabelShortcut)
{
    kxKeyProfile profile("Primary", "Our primary keyprofile");
    profile.ImportMenuBarCmd(frame->GetMenuBar());
    ASSERT_EQ(profile.GetCmdCount(), 5u);  // separators and submenu items are no commands
    const kxCmd* copy = profile.GetCmdById(ID_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Copy");
    EXPECT_EQ(copy->GetDescription(), "Copy the selection");
    ASSERT_EQ(copy->GetShortcuts().size(), 1u);
    // The label's CTRL-C comes back in the spelling the file also uses; menu labels are written
    // with Ctrl+ instead.
    EXPECT_EQ(copy->GetShortcuts()[0].ToText(), "xctrl+C");
    // The item inside the Compile submenu counts as a command, while the entry that opens the
    // submenu does not.
    EXPECT_NE(profile.GetCmdById(ID_SUB_ITEM), nullptr);
    EXPECT_TRUE(profile.GetCmdById(ID_PLAIN)->GetShortcuts().empty());
}

TEST_F(KeyProfileTest, FileKeepsTheLayoutAndDropsRemovedProfiles)
{
    vz::test::TempDir dir;
    const wxString path = wxString::FromUTF8(dir.file("KeyBinder.ini"));
    kxKeyProfileArray profiles;
    for (const char* name : {"Primary", "Second", "Third"}) {
        auto p = std::make_unique<kxKeyProfile>(name, "About " + wxString(name));
        p->ImportMenuBarCmd(frame->GetMenuBar());
        profiles.Add(std::move(p));
    }
    profiles.Item(1)->GetCmdById(ID_RUN)->AddShortcut(kxShortcut(wxACCEL_ALT, WXK_F9));
    profiles.SetSelProfile(1);
    {
        // The inner scope destroys the config object, which writes out anything still pending,
        // before the file is read as text.
        wxFileConfig file("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
        ASSERT_TRUE(profiles.Save(file, "", true));
    }
    const std::string text = vz::test::ReadFile(dir.file("KeyBinder.ini"));
    // A value holds the name, the description and then the shortcuts, each part ended by a bar. A
    // command without description or shortcut therefore reads "Clear All Bookmark||", and Run with
    // two bindings ends in "xctrl+R|Alt+F9|".
    for (const char* line :
         {"nSelProfile=1\n", "[keyprof0]\n", "desc=About Primary\n", "name=Primary\n",
          "bind6013-type4660=Copy|Copy the selection|xctrl+C|\n", "bind6031-type4660=Clear All Bookmark||\n",
          "[keyprof1]\n", "bind6046-type4660=Run||xctrl+R|Alt+F9|\n", "[keyprof2]\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // One profile fewer, and a changed shortcut.
    profiles.Remove(2);
    // A command without shortcuts keeps its line in the file, with nothing after the description.
    profiles.Item(0)->GetCmdById(ID_COPY)->ClearShortcuts();
    {
        wxFileConfig file("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
        ASSERT_TRUE(profiles.Save(file, "", true));
    }
    const std::string after = vz::test::ReadFile(dir.file("KeyBinder.ini"));
    // Saving over an existing file must take out the section of the removed profile, not merely
    // write the two that remain.
    EXPECT_EQ(after.find("[keyprof2]"), std::string::npos) << after;
    EXPECT_NE(after.find("bind6013-type4660=Copy|Copy the selection|\n"), std::string::npos)
        << after;

    // Read back: the registered menu bar gets the stored shortcuts.
    kxMenuCmd::Register(frame->GetMenuBar());
    kxKeyProfileArray loaded;
    wxFileConfig file("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
    ASSERT_TRUE(loaded.Load(file, ""));
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.GetSelProfileIdx(), 1);
    EXPECT_EQ(loaded.Item(1)->GetName(), "Second");
    // Two profiles with five commands each.
    EXPECT_EQ(loaded.GetCmdCount(), 10u);
    const kxCmd* run = loaded.Item(1)->GetCmdById(ID_RUN);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetShortcuts().size(), 2u);
    EXPECT_EQ(run->GetShortcuts()[1], kxShortcut(wxACCEL_ALT, WXK_F9));
    loaded.GetSelProfile()->Enable(true);
    // Run has two bindings here, and the menu label shows the first of them.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_RUN)->GetItemLabel(), "Run\tCtrl+R");
}

TEST_F(KeyProfileTest, LoadSkipsCommandsTheMenuBarLacks)
{
    vz::test::TempDir dir;
    const std::string path = dir.file("KeyBinder.ini");
    // Of the bind lines just the last counts: 9999 is in no menu, and type17 is not the type that
    // menu commands are stored under. The unrelated key must not disturb loading either.
    vz::test::WriteFile(path,
                        "nSelProfile=0\n[keyprof0]\ndesc=\nname=Mine\n"
                        "bind9999-type4660=Gone||F2|\n"
                        "bind6046-type17=Other type||F3|\n"
                        "bind6046-type4660=Run||F4|xctrl+R|\n"
                        "unrelated=1\n");
    // Registering has to come before Load, which looks up the stored IDs in the registered menu
    // bar.
    kxMenuCmd::Register(frame->GetMenuBar());
    kxKeyProfileArray loaded;
    wxFileConfig file("", "", wxString::FromUTF8(path), "", wxCONFIG_USE_LOCAL_FILE);
    ASSERT_TRUE(loaded.Load(file, ""));
    ASSERT_EQ(loaded.GetCount(), 1u);
    ASSERT_EQ(loaded.GetCmdCount(), 1u);
    // F4 stands first in the file, so it becomes the first binding and replaces Ctrl-R in the menu
    // label.
    EXPECT_EQ(loaded.Item(0)->GetCmd(0)->GetShortcuts()[0], kxShortcut(0, WXK_F4));
    // Loading a command rewrites its menu item from the stored bindings.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_RUN)->GetItemLabel(), "Run\tF4");
}

TEST_F(KeyProfileTest, KeysRunTheFirstEnabledBoundCommand)
{
    kxKeyProfile profile;
    profile.ImportMenuBarCmd(frame->GetMenuBar());
    profile.GetCmdById(ID_RUN)->AddShortcut(kxShortcut(0, WXK_F9));
    profile.Attach(frame);
    profile.Enable(true);

    wxKeyEvent f9 = Key(WXK_F9, false);
    EXPECT_TRUE(profile.HandleKey(f9, frame));
    wxKeyEvent ctrlC = Key('C', true);
    EXPECT_TRUE(profile.HandleKey(ctrlC, frame));
    // Ctrl+C is bound twice: with Edit > Copy disabled the other item runs
    // instead of the key being lost.
    copyEnabled = false;
    EXPECT_TRUE(profile.HandleKey(ctrlC, frame));
    // F9 ran Run, the first Ctrl+C ran Copy, and the second, with Copy disabled, ran Copy Text.
    EXPECT_EQ(ran, (std::vector<int>{ID_RUN, ID_COPY, ID_COPY_TEXT}));

    // Through the frame's key hook; an unbound key goes on to the window.
    ran.clear();
    wxKeyEvent hooked = Key(WXK_F9, false);
    // HandleKey is not called here: the event goes to the frame, and the binder sees it because
    // Attach hooked it in.
    hooked.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(hooked);
    wxKeyEvent unbound = Key(WXK_F11, false);
    unbound.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(unbound);
    EXPECT_EQ(ran, (std::vector<int>{ID_RUN}));

    // A disabled or detached binder runs nothing.
    profile.Enable(false);
    EXPECT_FALSE(profile.HandleKey(f9, frame));
    // Enabled again before detaching, so that the empty list below is due to DetachAll and not to
    // the disabled state.
    profile.Enable(true);
    profile.DetachAll();
    ran.clear();
    frame->GetEventHandler()->ProcessEvent(hooked);
    EXPECT_TRUE(ran.empty());
}

TEST_F(KeyProfileTest, PanelEditsACopyOfTheProfiles)
{
    kxKeyProfileArray profiles;
    auto primary = std::make_unique<kxKeyProfile>("Primary", "");
    primary->ImportMenuBarCmd(frame->GetMenuBar());
    profiles.Add(std::move(primary));

    // The frame is the panel's parent and deletes it in TearDown.
    auto* panel = new kxKeyConfigPanel(
        frame, kxKEYBINDER_USE_TREECTRL | kxKEYBINDER_SHOW_APPLYBUTTON |
                   kxKEYBINDER_SHOW_ADDREMOVE_PROFILE);
    panel->AddProfiles(profiles);
    panel->ImportMenuBarCmd(frame->GetMenuBar(), "Menu bar");
    ASSERT_TRUE(panel->SelectCommand(ID_RUN));
    EXPECT_FALSE(panel->SelectCommand(4242));

    // The key moves from the command that had it.
    panel->SetNewShortcut(kxShortcut(wxACCEL_CTRL, 'C'));
    // Assigning takes the key away from its other holders as well, so both Copy and Copy Text lose
    // Ctrl+C.
    ASSERT_TRUE(panel->AssignShortcut());
    const kxKeyProfile* edited = panel->GetProfiles().Item(0);
    EXPECT_TRUE(edited->GetCmdById(ID_RUN)->IsBoundTo(kxShortcut(wxACCEL_CTRL, 'C')));
    EXPECT_FALSE(edited->GetCmdById(ID_COPY)->IsBoundTo(kxShortcut(wxACCEL_CTRL, 'C')));
    EXPECT_FALSE(edited->GetCmdById(ID_COPY_TEXT)->IsBoundTo(kxShortcut(wxACCEL_CTRL, 'C')));
    // A command holds no more than the maximum.
    panel->SetNewShortcut(kxShortcut(0, WXK_F2));
    // Run now holds Ctrl+R, Ctrl+C and F2. That is the maximum of three, so F3 is refused and the
    // list stays as it was.
    EXPECT_TRUE(panel->AssignShortcut());
    panel->SetNewShortcut(kxShortcut(0, WXK_F3));
    EXPECT_FALSE(panel->AssignShortcut());
    EXPECT_EQ(edited->GetCmdById(ID_RUN)->GetShortcuts().size(), kxCmd::kMaxShortcuts);
    panel->RemoveShortcut(0);
    EXPECT_EQ(edited->GetCmdById(ID_RUN)->GetShortcuts().size(), 2u);
    // The profiles given in are untouched.
    EXPECT_EQ(profiles.Item(0)->GetCmdById(ID_RUN)->GetShortcuts().size(), 1u);

    // The new profile is selected at once, at index 1, and starts with the five commands instead
    // of empty.
    panel->AddProfile("Mine");
    EXPECT_EQ(panel->GetProfiles().GetCount(), 2u);
    EXPECT_EQ(panel->GetProfiles().GetSelProfileIdx(), 1);
    EXPECT_EQ(panel->GetSelProfile()->GetCmdCount(), 5u);
    // Removes the selected profile, "Mine", which leaves the first one as the last.
    EXPECT_TRUE(panel->RemoveSelProfile());
    EXPECT_FALSE(panel->RemoveSelProfile());  // the last one stays
    EXPECT_EQ(panel->GetProfiles().GetCount(), 1u);
}

}  // namespace
