#include "objects/frame_access.h"

#include "app/main_frame.h"

namespace {
mainFrame* g_frame = nullptr;
}

mainFrame* ObjectsFrame()
{
    if (mainFrame* frame = MainFrame())
        return frame;
    return g_frame;
}

kxConnection* CurrentSession()
{
    mainFrame* frame = ObjectsFrame();
    return frame ? frame->CurrentConnection() : nullptr;
}

void SetObjectsFrame(mainFrame* frame)
{
    g_frame = frame;
}
