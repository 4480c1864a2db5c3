// The session filter dialog edits a copy of the file's list: conditions
// applied, a dropped edit, a deleted filter and the file written on Close.
#include <gtest/gtest.h>

#include <functional>

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "app/dba_host_install.h"
#include "core/options.h"
#include "editor/text_ctrl.h"
#include "support/temp_dir.h"
#include "tuning/filter_dialog.h"
#include "tuning/session_filters.h"

namespace {

TEST(SessionFilterDialog, EditsReachTheFileOnlyThroughTheList)
{
    vz::test::TempDir config;
    InstallDbaHost();
    Options::AddOption("ConfigPath", wxString::FromUTF8(config.path()));
    ASSERT_TRUE(SeedSessionFilters(SessionFilterFile()));
    auto* dialog = new FilterDlg(nullptr, wxID_ANY, "Session Browser Filter");
    EXPECT_EQ(dialog->Filters()->GetString(0), "SAME USER");
    EXPECT_EQ(dialog->Editor()->GetText(), "s.USERNAME = USER");
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    EXPECT_FALSE(dialog->changed);

    // Typed, then another filter chosen and the edit dropped.
    dialog->Editor()->AppendText(" AND 1 = 0");
    EXPECT_TRUE(dialog->ApplyButton()->IsEnabled());
    dialog->Filters()->SetSelection(1);
    wxCommandEvent choose(wxEVT_COMBOBOX, FilterDlg::ID_FILTER);
    wxTEST_DIALOG(dialog->OnFilterChanged(choose), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(dialog->Editor()->GetText(), "s.LOCKWAIT IS NOT NULL");
    EXPECT_FALSE(dialog->changed);

    // Applied: the entry keeps the new condition.
    dialog->Editor()->SetText("s.LOCKWAIT IS NOT NULL AND s.STATUS = 'ACTIVE'");
    wxCommandEvent apply(wxEVT_BUTTON, FilterDlg::ID_APPLY);
    dialog->OnApply(apply);
    EXPECT_TRUE(dialog->changed);
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());

    // The third one deleted; the list is renumbered when written.
    dialog->Filters()->SetSelection(2);
    wxCommandEvent remove(wxEVT_BUTTON, FilterDlg::ID_DELETE);
    wxTEST_DIALOG(dialog->OnDelete(remove), wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(dialog->current, 0);
    dialog->WriteINI();
    const std::vector<SessionFilter> filters = ReadSessionFilters(SessionFilterFile());
    ASSERT_EQ(filters.size(), 7u);
    EXPECT_EQ(filters[1].expression, "s.LOCKWAIT IS NOT NULL AND s.STATUS = 'ACTIVE'");
    EXPECT_EQ(filters[2].name, "LAST CALL > 10 MIN");
    dialog->Destroy();
}

// An applied change reaches the file only when the dialog is left through
// "&Close"; Esc and the close box drop it and report no change.
TEST(SessionFilterDialog, OnlyCloseWritesTheFile)
{
    vz::test::TempDir config;
    InstallDbaHost();
    Options::AddOption("ConfigPath", wxString::FromUTF8(config.path()));
    ASSERT_TRUE(SeedSessionFilters(SessionFilterFile()));
    struct Way {
        const char* name;
        std::function<void(FilterDlg*)> leave;
        bool written;
    };
    const Way ways[] = {
        {"Esc", [](FilterDlg* d) {
             wxKeyEvent esc(wxEVT_CHAR_HOOK);
             esc.m_keyCode = WXK_ESCAPE;
             esc.SetEventObject(d->Editor());
             d->GetEventHandler()->ProcessEvent(esc);
         }, false},
        {"close box", [](FilterDlg* d) { d->Close(); }, false},
        {"&Close", [](FilterDlg* d) {
             wxCommandEvent click(wxEVT_BUTTON, FilterDlg::ID_CLOSE);
             d->GetEventHandler()->ProcessEvent(click);
         }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto* dialog = new FilterDlg(nullptr, wxID_ANY, "Session Browser Filter");
        dialog->CallAfter([dialog, &way] {
            dialog->Editor()->SetText("s.STATUS = 'KILLED'");
            wxCommandEvent apply(wxEVT_BUTTON, FilterDlg::ID_APPLY);
            dialog->OnApply(apply);
            way.leave(dialog);
        });
        dialog->ShowModal();
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(dialog->changed, way.written);
        EXPECT_EQ(ReadSessionFilters(SessionFilterFile())[0].expression == "s.STATUS = 'KILLED'", way.written);
        dialog->Destroy();
    }
}

}  // namespace
