#pragma once
// Joins the workbench's tools that reach one another only through seams:
// the editor's Run, the run window's debug and profiled runs, and the
// editor's breakpoint toggle.
void WireWorkbench();
