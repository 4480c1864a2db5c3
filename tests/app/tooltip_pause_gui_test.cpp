/*
 * Moves the real mouse pointer over a tool bar or a label, tells a ToolTipPause that a dialog
 * opened or the window lost activation, and checks that the tips under the pointer vanish and
 * return. The fixture builds the frame and both windows anew for each test. A test has to point at
 * a window first, because the pause takes tips from what lies under the pointer at that moment.
 * Events are pumped after each move so that the program has seen it before the next call.
 */
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "app/tooltip_pause.h"
#include "support/gui_helpers.h"

namespace {

using vz::test::Pump;

class ToolTipPauseTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(40, 40), wxSize(400, 300));
        // As the main frame's tool bars: children of its client area.
        bar = new wxToolBar(frame, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
        bar->AddTool(1, "Find", wxArtProvider::GetBitmap(wxART_FIND, wxART_TOOLBAR), "Find");
        bar->AddTool(2, "Output", wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_TOOLBAR), "Server Output(OFF)");
        bar->Realize();
        bar->SetSize(bar->GetBestSize());
        label = new wxStaticText(frame, wxID_ANY, "a label with a tip", wxPoint(20, 120));
        label->SetToolTip("the label's tip");
        frame->Show();
        Pump(100);
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump(20);
    }
    void PointAt(wxWindow* window)
    {
        wxUIActionSimulator().MouseMove(window->GetScreenRect().GetLeftTop() + wxPoint(8, 8));
        Pump(50);
    }
    // Goes 30 pixels beyond the frame's lower right corner: for a frame at (40, 40) of 400 x 300
    // that corner is (439, 339) and the target (469, 369). It pumps longer than PointAt, since the
    // tests read the restored tips right afterwards.
    void PointOutside()
    {
        wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetBottomRight() + wxPoint(30, 30));
        Pump(300);
    }
    wxString Tip(int id) const { return bar->FindById(id)->GetShortHelp(); }

    wxFrame* frame = nullptr;
    wxToolBar* bar = nullptr;
    wxStaticText* label = nullptr;
    ToolTipPause pause;
};

TEST_F(ToolTipPauseTest, ToolBarTipsGoWhileADialogRunsAndComeBackOnceThePointerLeft)
{
    PointAt(bar);
    pause.DialogOpened();
    EXPECT_EQ(Tip(1), "");
    EXPECT_EQ(Tip(2), "");
    pause.DialogOpened();  // a nested one
    // Ends the nested dialog; the outer one still counts as open until the second close.
    pause.DialogClosed();
    // The program changed one tip meanwhile: that one is kept.
    bar->SetToolShortHelp(2, "Server Output(ON)");
    pause.DialogClosed();
    Pump(400);
    EXPECT_EQ(Tip(1), "") << "back while the pointer still rests on the tool bar";
    PointOutside();
    EXPECT_EQ(Tip(1), "Find");
    EXPECT_EQ(Tip(2), "Server Output(ON)");
}

TEST_F(ToolTipPauseTest, AWindowsOwnTipGoesWhenAnotherWindowIsActivated)
{
    PointAt(label);
    pause.Deactivated();
    EXPECT_EQ(label->GetToolTip(), nullptr);
    PointOutside();
    ASSERT_NE(label->GetToolTip(), nullptr);
    EXPECT_EQ(label->GetToolTip()->GetTip(), "the label's tip");
    // Nothing under the pointer has a tip: nothing is taken.
    pause.DialogOpened();
    EXPECT_EQ(Tip(1), "Find");
    pause.DialogClosed();
}

}  // namespace
