// Shortcut texts of the key-binding file and of menu labels, and the command
// values that carry them.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/defs.h>

#include "keybinder/command.h"
#include "keybinder/shortcut.h"

namespace {

// Checks that a shortcut survives being written as text and read back, in both the file form and
// the menu form, and that a command's value string splits into its parts. The readers fill an
// output argument and report success by their return value, so the tests assert that result before
// comparing with equality. The last test feeds whole command values through kxCmd::ParseValue,
// which yields the same shortcut type.
TEST(ShortcutTest, FileTextRoundTrips)
{
    // Modifiers are written in the order xctrl, Alt, Shift. In "Alt++" the key is itself the
    // separator, so a reader that splits at every plus would lose it.
    const struct {
        int flags;
        int code;
        const char* text;
    } cases[] = {
        {wxACCEL_CTRL, 'C', "xctrl+C"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'G', "xctrl+Shift+G"},
        {wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'U', "xctrl+Alt+Shift+U"},
        {wxACCEL_ALT, WXK_INSERT, "Alt+INSERT"},
        {wxACCEL_NORMAL, WXK_F5, "F5"},
        {wxACCEL_SHIFT, WXK_F12, "Shift+F12"},
        {wxACCEL_CTRL, WXK_RETURN, "xctrl+RETURN"},
        {wxACCEL_NORMAL, WXK_ESCAPE, "ESCAPE"},
        {wxACCEL_CTRL, WXK_BACK, "xctrl+BACK"},
        {wxACCEL_CTRL, WXK_NUMPAD5, "xctrl+5 (numpad)"},
        {wxACCEL_NORMAL, WXK_NUMPAD_ENTER, "ENTER (numpad)"},
        {wxACCEL_ALT, '+', "Alt++"},
        {wxACCEL_CTRL, '1', "xctrl+1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kxShortcut(c.flags, c.code).ToText(), c.text);
        kxShortcut read;
        ASSERT_TRUE(kxShortcut::FromText(c.text, read));
        EXPECT_EQ(read, kxShortcut(c.flags, c.code));
    }
}

TEST(ShortcutTest, ReadsTheRawCtrlPrefixAndRefusesWhatIsNoShortcut)
{
    kxShortcut read;
    // A file from a system with a Ctrl key apart from the command key.
    ASSERT_TRUE(kxShortcut::FromText("Shift+Ctrl+Z", read));
    // Shift stands before Ctrl here, so reading does not depend on the order that ToText writes.
    EXPECT_EQ(read, kxShortcut(wxACCEL_SHIFT | wxACCEL_RAW_CTRL, 'Z'));
    for (const char* bad : {"", "xctrl+", "Alt+NOSUCHKEY", "F99", "xctrl+|", " "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(kxShortcut::FromText(bad, read));
        // The first pass starts with the valid Shift+Ctrl+Z still in read, so a refused text must
        // also clear the output.
        EXPECT_FALSE(read.IsOk());
    }
}

TEST(ShortcutTest, MenuTextIsWhatTheToolkitReads)
{
    const kxShortcut shortcuts[] = {
        {wxACCEL_CTRL, 'C'}, {wxACCEL_CTRL | wxACCEL_SHIFT, 'Q'}, {wxACCEL_ALT, WXK_INSERT},
        {wxACCEL_NORMAL, WXK_F9}, {wxACCEL_CTRL | wxACCEL_ALT, 'L'}};
    for (const kxShortcut& s : shortcuts) {
        SCOPED_TRACE(s.ToText());
        kxShortcut back;
        ASSERT_TRUE(kxShortcut::FromMenuText(s.ToMenuText(), back));
        EXPECT_EQ(back, s);
    }
    // The menu tables' own forms.
    kxShortcut read;
    // Dashes join as well as pluses, and the modifier's case does not matter.
    ASSERT_TRUE(kxShortcut::FromMenuText("Shift-CTRL-G", read));
    EXPECT_EQ(read, kxShortcut(wxACCEL_CTRL | wxACCEL_SHIFT, 'G'));
    EXPECT_FALSE(kxShortcut::FromMenuText("", read));
}

TEST(CommandValueTest, SplitsNameDescriptionAndShortcuts)
{
    wxString name, description;
    std::vector<kxShortcut> shortcuts;
    // The closing bar adds no empty third shortcut.
    ASSERT_TRUE(kxCmd::ParseValue("Copy|Copy the selection|xctrl+C|Alt+INSERT|", name,
                                  description, shortcuts));
    EXPECT_EQ(name, "Copy");
    EXPECT_EQ(description, "Copy the selection");
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0], kxShortcut(wxACCEL_CTRL, 'C'));
    EXPECT_EQ(shortcuts[1], kxShortcut(wxACCEL_ALT, WXK_INSERT));

    // Unreadable and repeated shortcuts are dropped; no more than the
    // maximum are kept.
    ASSERT_TRUE(kxCmd::ParseValue("Run||F9|junk|F9|F5|F6|F7|F8|", name, description, shortcuts));
    EXPECT_EQ(description, "");
    // Without junk and the second F9, five distinct keys remain in their order: F9, F5, F6, F7,
    // F8.
    ASSERT_EQ(shortcuts.size(), kxCmd::kMaxShortcuts);
    EXPECT_EQ(shortcuts[0], kxShortcut(0, WXK_F9));
    EXPECT_EQ(shortcuts[1], kxShortcut(0, WXK_F5));

    // One bar is enough, and the shortcuts left by the call before are cleared.
    ASSERT_TRUE(kxCmd::ParseValue("Exit|", name, description, shortcuts));
    EXPECT_TRUE(shortcuts.empty());
    EXPECT_FALSE(kxCmd::ParseValue("no separator", name, description, shortcuts));
}

}  // namespace
