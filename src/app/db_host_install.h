#pragma once

// Installs the application's host of the data layer: the main frame as the
// parent of its dialogs, the Output pane, the option store and the
// preferences. Calling it again changes nothing.
void InstallDbHost();
