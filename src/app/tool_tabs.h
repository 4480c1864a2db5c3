#pragma once
// Tool tabs that live in libraries above the frame (the search tabs) plug in
// here, by the frame command that opens them.
#include <functional>

class kxPanelBase;
class wxWindow;

using ToolTabMaker = std::function<kxPanelBase*(wxWindow* notebook)>;

void RegisterToolTab(int commandId, ToolTabMaker maker);
// The new tab as a child of the notebook, or null when none is registered.
kxPanelBase* MakeToolTab(int commandId, wxWindow* notebook);
