#pragma once
// Installs the main frame's services as the schema tree's host.
void InstallTreeHost();
