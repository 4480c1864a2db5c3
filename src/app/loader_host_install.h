#pragma once

// Installs the application's host of the catalog loaders: the frame's
// current session and its Output pane. Calling it again changes nothing.
void InstallLoaderHost();
