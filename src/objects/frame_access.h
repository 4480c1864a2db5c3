#pragma once
// The main frame and the current session as the object framework reaches
// them: the running program's, or the frame a test set up.
class kxConnection;
class kxFrameHost;

kxFrameHost* ObjectsFrame();
// The session selected in that frame, or null.
kxConnection* CurrentSession();
// For programs whose application object installs no frame (tests).
void SetObjectsFrame(kxFrameHost* frame);
