#pragma once
// Main-frame tests: every frame reads and writes its settings in a folder
// of its own and finds oerr.txt and the help archive in the build's
// installation folder (share/vantrel); the login the frame posts at start is
// counted, not shown. The frames must leave the toolkit quiet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_frame.h"
#include "core/command_table.h"
#include "core/options.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options::Initialize();
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        const char* binary = std::getenv("VZ_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        Options::AddOption("BinPath", wxString(binary) + "/share/vantrel");
    }

    mainFrame* NewFrame()
    {
        auto* frame = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad - v2.17",
                                    wxDefaultPosition, wxSize(1000, 700), wxDEFAULT_FRAME_STYLE);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++logins; }, ID_NEW_SESSION);
        frame->Show();
        vz::test::Pump(100);
        return frame;
    }

    static void Destroy(mainFrame* frame)
    {
        frame->Destroy();
        vz::test::Pump();
    }

    vz::test::FailOnToolkitComplaints failOnComplaints;
    vz::test::TempDir dir;
    int logins = 0;
};
