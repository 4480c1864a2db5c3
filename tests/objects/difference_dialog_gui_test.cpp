// The View Difference dialog stays open and modal while the compare viewers
// it opened are used: a viewer scrolls and closes meanwhile, and the viewers
// come back in front of the main frame when the dialog closes.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>

#include "diff/compare_widget.h"
#include "objects/difference_dialog.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"

// Last: the X headers define names such as Status.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

std::string Lines(const char* word)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(word) + " " + std::to_string(i % 7 ? i : -i) + "\n";
    return text;
}

GdkEvent* EventFor(GdkEventType type, GdkWindow* window)
{
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    return event;
}

// Handed to the toolkit as it hands on what the X server delivers.
void Deliver(GdkEvent* event)
{
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// What the window manager sends for the close box, Alt+F4 or its own menu.
void WindowManagerClose(wxTopLevelWindow* window)
{
    Deliver(EventFor(GDK_DELETE, gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()))));
}

void WheelDown(wxWindow* window)
{
    GdkEvent* event = EventFor(GDK_SCROLL, window->GTKGetDrawingWindow());
    event->scroll.direction = GDK_SCROLL_DOWN;
    event->scroll.x = 20;
    event->scroll.y = 20;
    event->scroll.time = GDK_CURRENT_TIME;
    Deliver(event);
}

// The place of a top-level window among the screen's windows, bottom first.
int StackingPlace(wxTopLevelWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    gdk_display_sync(gdk_window_get_display(gdkWindow));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return -1;
    const Window* found = std::find(children, children + count, GDK_WINDOW_XID(gdkWindow));
    const int place = found == children + count ? -1 : int(found - children);
    XFree(children);
    return place;
}

void Press(wxDialog* dialog, wxWindowID id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

}  // namespace

TEST(DifferenceDialog, ItsViewersTakeInputMeanwhileAndComeToTheFrontWhenItCloses)
{
    vz::test::LoadDefaultSettings();
    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir dir;
    vz::test::WriteFile(dir.file("left.sql"), Lines("left"));
    vz::test::WriteFile(dir.file("right.sql"), Lines("right"));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(1200, 900));
    frame->Show();
    vz::test::Pump(100);
    auto* dialog = new kxDifferenceDlg(frame, -1, "View Difference");
    for (kxDifferenceDlg::Side* side : {&dialog->Selected(), &dialog->Against()})
        side->scriptRadio->SetValue(true);
    dialog->Selected().scriptText->SetValue(dir.file("left.sql"));
    dialog->Against().scriptText->SetValue(dir.file("right.sql"));

    wxWeakRef<wxWindow> closed, kept;
    int frameOverKept = -1;
    dialog->CallAfter([&] {
        Press(dialog, wxID_OK);
        auto* viewer = dynamic_cast<CompareWidget*>(dialog->GetLastViewer());
        ASSERT_NE(viewer, nullptr) << dialog->GetStatusBar()->GetStatusText();
        closed = viewer;
        vz::test::Pump(200);
        const int top = viewer->GetLeftPane()->GetFirstVisibleLine();
        for (int turn = 0; turn < 3; ++turn)
            WheelDown(viewer->GetLeftPane());
        vz::test::Pump(100);
        EXPECT_GT(viewer->GetLeftPane()->GetFirstVisibleLine(), top);
        WindowManagerClose(viewer);
        vz::test::Pump(100);
        EXPECT_FALSE(closed) << "the viewer did not close";

        Press(dialog, wxID_OK);
        kept = dialog->GetLastViewer();
        vz::test::Pump(200);
        // A click on the dialog makes the window manager raise the main frame.
        frame->Raise();
        vz::test::Pump(50);
        frameOverKept = StackingPlace(frame) > StackingPlace(static_cast<wxTopLevelWindow*>(kept.get()));
        Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    vz::test::Pump(100);
    ASSERT_TRUE(kept);
    EXPECT_EQ(frameOverKept, 1);
    auto* viewer = static_cast<wxTopLevelWindow*>(kept.get());
    EXPECT_GT(StackingPlace(viewer), StackingPlace(frame));
    viewer->Destroy();
    dialog->Destroy();
    frame->Destroy();
    vz::test::Pump(50);
}
