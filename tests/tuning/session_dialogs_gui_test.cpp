// The trace dialog shows the last used settings as far as the file has
// them and keeps them only in that mode; the visible-columns dialog changes
// the shared column table only on OK after a change.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/fileconf.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "app/dba_host_install.h"
#include "core/options.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "tuning/session_browser.h"
#include "tuning/session_columns.h"
#include "tuning/session_filters.h"
#include "tuning/session_trace_dialogs.h"

namespace {

// Drives the trace, disconnect and column dialogs without running them modally. Setting a
// control's value from code sends no event, so a test sets the value and then uses Choose to send
// the dialog the event a user's click would have caused. The trace dialog exchanges its settings
// with a file in a temporary directory, the column dialog with the shared column table, which is
// reset around its test.
void Choose(wxDialog* dialog, wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    dialog->GetEventHandler()->ProcessEvent(event);
}

TEST(SessionTraceDialog, LastUsedValuesAreReadAndWrittenOnlyInThatMode)
{
    vz::test::TempDir config;
    InstallDbaHost();
    // Set before the dialog is made, so that the settings file is looked for in the fresh
    // directory and starts out empty.
    Options::AddOption("ConfigPath", wxString::FromUTF8(config.path()));
    TraceDlg dialog(nullptr, wxID_ANY, "Start Trace: (SID=42,SERIAL#=7)");
    EXPECT_TRUE(dialog.m_showDefault->GetValue());
    EXPECT_TRUE(dialog.m_timedStatistics->GetValue());
    EXPECT_TRUE(dialog.m_waits->GetValue());
    EXPECT_FALSE(dialog.m_binds->GetValue());
    // Waits are on and binds off to begin with, which makes level 8.
    EXPECT_EQ(TraceLevel(dialog.GetSettings().includeWaits, dialog.GetSettings().includeBinds), 8);

    // An empty SessionTrace group changes nothing.
    dialog.m_showLast->SetValue(true);
    Choose(&dialog, dialog.m_showLast, wxEVT_RADIOBUTTON);
    EXPECT_TRUE(dialog.m_unlimited->GetValue());
    EXPECT_TRUE(dialog.m_timedStatistics->GetValue());

    {
        // The scope ends before the next event, so the entries are on disk when the dialog reads
        // them. Three of the five keys are written, to show that the others keep their values.
        wxFileConfig file(wxString(), wxString(), SessionFilterFile(), wxString(), wxCONFIG_USE_LOCAL_FILE);
        file.Write("/SessionTrace/Dumpfile", "5000");
        file.Write("/SessionTrace/TimeOSStatistics", 4L);
        file.Write("/SessionTrace/IncludeBinds", true);
    }
    // The button is already selected; sending its event again makes the dialog read the file
    // again.
    Choose(&dialog, dialog.m_showLast, wxEVT_RADIOBUTTON);
    EXPECT_TRUE(dialog.m_limited->GetValue());
    // A number under Dumpfile selects the limited size and fills it in. In the same way, an
    // interval of 4 ticks the OS statistics box.
    EXPECT_EQ(dialog.m_dumpSize->GetValue(), 5000);
    EXPECT_TRUE(dialog.m_dumpSize->IsEnabled());
    EXPECT_TRUE(dialog.m_blocksLabel->IsEnabled());
    EXPECT_TRUE(dialog.m_timedOs->GetValue());
    EXPECT_EQ(dialog.m_interval->GetValue(), 4);
    EXPECT_TRUE(dialog.m_interval->IsEnabled());
    EXPECT_TRUE(dialog.m_binds->GetValue());
    EXPECT_TRUE(dialog.m_waits->GetValue());  // not in the file: left as it was
    const TraceSettings chosen = dialog.GetSettings();
    EXPECT_FALSE(chosen.unlimitedDump);
    EXPECT_EQ(chosen.dumpBlocks, 5000);
    EXPECT_EQ(chosen.osInterval, 4);

    // Unlimited disables the size; clearing OS statistics disables the interval.
    dialog.m_unlimited->SetValue(true);
    Choose(&dialog, dialog.m_unlimited, wxEVT_RADIOBUTTON);
    EXPECT_FALSE(dialog.m_dumpSize->IsEnabled());
    dialog.m_timedOs->SetValue(false);
    Choose(&dialog, dialog.m_timedOs, wxEVT_CHECKBOX);
    EXPECT_FALSE(dialog.m_interval->IsEnabled());
    // With the box cleared the settings report 0, not the 4 read earlier, so 0 stands for no OS
    // statistics.
    EXPECT_EQ(dialog.GetSettings().osInterval, 0);

    // The picture is taken only when the variable is set; the checks don't depend on it.
    if (const char* dir = std::getenv("VZ_BINARY_DIR")) {
        dialog.Show();
        vz::test::Pump(100);
        vz::test::SaveScreenshot(&dialog, wxString(dir) + "/session_trace_dialog.png");
        dialog.Hide();
    }

    // In the server's mode OK keeps the file as it is; in the last-used mode
    // it writes all five keys.
    dialog.m_showDefault->SetValue(true);
    // The dialog now says unlimited, so a 5000 still in the file shows that nothing was written.
    // The mode is taken at the time of the call, which is why no event is sent.
    dialog.WriteIni();
    EXPECT_EQ(ReadTraceSettings(SessionFilterFile()).dumpfile.value_or(""), "5000");
    dialog.m_showLast->SetValue(true);
    dialog.WriteIni();
    const StoredTraceSettings written = ReadTraceSettings(SessionFilterFile());
    EXPECT_EQ(written.dumpfile.value_or(""), "UNLIMITED");
    // The interval is written even when it is off, as 0, so a later read finds the key present.
    EXPECT_EQ(written.osInterval, std::optional<long>(0));
    EXPECT_EQ(written.includeWaits, std::optional<bool>(true));
    EXPECT_EQ(written.timedStatistics, std::optional<bool>(true));
}

TEST(SessionKillDialog, ConfirmsWithPostTransactionTickedAndCancelAsDefault)
{
    SesKillDlg dialog(nullptr, wxID_ANY, "Confirm Disconnect Selected session ?");
    EXPECT_TRUE(dialog.m_postTransaction->GetValue());
    EXPECT_FALSE(dialog.m_immediate->GetValue());
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    // Enter presses the default button, so a hasty key press cancels instead of ending the
    // session.
    EXPECT_EQ(dialog.GetDefaultItem(), cancel);
}

TEST(SessionColumnsDialog, ChangesTheTableOnlyOnOkAfterAChange)
{
    ResetColInfos();
    {
        VisibleColumnsDlg dialog(nullptr, wxID_ANY, "Session Columns");
        ASSERT_EQ(dialog.List()->GetCount(), 45u);
        EXPECT_TRUE(dialog.List()->IsChecked(6));   // SID
        EXPECT_FALSE(dialog.List()->IsChecked(2));  // MACHINE
        // Check() sends no toggle event, and the dialog learns of a change only from that event.
        dialog.List()->Check(2, true);
        // Ticked without the toggle event: nothing counts as changed.
        dialog.ApplyChecks();
        EXPECT_FALSE(ColInfos()[2].visible);
    }
    {
        VisibleColumnsDlg dialog(nullptr, wxID_ANY, "Session Columns");
        // One column is switched on and another off, so both directions are seen to reach the
        // table.
        dialog.List()->Check(2, true);
        dialog.List()->Check(6, false);
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, 6000);
        dialog.OnListToggled(toggled);
        EXPECT_TRUE(dialog.IsChanged());
        dialog.ApplyChecks();
        EXPECT_TRUE(ColInfos()[2].visible);
        EXPECT_FALSE(ColInfos()[6].visible);
    }
    // The table outlives the dialogs, so the changes would otherwise carry over into later tests.
    ResetColInfos();
}

}  // namespace
