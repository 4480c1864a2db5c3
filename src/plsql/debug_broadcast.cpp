/*
 * Walks the pages of the current session's notebook and hands each one a breakpoint change or a
 * request to clear run marks. Trigger panels are called directly and other pages get the event
 * through their own handler. The pane named by the registered provider is refreshed last, after
 * the pages have reacted.
 */
#include "plsql/debug_broadcast.h"

#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/trigger_panel.h"
#include "plsql/debugger_pane.h"

namespace {

// A function-local static is built on first use, so registering a provider does not depend on
// start-up order.
std::function<kxDebuggerPanel*()>& PaneProvider()
{
    static std::function<kxDebuggerPanel*()> provider;
    return provider;
}

template <typename F>
void ForEachPage(F f)
{
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* tabs = frame ? frame->currentTab() : nullptr;
    if (!tabs)
        return;
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        if (wxWindow* page = tabs->GetPage(i))
            f(page);
}

}  // namespace

void SetShownPaneProvider(std::function<kxDebuggerPanel*()> provider)
{
    PaneProvider() = std::move(provider);
}

void BroadcastBreakpoint(kxBreakpointEvent& event)
{
    ForEachPage([&](wxWindow* page) {
        if (auto* trigger = wxDynamicCast(page, kxTriggerPanel)) {
            breakpoint_info info = event.GetBreakpointInfo();
            trigger->ToggleBreakpoint(info);
            return;
        }
        // Each page hears it once; it is not for the windows above them.
        event.SetEventObject(page);
        event.StopPropagation();
        page->GetEventHandler()->ProcessEvent(event);
    });
    if (PaneProvider())
        if (kxDebuggerPanel* pane = PaneProvider()())
            pane->RefreshBreakpoint();
}

void RemoveRunMarks(const wxString& unitName)
{
    // An empty name would otherwise match a trigger panel whose own name is still empty.
    if (unitName.empty())
        return;
    ForEachPage([&](wxWindow* page) {
        auto* trigger = wxDynamicCast(page, kxTriggerPanel);
        if (trigger && trigger->GetObjectInfo().name == unitName)
            if (TextCtrl* editor = trigger->GetEditor())
                editor->RemoveSqlRunMarks();
    });
}
