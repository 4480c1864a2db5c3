/*
 * Forwards one call to three registration functions, one per editor, in sequence.
 */
#include "objects/snapshot_editors.h"

#include "objects/collection_panel.h"
#include "objects/matview_panel.h"
#include "objects/mvlog_panel.h"

void RegisterSnapshotEditors()
{
    RegisterCollectionEditor();
    RegisterMatViewEditor();
    RegisterMvLogEditor();
}
