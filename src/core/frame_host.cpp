/*
 * Holds the one installed frame pointer and answers from it, with null while none is set.
 */
#include "core/frame_host.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

namespace {
kxFrameHost* g_host = nullptr;
}

kxFrameHost* FrameHost()
{
    return g_host;
}

void SetFrameHost(kxFrameHost* host)
{
    g_host = host;
}

wxWindow* HostWindow()
{
    return g_host ? g_host->FrameWindow() : nullptr;
}

kxFrameHost* FrameHostOf(wxWindow* window)
{
    // The cast gives null for a top-level window that does not implement kxFrameHost.
    return window ? dynamic_cast<kxFrameHost*>(wxGetTopLevelParent(window)) : nullptr;
}

kxConnection* Connection()
{
    return g_host ? g_host->CurrentConnection() : nullptr;
}
