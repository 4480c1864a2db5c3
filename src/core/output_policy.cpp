/*
 * Picks one preference per message kind and asks the store on every call, so a changed setting
 * applies to the next message.
 */
#include "core/output_policy.h"

#include "core/preferences.h"

bool ShowOutputOn(Message::MessageType kind)
{
    // Before the first login there are no preferences: their defaults decide.
    switch (kind) {
    case Message::Error:
        return OptManager ? OptManager->GetValueBool(kxOptions::SHOW_OUTPUT_ON_ERROR) : true;
    case Message::ServerOutput:
        return OptManager ? OptManager->GetValueBool(kxOptions::SHOW_OUTPUT_ON_SERVER_OUTPUT)
                          : true;
    case Message::Information:
        return OptManager ? OptManager->GetValueBool(kxOptions::SHOW_OUTPUT_ON_INFORMATION)
                          : false;
    }
    // Reached only for a number outside the three kinds; such a message leaves the pane alone.
    return false;
}
