#include "plsql/workbench_registration.h"

#include "app/tool_tabs.h"
#include "plsql/describe_tree.h"
#include "plsql/invalid_objects.h"
#include "plsql/plsql_editor.h"
#include "plsql/workbench_wiring.h"

void RegisterPlsqlWorkbench()
{
    RegisterPlsqlEditor();
    WireWorkbench();
    RegisterFrameCommand(6021, [](wxWindow* frame) { DescribeObjectAtCursor(frame); });
    RegisterToolTab(6092, [](wxWindow* notebook) -> kxPanelBase* { return new kxInvalidObjects(notebook, -1); });
}
