#include <gtest/gtest.h>

#include "app/main_frame.h"
#include "support/gui_helpers.h"

TEST(MainFrame, ShowsTheTitleItIsGiven)
{
    auto* frame = new mainFrame(nullptr, wxID_ANY, "Vantrel Zuzoridad - v2.17", wxDefaultPosition,
                                wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    frame->Show();
    vz::test::Pump();
    EXPECT_EQ(frame->GetTitle(), "Vantrel Zuzoridad - v2.17");
    frame->Destroy();
    vz::test::Pump();
}
