#pragma once
#include "core/message_manager.h"

// Whether a message of this kind shows the Output pane, as the preferences
// say; before the first login, when there are no preferences yet, their
// defaults decide (errors and server output show it, information does not).
bool ShowOutputOn(Message::MessageType kind);
