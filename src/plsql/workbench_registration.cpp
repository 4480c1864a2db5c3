/*
 * Registers the PL/SQL editor, the workbench wiring, two object commands, the object describer and
 * the invalid-objects tab with the frame.
 */
#include "plsql/workbench_registration.h"

#include "core/frame_host.h"
#include "core/tool_tabs.h"
#include "objects/frame_access.h"
#include "plsql/invalid_objects.h"
#include "plsql/object_at_cursor.h"
#include "plsql/plsql_editor.h"
#include "plsql/workbench_wiring.h"

void RegisterPlsqlWorkbench()
{
    RegisterPlsqlEditor();
    WireWorkbench();
    RegisterFrameCommand(6020, OpenObjectAtCursor);
    RegisterFrameCommand(6021, DescribeObjectAtCursor);
    RegisterObjectDescriber([](const wxString& owner, const wxString& name) {
        // The frame is looked up at each call, so registration needs no frame yet.
        if (kxFrameHost* frame = ObjectsFrame())
            DescribeObj(frame->FrameWindow(), owner, name);
    });
    RegisterToolTab(6092, [](wxWindow* notebook) -> kxPanelBase* {
        // Runs when the tab is requested, with the notebook as parent.
        return new kxInvalidObjects(notebook, -1, wxDefaultPosition, wxSize(543, 391), wxTAB_TRAVERSAL);
    });
}
