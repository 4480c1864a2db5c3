/*
 * Drives the password dialog without a database or a modal loop, setting its fields directly and
 * checking after each change whether OK is enabled.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "db/password_dialog.h"

namespace {

bool OkEnabled(kxPasswordDlg* dlg)
{
    // ChangeValue sends no text event, so the button's state is brought up to date by hand before
    // it is read.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dlg->FindWindow(wxID_OK)->IsEnabled();
}

TEST(PasswordDialogGuiTest, OkFollowsTheFieldsAndEnterCancels)
{
    {
        kxPasswordDlg dlg(nullptr, wxID_ANY, "You password has expired", "old-secret");
        EXPECT_FALSE(dlg.OldPasswordCtrl()->IsShown());
        EXPECT_EQ(dlg.GetOldPassword(), "old-secret");
        dlg.Show();
        EXPECT_FALSE(OkEnabled(&dlg));
        dlg.NewPasswordCtrl()->ChangeValue("new1");
        // The two new passwords must match exactly: a difference in case or a trailing blank keeps
        // OK disabled.
        dlg.VerificationCtrl()->ChangeValue("NEW1");
        EXPECT_FALSE(OkEnabled(&dlg));
        dlg.VerificationCtrl()->ChangeValue("new1 ");
        EXPECT_FALSE(OkEnabled(&dlg));
        dlg.VerificationCtrl()->ChangeValue("new1");
        EXPECT_TRUE(OkEnabled(&dlg));
        auto* cancel = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_CANCEL));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(dlg.GetDefaultItem(), cancel);
        dlg.Hide();
    }
    {
        // With no old password given, its field is shown and must be filled in too.
        kxPasswordDlg dlg(nullptr, wxID_ANY, "Change Logon password for X", "");
        EXPECT_TRUE(dlg.OldPasswordCtrl()->IsShown());
        dlg.Show();
        dlg.NewPasswordCtrl()->ChangeValue("n");
        dlg.VerificationCtrl()->ChangeValue("n");
        EXPECT_FALSE(OkEnabled(&dlg));
        dlg.OldPasswordCtrl()->ChangeValue("o");
        EXPECT_TRUE(OkEnabled(&dlg));
        dlg.Hide();
    }
}

}  // namespace
