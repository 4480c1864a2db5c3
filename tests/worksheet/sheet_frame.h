#pragma once
// A main frame with one session notebook, as a login leaves it, for the
// worksheet's window tests. The session may be null (no database).
#include <wx/combobox.h>
#include <wx/notebook.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/options.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/registration.h"
#include "worksheet/sql_window.h"

namespace wstest {

class SheetFrame {
public:
    // Takes the session over, as the frame owns its sessions.
    explicit SheetFrame(const vz::test::TempDir& config, kxConnection* session = nullptr)
    {
        vz::test::LoadDefaultSettings();
        Options::AddOption("ConfigPath", wxString::FromUTF8(config.path()));
        Options::AddOption("Prefs.WorkingDirectory", wxString::FromUTF8(config.path()));
        if (const char* binary = std::getenv("VZ_BINARY_DIR"))
            Options::AddOption("BinPath", wxString(binary) + "/bin");
        RegisterWorksheet();
        frame = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad - v2.17", wxDefaultPosition,
                              wxSize(1100, 800), wxDEFAULT_FRAME_STYLE);
        frame->Bind(wxEVT_MENU, [](wxCommandEvent&) {}, 6042);
        const wxString name = session ? session->GetDisplayName() : wxString("NOBODY@NOWHERE(1)");
        tab = new TabCtrl(session, frame->GetMainNotebook(), wxID_ANY,
                          frame->GetSessionNotebookStyle());
        frame->GetMainNotebook()->AddPage(tab, name, true);
        if (session) {
            frame->GetConnectionCombo()->Append(name, session);
            frame->GetConnectionCombo()->SetSelection(0);
        }
        frame->GetAuiManager().GetPane("notebook_content").Show();
        frame->GetAuiManager().Update();
        frame->Show();
        vz::test::Pump(100);
    }
    ~SheetFrame()
    {
        if (frame) {
            frame->Destroy();
            vz::test::Pump(50);
        }
    }

    kxSqlWindow* AddSheet()
    {
        tab->AddNewEditor();
        return dynamic_cast<kxSqlWindow*>(tab->GetPage(tab->GetPageCount() - 1));
    }

    // Pumps events until the sheet's run has ended and its messages are
    // shown; false after the timeout.
    static bool WaitRun(kxSqlWindow* sheet, int ms = 30000)
    {
        wxStopWatch watch;
        vz::test::Pump(20);
        while (sheet->IsRunning() && watch.Time() < ms)
            vz::test::Pump(20);
        vz::test::Pump(50);
        return !sheet->IsRunning();
    }

    // Runs `text` in the sheet and answers its first result tab, or null.
    static wxWindow* RunToFirstResult(kxSqlWindow* sheet, const wxString& text)
    {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        EXPECT_TRUE(WaitRun(sheet));
        if (sheet->GetResultNotebook()->GetPageCount() < 1)
            return nullptr;
        return sheet->GetResultNotebook()->GetPage(0);
    }

    mainFrame* frame = nullptr;
    TabCtrl* tab = nullptr;
};

}  // namespace wstest
