/*
 * Forwards to the frame host, and yields a null session while no frame is set.
 */
#include "objects/frame_access.h"

#include "core/frame_host.h"

kxFrameHost* ObjectsFrame()
{
    return FrameHost();
}

kxConnection* CurrentSession()
{
    kxFrameHost* frame = ObjectsFrame();
    return frame ? frame->CurrentConnection() : nullptr;
}

void SetObjectsFrame(kxFrameHost* frame)
{
    SetFrameHost(frame);
}
