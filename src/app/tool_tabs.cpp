/*
 * Keeps a map from frame command to tool tab maker; registering a command twice replaces its
 * maker, and looking one up adds nothing.
 */
#include "app/tool_tabs.h"

#include <map>

namespace {

std::map<int, ToolTabMaker>& Makers()
{
    // A function-local static is built on first use, so registrations made during static
    // initialization work too.
    static std::map<int, ToolTabMaker> makers;
    return makers;
}

}  // namespace

void RegisterToolTab(int commandId, ToolTabMaker maker)
{
    Makers()[commandId] = std::move(maker);
}

kxPanelBase* MakeToolTab(int commandId, wxWindow* notebook)
{
    const auto found = Makers().find(commandId);
    return found != Makers().end() && found->second ? found->second(notebook) : nullptr;
}
