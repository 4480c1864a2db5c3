#pragma once
// The editors of collection types, materialized views and materialized view
// logs, registered with the object framework in one call.
void RegisterSnapshotEditors();
