#include "widgets/free_standing.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "widgets/frame_extents.h"

namespace {

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* window = static_cast<wxTopLevelWindow*>(data);
    if (!window->IsEnabled())
        return TRUE;
    // Closed, the window is hidden at once and destroyed later: the frame
    // extents the window manager zeroes meanwhile must not reach the next
    // window of its kind.
    IgnoreFrameExtentsWhileHidden(window);
    if (!window->Close())
        FollowFrameExtentsAgain(window);
    return TRUE;
}

}  // namespace

void MakeFreeStanding(wxTopLevelWindow* window)
{
    auto* widget = static_cast<GtkWidget*>(window ? window->GetHandle() : nullptr);
    if (!widget)
        return;
    // A modal dialog's grab holds back the windows of its own window group
    // only; all windows share one group unless given another.
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group);
    // The toolkit's own close handler, connected with the window as its
    // data, refuses while any modal dialog is open; this one closes whenever
    // the window is enabled.
    const guint deleteEvent = g_signal_lookup("delete-event", GTK_TYPE_WIDGET);
    g_signal_handlers_block_matched(widget, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                    deleteEvent, 0, nullptr, nullptr, window);
    g_signal_connect(widget, "delete-event", G_CALLBACK(OnDelete), window);
}
