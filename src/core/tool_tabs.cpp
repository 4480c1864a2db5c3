/*
 * Keeps callbacks that other code registers and runs them on request: two maps keyed by command
 * id, and single slots for the debugger, the program runner and the object describer. Registering
 * again replaces the earlier callback. Each store is a function-local static, built on first use,
 * so registering works even during static initialisation. A missing callback is no error: the
 * caller gets a plain answer instead.
 */
#include "core/tool_tabs.h"

#include <map>

namespace {

std::map<int, ToolTabMaker>& Makers()
{
    static std::map<int, ToolTabMaker> makers;
    return makers;
}

std::map<int, FrameCommand>& Commands()
{
    static std::map<int, FrameCommand> commands;
    return commands;
}

}  // namespace

void RegisterToolTab(int commandId, ToolTabMaker maker)
{
    Makers()[commandId] = std::move(maker);
}

// An empty function counts as unregistered, as in HasToolTab. Null can also come from the maker
// itself.
kxPanelBase* MakeToolTab(int commandId, wxWindow* notebook)
{
    const auto found = Makers().find(commandId);
    return found != Makers().end() && found->second ? found->second(notebook) : nullptr;
}

bool HasToolTab(int commandId)
{
    const auto found = Makers().find(commandId);
    return found != Makers().end() && found->second;
}

void RegisterFrameCommand(int commandId, FrameCommand handler)
{
    Commands()[commandId] = std::move(handler);
}

// True means that a handler ran; the handler has no way to report failure here.
bool RunFrameCommand(int commandId, wxWindow* frame)
{
    const auto found = Commands().find(commandId);
    if (found == Commands().end() || !found->second)
        return false;
    found->second(frame);
    return true;
}

bool HasFrameCommand(int commandId)
{
    const auto found = Commands().find(commandId);
    return found != Commands().end() && found->second;
}

namespace {

DebuggerStateProvider& StateProvider()
{
    static DebuggerStateProvider provider;
    return provider;
}

DebugTargetSettler& Settler()
{
    static DebugTargetSettler settler;
    return settler;
}

ProgramRunner& Runner()
{
    static ProgramRunner runner;
    return runner;
}

}  // namespace

void SetDebuggerStateProvider(DebuggerStateProvider provider)
{
    StateProvider() = std::move(provider);
}

// Without a provider the state stays as the caller filled it.
void FillDebuggerState(FrameState& state)
{
    if (StateProvider())
        StateProvider()(state);
}

void SetDebugTargetSettler(DebugTargetSettler settler)
{
    Settler() = std::move(settler);
}

// Without a settler the answer is true, so the caller can go on.
bool SettleDebugTarget(wxWindow* parent, wxWindow* within)
{
    return !Settler() || Settler()(parent, within);
}

void RegisterProgramRunner(ProgramRunner runner)
{
    Runner() = std::move(runner);
}

bool RunStoredProgram(const COMMOM::kxObjectInfo& object)
{
    if (!Runner())
        return false;
    Runner()(object);
    return true;
}

namespace {

ObjectDescriber& Describer()
{
    static ObjectDescriber describer;
    return describer;
}

}  // namespace

void RegisterObjectDescriber(ObjectDescriber describer)
{
    Describer() = std::move(describer);
}

bool DescribeSchemaObject(const wxString& owner, const wxString& name)
{
    if (!Describer())
        return false;
    Describer()(owner, name);
    return true;
}
