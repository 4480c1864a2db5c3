/*
 * Logs in to a database with expired passwords and answers the dialog that the login opens. The
 * kxConnection constructor does not return while the modal dialog is up, so AnswerDialog starts a
 * timer first, and its ticks are handled by the dialog's own event loop. The tick that finds the
 * dialog runs the test's answer, which presses OK or Cancel and lets the constructor go on.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/password_dialog.h"
#include "db/query.h"
#include "support/gui_helpers.h"

namespace {

// Gives null while no password dialog is shown, which the timer takes as a sign to try again.
kxPasswordDlg* OpenPasswordDialog()
{
    for (wxWindow* w : wxTopLevelWindows) {
        auto* dlg = dynamic_cast<kxPasswordDlg*>(w);
        if (dlg && dlg->IsShown())
            return dlg;
    }
    return nullptr;
}

bool OkEnabled(kxPasswordDlg* dlg)
{
    // Runs the update handlers now; otherwise the button would change only when the application is
    // next idle.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dlg->FindWindow(wxID_OK)->IsEnabled();
}

// Runs `answer` on the dialog once it is shown modally by `open`.
void AnswerDialog(const std::function<void()>& open,
                  const std::function<void(kxPasswordDlg*)>& answer, bool* answered)
{
    wxTimer timer;
    *answered = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        kxPasswordDlg* dlg = OpenPasswordDialog();
        if (!dlg)
            return;
        // Stopped before answering, so that a later tick cannot answer the same dialog twice.
        timer.Stop();
        *answered = true;
        answer(dlg);
    });
    timer.Start(50);
    open();
    // Still running here if no dialog ever appeared; `answered` is then false.
    timer.Stop();
}

TEST(PasswordDialogDbGuiTest, ExpiredPasswordIsChangedThroughTheDialog)
{
    const wxString user = "VZ_DATA_EXPIRED_OK";
    dbtest::RecreateUser(user, "old1", true);
    std::unique_ptr<kxConnection> c;
    bool answered = false;
    AnswerDialog(
        [&] { c.reset(new kxConnection(dbtest::Login().connect, user, "old1", 0, {}, 500)); },
        [](kxPasswordDlg* dlg) {
            EXPECT_EQ(dlg->GetTitle(), "You password has expired");
            // The login already supplied the old password, so the dialog does not ask for it.
            EXPECT_FALSE(dlg->OldPasswordCtrl()->IsShown());
            dlg->NewPasswordCtrl()->ChangeValue("new2");
            dlg->VerificationCtrl()->ChangeValue("new2");
            EXPECT_TRUE(OkEnabled(dlg));
            vz::test::SaveScreenshot(dlg, wxGetHomeDir() + "/password_dialog.png");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dlg->FindWindow(wxID_OK));
            dlg->GetEventHandler()->ProcessEvent(ok);
        },
        &answered);
    EXPECT_TRUE(answered);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_password, "new2");
    kxQuery q(c.get(), "select user from dual");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(wxString(q.readValue()), user);
    c->Disconnect();

    // A second login shows that the server took the new password, not just the connection object.
    kxConnection again(dbtest::Login().connect, user, "new2", 0, {}, 500);
    again.Disconnect();
}

TEST(PasswordDialogDbGuiTest, CancelGivesTheExpiredPasswordError)
{
    const wxString user = "VZ_DATA_EXPIRED_CANCEL";
    dbtest::RecreateUser(user, "old1", true);
    const int next = kxConnection::SessionCounter();
    bool answered = false;
    int code = 0;
    AnswerDialog(
        [&] {
            try {
                kxConnection c(dbtest::Login().connect, user, "old1", 0, {}, 500);
                ADD_FAILURE() << "an expired login connected after Cancel";
            } catch (const kxConnection::exception& e) {
                code = e.m_code;
            }
        },
        [](kxPasswordDlg* dlg) {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(dlg->FindWindow(wxID_CANCEL));
            dlg->GetEventHandler()->ProcessEvent(cancel);
        },
        &answered);
    EXPECT_TRUE(answered);
    // ORA-28001 is Oracle's error for an expired password.
    EXPECT_EQ(code, 28001);
    // The failed login must not use up a session number.
    EXPECT_EQ(kxConnection::SessionCounter(), next);
}

}  // namespace
