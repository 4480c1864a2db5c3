#pragma once
// Plugs the stored-code editor and the invalid-objects tab into the frame.
void RegisterPlsqlWorkbench();
