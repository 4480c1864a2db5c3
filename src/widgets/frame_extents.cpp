#include "widgets/frame_extents.h"

#include <glib-object.h>
#include <wx/toplevel.h>

#include <set>

namespace {

std::set<wxTopLevelWindow*>& Ignoring()
{
    static std::set<wxTopLevelWindow*> windows;
    return windows;
}

// Windows whose end is watched, so that a later window at the same address
// is not taken for them.
std::set<wxTopLevelWindow*>& Watched()
{
    static std::set<wxTopLevelWindow*> windows;
    return windows;
}

// The toolkit's own handler of the window's property changes, by the
// signal and the window it was connected with.
guint Block(wxTopLevelWindow* window, bool block)
{
    auto* widget = static_cast<GObject*>(static_cast<void*>(window->GetHandle()));
    if (!widget)
        return 0;
    const guint signal = g_signal_lookup("property-notify-event", G_OBJECT_TYPE(widget));
    if (!signal)
        return 0;
    const auto match = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
    return block ? g_signal_handlers_block_matched(widget, match, signal, 0, nullptr, nullptr, window)
                 : g_signal_handlers_unblock_matched(widget, match, signal, 0, nullptr, nullptr, window);
}

}  // namespace

void IgnoreFrameExtentsWhileHidden(wxTopLevelWindow* window)
{
    if (!window || Ignoring().count(window) || window->IsBeingDeleted())
        return;
    if (Block(window, true) == 0)
        return;
    Ignoring().insert(window);
    if (Watched().insert(window).second)
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window) {
                Ignoring().erase(window);
                Watched().erase(window);
            }
            event.Skip();
        });
}

void FollowFrameExtentsAgain(wxTopLevelWindow* window)
{
    if (!window || !Ignoring().erase(window))
        return;
    Block(window, false);
}
